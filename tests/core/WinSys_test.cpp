/*
 * Checks the system layer away from files: the startup log, error reports, version flags,
 * registry, special folders, window messages, child processes and fonts. Much of this code keeps
 * process-wide state, such as the last system error, the log path, the flag that ends the time
 * prefix and the installed registry or display. The tests therefore set that state first and put
 * it back or replace it afterwards. Errors follow one path: a call leaves a system error, the
 * reporting function turns it into a log line and a box, and the test reads both.
 */
#include "core/WinSys.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/ShellServices.h"
#include "platform/Boxes.h"
#include "platform/DisplayInfo.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemProfile.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// A missing log gives an empty list, so a test can ask whether anything was written without caring
// if the file was created.
QStringList ReadLog(const QTemporaryDir& dir) {
  QFile file(dir.filePath(QStringLiteral("Startup.Log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
  // The log ends with a line break, so splitting yields an empty last piece, which is no line of
  // its own and is dropped.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The log path and the initialisation flag outlive a test, so both are set to a known state on the
// way in and again on the way out.
class StartupLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetInitializationPosted(false);
  }
  void TearDown() override {
    // This runs before the folder is removed with the fixture, so the log never points into a
    // deleted folder.
    SetStartupLogPath(QString());
    SetInitializationPosted(false);
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(StartupLogTest, NothingIsWrittenOrBufferedWhileTheFolderIsEmpty) {
  SetStartupLogPath(QString());
  // A line logged without a folder is dropped, not held back: setting the path afterwards must
  // bring out the second line alone.
  StartupLog(QStringLiteral("lost"));
  SetStartupLogPath(dir.path() + QLatin1Char('/'));
  StartupLog(QStringLiteral("kept"));
  const QStringList lines = ReadLog(dir);
  ASSERT_EQ(lines.size(), 1);
  // Just the end is compared, because the elapsed time in front differs from run to run.
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" kept")));
}

TEST_F(StartupLogTest, ElapsedPrefixUntilTheInitialisationMessage) {
  SetStartupLogPath(dir.path() + QLatin1Char('/'));
  StartupLog(QStringLiteral("before"));
  // The flag is looked at for each line as it is written, so two lines of one log can have
  // different forms.
  SetInitializationPosted(true);
  StartupLog(QStringLiteral("after"));
  const QStringList lines = ReadLog(dir);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\d before$")).match(lines[0]).hasMatch())
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("after"));
}

// A user folder with an accent or a module's Greek title is written as it
// is, in UTF-8; only typographic marks take their plain forms.
TEST_F(StartupLogTest, LettersAreKeptAndTypographyIsPlain) {
  // With the flag set the lines carry no time, so the bytes of the whole file can be compared
  // below.
  SetInitializationPosted(true);
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("a\u2014b"), QStringLiteral("a--b")},
      {QStringLiteral("\u201Cq\u201D"), QStringLiteral("``q''")},
      {QStringLiteral("it\u2019s \u2026"), QStringLiteral("it's ...")},
      {QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2"), QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2")},
      {QStringLiteral("caf\u00E9"), QStringLiteral("caf\u00E9")},
      {QStringLiteral("\u0160t\u011Bp\u00E1n \u20AC5"), QStringLiteral("\u0160t\u011Bp\u00E1n \u20AC5")},
  };
  // A long dash becomes two hyphens, curly double quotes become two backticks or two apostrophes,
  // and the ellipsis becomes three dots. Greek, Czech and the euro sign pass unchanged.
  for (const auto& [text, logged] : cases) EXPECT_EQ(FormatStartupLogLine(text), logged);

  SetStartupLogPath(dir.path() + QLatin1Char('/'));
  StartupLog(QStringLiteral("UDPath: </home/Jos\u00E9/Bible/>"));
  StartupLog(QStringLiteral("plain"));
  QFile file(dir.filePath(QStringLiteral("Startup.Log")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The accented letter takes the two bytes C3 A9, each line ends in a carriage return and a line
  // feed, and no byte order mark comes first.
  EXPECT_EQ(file.readAll(), QByteArray("UDPath: </home/Jos\xC3\xA9/Bible/>\r\nplain\r\n"));
}

TEST(ElapsedTime, Format) {
  // The clock is started afresh so that the reading does not depend on how long earlier tests ran.
  ResetStartupClock();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\d$"))
                  .match(ElapsedTimeSinceStartup())
                  .hasMatch());
  // Sixteen characters fit a date of ten, a blank and a time of five, the same shape that leads
  // the error line tested below.
  EXPECT_EQ(SysTimeStamp().size(), 16);
}

