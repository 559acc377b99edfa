#include "core/WinSys.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include "core/CrashLog.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "platform/Boxes.h"
#include "platform/DisplayInfo.h"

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
