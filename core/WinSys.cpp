#include "core/WinSys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/CrashLog.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "platform/Boxes.h"
#include "platform/DisplayInfo.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "platform/SystemProfile.h"

namespace {

QString logDirectory;
bool initializationPosted = false;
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
    if (!ch.isLetterOrNumber() && !ch.isSpace() && ch != QLatin1Char('\'')) return ch;
  }
  return fallback;
}

}  // namespace

void SetStartupLogPath(const QString& directory) {
  logDirectory = directory;
  if (directory.isEmpty()) {
    SetCrashLogFile(QString());
  } else {
    SetCrashLogFile(QDir(directory).filePath(QStringLiteral("Startup.Log")));
  }
}

QString StartupLogPath() { return logDirectory; }

void ResetStartupClock() { StartClock().restart(); }

bool InitializationPosted() { return initializationPosted; }
void SetInitializationPosted(bool posted) { initializationPosted = posted; }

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

QString FormatStartupLogLine(const QString& text) {
  QString line = UnicodeToExtentedAnsi(text);
  if (!initializationPosted) line = ElapsedTimeSinceStartup() + QLatin1Char(' ') + line;
  for (QChar& ch : line) {
    if (ch.unicode() > 127) ch = QLatin1Char('~');
  }
  return line;
}

void StartupLog(const QString& text) {
  if (logDirectory.isEmpty()) return;
  QFile file(QDir(logDirectory).filePath(QStringLiteral("Startup.Log")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QByteArray bytes = FormatStartupLogLine(text).toLatin1() + "\r\n";
  file.write(bytes);
  file.close();
}

void ClearError() {
  lastErrorCode = 0;
  lastErrorText.clear();
}

void SetLastSystemError(int code, const QString& text) {
  lastErrorCode = code;
  lastErrorText = text;
}

int LastSystemError() { return lastErrorCode; }

void ProcessWindowsErrorMessage(const QString& apiName, const QString& extra) {
  if (lastErrorCode == 0) return;
  QString text = lastErrorText.isEmpty() ? QStringLiteral("System error %1").arg(lastErrorCode)
                                         : lastErrorText;
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  text = text.left(255).trimmed();
  if (!extra.isEmpty()) text += QLatin1Char(' ') + extra;
  ProcessWindowsErrorMessageDisplay(QStringLiteral("WinSys.") + apiName, text);
  ClearError();
}

void ProcessWindowsErrorMessageDisplay(const QString& name, const QString& text) {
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
    case QLocale::German: return 7;
    case QLocale::English: return 9;
    case QLocale::Spanish: return 10;
    case QLocale::French: return 12;
    case QLocale::Italian: return 16;
    case QLocale::Dutch: return 19;
    case QLocale::Portuguese: return 22;
    case QLocale::Romanian: return 24;
    case QLocale::Russian: return 25;
    case QLocale::Ukrainian: return 34;
    case QLocale::Afrikaans: return 54;
    default: return 0;
  }
}

// ---- Operating system and version -----------------------------------------

namespace {

constexpr int kErrorInvalidFunction = 1;
using Platform::kErrorFileNotFound;
constexpr int kErrorInvalidHandle = 6;
constexpr int kErrorInvalidWindowHandle = 1400;
constexpr int kErrorTimeout = 1460;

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

const TVersionFlags& Flags() {
  if (!State().versionKnown) (void)IsNTSystem();
  return State().flags;
}

// The local path of a name the program spells its way.
QString Local(const QString& name) { return Platform::ResolvePath(name); }

// The same for a file that may not exist yet: an existing file in any
// spelling, else our spelling in the folder as found on disk.
QString LocalForCreate(const QString& name) {
  const QString found = Local(name);
  return QFileInfo::exists(found) ? found : Platform::ResolveForCreation(name);
}

void ReportSystemError(int code, const QString& text, const QString& apiName, const QString& extra = QString()) {
  SetLastSystemError(code, text);
  ProcessWindowsErrorMessage(apiName, extra);
}

}  // namespace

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

bool IsNTSystem() {
  TOSVersionInfo info;
  (void)SysGetVersionEx(info);
  // Only a 5.x report needs the folder test; the Linux profile never makes one.
  const bool publicFolder =
      info.majorVersion == 5 &&
      QFileInfo(Platform::ResolvePath(QStringLiteral("c:\\Users\\Public"))).isDir();
  State().flags = VersionFlagsFor(info, publicFolder);
  State().versionKnown = true;
  return State().flags.winNT;
}

void InitialWinSys() {
  const bool nt = IsNTSystem();
  State().administrator = nt ? Is_Administrator() : true;
  State().administratorKnown = true;
}

bool IsWinNT() { return Flags().winNT; }
bool IsWin2000() { return Flags().win2000; }
bool IsWinXP() { return Flags().winXP; }
bool IsVista() { return Flags().vista; }
bool IsWindows7() { return Flags().windows7; }
bool IsVistaOrLater() { return Flags().vistaOrLater; }
bool IsWindows7OrLater() { return Flags().windows7OrLater; }
bool IsUnsupportedWindows() { return Flags().unsupported; }
bool IsLinux() { return false; }

bool IsAdministrator() {
  if (!State().administratorKnown) InitialWinSys();
  return State().administrator;
}

bool Is_Administrator(const QString& programFolder) {
  // The setting "LimitedUser" lets the super-user try the start of a user
  // without the rights.
  const std::optional<QString> limited = Platform::CurrentProgramEnvironment().Setting(QStringLiteral("LimitedUser"));
  if (limited && *limited == QLatin1String("1")) return false;
  if (Platform::IsRootUser()) return true;
  const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
  if (!folder.isEmpty() && ReadWriteAccess(folder)) return true;
  StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.Is_Administrator: No write access to the program folder <") +
             folder + QLatin1Char('>'));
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
      return Is64BitWindows();
    default:
      return true;
  }
}

