// The file half of the system layer: paths and names, existence, dates,
// delete, copy, compare, move, raw handles and the write-access test.
#include "core/WinSys.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/SystemProfile.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test gets a new fixture, so the folder starts empty and the captured boxes and log lines
// are those of that test alone. The temporary folder is deleted with its contents when the fixture
// is destroyed.
class FilesTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works with paths in a
  // folder that was never made.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) {
    // A failed ASSERT leaves just this helper, not the calling test, which goes on and then fails
    // at its own checks.
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), bytes));
  }
  QTemporaryDir dir;
  ErrorCapture capture;
};

}  // namespace

TEST(Paths, MakeUnMakeAndCombine) {
  // Blanks around the path are trimmed before a delimiter is added. A blank path has to stay
  // empty, since adding a slash would turn it into the root folder. A closing backslash already
  // counts as a delimiter and gets no slash after it.
  const std::pair<QString, QString> makePath[] = {
      {QString(), QString()},
      {QStringLiteral("   "), QString()},
      {QStringLiteral(" /home/a "), QStringLiteral("/home/a/")},
      {QStringLiteral("/home/a/"), QStringLiteral("/home/a/")},
      {QStringLiteral("C:\\Bible\\"), QStringLiteral("C:\\Bible\\")},
  };
  for (const auto& [path, made] : makePath) EXPECT_EQ(MakePath(path), made) << path.toStdString();

  EXPECT_EQ(UnMakePath(QStringLiteral("/home/a/")), QStringLiteral("/home/a"));
  EXPECT_EQ(UnMakePath(QStringLiteral("C:\\Bible\\")), QStringLiteral("C:\\Bible"));
  // The root keeps its slash, as removing it would leave an empty path.
  EXPECT_EQ(UnMakePath(QStringLiteral("/")), QStringLiteral("/"));

  struct Combine {
    QString folder, name, result;
  };
  // With no folder the name comes back untouched, blanks included; with one, both parts are
  // trimmed. A delimiter is put in where the folder has none, and backslashes inside either part
  // are left as they are.
  const Combine combine[] = {
      {QString(), QStringLiteral("  Text.Dat "), QStringLiteral("  Text.Dat ")},
      {QStringLiteral(" /u/Bible "), QStringLiteral(" Text.Dat "), QStringLiteral("/u/Bible/Text.Dat")},
      {QStringLiteral("/u/Bible/"), QStringLiteral("Kjv\\Text.Dat"),
       QStringLiteral("/u/Bible/Kjv\\Text.Dat")},
      {QStringLiteral("&hd\\"), QStringLiteral("Bible.Ctl"), QStringLiteral("&hd\\Bible.Ctl")},
  };
  for (const Combine& c : combine) EXPECT_EQ(PathCombine(c.folder, c.name), c.result);
  EXPECT_EQ(PathDelimiter, QLatin1Char('/'));
}

TEST(Paths, NamesCompareWithoutCase) {
  EXPECT_EQ(CompareFileName(QStringLiteral("TEXT.DAT"), QStringLiteral("text.dat")), 0);
  // Case is ignored beyond ASCII too, so an accented capital equals its small letter.
  EXPECT_EQ(CompareFileName(QStringLiteral("\u00C9tude.Txt"), QStringLiteral("\u00E9TUDE.TXT")), 0);
  EXPECT_LT(CompareFileName(QStringLiteral("a.dat"), QStringLiteral("B.dat")), 0);
  // The first four letters are equal without case, then 2 is compared with 1, which makes Text2
  // the greater. Comparing by number would put 2 before 10.
  EXPECT_GT(CompareFileName(QStringLiteral("Text2"), QStringLiteral("text10")), 0) << "ordinal, not natural";
}

