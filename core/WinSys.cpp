#include "core/WinSys.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "core/CrashLog.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "platform/Boxes.h"
#include "platform/DisplayInfo.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

bool IsWinXP() { return false; }

namespace {
bool FontAvailable(int window, const QString& family) {
  return window != -1 && Platform::Display().FontExists(family);
}
}  // namespace

QString DefaultSystemVariableFont(int window) {
  QString font;
  if (IsWine()) {
    font = FontAvailable(window, QStringLiteral("Times New Roman")) ? QStringLiteral("Times New Roman")
                                                                   : QStringLiteral("Liberation Sans");
  } else if (IsWinXP()) {
    font = QStringLiteral("Verdana");
  } else {
    return QStringLiteral("Segoe UI");
  }
  if (!FontAvailable(window, font)) font = QStringLiteral("Tahoma");
  return font;
}

QString DefaultSystemFixedFont(int window) {
  if (!IsWine()) return QStringLiteral("Courier New");
  if (FontAvailable(window, QStringLiteral("Liberation Mono"))) return QStringLiteral("Liberation Mono");
  if (FontAvailable(window, QStringLiteral("Courier New"))) return QStringLiteral("Courier New");
  return QStringLiteral("Courier");
}

// ---- Files and paths ------------------------------------------------------

namespace {

bool IsPattern(const QString& name) {
  return name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('*'));
}

// The entries of a folder that match the pattern's name part, sorted.
QFileInfoList PatternMatches(const QString& pattern) {
  const QString local = Platform::FromStoredPath(pattern);
  const int slash = local.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0 ? QStringLiteral(".") : Platform::ResolvePath(local.left(slash + 1));
  QString filter = local.mid(slash + 1);
  if (filter == QLatin1String("*.*")) filter = QStringLiteral("*");
  return QDir(folder).entryInfoList({filter}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                  QDir::System,
                                    QDir::Name | QDir::IgnoreCase);
}

void SetErrnoError(int error) { SetLastSystemError(error, QString::fromLocal8Bit(std::strerror(error))); }

}  // namespace

bool File_Exists(const QString& name) {
  if (name.isEmpty()) return false;
  if (IsPattern(name)) return !PatternMatches(name).isEmpty();
  return QFileInfo(Platform::ResolvePath(name)).isFile();
}

int64_t FileLength(const QString& name) {
  if (name.isEmpty()) return -1;
  if (IsPattern(name)) {
    const QFileInfoList matches = PatternMatches(name);
    return matches.isEmpty() ? -1 : matches.first().size();
  }
  const QFileInfo info(Platform::ResolvePath(name));
  return info.isFile() ? info.size() : -1;
}

bool FileDelete(const QString& name) {
  if (!File_Exists(name)) return true;
  if (QFile::remove(Platform::ResolvePath(name))) return true;
  StartupLog(SysTimeStamp() + QStringLiteral(" WinSys.FileDelete Delete failed for: ") + name);
  return false;
}

QString CreateValidFileName(const QString& path) {
  static const QString kForbidden = QStringLiteral("<>:\"/\\|%");
  static const QString kReplacement = QStringLiteral("[]______");
  // The name part begins after the last delimiter of either spelling.
  const int start = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
  QString valid = path;
  for (int i = start; i < valid.size(); ++i) {
    const int k = kForbidden.indexOf(valid[i]);
    if (k >= 0) valid[i] = kReplacement[k];
  }
  if (valid == path) return path;
  if (File_Exists(path) && SysMoveFileEx(path, valid)) return valid;
  return path;
}

void FileCreateCaseSensitiveFileName(const QString& name) {
  const QString target = Platform::ResolveForCreation(name);
  const QString found = Platform::ResolvePath(name);
  if (QFileInfo::exists(target)) return;
  if (found != target && QFileInfo(found).isFile()) {
    ::rename(QFile::encodeName(found).constData(), QFile::encodeName(target).constData());
    return;
  }
  QFile file(target);
  if (file.open(QIODevice::WriteOnly)) file.close();
}

bool SysMoveFileEx(const QString& from, const QString& to) {
  const QString source = Platform::ResolvePath(from);
  const QString target = Platform::ResolveForCreation(to);
  ClearError();
  if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return true;
  int error = errno;
  if (error == EXDEV) {
    // Another file system: copy, then remove the original.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (QFile::copy(source, partial) &&
        ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) == 0) {
      QFile::remove(source);
      return true;
    }
    QFile::remove(partial);
  }
  SetErrnoError(error);
  ProcessWindowsErrorMessage(QStringLiteral("MoveFileEx"),
                             QStringLiteral("From: <") + from + QStringLiteral("> To <") + to + QLatin1Char('>'));
  return false;
}

bool FileCopy(const QString& source, const QString& target) {
  const QString from = Platform::ResolvePath(source);
  if (!QFileInfo(from).isFile()) return false;
  if (!FileDelete(target)) return false;
  const QString to = Platform::ResolveForCreation(target);
  if (!QFile::copy(from, to)) return false;
  const int64_t sourceLength = QFileInfo(from).size();
  const int64_t targetLength = QFileInfo(to).size();
  if (sourceLength != targetLength) {
    SignalContinue(QStringLiteral("WinSys.FileCopy File Length Copy Error.  Input File: ") + source +
                   QStringLiteral(" Size: ") + QString::number(sourceLength) + QStringLiteral(" Output File: ") +
                   target + QStringLiteral(" Size: ") + QString::number(targetLength));
    return false;
  }
  return true;
}

bool FileCompare(const QString& name1, const QString& name2, bool dateMode) {
  const QFileInfo info1(Platform::ResolvePath(name1));
  const QFileInfo info2(Platform::ResolvePath(name2));
  if (!info1.isFile() || !info2.isFile() || info1.size() != info2.size()) return false;
  if (dateMode) return info1.lastModified() == info2.lastModified();
  QFile file1(info1.filePath());
  QFile file2(info2.filePath());
  if (!file1.open(QIODevice::ReadOnly) || !file2.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kBlock = 65536;
  while (!file1.atEnd()) {
    if (file1.read(kBlock) != file2.read(kBlock)) return false;
  }
  return true;
}
