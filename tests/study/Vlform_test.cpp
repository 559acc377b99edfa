/*
 * Runs the verse list import and export dialog on files in a temporary folder, setting its widgets
 * and calling the OK handler directly. CreateFormInit comes first: its first argument picks export
 * (true) or import (false), and it gives the dialog the shell. The outcome is then read from the
 * global lists, the bytes of the file, the shell's callbacks, the recorded boxes and the ktUVL
 * name history.
 */
#include "study/Vlform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/KeyRtns.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "tests/study/StudyKjv.h"
#include "tests/support/TestSupport.h"

namespace {

// An import writes UserVerseList and CurrentVerseList, which are global, so both are saved before
// a test and put back after it.
class VerseListFileDialog : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    savedUser_ = UserVerseList;
    savedCurrent_ = CurrentVerseList;
    shell_.lastSearchText = QStringLiteral("faith");
    shell_.setVerseListTitle = [this](const QString& title) { title_ = title; };
    shell_.viewVerseList = [this] { ++shown_; };
  }
  void TearDown() override {
    UserVerseList = savedUser_;
    CurrentVerseList = savedCurrent_;
    StudyKjv::TearDown();
  }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }
  QStringList FileLines(const QString& name) const {
    // A file that ends with a line break gives an empty last string here, which is why the
    // expected lines end with QString().
    return QString::fromUtf8(TestSupport::ReadAll(FilePath(name))).split(QStringLiteral("\r\n"));
  }

  QTemporaryDir folder_;
  TVerseListShell shell_;
  QString title_;
  int shown_ = 0;
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxScope_{&boxes_};
  TVerseListArray savedUser_;
  TVerseListArray savedCurrent_;
};

TEST_F(VerseListFileDialog, ImportIsOfferedOnlyForAnExistingFileAndShowsWhatItLoaded) {
  const QString file = FilePath(QStringLiteral("Mine.Lst"));
  ASSERT_TRUE(TestSupport::WriteAll(file, "User List\r\n\r\n# Ge 1:1-3\r\n"));
  // Entry 0 is the count, so this list is the single verse 40. Replace has to drop it: appending
  // would give {4, 40, 1, 2, 3}.
  UserVerseList = {1, 40};
  TVL dialog;
  dialog.CreateFormInit(false, true, shell_);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import a Verse List"));
  EXPECT_TRUE(dialog.Append()->isChecked());
  dialog.FileName()->setEditText(FilePath(QStringLiteral("none.Lst")));
  EXPECT_FALSE(dialog.CmdOk()->isEnabled());
  dialog.FileName()->setEditText(file);
  EXPECT_TRUE(dialog.CmdOk()->isEnabled());
  dialog.Replace()->setChecked(true);
  dialog.CmdOkClick();
  EXPECT_EQ(UserVerseList, (TVerseListArray{3, 1, 2, 3}));
  EXPECT_EQ(CurrentVerseList, UserVerseList);
  EXPECT_EQ(title_, QStringLiteral("Mine.Lst"));
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(KeyGet(ktUVL), file);
}

TEST_F(VerseListFileDialog, ExportWritesTheUserListOrElseTheLastSearch) {
  // Verses 1534 and 1535 are Ex 1:1 and 1:2. With the user list empty, these are exported under
  // the shell's last search text, "faith".
  CurrentVerseList = {2, 1534, 1535};
  UserVerseList = EmptyVerseList();
  TVL dialog;
  dialog.CreateFormInit(true, false, shell_);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export a Verse List"));
  dialog.FileName()->setEditText(FilePath(QStringLiteral("Out.Lst")));
  dialog.Replace()->setChecked(true);
  dialog.CmdOkClick();
  EXPECT_EQ(FileLines(QStringLiteral("Out.Lst")),
            (QStringList{QStringLiteral("faith"), QString(), QStringLiteral("# Ex 1:1,2"), QString()}));

  // One verse in the user list is enough for it to be exported in place of the last search, now
  // under the title "User List".
  UserVerseList = {1, 1};
  TVL again;
  again.CreateFormInit(true, false, shell_);
  again.FileName()->setEditText(FilePath(QStringLiteral("Out.Lst")));
  again.CmdOkClick();  // Append is the default
  EXPECT_EQ(FileLines(QStringLiteral("Out.Lst")),
            (QStringList{QStringLiteral("faith"), QString(), QStringLiteral("# Ex 1:1,2"),
                         QStringLiteral("User List"), QString(), QStringLiteral("# Ge 1:1"), QString()}));
  EXPECT_EQ(shown_, 0);
}

