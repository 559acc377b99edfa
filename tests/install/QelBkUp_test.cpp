// Mirroring two folder trees: the command file the comparison writes, and
// carrying it out until both trees hold the same files.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "install/QelBkUp.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixed times keep the comparisons independent of the clock. Put uses kOlder unless told
// otherwise, so two files written without a time count as equally old.
const QDateTime kOlder(QDate(2024, 3, 1), QTime(10, 0, 0));
const QDateTime kNewer(QDate(2024, 3, 2), QTime(9, 30, 0));

// Gives each test its own source, target and user folder inside one temporary folder. UDPath and
// the environment belong to the whole process, so both are saved first and put back afterwards.
class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UDPath;
    oldHome_ = qgetenv("XDG_DATA_HOME");
    // On Linux desktops the user's trash lies below XDG_DATA_HOME. With the variable pointing
    // here, files that a Delete command throws away stay inside the test folder and do not reach
    // the real trash.
    qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/share")).toLocal8Bit());
    // All three paths end in "/", and the tests rely on it when they append names directly.
    UDPath = dir_.path() + QStringLiteral("/User/");
    source_ = dir_.path() + QStringLiteral("/Source/");
    target_ = dir_.path() + QStringLiteral("/Target/");
    for (const QString& folder : {UDPath, source_, target_}) QDir().mkpath(folder);
  }
  void TearDown() override {
    UDPath = savedUser_;
    // qgetenv gives a null array for a variable that was not set and a merely empty one for a
    // variable set to nothing. Testing isNull keeps the two apart, so an unset variable does not
    // come back as an empty one.
    if (oldHome_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", oldHome_);
    }
  }

  // Makes missing parent folders too. The time is set last because writing the bytes would change
  // it, and ReadWrite keeps the bytes just written.
  static void Put(const QString& path, const QByteArray& bytes, const QDateTime& time = kOlder) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }

  // The commands with the test folder written as "<dir>".
  QStringList Commands(bool quick) {
    const QString file = DirectoryBackupCommandFile();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(QelBackup(source_, target_, file, quick));
    QStringList lines;
    EXPECT_TRUE(LoadFromFile(lines, file));
    // Only the list in memory is changed; the command file keeps the real paths. Tests that go on
    // to run the commands therefore load the file again and do not use the list returned here.
    lines.replaceInStrings(dir_.path(), QStringLiteral("<dir>"));
    return lines;
  }

  // Relative name and bytes of every file of a tree.
  static QStringList Contents(const QString& root) {
    QStringList files;
    // Hidden files are included, but empty folders do not appear, so tests check those separately.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly));
      files << path.mid(root.size()) + QLatin1Char('=') + QString::fromLatin1(file.readAll());
    }
    // The iterator promises no order, and two trees can only be compared as lists once they are
    // sorted.
    files.sort();
    return files;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QString source_, target_, savedUser_;
  QByteArray oldHome_;
};

TEST_F(MirrorTest, AListingLineHoldsTheQuotedPathTheTimeAndTheZeroPaddedSize) {
  EXPECT_EQ(MirrorListingLine(QStringLiteral("/a b/c.txt"), QStringLiteral("2024/01/02-03:04:05"), 12),
            QStringLiteral("\"/a b/c.txt\" 2024/01/02-03:04:05 000000012"));
  // Nine digits are the least and not the most: 12 is filled up to 000000012, while an
  // eleven-digit size is written out uncut.
  EXPECT_EQ(MirrorListingLine(QStringLiteral("/x"), QStringLiteral("2024/01/02-03:04:05"), 12345678901),
            QStringLiteral("\"/x\" 2024/01/02-03:04:05 12345678901"));
}

