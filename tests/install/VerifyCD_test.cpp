// The integrity list of a medium: a lock writes the list and the check
// values of a medium folder built here, and a check finds what changed.
#include "install/VerifyCD.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Filled by position. The first two end a run as its status; the others open a reported line,
// which the tests compare in full.
const TIntegrityTexts kTexts{QStringLiteral("Complete."), QStringLiteral("Failed."),
                             QStringLiteral("Bad file:"), QStringLiteral("Bad folder:"),
                             QStringLiteral("Mismatch:"), QStringLiteral("Cannot open:")};

class VerifyCDTest : public ::testing::Test {
 protected:
  // Entries of the list are paths below this folder, in lower case and with a leading slash:
  // Qel/Messages.Eng is listed as /qel/messages.eng. Files therefore have to be found ignoring
  // case.
  QString Root() const { return dir_.path() + QStringLiteral("/Medium/"); }
  QString Program() const { return Root() + QStringLiteral("Qel/"); }
  void Put(const QString& path, const QByteArray& bytes = "text") {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
  }
  // Gives a fresh checker, whose error count starts at zero. Its callbacks write into this
  // fixture, so lines_ goes on growing from one checker to the next until a test clears it.
  TMediumCheck Check() {
    return TMediumCheck(Program(), kTexts,
                        {[this](const QString& text) { status_ = text; },
                         [this](const QString& line) { lines_ << line; },
                         {}});
  }
  // Writes a list and its values as a lock would, for the given entries.
  void WriteList(const QStringList& entries, int values) {
    QByteArray list;
    for (const QString& entry : entries) list += entry.toLatin1() + "\r\n";
    Put(Program() + QStringLiteral("filechk.lst"), list);
    // Two bytes a value, all zero. With fewer values than entries the pair of files no longer fits
    // together.
    Put(Program() + QStringLiteral("filechk.crc"), QByteArray(values * 2, '\0'));
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QString status_;
  QStringList lines_;
};

TEST(VerifyCDRules, SkippedFilesAndAllowedNameCharacters) {
  struct Case {
    const char* path;
    bool skipped;
  } const cases[] = {
      {"/qel/QEL.EX_", true},        {"/qel/qelxp.ex_", true},    {"/cdverify.exe", true},
      {"/qel/common.801", true},     {"/qel/filechk.crc", true},  {"/qel/langdut.801", true},
      {"/qel/lang.801", false},      {"/qel/Install.Eng", true},  {"/qel/install", true},
      {"/qel/installer.eng", false}, {"/qel/filechk.lst", false}, {"/qel/bible/text.dat", false},
  };
  // Letter case does not matter, but near misses are not skipped: lang.801 has no language code
  // and installer.eng is not install. The values file cannot be listed because it would have to
  // hold a value for itself, while the list can.
  for (const Case& c : cases) EXPECT_EQ(SkipFile(QLatin1String(c.path)), c.skipped) << c.path;
  for (QChar ch : QStringLiteral("az09().:_~/"))
    EXPECT_TRUE(IsIntegrityNameCharacter(ch)) << int(ch.unicode());
  for (QChar ch : QStringLiteral(" -!é\\")) EXPECT_FALSE(IsIntegrityNameCharacter(ch)) << int(ch.unicode());
  EXPECT_EQ(MediumRootOf(QStringLiteral("/media/cd/Qel/")), QStringLiteral("/media/cd/"));
}

TEST_F(VerifyCDTest, TheValueIsTheCrcOfTheNameThenTheContentFolded) {
  // The name "123456789" alone gives CRC-16/MODBUS 0x4B37, already a valid
  // time word; a missing file gives the same value, unfolded, and two lines.
  Put(Program() + QStringLiteral("123456789"), QByteArray());
  TMediumCheck check = Check();
  // The value covers the file name without its folder: "/qel/" does not enter it, and the empty
  // file adds nothing.
  EXPECT_EQ(check.ComputeCRCForFile(QStringLiteral("/qel/123456789"), 0), 0x4B37);
  EXPECT_EQ(check.ErrorCount(), 0);
  // The position passed in and the number of entries; the latter is 0 as no list was read. The
  // path shows the listed lower-case name, although the folder on the disk is Qel.
  EXPECT_EQ(status_, QStringLiteral("0/0 ") + Root() + QStringLiteral("qel/123456789"));
  ASSERT_TRUE(QFile::remove(Program() + QStringLiteral("123456789")));
  EXPECT_EQ(check.ComputeCRCForFile(QStringLiteral("/qel/123456789"), 3), 0x4B37);
  EXPECT_EQ(lines_,
            QStringList{QStringLiteral("Cannot open: 3/0 ") + Root() + QStringLiteral("qel/123456789")});
  EXPECT_EQ(check.ErrorCount(), 1);
}

TEST_F(VerifyCDTest, ALockedMediumChecksCleanAndOneChangedByteIsReported) {
  Put(Program() + QStringLiteral("Bible/KJV/Text.Dat"), QByteArray(5000, 'k'));
  Put(Program() + QStringLiteral("Messages.Eng"));
  Put(Program() + QStringLiteral("Install.Eng"));   // installer texts: never listed
  Put(Program() + QStringLiteral("Old.Bak"));       // a work file
  Put(Root() + QStringLiteral("ReadMe.Txt"));       // the medium's root: listed
  Put(Root() + QStringLiteral("Audio/Gen01.Mp3"));  // audio: listed
  Put(Root() + QStringLiteral("Extras/Tool.Exe"));  // elsewhere: left out
  Put(Root() + QStringLiteral("1Draft/Note.Txt"));  // a numbered top-level folder: a work file
  QStringList asked;
  TMediumCheck lock = Check();
  // The callback is handed the files that the lock wants to delete, and its answer decides. Here
  // they are Old.Bak and the note in 1Draft.
  ASSERT_TRUE(lock.Lock(Root(), [&](const QStringList& files) {
    asked = files;
    return true;
  }));
  EXPECT_EQ(asked.size(), 2);
  EXPECT_FALSE(QFile::exists(Program() + QStringLiteral("Old.Bak")));
  EXPECT_FALSE(QDir(Root() + QStringLiteral("1Draft")).exists());
  // The listing's order; the list itself, not there yet, comes last.
  EXPECT_EQ(lock.Entries(), (QStringList{"/audio/gen01.mp3", "/qel/bible/kjv/text.dat", "/qel/messages.eng",
                                         "/readme.txt", "/qel/filechk.lst"}));
  // The listed files come to little more than 5000 bytes, yet the status reads 1 MB and not 0.
  EXPECT_EQ(status_, QStringLiteral("Complete. 1 MB"));
  // Five entries of two bytes each.
  EXPECT_EQ(TestSupport::ReadAll(Program() + QStringLiteral("filechk.crc")).size(), 10);

  TMediumCheck check = Check();
  ASSERT_TRUE(check.CanCheck());
  EXPECT_TRUE(check.Check());
  EXPECT_TRUE(lines_.isEmpty());
  EXPECT_EQ(status_, QStringLiteral("Complete."));

  QByteArray text = TestSupport::ReadAll(Program() + QStringLiteral("Bible/KJV/Text.Dat"));
  // Changes one byte in the middle of 5000; the length stays the same, so nothing but the content
  // can give it away.
  text[4321] = 'j';
  Put(Program() + QStringLiteral("Bible/KJV/Text.Dat"), text);
  TMediumCheck again = Check();
  EXPECT_FALSE(again.Check());
  // Positions count from 0: gen01.mp3 is 0, so text.dat is 1 of 5 entries.
  EXPECT_EQ(lines_, QStringList{QStringLiteral("Mismatch: 1/5 ") + Root() +
                                QStringLiteral("qel/bible/kjv/text.dat")});
  EXPECT_EQ(again.ErrorCount(), 1);
  EXPECT_EQ(status_, QStringLiteral("Failed."));
}

TEST_F(VerifyCDTest, AListLongerThanItsValuesStopsBeforeAnyFileIsRead) {
  WriteList({"/qel/a.dat", "/qel/b.dat"}, 1);
  TMediumCheck check = Check();
  EXPECT_FALSE(check.Check());
  // Neither a.dat nor b.dat was written, so reading them would have added "Cannot open" lines. The
  // one line names the list itself, without a position.
  EXPECT_EQ(lines_, QStringList{QStringLiteral("Mismatch: ") + Program() + QStringLiteral("filechk.lst")});
  EXPECT_EQ(status_, QStringLiteral("Failed."));

  // Only one of the two files: no check at all.
  ASSERT_TRUE(QFile::remove(Program() + QStringLiteral("filechk.crc")));
  EXPECT_FALSE(Check().CanCheck());
}

TEST_F(VerifyCDTest, BadNamesAreCountedSkippedEntriesKeepTheValuesAligned) {
  Put(Program() + QStringLiteral("my file.dat"));
  Put(Program() + QStringLiteral("ok.dat"));
  Put(Program() + QStringLiteral("install.eng"));
  TMediumCheck lock = Check();
  ASSERT_TRUE(lock.Lock(Root(), {}));
  EXPECT_EQ(lock.ErrorCount(), 1);  // the blank, also while locking
  // An installer-text entry before the others: its value is read and
  // passed over, so the following entries stay aligned.
  QStringList entries = lock.Entries();
  // Entries are now install.eng at 0, my file.dat at 1, ok.dat at 2 and the list at 3, which gives
  // the positions 1/4 and 3/4 below.
  entries.prepend(QStringLiteral("/qel/install.eng"));
  QByteArray values = TestSupport::ReadAll(Program() + QStringLiteral("filechk.crc"));
  values.prepend(QByteArray(2, '\x7F'));
  // Writes the longer list and an empty values file, so the real values have to be put in place
  // afterwards.
  WriteList(entries, 0);
  Put(Program() + QStringLiteral("filechk.crc"), values);
  // The lock has already reported the blank in the name; without this its line would be counted
  // with those of the check.
  lines_.clear();
  TMediumCheck check = Check();
  EXPECT_FALSE(check.Check());
  // The bad name is one line and its file still matches; "ok.dat" matches;
  // the list itself changed, so its own value differs.
  EXPECT_EQ(lines_.size(), 2) << lines_.join(u'\n').toStdString();
  EXPECT_EQ(lines_[0], QStringLiteral("Bad file: 1/4 ") + Root() + QStringLiteral("qel/my file.dat"));
  EXPECT_EQ(lines_[1], QStringLiteral("Mismatch: 3/4 ") + Root() + QStringLiteral("qel/filechk.lst"));
}

TEST_F(VerifyCDTest, TheCheckEndsAfterTheHundredAndFirstCountedError) {
  // 100 errors stay under the limit and are reported one by one. With 102 the check ends at the
  // 101st, and the last file is not reached.
  for (int files : {100, 102}) {
    QStringList entries;
    for (int i = 0; i < files; ++i) entries << QStringLiteral("/qel/f%1.dat").arg(i);
    WriteList(entries, files);
    for (int i = 0; i < files; ++i) Put(Program() + QStringLiteral("f%1.dat").arg(i));
    lines_.clear();
    TMediumCheck check = Check();
    EXPECT_FALSE(check.Check());
    EXPECT_EQ(lines_.size(), files == 100 ? 100 : 101);
    EXPECT_EQ(status_, QStringLiteral("Failed."));
  }
}

TEST_F(VerifyCDTest, ALockStoppedMidwayLeavesTheEarlierListAndValuesAsTheyWere) {
  for (int i = 0; i < 30; ++i) Put(Program() + QStringLiteral("f%1.dat").arg(i));
  ASSERT_TRUE(Check().Lock(Root(), {}));
  const QByteArray list = TestSupport::ReadAll(Program() + QStringLiteral("filechk.lst"));
  const QByteArray values = TestSupport::ReadAll(Program() + QStringLiteral("filechk.crc"));
  // A lock that ran to its end would add this file to the list, so the comparisons below can tell
  // an interrupted run from a finished one.
  Put(Program() + QStringLiteral("new.dat"));
  int pumped = 0;
  TMediumCheck lock(Program(), kTexts,
                    {[this](const QString& text) { status_ = text; },
                     {},
                     [&] {
                       // The checker calls this again and again while it works. The second call
                       // asks it to stop, when the lock is under way but not done.
                       if (++pumped == 2) lock.stop = true;
                     }});
  EXPECT_FALSE(lock.Lock(Root(), {}));
  EXPECT_EQ(status_, QStringLiteral("Failed."));
  EXPECT_EQ(TestSupport::ReadAll(Program() + QStringLiteral("filechk.lst")), list);
  EXPECT_EQ(TestSupport::ReadAll(Program() + QStringLiteral("filechk.crc")), values);
  lines_.clear();
  // Also shows that a file missing from the list is no error: new.dat is on the medium, and the
  // check still passes.
  EXPECT_TRUE(Check().Check()) << lines_.join(u'\n').toStdString();
}

TEST_F(VerifyCDTest, ALockAsksFirstAndNeverDeletesOutsideTheChosenFolder) {
  Put(Program() + QStringLiteral("Keep.Bak"));
  Put(dir_.path() + QStringLiteral("/Elsewhere/Precious.Bak"));
  // A link inside the program folder whose name looks like a work file but whose target lies
  // outside.
  ASSERT_TRUE(QFile::link(dir_.path() + QStringLiteral("/Elsewhere/Precious.Bak"),
                          Program() + QStringLiteral("Link.Bak")));
  TMediumCheck lock = Check();
  // A refusal ends the lock before anything is deleted or written.
  EXPECT_FALSE(lock.Lock(Root(), [](const QStringList&) { return false; }));
  EXPECT_TRUE(QFile::exists(Program() + QStringLiteral("Keep.Bak")));
  EXPECT_FALSE(QFile::exists(Program() + QStringLiteral("filechk.lst")));
  EXPECT_EQ(status_, QStringLiteral("Failed."));

  QStringList asked;
  ASSERT_TRUE(lock.Lock(Root(), [&](const QStringList& files) {
    asked = files;
    return true;
  }));
  // The link is not offered for deletion, and its target is still there afterwards.
  EXPECT_EQ(asked, QStringList{Program() + QStringLiteral("Keep.Bak")});
  EXPECT_FALSE(QFile::exists(Program() + QStringLiteral("Keep.Bak")));
  EXPECT_TRUE(QFile::exists(dir_.path() + QStringLiteral("/Elsewhere/Precious.Bak")));

  // A chosen folder without the program folder: nothing happens.
  lines_.clear();
  // Elsewhere holds no Qel folder. The callback would agree to a deletion, so it is the lock
  // itself that leaves Precious.Bak alone.
  EXPECT_FALSE(
      lock.Lock(dir_.path() + QStringLiteral("/Elsewhere/"), [](const QStringList&) { return true; }));
  EXPECT_TRUE(QFile::exists(dir_.path() + QStringLiteral("/Elsewhere/Precious.Bak")));
  ASSERT_EQ(lines_.size(), 1);
  EXPECT_TRUE(lines_[0].startsWith(QStringLiteral("Cannot open: ")));
}

}  // namespace
