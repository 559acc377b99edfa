/*
 * Runs the PocketPC file calls against a temporary folder that plays the device, so no handheld is
 * needed. The fixture answers the program's setting lookup with that folder's path, a second
 * temporary folder plays the desktop, and a device path such as "\Data\" lands beneath the first.
 * Apart from the missing-device case, each test connects first, prepares files straight on disk,
 * makes the call, and then checks its result, the disk or the message boxes captured. The
 * connection level lives behind the PocketPC calls and not in the fixture, so it outlasts a test
 * unless teardown ends it.
 */
#include "install/PocketPC.h"

#include <sys/file.h>
#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// A folder standing for the device, named by the setting the program reads.
class PocketPCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device_.isValid());
    deviceFolder_ = device_.path();
    // The lambda looks up deviceFolder_ at each call instead of holding a copy, so a test can
    // point the program at another folder after SetUp has run. Other keys get nullopt, as if they
    // were not set.
    SetIniRegistryReader([this](const QString& key) -> std::optional<QString> {
      if (key == QLatin1String("PocketPCDeviceFolder")) return deviceFolder_;
      return std::nullopt;
    });
  }
  // GoogleTest runs this after a failed assertion as well, so a test that stops half way does not
  // hand its connection to the next one. The reader has to be removed here because it captures
  // `this`, which is destroyed soon afterwards.
  void TearDown() override {
    while (PocketPC::ConnectionLevel() > 0) PocketPC::Disconnect();
    SetIniRegistryReader(nullptr);
  }

  QString OnDevice(const QString& relative) const { return device_.path() + QLatin1Char('/') + relative; }
  QString OnDesktop(const QString& relative) const { return desktop_.path() + QLatin1Char('/') + relative; }
  // Call this after the file's bytes are written, since writing sets a new modification time.
  // ReadWrite opens the file without emptying it, which WriteOnly alone would do. A failed ASSERT
  // leaves only this helper: the test is marked as failed but runs on.
  static void SetTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }

  QTemporaryDir device_;
  QTemporaryDir desktop_;
  // What the setting reader hands out. It is kept apart from device_ so that a test can change or
  // clear it, while OnDevice goes on building paths in the real temporary folder.
  QString deviceFolder_;
  // Collects the message boxes a call shows, which lets the tests tell a quiet failure from a
  // reported one.
  ErrorCapture errors_;
};

// Connects do not nest: the second leaves the level at 1, so one Disconnect brings it to 0.
// ConnectedOnce stays true after the connection has ended.
TEST_F(PocketPCTest, OneDisconnectEndsAnyNumberOfConnects) {
  EXPECT_TRUE(IsPocketPCExist());
  ASSERT_TRUE(PocketPC::Connect());
  ASSERT_TRUE(PocketPC::Connect());
  EXPECT_EQ(PocketPC::ConnectionLevel(), 1);
  EXPECT_TRUE(PocketPC::Disconnect());
  EXPECT_EQ(PocketPC::ConnectionLevel(), 0);
  EXPECT_TRUE(PocketPC::ConnectedOnce());
  // A further one ends the (already ended) connection again.
  EXPECT_FALSE(PocketPC::Disconnect());
  EXPECT_EQ(PocketPC::ConnectionLevel(), 0);
}

TEST_F(PocketPCTest, ConnectingToAMissingDeviceFailsAndCallsSayWhy) {
  // A path inside the desktop folder that is not created, so the setting is present but leads
  // nowhere.
  deviceFolder_ = OnDesktop(QStringLiteral("no such device"));
  EXPECT_FALSE(IsPocketPCExist());
  EXPECT_FALSE(PocketPC::Connect());
  EXPECT_EQ(PocketPC::ConnectionLevel(), 0);
  EXPECT_EQ(PocketPC::GetErrorCode(), -1);
  EXPECT_FALSE(PocketPC::DeleteDirectoryOnDevice(QStringLiteral("\\Temp\\")));
  // Exactly one box, so the failed Connect above said nothing itself; the message comes from the
  // folder call made without a connection. The path is shown without its closing backslash:
  // "\Temp\" is reported as "<\Temp>".
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_EQ(
      errors_.BoxTexts().front(),
      QStringLiteral("Windows Error (CeRemoveDirectory) Programming Error: PDA not connected. <\\Temp>"));
  // An empty setting counts as no device too.
  deviceFolder_.clear();
  EXPECT_FALSE(IsPocketPCExist());
  EXPECT_FALSE(PocketPC::Connect());
}

