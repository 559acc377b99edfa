// Compiling the bundled King James Version (data/modules/KJV) with the
// module build: definition, source checks, tokenizer, sort, merge, hot
// tokens, compact indexes and text pass, into a temporary module folder.
// Reports the wall time of one build and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/QelTypes.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_BuildKjv(benchmark::State& state) {
  int argc = 1;
  char name[] = "qel_bench_build_module";
  char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  const QString source = QStringLiteral(QEL_SOURCE_DIR "/data/modules/KJV/");
  const QString module = folder.path() + QStringLiteral("/KJV/");
  UDPath = folder.path() + QLatin1Char('/');
  QDir().mkpath(module);
  for (auto _ : state) {
    if (!BuildModuleWithFolders(TToolPaths{source, module, UDPath, source, QStringLiteral("KJV")})) {
      state.SkipWithError("the KJV did not compile; see Tools.Err");
      return;
    }
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_BuildKjv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