TEST_F(StartupLogTest, WindowsErrorGoesToTheLogAndTheBoxSeam) {
  Platform::RecordingBoxes boxes;
  // The seam is declared after the boxes it points to, so it is destroyed before them.
  Platform::ScopedBoxSeam seam(&boxes);
  SetInitializationPosted(true);
  SetStartupLogPath(dir.path() + QLatin1Char('/'));

  // An error left by an earlier test would otherwise be reported here. With none pending the call
  // must do nothing at all.
  ClearError();
  ProcessWindowsErrorMessage(QStringLiteral("PostMessage"));
  EXPECT_TRUE(boxes.shown.empty()) << "no error, no report";
  EXPECT_TRUE(ReadLog(dir).isEmpty());

  // The system's text ends in a line break, which has to be cut off so that the detail can follow
  // on the same line after a blank.
  SetLastSystemError(5, QStringLiteral("Access is denied.\r\n"));
  ProcessWindowsErrorMessage(QStringLiteral("CreateFile"), QStringLiteral("C:\\x.dat"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Windows Error: WinSys.CreateFile"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Access is denied. C:\\x.dat"));
  EXPECT_TRUE(boxes.shown[0].systemBox);
  // Reporting uses the error up, so a later call does not show it a second time.
  EXPECT_EQ(LastSystemError(), 0);
  const QStringList lines = ReadLog(dir);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(
      lines[0].endsWith(QStringLiteral(" Windows Error (WinSys.CreateFile) Access is denied. C:\\x.dat")))
      << lines[0].toStdString();
  // The flag is set, so no elapsed time is written; the date and time here belong to the error
  // line itself.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\D\\d\\d\\D\\d\\d \\d\\d\\D\\d\\d Windows"))
                  .match(lines[0])
                  .hasMatch());
}

// ---- Operating system and version -------------------------------------------