// A name the file system cannot take as typed, or one without a folder, is
// written somewhere other than where it says: the history has to name that
// file, or the import offers a name that does not exist and the list is out
// of the reader's reach.
TEST_F(VerseListFileDialog, AnOddOrBareNameIsSavedWhereTheImportFindsItAgain) {
  UserVerseList = List({1, 2});
  const struct {
    QString typed;
    QString written;
  } cases[] = {
      {FilePath(QStringLiteral("Sermon: Love|Joy.Lst")), FilePath(QStringLiteral("Sermon_ Love_Joy.Lst"))},
      {QStringLiteral("  Bare.Lst "), PathCombine(UDPath, QStringLiteral("Bare.Lst"))},
  };
  // ":" and "|" each become "_", while the bare name loses its outer spaces and goes to UDPath.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    TVL save;
    save.CreateFormInit(true, false, shell_);
    save.FileName()->setEditText(c.typed);
    save.CmdOkClick();
    ASSERT_TRUE(QFile::exists(c.written));
    EXPECT_EQ(KeyGet(ktUVL), c.written);

    // Emptied so that the verses compared after the import can only have come from the file.
    UserVerseList = EmptyVerseList();
    TVL load;
    load.CreateFormInit(false, false, shell_);
    EXPECT_EQ(load.FileName()->currentText(), c.written);
    // OK is enabled only if the existence check turns the typed name into the written one, just as
    // the export did.
    load.FileName()->setEditText(c.typed);  // typed again as before
    ASSERT_TRUE(load.CmdOk()->isEnabled());
    load.Replace()->setChecked(true);
    load.CmdOkClick();
    EXPECT_EQ(UserVerseList, List({1, 2}));
    // The bare name's file is in UDPath, so removing folder_ would not take it away.
    QFile::remove(c.written);
  }
}

// A file that could not be read or written is not recorded as the list's
// file: the verse list editor names the newest one and saves to it next,
// which would write over a damaged list or another program's file.
TEST_F(VerseListFileDialog, AFileThatFailedIsNotOfferedAsTheListsFile) {
  const QString good = FilePath(QStringLiteral("Good.Lst"));
  ASSERT_TRUE(TestSupport::WriteAll(good, "User List\r\n\r\n# Ge 1:1\r\n"));
  const QString damaged = FilePath(QStringLiteral("Damaged.Lst"));
  // The literal is split because a hex escape takes every hex digit after it: unsplit, the "E"
  // would join "\x7f".
  ASSERT_TRUE(TestSupport::WriteAll(damaged,
                                    "\x7f"
                                    "ELF\x02\x01 binary \x01\x02\r\nnot a list\r\n"));
  // The good file goes first, so a damaged one wrongly recorded would push it from the top of the
  // history.
  for (const QString& name : {good, damaged}) {
    TVL load;
    load.CreateFormInit(false, false, shell_);
    load.FileName()->setEditText(name);
    load.Replace()->setChecked(true);
    load.CmdOkClick();
  }
  EXPECT_EQ(UserVerseList, List({1})) << "the damaged file changed nothing";
  EXPECT_EQ(boxes_.shown.size(), 1u) << "and was reported";
  EXPECT_EQ(KeyEntries(ktUVL).value(0), good);

  TVL save;
  save.CreateFormInit(true, false, shell_);
  save.FileName()->setEditText(FilePath(QStringLiteral("Good.Lst/Out.Lst")));  // a file is no folder
  save.CmdOkClick();
  EXPECT_EQ(KeyEntries(ktUVL).value(0), good);
  // An accepted dialog would have the result 1.
  EXPECT_EQ(save.result(), 0) << "the dialog stays open to choose another name";
}

}  // namespace
