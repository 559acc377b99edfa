/*
 * Reports a fatal signal or an uncaught exception to stderr and to a log file, then lets the
 * process die. InstallCrashLog hooks SignalHandler and TerminateHandler, and both report through
 * WriteCrashReport. SetCrashLogFile has to run before a crash for the file to be written, because
 * the report only reads the path buffer.
 */
#include "core/CrashLog.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

namespace {

// A signal handler may not allocate, so the path lives in a fixed buffer.
char crashLogFile[4096] = {0};
bool installed = false;

// write may take only part of the text, so the loop goes on from where it stopped. An error drops
// the rest silently.
void WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void WriteReportTo(int fd, const char* what) {
  char stamp[64];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M", &local);
  WriteAll(fd, stamp);
  WriteAll(fd, " Unhandled exception: ");
  WriteAll(fd, what);
  WriteAll(fd, "\r\nCall stack:\r\n");
  void* frames[64];
  const int count = backtrace(frames, 64);
  // This writes straight to the descriptor, whereas backtrace_symbols would allocate its result.
  backtrace_symbols_fd(frames, count, fd);
}

void SignalHandler(int signo) {
  const char* what = signo == SIGSEGV   ? "segmentation fault"
                     : signo == SIGBUS  ? "bus error"
                     : signo == SIGFPE  ? "arithmetic fault"
                     : signo == SIGILL  ? "illegal instruction"
                     : signo == SIGABRT ? "abort"
                                        : "fatal signal";
  WriteCrashReport(what);
  // With the default action back, the signal raised again ends the process with its own exit
  // status.
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

void TerminateHandler() {
  const char* what = "terminate called";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      WriteCrashReport(e.what());
      // abort raises SIGABRT; with SignalHandler still installed a second report would follow this
      // one.
      std::signal(SIGABRT, SIG_DFL);
      std::abort();
    } catch (...) {
      what = "unknown exception";
    }
  }
  WriteCrashReport(what);
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void SetCrashLogFile(const QString& path) {
  const QByteArray local = path.toLocal8Bit();
  const size_t n = std::min(static_cast<size_t>(local.size()), sizeof crashLogFile - 1);
  std::memcpy(crashLogFile, local.constData(), n);
  crashLogFile[n] = '\0';
}

void WriteCrashReport(const char* what) {
  // stderr comes first, so a log file that cannot be opened does not cost the whole report.
  WriteReportTo(STDERR_FILENO, what);
  if (crashLogFile[0] == '\0') return;
  const int fd = ::open(crashLogFile, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  WriteReportTo(fd, what);
  ::close(fd);
}

void InstallCrashLog() {
  if (installed) return;
  installed = true;
  // backtrace loads libgcc on first use, which is not safe inside a signal
  // handler; calling it once here does that early.
  void* warmUp[1];
  backtrace(warmUp, 1);
  std::set_terminate(TerminateHandler);
  for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signo, SignalHandler);
}
