/*
 * Checks the error routines, the file layer built on them, and the helpers for folders and file
 * names, using real files in temporary folders. ErrorCapture takes the place of the boxes, the
 * clipboard and the start-up log, so a test can read back what an operation reported. Fatal errors
 * arrive as SystemError exceptions, while lesser ones show a box or just return a failure. Handles
 * travel by reference: VBOpen fills one in, VBClose sets it back to null, and between the two it
 * stands in a table shared by the whole process. That table, the installer texts, the tool log and
 * the main link outlive a test, so whatever changes them must put them back.
 */
#include "core/IoLib.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// "yyyy/mm/dd hh:mm " with the regional separators.
const QRegularExpression kStampedLine(QStringLiteral("^\\d{4}\\D\\d\\d\\D\\d\\d \\d\\d\\D\\d\\d (.*)$"));

// Strips the date and time so that a test can compare the text alone. A line without a stamp comes
// back inside a marker, which makes the comparison fail and prints the offending line.
QString UnstampedText(const QString& line) {
  const QRegularExpressionMatch match = kStampedLine.match(line);
  return match.hasMatch() ? match.captured(1) : QStringLiteral("<no stamp: %1>").arg(line);
}

// Stores a message as "level:text", so one string comparison checks both. The test that registers
// it sets the sink back to null before the recorder goes out of scope.
class ToolLogRecorder : public ToolLogSink {
 public:
  void SysLog(const QString& text, int level) override {
    lines << QStringLiteral("%1:%2").arg(level).arg(text);
  }
  QStringList lines;
};

}  // namespace

TEST(SignalTest, LogsWithStampCopiesAndRaisesTheDisplayForm) {
  ErrorCapture capture;
  // Entry 31 is added in angle brackets to the text that is raised. It is process-wide, so it is
  // cleared below; a later test expects its box to end without brackets.
  InstallMessages[31] = QStringLiteral("Send this to support");
  try {
    // The doubled backslash passes a backslash and an n, not a line break. Signal turns the pair
    // into a line break in the exception's message, while the log and the clipboard keep the two
    // characters, so the log entry stays on one line.
    Signal(QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize\\nsecond line"));
    FAIL() << "Signal returned";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize\nsecond line\n <Send this to support>"));
    EXPECT_STREQ(e.what(), e.Message().toUtf8().constData());
  }
  InstallMessages[31].clear();
  const QStringList log = capture.LogLines();
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(UnstampedText(log[0]), QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize\\nsecond line"));
  EXPECT_EQ(capture.clipboard.text, QStringLiteral("\nDLLVrsn:ReadNdx - Invalid Recsize\\nsecond line"));
  EXPECT_TRUE(capture.boxes.shown.empty()) << "a fatal error is shown where it is caught";
}

TEST(SignalTest, ContinueLogsCopiesToolLogsAndShowsOneErrorBox) {
  ErrorCapture capture;
  ToolLogRecorder tools;
  SetToolLogSink(&tools);
  // Text already on the clipboard shows that messages are appended to it and do not replace it.
  capture.clipboard.text = QStringLiteral("earlier");
  SignalContinue(QStringLiteral("IoLib:GetRec - I/O error"), mtError);
  SetToolLogSink(nullptr);
  // With the sink gone the message still reaches the box, the clipboard and the log; the recorder
  // must still hold just the first one.
  SignalContinue(QStringLiteral("no tool log now"), mtError);

  ASSERT_EQ(capture.boxes.shown.size(), 2u);
  const Platform::BoxRequest& box = capture.boxes.shown[0];
  EXPECT_EQ(box.caption, QStringLiteral("Error"));
  EXPECT_EQ(box.text, QStringLiteral("IoLib:GetRec - I/O error"))
      << "without the installer texts no empty brackets end the box";
  EXPECT_EQ(box.buttons, Platform::kBoxOk);
  EXPECT_EQ(box.icon, Platform::BoxIcon::Error);
  EXPECT_FALSE(box.systemBox);
  EXPECT_EQ(tools.lines, QStringList{QStringLiteral("3:IoLib:GetRec - I/O error")});
  // SignalContinue puts three line breaks before its text, where Signal above puts one.
  EXPECT_EQ(capture.clipboard.text,
            QStringLiteral("earlier\n\n\nIoLib:GetRec - I/O error\n\n\nno tool log now"));
  const QStringList log = capture.LogLines();
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(UnstampedText(log[0]), QStringLiteral("IoLib:GetRec - I/O error"));
}

TEST(SignalTest, DialogTypeChoosesTheIcon) {
  ErrorCapture capture;
  // This call takes no dialog type and must give the same kind of box as the others, with the
  // warning icon.
  SignalContinueWarning(QStringLiteral("w"));
  SignalContinue(QStringLiteral("e"), mtError);
  SignalContinue(QStringLiteral("i"), mtInformation);
  ASSERT_EQ(capture.boxes.shown.size(), 3u);
  EXPECT_EQ(capture.boxes.shown[0].icon, Platform::BoxIcon::Warning);
  EXPECT_EQ(capture.boxes.shown[1].icon, Platform::BoxIcon::Error);
  EXPECT_EQ(capture.boxes.shown[2].icon, Platform::BoxIcon::Information);
}

TEST(SignalTest, ErrChkRaisesOnlyWhenTheFlagIsFalse) {
  ErrorCapture capture;
  // A true flag has no effect at all: nothing is raised or logged. With a false flag the first
  // argument becomes the number in the message.
  EXPECT_NO_THROW(ErrChk(QStringLiteral("12"), true));
  EXPECT_TRUE(capture.LogLines().isEmpty());
  try {
    ErrChk(QStringLiteral("12"), false);
    FAIL() << "ErrChk returned";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Fatal Error No. 12"));
  }
}

// ---- The checked file layer ---------------------------------------------

namespace {

// Gives a test an empty folder and captured boxes. The check in TearDown is there because the open
// file table belongs to the process: a handle left behind by one test would upset the positions
// that another test expects.
class FileLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitialIOLib();
  }
  void TearDown() override { EXPECT_TRUE(OpenFileTable().empty()) << "a test left a file open"; }

  QString Path(const QString& name) const { return dir.filePath(name); }
  QByteArray Contents(const QString& name) const { return TestSupport::ReadAll(Path(name)); }
  // Lists plain files by name and leaves out dot files, so an exact comparison also catches a
  // temporary file that was left behind.
  QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir dir;
  ErrorCapture capture;
};

}  // namespace