TEST(VersionFlags, FromTheReportedVersion) {
  struct Case {
    int platform, major, minor;
    bool publicFolder;
    // winNT, 2000, XP, Vista, 7, VistaOrLater, 7OrLater, unsupported
    TVersionFlags expected;
  };
  // The platform number decides winNT, and the version decides the rest. 6.2 is treated as 6.1 is.
  // Versions above those set vistaOrLater but not windows7OrLater, and 10.0 is also marked
  // unsupported while 7.1 is not. The public folder matters in the fourth row, where it turns 5.1
  // from XP into 7.
  const Case cases[] = {
      {2, 5, 0, false, {true, true, false, false, false, false, false, false}},
      {2, 5, 1, false, {true, false, true, false, false, false, false, false}},
      {2, 5, 2, false, {true, false, true, false, false, false, false, false}},
      // XP reported by a newer system in a compatibility mode: counts as 7.
      {2, 5, 1, true, {true, false, false, false, true, true, true, false}},
      {2, 6, 0, false, {true, false, false, true, false, true, false, false}},
      {2, 6, 1, false, {true, false, false, false, true, true, true, false}},
      {2, 6, 2, false, {true, false, false, false, true, true, true, false}},
      {2, 10, 0, false, {true, false, false, false, false, true, false, true}},
      {2, 7, 1, false, {true, false, false, false, false, true, false, false}},
      {1, 4, 10, false, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    TOSVersionInfo info;
    info.platformId = c.platform;
    info.majorVersion = c.major;
    info.minorVersion = c.minor;
    const TVersionFlags f = VersionFlagsFor(info, c.publicFolder);
    const TVersionFlags& e = c.expected;
    // The rows share the same checks, so the trace adds the version and folder flag to a failure
    // message.
    SCOPED_TRACE(
        QStringLiteral("%1.%2 public=%3").arg(c.major).arg(c.minor).arg(c.publicFolder).toStdString());
    EXPECT_EQ(f.winNT, e.winNT);
    EXPECT_EQ(f.win2000, e.win2000);
    EXPECT_EQ(f.winXP, e.winXP);
    EXPECT_EQ(f.vista, e.vista);
    EXPECT_EQ(f.windows7, e.windows7);
    EXPECT_EQ(f.vistaOrLater, e.vistaOrLater);
    EXPECT_EQ(f.windows7OrLater, e.windows7OrLater);
    EXPECT_EQ(f.unsupported, e.unsupported);
  }
}

TEST(VersionFlags, TheLinuxProfileTakesTheWindows7BranchesWithTheCompatibilityOnes) {
  TOSVersionInfo info;
  // The reported version is 6.1 even though the program runs on Linux, so code that branches on
  // the system takes the Windows 7 path. IsLinux stays false for the same reason, and IsWine picks
  // the compatibility branches.
  EXPECT_TRUE(SysGetVersionEx(info));
  EXPECT_EQ(info.size, sizeof(TOSVersionInfo));
  EXPECT_EQ(info.majorVersion, 6);
  EXPECT_EQ(info.minorVersion, 1);
  EXPECT_TRUE(IsNTSystem());
  EXPECT_TRUE(IsWinNT());
  EXPECT_TRUE(IsWindows7());
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_FALSE(IsWinXP());
  EXPECT_FALSE(IsVista());
  EXPECT_FALSE(IsUnsupportedWindows());
  EXPECT_FALSE(IsLinux());
  EXPECT_TRUE(IsWine()) << "the compatibility branches go with this profile";
}

TEST(Administrator, WriteAccessToTheProgramFolderOrTheSuperUser) {
  ErrorCapture capture;
  QTemporaryDir dir;
  EXPECT_TRUE(Is_Administrator(dir.path()));
  // The write test must remove the file it tries with.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("$$$.$$$"))));

  const QString locked = dir.filePath(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(locked));
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // The answer is kept and the permissions are put back before anything is checked, because an
  // ASSERT below may leave the test early.
  const bool answer = Is_Administrator(locked);
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Permission bits do not hold back the super user, so the locked folder is writable for that
  // account and the other answer is right.
  if (Platform::IsRootUser()) {
    EXPECT_TRUE(answer);
  } else {
    EXPECT_FALSE(answer);
    ASSERT_EQ(capture.LogLines().size(), 1);
    EXPECT_TRUE(capture.LogLines()[0].contains(QStringLiteral("WinSys.Is_Administrator")));
  }
  EXPECT_TRUE(capture.boxes.shown.empty()) << "a failed test never stops the start";
  // Either account type can be right on a given machine; what must hold is that the text agrees
  // with IsAdministrator.
  EXPECT_EQ(SysGetAccountType(), IsAdministrator() ? QStringLiteral("Administrator Account")
                                                   : QStringLiteral("Standard User Account"));
}

TEST(SystemFacts, NamesProcessorsAndMemory) {
  EXPECT_FALSE(SysGetUserName().isEmpty());
  EXPECT_FALSE(SysGetComputerName().isEmpty());
  EXPECT_GE(SysNumberOfProcessors(), 1);
  TMemoryStatus memory;
  SysGlobalMemoryStatus(memory);
  // The structure's size is filled in by the call, as callers of the Windows function would expect
  // to find it.
  EXPECT_EQ(memory.length, sizeof(TMemoryStatus));
  EXPECT_GT(memory.totalPhys, 0u);
  EXPECT_LE(memory.memoryLoad, 100u);
  EXPECT_EQ(Is64BitWindows(), sizeof(void*) == 8);
}

// ---- Registry -------------------------------------------------------------------

namespace {
class RegistryTest : public ::testing::Test {
 protected:
  Platform::MemoryRegistryStore store;
  // The store has to be declared first: it must exist when its address is installed, and it is
  // destroyed after the object that uses it. Being held in memory, it leaves the user's real
  // settings alone.
  Platform::ScopedRegistry installed{&store};
  ErrorCapture capture;
};
}  // namespace

TEST_F(RegistryTest, ReadFallsBackToTheMachineAndLogsTheUserMiss) {
  // The value is stored for the machine alone. The read tries the user's part first, logs two
  // lines for that miss, and then returns the machine's value, so log lines here do not mean that
  // the read failed.
  ASSERT_TRUE(store.WriteString(HKEY_LOCAL_MACHINE, RegistryQELPath(), QStringLiteral("InstallPath"),
                                QStringLiteral("/opt/Bible/")));
  EXPECT_EQ(RegistryRead(QStringLiteral("InstallPath")), QStringLiteral("/opt/Bible/"));
  const QStringList lines = capture.LogLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" WinSys.RegistryReadEx Open Failed for Key: (") +
                                RegistryQELPath() + QStringLiteral(") InstallPath")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" WinSys.RegistryReadEx No data for Key: (") +
                                RegistryQELPath() + QStringLiteral(") InstallPath")));
}

