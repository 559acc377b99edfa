// Verse text of the whole bundled King James Version: every one of its
// 31,102 verses assembled by the text engine, as plain text and as a passage
// window's display text (label, paragraph marks, the window's markup table),
// with Strong's numbers off and on. The module is compiled once by qelbuild
// and kept in the build folder. Targets (median a verse): plain text under
// 3 microseconds; a passage window's text with Strong's numbers and
// footnotes under 6.
//
// Each iteration assembles every verse; the counters give the median and the
// mean time of one verse in microseconds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/KjvEngine.h"
#include "core/QelTypes.h"
#include "display/Common.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLData.h"
#include "modules/DLLInit.h"
#include "modules/DLLVTxt.h"

namespace {

constexpr int32_t kVerses = 31102;

void AssembleAll(benchmark::State& state, int32_t style, uint8_t flags) {
  QString error;
  if (!StartKjvEngineOnce<QCoreApplication>("qel_bench_versetxt", error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  if (style != lsPlain) HTXTBOX(VSN, 0, 0, 12, 10, 0);
  std::vector<double> micros(kVerses);
  QString text;
  double median = 0;
  double mean = 0;
  for (auto _ : state) {
    for (int32_t verse = 1; verse <= kVerses; ++verse) {
      const auto start = std::chrono::steady_clock::now();
      (void)VerseTxt(VSN, 0, verse, flags, text, style, false, {}, true, false);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(text);
      micros[static_cast<size_t>(verse - 1)] = std::chrono::duration<double, std::micro>(end - start).count();
    }
    std::vector<double> sorted = micros;
    std::nth_element(sorted.begin(), sorted.begin() + kVerses / 2, sorted.end());
    median = sorted[kVerses / 2];
    double sum = 0;
    for (const double m : micros) sum += m;
    mean = sum / kVerses;
  }
  state.counters["median_us_per_verse"] = median;
  state.counters["mean_us_per_verse"] = mean;
  state.SetItemsProcessed(state.iterations() * kVerses);
}

void BM_VerseTxtPlain(benchmark::State& state) {
  AssembleAll(state, lsPlain, 0);
}
void BM_VerseTxtPlainWithStrongs(benchmark::State& state) {
  AssembleAll(state, lsPlain, dfStrongs);
}
void BM_VerseTxtDisplay(benchmark::State& state) {
  AssembleAll(state, lsVerseNumber, 0);
}
void BM_VerseTxtDisplayWithStrongs(benchmark::State& state) {
  AssembleAll(state, lsVerseNumber, dfStrongs | dfFootnotes);
}

BENCHMARK(BM_VerseTxtPlain)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerseTxtPlainWithStrongs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerseTxtDisplay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerseTxtDisplayWithStrongs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