TEST_F(PocketPCTest, SizeAndTimeDecideWhetherACopyIsNeeded) {
  ASSERT_TRUE(PocketPC::Connect());
  // Both files take their time from this one value, so they differ by exactly the case's offset,
  // however long the loop runs.
  const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(-3600);
  struct Case {
    QByteArray desktop;
    QByteArray device;
    int offsetMs;
    bool equal;
  } cases[] = {
      {"abcd", "wxyz", 1500, true},  // same size, 1.5 s apart
      {"abcd", "wxyz", -1500, true},
      {"abcd", "wxyz", 2000, false},  // 2 s apart
      {"abcd", "abc", 0, false},      // sizes differ
      {"", "", 0, false},             // an empty file is always copied
  };
  // Each round reuses the same two names, and the times are set after both writes. With 1500 ms
  // either way the files count as equal, with 2000 ms they do not, so the sign of the difference
  // plays no part and the limit lies above 1.5 s and no higher than 2 s.
  for (const Case& c : cases) {
    ASSERT_TRUE(TestSupport::WriteAll(OnDesktop(QStringLiteral("a.txt")), c.desktop));
    ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("a.txt")), c.device));
    SetTime(OnDesktop(QStringLiteral("a.txt")), base);
    SetTime(OnDevice(QStringLiteral("a.txt")), base.addMSecs(c.offsetMs));
    EXPECT_EQ(PocketPC::CompareFileSizeAndDate(OnDesktop(QStringLiteral("a.txt")), QStringLiteral("\\a.txt")),
              c.equal)
        << c.desktop.constData() << " " << c.offsetMs;
  }
  // A device file that is missing gives the answer "not equal" without a message box, so a caller
  // can ask before the first copy is made.
  EXPECT_FALSE(
      PocketPC::CompareFileSizeAndDate(OnDesktop(QStringLiteral("a.txt")), QStringLiteral("\\missing.txt")));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
}

TEST_F(PocketPCTest, FilesGoToTheDeviceAndBackWithTheirTimes) {
  ASSERT_TRUE(PocketPC::Connect());
  // The size takes more than two blocks of 65536 bytes, and the odd byte at 70000 falls in the
  // second one. Blocks that were lost, repeated or swapped would therefore show up when the bytes
  // are compared.
  QByteArray bytes(150000, 'q');
  bytes[70000] = 'x';
  ASSERT_TRUE(TestSupport::WriteAll(OnDesktop(QStringLiteral("Big.Dat")), bytes));
  const QDateTime when = QDateTime::currentDateTimeUtc().addDays(-2);
  SetTime(OnDesktop(QStringLiteral("Big.Dat")), when);
  ASSERT_TRUE(QDir().mkpath(OnDevice(QStringLiteral("Storage Card/Data"))));

  std::vector<int> progress;
  ASSERT_TRUE(PocketPC::CopyFileToDevice(OnDesktop(QStringLiteral("Big.Dat")),
                                         QStringLiteral("\\Storage Card\\Data\\Big.Dat"),
                                         [&](int percent) { progress.push_back(percent); }));
  EXPECT_EQ(TestSupport::ReadAll(OnDevice(QStringLiteral("Storage Card/Data/Big.Dat"))), bytes);
  // Percentages are rounded down after each block: 65536 of 150000 bytes is 43, 131072 is 87, and
  // the short last block makes 100. The closing 0 resets the progress display.
  EXPECT_EQ(progress, (std::vector<int>{43, 87, 100, 0}));
  // Compared in whole seconds, so a fraction of a second lost on the way does not fail the test.
  EXPECT_EQ(
      QFileInfo(OnDevice(QStringLiteral("Storage Card/Data/Big.Dat"))).lastModified().toSecsSinceEpoch(),
      when.toSecsSinceEpoch());
  // Equal now: nothing is copied again.
  progress.clear();
  // The lower-case path has to find "Storage Card/Data/Big.Dat" even on a disk that tells case
  // apart, because device names ignore case. The call succeeds without reporting progress, which
  // shows that the copy was skipped.
  ASSERT_TRUE(PocketPC::CopyFileToDevice(OnDesktop(QStringLiteral("Big.Dat")),
                                         QStringLiteral("\\storage card\\data\\big.dat"),
                                         [&](int percent) { progress.push_back(percent); }));
  EXPECT_TRUE(progress.empty());

  ASSERT_TRUE(PocketPC::CopyFileFromDevice(QStringLiteral("\\Storage Card\\Data\\Big.Dat"),
                                           OnDesktop(QStringLiteral("Back.Dat"))));
  EXPECT_EQ(TestSupport::ReadAll(OnDesktop(QStringLiteral("Back.Dat"))), bytes);
  EXPECT_EQ(QFileInfo(OnDesktop(QStringLiteral("Back.Dat"))).lastModified().toSecsSinceEpoch(),
            when.toSecsSinceEpoch());

  // A device file that is not there leaves the desktop copy empty.
  EXPECT_FALSE(PocketPC::CopyFileFromDevice(QStringLiteral("\\Storage Card\\Gone.Dat"),
                                            OnDesktop(QStringLiteral("Back.Dat"))));
  // Back.Dat held 150000 bytes from the fetch before, so a failed fetch costs the earlier
  // contents. Callers must go by the return value and not by the file being there.
  EXPECT_EQ(QFileInfo(OnDesktop(QStringLiteral("Back.Dat"))).size(), 0);
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
}

