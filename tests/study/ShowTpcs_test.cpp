// The Topics dialog over a topics module and a lexicon written by the test:
// entries by number, range, INDEX or headword, the single module's index
// opened at once, notes windows reused, the editor's line suffix, and
// entries that name nothing.
#include "study/ShowTpcs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ShowText.h"
#include "core/VBForms.h"
#include "display/Mdicform.h"
#include "tests/study/DictionaryDialogs.h"
#include "tests/support/ModalDriver.h"

namespace {

class TopicsDialog : public DictionaryDialogs {
 protected:
  void AddTopics() {
    AddTopic(QStringLiteral("Topics"), mcBook,
             {QStringLiteral("$Index"), QStringLiteral("00001 FAITH"), QStringLiteral("00002 Grace")});
    WriteNote(QStringLiteral("Topics"), 1, {QStringLiteral("Faith: Hebrews 11:1")});
    WriteNote(QStringLiteral("Topics"), 2, {QStringLiteral("Grace: Ephesians 2:8")});
    SelectAll();
  }
  // The text windows open now.
  static std::vector<TMdiChild*> Windows() {
    std::vector<TMdiChild*> windows;
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) windows.push_back(window);
    return windows;
  }
};

TEST_F(TopicsDialog, ASingleTopicsModuleOpensItsIndexAtOnceAndEntriesAreFoundByNumberOrHeadword) {
  AddTopics();
  TShowTopics dialog;
  dialog.FormInit(nullptr, tmViewTopic);
  ASSERT_EQ(Items(dialog.Topics()), QStringList{QStringLiteral("Topics - Topics Works")});
  ASSERT_EQ(main.requests.size(), 1u) << "the index went to the dictionary viewer before the dialog showed";
  EXPECT_EQ(main.requests[0][2], 0);
  EXPECT_EQ(KeyEntries(ktTPC), QStringList{QStringLiteral("INDEX")});

  const struct {
    const char* entry;
    int32_t note;
  } found[] = {{"faith", 1}, {"2", 2}, {"Grace", 2}, {"index", 0}};
  for (const auto& c : found) {
    MdiCloseAll();
    QCoreApplication::processEvents();
    TShowTopics again;
    again.FormInit(nullptr, tmViewTopic);
    main.requests.clear();
    again.NewWindow()->setChecked(true);
    again.TopicItem()->setEditText(QString::fromLatin1(c.entry));
    again.CmdOKClick();
    EXPECT_FALSE(again.Failed()) << c.entry;
    std::vector<int32_t> notes;
    for (const TMdiChild* window : Windows()) notes.push_back(window->NoteNmbr);
    if (c.note == 0) {
      EXPECT_EQ(main.requests.size(), 1u) << c.entry;
      EXPECT_TRUE(notes.empty()) << c.entry;
    } else {
      EXPECT_EQ(notes, std::vector<int32_t>{c.note}) << c.entry;
    }
  }

  TShowTopics missing;
  missing.FormInit(nullptr, tmViewTopic);
  boxes.shown.clear();
  missing.TopicItem()->setEditText(QStringLiteral("Zebra"));
  missing.CmdOKClick();
  EXPECT_TRUE(missing.Failed());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Invalid Topic Number"));
  EXPECT_EQ(missing.TopicItem()->currentText(), QStringLiteral("Zebra"));
}

// The dialog opens with the keys in its entry box, its text selected: what
// the reader types at once is the topic asked for, not a search through the
// list of books above it.
TEST_F(TopicsDialog, TheReaderTypesTheTopicStraightAway) {
  AddTopics();
  AddTopic(QStringLiteral("Second"), mcBook, {QStringLiteral("$Index"), QStringLiteral("00001 HOPE")});
  SelectAll();
  for (const int mode : {tmViewTopic, tmViewDefinition, tmEditEntry}) {
    auto* dialog = new TShowTopics;
    dialog->FormInit(nullptr, mode);
    QWidget* focused = nullptr;
    const QWidget* box = dialog->TopicItem();
    const QWidget* entry = dialog->TopicItem()->lineEdit();
    TestSupport::WhenModal([&focused](QWidget* modal) {
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      focused = modal->focusWidget();
      modal->close();
    });
    (void)ShowForm(dialog);
    EXPECT_TRUE(focused == box || focused == entry)
        << mode << ": the keys went to "
        << (focused != nullptr ? focused->objectName().toStdString() : "nothing");
  }
}

