// The spell check dialog on a small text with a word list in memory.
#include "editor/SpellCheckGui.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "compiler/BMBldMod.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "editor/BasicEdGui.h"
#include "editor/EditCheck.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "tests/editor/EditorMessages.h"
#include "tests/support/ReaderNames.h"

namespace {

class SpellCheckDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedUser_ = UDPath;
    UDPath = dir_.path() + QLatin1Char('/');
    CheckHooks().stripper = Stripper;
    SpellLists() = TSpellLists();
    for (const char* word : {"grace", "receive", "relieve", "the"})
      AddWord(QString::fromLatin1(word), SpellLists().systemWords, SpellLists().systemCodes);
  }
  void TearDown() override {
    CheckHooks() = TCheckHooks();
    SpellLists() = TSpellLists();
    UDPath = savedUser_;
  }
  // Starts the check unless the dialog already did.
  static void Start(TSpellCheck& dialog) {
    QApplication::processEvents();
    if (dialog.Possibles->count() == 0 && dialog.CmdStart->isEnabled()) dialog.CmdStartClick();
  }

  EditorMessages messages;
  QTemporaryDir dir_;
  QString savedUser_;
};

// A key typed into a widget as the keyboard sends it: a key the widget
// leaves goes on to the widgets around it.
void Type(QWidget* widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

TEST_F(SpellCheckDialog, APickedSuggestionCorrectsTheTextAndIsRemembered) {
  {
    TSpellCheck dialog(nullptr);
    dialog.FormInit({QStringLiteral("Recieve grace"), QStringLiteral("the end")}, 15, -1);
    Start(dialog);
    ASSERT_GE(dialog.Possibles->count(), 1);
    EXPECT_EQ(dialog.Possibles->item(0)->text(), QStringLiteral("A.  receive"));
    EXPECT_EQ(MemoSelStart(dialog.TextData), 0);
    EXPECT_EQ(MemoSelLength(dialog.TextData), 7);
    int key = 'A';
    dialog.FormKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    // "end" is unknown: Add puts it into the user's list, and the text ends.
    ASSERT_EQ(MemoSelStart(dialog.TextData), 19);
    dialog.CmdAddClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Lines(), (QStringList{QStringLiteral("Receive grace"), QStringLiteral("the end")}));
    EXPECT_GE(FindWord(QStringLiteral("end"), SpellLists().userWords), 0);
  }
  QFile pairs(GetUserSpellDictionaryPath() + QStringLiteral("SpellRep.Lst"));
  ASSERT_TRUE(pairs.open(QIODevice::ReadOnly));
  EXPECT_EQ(pairs.readAll().trimmed(), QByteArray("recieve receive"));
}

