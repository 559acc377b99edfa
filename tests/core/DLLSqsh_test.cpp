#include "core/DLLSqsh.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/WinSys.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/FuzzChecks.h"
#include "tests/support/TestSupport.h"

// The fuzz targets' entries (fuzz/Crush*_fuzz.cpp).
int FuzzCrushExpand(const uint8_t* data, size_t size);
int FuzzCrushRoundTrip(const uint8_t* data, size_t size);
int FuzzSquashedFile(const uint8_t* data, size_t size);

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// ---- A plain model of the stream ---------------------------------------------
// The whole input at once, the run-length symbols as a list, a map for the
// dictionary look-up (newest entry of a pair first) and no resuming: what the
// codec does, written the obvious way, to hold the fast resumable code to.

std::vector<int> RunLengthSymbols(const QByteArray& input) {
  std::vector<int> out;
  int last = -1;  // no byte a run could repeat
  for (qsizetype i = 0; i < input.size();) {
    const int b = static_cast<uint8_t>(input[i]);
    if (b == 0x90) {
      out.insert(out.end(), {0x90, 0});
      last = -1;
      ++i;
    } else if (b != last) {
      out.push_back(b);
      last = b;
      ++i;
    } else {
      int run = 1;  // counting the byte already sent
      while (i < input.size() && static_cast<uint8_t>(input[i]) == b && run < 255) {
        ++run;
        ++i;
      }
      if (run >= 4)
        out.insert(out.end(), {0x90, run});
      else
        out.insert(out.end(), static_cast<size_t>(run - 1), b);
      if (run == 255) last = -1;
    }
  }
  return out;
}

// Bits packed lowest first, as the stream has them.
struct BitSink {
  QByteArray bytes;
  uint64_t acc = 0;
  int count = 0;
  void Put(uint32_t value, int width) {
    acc |= static_cast<uint64_t>(value) << count;
    for (count += width; count >= 8; count -= 8, acc >>= 8) bytes.append(static_cast<char>(acc & 0xFF));
  }
  QByteArray Finish() {
    if (count != 0) Put(0, 8 - count);
    return bytes;
  }
};

// Layout, widths and the dictionary with its least-used reuse, as both
// sides keep them; the prefix-chain test walks the chain every time.
struct ModelDictionary {
  bool guardChains = true;
  bool selfReference = false;  // an entry became part of its own string
  int flagged = 1, width = 1, limit = 2, high = 0, windowCount = 0, windowIndex = 0, scanPos = 1;
  std::vector<int> window = std::vector<int>(500);
  std::vector<int> prefix = std::vector<int>(7936), suffix = std::vector<int>(7936),
                   use = std::vector<int>(7936);

  void PutCode(BitSink& sink, int code) const {
    if (flagged)
      code < 0 ? sink.Put(static_cast<uint32_t>(~code) << 1, 9)
               : sink.Put((static_cast<uint32_t>(code) << 1) | 1, width + 1);
    else
      sink.Put(code < 0 ? 255 - ~code : code + 256, width);
  }
  bool OnChain(int code, int from) const {
    for (int p = from; p > 0; p = prefix[p])
      if (p == code) return true;
    return false;
  }
  // After every code but the first: the window, the layout, and the entry
  // (prev, first). Returns its code, 0 for none; `replaced` gets the pair a
  // reused code stood for.
  int Step(int code, int prev, int first, std::pair<int, int>* replaced = nullptr) {
    const int flag = code > 0 ? 1 : 0;
    windowCount += flag - window[windowIndex];
    window[windowIndex] = flag;
    windowIndex = (windowIndex + 1) % 500;
    if ((windowCount < 375 ? 1 : 0) != flagged) {
      flagged = windowCount < 375 ? 1 : 0;
      limit = (1 << width) - (flagged ? 0 : 256);
    }
    int entry = 0;
    if (high < 7935) {
      entry = ++high;
      if (high >= limit) limit = (1 << ++width) - (flagged ? 0 : 256);
    } else {
      int smallest = 256, at = scanPos;
      do {
        at = at == 7935 ? 1 : at + 1;
        const int count = use[at];
        if (count < smallest && !(guardChains && OnChain(at, prev))) {
          smallest = count;
          entry = at;
        }
        use[at] = (count + 255) % 256;
        if (count == 1) break;
      } while (at != scanPos);
      scanPos = at;
      if (entry == 0) return 0;
      if (OnChain(entry, prev)) {
        selfReference = true;
        prev = ~0;  // keep the model finite; the stream is beyond use anyway
      }
      if (replaced) *replaced = {prefix[entry], suffix[entry]};
    }
    prefix[entry] = prev;
    suffix[entry] = first;
    use[entry] = 2;
    return entry;
  }
};