bool Is64BitWindows() {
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
  static_cast<Platform::MemoryStatus&>(status) = Platform::GetMemoryStatus();
  status.length = sizeof(TMemoryStatus);
}

QString SysGetComputerName() {
  ClearError();
  const QString name = Platform::ComputerName();
  if (!name.isEmpty()) return name;
  ReportSystemError(kErrorInvalidFunction, QStringLiteral("The computer has no name."), QStringLiteral("GetComputerName"));
  return QStringLiteral("Computer");
}

QString SysGetUserName() {
  ClearError();
  const QString name = Platform::UserName();
  if (!name.isEmpty()) return name;
  ReportSystemError(kErrorInvalidFunction, QStringLiteral("The user has no name."), QStringLiteral("GetUserName"));
  return QStringLiteral("User");
}

// ---- Special folders --------------------------------------------------------

QString GetShellFolder(int folderNumber) { return MakePath(Platform::SpecialFolderPath(folderNumber)); }

QString WindowsDeskTopDirectoryAllUsers() { return GetShellFolder(25); }
QString WindowsDeskTopDirectoryLocalUser() { return GetShellFolder(0); }
QString WindowsDirectory() { return GetShellFolder(36); }
QString WindowsSystemDirectory() { return GetShellFolder(37); }
QString WindowsFontDirectory() { return GetShellFolder(20); }
QString WindowsProgramFilesDirectory() { return GetShellFolder(38); }
QString WindowsProgramLinkDirectory() { return GetShellFolder(23); }
QString WindowsUserApplicationDataFilesDirectory() { return GetShellFolder(26); }
QString WindowsUserDataFilesDirectory() { return GetShellFolder(5); }

QString WindowsProgramFilesDirectory32Bit() {
  const QString folder = GetShellFolder(42);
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
  const QString derived = MakePath(
      PathCombine(PathCombine(profiles, IsWinXP() ? QStringLiteral("All Users") : QStringLiteral("Public")), name));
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
  return QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible");
}

QString RegistryReadEx(const QString& name, const QString& key, TRegistryRoot root) {
  const Platform::RegistryStore& store = Platform::Registry();
  QString result;
  if (store.KeyExists(root, key)) {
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
  const QString value = RegistryReadEx(name, RegistryQELPath(), HKEY_CURRENT_USER);
  if (!value.isEmpty()) return value;
  return RegistryReadEx(name, RegistryQELPath(), HKEY_LOCAL_MACHINE);
}

TRegistryRoot RegistryRootKey() {
  return IsWinNT() && !IsAdministrator() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

bool RegistryWrite(const QString& name, const QString& value, bool machineWide) {
  return RegistryWriteEx(name, value, RegistryQELPath(), machineWide ? RegistryRootKey() : HKEY_CURRENT_USER);
}

bool RegistryWriteEx(const QString& name, const QString& value, const QString& key, TRegistryRoot root) {
  const QString detail = name + QStringLiteral(" Value: \"") + value + QLatin1Char('"');
  if (Platform::Registry().WriteString(root, key, name, value)) {
    StartupLog(QStringLiteral("Registry Updated for Key: ") + detail);
    return true;
  }
  if (root == HKEY_LOCAL_MACHINE) StartupLog(QStringLiteral("Registry Update Open Failed for Key: ") + detail);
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
  return Platform::Registry().DeleteKey(machineWide ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                                        key.isEmpty() ? RegistryQELPath() : key);
}

QString GetInstallPath() {
  const QString uninstall = RegistryRead(QStringLiteral("UninstallString"));
  const qsizetype at = uninstall.indexOf(QStringLiteral("QelDel.Exe"), 0, Qt::CaseInsensitive);
  return at < 0 ? QString() : uninstall.left(at);
}

// ---- Paths and names ----------------------------------------------------------

namespace {

bool IsDelimiter(QChar ch) { return ch == QLatin1Char('/') || ch == QLatin1Char('\\'); }

// Where the file-name part of a path begins: after the last delimiter, or
// after a drive ("c:name").
qsizetype NamePartStart(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (IsDelimiter(path[i])) return i + 1;
  }
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) return 2;
  return 0;
}

// The drive letter a path starts with, or a null character.
QChar DriveLetterOf(const QString& path) {
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) return path[0].toUpper();
  return QChar();
}

constexpr char16_t kForbiddenNameCharacters[] = u"<>:\"/\\|%";
constexpr char16_t kNameReplacements[] = u"[]______";

}  // namespace

QString MakePath(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty() || IsDelimiter(trimmed.back())) return trimmed;
  return trimmed + PathDelimiter;
}

QString UnMakePath(const QString& path) {
  if (path.size() > 1 && IsDelimiter(path.back())) return path.chopped(1);
  return path;
}

QString PathCombine(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  return MakePath(folder) + name.trimmed();
}

int CompareFileName(const QString& name1, const QString& name2) {
  return QString::compare(ToLower(ToUpper(name1)), ToLower(ToUpper(name2)));
}