// A storage card that runs out of room part way through a file: the largest
// file this process may write stands for the card's free space. The room
// runs out in a whole block or in a short last one.
TEST_F(PocketPCTest, AFileTheDeviceHasNoRoomForIsToldAsSuchAndNotLeftHalfWritten) {
  ASSERT_TRUE(PocketPC::Connect());
  // In the first case block one ends at 65536 and fits, while block two would end at 131072, past
  // the limit of 100000. In the second the last block has 4464 bytes, of which only 2464 fit below
  // 68000, so a short write has to be noticed too.
  struct Case {
    int size;
    rlim_t room;
  } cases[] = {{150000, 100000}, {70000, 68000}};
  for (const Case& c : cases) {
    ASSERT_TRUE(TestSupport::WriteAll(OnDesktop(QStringLiteral("Big.Dat")), QByteArray(c.size, 'q')));
    // With an older file in place, the check below shows that a failed copy leaves neither the new
    // half nor the old contents behind.
    ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("Big.Dat")), "an older copy"));
    errors_.boxes.shown.clear();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again without special rights.
    rlimit limited = saved;
    limited.rlim_cur = c.room;
    // By default a write past the limit raises SIGXFSZ, which ends the process. With the signal
    // ignored, the write fails with an error that the copy can report. This has to be in place
    // before the limit is lowered.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::vector<int> progress;
    const bool copied =
        PocketPC::CopyFileToDevice(OnDesktop(QStringLiteral("Big.Dat")), QStringLiteral("\\Big.Dat"),
                                   [&](int percent) { progress.push_back(percent); });
    // Both settings go back before anything is checked, because a failing ASSERT would leave the
    // test with the whole process still limited. The limit goes first, so the default signal
    // action is not active while the low limit holds.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(copied) << c.size;
    EXPECT_FALSE(QFileInfo::exists(OnDevice(QStringLiteral("Big.Dat")))) << c.size;
    ASSERT_FALSE(errors_.BoxTexts().isEmpty()) << c.size;
    EXPECT_EQ(errors_.BoxTexts().front().toStdString(),
              "Windows Error (CeWriteFile) There is not enough space on the disk. <\\Big.Dat>");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 0) << "the progress bar is reset";
  }
}

TEST_F(PocketPCTest, FoldersAreMadeAndRemovedQuietlyWhenThereIsNothingToDo) {
  ASSERT_TRUE(PocketPC::Connect());
  EXPECT_TRUE(PocketPC::CreateDirectory(QStringLiteral("\\Data\\")));
  EXPECT_TRUE(PocketPC::CreateDirectory(QStringLiteral("\\Data\\")));  // already there
  EXPECT_TRUE(QFileInfo(OnDevice(QStringLiteral("Data"))).isDir());
  ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("Data/Keep.Txt")), "keep"));
  // Success here does not mean the folder is gone: one that still holds files is left alone and
  // the call returns true, as it does for a folder that does not exist.
  EXPECT_TRUE(PocketPC::DeleteDirectoryOnDevice(QStringLiteral("\\Data\\")));  // not empty: stays
  EXPECT_TRUE(QFileInfo::exists(OnDevice(QStringLiteral("Data/Keep.Txt"))));
  EXPECT_TRUE(PocketPC::DeleteDirectoryOnDevice(QStringLiteral("\\Nowhere\\")));
  // A folder whose parent is missing is a real failure.
  EXPECT_FALSE(PocketPC::CreateDirectory(QStringLiteral("\\Missing\\Child\\")));
  // One box in all, so the four calls on "\Data\" and "\Nowhere\" above were quiet.
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts().front().startsWith(QStringLiteral("Windows Error (CeCreateDirectory) ")));
}