TEST_F(RegistryTest, InstallPathComesFromTheUninstallString) {
  EXPECT_EQ(GetInstallPath(), QString());
  // The install path is the folder of the program named at the start of this text. The quoted
  // arguments after it also contain slashes and must not be taken into the path.
  ASSERT_TRUE(RegistryWrite(
      QStringLiteral("UninstallString"),
      QStringLiteral("/opt/Bible/qeldel.exe \"Lumvera Bible\" \"Lumvera Bible\" \"/u/\" \"/s/\""), false));
  EXPECT_EQ(GetInstallPath(), QStringLiteral("/opt/Bible/"));
  EXPECT_TRUE(capture.LogLines().last().startsWith(
      QStringLiteral("Registry Updated for Key: UninstallString Value: \"")));
  // Given no name, the call removes the key itself and not a single value, so the key must be gone
  // afterwards.
  EXPECT_TRUE(RegistryDelete(QString(), false));
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, RegistryQELPath()));
}

TEST_F(RegistryTest, AFailedWriteIsShownAndLogged) {
  // A store that refuses writes stands in for missing rights. The box and the log use different
  // wording for the same failure.
  store.readOnly = true;
  EXPECT_FALSE(RegistryWriteEx(QStringLiteral("DisplayName"), QStringLiteral("Qel"), RegistryQELPath(),
                               HKEY_LOCAL_MACHINE));
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].caption, QStringLiteral("RegistryWrite"));
  EXPECT_EQ(capture.boxes.shown[0].text,
            QStringLiteral("Registry Write Failed for Key: DisplayName Value: \"Qel\""));
  EXPECT_EQ(capture.LogLines(),
            QStringList{QStringLiteral("Registry Update Open Failed for Key: DisplayName Value: \"Qel\"")});
  EXPECT_FALSE(RegistryWriteWine(QStringLiteral("FontSmoothing"), QStringLiteral("2"),
                                 QStringLiteral("\\Control Panel\\Desktop")));
  EXPECT_EQ(capture.LogLines().size(), 1) << "the user's hive logs no open failure";
}

// ---- Special folders ----------------------------------------------------------------