// The compressor: the whole input at once, the run-length symbols as a
// list, a map for the dictionary look-up (newest entry of a pair last).
struct ModelStream {
  QByteArray bytes;
  bool selfReference = false;
};

ModelStream ModelCrush(const QByteArray& input, bool guardChains = true) {
  ModelDictionary dict;
  dict.guardChains = guardChains;
  std::map<std::pair<int, int>, std::vector<int>> index;
  BitSink sink;
  const std::vector<int> symbols = RunLengthSymbols(input);
  if (!symbols.empty()) {
    sink.Put(static_cast<uint32_t>(symbols[0]) << 1, 9);
    int current = ~symbols[0];
    for (size_t i = 1; i < symbols.size();) {
      const int prev = current, first = symbols[i];
      current = ~symbols[i++];
      for (; i < symbols.size(); ++i) {
        const auto found = index.find({current, symbols[i]});
        if (found == index.end() || found->second.empty()) break;
        current = found->second.back();
        dict.use[current] = 4;
      }
      dict.PutCode(sink, current);
      std::pair<int, int> replaced{0, 0};
      if (const int entry = dict.Step(current, prev, first, &replaced); entry != 0) {
        if (replaced != std::pair<int, int>{0, 0}) {
          auto& old = index[replaced];
          old.erase(std::find(old.begin(), old.end(), entry));
        }
        index[{dict.prefix[entry], first}].push_back(entry);
      }
    }
  }
  dict.PutCode(sink, 0);
  return {sink.Finish(), dict.selfReference};
}

// The expander, fed chosen codes (literal b as ~b): writes each code in the
// layout the expander will read it in, and expands it. Lets a test send
// code sequences the compressor would only reach on enormous inputs.
struct ModelExpander {
  ModelDictionary dict;
  BitSink sink;
  QByteArray out;
  int prev = 0, lastOut = 0, lastEntry = 0;
  bool escape = false;

  void Feed(int code) {
    dict.PutCode(sink, code);
    std::vector<int> string;  // last byte first
    int p = code;
    for (; p > 0; p = dict.prefix[p]) {
      string.push_back(dict.suffix[p]);
      dict.use[p] = 4;
    }
    string.push_back(~p);
    if (prev != 0) {
      if (const int entry = dict.Step(code, prev, ~p); entry != 0) lastEntry = entry;
    }
    prev = code;
    for (auto it = string.rbegin(); it != string.rend(); ++it) {
      if (escape) {
        escape = false;
        out += *it == 0 ? QByteArray(1, '\x90') : QByteArray(*it - 1, static_cast<char>(lastOut));
      } else if (*it == 0x90) {
        escape = true;
      } else {
        out += static_cast<char>(*it);
        lastOut = *it;
      }
    }
  }
  QByteArray Stream() {
    BitSink copy = sink;
    dict.PutCode(copy, 0);
    return copy.Finish();
  }
};

// ---- Inputs --------------------------------------------------------------------

// Words, runs, escape bytes and a little noise: every path of the run-length
// stage, and enough codes to fill the dictionary several times.
// Codes the compressor would seldom send: many reuses of codes that other
// entries are built on (their strings change under them), escapes and
// repeat counts inside long strings, and literal 0x90s.
ModelExpander AwkwardCodes() {
  ModelExpander model;
  std::mt19937 rng(21);
  model.Feed(~'a');
  for (int n = 0; n < 12000; ++n) {
    const unsigned pick = rng() % 10;
    if (pick < 2 || model.dict.high == 0)
      model.Feed(~static_cast<int>(rng() % 3 == 0 ? 0x90 : 'a' + rng() % 4));
    else if (pick < 6)
      model.Feed(model.lastEntry != 0 ? model.lastEntry : 1);
    else
      model.Feed(static_cast<int>(rng() % static_cast<unsigned>(model.dict.high)) + 1);
  }
  return model;
}