// A screen reader says what each control is for as Tab reaches it; the
// text being checked is spoken by the text it shows.
TEST_F(SpellCheckDialog, EveryTabStopHasANameAReaderCanSpeak) {
  TSpellCheck dialog(nullptr);
  dialog.FormInit({QStringLiteral("Recieve grace"), QStringLiteral("the end")}, 15, -1);
  dialog.show();
  Start(dialog);
  QStringList unnamed;
  for (QWidget* stop : TestSupport::TabStops(dialog)) {
    if (stop == dialog.TextData) continue;
    if (TestSupport::SpokenName(stop).isEmpty()) unnamed << TestSupport::Describe(stop);
  }
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SpellCheckDialog, TheIgnoreNumbersBoxIsKeptAndCustomiseComesFirstWithoutAChosenList) {
  TEditorHost host;
  host.ignoreNumbers = false;
  InstallEditorHost(&host);
  QString chosen;
  SetIniRegistryReader([&chosen](const QString& key) -> std::optional<QString> {
    if (key == QLatin1String("SystemSpellingDictionaryFileName")) return chosen;
    return std::nullopt;
  });
  {
    TSpellCheck dialog(nullptr);
    EXPECT_EQ(host.customiseShown, 1);
    dialog.FormInit({QStringLiteral("grace 3rd")}, 15, -1);
    EXPECT_FALSE(dialog.IgnoreNumbers->isChecked());
    Start(dialog);
    // With the box off a word with a digit is reported.
    EXPECT_EQ(MemoSelStart(dialog.TextData), 6);
    dialog.IgnoreNumbers->setChecked(true);
    dialog.CmdExitClick();
  }
  EXPECT_TRUE(host.ignoreNumbers);
  chosen = QStringLiteral("English.Dct");
  {
    TSpellCheck dialog(nullptr);
    EXPECT_EQ(host.customiseShown, 1);
    dialog.FormInit({QStringLiteral("grace 3rd")}, 15, -1);
    EXPECT_TRUE(dialog.IgnoreNumbers->isChecked());
    Start(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "nothing to report";
  }
  SetIniRegistryReader({});
  InstallEditorHost(nullptr);
}

TEST_F(SpellCheckDialog, ManySuggestionsArePagedByTheScrollBarInAFontThatFits) {
  QStringList words;
  for (char a = 'a'; a <= 'c'; ++a)
    for (char b = 'a'; b <= 'j'; ++b) words << QStringLiteral("gr") + QLatin1Char(a) + QLatin1Char(b);
  for (const QString& word : std::as_const(words))
    AddWord(word, SpellLists().systemWords, SpellLists().systemCodes);
  TSpellCheck dialog(nullptr);
  dialog.FormInit({QStringLiteral("grace zzzz")}, 15, -1);
  dialog.resize(420, 360);
  dialog.show();
  Start(dialog);

  dialog.LookUpPattern(QStringLiteral("gr??"));
  ASSERT_TRUE(dialog.PossiblesScrollBar->isVisible());
  EXPECT_EQ(dialog.PossiblesScrollBar->maximum(), 1);  // 30 words, pages of 24
  EXPECT_EQ(dialog.Possibles->count(), 24);
  dialog.PossiblesScrollBar->setValue(1);
  EXPECT_EQ(dialog.Possibles->count(), 6);
  // A screen reader speaks the list by its caption, with the page shown.
  EXPECT_TRUE(dialog.PossiblesLab->text().endsWith(QStringLiteral(" 25/30")))
      << dialog.PossiblesLab->text().toStdString();
  EXPECT_EQ(dialog.Possibles->accessibleName(), dialog.PossiblesLab->text());
  EXPECT_EQ(dialog.Possibles->item(0)->text(), QStringLiteral("A.  grce"));
  int key = 36;  // Home
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(dialog.PossiblesScrollBar->value(), 0);

  // Three columns of eight rows: the longest word fits its cell.
  QApplication::processEvents();
  const QSize cell = dialog.Possibles->gridSize();
  EXPECT_EQ(cell.width(), dialog.Possibles->viewport()->width() / 3);
  const QFontMetrics metrics(dialog.Possibles->font());
  EXPECT_TRUE(metrics.horizontalAdvance(QStringLiteral("A bcdefghijklmnopqrstuvwxyz")) <= cell.width() ||
              dialog.Possibles->font().pointSize() <= 6);

  dialog.LookUpPattern(QStringLiteral("gra?"));
  EXPECT_FALSE(dialog.PossiblesScrollBar->isVisible());
  dialog.close();
}

// Shown as the editor shows it, where the dialog sees every key first: a
// pattern typed into the look-up field while suggestions are listed stays a
// pattern (its "a" picks nothing), Enter shows its matches and they stay for
// a letter to pick.
TEST_F(SpellCheckDialog, APatternTypedIntoTheLookUpFieldShowsMatchesToPickByTheirLetter) {
  TSpellCheck dialog(nullptr);
  dialog.FormInit({QStringLiteral("Recieve the")}, 15, -1);
  int suggestions = 0, matches = 0;
  QString pattern, firstMatch;
  QTimer::singleShot(0, &dialog, [&] {
    Start(dialog);
    suggestions = dialog.Possibles->count();
    dialog.LookUp->setFocus(Qt::MouseFocusReason);
    for (QChar c : QStringLiteral("gra*")) Type(dialog.LookUp, QChar(c.toUpper()).unicode(), c);
    Type(dialog.LookUp, Qt::Key_Return, QStringLiteral("\r"));
    pattern = dialog.LookUp->text();
    matches = dialog.Possibles->count();
    if (matches > 0) firstMatch = dialog.Possibles->item(0)->text();
    Type(dialog.Possibles, Qt::Key_A, QStringLiteral("a"));
    if (dialog.isVisible()) dialog.reject();
  });
  (void)ExecForm(&dialog);
  auto* caption = dialog.findChild<QLabel*>(QStringLiteral("LookupLab"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->buddy(), dialog.LookUp) << "its key letter leads into the field";
  EXPECT_EQ(suggestions, 1);
  EXPECT_EQ(pattern, QStringLiteral("gra*"));
  EXPECT_EQ(matches, 1);
  EXPECT_EQ(firstMatch, QStringLiteral("A.  grace"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the pick ends the check";
  EXPECT_EQ(dialog.Lines(), QStringList{QStringLiteral("Grace the")});
}

TEST_F(SpellCheckDialog, AWordWithoutSuggestionsShowsNoCountOfThem) {
  TSpellCheck dialog(nullptr);
  dialog.FormInit({QStringLiteral("zzzz")}, 15, -1);
  Start(dialog);
  EXPECT_EQ(MemoSelLength(dialog.TextData), 4);
  EXPECT_EQ(dialog.Possibles->count(), 0);
  EXPECT_FALSE(dialog.PossiblesLab->text().contains(QLatin1Char('/')))
      << dialog.PossiblesLab->text().toStdString();
  dialog.CmdExitClick();
}

// At the size the dialog opens with, the suggestions are listed in the
// dialog's own font: three columns of a row letter and a long word fit it;
// a font shrunk for a lower list grows back with the list.
TEST_F(SpellCheckDialog, SuggestionsAreListedInAFontThatCanBeRead) {
  TSpellCheck dialog(nullptr);
  const QFont standard = dialog.Possibles->font();
  dialog.FormInit({QStringLiteral("Recieve")}, 15, -1);
  dialog.show();
  Start(dialog);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(dialog.Possibles->count(), 1);
  EXPECT_EQ(dialog.Possibles->font().pointSize(), standard.pointSize());
  // Lower and back: the font follows the room there is.
  const QSize opened = dialog.size();
  dialog.resize(opened.width(), dialog.minimumSizeHint().height());
  QApplication::processEvents();
  EXPECT_LT(dialog.Possibles->font().pointSize(), standard.pointSize());
  dialog.resize(opened);
  QApplication::processEvents();
  EXPECT_EQ(dialog.Possibles->font().pointSize(), standard.pointSize());
  dialog.close();
}

// Closing the dialog by its frame (or Alt+F4) ends the check as Exit does:
// the text as corrected and edited so far goes back, the words added are
// kept in the user's word list on disk, and the box's setting is kept.
TEST_F(SpellCheckDialog, ClosingByTheFrameEndsAsExitDoes) {
  TEditorHost host;
  InstallEditorHost(&host);
  SetIniRegistryReader([](const QString& key) -> std::optional<QString> {
    if (key == QLatin1String("SystemSpellingDictionaryFileName")) return QStringLiteral("English.Dct");
    if (key == QLatin1String("UserSpellingDictionaryFileName")) return QStringLiteral("Mine.Dct");
    return std::nullopt;
  });
  QStringList handedBack;
  {
    TSpellCheck dialog(nullptr);
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&] { handedBack = dialog.Lines(); });
    dialog.FormInit({QStringLiteral("Recieve grace wordx"), QStringLiteral("the end")}, 15, -1);
    dialog.show();
    Start(dialog);
    int key = 'A';
    dialog.FormKeyDown(key, 0);  // Receive
    ASSERT_EQ(MemoSelStart(dialog.TextData), 14);
    dialog.CmdAddClick();  // wordx
    ASSERT_EQ(MemoSelStart(dialog.TextData), 25);
    dialog.CmdEditClick();
    MemoSetLines(dialog.TextData, {QStringLiteral("Receive grace wordx"), QStringLiteral("the finish")});
    dialog.IgnoreNumbers->setChecked(false);
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(handedBack, (QStringList{QStringLiteral("Receive grace wordx"), QStringLiteral("the finish")}));
  EXPECT_FALSE(host.ignoreNumbers);
  QStringList saved;
  ASSERT_TRUE(LoadFromFileEx(saved, GetUserSpellDictionaryFileName()));
  EXPECT_TRUE(saved.contains(QStringLiteral("wordx"))) << saved.join(QLatin1Char(' ')).toStdString();
  SetIniRegistryReader({});
  InstallEditorHost(nullptr);
}

TEST_F(SpellCheckDialog, WithoutAWordListTheDialogClosesAtOnce) {
  SpellLists() = TSpellLists();
  TSpellCheck dialog(nullptr);
  dialog.FormInit({QStringLiteral("anything")}, 15, -1);
  QApplication::processEvents();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Lines(), QStringList{QStringLiteral("anything")});
}

}  // namespace