TEST_F(RegistryTest, SpecialFoldersFollowXdgUnlessTheUserSetsThem) {
  // Qt gives the folder without a closing delimiter, so MakePath is needed to match the form used
  // by the program.
  EXPECT_EQ(WindowsUserDataFilesDirectory(),
            MakePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
  EXPECT_EQ(WindowsDirectory(), QString());
  EXPECT_EQ(WindowsSystemDirectory(), QString());
  EXPECT_EQ(WindowsProgramFilesDirectory32Bit(), WindowsProgramFilesDirectory());
  EXPECT_TRUE(WindowsTempDirectory().endsWith(PathDelimiter));

  // An override is stored under the folder's number as text, and it wins over the folder that the
  // desktop reports.
  ASSERT_TRUE(store.WriteString(HKEY_CURRENT_USER, Platform::SpecialFolderOverrideKey(), QStringLiteral("5"),
                                QStringLiteral("/home/reader/Papers/")));
  EXPECT_EQ(GetShellFolder(5), QStringLiteral("/home/reader/Papers/"));

  // No shared documents folder: derived beside the users' folders, and logged.
  ASSERT_TRUE(store.WriteString(HKEY_CURRENT_USER, Platform::SpecialFolderOverrideKey(), QStringLiteral("46"),
                                QString()));
  // The path is built from the override of folder 5 set above, so that one has to come first: in
  // /home/reader/Papers/ the user's part is replaced by Public, which gives /home/Public/Papers/.
  EXPECT_EQ(WindowsCommonDataFilesDirectory(), QStringLiteral("/home/Public/Papers/"));
  EXPECT_EQ(capture.LogLines().last(), QStringLiteral("WinSys.WindowsCommonDataFilesDirectory: Mapped to ''. "
                                                      "Generated </home/Public/Papers/>"));

  QTemporaryDir dir;
  ASSERT_TRUE(WindowsFolders(dir.filePath(QStringLiteral("Folders.Txt"))));
  const QByteArray listing = TestSupport::ReadAll(dir.filePath(QStringLiteral("Folders.Txt")));
  EXPECT_TRUE(listing.contains("5 /home/reader/Papers/\r\n"));
  // The line feed in front ties the number to the start of a line, so the same digits inside a
  // path do not count.
  EXPECT_FALSE(listing.contains("\n36 "));
}

// ---- Window messages --------------------------------------------------------------

namespace {

// A window that answers every message with a set result and may leave a
// system error behind, as a failing handler would.
class Receiver : public QObject {
 public:
  bool event(QEvent* event) override {
    auto* message = dynamic_cast<Platform::MessageEvent*>(event);
    // Other events, such as those Qt sends on its own, go to the base class and are not recorded.
    if (!message) return QObject::event(event);
    received.push_back(message->message);
    // The return value of event just says that it was handled, so the answer travels back to the
    // sender inside the event.
    message->result = result;
    if (leaveError) SetLastSystemError(5, QStringLiteral("Access is denied."));
    return true;
  }
  std::vector<unsigned> received;
  Platform::MessageParam result = 0;
  bool leaveError = false;
};

}  // namespace

TEST(WindowMessages, SendSuccessRules) {
  struct Case {
    unsigned message;
    Platform::MessageParam result;
    bool reported;  // with an error left behind
  };
  // Whether a result means failure depends on the message: 0 is success for a key press but
  // failure for CM_SetChildFocus, and the first visible line fails at -1 but not at 0. For the
  // scroll and font rows even an odd result is accepted, although an error is pending.
  const Case cases[] = {
      {Platform::kWmFontChange, -5, false},
      {Platform::kEmScrollCaret, 7, false},
      {CM_RichBoxSyncScroll, -1, false},
      {Platform::kEmGetFirstVisibleLine, 0, false},
      {Platform::kEmGetFirstVisibleLine, -1, true},
      {CM_ChildTMemoWideCaretShow, 3, false},
      {Platform::kWmKeyDown, 0, false},
      {Platform::kWmKeyDown, 1, true},
      {Platform::kWmVScroll, 1, true},
      {CM_SetChildFocus, 0, true},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps the box count at 0 or 1, whatever the rows before it
    // reported.
    ErrorCapture capture;
    Receiver window;
    window.result = c.result;
    window.leaveError = true;
    EXPECT_EQ(SysSendMessage(&window, c.message, 1, 2), c.result);
    // The message must arrive exactly once and its result must come back unchanged, reported or
    // not.
    EXPECT_EQ(window.received, std::vector<unsigned>{c.message});
    EXPECT_EQ(capture.boxes.shown.size(), c.reported ? 1u : 0u)
        << WindowsMessageToString(c.message).toStdString();
    if (c.reported) {
      EXPECT_EQ(capture.boxes.shown[0].caption, QStringLiteral("Windows Error: WinSys.SendMessage(") +
                                                    WindowsMessageToString(c.message) + QLatin1Char(')'));
    }
  }
  // A failed result with no error left behind reports nothing.
  ErrorCapture capture;
  Receiver window;
  window.result = 1;
  EXPECT_EQ(SysSendMessage(&window, Platform::kWmKeyDown, 0, 0), 1);
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST(WindowMessages, PostQueuesAndTheInitialisationMessageEndsTheTimePrefix) {
  ErrorCapture capture;
  Receiver window;
  EXPECT_TRUE(SysPostMessage(&window, CM_ExecuteBackupMsg, 0, 0));
  EXPECT_TRUE(window.received.empty()) << "handled after the current event";
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(window.received, std::vector<unsigned>{CM_ExecuteBackupMsg});

  // Even a post that fails ends the prefix.
  SetInitializationPosted(false);
  EXPECT_FALSE(SysPostMessage(nullptr, CM_InitializationMsg, 0, 0));
  EXPECT_TRUE(InitializationPosted());
  // One box in all means that the successful post above reported nothing.
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].caption, QStringLiteral("Windows Error: WinSys.PostMessage"));
  EXPECT_TRUE(capture.LogLines()[0].contains(
      QStringLiteral("Windows Error (WinSys.PostMessage) Invalid window handle.")));
}