QByteArray MixedInput(int size, unsigned seed) {
  static const char* const words[] = {"and", "the", "LORD",    "said",   "unto",  "him", "in", "beginning",
                                      "of",  "God", "created", "heaven", "earth", "\n",  ", ", ". "};
  std::mt19937 rng(seed);
  QByteArray out;
  while (out.size() < size) {
    const unsigned pick = rng() % 100;
    if (pick < 80) {
      out += words[rng() % std::size(words)];
      out += ' ';
    } else if (pick < 88) {
      out += QByteArray(static_cast<int>(rng() % 300) + 1, static_cast<char>(rng() % 4 == 0 ? 0x90 : rng()));
    } else {
      for (int n = static_cast<int>(rng() % 40); n > 0; --n) out += static_cast<char>(rng());
    }
  }
  out.truncate(size);
  return out;
}

QByteArray RandomInput(int size, unsigned seed) {
  std::mt19937 rng(seed);
  QByteArray out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// One sentence over and over: long strings, a dictionary of long chains.
QByteArray RepetitiveInput(int size) {
  QByteArray out;
  while (out.size() < size) out += "In the beginning God created the heaven and the earth. ";
  out.truncate(size);
  return out;
}

}  // namespace

// ---- Exact bytes -----------------------------------------------------------------

TEST(DLLSqshTest, SmallStreamsHaveTheirExactBytes) {
  struct Case {
    const char* what;
    QByteArray input;
    QByteArray stream;
  } const cases[] = {
      // The end code alone: a 1 flag bit and one 0 bit.
      {"empty", QByteArray(), Bytes({0x01})},
      // A 9-bit flagged literal, then the end code.
      {"one byte", Bytes({0x41}), Bytes({0x82, 0x02})},
      {"one high byte", Bytes({0xC3}), Bytes({0x86, 0x03})},
      // 'A' 0x90 'B' is the symbols 'A' 0x90 0x00 'B', four literals; three
      // entries widened the codes to 2 bits, so the end code is 1 + 2 bits.
      {"escape", Bytes({0x41, 0x90, 0x42}), Bytes({0x82, 0x40, 0x02, 0x20, 0x14})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrushStream(c.input).toHex(), c.stream.toHex()) << c.what;
    EXPECT_EQ(ExpandCrushStream(c.stream), c.input) << c.what;
  }
}

TEST(DLLSqshTest, RunLengthSymbolsFollowTheRules) {
  const std::vector<std::pair<QByteArray, std::vector<int>>> cases = {
      {QByteArray(7, 'b'), {'b', 0x90, 7}},
      {QByteArray(3, 'b'), {'b', 'b', 'b'}},
      {QByteArray(4, 'b'), {'b', 0x90, 4}},
      {Bytes({0x90}), {0x90, 0}},
      {QByteArray(3, '\x90'), {0x90, 0, 0x90, 0, 0x90, 0}},
      {QByteArray(300, 'b'), {'b', 0x90, 255, 'b', 0x90, 45}},
      {QByteArray(255, 'b') + "c", {'b', 0x90, 255, 'c'}},
      {"aab" + QByteArray(5, 'b'), {'a', 'a', 'b', 0x90, 6}},
      // After an escape the next byte never continues a run.
      {Bytes({'b', 0x90, 'b', 'b'}), {'b', 0x90, 0, 'b', 'b'}},
  };
  for (const auto& [input, symbols] : cases) {
    EXPECT_EQ(RunLengthSymbols(input), symbols) << input.toHex().constData();
    // The codec produces what the model makes of those symbols.
    EXPECT_EQ(CrushStream(input).toHex(), ModelCrush(input).bytes.toHex()) << input.toHex().constData();
    EXPECT_EQ(ExpandCrushStream(CrushStream(input)), input) << input.toHex().constData();
  }
}