TEST_F(FileLayerTest, WritesAndReadsBackWithExactCounts) {
  TFileRec* f = nullptr;
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("Text.Dat")), kOpenCreate, f));
  EXPECT_TRUE(PutRec("0123456789", 10, f));
  // A word is written low byte first: 0x4241 becomes 0x41 'A' and then 0x42 'B'. The count is then
  // 10 + 2 + 1 = 13.
  EXPECT_TRUE(PutWord(0x4241, f));
  EXPECT_TRUE(PutRec("Z", 1, f));
  EXPECT_EQ(f->BytesWritten, 13);
  VBClose(f);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(Contents(QStringLiteral("Text.Dat")), QByteArray("0123456789ABZ"));

  ASSERT_TRUE(VBOpen(Path(QStringLiteral("Text.Dat")), kOpenRead, f));
  char buffer[100] = {};
  // The count goes both ways: the bytes wanted go in, the bytes read come out. It must be set
  // again before the next read.
  int32_t count = 4;
  EXPECT_TRUE(GetRec(buffer, count, f));
  EXPECT_EQ(count, 4);
  // After "0123" the next bytes are '4' (0x34) and '5' (0x35), which read low byte first give
  // 0x3534.
  EXPECT_EQ(GetWord(f), 0x3534);
  // The position is now 4 + 2 = 6, so 13 - 6 = 7 bytes are left. A short read succeeds; GetRec
  // returns false once there is nothing more to read.
  count = 100;
  EXPECT_TRUE(GetRec(buffer, count, f)) << "fewer bytes than asked is not a failure";
  EXPECT_EQ(count, 7);
  count = 100;
  EXPECT_FALSE(GetRec(buffer, count, f)) << "end of file";
  EXPECT_EQ(count, 0);
  // Offset 12 is the last byte, 'Z', so the word lacks its second half. The 0 that comes back
  // looks the same as a stored zero word, so a caller cannot detect the end of the file from it.
  EXPECT_TRUE(IOSeek(12, f));
  EXPECT_EQ(GetWord(f), 0) << "a lone last byte gives 0";
  count = 1;
  EXPECT_FALSE(GetRec(buffer, count, f)) << "and was consumed";
  VBClose(f);
  EXPECT_TRUE(capture.boxes.shown.empty()) << capture.BoxTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FileLayerTest, UpdateModeRewritesInPlace) {
  ASSERT_TRUE(TestSupport::WriteAll(Path(QStringLiteral("a.dat")), "abcdef"));
  TFileRec* f = nullptr;
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("a.dat")), kOpenUpdate, f));
  // Update mode writes into the existing file: offsets 2 and 3 change, and the bytes around them
  // and the length stay.
  EXPECT_TRUE(IOSeek(2, f));
  EXPECT_TRUE(PutRec("XY", 2, f));
  VBClose(f);
  EXPECT_EQ(Contents(QStringLiteral("a.dat")), QByteArray("abXYef"));
}