bool IsValidFileName(const QString& path) {
  for (qsizetype i = NamePartStart(path); i < path.size(); ++i) {
    if (QStringView(kForbiddenNameCharacters).contains(path[i])) return false;
  }
  return true;
}

QString CreateValidFileName(const QString& path) {
  // Only the forbidden characters change. The name is not run through any
  // code-page table, and no file is renamed: callers that find a file under
  // an invalid name rename it themselves.
  QString valid = path;
  for (qsizetype i = NamePartStart(valid); i < valid.size(); ++i) {
    const qsizetype at = QStringView(kForbiddenNameCharacters).indexOf(valid[i]);
    if (at >= 0) valid[i] = QChar(kNameReplacements[at]);
  }
  return valid;
}

QString ExtractFilePrefix(const QString& path) {
  const QString name = path.mid(NamePartStart(path));
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

bool IsUNCNetworkPath(const QString& path) {
  return path.size() >= 2 && IsDelimiter(path[0]) && IsDelimiter(path[1]);
}

QString GetShortDirectoryName(const QString& path) {
  ClearError();
  if (!path.isEmpty() && QFileInfo::exists(Local(path))) return path;
  ReportSystemError(kErrorFileNotFound, QStringLiteral("The system cannot find the file specified."),
                    QStringLiteral("GetShortDirectoryName"), path);
  return QString();
}

// ---- Existence, size, dates, attributes ---------------------------------------

namespace {

bool IsPattern(const QString& name) {
  const QStringView part = QStringView(name).mid(NamePartStart(name));
  return part.contains(QLatin1Char('*')) || part.contains(QLatin1Char('?'));
}

// A name pattern by the system's rules: "*" any run, "?" one character, and a
// trailing ".*" also matches a name without an extension (so "*.*" matches
// every name). Case is ignored.
QRegularExpression PatternExpression(const QString& pattern) {
  QString body = pattern;
  bool anyExtension = false;
  if (body.endsWith(QStringLiteral(".*"))) {
    body.chop(2);
    anyExtension = true;
  }
  QString expression;
  for (QChar ch : body) {
    if (ch == QLatin1Char('*')) {
      expression += QStringLiteral(".*");
    } else if (ch == QLatin1Char('?')) {
      expression += QLatin1Char('.');
    } else {
      expression += QRegularExpression::escape(QString(ch));
    }
  }
  if (anyExtension) expression += QStringLiteral("(\\..*)?");
  return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// The entries matching a pattern, sorted by name.
QFileInfoList PatternMatches(const QString& pattern) {
  const qsizetype start = NamePartStart(pattern);
  const QString folder = Local(pattern.left(start));
  const QRegularExpression expression = PatternExpression(pattern.mid(start));
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  QFileInfoList matches;
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (expression.match(entry.fileName()).hasMatch()) matches << entry;
  }
  return matches;
}

// The file a name or pattern stands for (the first matching file).
std::optional<QFileInfo> FirstFile(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  if (IsPattern(name)) {
    for (const QFileInfo& entry : PatternMatches(name)) {
      if (entry.isFile()) return entry;
    }
    return std::nullopt;
  }
  QFileInfo info(Local(name));
  if (info.isFile()) return info;
  return std::nullopt;
}

uint32_t ToDosDateTime(const QDateTime& stamp) {
  const QDateTime local = stamp.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  if (!local.isValid() || d.year() < 1980 || d.year() > 2107) return 0;
  const uint32_t date = static_cast<uint32_t>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
  const uint32_t time = static_cast<uint32_t>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
  return (date << 16) | time;
}

QDateTime FromDosDateTime(uint32_t value) {
  const uint32_t date = value >> 16;
  const uint32_t time = value & 0xFFFF;
  const QDate d(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 15), static_cast<int>(date & 31));
  const QTime t(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 63), static_cast<int>((time & 31) * 2));
  return QDateTime(d, t);  // local time
}

constexpr QFileDevice::Permissions kAnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// By the owner's permission alone: the super-user may write anything, so the
// permissions "for the user" would never show a read-only file to him.
bool ReadOnlyState(const QFileInfo& info) {
  return !(QFile::permissions(info.absoluteFilePath()) & QFileDevice::WriteOwner);
}

}  // namespace

QFileInfoList MatchingEntries(const QString& pattern) { return PatternMatches(pattern); }

bool File_Exists(const QString& name) {
  if (name.isEmpty()) return false;
  SysSetErrorMode(true);
  bool found = false;
  if (IsPattern(name)) {
    found = !PatternMatches(name).isEmpty();
  } else {
    const QFileInfo info(Local(name));
    found = info.exists() && !info.isDir();
  }
  SysSetErrorMode(false);
  return found;
}

int64_t FileLength(const QString& name) {
  const std::optional<QFileInfo> file = FirstFile(name);
  return file ? file->size() : -1;
}

uint32_t GetFileAge(const QString& name) {
  QFile file(Local(name));
  if (name.isEmpty() || QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) return 0;
  return ToDosDateTime(QFileInfo(file).lastModified());
}

uint32_t GetFDT(const QString& name) { return SwapWords(GetFileAge(name)); }

bool SetFDT(const QString& name, uint32_t swappedDateTime) {
  const QDateTime stamp = FromDosDateTime(SwapWords(swappedDateTime));
  QFile file(LocalForCreate(name));
  if (!stamp.isValid() || !file.open(QIODevice::ReadWrite)) return false;
  return file.setFileTime(stamp, QFileDevice::FileModificationTime);
}