TEST(WindowMessages, EventTypesAreTheProgramsMessageNumbers) {
  // These are 33769 and 33790, within the range from 1000 to 65535 that Qt leaves to programs, so
  // the numbers can serve directly as event types.
  EXPECT_EQ(CM_ChildTRichEditWideCaretShow, 0x83E9u);
  EXPECT_EQ(CM_CloseFormRtn, 0x83FEu);
  EXPECT_EQ(Platform::MessageEventType(CM_ShutDownMsg), static_cast<QEvent::Type>(CM_ShutDownMsg));
  // Windows' own message numbers can fall where Qt has its built-in types, so they share one event
  // type, and the receiver reads the real number from the event.
  EXPECT_EQ(Platform::MessageEventType(Platform::kWmKeyDown), Platform::SystemMessageEventType());
  EXPECT_NE(Platform::SystemMessageEventType(), Platform::MessageEventType(CM_InitializationMsg));
}

TEST(DebuggingTexts, MessagesKeysAndStates) {
  // System messages are shown with their number in hexadecimal, four digits or two for the edit
  // control ones, while the program's own show a name alone. A number without a name is either
  // marked with question marks or stands by itself.
  const std::pair<unsigned, QString> messages[] = {
      {0x000F, QStringLiteral("WM_PAINT $000F")},
      {0x0004, QStringLiteral("?? $0004")},
      {0x0033, QStringLiteral("WM_GETHOTKEY $0033")},
      {0x0201, QStringLiteral("WM_LBUTTONDOWN $0201")},
      {0x00CE, QStringLiteral("EM_GetFirstVisibleLine $CE")},
      {0x00D7, QStringLiteral("EM_CharFromPos $D7")},
      {CM_RichBoxReloadThreshholdLoad, QStringLiteral("CM_RichBoxReloadThreshhold")},
      {CM_EditorResize, QStringLiteral("CM_EditorResize")},
      {0x1234, QStringLiteral("$1234")},
  };
  for (const auto& [message, text] : messages) EXPECT_EQ(WindowsMessageToString(message), text);

  EXPECT_EQ(WindowsKeyCodeToString(13), QStringLiteral("ENTER"));
  EXPECT_EQ(WindowsKeyCodeToString(123), QStringLiteral("F12"));
  EXPECT_EQ(WindowsKeyCodeToString(0x41), QStringLiteral("$0041"));
  EXPECT_EQ(WindowMessageWParamToStr(Platform::kWmSysCommand, 61536),
            QStringLiteral("WM_SysCommand: Unknown Command 61536"));
  EXPECT_EQ(WindowMessageWParamToStr(Platform::kWmKeyDown, 13), QStringLiteral("13"));
  EXPECT_EQ(WindowsMouseButtonToString(mbMiddle), QStringLiteral("mbMiddle"));
  // The states are bits, so the order in which they are combined is lost and the text follows an
  // order of its own.
  EXPECT_EQ(WindowsShiftStateToString(ssDouble | ssShift | ssCtrl),
            QStringLiteral("<ssShift ssCtrl ssDouble>"));
  EXPECT_EQ(WindowsShiftStateToString(0), QStringLiteral("<>"));
  // The text puts the top before the left edge, the reverse of the QRect arguments, and starts
  // with a blank.
  EXPECT_EQ(WindowToStr(QRect(10, 20, 300, 400)), QStringLiteral(" 20,10 300x400"));
}