TEST_F(FileLayerTest, CreatingKeepsTheOldFileUntilTheNewOneIsClosed) {
  ASSERT_TRUE(TestSupport::WriteAll(Path(QStringLiteral("Bible.Ctl")), "old content"));
  TFileRec* f = nullptr;
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("Bible.Ctl")), kOpenCreate, f));
  EXPECT_TRUE(PutRec("new", 3, f));
  EXPECT_EQ(Contents(QStringLiteral("Bible.Ctl")), QByteArray("old content"))
      << "the old file must survive until the new one is complete";
  // The close is the step that puts the new content under the real name. Until then the bytes are
  // in a temporary file, so an interrupted save leaves the old file whole.
  VBClose(f);
  EXPECT_EQ(Contents(QStringLiteral("Bible.Ctl")), QByteArray("new"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Bible.Ctl")}) << "no temporary file is left";
}

TEST_F(FileLayerTest, ALengthMismatchAtCloseIsFatalAndKeepsTheOldFile) {
  ASSERT_TRUE(TestSupport::WriteAll(Path(QStringLiteral("Xref.Dat")), "old"));
  TFileRec* f = nullptr;
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("Xref.Dat")), kOpenCreate, f));
  EXPECT_TRUE(PutRec("0123456789", 10, f));
  // The layer has counted 10 bytes while the file now holds 4. VBClose compares the two before it
  // replaces the old file, and the mismatch must stop the replacement.
  ASSERT_EQ(::ftruncate(f->Handle, 4), 0);  // something else shortened it
  try {
    VBClose(f);
    FAIL() << "the close did not raise";
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("IOLib.VBClose: System File directory length incorrect for ") +
        Path(QStringLiteral("Xref.Dat")) + QStringLiteral(" Correct Size: 10 Directory Size: 4")))
        << e.Message().toStdString();
  }
  // The handle is released although the close raised, so a caller that catches the error has
  // nothing left to close, and the table check in TearDown still holds.
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(Contents(QStringLiteral("Xref.Dat")), QByteArray("old"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Xref.Dat")});
}

// A null handle is what a failed open leaves behind. The calls on it report failure or 0 without
// raising and without a box, and closing it does nothing, so a caller may close without checking
// first.
TEST_F(FileLayerTest, NullHandles) {
  TFileRec* none = nullptr;
  char buffer[4] = {};
  int32_t count = 4;
  EXPECT_FALSE(PutRec("abc", 3, none)) << "writing to a file that did not open is a failure";
  EXPECT_FALSE(PutWord(7, none));
  EXPECT_FALSE(GetRec(buffer, count, none));
  // The count keeps the value asked for, unlike at the end of a file, where it becomes 0. A caller
  // must therefore go by the result and not by the count.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(GetWord(none), 0);
  EXPECT_FALSE(IOSeek(0, none));
  VBClose(none);
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(FileLayerTest, StaleAndReopenedHandlesAreFatal) {
  ASSERT_TRUE(TestSupport::WriteAll(Path(QStringLiteral("a.dat")), "abc"));
  TFileRec* f = nullptr;
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("a.dat")), kOpenRead, f));
  // VBOpen wants a null handle. A copy of an open one is refused with a fatal error, so that an
  // open file is not lost by overwriting its handle; f itself stays usable and is closed below.
  TFileRec* again = f;
  try {
    (void)VBOpen(Path(QStringLiteral("a.dat")), kOpenRead, again);
    FAIL();
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("IoLib:VBOpen - File Already Open ") +
                                       Path(QStringLiteral("a.dat"))));
  }
  // VBClose clears just the variable it is given. This copy keeps the old address, so it is not
  // null but no longer belongs to an open file.
  TFileRec* stale = f;
  VBClose(f);
  VBClose(f);  // the second close sees nullptr
  char buffer[4];
  int32_t count = 4;
  // The name beside a call is the one its error message must end its prefix with, so a failure
  // tells which operation was misused.
  for (const auto& [operation, call] : std::vector<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("GetRec"), [&] { (void)GetRec(buffer, count, stale); }},
           {QStringLiteral("PutRec"), [&] { (void)PutRec("x", 1, stale); }},
           {QStringLiteral("GetWord"), [&] { (void)GetWord(stale); }},
           {QStringLiteral("VBClose"), [&] { VBClose(stale); }},
       }) {
    try {
      call();
      // ADD_FAILURE records the problem and lets the loop go on to the other operations, where
      // FAIL would leave the test.
      ADD_FAILURE() << operation.toStdString() << " accepted a stale handle";
    } catch (const SystemError& e) {
      EXPECT_TRUE(
          e.Message().startsWith(QStringLiteral("IoLib:TCheck3 - Invalid FP Pointer at ") + operation))
          << e.Message().toStdString();
    }
  }
}