uint32_t SwapWords(uint32_t value) { return (value << 16) | (value >> 16); }

bool FileReadOnlyClr(const QString& name) {
  const QString local = Local(name);
  if (!QFileInfo::exists(local)) return false;
  return QFile::setPermissions(local, QFile::permissions(local) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser);
}

bool FileReadOnlySet(const QString& name) {
  const QString local = Local(name);
  if (!QFileInfo::exists(local)) return false;
  return QFile::setPermissions(local, QFile::permissions(local) & ~kAnyWrite);
}

bool FileSetArchived(const QString& name) {
  const QString local = Local(name);
  if (!QFileInfo::exists(local)) {
    // The one failure that is not a matter of rights: there is no such file.
    return IOResultMessageShow(kErrorFileNotFound, QStringLiteral("WinSys.FileSetArchived"), name);
  }
  // A file we may not change is left as it is; the delete or write that
  // follows reports what it meets.
  (void)FileReadOnlyClr(name);
  return true;
}

bool IsFileReadOnly(const QString& name) {
  const QFileInfo info(Local(CreateValidFileName(name)));
  return info.exists() && ReadOnlyState(info);
}

bool FileCreateCaseSensitiveFileName(const QString& name) {
  if (name.isEmpty()) return false;
  const QString ours = name.mid(NamePartStart(name));
  const QString found = Local(name);
  if (QFileInfo::exists(found)) {
    const QFileInfo info(found);
    if (info.fileName() == ours) return true;
    // The same file under another spelling: give it ours.
    return QFile::rename(found, info.dir().filePath(ours));
  }
  const QString wanted = LocalForCreate(name);
  QFile file(wanted);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QFileInfo::exists(wanted);
  return true;
}

// ---- Delete, copy, compare, move --------------------------------------------

namespace {
constexpr qint64 kCopyBlockSize = 65536;
}

bool FileDelete(const QString& name) {
  if (!File_Exists(name)) return true;
  (void)FileSetArchived(name);
  ClearError();
  const QString local = Local(name);
  if (QFile::remove(local)) return true;
  if (IsWindows7()) {
    // A virus scanner or indexer may hold the file for a moment; one retry.
    StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete (Windows7) Retrying for ") + name);
    if (QFile::remove(local)) {
      StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete (Windows7) Retry Successful"));
      return true;
    }
  }
  StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete Delete failed for: ") + name);
  return false;
}

bool FileCompareEx(const QString& name1, const QString& name2) {
  const std::optional<QFileInfo> file1 = FirstFile(name1);
  const std::optional<QFileInfo> file2 = FirstFile(name2);
  if (!file1 || !file2) return false;
  return ReadOnlyState(*file1) == ReadOnlyState(*file2) && file1->size() == file2->size() &&
         GetFileAge(file1->absoluteFilePath()) == GetFileAge(file2->absoluteFilePath());
}

bool FileCompare(const QString& name1, const QString& name2, bool dateMode) {
  const std::optional<QFileInfo> file1 = FirstFile(name1);
  const std::optional<QFileInfo> file2 = FirstFile(name2);
  if (!file1 || !file2 || file1->size() != file2->size()) return false;
  if (dateMode) return GetFileAge(file1->absoluteFilePath()) == GetFileAge(file2->absoluteFilePath());
  QFile in1(file1->absoluteFilePath());
  QFile in2(file2->absoluteFilePath());
  if (!in1.open(QIODevice::ReadOnly) || !in2.open(QIODevice::ReadOnly)) return false;
  while (!in1.atEnd()) {
    if (in1.read(kCopyBlockSize) != in2.read(kCopyBlockSize)) return false;
  }
  return in2.atEnd();
}

bool FileCopy(const QString& source, const QString& target) {
  if (FileCompareEx(source, target)) return true;
  if (!FileDelete(target)) return false;
  if (!File_Exists(source)) return false;
  QFile in(Local(source));
  if (!in.open(QIODevice::ReadOnly)) return false;
  (void)FileCreateCaseSensitiveFileName(target);
  QFile out(LocalForCreate(target));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    in.close();
    return FileCompare(source, target, true);
  }
  bool copied = true;
  qint64 bytesCopied = 0;
  while (true) {
    const QByteArray block = in.read(kCopyBlockSize);
    if (block.isEmpty()) break;
    if (out.write(block) != block.size()) {
      copied = false;
      break;
    }
    bytesCopied += block.size();
  }
  in.close();
  if (!out.flush()) copied = false;
  out.close();
  if (target.compare(QStringLiteral("con"), Qt::CaseInsensitive) != 0) {
    (void)SetFDT(target, GetFDT(source));
    const int64_t sourceLength = FileLength(source);
    const int64_t targetLength = FileLength(target);
    if (sourceLength != targetLength) {
      SignalContinue(QStringLiteral("WinSys.FileCopy File Length Copy Error.  Input File: ") + source +
                     QStringLiteral(" Size: ") + QString::number(sourceLength) + QStringLiteral(" Output File: ") +
                     target + QStringLiteral(" Size: ") + QString::number(targetLength) +
                     QStringLiteral(" Read Size: ") + QString::number(bytesCopied) +
                     QStringLiteral(" Difference: ") + QString::number(targetLength - sourceLength));
      // A copy of another length is not a copy, whatever the block loop said.
      copied = false;
    }
  }
  return copied;
}

