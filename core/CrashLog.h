#pragma once
// The report of a crash or an unhandled exception: a line with the date and
// time stamp, what happened, and the call stack, appended to Startup.Log.
// Installed first thing by the program entry.

#include <QString>

// Installs the terminate handler and the handlers of the fatal signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). Safe to call more than once.
void InstallCrashLog();

// The file the report goes to; the start-up log folder setter keeps it in
// step. Empty: the report goes to stderr only.
void SetCrashLogFile(const QString& path);

// Writes a report for `what` with the current call stack. Used by the
// handlers, and by the program's last-resort catch of an exception.
void WriteCrashReport(const char* what);