TEST_F(FileLayerTest, FailedOpensAreSilentAndLeaveNoHandle) {
  QDir(dir.path()).mkdir(QStringLiteral("Folder"));
  struct Case {
    QString name;
    uint8_t mode;
    int32_t code;
  };
  // The code tells the reasons apart: 2 for a missing file, 3 for a missing folder on the way to
  // it, 5 for a folder opened as a file and 12 for an unknown mode. Mode 3 on the folder gives 12
  // and not 5, so the mode is judged first. An empty name fails with code 0, so the code alone
  // does not show that an open succeeded.
  const Case cases[] = {
      {Path(QStringLiteral("Missing.Dat")), kOpenRead, 2},
      {Path(QStringLiteral("Missing.Dat")), kOpenUpdate, 2},
      {Path(QStringLiteral("NoFolder/New.Dat")), kOpenCreate, 3},
      {Path(QStringLiteral("Folder")), kOpenRead, 5},
      {Path(QStringLiteral("Folder")), 3, 12},
      {QString(), kOpenRead, 0},
  };
  for (const Case& c : cases) {
    TFileRec* f = nullptr;
    EXPECT_FALSE(VBOpen(c.name, c.mode, f)) << c.name.toStdString();
    EXPECT_EQ(f, nullptr);
    // There is no handle to carry the code after a failed open, so it is left in this global. It
    // has to be read before another file operation.
    EXPECT_EQ(LastIOResult, c.code) << c.name.toStdString() << " mode " << int(c.mode);
  }
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(FileLayerTest, AFullDiskIsReportedAsAWriteError) {
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "/dev/full is not available";
  TFileRec* f = nullptr;
  // Linux's /dev/full refuses each write as if the disk were full. Update mode is needed because
  // it writes to the device itself, whereas create mode writes to a temporary file first.
  ASSERT_TRUE(VBOpen(QStringLiteral("/dev/full"), kOpenUpdate, f));
  EXPECT_FALSE(PutRec("abc", 3, f));
  EXPECT_EQ(f->IOResultCode, 101);
  EXPECT_EQ(f->BytesWritten, 3) << "counted even though the write failed";
  VBClose(f);
  // One box in all: the failed write is reported once, and the close neither raises nor adds a
  // complaint, although 3 bytes were counted.
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].text.section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("IOLib.PutRec ") + IOResultMessage(101) + QStringLiteral(" File: /dev/full"));
}

TEST_F(FileLayerTest, AReadErrorIsReportedTwiceWithTheAdvice) {
  // Reading the process's memory at offset 0 fails with an I/O error.
  TFileRec* f = nullptr;
  if (!VBOpen(QStringLiteral("/proc/self/mem"), kOpenRead, f))
    GTEST_SKIP() << "/proc/self/mem is not readable";
  char buffer[16];
  int32_t count = 16;
  // An I/O error gives the same false and count of 0 as the end of a file; what sets it apart is
  // that it is reported in boxes.
  EXPECT_FALSE(GetRec(buffer, count, f));
  EXPECT_EQ(count, 0);
  VBClose(f);
  const QStringList texts = capture.BoxTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("IOLib.GetRec 100 Disk read error.")))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral(
      "IoLib:GetRec - I/O error reading file:/proc/self/mem, IOStat: 100 Clean media and retry.")))
      << texts[1].toStdString();
}

TEST(IOResultMessageTest, Texts) {
  // Codes 7 and 14 are known numbers without a text, so they give just the number padded to three
  // digits. Codes 99 and -1 lie outside the known ones and are quoted as they are, without
  // padding.
  const std::pair<int32_t, QString> cases[] = {
      {2, QStringLiteral("002 File not found")},
      {7, QStringLiteral("007")},
      {14, QStringLiteral("014")},
      {12, QStringLiteral("012 Invalid file access code")},
      {18, QStringLiteral("018 No more files")},
      {99, QStringLiteral("Unknown IOResult Code: 99")},
      {-1, QStringLiteral("Unknown IOResult Code: -1")},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(IOResultMessage(code), text) << code;
  EXPECT_TRUE(
      IOResultMessage(106).startsWith(QStringLiteral("106 Invalid numeric format. Reported by Read")));

  ErrorCapture capture;
  // Code 0 means success: the result is true and no box appears, which is why three calls leave
  // two texts.
  EXPECT_TRUE(IOResultMessageShow(0, QStringLiteral("PutRec"), QStringLiteral("x")));
  EXPECT_FALSE(IOResultMessageShow(7, QStringLiteral("PutRec"), QStringLiteral("C:\\a.dat")));
  EXPECT_FALSE(IOResultMessageShow(99, QStringLiteral("PutRec"), QStringLiteral("C:\\a.dat")));
  const QStringList texts = capture.BoxTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], QStringLiteral("IOLib.PutRec 007 File: C:\\a.dat"));
  EXPECT_EQ(texts[1], QStringLiteral("IOLib.PutRec Unknown IOResult Code: 99 File: C:\\a.dat"));
}

TEST_F(FileLayerTest, TheTableKeepsOpeningOrderAndClosesAllNewestFirst) {
  std::vector<TFileRec*> handles(4, nullptr);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(VBOpen(Path(QStringLiteral("f%1.dat").arg(i)), kOpenCreate, handles[i]));
    ASSERT_TRUE(PutRec("x", 1, handles[i]));
  }
  // Closing a file in the middle moves the later ones down without changing their order.
  // IsValidFileCB returns the position in the table, so handles[3] goes from 3 to 2.
  VBClose(handles[1]);
  EXPECT_EQ(OpenFileTable(), (std::vector<TFileRec*>{handles[0], handles[2], handles[3]}));
  EXPECT_EQ(IsValidFileCB(handles[3]), 2);
  // Closing all is a proper close of the created files, so the three still open also appear under
  // their real names. The call is given no handles, so the pointers in the vector are stale
  // afterwards.
  VBCloseAll();
  EXPECT_TRUE(OpenFileTable().empty());
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("f0.dat"), QStringLiteral("f1.dat"),
                                    QStringLiteral("f2.dat"), QStringLiteral("f3.dat")}));
}