namespace {

std::filesystem::path FsPath(const QString& local) { return std::filesystem::path(QFile::encodeName(local).toStdString()); }

// Copies across file systems, then removes the original.
void MoveByCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
  namespace fs = std::filesystem;
  error.clear();
  if (fs::is_directory(from, error)) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (!error) fs::remove_all(from, error);
  } else if (!error) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!error) fs::remove(from, error);
  }
}

}  // namespace

bool SysMoveFileEx(const QString& from, const QString& to) {
  ClearError();
  const std::filesystem::path source = FsPath(Local(from));
  const std::filesystem::path target = FsPath(LocalForCreate(to));
  std::error_code error;
  std::filesystem::rename(source, target, error);
  if (error.value() == EXDEV) MoveByCopy(source, target, error);
  if (!error) return true;
  const Platform::SystemErrorCode code = Platform::SystemErrorFromErrno(error.value());
  ReportSystemError(code.code, code.text, QStringLiteral("MoveFileEx"),
                    QStringLiteral("From: <") + from + QStringLiteral("> To <") + to + QLatin1Char('>'));
  return false;
}

bool SysSendToRecycleBin(const QString& path) { return Platform::MoveToRecycleBin(Local(path)); }

// ---- Raw file handles -----------------------------------------------------------

namespace {

// Handles are keys into the table of files we have open; they start above
// the standard descriptors so a stray 0 is never a valid handle.
struct HandleTable {
  std::map<int, std::unique_ptr<QFile>> files;
  int next = 3;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

QFile* HandleFile(int handle) {
  auto it = Handles().files.find(handle);
  return it == Handles().files.end() ? nullptr : it->second.get();
}

}  // namespace

int F_Open(const QString& name, int mode) {
  if (name.isEmpty()) return kInvalidFileHandle;
  QIODevice::OpenMode openMode;
  if (mode == 1 || mode == 2) {
    if (!FileCreateCaseSensitiveFileName(name)) return kInvalidFileHandle;
    openMode = QIODevice::ReadWrite;
  } else {
    openMode = (mode & 3) == 0 ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::ExistingOnly;
  }
  // Writing never truncates: the file's bytes stay until they are written
  // over (a write-only open would empty the file here), so the write modes
  // open for reading and writing.
  auto file = std::make_unique<QFile>(Local(name));
  if (QFileInfo(*file).isDir() || !file->open(openMode)) return kInvalidFileHandle;
  const int handle = Handles().next++;
  Handles().files.emplace(handle, std::move(file));
  return handle;
}

bool F_IsValidFileHandle(int handle) { return handle != kInvalidFileHandle; }

int F_Read(int handle, void* buffer, int count) {
  if (count <= 0) return 0;
  char* bytes = static_cast<char*>(buffer);
  QFile* file = HandleFile(handle);
  const qint64 got = file ? file->read(bytes, count) : -1;
  const int filled = got > 0 ? static_cast<int>(got) : 0;
  std::fill(bytes + filled, bytes + count, '\0');
  return got < 0 ? -1 : filled;
}

bool F_Write(int handle, const void* buffer, int count) {
  QFile* file = HandleFile(handle);
  if (!file || count < 0) return false;
  if (count == 0) return true;
  return file->write(static_cast<const char*>(buffer), count) == count && file->flush();
}

int64_t F_Seek(int handle, int64_t offset, int origin) {
  QFile* file = HandleFile(handle);
  if (!file) return -1;
  qint64 base = 0;
  if (origin == 1) base = file->pos();
  if (origin == 2) base = file->size();
  const qint64 position = base + offset;
  if (position < 0 || !file->seek(position)) return -1;
  return position;
}

void F_Close(int handle) { Handles().files.erase(handle); }

// ---- Drives and folders ---------------------------------------------------------

namespace {
struct DriveCache {
  QString usable;
  QString unusable;
};
DriveCache& Drives() {
  static DriveCache cache;
  return cache;
}
}  // namespace

bool SysGetDriveType(QChar letter) {
  const QChar drive = letter.toUpper();
  if (Drives().usable.contains(drive)) return true;
  if (Drives().unusable.contains(drive)) return false;
  bool usable = false;
  switch (Platform::DriveKindOf(drive)) {
    case Platform::DriveKind::Removable:
    case Platform::DriveKind::Fixed:
    case Platform::DriveKind::Remote:
    case Platform::DriveKind::CdRom:
    case Platform::DriveKind::RamDisk:
      usable = true;
      break;
    case Platform::DriveKind::NoRootDir:
      usable = File_Exists(QString(drive) + QLatin1Char(':') + PathDelimiter + QStringLiteral("*.*"));
      break;
    case Platform::DriveKind::Unknown:
      break;
  }
  (usable ? Drives().usable : Drives().unusable) += drive;
  return usable;
}

bool ReadWriteAccess(const QString& folder) {
  if (folder.trimmed().isEmpty()) return false;
  const QString testFile = MakePath(folder) + QStringLiteral("$$$.$$$");
  const QChar drive = DriveLetterOf(folder);
  if (!IsUNCNetworkPath(folder) && !drive.isNull() && !SysGetDriveType(drive)) return false;
  SysSetErrorMode(true);
  bool written = false;
  if (QDir().mkpath(LocalForCreate(MakePath(folder)))) {
    const QString local = LocalForCreate(testFile);
    QFile::remove(local);
    QFile file(local);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      written = file.write("$$$.$$$", 7) == 7 && file.flush();
      file.close();
      written = QFile::remove(local) && written;
    }
  }
  SysSetErrorMode(false);
  return written;
}