TEST_F(PocketPCTest, AFileGoesWithTheFoldersItLeavesEmptyButNotARootFolder) {
  ASSERT_TRUE(PocketPC::Connect());
  ASSERT_TRUE(QDir().mkpath(OnDevice(QStringLiteral("Card/Pgm/Sub"))));
  ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("Card/Pgm/Sub/One.Txt")), "1"));
  // Sub is empty once One.Txt has gone, and Pgm is empty once Sub has gone, so both are removed.
  // Card is empty then too, but it lies directly below the device's root and stays.
  ASSERT_TRUE(PocketPC::DeleteFileAndDirectoryOnDevice(QStringLiteral("\\Card\\Pgm\\Sub\\One.Txt")));
  EXPECT_FALSE(QFileInfo::exists(OnDevice(QStringLiteral("Card/Pgm"))));
  EXPECT_TRUE(QFileInfo(OnDevice(QStringLiteral("Card"))).isDir());
  // The file is already gone: the call returns false, yet shows no box.
  EXPECT_FALSE(PocketPC::DeleteFileAndDirectoryOnDevice(QStringLiteral("\\Card\\Pgm\\Sub\\One.Txt")));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
}

TEST_F(PocketPCTest, AFolderIsProbedWithoutTouchingItsFiles) {
  ASSERT_TRUE(PocketPC::Connect());
  ASSERT_TRUE(QDir().mkpath(OnDevice(QStringLiteral("Storage Card"))));
  ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("Storage Card/AAAAAAAA.AAA")), "precious"));
  ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("File.Txt")), "x"));
  EXPECT_TRUE(PocketPC::DirectoryExists(QStringLiteral("\\Storage Card\\")));
  EXPECT_EQ(TestSupport::ReadAll(OnDevice(QStringLiteral("Storage Card/AAAAAAAA.AAA"))),
            QByteArray("precious"));
  // Still one file, so the probe left nothing of its own in the folder.
  EXPECT_EQ(QDir(OnDevice(QStringLiteral("Storage Card"))).entryList(QDir::Files).size(), 1);
  EXPECT_FALSE(PocketPC::DirectoryExists(QStringLiteral("\\Nowhere\\")));
  EXPECT_FALSE(PocketPC::DirectoryExists(QStringLiteral("\\File.Txt\\")));
  // The device's folder is never left through a path.
  ASSERT_TRUE(TestSupport::WriteAll(OnDesktop(QStringLiteral("secret.txt")), "secret"));
  EXPECT_FALSE(PocketPC::DirectoryExists(QStringLiteral("\\..\\")));
  // Both temporary folders share a parent, so this path would reach a file that really exists if
  // ".." were followed. The -1 therefore means that the path was refused and not merely that no
  // file was found.
  EXPECT_EQ(PocketPC::GetFileSize(QStringLiteral("\\..\\") + QFileInfo(desktop_.path()).fileName() +
                                  QStringLiteral("\\secret.txt")),
            -1);
}

TEST_F(PocketPCTest, AFileHeldByTheHandheldProgramIsInUse) {
  ASSERT_TRUE(PocketPC::Connect());
  ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("Pgm.Exe")), "exe"));
  EXPECT_FALSE(PocketPC::IsFileInUse(QStringLiteral("\\Pgm.Exe")));
  EXPECT_FALSE(PocketPC::IsFileInUse(QStringLiteral("\\Missing.Exe")));
  QFile running(OnDevice(QStringLiteral("Pgm.Exe")));
  ASSERT_TRUE(running.open(QIODevice::ReadOnly));
  // A lock made with flock belongs to the opened file and not to the process, so it counts against
  // another open of the same file within this test. LOCK_NB makes the call fail at once where it
  // would otherwise wait.
  ASSERT_EQ(flock(running.handle(), LOCK_SH | LOCK_NB), 0);
  EXPECT_TRUE(PocketPC::IsFileInUse(QStringLiteral("\\Pgm.Exe")));
  EXPECT_FALSE(PocketPC::DeleteFileOnDevice(QStringLiteral("\\Pgm.Exe")));
  EXPECT_TRUE(QFileInfo::exists(OnDevice(QStringLiteral("Pgm.Exe"))));
  // Closing the only handle gives up the lock, and the same delete then succeeds.
  running.close();
  EXPECT_TRUE(PocketPC::DeleteFileOnDevice(QStringLiteral("\\Pgm.Exe")));
}