TEST_F(FileLayerTest, NamesAreFoundWhateverTheirCaseAndCreatedInOurs) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("KJV")));
  ASSERT_TRUE(TestSupport::WriteAll(Path(QStringLiteral("KJV/TEXT.DAT")), "old"));
  TFileRec* f = nullptr;
  // Neither the folder nor the file is spelled this way on disk; both are found by ignoring case.
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("Kjv/Text.Dat")), kOpenRead, f));
  VBClose(f);
  // Creating reuses the existing folder KJV, but the file takes the spelling asked for. TEXT.DAT
  // must go at the same time, or two files differing in case would remain and a later open could
  // find the old one.
  ASSERT_TRUE(VBOpen(Path(QStringLiteral("Kjv/Text.Dat")), kOpenCreate, f));
  ASSERT_TRUE(PutRec("new", 3, f));
  VBClose(f);
  EXPECT_EQ(QDir(Path(QStringLiteral("KJV"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Text.Dat")});
  EXPECT_EQ(Contents(QStringLiteral("KJV/Text.Dat")), QByteArray("new"));
}

TEST(TempFileNameTest, CountsUpAndCarriesTheProcessAndRunNumber) {
  const QString pid = QString::number(::getpid());
  // Just the last part of the path goes into the result, so the caller has to add the folder.
  const QString first = GetTempFileName(QStringLiteral("C:\\Data\\Notes.Txt"));
  const QRegularExpression form(QStringLiteral("^Notes\\.Txt-") + pid +
                                QStringLiteral("_(\\d+)\\.\\$\\$\\$$"));
  const QRegularExpressionMatch match = form.match(first);
  ASSERT_TRUE(match.hasMatch()) << first.toStdString();
  // The counter runs on for the whole process and other tests may have moved it. The test
  // therefore reads its value from the first name and expects n + 1, n + 2 and n + 3 after that.
  const int n = match.captured(1).toInt();
  EXPECT_EQ(GetTempFileName(QStringLiteral("C:\\Data\\Notes.Txt")),
            QStringLiteral("Notes.Txt-%1_%2.$$$").arg(pid).arg(n + 1));
  EXPECT_EQ(GetTempFileName(), QStringLiteral("%1_%2.$$$").arg(pid).arg(n + 2));
  TMdiLink main;
  // With a main link installed its run number stands between the process id and the counter, as in
  // pid_7_n. The link is a local object, so it is taken out again before it goes away.
  main.FRunNumber = 7;
  InstallMdiLink(&main);
  EXPECT_EQ(GetTempFileName(QStringLiteral("Bible.Ext")),
            QStringLiteral("Bible.Ext-%1_7_%2.$$$").arg(pid).arg(n + 3));
  InstallMdiLink(nullptr);
}

// A run killed in the middle of a save leaves its temporary file; the next
// start removes those of processes that have ended, in the folder and the
// folders directly below it, and nothing else.
TEST(TempFileNameTest, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse) {
  QTemporaryDir dir;
  // The id of a process that has ended (and been reaped).
  const pid_t child = ::fork();
  // _exit ends the child without flushing output buffers copied from the parent, which could print
  // test output twice.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // An ended child keeps its process id until it is waited for, and would still look like an
  // existing process.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const QString dead = QString::number(child);
  // The parent stands for a process that still runs and is not the test itself.
  const QString live = QString::number(::getppid());
  const QString root = dir.path() + QLatin1Char('/');
  // The first three names have the shapes GetTempFileName makes: with a file name in front,
  // without one, and with a run number (7) before the counter. Each of the others breaks one
  // condition for removal.
  const struct {
    QString name;
    bool removed;
  } files[] = {
      {QStringLiteral("User.Ini-%1_3.$$$").arg(dead), true},
      {QStringLiteral("%1_0.$$$").arg(dead), true},
      {QStringLiteral("Desktops/Daily.DTP-%1_7_12.$$$").arg(dead), true},
      {QStringLiteral("User.Ini-%1_3.$$$").arg(live), false},  // its process still runs
      {QStringLiteral("Notes.$$$"), false},                    // not a name we make
      {QStringLiteral("Sermon-%1_3.$$$.txt").arg(dead), false},
      {QStringLiteral("Desktops/Old/Daily.DTP-%1_1.$$$").arg(dead), false},  // too deep
  };
  for (const auto& file : files) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(root + file.name).path()));
    ASSERT_TRUE(TestSupport::WriteAll(root + file.name, "x")) << file.name.toStdString();
  }
  EXPECT_EQ(RemoveStaleTemporaryFiles(root), 3);
  for (const auto& file : files)
    EXPECT_EQ(QFile::exists(root + file.name), !file.removed) << file.name.toStdString();
}

// ---- Directories and file names -----------------------------------------

namespace {

// Gives a test its own folder tree. Entry 12 of the installer texts is cleared in TearDown, so
// that it does not leak into other tests even when a test stops halfway.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override { InstallMessages[12].clear(); }