// ---- Window messages --------------------------------------------------------------

namespace {

bool SendSucceeded(unsigned message, Platform::MessageParam result) {
  switch (message) {
    case Platform::kWmFontChange:
    case Platform::kEmScrollCaret:
    case Platform::kEmPosFromChar:
    case CM_RichBoxReloadThreshholdLoad:
    case CM_RichBoxUpdateTitle:
    case CM_RichBoxSyncScroll:
      return true;
    case Platform::kEmGetFirstVisibleLine:
    case CM_ChildTRichEditWideCaretShow:
    case CM_ChildTMemoWideCaretShow:
      return result >= 0;
    case Platform::kWmKeyDown:
    case Platform::kWmKeyUp:
    case Platform::kWmVScroll:
      return result == 0;
    default:
      // Results of other messages mean nothing in general, so any system
      // error the call left behind is reported.
      return false;
  }
}

unsigned savedErrorMode = 0;
unsigned currentErrorMode = 0;
constexpr unsigned kFailCriticalErrors = 1;

}  // namespace

bool SysPostMessage(QObject* window, unsigned message, Platform::MessageParam wParam,
                    Platform::MessageParam lParam) {
  // The main window posts this to itself once it exists: from then on the
  // start-up log's lines lose their time prefix, whatever becomes of the post.
  if (message == CM_InitializationMsg) SetInitializationPosted(true);
  ClearError();
  if (Platform::PostWindowMessage(window, message, wParam, lParam)) return true;
  ReportSystemError(kErrorInvalidWindowHandle, QStringLiteral("Invalid window handle."), QStringLiteral("PostMessage"));
  return false;
}

Platform::MessageParam SysSendMessage(QObject* window, unsigned message, Platform::MessageParam wParam,
                                      Platform::MessageParam lParam) {
  ClearError();
  const std::optional<Platform::MessageParam> answer = Platform::SendWindowMessage(window, message, wParam, lParam);
  if (!answer) SetLastSystemError(kErrorInvalidWindowHandle, QStringLiteral("Invalid window handle."));
  const Platform::MessageParam result = answer.value_or(0);
  if (!SendSucceeded(message, result)) {
    ProcessWindowsErrorMessage(QStringLiteral("SendMessage(") + WindowsMessageToString(message) + QLatin1Char(')'));
  }
  return result;
}

unsigned SysSetErrorMode(bool failCriticalErrors) {
  const unsigned previous = currentErrorMode;
  if (failCriticalErrors) {
    savedErrorMode = currentErrorMode;
    currentErrorMode = kFailCriticalErrors;
  } else {
    currentErrorMode = savedErrorMode;
  }
  return previous;
}

uint32_t SysGetTickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

// ---- Processes ---------------------------------------------------------------------

namespace {

// A program named with a folder is found on disk without regard to case; a
// bare name is looked up on the search path by the system.
QString LocalProgram(const QString& program) {
  for (QChar ch : program) {
    if (IsDelimiter(ch)) return Local(program);
  }
  return program;
}

}  // namespace

std::unique_ptr<Platform::ChildProcess> SysCreateProcess(const QString& program, const QStringList& arguments,
                                                         const QString& workingFolder) {
  ClearError();
  int code = 0;
  QString text;
  std::unique_ptr<Platform::ChildProcess> child = Platform::ChildProcess::Start(
      LocalProgram(program), arguments, workingFolder.isEmpty() ? QString() : Local(workingFolder), &code, &text);
  if (!child) {
    ReportSystemError(code, text,
                      QStringLiteral("CreateProcess <") + Platform::CommandLineText(program, arguments) +
                          QLatin1Char('>'));
  }
  return child;
}

uint32_t SysWaitForSingleObject(Platform::ChildProcess* process, int milliseconds, const QString& text, int limitMs) {
  ClearError();
  const QString apiName = QStringLiteral("WaitForSingleObject ") + text;
  const Platform::WaitResult result =
      process ? process->Wait(milliseconds, limitMs) : Platform::WaitResult::Failed;
  switch (result) {
    case Platform::WaitResult::Finished:
      return WAIT_OBJECT_0;
    case Platform::WaitResult::TimedOut:
      return WAIT_TIMEOUT;
    case Platform::WaitResult::EndedAtLimit:
      // Waiting without a bound would hang the program with the other one;
      // it has been ended, and the user is told.
      ReportSystemError(kErrorTimeout,
                        QStringLiteral("This operation returned because the timeout period expired. The program was "
                                       "ended after %1 seconds.")
                            .arg(limitMs / 1000.0, 0, 'f', 1),
                        apiName);
      return WAIT_TIMEOUT;
    case Platform::WaitResult::Failed:
      break;
  }
  ReportSystemError(kErrorInvalidHandle, QStringLiteral("The handle is invalid."), apiName);
  return WAIT_FAILED;
}