TEST(DLLSqshTest, StreamsMatchThePlainModelThroughRecyclingAndLayoutChanges) {
  const std::vector<std::pair<const char*, QByteArray>> inputs = {
      {"mixed", MixedInput(150000, 1)},
      {"random", RandomInput(40000, 2)},
      {"repetitive", RepetitiveInput(300000)},
      {"mixed then repetitive then random",
       MixedInput(60000, 3) + RepetitiveInput(60000) + RandomInput(20000, 4)},
  };
  for (const auto& [what, input] : inputs) {
    const QByteArray stream = CrushStream(input);
    ASSERT_EQ(stream.toHex(), ModelCrush(input).bytes.toHex()) << what;
    EXPECT_EQ(ExpandCrushStream(stream), input) << what;
  }
}

TEST(DLLSqshTest, TheExpanderCountsUsesAsTheCompressorDoes) {
  // The two sides must agree on every count for the least-used scan to pick
  // the same code; the expander counts fewer codes while the dictionary
  // fills (see ExpandRunIn), which this holds to the compressor's counting.
  const std::vector<std::pair<const char*, QByteArray>> inputs = {
      {"stops while filling", MixedInput(12000, 21)},
      {"long chains, stops while filling", RepetitiveInput(40000)},
      {"fills, then recycles", MixedInput(60000, 22)},
  };
  const auto crushState = std::make_unique<TCrushState>();
  const auto expandState = std::make_unique<TExpandState>();
  for (const auto& [what, input] : inputs) {
    initCrush(*crushState);
    QByteArray stream(input.size() + 64, '\0');
    uint16_t inCount = static_cast<uint16_t>(input.size());
    uint16_t outCount = static_cast<uint16_t>(stream.size());
    ASSERT_TRUE(crush(reinterpret_cast<const uint8_t*>(input.constData()), inCount,
                      reinterpret_cast<uint8_t*>(stream.data()), outCount, *crushState, true))
        << what;
    stream.truncate(outCount);
    // Small output blocks send many codes through the slow path as well.
    for (const int outBlock : {17, 65535}) {
      initExpandCrush(*expandState);
      QByteArray out(outBlock, '\0');
      for (qsizetype pos = 0;;) {
        uint16_t in = static_cast<uint16_t>(stream.size() - pos);
        uint16_t room = static_cast<uint16_t>(outBlock);
        const bool done = expandCrush(reinterpret_cast<const uint8_t*>(stream.constData()) + pos, in,
                                      reinterpret_cast<uint8_t*>(out.data()), room, *expandState, true);
        pos += in;
        ASSERT_FALSE(expandState->Damaged) << what;
        if (done) break;
      }
      const TCrushModel& sent = crushState->Model;
      const TCrushModel& read = expandState->Model;
      ASSERT_EQ(read.HighCode, sent.HighCode) << what;
      EXPECT_EQ(read.ScanPos, sent.ScanPos) << what;
      for (int code = 1; code <= sent.HighCode; ++code)
        ASSERT_EQ(read.UseCount[code], sent.UseCount[code])
            << what << ", code " << code << ", blocks of " << outBlock;
    }
  }
}

// ---- Resuming ---------------------------------------------------------------------

TEST(DLLSqshTest, AnySplitGivesTheSameStreamAndExpandsBack) {
  const QByteArray input = MixedInput(90000, 5) + RepetitiveInput(30000);
  const QByteArray whole = CrushStream(input);
  for (const int inBlock : {1, 7, 4096, 65535}) {
    for (const int outBlock : {4, 5, 7, 4096, 65535}) {
      EXPECT_EQ(CrushStream(input, inBlock, outBlock), whole) << inBlock << " / " << outBlock;
    }
  }
  // The expander reads most codes eight input bytes at a time and writes
  // most strings sixteen output bytes at a time: blocks just at and past
  // those sizes, as well as below and far above them.
  for (const int inBlock : {1, 7, 8, 9, 4096, 65535}) {
    for (const int outBlock : {1, 7, 16, 17, 4096, 65535}) {
      EXPECT_EQ(ExpandCrushStream(whole, inBlock, outBlock), input) << inBlock << " / " << outBlock;
    }
  }
}