  QString Path(const QString& name) const { return dir.filePath(name); }
  // A file is filled with its own relative name, so its content later shows where it came from:
  // after a.txt is renamed to b.txt, b.txt holds "a.txt". A failed ASSERT here leaves this helper
  // but not the test that called it.
  void Make(const QStringList& files) const {
    for (const QString& file : files) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(file)).path()));
      ASSERT_TRUE(TestSupport::WriteAll(Path(file), file.toUtf8()));
    }
  }
  // Every file below the folder, relative to it, sorted.
  QStringList Tree(const QString& folder) const {
    QStringList files;
    // The last argument makes the listing go into subfolders; the paths are then cut to be
    // relative to the folder.
    DirectoryFiles(Path(folder), files, true);
    for (QString& file : files) file = QDir(Path(folder)).relativeFilePath(file);
    return files;
  }

  QTemporaryDir dir;
  ErrorCapture capture;
};

}  // namespace

TEST_F(DirectoryTest, MakeDirCreatesParentsButNeverReplacesAFile) {
  EXPECT_TRUE(MakeDir(Path(QStringLiteral("a/b/c/"))));
  EXPECT_TRUE(Directory_Exists(Path(QStringLiteral("a/b/c"))));
  // A folder that is already there counts as success, with or without a closing slash.
  EXPECT_TRUE(MakeDir(Path(QStringLiteral("a/b/c"))));
  // The last part is taken as a file name, so x/y is made and File.Dat is not.
  EXPECT_TRUE(MakeDir4File(Path(QStringLiteral("x/y/File.Dat"))));
  EXPECT_TRUE(Directory_Exists(Path(QStringLiteral("x/y"))));
  EXPECT_TRUE(capture.boxes.shown.empty());

  Make({QStringLiteral("Notes")});
  EXPECT_FALSE(MakeDir(Path(QStringLiteral("Notes"))));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("Notes"))), QByteArray("Notes")) << "the file is kept";
  // Once entry 12 is filled it replaces the built-in wording, so the second box starts differently
  // from the first.
  InstallMessages[12] = QStringLiteral("Cannot make the folder");
  EXPECT_FALSE(MakeDir(Path(QStringLiteral("Notes/Sub"))));
  const QStringList texts = capture.BoxTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(
      texts[0].startsWith(QStringLiteral("IOLib.MakeDir: Unable to build directory.  Verify Network access "
                                         "rights for  <*") +
                          Path(QStringLiteral("Notes")) + QStringLiteral("*>")))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Cannot make the folder <*"))) << texts[1].toStdString();

  // A blank name is treated as a mistake in the calling code and raises, where a folder that
  // cannot be made returns false.
  EXPECT_THROW((void)MakeDir(QStringLiteral("  ")), SystemError);
}

TEST_F(DirectoryTest, DeletingATreeRemovesEverythingButFollowsNoLink) {
  Make({QStringLiteral("Tree/a.txt"), QStringLiteral("Tree/.hidden"), QStringLiteral("Tree/Sub/b.txt"),
        QStringLiteral("Tree/Sub/Deep/c.txt"), QStringLiteral("Outside/keep.txt")});
  // The link leads to a folder outside the tree. Following it while deleting would destroy files
  // that do not belong to the tree, so the link itself must go and its target must stay.
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("Outside")), Path(QStringLiteral("Tree/Sub/link"))));

  // The result says whether the folder is gone, not whether it was emptied: with false as second
  // argument the contents are removed and the answer is still false.
  EXPECT_FALSE(DirectoryDeleteTree(Path(QStringLiteral("Tree")), false)) << "the root stays";
  EXPECT_TRUE(Directory_Exists(Path(QStringLiteral("Tree"))));
  EXPECT_TRUE(
      QDir(Path(QStringLiteral("Tree"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Outside/keep.txt"))));
  EXPECT_TRUE(DirectoryDeleteTree(Path(QStringLiteral("Tree")), true));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Tree"))));
  EXPECT_TRUE(capture.LogLines().last().endsWith(QStringLiteral("> Status: Deleted")));

  // A folder that does not exist counts as deleted, since the wanted state is reached; the log
  // tells the two cases apart.
  EXPECT_TRUE(DirectoryDelete(Path(QStringLiteral("Missing")), true));
  EXPECT_EQ(capture.LogLines().last(), QStringLiteral("IOLib.DirectoryDelete: <") +
                                           Path(QStringLiteral("Missing")) +
                                           QStringLiteral("> does not exist"));
  // Unlike DirectoryDeleteTree, this call leaves a folder alone while it still has contents; here
  // keep.txt is in it.
  EXPECT_FALSE(DirectoryDelete(Path(QStringLiteral("Outside")), true));
  EXPECT_TRUE(capture.LogLines().last().endsWith(QStringLiteral("> Status: Not Deleted")));
}

TEST_F(DirectoryTest, CopyingATreeLeavesOutUnderscoreFiles) {
  Make({QStringLiteral("Src/Text.Dat"), QStringLiteral("Src/_Work.Tmp"), QStringLiteral("Src/Sub/Tokens.Dat"),
        QStringLiteral("Src/.hidden")});
  QStringList shown;
  EXPECT_TRUE(DirectoryCopyTree(
      Path(QStringLiteral("Src/")), Path(QStringLiteral("Dst/")),
      [&shown](const QString& name) { shown << name; }, QStringLiteral("*.*")));
  EXPECT_EQ(Tree(QStringLiteral("Dst")),
            (QStringList{QStringLiteral("Sub/Tokens.Dat"), QStringLiteral("Text.Dat")}));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("Dst/Sub/Tokens.Dat"))),
            QByteArray("Src/Sub/Tokens.Dat"));
  EXPECT_TRUE(shown.contains(QStringLiteral("Text.Dat")));

  // A plain file where the target folder should be makes the copy fail with false. The empty
  // callback passed here shows that progress reports are optional.
  Make({QStringLiteral("Blocked")});
  EXPECT_FALSE(DirectoryCopyTree(Path(QStringLiteral("Src/")), Path(QStringLiteral("Blocked/")), {},
                                 QStringLiteral("*.*")));
}