bool SysWinExec(const QString& program, const QStringList& arguments, bool /*hidden*/, bool wait, int limitMs) {
  const QString commandLine = Platform::CommandLineText(program, arguments);
  int code = 0;
  QString text;
  if (!wait) {
    if (Platform::StartDetached(LocalProgram(program), arguments, QString(), &code, &text)) return true;
  } else if (std::unique_ptr<Platform::ChildProcess> child =
                 Platform::ChildProcess::Start(LocalProgram(program), arguments, QString(), &code, &text)) {
    return SysWaitForSingleObject(child.get(), INFINITE, commandLine, limitMs) == WAIT_OBJECT_0;
  }
  StartupLog(QStringLiteral("WinExecWait failed with error: ") + QString::number(code) + QLatin1Char(' ') + commandLine);
  return false;
}

// ---- Fonts ----------------------------------------------------------------------------

QStringList SysEnumFonts(int window) {
  QStringList fonts;
  if (window == -1) return fonts;
  for (const QString& family : Platform::Display().FontFamilies()) fonts << family.left(32);
  fonts.sort(Qt::CaseInsensitive);
  return fonts;
}

bool IsFontInSystem(int window, const QString& fontName) {
  if (window == -1) return false;
  const QStringList fonts = SysEnumFonts(window);
  return std::any_of(fonts.begin(), fonts.end(), [&](const QString& font) { return SysSameText(font, fontName); });
}

QString DefaultSystemVariableFont(int window) {
  QString font;
  if (IsWine()) {
    font = IsFontInSystem(window, QStringLiteral("Times New Roman")) ? QStringLiteral("Times New Roman")
                                                                    : QStringLiteral("Liberation Sans");
  } else if (IsWinXP()) {
    font = QStringLiteral("Verdana");
  } else {
    return QStringLiteral("Segoe UI");
  }
  if (!IsFontInSystem(window, font)) font = QStringLiteral("Tahoma");
  return font;
}

QString DefaultSystemFixedFont(int window) {
  if (!IsWine()) return QStringLiteral("Courier New");
  if (IsFontInSystem(window, QStringLiteral("Liberation Mono"))) return QStringLiteral("Liberation Mono");
  if (IsFontInSystem(window, QStringLiteral("Courier New"))) return QStringLiteral("Courier New");
  return QStringLiteral("Courier");
}

// ---- Debugging texts ---------------------------------------------------------------

