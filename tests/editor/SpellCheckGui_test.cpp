// The spell check dialog on a small text with a word list in memory.
#include "editor/SpellCheckGui.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "compiler/BMBldMod.h"
#include "core/QelTypes.h"
#include "editor/EditCheck.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "tests/editor/EditorMessages.h"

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

TEST_F(SpellCheckDialog, WithoutAWordListTheDialogClosesAtOnce) {
  SpellLists() = TSpellLists();
  TSpellCheck dialog(nullptr);
  dialog.FormInit({QStringLiteral("anything")}, 15, -1);
  QApplication::processEvents();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Lines(), QStringList{QStringLiteral("anything")});
}

}  // namespace
