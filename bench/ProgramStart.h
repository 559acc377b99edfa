#pragma once
// Starting the release workstation from a benchmark: the application object
// the process calls need, the bundled King James Version compiled by
// qelbuild, and one timed start to the program's "Ready" report. The
// benchmark defines QEL_PROGRAM, QEL_QELBUILD and QEL_SOURCE_DIR.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include "tests/support/ProgramEnvironment.h"

// Made once and never destroyed: an application object destroyed among the
// static objects at exit outlives what Qt needs to tear it down. `name`
// must live as long as the program (a string literal).
inline void EnsureApplication(const char* name) {
  static QCoreApplication* app = nullptr;
  if (app != nullptr) return;
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(name), nullptr};
  app = new QCoreApplication(argc, argv);
}

// The bundled King James Version compiled into the folder (2 seconds).
inline bool CompileKjv(const QString& folder) {
  QProcess build;
  build.start(QStringLiteral(QEL_QELBUILD),
              {QStringLiteral("--if-missing"), QStringLiteral(QEL_SOURCE_DIR "/data/modules/KJV"), folder});
  return build.waitForFinished(10 * 60 * 1000) && build.exitStatus() == QProcess::NormalExit &&
         build.exitCode() == 0;
}

// One start: milliseconds from starting the process to its "Ready" report;
// -1 when it never came within `limitMs`. The program is then shut down in
// order (which saves its desktop).
inline double StartOnce(const QProcessEnvironment& environment, int limitMs) {
  QProcess process;
  process.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral(QEL_PROGRAM), {});
  QByteArray output;
  double elapsed = -1;
  while (!timer.hasExpired(limitMs)) {
    process.waitForReadyRead(5);
    output += process.readAllStandardOutput();
    if (output.contains("Ready ")) {
      elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      break;
    }
    if (process.state() == QProcess::NotRunning) break;
  }
  process.terminate();
  process.waitForFinished(limitMs);
  return elapsed;
}

// One start timed as the benchmark's iteration; false, with the benchmark
// marked failed, when the workstation never became ready.
inline bool TimeStart(benchmark::State& state, const QProcessEnvironment& environment, int limitMs,
                      double& ms) {
  ms = StartOnce(environment, limitMs);
  if (ms < 0) {
    state.SkipWithError("the workstation did not become ready");
    return false;
  }
  state.SetIterationTime(ms / 1000.0);
  return true;
}