namespace {

QString Hex(uint64_t value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

constexpr const char* kLowMessageNames[] = {
    "WM_NULL", "WM_CREATE", "WM_DESTROY", "WM_MOVE", "??", "WM_SIZE", "WM_ACTIVATE", "WM_SETFOCUS",
    "WM_KILLFOCUS", "??", "WM_ENABLE", "WM_SETREDRAW", "WM_SETTEXT", "WM_GETTEXT", "WM_GETTEXTLENGTH",
    "WM_PAINT", "WM_CLOSE", "WM_QUERYENDSESSION", "WM_QUIT", "WM_QUERYOPEN", "WM_ERASEBKGND",
    "WM_SYSCOLORCHANGE", "WM_ENDSESSION", "??", "WM_SHOWWINDOW", "??", "WM_WININICHANGE",
    "WM_DEVMODECHANGE", "WM_ACTIVATEAPP", "WM_FONTCHANGE", "WM_TIMECHANGE", "WM_CANCELMODE",
    "WM_SETCURSOR", "WM_MOUSEACTIVATE", "WM_CHILDACTIVATE", "WM_QUEUESYNC", "WM_GETMINMAXINFO", "??",
    "WM_PAINTICON", "WM_ICONERASEBKGND", "WM_NEXTDLGCTL", "??", "WM_SPOOLERSTATUS", "WM_DRAWITEM",
    "WM_MEASUREITEM", "WM_DELETEITEM", "WM_VKEYTOITEM", "WM_CHARTOITEM", "WM_SETFONT", "WM_GETFONT",
    "WM_SETHOTKEY", "WM_GETHOTKEY", "??",
};
static_assert(std::size(kLowMessageNames) == 53, "messages 0 to 52");

struct NamedMessage {
  unsigned message;
  const char* name;
};

constexpr NamedMessage kLaterMessageNames[] = {
    {0x0046, "WM_WINDOWPOSCHANGING"}, {0x0047, "WM_WINDOWPOSCHANGED"}, {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},         {0x0083, "WM_NCCALCSIZE"},       {0x0084, "WM_NCHITTEST"},
    {0x0085, "WM_NCPAINT"},           {0x0086, "WM_NCACTIVATE"},       {0x0087, "WM_GETDLGCODE"},
    {0x00A0, "WM_NCMOUSEMOVE"},       {0x00A1, "WM_NCLBUTTONDOWN"},    {0x00A2, "WM_NCLBUTTONUP"},
    {0x00A3, "WM_NCLBUTTONDBLCLK"},   {0x0100, "WM_KEYDOWN"},          {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},              {0x0103, "WM_DEADCHAR"},         {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"},          {0x0106, "WM_SYSCHAR"},          {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"},        {0x0113, "WM_TIMER"},            {0x0114, "WM_HSCROLL"},
    {0x0115, "WM_VSCROLL"},           {0x0127, "WM_CHANGEUISTATE"},    {0x0128, "WM_UPDATEUISTATE"},
    {0x0129, "WM_QUERYUISTATE"},      {0x0137, "WM_CTLCOLORSCROLLBAR"}, {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"},       {0x0202, "WM_LBUTTONUP"},        {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"},       {0x0205, "WM_RBUTTONUP"},        {0x0206, "WM_RBUTTONDBLCLK"},
    {0x0207, "WM_MBUTTONDOWN"},       {0x0208, "WM_MBUTTONUP"},        {0x0209, "WM_MBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"},        {0x0281, "WM_IME_SETCONTEXT"},   {0x0282, "WM_IME_NOTIFY"},
    {0x02A1, "WM_MOUSEHOVER"},        {0x02A3, "WM_MOUSELEAVE"},
};

// The debugging texts of the program's own messages, WM_APP + 1001 onward.
constexpr const char* kProgramMessageTexts[] = {
    "CM_ChildTRichEditWideCaret", "CM_ChildTMemoWideCaret",  "CM_ExecuteDictionary",
    "CM_ExecuteAccounting",       "CM_ExecuteBackup",        "CM_ExecuteVerseList",
    "CM_ShutDown",                "CM_ExecuteSelLengthCheck", "CM_ExecuteSpellCheck",
    "CM_ExecuteNoteEdit",         "CM_Initialization",       "CM_EditorResize",
    "CM_BasicEditorFocus",        "CM_BasicEditorMwpBoxFocus", "CM_BasicEditorCheck",
    "CM_RichBoxReloadThreshhold", "CM_RichBoxUpdateTitle",   "CM_RichBoxSyncScroll",
    "CM_RichBoxAdjustThreshHold", "CM_SetChildFocus",        "CM_SetChildrenVisible",
    "CM_CloseForm",
};
static_assert(std::size(kProgramMessageTexts) == CM_CloseFormRtn - CM_ChildTRichEditWideCaretShow + 1);

struct KeyCodeText {
  uint16_t keyCode;
  const char* text;
};

constexpr KeyCodeText kKeyCodes[] = {
    {16, "Shift Key Code"}, {4, "Control D, Delete"}, {9, "Control I, Tab"}, {24, "Control X, Cut"},
    {3, "Control C, Copy"}, {5, "Control E, Erase to end of line"}, {12, "Control L, Delete Line"},
    {23, "Control V, Paste"}, {13, "ENTER"}, {17, "Control Key Code"}, {18, "Alt Key Code"},
    {32, "Space Bar"}, {35, "End Key"}, {36, "Home Key"}, {33, "PgUp"}, {34, "PgDn"}, {37, "Left Arrow"},
    {39, "Right Arrow"}, {38, "Up Arrow"}, {40, "Key Down"}, {45, "Insert Key"}, {46, "Delete Key"},
    {27, "Escape"}, {8, "Backspace"}, {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"},
    {117, "F6"}, {118, "F7"}, {119, "F8"}, {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"},
    {187, "Key_Plus"}, {189, "Key_Minus"}, {93, "Key_Popup"},
};
static_assert(std::size(kKeyCodes) == 39);

}  // namespace

QString WindowsMessageToString(unsigned message) {
  if (message < std::size(kLowMessageNames)) {
    return QLatin1String(kLowMessageNames[message]) + QStringLiteral(" $") + Hex(message, 4);
  }
  for (const NamedMessage& named : kLaterMessageNames) {
    if (named.message == message) return QLatin1String(named.name) + QStringLiteral(" $") + Hex(message, 4);
  }
  if (message == Platform::kEmGetFirstVisibleLine) return QStringLiteral("EM_GetFirstVisibleLine $") + Hex(message, 2);
  if (message == Platform::kEmCharFromPos) return QStringLiteral("EM_CharFromPos $") + Hex(message, 2);
  if (message >= CM_ChildTRichEditWideCaretShow && message <= CM_CloseFormRtn) {
    return QLatin1String(kProgramMessageTexts[message - CM_ChildTRichEditWideCaretShow]);
  }
  return QLatin1Char('$') + Hex(message, 4);
}

QString WindowMessageWParamToStr(unsigned message, Platform::MessageParam wParam) {
  if (message == Platform::kWmSysCommand) return QStringLiteral("WM_SysCommand: Unknown Command ") + QString::number(wParam);
  return QString::number(wParam);
}

QString WindowsKeyCodeToString(uint16_t keyCode) {
  for (const KeyCodeText& entry : kKeyCodes) {
    if (entry.keyCode == keyCode) return QLatin1String(entry.text);
  }
  return QLatin1Char('$') + Hex(keyCode, 4);
}

QString WindowsMouseButtonToString(TMouseButton button) {
  switch (button) {
    case mbLeft: return QStringLiteral("mbLeft");
    case mbRight: return QStringLiteral("mbRight");
    case mbMiddle: return QStringLiteral("mbMiddle");
  }
  return QString();
}

QString WindowsShiftStateToString(TShiftState state) {
  static const std::pair<TShiftStateFlag, const char*> kNames[] = {
      {ssShift, "ssShift"}, {ssAlt, "ssAlt"},       {ssCtrl, "ssCtrl"},     {ssLeft, "ssLeft"},
      {ssRight, "ssRight"}, {ssMiddle, "ssMiddle"}, {ssDouble, "ssDouble"},
  };
  QStringList names;
  for (const auto& [flag, name] : kNames) {
    if (state & flag) names << QLatin1String(name);
  }
  return QLatin1Char('<') + names.join(QLatin1Char(' ')) + QLatin1Char('>');
}

QString WindowToStr(const QRect& rect) {
  return QStringLiteral(" %1,%2 %3x%4").arg(rect.top()).arg(rect.left()).arg(rect.width()).arg(rect.height());
}
