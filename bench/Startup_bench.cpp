// Start-up time of the workstation: from starting the process to the main
// window ready with its default desktop's passage (Genesis 1) painted, warm
// (the catalogue built by an earlier start, files in the system's cache).
// The release program runs on the offscreen display with user and shared
// data folders of its own and the bundled King James Version compiled (in
// its program folder by the run script, else here). Median of several runs.
// Target: under 500 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/ProgramStart.h"

namespace {

// How long a start may take to Ready.
constexpr int kReadyLimitMs = 30000;

void BM_StartToReady(benchmark::State& state) {
  EnsureApplication("qel_bench_startup");
  QTemporaryDir temp;
  const QString shared = temp.path() + QStringLiteral("/Shared/");
  QDir().mkpath(shared);
  const QString program = QFileInfo(QStringLiteral(QEL_PROGRAM)).absolutePath();
  if (!QFile::exists(program + QStringLiteral("/KJV/Text.Dat")) &&
      !CompileKjv(shared + QStringLiteral("KJV"))) {
    state.SkipWithError("the King James Version cannot be compiled");
    return;
  }
  const QProcessEnvironment environment =
      TestSupport::ProgramEnvironment(temp.path() + QStringLiteral("/User"), shared);
  // The first start builds the catalogue; the measured ones only check it.
  if (StartOnce(environment, kReadyLimitMs) < 0) {
    state.SkipWithError("the workstation did not become ready");
    return;
  }
  for (auto _ : state) {
    double ms = 0;
    if (!TimeStart(state, environment, kReadyLimitMs, ms)) return;
  }
}

}  // namespace

BENCHMARK(BM_StartToReady)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
