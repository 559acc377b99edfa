// The system layer's window messages, error mode and clock, started
// programs and fonts (see WinSys.h).

#include "core/WinSys.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/WinSysShared.h"
#include "platform/DisplayInfo.h"

using WinSysShared::IsDelimiter;
using WinSysShared::kErrorInvalidHandle;
using WinSysShared::kErrorInvalidWindowHandle;
using WinSysShared::kErrorTimeout;
using WinSysShared::Local;
using WinSysShared::ReportSystemError;

// ---- Window messages --------------------------------------------------------------

namespace {

// Tells SysSendMessage whether to skip the error report. False does not mean that the message
// failed, only that the result cannot rule it out.
bool SendSucceeded(unsigned message, Platform::MessageParam result) {
  switch (message) {
    case Platform::kWmFontChange:
    case Platform::kEmScrollCaret:
    case Platform::kEmPosFromChar:
    case CM_RichBoxReloadThreshholdLoad:
    case CM_RichBoxUpdateTitle:
    case CM_RichBoxSyncScroll:
      return true;
    // Here 0 is a good answer too: kEmGetFirstVisibleLine returns it for text that is not
    // scrolled.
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
  // Cleared first, so that an error left by an earlier call is not taken for this one's.
  ClearError();
  if (Platform::PostWindowMessage(window, message, wParam, lParam)) return true;
  ReportSystemError(kErrorInvalidWindowHandle, QStringLiteral("Invalid window handle."),
                    QStringLiteral("PostMessage"));
  return false;
}

// Returns the window's answer, or 0 when none came. As 0 can also be a real answer, the last
// system error, set below for a missing one, is what tells the two apart.
Platform::MessageParam SysSendMessage(QObject* window, unsigned message, Platform::MessageParam wParam,
                                      Platform::MessageParam lParam) {
  ClearError();
  const std::optional<Platform::MessageParam> answer =
      Platform::SendWindowMessage(window, message, wParam, lParam);
  // This only records the error; SendSucceeded decides from the result whether it is reported as
  // well.
  if (!answer) SetLastSystemError(kErrorInvalidWindowHandle, QStringLiteral("Invalid window handle."));
  const Platform::MessageParam result = answer.value_or(0);
  if (!SendSucceeded(message, result)) {
    ProcessWindowsErrorMessage(QStringLiteral("SendMessage(") + WindowsMessageToString(message) +
                               QLatin1Char(')'));
  }
  return result;
}

// Returns the mode in force before the call. One earlier value is kept, so calls come in pairs,
// true and then false: from 0, true saves 0, sets 1 and returns 0; false puts 0 back and returns
// 1. A second true in between would save the 1 over the 0.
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

// Milliseconds of a clock that changes to the system time do not move. Its starting point is
// arbitrary and the count wraps after 2^32 ms, about 49.7 days, so only differences count, taken
// in uint32_t: from 4294967290 to 4 is 10.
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

// The caller owns the returned child. Null means that the start failed and has already been
// reported, with the command line as the caller spelled it.
std::unique_ptr<Platform::ChildProcess> SysCreateProcess(const QString& program, const QStringList& arguments,
                                                         const QString& workingFolder) {
  ClearError();
  int code = 0;
  QString text;
  std::unique_ptr<Platform::ChildProcess> child =
      Platform::ChildProcess::Start(LocalProgram(program), arguments,
                                    workingFolder.isEmpty() ? QString() : Local(workingFolder), &code, &text);
  if (!child) {
    ReportSystemError(
        code, text,
        QStringLiteral("CreateProcess <") + Platform::CommandLineText(program, arguments) + QLatin1Char('>'));
  }
  return child;
}

// Turns the outcome of the wait into a WAIT_ code. A null process counts as a failed wait and
// gives the invalid handle error.
uint32_t SysWaitForSingleObject(Platform::ChildProcess* process, int milliseconds, const QString& text,
                                int limitMs) {
  ClearError();
  const QString apiName = QStringLiteral("WaitForSingleObject ") + text;
  const Platform::WaitResult result =
      process ? process->Wait(milliseconds, limitMs) : Platform::WaitResult::Failed;
  switch (result) {
    case Platform::WaitResult::Finished:
      return WAIT_OBJECT_0;
    case Platform::WaitResult::TimedOut:
      return WAIT_TIMEOUT;
    // The code is that of a plain timeout, but this case is also reported. Dividing by 1000.0
    // keeps the fraction: a limit of 2500 ms reads as 2.5 seconds.
    case Platform::WaitResult::EndedAtLimit:
      // Waiting without a bound would hang the program with the other one;
      // it has been ended, and the user is told.
      ReportSystemError(
          kErrorTimeout,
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

// Without wait, true means that the program was started; with wait, that it also finished. Its
// exit code is not looked at.
bool SysWinExec(const QString& program, const QStringList& arguments, bool /*hidden*/, bool wait,
                int limitMs) {
  const QString commandLine = Platform::CommandLineText(program, arguments);
  int code = 0;
  QString text;
  if (!wait) {
    if (Platform::StartDetached(LocalProgram(program), arguments, QString(), &code, &text)) return true;
  } else if (std::unique_ptr<Platform::ChildProcess> child =
                 Platform::ChildProcess::Start(LocalProgram(program), arguments, QString(), &code, &text)) {
    // The wait reports its own failures, so only a failed start reaches the log line below.
    return SysWaitForSingleObject(child.get(), INFINITE, commandLine, limitMs) == WAIT_OBJECT_0;
  }
  StartupLog(QStringLiteral("WinExecWait failed with error: ") + QString::number(code) + QLatin1Char(' ') +
             commandLine);
  return false;
}

// ---- Fonts ----------------------------------------------------------------------------

QStringList SysEnumFonts(int window) {
  QStringList fonts;
  if (window == -1) return fonts;
  // Names are cut to 32 characters, so IsFontInSystem finds a longer family only by its cut name.
  for (const QString& family : Platform::Display().FontFamilies()) fonts << family.left(32);
  fonts.sort(Qt::CaseInsensitive);
  return fonts;
}

bool IsFontInSystem(int window, const QString& fontName) {
  if (window == -1) return false;
  const QStringList fonts = SysEnumFonts(window);
  return std::any_of(fonts.begin(), fonts.end(),
                     [&](const QString& font) { return SysSameText(font, fontName); });
}

// Segoe UI is returned unchecked; the other choices must be installed, or Tahoma takes their
// place, itself unchecked. Window -1 finds no fonts, so under Wine it goes through Liberation Sans
// to Tahoma.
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

// Under Wine the first installed choice wins, and Courier is the unchecked last resort, also for
// window -1.
QString DefaultSystemFixedFont(int window) {
  if (!IsWine()) return QStringLiteral("Courier New");
  if (IsFontInSystem(window, QStringLiteral("Liberation Mono"))) return QStringLiteral("Liberation Mono");
  if (IsFontInSystem(window, QStringLiteral("Courier New"))) return QStringLiteral("Courier New");
  return QStringLiteral("Courier");
}