// ---- Processes ---------------------------------------------------------------------

TEST(Processes, WinExecWaitsForTheEndAndPassesArgumentsAsTheyAre) {
  const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
  if (touch.isEmpty()) GTEST_SKIP() << "no touch program";
  QTemporaryDir dir;
  // The blank and the semicolon would split this name if a shell or a joined command line read it.
  // One file of exactly this name shows that it was passed whole.
  const QString file = dir.filePath(QStringLiteral("Latin Out; x.Txt"));
  EXPECT_TRUE(SysWinExec(touch, {file}, true, true));
  EXPECT_TRUE(QFile::exists(file)) << "the program has ended when the call returns";
}

TEST(Processes, AProgramThatDoesNotEndIsEndedAtTheLimitAndReported) {
  const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  if (sleep.isEmpty()) GTEST_SKIP() << "no sleep program";
  ErrorCapture capture;
  QElapsedTimer clock;
  clock.start();
  // The limit is 300 milliseconds against a program that runs for 30 seconds. The bound of 5
  // seconds below leaves time to end it on a slow machine, yet still proves that the call did not
  // wait it out.
  EXPECT_FALSE(SysWinExec(sleep, {QStringLiteral("30")}, true, true, 300));
  EXPECT_LT(clock.elapsed(), 5000);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].caption,
            QStringLiteral("Windows Error: WinSys.WaitForSingleObject ") + sleep + QStringLiteral(" 30"));
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("ended after 0.3 seconds")));

  // The caller's own short wait leaves it running and reports nothing.
  std::unique_ptr<Platform::ChildProcess> child = SysCreateProcess(sleep, {QStringLiteral("30")});
  ASSERT_TRUE(child);
  // Both waits return WAIT_TIMEOUT, but they differ in effect. A short wait chosen by the caller
  // leaves the child alone, so the box count stays at 1; an endless wait is cut off at the given
  // limit and the child is ended.
  EXPECT_EQ(SysWaitForSingleObject(child.get(), 20, QStringLiteral("poll")), WAIT_TIMEOUT);
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(SysWaitForSingleObject(child.get(), INFINITE, QStringLiteral("end"), 100), WAIT_TIMEOUT);
  EXPECT_FALSE(child->Running());
  EXPECT_EQ(SysWaitForSingleObject(nullptr, INFINITE, QStringLiteral("none")), WAIT_FAILED);
}