TEST_F(PocketPCTest, ListingsMarkFoldersAndFollowTheDevicesWildcards) {
  ASSERT_TRUE(PocketPC::Connect());
  ASSERT_TRUE(QDir().mkpath(OnDevice(QStringLiteral("Data/Sub"))));
  for (const char* name : {"Error", "error2.log", "Errors.Txt", "MyError.log", "Bible.Ini"}) {
    ASSERT_TRUE(TestSupport::WriteAll(OnDevice(QStringLiteral("Data/") + QLatin1String(name)), "x"));
  }
  QStringList names;
  ASSERT_TRUE(PocketPC::ReadFilesOnDevice(QStringLiteral("\\Data\\Error*.*"), names));
  // "*.*" also matches a name without a dot, as "Error" shows. Case is ignored both in matching
  // and in the order, since a case-sensitive sort would put "Errors.Txt" before "error2.log".
  // "MyError.log" is left out because the pattern holds from the start of the name.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Error"), QStringLiteral("error2.log"),
                                QStringLiteral("Errors.Txt")}));
  names.clear();
  ASSERT_TRUE(PocketPC::ReadFilesOnDevice(QStringLiteral("\\Data\\*.*"), names));
  // Five files and one folder. The folder's name comes back with a space in front, which callers
  // have to strip before they build a path from it.
  EXPECT_EQ(names.size(), 6);
  EXPECT_TRUE(names.contains(QStringLiteral(" Sub")));
  names.clear();
  // A pattern without matches and a folder that is missing both count as success with an empty
  // list.
  EXPECT_TRUE(PocketPC::ReadFilesOnDevice(QStringLiteral("\\Data\\None*.*"), names));
  EXPECT_TRUE(PocketPC::ReadFilesOnDevice(QStringLiteral("\\Gone\\*.*"), names));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
}

TEST_F(PocketPCTest, TheFrameworkVersionIsReadFromItsFolderNames) {
  ASSERT_TRUE(PocketPC::Connect());
  const QString programs = PocketPC::ProgramsFolder();
  EXPECT_EQ(programs, QStringLiteral("\\Program Files\\"));
  EXPECT_EQ(PocketPC::IsDotNetInstalled(), QStringLiteral(".Net CF Not Found"));
  ASSERT_TRUE(QDir().mkpath(OnDevice(QStringLiteral("Program Files/.NET CF 1.0"))));
  EXPECT_EQ(PocketPC::IsDotNetInstalled(), QStringLiteral(".NET CF 1.0"));
  ASSERT_TRUE(QDir().mkpath(OnDevice(QStringLiteral("Program Files/.NET CF 2.0"))));
  // The 1.0 folder is still there, so the presence of the 2.0 folder decides the answer.
  EXPECT_EQ(PocketPC::IsDotNetInstalled(), QString());
}

TEST_F(PocketPCTest, AShortcutNamesItsTargetWithItsLength) {
  ASSERT_TRUE(PocketPC::Connect());
  ASSERT_TRUE(PocketPC::CreateShortCut(QStringLiteral("Pocket Bible"),
                                       QStringLiteral("\\Program Files\\P B\\P.exe")));
  // The test does not make these folders; they have to exist by the time the shortcut is written.
  const QString path = OnDevice(QStringLiteral("Windows/Start Menu/Programs/Pocket Bible.Lnk"));
  // The number counts the characters after "#", quotes included: the path has 24 and the two
  // quotes make 26. The quotes are there because the path contains spaces; "\P.exe" below goes
  // without them and counts 6.
  EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("26#\"\\Program Files\\P B\\P.exe\""));
  // Made again over the old one.
  ASSERT_TRUE(PocketPC::CreateShortCut(QStringLiteral("Pocket Bible"), QStringLiteral("\\P.exe")));
  EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("6#\\P.exe"));
}

}  // namespace