TEST(Paths, ValidNamesReplaceOnlyTheForbiddenCharactersOfTheNamePart) {
  // The name part starts after the last slash or backslash, so the colon in the folder a:b stays.
  // In the second row the angle brackets become square ones, while the bar, both quotes and the
  // percent sign each become an underscore. A colon after a drive letter is kept even when no
  // separator follows it.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("/u/notes/Re: John 3.Txt"), QStringLiteral("/u/notes/Re_ John 3.Txt")},
      {QStringLiteral("C:\\a:b\\<x>|\"y\"%.Lst"), QStringLiteral("C:\\a:b\\[x]__y__.Lst")},
      {QStringLiteral("c:name"), QStringLiteral("c:name")},
      // Nothing else changes: no code-page table, no typography.
      {QStringLiteral("/u/it's -- \u00E1.Txt"), QStringLiteral("/u/it's -- \u00E1.Txt")},
  };
  for (const auto& [path, valid] : cases) {
    EXPECT_EQ(CreateValidFileName(path), valid) << path.toStdString();
    // The two functions must agree: a name is valid exactly when making it valid changes nothing.
    EXPECT_EQ(IsValidFileName(path), path == valid) << path.toStdString();
  }
}

TEST_F(FilesTest, MakingANameValidNeverRenamesTheUsersFile) {
  // A colon is legal in a Linux file name, so this file can exist under a name that the function
  // would alter. The function works on the text alone and must not touch the disk.
  Write(QStringLiteral("Re: John.Txt"), "note");
  EXPECT_EQ(CreateValidFileName(Path(QStringLiteral("Re: John.Txt"))), Path(QStringLiteral("Re_ John.Txt")));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Re: John.Txt"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Re_ John.Txt"))));
  EXPECT_FALSE(IsFileReadOnly(Path(QStringLiteral("Re: John.Txt"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Re: John.Txt")))) << "a query leaves it alone too";
}

TEST(Paths, PrefixesAndNetworkPaths) {
  EXPECT_EQ(ExtractFilePrefix(QStringLiteral("C:\\Bible\\Kjv\\Text.Dat")), QStringLiteral("Text"));
  // Just the last extension goes, so a name with two dots keeps the first.
  EXPECT_EQ(ExtractFilePrefix(QStringLiteral("/u/Messages.Eng.Bak")), QStringLiteral("Messages.Eng"));
  EXPECT_EQ(ExtractFilePrefix(QStringLiteral("README")), QStringLiteral("README"));
  EXPECT_TRUE(IsUNCNetworkPath(QStringLiteral("\\\\server\\share")));
  EXPECT_FALSE(IsUNCNetworkPath(QStringLiteral("\\Bible")));
}

TEST_F(FilesTest, ExistenceLengthAndPatterns) {
  Write(QStringLiteral("README"), "12345");
  Write(QStringLiteral("Text.Dat"), "123");
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Kjv")));
  // A length of -1 means that there is no file to measure, which keeps it apart from the 0 of an
  // empty file. Names are found whatever their case and with either separator. The pattern for all
  // names also matches the folder Kjv, yet the length given is the 5 bytes of README.
  const struct {
    QString name;
    bool exists;
    int64_t length;
  } cases[] = {
      {QString(), false, -1},
      {Path(QStringLiteral("text.dat")), true, 3},
      {dir.path() + QStringLiteral("\\TEXT.DAT"), true, 3},
      {Path(QStringLiteral("Kjv")), false, -1},  // a folder is not a file
      {Path(QStringLiteral("*.*")), true, 5},    // "*.*" matches a name without a dot
      {Path(QStringLiteral("*.dat")), true, 3},
      {Path(QStringLiteral("K?V")), true, -1},  // a folder matches a pattern but has no length
      {Path(QStringLiteral("*.Lst")), false, -1},
      {Path(QStringLiteral("Missing.Dat")), false, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(File_Exists(c.name), c.exists) << c.name.toStdString();
    EXPECT_EQ(FileLength(c.name), c.length) << c.name.toStdString();
  }
}

TEST_F(FilesTest, DeleteAMissingFileIsTrueAndQuiet) {
  // The aim is that the file is gone, so one that was never there counts as success.
  EXPECT_TRUE(FileDelete(Path(QStringLiteral("Missing.Dat"))));
  Write(QStringLiteral("Old.Dat"), "x");
  // The read-only state is set first to show that it does not stop the delete, which also finds
  // the file by a name in another case.
  ASSERT_TRUE(FileReadOnlySet(Path(QStringLiteral("Old.Dat"))));
  EXPECT_TRUE(FileDelete(Path(QStringLiteral("OLD.DAT"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Old.Dat"))));
  EXPECT_TRUE(capture.LogLines().isEmpty());
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(FilesTest, DatesRoundTripInTheSwappedForm) {
  Write(QStringLiteral("a.dat"), "x");
  // 2009-05-17 13:45:30 local time.
  const uint32_t dos =
      (static_cast<uint32_t>((29 << 9) | (5 << 5) | 17) << 16) | ((13 << 11) | (45 << 5) | 15);
  // In the packed date 2009 is held as 29 years from 1980, and 30 seconds as 15, since seconds are
  // counted in twos; an odd second would not survive the round trip. The date fills the high word
  // and the time the low one: 0x3AB16DAF here, which the swap turns into 0x6DAF3AB1.
  EXPECT_EQ(SwapWords(0x12345678u), 0x56781234u);
  ASSERT_TRUE(SetFDT(Path(QStringLiteral("a.dat")), SwapWords(dos)));
  // GetFileAge gives the date in the high word, while SetFDT and GetFDT work with the time there.
  // Passing a value from one to the other needs SwapWords.
  EXPECT_EQ(GetFileAge(Path(QStringLiteral("a.dat"))), dos);
  EXPECT_EQ(GetFDT(Path(QStringLiteral("A.DAT"))), SwapWords(dos));
  EXPECT_EQ(QFileInfo(Path(QStringLiteral("a.dat"))).lastModified(),
            QDateTime(QDate(2009, 5, 17), QTime(13, 45, 30)));
  // Zero stands for a missing file.
  EXPECT_EQ(GetFileAge(Path(QStringLiteral("none.dat"))), 0u);
  // SetFDT creates a missing file.
  ASSERT_TRUE(SetFDT(Path(QStringLiteral("New.Dat")), SwapWords(dos)));
  EXPECT_EQ(FileLength(Path(QStringLiteral("New.Dat"))), 0);
}

TEST_F(FilesTest, CopyKeepsTheDateAndSkipsAnIdenticalTarget) {
  Write(QStringLiteral("Source.Dat"), QByteArray(70000, 'a'));
  ASSERT_TRUE(FileCopy(Path(QStringLiteral("source.dat")), Path(QStringLiteral("Copy.Dat"))));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("Copy.Dat"))), QByteArray(70000, 'a'));
  // The copy must carry the source's date, because a later copy decides by size, date and
  // attributes whether there is anything to do.
  EXPECT_EQ(GetFileAge(Path(QStringLiteral("Copy.Dat"))), GetFileAge(Path(QStringLiteral("Source.Dat"))));
  EXPECT_TRUE(FileCompareEx(Path(QStringLiteral("Source.Dat")), Path(QStringLiteral("Copy.Dat"))));
  EXPECT_TRUE(FileCompare(Path(QStringLiteral("Source.Dat")), Path(QStringLiteral("Copy.Dat")), false));

  // Same size, date and attributes but other bytes: taken as the same file,
  // neither deleted nor written.
  Write(QStringLiteral("Copy.Dat"), QByteArray(70000, 'b'));
  // Writing the file gave it a new date, so the source's date is put back after the write. In the
  // other order the two files would differ by date and the copy below would really take place.
  ASSERT_TRUE(SetFDT(Path(QStringLiteral("Copy.Dat")), GetFDT(Path(QStringLiteral("Source.Dat")))));
  // With true as the last argument matching file details are enough; with false the bytes are
  // compared, and these differ.
  EXPECT_TRUE(FileCompare(Path(QStringLiteral("Source.Dat")), Path(QStringLiteral("Copy.Dat")), true));
  EXPECT_FALSE(FileCompare(Path(QStringLiteral("Source.Dat")), Path(QStringLiteral("Copy.Dat")), false));
  EXPECT_TRUE(FileCopy(Path(QStringLiteral("Source.Dat")), Path(QStringLiteral("Copy.Dat"))));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("Copy.Dat"))), QByteArray(70000, 'b'));

  // A missing source is a plain false with no box, unlike the length error in the next test.
  EXPECT_FALSE(FileCopy(Path(QStringLiteral("Missing.Dat")), Path(QStringLiteral("Copy2.Dat"))));
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(FilesTest, ACopyOfAnotherLengthIsAFailure) {
  // A kernel file reports no length but reads bytes: the copy's length
  // differs from the source's.
  const QString source = QStringLiteral("/proc/self/status");
  if (!QFile::exists(source) || FileLength(source) != 0) GTEST_SKIP() << "no /proc";
  EXPECT_FALSE(FileCopy(source, Path(QStringLiteral("Status.Txt"))));
  // This has to be an ASSERT, because the next check reads the first box and must not run when
  // there is none.
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.BoxTexts()[0].startsWith(
      QStringLiteral("WinSys.FileCopy File Length Copy Error.  Input File: ") + source +
      QStringLiteral(" Size: 0 Output File: ")));
}

TEST_F(FilesTest, CaseIsGivenToAnExistingFileAndAMissingOneIsCreated) {
  Write(QStringLiteral("TEXT.DAT"), "abc");
  EXPECT_TRUE(FileCreateCaseSensitiveFileName(Path(QStringLiteral("Text.Dat"))));
  // One entry in the listing shows that the file was renamed. On a file system that tells case
  // apart, creating the new name would have left two files.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Text.Dat")});
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("Text.Dat"))), QByteArray("abc"));
  EXPECT_TRUE(FileCreateCaseSensitiveFileName(Path(QStringLiteral("New.Dat"))));
  EXPECT_EQ(FileLength(Path(QStringLiteral("New.Dat"))), 0);
}