TEST(DLLSqshTest, CrushCountsAndStopsAsPromised) {
  auto work = std::make_unique<TCrushState>();
  initCrush(*work);
  const QByteArray input = MixedInput(5000, 6);
  const auto* data = reinterpret_cast<const uint8_t*>(input.constData());
  uint8_t out[512];
  int pos = 0;

  // Without the final flag all input is taken, and no end is claimed.
  uint16_t inCount = 100, outCount = sizeof out;
  EXPECT_FALSE(crush(data, inCount, out, outCount, *work, false));
  EXPECT_EQ(inCount, 100);
  pos += inCount;

  // Short of room it stops before a code that might not fit.
  inCount = 4000;
  outCount = 8;
  EXPECT_FALSE(crush(data + pos, inCount, out, outCount, *work, false));
  EXPECT_LT(inCount, 4000);
  EXPECT_GE(outCount, 6);
  pos += inCount;

  // With less than 3 bytes of room not even one code goes out.
  inCount = 50;
  outCount = 2;
  EXPECT_FALSE(crush(data + pos, inCount, out, outCount, *work, false));
  EXPECT_EQ(outCount, 0);

  // An empty stream needs 4 bytes of room for its end code.
  initCrush(*work);
  inCount = 0;
  outCount = 3;
  EXPECT_FALSE(crush(data, inCount, out, outCount, *work, true));
  EXPECT_EQ(outCount, 0);
  outCount = 4;
  EXPECT_TRUE(crush(data, inCount, out, outCount, *work, true));
  EXPECT_EQ(outCount, 1);
  EXPECT_EQ(out[0], 0x01);
}

// ---- Damaged streams -----------------------------------------------------------

TEST(DLLSqshTest, DamagedStreamsAreReportedNotFollowed) {
  // The first code names dictionary entry 1, which does not exist yet.
  EXPECT_FALSE(ExpandCrushStream(Bytes({0x03})).has_value());

  // A flipped bit early in a real stream soon names a code not yet made.
  const QByteArray input = MixedInput(20000, 7);
  QByteArray stream = CrushStream(input);
  int damaged = 0;
  for (int bit = 0; bit < 64; ++bit) {
    QByteArray bad = stream;
    bad[bit / 8] = static_cast<char>(bad[bit / 8] ^ (1 << (bit % 8)));
    const auto expanded = ExpandCrushStream(bad);
    if (!expanded)
      ++damaged;
    else
      EXPECT_NE(*expanded, input);
  }
  EXPECT_GT(damaged, 0);

  // Once damaged, the expander stays stopped.
  auto work = std::make_unique<TExpandState>();
  initExpandCrush(*work);
  uint8_t in[] = {0x03, 0x00}, out[16];
  uint16_t inCount = 2, outCount = sizeof out;
  EXPECT_FALSE(expandCrush(in, inCount, out, outCount, *work, true));
  EXPECT_TRUE(work->Damaged);
  inCount = 2;
  outCount = sizeof out;
  EXPECT_FALSE(expandCrush(in, inCount, out, outCount, *work, true));
  EXPECT_EQ(inCount, 0);
  EXPECT_EQ(outCount, 0);
}

TEST(DLLSqshTest, ATruncatedStreamEndsWithItsInput) {
  // Without a checksum of its own the expander cannot tell; the containers'
  // CRC does.
  const QByteArray input = MixedInput(3000, 8);
  const QByteArray stream = CrushStream(input);
  const auto expanded = ExpandCrushStream(stream.left(stream.size() / 2));
  ASSERT_TRUE(expanded.has_value());
  EXPECT_TRUE(input.startsWith(*expanded));
  EXPECT_LT(expanded->size(), input.size());
}

