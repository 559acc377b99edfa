// Throughput of the crush codec on the KJV text, beside zlib at level 6 on
// the same bytes in the same run, so that the ratio holds however busy the
// machine is.
//
// Each benchmark times both codecs (in processor time of the thread) on
// identical input every iteration and reports:
//   crush_MBps, zlib_MBps  megabytes of plain text a second
//   vs_zlib                crush's speed as a multiple of zlib's (1.0 = as fast)
//   vs_zlib_best           the same from each codec's fastest iteration: a
//                          busy machine slows single iterations, and this
//                          ratio is the one it disturbs least
//   crush_ns_per_byte      crush's time per plain byte
//   ratio                  plain bytes per crushed byte
// Argument 0 is the squashed files' case, one stream per 30720-byte piece;
// 1, 4 and 16 are one stream over the text repeated that many times, which
// shows whether the time per byte grows with the stream.
//
// The text is ../shared/data/kjv.plain.tsv beside the source tree, or the
// folder named by QEL_SHARED_DATA.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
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

// The plain pieces a benchmark argument stands for.
std::vector<QByteArray> Pieces(int64_t argument) {
  const QByteArray& text = KjvText();
  std::vector<QByteArray> pieces;
  if (argument == 0) {
    for (qsizetype at = 0; at < text.size(); at += kSquashBlock) pieces.push_back(text.mid(at, kSquashBlock));
  } else {
    pieces.push_back(text.repeated(static_cast<qsizetype>(argument)));
  }
  return pieces;
}

QByteArray ZlibCompress(const QByteArray& plain) {
  std::vector<Bytef> out(compressBound(static_cast<uLong>(plain.size())));
  uLongf size = static_cast<uLongf>(out.size());
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(plain.constData()),
            static_cast<uLong>(plain.size()), 6);
  return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(size));
}

// The stream through the resumable calls into the caller's buffer, as the
// squashed-file and archive readers use them, and as zlib gets it below.
void CrushExpand(const QByteArray& stream, TExpandState& work, std::vector<uint8_t>& out) {
  initExpandCrush(work);
  const auto* in = reinterpret_cast<const uint8_t*>(stream.constData());
  qsizetype used = 0;
  size_t produced = 0;
  for (;;) {
    const qsizetype left = stream.size() - used;
    uint16_t inCount = static_cast<uint16_t>(std::min<qsizetype>(left, 65535));
    uint16_t outCount = static_cast<uint16_t>(std::min<size_t>(out.size() - produced, 65535));
    const bool done = expandCrush(in + used, inCount, out.data() + produced, outCount, work, left <= 65535);
    used += inCount;
    produced += outCount;
    if (done || work.Damaged || (inCount == 0 && outCount == 0)) break;
  }
  benchmark::DoNotOptimize(out.data());
}

void ZlibExpand(const QByteArray& packed, std::vector<Bytef>& out) {
  uLongf size = static_cast<uLongf>(out.size());
  uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(packed.constData()),
             static_cast<uLong>(packed.size()));
  benchmark::DoNotOptimize(out.data());
}

// The processor time of this thread: the machine may be shared, and time
// spent waiting for a processor belongs to neither codec.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work>
double Seconds(Work&& work) {
  const double start = ThreadSeconds();
  work();
  return ThreadSeconds() - start;
}

// Both codecs' times, the sum and the fastest iteration of each.
struct Times {
  double crush = 0, zlib = 0;
  double bestCrush = 1e300, bestZlib = 1e300;
  template <class Crush, class Zlib>
  void Iterate(Crush&& crushWork, Zlib&& zlibWork) {
    const double c = Seconds(crushWork);
    const double z = Seconds(zlibWork);
    crush += c;
    zlib += z;
    bestCrush = std::min(bestCrush, c);
    bestZlib = std::min(bestZlib, z);
  }
};

void Report(benchmark::State& state, qsizetype plainPerIteration, const Times& t, qsizetype crushed) {
  const double plain = static_cast<double>(plainPerIteration) * static_cast<double>(state.iterations());
  const double crushSeconds = t.crush, zlibSeconds = t.zlib;
  state.counters["crush_MBps"] = plain / crushSeconds / 1e6;
  state.counters["zlib_MBps"] = plain / zlibSeconds / 1e6;
  state.counters["vs_zlib"] = zlibSeconds / crushSeconds;
  state.counters["vs_zlib_best"] = t.bestZlib / t.bestCrush;
  state.counters["crush_ns_per_byte"] = crushSeconds * 1e9 / plain;
  state.counters["ratio"] = static_cast<double>(plainPerIteration) / static_cast<double>(crushed);
}

bool HaveText(benchmark::State& state) {
  if (!KjvText().isEmpty()) return true;
  state.SkipWithError("kjv.plain.tsv not found (set QEL_SHARED_DATA)");
  return false;
}

void BM_ExpandAgainstZlib(benchmark::State& state) {
  if (!HaveText(state)) return;
  const std::vector<QByteArray> pieces = Pieces(state.range(0));
  std::vector<QByteArray> crushed, zipped;
  qsizetype plain = 0, packed = 0, largest = 0;
  for (const QByteArray& piece : pieces) {
    crushed.push_back(CrushStream(piece));
    zipped.push_back(ZlibCompress(piece));
    plain += piece.size();
    packed += crushed.back().size();
    largest = std::max(largest, piece.size());
  }
  // Both write into one buffer, made and touched once.
  std::vector<Bytef> out(static_cast<size_t>(largest) + 1, 0);
  const auto work = std::make_unique<TExpandState>();
  for (size_t i = 0; i < crushed.size(); ++i) {
    CrushExpand(crushed[i], *work, out);
    if (QByteArrayView(reinterpret_cast<const char*>(out.data()), pieces[i].size()) != pieces[i]) {
      state.SkipWithError("crush did not expand to its input");
      return;
    }
  }
  Times times;
  for (auto _ : state) {
    times.Iterate(
        [&] {
          for (const QByteArray& stream : crushed) CrushExpand(stream, *work, out);
        },
        [&] {
          for (const QByteArray& stream : zipped) ZlibExpand(stream, out);
        });
  }
  Report(state, plain, times, packed);
}

void BM_CompressAgainstZlib(benchmark::State& state) {
  if (!HaveText(state)) return;
  const std::vector<QByteArray> pieces = Pieces(state.range(0));
  qsizetype plain = 0, packed = 0;
  for (const QByteArray& piece : pieces) plain += piece.size();
  Times times;
  for (auto _ : state) {
    packed = 0;
    times.Iterate(
        [&] {
          for (const QByteArray& piece : pieces) packed += CrushStream(piece).size();
        },
        [&] {
          for (const QByteArray& piece : pieces) benchmark::DoNotOptimize(ZlibCompress(piece).constData());
        });
  }
  Report(state, plain, times, packed);
}

}  // namespace

// At least a few iterations of the longest case, for the fastest of them.
BENCHMARK(BM_ExpandAgainstZlib)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CompressAgainstZlib)->Arg(0)->Arg(1)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