TEST_F(FilesTest, ReadOnlyState) {
  Write(QStringLiteral("a.dat"), "x");
  EXPECT_FALSE(IsFileReadOnly(Path(QStringLiteral("a.dat"))));
  ASSERT_TRUE(FileReadOnlySet(Path(QStringLiteral("a.dat"))));
  EXPECT_TRUE(IsFileReadOnly(Path(QStringLiteral("A.Dat"))));
  ASSERT_TRUE(FileReadOnlyClr(Path(QStringLiteral("a.dat"))));
  EXPECT_FALSE(IsFileReadOnly(Path(QStringLiteral("a.dat"))));
  ASSERT_TRUE(FileReadOnlySet(Path(QStringLiteral("a.dat"))));
  // Marking a file as archived also takes away its read-only state, which is why that state is set
  // again just before.
  EXPECT_TRUE(FileSetArchived(Path(QStringLiteral("a.dat"))));
  EXPECT_FALSE(IsFileReadOnly(Path(QStringLiteral("a.dat"))));
  EXPECT_TRUE(capture.boxes.shown.empty());
  // A missing file is the one failure that is reported.
  EXPECT_FALSE(FileSetArchived(Path(QStringLiteral("none.dat"))));
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.BoxTexts()[0].startsWith(QStringLiteral("IOLib.WinSys.FileSetArchived ")));
}