TEST_F(MirrorTest, TheCommandsBringBothTreesIntoStepInBothDirections) {
  Put(source_ + QStringLiteral("OnlySource.txt"), "s");
  Put(target_ + QStringLiteral("OnlyTarget.txt"), "t");
  Put(source_ + QStringLiteral("Both.txt"), "old");
  Put(target_ + QStringLiteral("Both.txt"), "newer", kNewer);
  Put(source_ + QStringLiteral("Later.txt"), "later", kNewer);
  Put(target_ + QStringLiteral("Later.txt"), "early");
  Put(source_ + QStringLiteral("Same.txt"), "abc");
  Put(target_ + QStringLiteral("Same.txt"), "abd");  // same time and size, other bytes
  Put(source_ + QStringLiteral("Empty.txt"), "");
  // This one is to be deleted from the source and not copied to the target.
  Put(source_ + QStringLiteral("Draft~1.txt"), "temporary");
  Put(source_ + QStringLiteral("New/Deep/Note.txt"), "deep");
  Put(target_ + QStringLiteral("Links/Shortcut.lnk"), "link");  // nothing listable in it
  Put(target_ + QStringLiteral("Links/Old.Bak"), "backup");
  // The pair differs only in the case of its names. The target's file takes the source's spelling
  // while the trees are compared, so no command is listed for it.
  Put(source_ + QStringLiteral("Case.txt"), "c");
  Put(target_ + QStringLiteral("CASE.txt"), "c");

  // The list is in sorted order, and the spaces at the start of a line control the run: a space
  // sorts before letters, so folders are made before plain copies need them and Rd comes last. One
  // Md covers both New and Deep. Links goes as a whole, although it still holds two files, since
  // neither of them is listed.
  const QStringList expected = {
      QStringLiteral("   Copy \"<dir>/Target/Same.txt\" \"<dir>/Source/Same.txt\" {Damaged}"),
      QStringLiteral(" Delete \"<dir>/Source/Draft~1.txt\""),
      QStringLiteral(" Md \"<dir>/Target/New/Deep\""),
      QStringLiteral(" XCopy \"<dir>/Source/Empty.txt\" \"<dir>/Target/Empty.txt\""),
      QStringLiteral("Copy \"<dir>/Source/Later.txt\" \"<dir>/Target/Later.txt\""),
      QStringLiteral("Copy \"<dir>/Source/New/Deep/Note.txt\" \"<dir>/Target/New/Deep/Note.txt\""),
      QStringLiteral("Copy \"<dir>/Source/OnlySource.txt\" \"<dir>/Target/OnlySource.txt\""),
      QStringLiteral("Copy \"<dir>/Target/Both.txt\" \"<dir>/Source/Both.txt\""),
      QStringLiteral("Copy \"<dir>/Target/OnlyTarget.txt\" \"<dir>/Source/OnlyTarget.txt\""),
      QStringLiteral("Rd \"<dir>/Target/Links\""),
  };
  EXPECT_EQ(Commands(false), expected);
  EXPECT_TRUE(QFile::exists(target_ + QStringLiteral("Case.txt"))) << "renamed during the comparison";

  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, DirectoryBackupCommandFile()));
  // The result counts the commands that failed. The box texts are added to the output so that a
  // failure says why.
  EXPECT_EQ(RunBackupCommands(lines), 0) << errors_.BoxTexts().join(u'|').toStdString();
  EXPECT_FALSE(QFile::exists(source_ + QStringLiteral("Draft~1.txt"))) << "moved to the trash";
  EXPECT_FALSE(QFile::exists(target_ + QStringLiteral("Links")));
  const QStringList mirrored = Contents(source_);
  EXPECT_EQ(mirrored, Contents(target_));
  EXPECT_TRUE(mirrored.contains(QStringLiteral("Both.txt=newer")));
  EXPECT_TRUE(mirrored.contains(QStringLiteral("Later.txt=later")));
  EXPECT_TRUE(mirrored.contains(QStringLiteral("Same.txt=abd")))
      << "the target's copy goes over a damaged one";

  // Nothing is left to do.
  EXPECT_EQ(Commands(false), QStringList());
}

