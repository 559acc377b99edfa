// Word and phrase search on the bundled King James Version: the queries of
// the search test (tests/compiler/KjvQueries.h), each timed on its own from
// the query to the list a results window shows, after its hit check (the
// verses whose shown text holds no hit are dropped), and reported as the
// median of its repetitions. The module is compiled by qelbuild into the
// build folder once and reused (tests/support/CompiledKjv.h). Targets: a word, Strong's number, phrase or
// boolean query under 5 ms; a wildcard or a query of the words too common to keep a verse list under 20 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/compiler/KjvQueries.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/support/CompiledKjv.h"

namespace {

using KjvQueries::TKind;

const char* KindName(TKind kind) {
  switch (kind) {
    case TKind::Word:
      return "word";
    case TKind::Strongs:
      return "strongs";
    case TKind::Phrase:
      return "phrase";
    case TKind::Boolean:
      return "boolean";
    case TKind::Wildcard:
      return "wildcard";
    case TKind::StopWord:
      return "stop word";
  }
  return "?";
}

double TargetMs(TKind kind) {
  switch (kind) {
    case TKind::Word:
    case TKind::Strongs:
    case TKind::Phrase:
    case TKind::Boolean:
      return 5;
    case TKind::Wildcard:
    case TKind::StopWord:
      return 20;
  }
  return 0;
}

// The compiled KJV, open as the engine's current module for the program's run.
struct TCompiledKjv {
  TCompiledKjv() : boxSeam(&boxes), clipboardSeam(&clipboard) {
    UDPath = folder.path() + QLatin1Char('/');
    QString error;
    const QString module =
        TestSupport::CompiledKjv(QStringLiteral(QEL_QELBUILD), QStringLiteral(QEL_SOURCE_DIR),
                                 QStringLiteral(QEL_BENCH_OUTPUT_DIR "/kjv"), error);
    if (!module.isEmpty()) reader = std::make_unique<TModuleReader>(module);
  }
  bool Ready() const { return reader && reader->Result() == 0; }

  Platform::RecordingBoxes boxes;
  Platform::MemoryClipboard clipboard;
  Platform::ScopedBoxSeam boxSeam;
  Platform::ScopedClipboardSeam clipboardSeam;
  QTemporaryDir folder;
  std::unique_ptr<TModuleReader> reader;
};

TCompiledKjv& Kjv() {
  static TCompiledKjv kjv;
  return kjv;
}

// The hit check of a results window (DispSrch_Eliminate): where the index
// may disagree with the shown text, every verse of the result is tested and
// those without a hit are dropped, unless the search read them all already.
// Answers the verses left.
int32_t HitCheck(TVerseListArray& list) {
  const int32_t count = list[0];
  if (!SearchSource()->DoElm(3) || HitsChecked(list, 0)) return count;
  int32_t kept = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t verse = list[static_cast<size_t>(i)];
    if (VerseHit(VSN, 0, verse, 0, list) == 0) ++kept;
  }
  return kept;
}

void BM_Search(benchmark::State& state, const KjvQueries::TQuery& query) {
  if (!Kjv().Ready()) {
    state.SkipWithError("the KJV could not be compiled");
    return;
  }
  int32_t low = 0;
  int32_t high = 0;
  if (!SearchRg(VSN, 0, QString::fromUtf8(query.range), QStringLiteral("all old new"), low, high)) {
    state.SkipWithError("range not understood");
    return;
  }
  const QString text = QString::fromUtf8(query.text);
  TVerseListArray list;
  int32_t result = 0;
  int32_t shown = 0;
  for (auto _ : state) {
    result = DoSearch(text, list, query.phrase);
    if (result == srFound) shown = HitCheck(list);
    benchmark::DoNotOptimize(list.data());
  }
  if (result != srFound) state.SkipWithError("the search failed");
  state.counters["verses"] = list.empty() ? 0 : list[0];
  state.counters["shown"] = shown;
  state.counters["target_ms"] = TargetMs(query.kind);
  state.SetLabel(KindName(query.kind));
}

const bool registered = [] {
  for (const KjvQueries::TQuery& query : KjvQueries::kQueries) {
    const std::string name = std::string("Search/") + query.text + (query.phrase ? " (phrase)" : "") +
                             (query.range[0] != '\0' ? std::string(" [") + query.range + "]" : "");
    benchmark::RegisterBenchmark(name.c_str(), BM_Search, query)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
  }
  return true;
}();

}  // namespace
