/*
 * Answers the program's questions about the machine it runs on (version flags, rights, folders,
 * registry values) and keeps the startup log in which failures are recorded. Lookups go through
 * the Platform layer, and the version flags and the administrator answer are cached in one shared
 * state that fills itself on the first question. A failing call leaves a code and text in the
 * last-error pair, which ProcessWindowsErrorMessage turns into a log line and a message box and
 * then clears. SetStartupLogPath has to run before anything can be logged, since StartupLog drops
 * lines while no directory is set.
 */
#include "core/WinSys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <optional>

#include "core/CrashLog.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/WinSysShared.h"
#include "platform/Boxes.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemProfile.h"

using WinSysShared::kErrorFileNotFound;
using WinSysShared::kErrorInvalidFunction;
using WinSysShared::LocalForCreate;
using WinSysShared::ReportSystemError;

namespace {

// Empty means logging is off: StartupLog then returns without touching the disk.
QString logDirectory;
// While false, every log line starts with the time elapsed since the start; once set, lines are
// written without it.
bool initializationPosted = false;
// 0 means no error is pending. The text may be empty even when the code is not; the report then
// falls back to the number.
int lastErrorCode = 0;
QString lastErrorText;

QElapsedTimer& StartClock() {
  // Started on first use, which is the start of the program: the log unit is
  // initialised before any start-up code runs.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

// The first separator character of a locale date or time format.
QChar SeparatorOf(const QString& format, QChar fallback) {
  for (QChar ch : format) {
    // Apostrophes are skipped because they quote literal text in Qt format strings and are not
    // separators. "dd.MM.yyyy" gives '.', and a format made only of letters and spaces gives the
    // fallback.
    if (!ch.isLetterOrNumber() && !ch.isSpace() && ch != QLatin1Char('\'')) return ch;
  }
  return fallback;
}

}  // namespace

void SetStartupLogPath(const QString& directory) {
  logDirectory = directory;
  // The crash log is given the same Startup.Log that StartupLog appends to, so the two have to be
  // switched together; an empty directory hands it an empty name.
  if (directory.isEmpty()) {
    SetCrashLogFile(QString());
  } else {
    SetCrashLogFile(QDir(directory).filePath(QStringLiteral("Startup.Log")));
  }
}

QString StartupLogPath() {
  return logDirectory;
}

void ResetStartupClock() {
  StartClock().restart();
}

bool InitializationPosted() {
  return initializationPosted;
}
void SetInitializationPosted(bool posted) {
  initializationPosted = posted;
}

// Minutes wrap at 60 and hours are not shown. 3725042 ms is 62 minutes, 5 seconds and 42 ms, so
// the result is "02:05:042".
QString ElapsedTimeSinceStartup() {
  const qint64 ms = StartClock().elapsed();
  const qint64 minutes = (ms / 60000) % 60;
  const qint64 seconds = (ms / 1000) % 60;
  const qint64 millis = ms % 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(seconds, 2, 10, QLatin1Char('0'))
      .arg(millis, 3, 10, QLatin1Char('0'));
}

QString SysTimeStamp() {
  const QLocale locale = QLocale::system();
  const QChar dateSep = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
  const QChar timeSep = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return QStringLiteral("%1%2%3%4%5 %6%7%8")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(dateSep)
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(dateSep)
      .arg(d.day(), 2, 10, QLatin1Char('0'))
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(timeSep)
      .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

namespace {

// Typographic marks take their plain forms (a dash "--", curly quotes),
// so that searching the log for a quoted name finds it; every other
// character stays what it is: a user folder "José" or a Greek module title
// must be readable in a report, not a row of "~".
QString PlainTypography(const QString& text) {
  QString line;
  line.reserve(text.size());
  for (QChar ch : text) {
    if (ch.unicode() <= 127) {
      line += ch;
      continue;
    }
    const QString plain = UnicodeToExtentedAnsi(QString(ch));
    // The replacement is taken only when it is non-empty and wholly ASCII. An empty or non-ASCII
    // answer keeps the original character, so no character is ever lost from the line.
    const bool ascii = !plain.isEmpty() &&
                       std::all_of(plain.begin(), plain.end(), [](QChar c) { return c.unicode() <= 127; });
    line += ascii ? plain : QString(ch);
  }
  return line;
}

}  // namespace

QString FormatStartupLogLine(const QString& text) {
  QString line = PlainTypography(text);
  // The prefix is added after the conversion and is read at the moment of formatting, so it shows
  // when the line was logged.
  if (!initializationPosted) line = ElapsedTimeSinceStartup() + QLatin1Char(' ') + line;
  return line;
}

// The file is opened, appended to and closed for each line, so earlier lines are already handed
// over if the program dies later. A file that cannot be opened loses the line silently, because
// logging must not stop the caller.
void StartupLog(const QString& text) {
  if (logDirectory.isEmpty()) return;
  QFile file(QDir(logDirectory).filePath(QStringLiteral("Startup.Log")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  // UTF-8: plain ASCII as long as every line is, and what the program's own
  // text loading and any editor read without a byte-order mark.
  const QByteArray bytes = FormatStartupLogLine(text).toUtf8() + "\r\n";
  file.write(bytes);
  file.close();
}

// Called before an operation that may fail, so that an older error is not reported under the new
// operation's name.
void ClearError() {
  lastErrorCode = 0;
  lastErrorText.clear();
}

void SetLastSystemError(int code, const QString& text) {
  lastErrorCode = code;
  lastErrorText = text;
}

int LastSystemError() {
  return lastErrorCode;
}

// Does nothing when no error is pending, and clears the error after reporting it, so one failure
// is shown once however often this is called.
void ProcessWindowsErrorMessage(const QString& apiName, const QString& extra) {
  if (lastErrorCode == 0) return;
  QString text =
      lastErrorText.isEmpty() ? QStringLiteral("System error %1").arg(lastErrorCode) : lastErrorText;
  // Line breaks become spaces so that the report stays a single log line. The limit of 255
  // characters applies to the system's text only; extra is added afterwards at full length.
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  text = text.left(255).trimmed();
  if (!extra.isEmpty()) text += QLatin1Char(' ') + extra;
  ProcessWindowsErrorMessageDisplay(QStringLiteral("WinSys.") + apiName, text);
  ClearError();
}

void ProcessWindowsErrorMessageDisplay(const QString& name, const QString& text) {
  // Logged before the box is shown, so the record exists whatever becomes of the box.
  StartupLog(SysTimeStamp() + QStringLiteral(" Windows Error (") + name + QStringLiteral(") ") + text);
  Platform::BoxRequest box;
  box.caption = QStringLiteral("Windows Error: ") + name;
  box.text = text;
  box.buttons = Platform::kBoxOk;
  box.icon = Platform::BoxIcon::Error;
  box.systemBox = true;
  Platform::ShowBox(box);
}

int SysGetLanguageId() {
  // Windows primary language ids of the languages the program knows; the
  // sub-language bits stay 0.
  switch (QLocale::system().language()) {
    case QLocale::German:
      return 7;
    case QLocale::English:
      return 9;
    case QLocale::Spanish:
      return 10;
    case QLocale::French:
      return 12;
    case QLocale::Italian:
      return 16;
    case QLocale::Dutch:
      return 19;
    case QLocale::Portuguese:
      return 22;
    case QLocale::Romanian:
      return 24;
    case QLocale::Russian:
      return 25;
    case QLocale::Ukrainian:
      return 34;
    case QLocale::Afrikaans:
      return 54;
    default:
      // Any language not listed above gives 0, so callers must be ready for it.
      return 0;
  }
}

// ---- Operating system and version -----------------------------------------

namespace {

// Answers that are worked out once and kept. Each "known" flag tells a value not asked for yet
// from one that really is false.
struct WinSysState {
  bool versionKnown = false;
  TVersionFlags flags;
  bool administratorKnown = false;
  bool administrator = false;
};

WinSysState& State() {
  static WinSysState state;
  return state;
}

// Fills the cache through IsNTSystem on the first call, so the Is... version questions work
// without InitialWinSys having run.
const TVersionFlags& Flags() {
  if (!State().versionKnown) (void)IsNTSystem();
  return State().flags;
}

}  // namespace

// Whatever the caller had in info is overwritten, and the result is always true.
bool SysGetVersionEx(TOSVersionInfo& info) {
  info = TOSVersionInfo{};
  info.size = sizeof(TOSVersionInfo);
  const Platform::OsVersion version = Platform::ReportedOsVersion();
  info.majorVersion = version.major;
  info.minorVersion = version.minor;
  info.buildNumber = version.build;
  info.platformId = version.platformId;
  info.csdVersion = version.servicePack;
  return true;
}

TVersionFlags VersionFlagsFor(const TOSVersionInfo& info, bool publicUsersFolderExists) {
  int major = info.majorVersion;
  const int minor = info.minorVersion;
  // Only the major number is raised; the minor one stays. A reported 5.1 with the public folder
  // becomes 6.1 and sets windows7 rather than winXP, while a 5.0 becomes 6.0 and sets vista.
  if (major == 5 && publicUsersFolderExists) major = 6;
  TVersionFlags flags;
  flags.winNT = info.platformId == Platform::kPlatformWin32NT;
  flags.win2000 = major == 5 && minor == 0;
  flags.winXP = major == 5 && minor >= 1;
  flags.vista = major == 6 && minor == 0;
  flags.windows7 = major == 6 && minor >= 1;
  flags.vistaOrLater = major >= 6;
  flags.windows7OrLater = major == 6 && minor >= 1;
  flags.unsupported = major >= 7 && minor != 1;
  return flags;
}

// Unlike the other version questions, this one asks the platform again on every call and refreshes
// the cached flags.
bool IsNTSystem() {
  TOSVersionInfo info;
  (void)SysGetVersionEx(info);
  // Only a 5.x report needs the folder test; the Linux profile never makes one.
  const bool publicFolder =
      info.majorVersion == 5 && QFileInfo(Platform::ResolvePath(QStringLiteral("c:\\Users\\Public"))).isDir();
  State().flags = VersionFlagsFor(info, publicFolder);
  State().versionKnown = true;
  return State().flags.winNT;
}

void InitialWinSys() {
  const bool nt = IsNTSystem();
  // The version has to be known first: a system that is not NT has no limited accounts here, so
  // its user counts as administrator without a test.
  State().administrator = nt ? Is_Administrator() : true;
  State().administratorKnown = true;
}

bool IsWinNT() {
  return Flags().winNT;
}
bool IsWin2000() {
  return Flags().win2000;
}
bool IsWinXP() {
  return Flags().winXP;
}
bool IsVista() {
  return Flags().vista;
}
bool IsWindows7() {
  return Flags().windows7;
}
bool IsVistaOrLater() {
  return Flags().vistaOrLater;
}
bool IsWindows7OrLater() {
  return Flags().windows7OrLater;
}
bool IsUnsupportedWindows() {
  return Flags().unsupported;
}
bool IsLinux() {
  return false;
}

// The answer is kept after the first call. A later change of rights or of the "LimitedUser"
// setting is seen only when InitialWinSys runs again.
bool IsAdministrator() {
  if (!State().administratorKnown) InitialWinSys();
  return State().administrator;
}

bool Is_Administrator(const QString& programFolder) {
  // The setting "LimitedUser" lets the super-user try the start of a user
  // without the rights.
  const std::optional<QString> limited =
      Platform::CurrentProgramEnvironment().Setting(QStringLiteral("LimitedUser"));
  if (limited && *limited == QLatin1String("1")) return false;
  if (Platform::IsRootUser()) return true;
  const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
  // For an ordinary user, "administrator" means being able to read and write the program folder.
  // This test comes last, after the setting that denies the rights and the root check that grants
  // them; an empty folder name counts as no access.
  if (!folder.isEmpty() && ReadWriteAccess(folder)) return true;
  StartupLog(SysTimeStamp() +
             QStringLiteral(" WinSys.Is_Administrator: No write access to the program folder <") + folder +
             QLatin1Char('>'));
  return false;
}

QString SysGetAccountType() {
  if (IsAdministrator()) return QStringLiteral("Administrator Account");
  return IsWinXP() ? QStringLiteral("Limited User Account") : QStringLiteral("Standard User Account");
}

bool Is64BitProcessor() {
  TSystemInfo info;
  SysGetSystemInfo(info);
  switch (info.processorType) {
    case Platform::kProcessorIntel386:
    case Platform::kProcessorIntel486:
    case Platform::kProcessorIntelPentium:
      // These three processor types do not settle the question, so the width of the system
      // decides. Every other type, an unknown one included, counts as 64-bit.
      return Is64BitWindows();
    default:
      return true;
  }
}

bool Is64BitWindows() {
  // A program folder marked "(x86)" exists only on 64-bit Windows, so the name alone is enough;
  // otherwise the platform's own flag decides.
  return WindowsProgramFilesDirectory32Bit().contains(QStringLiteral("(x86)")) ||
         Platform::GetSystemInfo().is64BitSystem;
}

void SysGetSystemInfo(TSystemInfo& info) {
  info = TSystemInfo{};
  const Platform::SystemInfo system = Platform::GetSystemInfo();
  info.processorType = system.processorType;
  info.numberOfProcessors = system.numberOfProcessors;
}

int SysNumberOfProcessors() {
  TSystemInfo info;
  SysGetSystemInfo(info);
  return info.numberOfProcessors;
}

void SysGlobalMemoryStatus(TMemoryStatus& status) {
  status = TMemoryStatus{};
  // Assigns the platform's figures to the base part of status in one step; the length is then set
  // to the size of the whole derived structure.
  static_cast<Platform::MemoryStatus&>(status) = Platform::GetMemoryStatus();
  status.length = sizeof(TMemoryStatus);
}

QString SysGetComputerName() {
  ClearError();
  const QString name = Platform::ComputerName();
  // The caller never gets an empty name: a missing one is reported and replaced by a fixed word,
  // here and in SysGetUserName.
  if (!name.isEmpty()) return name;
  ReportSystemError(kErrorInvalidFunction, QStringLiteral("The computer has no name."),
                    QStringLiteral("GetComputerName"));
  return QStringLiteral("Computer");
}

QString SysGetUserName() {
  ClearError();
  const QString name = Platform::UserName();
  if (!name.isEmpty()) return name;
  ReportSystemError(kErrorInvalidFunction, QStringLiteral("The user has no name."),
                    QStringLiteral("GetUserName"));
  return QStringLiteral("User");
}

// ---- Special folders --------------------------------------------------------

QString GetShellFolder(int folderNumber) {
  // The folder routines below differ only in the number they pass. An empty result means that the
  // system has no such folder, which some of them test for to choose a substitute.
  return MakePath(Platform::SpecialFolderPath(folderNumber));
}

QString WindowsDeskTopDirectoryAllUsers() {
  return GetShellFolder(25);
}
QString WindowsDeskTopDirectoryLocalUser() {
  return GetShellFolder(0);
}
QString WindowsDirectory() {
  return GetShellFolder(36);
}
QString WindowsSystemDirectory() {
  return GetShellFolder(37);
}
QString WindowsFontDirectory() {
  return GetShellFolder(20);
}
QString WindowsProgramFilesDirectory() {
  return GetShellFolder(38);
}
QString WindowsProgramLinkDirectory() {
  return GetShellFolder(23);
}
QString WindowsUserApplicationDataFilesDirectory() {
  return GetShellFolder(26);
}
QString WindowsUserDataFilesDirectory() {
  return GetShellFolder(5);
}

QString PocketPCDeviceFolder() {
  // Trimmed first, so a value of blanks counts as not set.
  const QString folder = IniRegistryRead(QStringLiteral("PocketPCDeviceFolder")).trimmed();
  return folder.isEmpty() ? QString() : MakePath(folder);
}

bool IsPocketPCExist() {
  const QString folder = PocketPCDeviceFolder();
  return !folder.isEmpty() && QFileInfo(Platform::ResolvePath(folder)).isDir();
}

QString WindowsProgramFilesDirectory32Bit() {
  const QString folder = GetShellFolder(42);
  // A system without a separate folder for 32-bit programs gets the ordinary program folder
  // instead.
  return folder.isEmpty() ? GetShellFolder(38) : folder;
}

QString WindowsCommonDataFilesDirectory() {
  const QString folder = GetShellFolder(46);
  if (!folder.isEmpty()) return folder;
  // No shared documents folder: build it beside the users' folders, as the
  // system lays them out (<profiles>\Public\Documents).
  const QString documents = UnMakePath(WindowsUserDataFilesDirectory());
  const QString name = documents.mid(documents.lastIndexOf(PathDelimiter) + 1);
  const QString profiles = QFileInfo(QFileInfo(documents).path()).path();
  // Unlike the other folder routines the derived path used to lack its
  // trailing delimiter; every caller combines it, so it gets one here too.
  const QString derived = MakePath(PathCombine(
      PathCombine(profiles, IsWinXP() ? QStringLiteral("All Users") : QStringLiteral("Public")), name));
  StartupLog(QStringLiteral("WinSys.WindowsCommonDataFilesDirectory: Mapped to ''. Generated <") + derived +
             QLatin1Char('>'));
  return derived;
}

QString WindowsTempDirectory() {
  ClearError();
  const QString folder = Platform::TempFolder();
  if (folder.isEmpty()) {
    ReportSystemError(kErrorFileNotFound, QStringLiteral("The system cannot find the file specified."),
                      QStringLiteral("GetTempPath"));
  }
  return MakePath(folder);
}

// Writes one line, "number folder", for each number from 0 to 255 that has a folder, replacing an
// existing file. False means that the file could not be opened or was not written in full.
bool WindowsFolders(const QString& fileName) {
  QByteArray text;
  for (int number = 0; number <= 255; ++number) {
    const QString folder = GetShellFolder(number);
    if (!folder.isEmpty()) text += (QString::number(number) + QLatin1Char(' ') + folder).toUtf8() + "\r\n";
  }
  QFile file(LocalForCreate(fileName));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text) == text.size();
}

// ---- Registry -----------------------------------------------------------------

QString RegistryQELPath() {
  // The default key of RegistryRead, RegistryWrite and RegistryDelete, so all three work on the
  // same entry.
  return QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible");
}

QString RegistryReadEx(const QString& name, const QString& key, TRegistryRoot root) {
  const Platform::RegistryStore& store = Platform::Registry();
  QString result;
  if (store.KeyExists(root, key)) {
    // A missing value and an empty one both come back as an empty string, so callers cannot tell
    // them apart. A missing key leaves two log lines, "Open Failed" and then "No data".
    result = store.ReadString(root, key, name).value_or(QString());
  } else {
    StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.RegistryReadEx Open Failed for Key: (") + key +
               QStringLiteral(") ") + name);
  }
  if (result.isEmpty()) {
    StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.RegistryReadEx No data for Key: (") + key +
               QStringLiteral(") ") + name);
  }
  return result;
}

QString RegistryRead(const QString& name) {
  // The user's own value wins over the machine's. An empty user value counts as missing and lets
  // the machine's value through.
  const QString value = RegistryReadEx(name, RegistryQELPath(), HKEY_CURRENT_USER);
  if (!value.isEmpty()) return value;
  return RegistryReadEx(name, RegistryQELPath(), HKEY_LOCAL_MACHINE);
}

TRegistryRoot RegistryRootKey() {
  // A limited user on NT is sent to the user's root; everyone else gets the machine's.
  return IsWinNT() && !IsAdministrator() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

bool RegistryWrite(const QString& name, const QString& value, bool machineWide) {
  // machineWide is a wish, not a guarantee: RegistryRootKey turns it into a write for the current
  // user when the rights are lacking. RegistryRead looks in both roots and so finds the value in
  // either case.
  return RegistryWriteEx(name, value, RegistryQELPath(), machineWide ? RegistryRootKey() : HKEY_CURRENT_USER);
}

bool RegistryWriteEx(const QString& name, const QString& value, const QString& key, TRegistryRoot root) {
  const QString detail = name + QStringLiteral(" Value: \"") + value + QLatin1Char('"');
  if (Platform::Registry().WriteString(root, key, name, value)) {
    StartupLog(QStringLiteral("Registry Updated for Key: ") + detail);
    return true;
  }
  // Every failure shows the box, but only one under the machine root also leaves a line in the
  // log.
  if (root == HKEY_LOCAL_MACHINE)
    StartupLog(QStringLiteral("Registry Update Open Failed for Key: ") + detail);
  Platform::BoxRequest box;
  box.caption = QStringLiteral("RegistryWrite");
  box.text = QStringLiteral("Registry Write Failed for Key: ") + detail;
  box.buttons = Platform::kBoxOk;
  box.icon = Platform::BoxIcon::Error;
  box.systemBox = true;
  Platform::ShowBox(box);
  return false;
}

bool RegistryWriteWine(const QString& name, const QString& value, const QString& key) {
  return RegistryWriteEx(name, value, key, HKEY_CURRENT_USER);
}

bool RegistryDelete(const QString& key, bool machineWide) {
  // An empty key stands for the program's own entry, so a caller that builds the key itself must
  // make sure it is not empty by accident.
  return Platform::Registry().DeleteKey(machineWide ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                                        key.isEmpty() ? RegistryQELPath() : key);
}

QString GetInstallPath() {
  const QString uninstall = RegistryRead(QStringLiteral("UninstallString"));
  // Everything before the uninstaller's name is the install folder, with its trailing delimiter
  // kept: "D:\App\QelDel.Exe" gives "D:\App\". Upper and lower case do not matter, and a missing
  // value or another program's name gives an empty string.
  const qsizetype at = uninstall.indexOf(QStringLiteral("QelDel.Exe"), 0, Qt::CaseInsensitive);
  return at < 0 ? QString() : uninstall.left(at);
}