TEST(DLLSqshTest, ARecordWhoseStampsWrapStillExpandsSoundly) {
  // The expander stamps every code it assigns, from stream to stream, and
  // trusts a short string it kept only while no code under it was assigned
  // again. When the stamps wrap, nothing kept from before may be trusted.
  ModelExpander model = AwkwardCodes();
  const QByteArray stream = model.Stream();
  const QByteArray& input = model.out;
  const auto work = std::make_unique<TExpandState>();
  const auto* in = reinterpret_cast<const uint8_t*>(stream.constData());
  std::vector<uint8_t> out(static_cast<size_t>(input.size()) + 16);
  for (const uint32_t left : {100u, 3000u, 9000u}) {
    initExpandCrush(*work);
    work->Stamp = UINT32_MAX - left;
    qsizetype used = 0;
    size_t produced = 0;
    bool done = false;
    while (!done && !work->Damaged && produced < out.size()) {
      const qsizetype rest = stream.size() - used;
      uint16_t inCount = static_cast<uint16_t>(std::min<qsizetype>(rest, 65535));
      uint16_t outCount = static_cast<uint16_t>(std::min<size_t>(out.size() - produced, 65535));
      done = expandCrush(in + used, inCount, out.data() + produced, outCount, *work, rest <= 65535);
      used += inCount;
      produced += outCount;
    }
    EXPECT_TRUE(done) << left;
    EXPECT_TRUE(QByteArrayView(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(produced)) ==
                input)
        << left;
  }
}

TEST(DLLSqshTest, ReusedCodesNeverJoinTheirOwnString) {
  // Two literals, then always the newest entry: every entry is used before
  // the dictionary fills, so the first reuse finds all counts equal and the
  // plain least-used choice is code 2, which lies on the prefix chain of the
  // new entry's own prefix (7934 -> 7932 -> ... -> 2). Taking it would make
  // a cycle, and the code 2 that follows could never be expanded.
  ModelExpander model;
  model.Feed(~'x');
  model.Feed(~'y');
  for (int code = 1; code <= 7935; ++code) model.Feed(code);
  const qsizetype headSize = model.out.size();
  model.Feed(2);
  // Code 2 kept its string "yx"; another code was reused.
  EXPECT_EQ(model.out.mid(headSize), "yx");

  // Going on the same way keeps every count high, so reuse keeps meeting
  // the new entry's chain, and a reused code often lies on the chain just
  // walked, which changes it.
  std::mt19937 rng(10);
  for (int n = 0; n < 200; ++n) model.Feed(n % 4 == 3 ? static_cast<int>(rng() % 7935) + 1 : model.lastEntry);
  EXPECT_FALSE(model.dict.selfReference);

  // The expander makes the same choices throughout.
  const auto expanded = ExpandCrushStream(model.Stream());
  ASSERT_TRUE(expanded.has_value());
  EXPECT_EQ(expanded->size(), model.out.size());
  EXPECT_TRUE(*expanded == model.out);
}

TEST(DLLSqshTest, ExpanderMatchesThePlainModelOnAnyCodes) {
  // The expander writes a string straight out when it knows it and there is
  // room, else through its stack; every split must give the model's bytes.
  ModelExpander model = AwkwardCodes();
  ASSERT_EQ(model.dict.high, 7935) << "the dictionary filled and recycled";
  const QByteArray stream = model.Stream();
  for (const auto& [inBlock, outBlock] :
       {std::pair{65535, 65535}, {4096, 7}, {1, 1}, {13, 300}, {8, 16}, {9, 17}, {30720, 61440}}) {
    const auto expanded = ExpandCrushStream(stream, inBlock, outBlock);
    ASSERT_TRUE(expanded.has_value()) << inBlock << " / " << outBlock;
    EXPECT_EQ(expanded->size(), model.out.size()) << inBlock << " / " << outBlock;
    EXPECT_TRUE(*expanded == model.out) << inBlock << " / " << outBlock;
  }
}

TEST(DLLSqshTest, FuzzEntriesTakeTheirSeeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  // The first byte picks the splits; the rest is the stream or the input.
  const QByteArray sound = CrushStream(MixedInput(20000, 11));
  QByteArray flipped = sound;
  flipped[40] = static_cast<char>(flipped[40] ^ 0x10);
  const QByteArray seeds[] = {
      QByteArray(),
      Bytes({0x00}),
      Bytes({0x3F, 0x03}),
      Bytes({0x00, 0x01}),
      '\x09' + sound,
      '\x2A' + sound,
      '\x00' + flipped,
      '\x12' + RandomInput(3000, 12),
      '\x00' + sound.left(1000),
  };
  for (const QByteArray& seed : seeds) {
    const auto* data = reinterpret_cast<const uint8_t*>(seed.constData());
    EXPECT_EQ(FuzzCrushExpand(data, static_cast<size_t>(seed.size())), 0);
    EXPECT_EQ(FuzzCrushRoundTrip(data, static_cast<size_t>(seed.size())), 0);
  }
}