TEST_F(DirectoryTest, RenamingOntoAnExistingFolderReplacesIt) {
  Make({QStringLiteral("Old/a.txt"), QStringLiteral("Old/Sub/b.txt"), QStringLiteral("New/stale.txt")});
  // The target is replaced and not merged: stale.txt must be gone from the result, and the
  // subfolder moves along.
  EXPECT_TRUE(DirectoryRename(Path(QStringLiteral("Old")), Path(QStringLiteral("New"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Old"))));
  EXPECT_EQ(Tree(QStringLiteral("New")), (QStringList{QStringLiteral("a.txt"), QStringLiteral("Sub/b.txt")}));
}

TEST_F(DirectoryTest, ListingsAreSortedAndSkipDotNames) {
  Make({QStringLiteral("L/b.Dat"), QStringLiteral("L/A.dat"), QStringLiteral("L/c.Txt"),
        QStringLiteral("L/.x.Dat"), QStringLiteral("L/Sub/d.Dat")});
  // The listing adds to the list it is given, so an entry already there stays and a caller who
  // wants a fresh list clears it first.
  QStringList names{QStringLiteral("kept")};
  GetFileNames(Path(QStringLiteral("L/*.Dat")), names);
  EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("A.dat"), QStringLiteral("b.Dat")}));
  names.clear();
  GetFileNames(Path(QStringLiteral("L/*.*")), names);
  // The pattern *.* also takes names without a dot, and folders are listed along with files. The
  // order ignores case: by character codes "Sub" would come before "b.Dat".
  EXPECT_EQ(names, (QStringList{QStringLiteral("A.dat"), QStringLiteral("b.Dat"), QStringLiteral("c.Txt"),
                                QStringLiteral("Sub")}));
  names.clear();
  GetDirectoryNames(Path(QStringLiteral("L/*.*")), names);
  EXPECT_EQ(names, QStringList{QStringLiteral("Sub")});
  EXPECT_EQ(Tree(QStringLiteral("L")), (QStringList{QStringLiteral("A.dat"), QStringLiteral("b.Dat"),
                                                    QStringLiteral("c.Txt"), QStringLiteral("Sub/d.Dat")}));
  EXPECT_FALSE(DirectoryEmpty(Path(QStringLiteral("L/Sub"))));
  Make({QStringLiteral("OnlyHidden/.x")});
  // Dot files do not count here, so a folder reported as empty may still hold hidden ones.
  EXPECT_TRUE(DirectoryEmpty(Path(QStringLiteral("OnlyHidden"))));

  // True starts a search and returns its first match; false goes on with that search, which is why
  // the later calls need no path. An empty string marks the end, and asking again gives it again.
  EXPECT_EQ(ReadDir(Path(QStringLiteral("L/*.Dat")), 0, true), QStringLiteral("A.dat"));
  EXPECT_EQ(ReadDir(QString(), 0, false), QStringLiteral("b.Dat"));
  EXPECT_EQ(ReadDir(QString(), 0, false), QString());
  EXPECT_EQ(ReadDir(QString(), 0, false), QString());

  // The pattern is matched without regard to case, so A.dat goes as well as b.Dat; Sub/d.Dat is
  // not looked at, since the call stays in the one folder.
  EXPECT_TRUE(FilesDelete(Path(QStringLiteral("L/*.Dat"))));
  names.clear();
  GetFileNames(Path(QStringLiteral("L/*.*")), names);
  EXPECT_EQ(names, (QStringList{QStringLiteral("c.Txt"), QStringLiteral("Sub")}));
}

TEST_F(DirectoryTest, RenamingFiles) {
  Make({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
  // An existing target is overwritten when its name differs in more than case.
  EXPECT_TRUE(FileRename(Path(QStringLiteral("a.txt")), Path(QStringLiteral("b.txt"))));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("b.txt"))), QByteArray("a.txt"));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("a.txt"))));
  EXPECT_FALSE(FileRename(Path(QStringLiteral("a.txt")), Path(QStringLiteral("c.txt"))))
      << "nothing to rename";

  // A change of case alone is allowed as long as no other file has the new spelling.
  EXPECT_TRUE(FileRename(Path(QStringLiteral("b.txt")), Path(QStringLiteral("B.Txt"))));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("B.Txt")});

  // Here two names that differ only in case can be two files; a change of
  // case never replaces the other one.
  Make({QStringLiteral("b.txt")});
  EXPECT_FALSE(FileRename(Path(QStringLiteral("b.txt")), Path(QStringLiteral("B.Txt"))));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("B.Txt"))), QByteArray("a.txt"));
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("b.txt"))), QByteArray("b.txt"));
  EXPECT_TRUE(capture.boxes.shown.empty());
}