TEST_F(TopicsDialog, ANotesWindowOfTheKindIsReusedUnlessNewWindowIsTicked) {
  AddTopics();
  TMdiChild* window = TB_Note(nullptr, QString(), TPC, PtrOf(QStringLiteral("Topics")), 1, QString(), false);
  ASSERT_NE(window, nullptr);
  TShowTopics dialog;
  dialog.FormInit(nullptr, tmViewTopic);
  EXPECT_EQ(dialog.TopicItem()->currentText(), QStringLiteral("1")) << "the window's entry is proposed";
  dialog.NewWindow()->setChecked(false);
  dialog.TopicItem()->setEditText(QStringLiteral("grace"));
  dialog.show();
  EXPECT_TRUE(
      dialog.grab().save(TestSupport::OutputDir(QStringLiteral("study")) + QStringLiteral("/Topics.png")));
  dialog.CmdOKClick();
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(window->NoteNmbr, 2);
}

TEST_F(TopicsDialog, EditOpensTheEditorAtTheLineAfterTheDashAndNoLexiconMeansNoOK) {
  AddTopics();
  std::vector<std::array<int32_t, 3>> opened;
  SetEditorOpener([&](uint8_t noteType, int32_t module, int32_t noteNmbr, const QString&, const QString&,
                      int32_t line, int32_t, int32_t) -> QWidget* {
    opened.push_back({noteType, noteNmbr, line});
    (void)module;
    return nullptr;
  });
  TShowTopics edit;
  edit.FormInit(nullptr, tmEditEntry);
  EXPECT_FALSE(edit.NewWindow()->isVisible());
  edit.TopicItem()->setEditText(QStringLiteral("2 - 14"));
  edit.CmdOKClick();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::array<int32_t, 3>{TPC, 2, 14}));
  SetEditorOpener({});

  TShowTopics definitions;
  definitions.FormInit(nullptr, tmViewDefinition);
  EXPECT_EQ(definitions.Topics()->count(), 0);
  EXPECT_FALSE(definitions.CmdOK()->isEnabled());
}

// A module without a read-me of its own still shows the licence: the viewer
// names the module, not the program, and reads in the display font.
TEST_F(TopicsDialog, ReadMeOfAModuleWithoutOneNamesTheModuleInTheDisplayFont) {
  AddTopics();
  TShowTopics dialog;
  dialog.FormInit(nullptr, tmViewTopic);
  dialog.show();
  Q_EMIT dialog.Topics()->itemClicked(dialog.Topics()->item(0));
  QString caption;
  QFont font;
  TestSupport::WhenModal([&](QWidget* modal) {
    if (auto* viewer = dynamic_cast<TShowText*>(modal)) {
      caption = viewer->windowTitle();
      font = viewer->TxtBox()->font();
    }
    modal->close();
  });
  auto* readMe = dialog.findChild<QPushButton*>(QStringLiteral("CmdReadMe"));
  ASSERT_NE(readMe, nullptr);
  readMe->click();
  EXPECT_EQ(caption, QStringLiteral("Topics - Topics Works"));
  EXPECT_EQ(font.family(), Opt.fontName);
  EXPECT_EQ(font.pointSize(), Opt.fontSize);
}

// A reader on the keyboard who moves to another module in the list gets its
// Read Me as one who clicks it does; the keys stay in the list.
TEST_F(TopicsDialog, AModuleChosenByKeyboardOffersItsReadMe) {
  AddTopics();
  AddDictionary(QStringLiteral("Words"), WordIndex(2));
  SelectAll();
  TShowTopics dialog;
  dialog.FormInit(nullptr, tmViewTopic);
  dialog.show();
  dialog.activateWindow();
  QApplication::setActiveWindow(&dialog);
  ASSERT_EQ(dialog.Topics()->count(), 2);
  auto* readMe = dialog.findChild<QPushButton*>(QStringLiteral("CmdReadMe"));
  ASSERT_NE(readMe, nullptr);
  ASSERT_FALSE(readMe->isEnabled()) << "nothing chosen yet";
  dialog.Topics()->setFocus();
  const int row = dialog.Topics()->currentRow();
  TestSupport::PressKey(&dialog, row == 0 ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_NE(dialog.Topics()->currentRow(), row);
  EXPECT_TRUE(readMe->isEnabled());
  EXPECT_EQ(dialog.focusWidget(), dialog.Topics());
  dialog.hide();
}

}  // namespace