// ---- Real texts -------------------------------------------------------------------

TEST(DLLSqshTest, RealTextsRoundTrip) {
  QEL_REQUIRE_SHARED_DATA();
  const QDir dir(TestSupport::SharedDataDir());
  // The first half megabyte of each file keeps the test quick under the
  // sanitizers and still fills the dictionary many times over.
  constexpr qsizetype kCap = 1 << 19;
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray text = file.read(kCap);
    const QByteArray stream = CrushStream(text, 30720, 61440);
    EXPECT_LT(stream.size(), text.size()) << name.toStdString();
    EXPECT_EQ(ExpandCrushStream(stream, 4096, 4096), text) << name.toStdString();
  }
}

// ---- CRC-16 -------------------------------------------------------------------------

TEST(DLLSqshTest, CrcIsCrc16Arc) {
  EXPECT_EQ(crc(QByteArrayView(), 0x1234), 0x1234);
  EXPECT_EQ(crc("123456789", 0), 0xBB3D);
  EXPECT_EQ(crc("123456789", 0xFFFF), 0x4B37);

  // Against the bit-by-bit definition, and continued across pieces.
  auto bitwise = [](const QByteArray& bytes, uint16_t value) {
    for (const char ch : bytes) {
      value ^= static_cast<uint8_t>(ch);
      for (int k = 0; k < 8; ++k)
        value = static_cast<uint16_t>((value & 1) ? (value >> 1) ^ 0xA001 : value >> 1);
    }
    return value;
  };
  const QByteArray data = RandomInput(5000, 9);
  EXPECT_EQ(crc(data, 0x5A5A), bitwise(data, 0x5A5A));
  EXPECT_EQ(crc(data.mid(1234), crc(data.left(1234), 7)), crc(data, 7));
}

TEST(DLLSqshTest, SquashedFilesExpandToTheirBytes) {
  QByteArray text;
  for (int i = 0; text.size() < 100000; ++i) text += QByteArray::number(i * 7919 % 1000) + " and so on; ";
  for (const qsizetype size : {0, 1, 30720, 30721, 100000}) {
    const QByteArray plain = text.left(size);
    const QByteArray squashed = SquashBytes(plain);
    EXPECT_EQ(ExpandSquashedBytes(squashed), std::optional<QByteArray>(plain)) << size;
    // One block per piece of 30720 bytes, each led by its length.
    qsizetype blocks = 0;
    for (qsizetype pos = 0; pos < squashed.size(); ++blocks)
      pos += 2 + (static_cast<uint8_t>(squashed[pos]) | static_cast<uint8_t>(squashed[pos + 1]) << 8);
    EXPECT_EQ(blocks, (size + 30719) / 30720) << size;
  }
  const QByteArray squashed = SquashBytes(text.left(1000));
  EXPECT_FALSE(ExpandSquashedBytes(squashed.left(squashed.size() - 1)).has_value()) << "a block cut short";
  EXPECT_FALSE(ExpandSquashedBytes(QByteArray("\x01", 1)).has_value()) << "a length cut short";
}

