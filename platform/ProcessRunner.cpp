/*
 * Starts other programs through QProcess, either watched as a ChildProcess or let go by
 * StartDetached. Both ways share Prepare for the setup and Started for the outcome, so they report
 * errors alike. A watched child can be waited for, and Wait ends it when the caller's limit runs
 * out; destroying the ChildProcess leaves a running program alone.
 */
#include "platform/ProcessRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Platform {

namespace {

constexpr int kEndGraceMs = 2000;

void ExplainFailure(const QString& program, int* errorCode, QString* errorText) {
  // The program may be a bare name found on the search path.
  const bool found = QFileInfo::exists(program) || !QStandardPaths::findExecutable(program).isEmpty();
  // QProcess's own error is not consulted: a program that can be found but did not start counts as
  // access denied.
  if (errorCode) *errorCode = found ? kErrorAccessDenied : kErrorFileNotFound;
  if (errorText) {
    *errorText = found ? QStringLiteral("Access is denied.")
                       : QStringLiteral("The system cannot find the file specified.");
  }
}

void Prepare(QProcess& process, const QString& program, const QStringList& arguments,
             const QString& workingFolder) {
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  // Nothing here reads the child's output, so it is discarded, and a child that reads its input
  // meets the end at once.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setStandardInputFile(QProcess::nullDevice());
}

// Sets the caller's error number and text: none when started, else why not.
bool Started(bool started, const QString& program, int* errorCode, QString* errorText) {
  if (!started) {
    ExplainFailure(program, errorCode, errorText);
    return false;
  }
  // Success clears what an earlier call may have left; either pointer may be null.
  if (errorCode) *errorCode = 0;
  if (errorText) errorText->clear();
  return true;
}

}  // namespace

ChildProcess::ChildProcess() : process_(std::make_unique<QProcess>()) {}

ChildProcess::~ChildProcess() {
  // A program we started and no longer watch keeps running; QProcess would
  // kill it on destruction, so let it go on its own.
  if (process_ && process_->state() != QProcess::NotRunning) {
    (void)process_.release();  // its few bytes go when the program ends
  }
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const QString& program, const QStringList& arguments,
                                                  const QString& workingFolder, int* errorCode,
                                                  QString* errorText) {
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  QProcess& process = *child->process_;
  Prepare(process, program, arguments, workingFolder);
  process.start(QIODevice::ReadOnly);
  // Blocks until the program has started or failed to. On failure `child` is destroyed on return
  // and the caller gets only the error.
  if (!Started(process.waitForStarted(), program, errorCode, errorText)) return nullptr;
  return child;
}

WaitResult ChildProcess::Wait(int milliseconds, int limitMs) {
  if (!process_) return WaitResult::Failed;
  if (process_->state() == QProcess::NotRunning) return WaitResult::Finished;
  // The shorter time decides what running out means. With a limit of 60000, waiting 500 gives
  // TimedOut and leaves the program running; waiting 90000 or kWaitInfinite ends it after 60000.
  const bool bounded = milliseconds != kWaitInfinite && milliseconds < limitMs;
  if (process_->waitForFinished(bounded ? milliseconds : limitMs)) return WaitResult::Finished;
  // waitForFinished also returns False for a process that has already ended, so the state is
  // looked at again before calling it a timeout.
  if (process_->state() == QProcess::NotRunning) return WaitResult::Finished;
  if (bounded) return WaitResult::TimedOut;
  // The program is first asked to end and killed only if it has not done so within kEndGraceMs.
  // With the wait after the kill, the call can last about 4 seconds beyond `limitMs`.
  process_->terminate();
  if (!process_->waitForFinished(kEndGraceMs)) {
    process_->kill();
    process_->waitForFinished(kEndGraceMs);
  }
  return WaitResult::EndedAtLimit;
}

bool ChildProcess::Running() const {
  return process_ && process_->state() != QProcess::NotRunning;
}

int ChildProcess::ExitCode() const {
  // -1 stands for no usable code: still running, crashed, or no process held.
  if (!process_ || process_->state() != QProcess::NotRunning ||
      process_->exitStatus() != QProcess::NormalExit) {
    return -1;
  }
  return process_->exitCode();
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   int* errorCode, QString* errorText) {
  QProcess process;
  Prepare(process, program, arguments, workingFolder);
  // A detached program does not depend on the local QProcess, which goes at return; the caller
  // gets nothing to wait on.
  return Started(process.startDetached(), program, errorCode, errorText);
}

QString CommandLineText(const QString& program, const QStringList& arguments) {
  QStringList parts;
  parts.reserve(arguments.size() + 1);
  for (const QString& part : QStringList(program) + arguments) {
    // Quotes keep an empty argument visible and one with spaces in one piece: my tool, -x and an
    // empty part give "my tool" -x "".
    if (part.isEmpty() || part.contains(QLatin1Char(' '))) {
      parts << QLatin1Char('"') + part + QLatin1Char('"');
    } else {
      parts << part;
    }
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace Platform