TEST_F(FilesTest, MoveReplacesTheTargetAndReportsAFailure) {
  Write(QStringLiteral("From.Dat"), "new");
  Write(QStringLiteral("To.Dat"), "old");
  EXPECT_TRUE(SysMoveFileEx(Path(QStringLiteral("FROM.DAT")), Path(QStringLiteral("To.Dat"))));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("To.Dat"))), QByteArray("new"));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("From.Dat"))));

  // The first move took the source away, so the same call now fails. The caption, the system's
  // text and both paths are checked in full.
  EXPECT_FALSE(SysMoveFileEx(Path(QStringLiteral("From.Dat")), Path(QStringLiteral("To.Dat"))));
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].caption, QStringLiteral("Windows Error: WinSys.MoveFileEx"));
  EXPECT_EQ(capture.BoxTexts()[0], QStringLiteral("The system cannot find the file specified. From: <") +
                                       Path(QStringLiteral("From.Dat")) + QStringLiteral("> To <") +
                                       Path(QStringLiteral("To.Dat")) + QLatin1Char('>'));
}

TEST_F(FilesTest, RecycleBinIsTheUsersTrash) {
  // The trash of a data home inside the test folder, so nothing of the
  // user's is touched.
  const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
  // The variable must be set before the first call that looks for the trash.
  qputenv("XDG_DATA_HOME", Path(QStringLiteral("share")).toLocal8Bit());
  Write(QStringLiteral("Old Notes.Txt"), "x");
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("OldModule/Sub")));
  EXPECT_TRUE(SysSendToRecycleBin(Path(QStringLiteral("old notes.txt"))));
  EXPECT_TRUE(SysSendToRecycleBin(Path(QStringLiteral("OldModule"))));
  EXPECT_FALSE(SysSendToRecycleBin(Path(QStringLiteral("Missing"))));
  // A null value means that the variable was not set at all. It is then removed again, since
  // writing back an empty value would leave it set.
  if (oldHome.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldHome);
  }
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Old Notes.Txt"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("OldModule"))));
  // The file was asked for in small letters but keeps the name it had on disk. A folder goes into
  // the trash whole, with what is inside it.
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("share/Trash/files/Old Notes.Txt"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("share/Trash/files/OldModule/Sub"))));
}