namespace {

// A squashed file of one block holding `stream`.
QByteArray OneBlock(const QByteArray& stream) {
  QByteArray file;
  file.append(static_cast<char>(stream.size() & 0xFF));
  file.append(static_cast<char>(stream.size() >> 8));
  return file + stream;
}

TEST(DLLSqshTest, SquashedBlocksThatBreakTheRoomAreRefused) {
  struct Case {
    const char* what;
    QByteArray file;
    TSquashFault fault;
  };
  const QByteArray sound = SquashBytes(MixedInput(40000, 3));
  // A length the file holds but the block room does not.
  QByteArray tooLong = OneBlock(QByteArray(SquashFormat::kBlockLimit + 1, '\x55'));
  const Case cases[] = {
      {"sound", sound, TSquashFault::None},
      {"empty", QByteArray(), TSquashFault::None},
      {"length past the end", sound.left(sound.size() - 1), TSquashFault::Damaged},
      {"half a length", QByteArray("\x01", 1), TSquashFault::Damaged},
      {"block longer than the room", tooLong, TSquashFault::Damaged},
      // One block that expands to more than the room the reader gives it.
      {"overflow", OneBlock(CrushStream(QByteArray(70000, 'a'))), TSquashFault::Overflow},
  };
  for (const Case& c : cases) {
    TSquashFault fault = TSquashFault::Damaged;
    const auto plain = ExpandSquashedBytes(c.file, &fault);
    EXPECT_EQ(fault, c.fault) << c.what;
    EXPECT_EQ(plain.has_value(), c.fault == TSquashFault::None) << c.what;
  }
}

TEST(DLLSqshTest, SquashedFilesOnDisk) {
  ErrorCapture capture;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = dir.filePath("Map.Bmp");
  const QString squashed = dir.filePath("Map.Qel");
  const QByteArray bytes = MixedInput(70000, 5);
  ASSERT_TRUE(TestSupport::WriteAll(picture, bytes));
  const uint32_t stamp = GetFDT(picture);

  ASSERT_TRUE(CrushFile(picture, squashed));
  EXPECT_FALSE(QFile::exists(picture)) << "the picture goes once squashed";
  EXPECT_EQ(GetFDT(squashed), stamp);

  const QString back = dir.filePath("out/Map.Bmp");
  bool writeError = true;
  ASSERT_TRUE(ExpandFile(squashed, back, &writeError)) << "the output's folder is made";
  EXPECT_FALSE(writeError);
  EXPECT_EQ(TestSupport::ReadAll(back), bytes);
  EXPECT_EQ(GetFDT(back), stamp);
  EXPECT_TRUE(QFile::exists(squashed)) << "expanding keeps the squashed file";

  // A damaged file leaves no output behind and is no write error.
  const QString damaged = dir.filePath("Bad.Qel");
  ASSERT_TRUE(TestSupport::WriteAll(damaged, TestSupport::ReadAll(squashed).left(500)));
  EXPECT_FALSE(ExpandFile(damaged, back, &writeError));
  EXPECT_FALSE(writeError);
  EXPECT_FALSE(QFile::exists(back));

  // An output that cannot be written is a write error.
  EXPECT_FALSE(ExpandFile(squashed, dir.filePath("Bad.Qel/inside.Bmp"), &writeError));
  EXPECT_TRUE(writeError);

  // An overflowing block is reported (by its message, which this test's
  // empty message catalogue names only).
  capture.boxes.shown.clear();
  const QString overflow = dir.filePath("Over.Qel");
  ASSERT_TRUE(TestSupport::WriteAll(overflow, OneBlock(CrushStream(QByteArray(70000, 'a')))));
  EXPECT_FALSE(ExpandFile(overflow, back));
  ASSERT_EQ(capture.boxes.shown.size(), 1u) << capture.BoxTexts().join("|").toStdString();
  EXPECT_TRUE(capture.BoxTexts().first().contains("ErrorRestoreCompressionOverflow"));

  EXPECT_FALSE(ExpandFile(QString(), back));
  EXPECT_FALSE(CrushFile(dir.filePath("missing.Bmp"), squashed));
}

TEST(DLLSqshTest, SquashedFileFuzzEntryTakesItsSeeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray sound = SquashBytes(MixedInput(40000, 8));
  QByteArray flipped = sound;
  flipped[100] = static_cast<char>(flipped[100] ^ 0x04);
  const QByteArray seeds[] = {QByteArray(),
                              Bytes({0xFF, 0xFF}),
                              Bytes({0x00, 0xF0, 0x01}),
                              sound,
                              flipped,
                              sound.left(sound.size() / 2),
                              OneBlock(CrushStream(QByteArray(70000, 'a')))};
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(FuzzSquashedFile(reinterpret_cast<const uint8_t*>(seed.constData()),
                               static_cast<size_t>(seed.size())),
              0);
}

}  // namespace
