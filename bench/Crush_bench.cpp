// Throughput and ratio of the crush codec on the KJV text, beside zlib at
// level 6 on the same bytes. "ratio" is input bytes per output byte.
//
// The text is ../shared/data/kjv.plain.tsv beside the source tree, or the
// folder named by QEL_SHARED_DATA.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/DLLSqsh.h"

namespace {

// The squashed-file writer feeds this much input per stream.
constexpr int kSquashBlock = 30720;

const QByteArray& KjvText() {
  static const QByteArray text = [] {
    const char* env = std::getenv("QEL_SHARED_DATA");
    const std::string dir = env && *env ? env : std::string(QEL_SOURCE_DIR) + "/../shared/data";
    std::ifstream in(dir + "/kjv.plain.tsv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }();
  return text;
}

bool HaveText(benchmark::State& state) {
  if (!KjvText().isEmpty()) return true;
  state.SkipWithError("kjv.plain.tsv not found (set QEL_SHARED_DATA)");
  return false;
}

QByteArrayView SquashBlock(const QByteArray& text, qsizetype at) {
  return {text.constData() + at, std::min<qsizetype>(kSquashBlock, text.size() - at)};
}

// One stream over the whole text, or one stream per squash block.
QByteArray Crush(const QByteArray& text, bool blocks) {
  if (!blocks) return CrushStream(text);
  QByteArray out;
  for (qsizetype at = 0; at < text.size(); at += kSquashBlock)
    out += CrushStream(SquashBlock(text, at), kSquashBlock, 65535);
  return out;
}

void SetRates(benchmark::State& state, qsizetype input, qsizetype output) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input);
  state.counters["ratio"] = static_cast<double>(input) / static_cast<double>(output);
}

void BM_CrushCompress(benchmark::State& state) {
  if (!HaveText(state)) return;
  const QByteArray& text = KjvText();
  const bool blocks = state.range(0) != 0;
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray out = Crush(text, blocks);
    size = out.size();
    benchmark::DoNotOptimize(out.constData());
  }
  SetRates(state, text.size(), size);
}

void BM_CrushExpand(benchmark::State& state) {
  if (!HaveText(state)) return;
  const QByteArray& text = KjvText();
  const bool blocks = state.range(0) != 0;
  std::vector<QByteArray> streams;
  if (blocks) {
    for (qsizetype at = 0; at < text.size(); at += kSquashBlock)
      streams.push_back(CrushStream(SquashBlock(text, at)));
  } else {
    streams.push_back(CrushStream(text));
  }
  qsizetype packed = 0;
  for (const QByteArray& s : streams) packed += s.size();
  for (auto _ : state) {
    for (const QByteArray& s : streams) {
      const auto out = ExpandCrushStream(s);
      benchmark::DoNotOptimize(out->constData());
    }
  }
  SetRates(state, text.size(), packed);
}

void BM_ZlibCompress(benchmark::State& state) {
  if (!HaveText(state)) return;
  const QByteArray& text = KjvText();
  std::vector<Bytef> out(compressBound(static_cast<uLong>(text.size())));
  uLongf size = 0;
  for (auto _ : state) {
    size = static_cast<uLongf>(out.size());
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.constData()),
              static_cast<uLong>(text.size()), 6);
    benchmark::DoNotOptimize(out.data());
  }
  SetRates(state, text.size(), static_cast<qsizetype>(size));
}

void BM_ZlibExpand(benchmark::State& state) {
  if (!HaveText(state)) return;
  const QByteArray& text = KjvText();
  std::vector<Bytef> packed(compressBound(static_cast<uLong>(text.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.constData()),
            static_cast<uLong>(text.size()), 6);
  std::vector<Bytef> out(static_cast<size_t>(text.size()));
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, packed.data(), packedSize);
    benchmark::DoNotOptimize(out.data());
  }
  SetRates(state, text.size(), static_cast<qsizetype>(packedSize));
}

}  // namespace

// Argument 0: one stream over the whole text; 1: a stream per 30720 bytes.
BENCHMARK(BM_CrushCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrushExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibExpand)->Unit(benchmark::kMillisecond);
