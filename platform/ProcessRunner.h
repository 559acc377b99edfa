#pragma once
// Starting other programs. A program is always started from its path and a
// list of arguments, never through a shell, so nothing inside an argument
// (blanks, quotes, ';', '&', '|') can change what runs. Its standard input
// is closed and its output discarded, as a program started without a
// console has neither.
//
// Every wait has a limit: a program still running at the end of a wait
// without a bound of its own is ended (asked to terminate, then killed).

#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace Platform {

// The longest a wait "until the program ends" lasts: ten minutes, enough for
// an installer the user works through.
constexpr int kProcessWaitLimitMs = 10 * 60 * 1000;

// A wait "until the program ends", as the system's wait routines spell it.
constexpr int kWaitInfinite = -1;

// System error numbers of a failed start.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorAccessDenied = 5;

// Finished: the program has ended. TimedOut: a bounded wait ran out and the
// program runs on. EndedAtLimit: the program was still running at the limit
// and has been ended. Failed: there is no program to wait for.
enum class WaitResult { Finished, TimedOut, EndedAtLimit, Failed };

class ChildProcess {
 public:
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program. A program still running when the object is
  // destroyed keeps running. On failure returns null and sets the error number
  // (kErrorFileNotFound or kErrorAccessDenied) and the system's text.
  // `workingFolder` empty keeps ours.
  static std::unique_ptr<ChildProcess> Start(const QString& program, const QStringList& arguments,
                                             const QString& workingFolder, int* errorCode,
                                             QString* errorText);

  // Waits up to `milliseconds` (kWaitInfinite: until the end) for the
  // program to end. A wait of kWaitInfinite, or one longer than `limitMs`,
  // stops at `limitMs`: a program still running then is ended
  // (EndedAtLimit). A shorter wait that runs out leaves the program running
  // (TimedOut).
  WaitResult Wait(int milliseconds, int limitMs = kProcessWaitLimitMs);

  bool Running() const;
  // The exit code once the program has ended normally; -1 otherwise.
  int ExitCode() const;

 private:
  ChildProcess();
  std::unique_ptr<QProcess> process_;
};

// Starts the program and lets it run on its own (it outlives us). False
// with the error number and text set when it cannot be started.
[[nodiscard]] bool StartDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder, int* errorCode, QString* errorText);

// The arguments joined into one line for logs and reports: each argument
// that holds a blank or is empty enclosed in double quotes.
QString CommandLineText(const QString& program, const QStringList& arguments);

}  // namespace Platform