TEST(Processes, AProgramThatCannotStartIsLogged) {
  ErrorCapture capture;
  // The log line holds the error number and the whole command, so the failed start can be traced
  // from the log alone.
  EXPECT_FALSE(SysWinExec(QStringLiteral("/no/such/Qel.Exe"), {QStringLiteral("/regserver")}, false, true));
  EXPECT_EQ(capture.LogLines(),
            QStringList{QStringLiteral("WinExecWait failed with error: 2 /no/such/Qel.Exe /regserver")});
  EXPECT_FALSE(SysWinExec(QStringLiteral("/no/such/CharMap.Exe"), {}, false, false));
  EXPECT_FALSE(SysCreateProcess(QStringLiteral("/no/such/x"), {QStringLiteral("a b")}));
  // An argument with a blank is put in quotes for the report, to show where it begins and ends.
  // The last box is read because the starts before this one may have shown boxes too.
  EXPECT_EQ(capture.boxes.shown.back().caption,
            QStringLiteral("Windows Error: WinSys.CreateProcess </no/such/x \"a b\">"));
}

// ---- Fonts ----------------------------------------------------------------------------

TEST(Fonts, DefaultsByBranchAndInstalledFonts) {
  struct Case {
    bool wine;
    int window;
    QStringList installed;
    QString variable, fixed;
  };
  // In the compatibility branch the first preferred font that is installed wins. The match ignores
  // case and the program's own spelling is returned, as the first row shows. With none installed
  // the result is Tahoma and Courier. The other branch gives its fixed names even though no font
  // is installed.
  const Case cases[] = {
      {true,
       1,
       {QStringLiteral("times new roman"), QStringLiteral("Liberation Mono")},
       QStringLiteral("Times New Roman"),
       QStringLiteral("Liberation Mono")},
      {true,
       1,
       {QStringLiteral("Liberation Sans"), QStringLiteral("Courier New")},
       QStringLiteral("Liberation Sans"),
       QStringLiteral("Courier New")},
      {true, 1, {QStringLiteral("DejaVu Sans")}, QStringLiteral("Tahoma"), QStringLiteral("Courier")},
      // No window yet: every font test fails.
      {true,
       -1,
       {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Mono")},
       QStringLiteral("Tahoma"),
       QStringLiteral("Courier")},
      {false, 1, {}, QStringLiteral("Segoe UI"), QStringLiteral("Courier New")},
  };
  // This setting is shared by the whole process, so it is kept here and put back after the loop.
  const bool wasWine = IsWine();
  for (const Case& c : cases) {
    Platform::FixedDisplayInfo display;
    display.fonts = c.installed;
    // The display is held by address and lives for one row, so each row has to install its own
    // before any font is asked for.
    Platform::InstallDisplayInfo(&display);
    SetIsWine(c.wine);
    EXPECT_EQ(DefaultSystemVariableFont(c.window), c.variable);
    EXPECT_EQ(DefaultSystemFixedFont(c.window), c.fixed);
  }
  SetIsWine(wasWine);

  Platform::FixedDisplayInfo display;
  display.fonts = {QStringLiteral("b font"), QStringLiteral("A Font"), QString(40, QLatin1Char('x'))};
  Platform::InstallDisplayInfo(&display);
  // The names come back sorted, and the one of 40 characters is cut to 32.
  EXPECT_EQ(SysEnumFonts(1),
            (QStringList{QStringLiteral("A Font"), QStringLiteral("b font"), QString(32, QLatin1Char('x'))}));
  EXPECT_TRUE(IsFontInSystem(1, QStringLiteral("B FONT")));
  // The font is installed, but a negative window means that there is no window to ask with, so the
  // answer is still false.
  EXPECT_FALSE(IsFontInSystem(-1, QStringLiteral("A Font")));
  // The installed display is a local object, so it has to be taken out before the test returns and
  // destroys it.
  Platform::InstallDisplayInfo(nullptr);
}
