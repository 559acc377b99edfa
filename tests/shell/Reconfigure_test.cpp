// The Reconfigure dialog, offscreen: the extra module folders it keeps and
// the reset its OK starts.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "shell/Configur.h"
#include "shell/Reconfigure.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/TestSupport.h"

namespace {

class ReconfigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialConfigur();
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
  }
  void TearDown() override { FinalMsgs(); }

  UserFolderFixture folders;
};

TEST_F(ReconfigureTest, FoldersAreAddedOnlyWhenTheyExistAndOkStoresThemAndResets) {
  auto* dialog = new TReconfigure;
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Reconfigure Lumvera Bible"));
  EXPECT_FALSE(dialog->Advanced()->isEnabled()) << "an empty list starts with the folder controls off";
  EXPECT_TRUE(dialog->CmdAdvanced()->isEnabled());
  dialog->CmdAdvanced()->click();
  EXPECT_TRUE(dialog->Advanced()->isEnabled());
  EXPECT_FALSE(dialog->CmdAdvanced()->isEnabled());

  dialog->Directory()->setEditText(folders.Root() + QStringLiteral("Missing"));
  dialog->CmdAddClick();
  EXPECT_EQ(dialog->DirectoryList()->count(), 0);
  ASSERT_EQ(folders.errors.BoxTexts().size(), 1);
  EXPECT_TRUE(folders.errors.BoxTexts()[0].contains(QStringLiteral("Missing/")));

  QDir().mkpath(folders.Root() + QStringLiteral("Works"));
  dialog->Directory()->setEditText(QStringLiteral("  ") + folders.Root() + QStringLiteral("Works "));
  dialog->CmdAddClick();
  ASSERT_EQ(dialog->DirectoryList()->count(), 1);
  EXPECT_EQ(dialog->DirectoryList()->item(0)->text(), folders.Root() + QStringLiteral("Works/"));
  EXPECT_TRUE(dialog->Directory()->currentText().isEmpty());

  int resets = 0;
  dialog->resetProgram = [&resets] { ++resets; };
  dialog->CmdOKClick();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(LoadAdditionalQELDirectories(), QStringList{folders.Root() + QStringLiteral("Works/")});
  delete dialog;

  // The stored list opens the dialog with the folder controls on.
  auto* again = new TReconfigure;
  EXPECT_TRUE(again->Advanced()->isEnabled());
  ASSERT_EQ(again->DirectoryList()->count(), 1);
  // Chosen with the arrow keys, as with a click, the folder can be deleted.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(again->DirectoryList(), &down);
  EXPECT_EQ(again->DirectoryList()->currentRow(), 0);
  EXPECT_TRUE(again->CmdDelete()->isEnabled());
  EXPECT_EQ(again->Directory()->currentText(), folders.Root() + QStringLiteral("Works/"));
  again->CmdDeleteClick();
  EXPECT_EQ(again->DirectoryList()->count(), 0);
  delete again;
  EXPECT_EQ(LoadAdditionalQELDirectories().size(), 1) << "Exit stores nothing";
}

// OK resets the program at once: what the reader types after Advanced must
// land in the folder box, and Enter and Delete act only on a folder the
// reader chose.
TEST_F(ReconfigureTest, EnterAndDeleteActOnlyOnWhatTheReaderChose) {
  {
    TReconfigure dialog;
    dialog.CmdAdvanced()->click();
    EXPECT_EQ(dialog.focusWidget(), dialog.Directory()) << "Advanced hands the focus to the folder box";
  }

  QDir().mkpath(folders.Root() + QStringLiteral("Works"));
  QDir().mkpath(folders.Root() + QStringLiteral("More"));
  const QString works = folders.Root() + QStringLiteral("Works/");
  const QString more = folders.Root() + QStringLiteral("More/");
  ASSERT_TRUE(SaveAdditionalQELDirectories({works, more}));
  TReconfigure dialog;
  dialog.show();
  // Taking the focus, the list makes its first row current by itself.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(dialog.DirectoryList(), &focusIn);
  ASSERT_EQ(dialog.DirectoryList()->currentRow(), 0);
  EXPECT_TRUE(dialog.Directory()->currentText().isEmpty()) << "Enter would add the folder again";
  EXPECT_FALSE(dialog.CmdDelete()->isEnabled());

  // A folder already listed is not listed twice.
  dialog.Directory()->setEditText(works);
  dialog.CmdAddClick();
  EXPECT_EQ(dialog.DirectoryList()->count(), 2);

  // Chosen and deleted, the folder leaves the box too, so Enter does not
  // bring it back.
  QListWidget* list = dialog.DirectoryList();
  const QPoint row0 = list->visualItemRect(list->item(0)).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, row0, list->viewport()->mapToGlobal(row0), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &click);
  }
  ASSERT_EQ(dialog.Directory()->currentText(), works);
  ASSERT_TRUE(dialog.CmdDelete()->isEnabled());
  dialog.CmdDeleteClick();
  ASSERT_EQ(dialog.DirectoryList()->count(), 1);
  EXPECT_EQ(dialog.DirectoryList()->item(0)->text(), more);
  EXPECT_TRUE(dialog.Directory()->currentText().isEmpty());
  EXPECT_FALSE(dialog.CmdDelete()->isEnabled());
}

TEST_F(ReconfigureTest, EveryControlHasAnAccessKeyOfItsOwn) {
  TReconfigure dialog;
  dialog.CmdAdvanced()->click();
  dialog.show();
  const QStringList clashes = TestSupport::ClashingAccessKeys(dialog);
  EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