// One list of what runs decides for every link: the program files of
// either system, and any file with execute permission whatever its name.
TEST_F(DirectoryTest, AProgramFileIsKnownByItsExtensionOrItsPermission) {
  const std::pair<QString, bool> names[] = {
      {QStringLiteral("Setup.EXE"), true},  {QStringLiteral("codec.dll"), true},
      {QStringLiteral("libx.so"), true},    {QStringLiteral("go.bash"), true},
      {QStringLiteral("gem.rb"), true},     {QStringLiteral("page.PHP"), true},
      {QStringLiteral("pkg.deb"), true},    {QStringLiteral("pkg.rpm"), true},
      {QStringLiteral("site.url"), true},   {QStringLiteral("x.desktop"), true},
      {QStringLiteral("Notes.pdf"), false}, {QStringLiteral("Genesis.txt"), false},
      {QStringLiteral("map.png"), false},   {QStringLiteral("README"), false},
  };
  for (const auto& [name, program] : names) {
    // The file is really made, because its permissions count as well as its name. These files have
    // no execute permission, so here the extension decides, whatever its case.
    Make({name});
    EXPECT_EQ(IsProgramFile(Path(name)), program) << name.toStdString();
  }
  QFile document(Path(QStringLiteral("Genesis.txt")));
  // Adding execute permission for the owner turns the same .txt file from a document into a
  // program.
  ASSERT_TRUE(document.setPermissions(document.permissions() | QFileDevice::ExeUser));
  EXPECT_TRUE(IsProgramFile(document.fileName())) << "a document that may run is a program";
}

TEST_F(DirectoryTest, SmallNameTests) {
  // The endings are matched without regard to case. Thumbs.db counts as a bare name but not with a
  // folder in front of it.
  const std::pair<QString, bool> backups[] = {
      {QStringLiteral("Notes.Bak"), true},
      {QStringLiteral("x.UNDO"), true},
      {QStringLiteral("a-1.$$$"), true},
      {QStringLiteral("thumbs.db"), true},
      {QStringLiteral("C:\\Pics\\Thumbs.DB"), false},
      {QStringLiteral("Text.Dat"), false},
  };
  for (const auto& [name, backup] : backups) EXPECT_EQ(IsBackupFileName(name), backup) << name.toStdString();
  // Either kind of slash and any case will do, but the folder after Qel has to be Win32.
  EXPECT_TRUE(IsDVDPath(QStringLiteral("E:\\Qel\\Win32\\Setup.exe")));
  EXPECT_TRUE(IsDVDPath(QStringLiteral("/media/cd/QEL/win32/x")));
  EXPECT_FALSE(IsDVDPath(QStringLiteral("E:\\Qel\\Win64\\")));
  EXPECT_TRUE(IsWindowsPrinter(QStringLiteral("prn")));
  // The whole name must match; an extension makes it an ordinary file.
  EXPECT_FALSE(IsWindowsPrinter(QStringLiteral("PRN.Txt")));

  QString folder = QStringLiteral("  /data/Notes ");
  // Changes the text in place: the blanks at both ends go and a closing slash is added.
  DirectoryName(folder);
  EXPECT_EQ(folder, QStringLiteral("/data/Notes/"));
  EXPECT_FALSE(SetPath(Path(QStringLiteral("Missing"))));
  // A missing file gives eight zeros, the same length as a real yyyyMMdd date.
  EXPECT_EQ(FileCreationDate(Path(QStringLiteral("Missing"))), QStringLiteral("00000000"));
  Make({QStringLiteral("Dated.Txt")});
  EXPECT_EQ(FileCreationDate(Path(QStringLiteral("Dated.Txt"))),
            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
  // The mask keeps two bits, of which a plain file must have 0x20 set and 0x10 clear.
  EXPECT_EQ(FileAttributes(Path(QStringLiteral("Dated.Txt"))) & 0x30u, 0x20u);
}

TEST_F(DirectoryTest, NearestExistingFolderWalksUpToTheRoot) {
  Make({QStringLiteral("Install/Here/x.txt")});
  // The result ends in a slash. Two missing levels are climbed to reach Install, and if nothing on
  // the way exists the walk stops at the root: "/" here, or "Q:/" for a drive path, whose
  // backslash becomes a slash.
  const std::pair<QString, QString> cases[] = {
      {Path(QStringLiteral("Install/Here")), Path(QStringLiteral("Install/Here/"))},
      {Path(QStringLiteral("Install/Missing/Deeper/")), Path(QStringLiteral("Install/"))},
      {QStringLiteral("Q:\\Lumvera\\Bible"), QStringLiteral("Q:/")},
      {QStringLiteral("/no-such-folder-here/x"), QStringLiteral("/")},
  };
  for (const auto& [folder, nearest] : cases)
    EXPECT_EQ(NearestExistingFolder(folder), nearest) << folder.toStdString();
}