// Names this system allows but the command file cannot carry are given
// their valid form on disk before they are listed; a "\" in a name too,
// which a path would read as the end of a folder.
TEST_F(MirrorTest, ANameTheCommandFileCannotCarryIsRenamedToItsValidForm) {
  // In the C++ source "\\" stands for one backslash, so the name on disk is back\slash.txt.
  Put(source_ + QStringLiteral("back\\slash.txt"), "b");
  // The quote, the colon and the percent sign each become "_", which gives a_b_c_.txt. The
  // accented letters and the space in the next name are valid and must come through the command
  // file unchanged.
  Put(source_ + QStringLiteral("a\"b:c%.txt"), "q");
  Put(source_ + QStringLiteral("café Ü.txt"), "u");
  const QStringList expected = {
      QStringLiteral("Copy \"<dir>/Source/a_b_c_.txt\" \"<dir>/Target/a_b_c_.txt\""),
      QStringLiteral("Copy \"<dir>/Source/back_slash.txt\" \"<dir>/Target/back_slash.txt\""),
      QStringLiteral("Copy \"<dir>/Source/café Ü.txt\" \"<dir>/Target/café Ü.txt\""),
  };
  EXPECT_EQ(Commands(false), expected);
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, DirectoryBackupCommandFile()));
  EXPECT_EQ(RunBackupCommands(lines), 0) << errors_.BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(Contents(target_),
            (QStringList{QStringLiteral("a_b_c_.txt=q"), QStringLiteral("back_slash.txt=b"),
                         QStringLiteral("café Ü.txt=u")}));
}

TEST_F(MirrorTest, AQuickCompareTakesEqualTimeAndSizeForEqualFiles) {
  Put(source_ + QStringLiteral("Same.txt"), "abc");
  Put(target_ + QStringLiteral("Same.txt"), "abd");
  // Both files have three bytes and the same time, so the quick compare sees no difference. The
  // full compare below reads the bytes and lists one command; a damaged copy goes unnoticed in
  // quick mode.
  EXPECT_EQ(Commands(true), QStringList());
  EXPECT_EQ(Commands(false).size(), 1);
}

TEST_F(MirrorTest, AFolderFoundEmptyThatACopyFillsIsKept) {
  // Shared is empty in the source only until the copy from the target fills it, so removing it
  // would be wrong. Gone has no counterpart and gets an Rd.
  QDir().mkpath(source_ + QStringLiteral("Shared"));
  Put(target_ + QStringLiteral("Shared/Letter.txt"), "letter");
  QDir().mkpath(source_ + QStringLiteral("Gone"));
  const QStringList commands = Commands(false);
  EXPECT_EQ(commands,
            (QStringList{
                QStringLiteral("Copy \"<dir>/Target/Shared/Letter.txt\" \"<dir>/Source/Shared/Letter.txt\""),
                QStringLiteral("Rd \"<dir>/Source/Gone\"")}));
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, DirectoryBackupCommandFile()));
  EXPECT_EQ(RunBackupCommands(lines), 0);
  EXPECT_TRUE(QFile::exists(source_ + QStringLiteral("Shared/Letter.txt")));

  // Two empty trees: neither root is thrown away.
  QDir(source_).removeRecursively();
  QDir(target_).removeRecursively();
  QDir().mkpath(source_);
  QDir().mkpath(target_);
  EXPECT_EQ(Commands(false), QStringList());
}

TEST_F(MirrorTest, AnEditedFileIsSortedAgainAndABadLineIsReportedWithoutStoppingTheRun) {
  const QString folder = dir_.path() + QStringLiteral("/Made/Here");
  Put(source_ + QStringLiteral("a.txt"), "a");
  // The copy stands before the MkDir it depends on. Sorting brings the line with the leading space
  // to the front, and without that the copy would have no folder to go to. chopped(1) drops the
  // closing "/" of source_, since the pattern adds its own.
  const QStringList edited = {
      QStringLiteral("Copy \"%1/a.txt\" \"%2/a.txt\"").arg(source_.chopped(1), folder),
      QStringLiteral("Frobnicate \"x\""),
      QStringLiteral(" MkDir \"%1\"").arg(folder),
  };
  // One failure, for the unknown command; the other two lines are still carried out.
  EXPECT_EQ(RunBackupCommands(edited), 1);
  EXPECT_EQ(errors_.boxes.shown.size(), 1u) << "the unknown command";
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a.txt"))) << "the folder was made before the copy";
}

TEST_F(MirrorTest, TheStartDeletesACommandFileLeftByAnEarlierRun) {
  Put(DirectoryBackupCommandFile(), "Copy \"a\" \"b\"");
  InitialDirectoryBackup();
  EXPECT_FALSE(QFile::exists(DirectoryBackupCommandFile()));
}

}  // namespace