TEST_F(FilesTest, RawHandles) {
  const QString name = Path(QStringLiteral("Raw.Dat"));
  EXPECT_EQ(F_Open(name, 0), kInvalidFileHandle) << "reading does not create";
  const int out = F_Open(name, 1);
  ASSERT_TRUE(F_IsValidFileHandle(out));
  EXPECT_TRUE(F_Write(out, "abcdef", 6));
  // The arguments are the offset and where it counts from, 0 for the start and 2 for the end; the
  // result is the new position. Writing two bytes at position 2 turns abcdef into abXYef.
  EXPECT_EQ(F_Seek(out, 2, 0), 2);
  EXPECT_TRUE(F_Write(out, "XY", 2));
  F_Close(out);
  EXPECT_EQ(TestSupport::ReadAll(name), QByteArray("abXYef"));

  // Opening for writing again keeps the bytes until they are written over.
  const int again = F_Open(name, 1);
  F_Close(again);
  EXPECT_EQ(TestSupport::ReadAll(name), QByteArray("abXYef"));

  const int in = F_Open(name, 0);
  char buffer[8];
  // The question marks show what the read itself writes. Six bytes arrive and the two places left
  // over are zeroed, so no old contents remain behind a short read.
  std::fill(std::begin(buffer), std::end(buffer), '?');
  EXPECT_EQ(F_Read(in, buffer, 8), 6);
  EXPECT_EQ(QByteArray(buffer, 8), QByteArray("abXYef\0\0", 8));
  // At the end of the file the result is 0 and the whole buffer is zeroed, while a closed handle
  // gives -1.
  std::fill(std::begin(buffer), std::end(buffer), '?');
  EXPECT_EQ(F_Read(in, buffer, 8), 0) << "at the end of the file";
  EXPECT_EQ(QByteArray(buffer, 8), QByteArray(8, '\0'));
  // One byte back from the end of a file of 6 bytes is position 5.
  EXPECT_EQ(F_Seek(in, -1, 2), 5);
  F_Close(in);
  EXPECT_EQ(F_Read(in, buffer, 8), -1) << "a closed handle";
  EXPECT_FALSE(F_IsValidFileHandle(kInvalidFileHandle));
}

TEST_F(FilesTest, WriteAccessTestLeavesNothingBehind) {
  const QString folder = Path(QStringLiteral("New\\Deep"));
  // The test creates the missing folders, taking the backslash as a separator, and they stay. What
  // must not stay is a test file, so the listing includes hidden ones.
  EXPECT_TRUE(ReadWriteAccess(folder));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("New/Deep"))).isDir());
  EXPECT_EQ(QDir(Path(QStringLiteral("New/Deep"))).entryList(QDir::Files | QDir::Hidden), QStringList());
  // Linux has no drive letters.
  EXPECT_FALSE(SysGetDriveType(QLatin1Char('c')));
  EXPECT_FALSE(ReadWriteAccess(QStringLiteral("q:\\Bible")));
  // The super user may write whatever the permission bits say, so the locked folder would prove
  // nothing for that account.
  if (!Platform::IsRootUser()) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Locked")));
    QFile::setPermissions(Path(QStringLiteral("Locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(ReadWriteAccess(Path(QStringLiteral("Locked"))));
    QFile::setPermissions(Path(QStringLiteral("Locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  EXPECT_EQ(GetShortDirectoryName(dir.path()), dir.path());
  EXPECT_EQ(GetShortDirectoryName(Path(QStringLiteral("none"))), QString());
  // The count is the same whether or not the locked folder was tried, so that refusal shows no
  // box.
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
}
