#include "core/DLLSqsh.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"

using namespace CrushFormat;

namespace {

// Where a call stopped; the next call goes on from there.
enum CrushPoint : uint16_t {
  cpFirstSymbol = 0,  // a new stream: its first symbol
  cpWriteFirst,       // first symbol read, its literal not yet written
  cpStepStart,        // the first symbol of the next code
  cpMatch,            // extending Current
  cpWriteCode,        // Current complete, not yet written
  cpWriteEnd,         // input done, end code not yet written
  cpCrushed,          // stream finished
};

enum ExpandPoint : uint16_t {
  epReadCode = 0,  // the next code
  epWriteString,   // a string (or a repeat) still going out
  epExpanded,      // end code read
};

constexpr TCrushCode Literal(int byte) {
  return static_cast<TCrushCode>(~byte);
}
constexpr uint8_t LiteralByte(TCrushCode code) {
  return static_cast<uint8_t>(~code);
}

// ---- Layout and dictionary bookkeeping, the same on both sides -----------

void ResetModel(TCrushModel& m) {
  m.FlaggedMode = 1;
  m.CodeWidth = 1;
  m.CodeLimit = 2;
  m.HighCode = 0;
  m.WindowCount = 0;
  m.WindowIndex = 0;
  m.ScanPos = 1;
  m.WindowFlags.fill(0);
  // The dictionary is not cleared: an entry is read only once this stream
  // has made it (codes above HighCode are refused, and the least-used scan
  // starts only when every code is made). The chain marks are stamped
  // afresh at each use. A record reused for many short streams so costs
  // next to nothing per stream.
  m.PrevChainChanged = 0;
}

// The steps below work on plain numbers, so that the expander's loop can
// keep them in registers; the model's own fields go through the overloads
// that follow them.

int LimitFor(int width, int flagged) {
  return (1 << width) - (flagged ? 0 : 256);
}

// The window slot takes whether the code was a dictionary code.
inline void CountInWindow(uint8_t* windowFlags, int& windowCount, int& windowIndex, bool dictionaryCode) {
  const int flag = dictionaryCode ? 1 : 0;
  windowCount += flag - windowFlags[windowIndex];
  windowFlags[windowIndex] = static_cast<uint8_t>(flag);
  if (++windowIndex == kWindowSize) windowIndex = 0;
}

// Mostly-dictionary output is cheaper without the per-code flag bit.
inline void ChooseLayout(int windowCount, int& flagged, int width, int& limit) {
  const int wanted = windowCount < kPlainThreshold ? 1 : 0;
  if (wanted != flagged) {
    flagged = wanted;
    limit = LimitFor(width, flagged);
  }
}

// The next free code while the dictionary fills, widening the codes when
// it no longer fits.
inline int NextFreeCode(int& high, int& width, int flagged, int& limit) {
  if (++high >= limit) limit = LimitFor(++width, flagged);
  return high;
}

void CountInWindow(TCrushModel& m, bool dictionaryCode) {
  int count = m.WindowCount, index = m.WindowIndex;
  CountInWindow(m.WindowFlags.data(), count, index, dictionaryCode);
  m.WindowCount = static_cast<uint16_t>(count);
  m.WindowIndex = static_cast<uint16_t>(index);
}

void ChooseLayout(TCrushModel& m) {
  int flagged = m.FlaggedMode, limit = m.CodeLimit;
  ChooseLayout(m.WindowCount, flagged, m.CodeWidth, limit);
  m.FlaggedMode = static_cast<uint16_t>(flagged);
  m.CodeLimit = static_cast<uint16_t>(limit);
}

// Whether `code` lies on the prefix chain of `from` (from itself included).
// The dictionary never holds a cycle (LeastUsedCode sees to that), so the
// walk ends; the bound only keeps a broken record from hanging us.
bool OnChain(const TCrushModel& m, TCrushCode from, int code) {
  int steps = 0;
  for (TCrushCode p = from; p > 0 && steps < kMaxCode; p = m.Entries[p].Prefix, ++steps) {
    if (p == code) return true;
  }
  return false;
}

// The least-used choice made again with the chain of `prefix` left out, over
// the codes the scan visited: those after `from` up to `stop`, wrapping from
// kMaxCode to 1. Their counts have been counted down once already (0 went
// round to 255), which the comparison undoes. 0 when every visited code is
// on the chain.
int LeastUsedOffChain(TCrushModel& m, int from, int stop, TCrushCode prefix) {
  if (++m.ChainStamp == 0) {
    m.ChainMark.fill(0);
    m.ChainStamp = 1;
  }
  int steps = 0;
  for (TCrushCode p = prefix; p > 0 && steps < kMaxCode; p = m.Entries[p].Prefix, ++steps)
    m.ChainMark[p] = m.ChainStamp;
  int candidate = 0;
  int smallest = 256;
  int code = from;
  do {
    code = code == kMaxCode ? 1 : code + 1;
    const uint8_t count = static_cast<uint8_t>(m.UseCount[code] + 1);
    if (count < smallest && m.ChainMark[code] != m.ChainStamp) {
      smallest = count;
      candidate = code;
    }
  } while (code != stop);
  return candidate;
}

// Lane i of row n is 0xFF for i < n.
alignas(16) constexpr auto kLeading = [] {
  std::array<std::array<uint8_t, 16>, 17> rows{};
  for (int n = 0; n <= 16; ++n)
    for (int i = 0; i < n; ++i) rows[n][i] = 0xFF;
  return rows;
}();

// The scan over codes first..last (in order): each count is counted down,
// and the scan stops at the code whose count has just reached 0. Counts only
// reach 0 where a scan stops, so until it stops it passes counts of 2 or
// more and the odd 0 left by an earlier stop; the first 0 it passes (`zero`,
// when still 0) is the least count it can see, else the stopping code's 1
// is. Returns the stopping code, or 0 when it went through. Sixteen counts
// at a time.
int ScanCounts(uint8_t* counts, int first, int last, int& zero) {
  int code = first;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(1);
  for (; last - code >= 15; code += 16) {
    uint8_t* const at = counts + code;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Lanes of count 0 or 1: min(v, 1) == v.
    const int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, one), v));
    if (low == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(v, one));
      continue;
    }
    const int ones = _mm_movemask_epi8(_mm_cmpeq_epi8(v, one));
    const int visited = ones != 0 ? std::countr_zero(static_cast<unsigned>(ones)) + 1 : 16;
    const int zeros = low & ~ones & ((1 << visited) - 1);
    if (zero == 0 && zeros != 0) zero = code + std::countr_zero(static_cast<unsigned>(zeros));
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLeading[visited].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(v, _mm_and_si128(one, keep)));
    if (ones != 0) return code + visited - 1;
  }
#endif
  for (; code <= last; ++code) {
    const uint8_t count = counts[code];
    if (count == 0 && zero == 0) zero = code;
    counts[code] = static_cast<uint8_t>(count - 1);
    if (count == 1) return code;  // its count has just reached 0
  }
  return 0;
}

// Most scans stop within the sixteen codes after `from`, at a count of 1
// with no 0 before it: that scan, done in one step of sixteen counts.
// Returns the code it stopped at, or 0 (and nothing counted down) when the
// scan goes on further or finds a 0 first.
inline int QuickScan(uint8_t* counts, int from) {
#if defined(__SSE2__)
  if (from + 16 > kMaxCode) return 0;
  uint8_t* const at = counts + from + 1;
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i one = _mm_set1_epi8(1);
  const unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, one), v)));
  const unsigned ones = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, one)));
  // The first count of 0 or 1 must be a 1.
  if ((low & (0u - low) & ones) == 0) return 0;
  const int visited = std::countr_zero(ones) + 1;
  const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(kLeading[visited].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(v, _mm_and_si128(one, keep)));
  return from + visited;
#else
  (void)counts;
  (void)from;
  return 0;
#endif
}

// Once the dictionary is full, the least-used scan picks the code to reuse:
// it visits the codes after ScanPos in order, wrapping from kMaxCode to 1,
// counts each down by one and stops at the first whose count has just
// reached 0, or back at ScanPos; the first visited code of least count is
// taken. The codes of the new entry's own prefix chain may not be taken:
// reusing one would make the entry part of its own string, and a stream that
// walks it could never be expanded. They are still visited (counted down,
// and may end the scan), so the choice is the plain least-used one in every
// case where that choice was safe. Returns 0 when every visited code was on
// the chain; no entry is made then. `current` is the code just written
// (compressor) or read (expander).
int LeastUsedCode(TCrushModel& m, TCrushCode prefix, TCrushCode current) {
  uint8_t* const counts = m.UseCount.data();
  const int from = m.ScanPos;
  int zero = 0;
  int stop = QuickScan(counts, from);
  if (stop == 0) {
    stop = from < kMaxCode ? ScanCounts(counts, from + 1, kMaxCode, zero) : 0;
    if (stop == 0) stop = ScanCounts(counts, 1, from, zero);
  }
  int candidate = zero != 0 ? zero : stop;
  int smallest = zero != 0 ? 0 : 1;
  if (candidate == 0) {
    // A whole round past counts of 2 or more, each now one less: the first
    // of the least.
    stop = from;
    int code = from;
    smallest = 256;
    do {
      code = code == kMaxCode ? 1 : code + 1;
      if (counts[code] + 1 < smallest) {
        smallest = counts[code] + 1;
        candidate = code;
      }
    } while (code != stop);
  }
  m.ScanPos = static_cast<uint16_t>(stop);
  // The prefix's chain was used in the previous step: its counts are 3 or
  // more, unless the previous reuse changed the chain. Only a choice that
  // could be on it is checked, and only then is the choice made again
  // without the chain.
  if (candidate != 0 && (m.PrevChainChanged || smallest >= 3) && OnChain(m, prefix, candidate)) {
    candidate = LeastUsedOffChain(m, from, stop, prefix);
    smallest = candidate != 0 ? static_cast<uint8_t>(counts[candidate] + 1) : 0;
  }
  // Reusing a code of this step's own chain changes that chain, which is the
  // next step's prefix chain. Those codes were all used in this step, so
  // their counts were 4 when the scan came to them (`smallest` is the count
  // the taken code had before the scan: reading it back from the counts
  // just written sixteen at a time would stall).
  m.PrevChainChanged = candidate != 0 && smallest == 4 && OnChain(m, current, candidate);
  return candidate;
}

// The code for the entry (prefix, next byte): the next free one while there
// is one, widening the codes when it no longer fits, else a reused one.
int NewEntryCode(TCrushModel& m, TCrushCode prefix, TCrushCode current) {
  if (m.HighCode == kMaxCode) return LeastUsedCode(m, prefix, current);
  int high = m.HighCode, width = m.CodeWidth, limit = m.CodeLimit;
  NextFreeCode(high, width, m.FlaggedMode, limit);
  m.HighCode = static_cast<uint16_t>(high);
  m.CodeWidth = static_cast<uint16_t>(width);
  m.CodeLimit = static_cast<uint16_t>(limit);
  return high;
}

void SetEntry(TCrushModel& m, int code, TCrushCode prefix, uint8_t suffix) {
  m.Entries[code] = {prefix, suffix, static_cast<uint8_t>(suffix == kEscape ? 1 : 0)};
  m.UseCount[code] = 2;
}

// ---- Compressor ------------------------------------------------------------

uint32_t KeyOf(TCrushCode code, int symbol) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(code)) << 8) | static_cast<uint32_t>(symbol);
}

uint32_t BucketOf(uint32_t key) {
  return (key * 0x9E3779B1u) >> (32 - kHashBits);
}

TCrushCode FindEntry(const TCrushState& s, TCrushCode code, int symbol) {
  const uint32_t key = KeyOf(code, symbol);
  for (TCrushCode e = s.HashHead[BucketOf(key)]; e != 0; e = s.Slots[e].Next) {
    if (s.Slots[e].Key == key) return e;
  }
  return 0;
}

// Entries go in at the head of their bucket, so of two entries with the same
// pair the newer is found; any look-up that keeps that rule gives the same
// stream.
void AddEntry(TCrushState& s, TCrushCode prefix, uint8_t suffix) {
  TCrushModel& m = s.Model;
  const bool reused = m.HighCode == kMaxCode;
  const int code = NewEntryCode(m, prefix, s.Current);
  if (code == 0) return;
  if (reused) {
    TCrushCode* link = &s.HashHead[BucketOf(s.Slots[code].Key)];
    while (*link != 0 && *link != code) link = &s.Slots[*link].Next;
    if (*link == code) *link = s.Slots[code].Next;
  }
  SetEntry(m, code, prefix, suffix);
  const uint32_t key = KeyOf(prefix, suffix);
  TCrushCode& head = s.HashHead[BucketOf(key)];
  s.Slots[code] = {key, head};
  head = static_cast<TCrushCode>(code);
}

constexpr int kNeedInput = -1;      // the input block is used up, more may come
constexpr int kNoMoreSymbols = -2;  // the final input is used up

// One call's view of the compressor: the input being read, the output being
// filled, and the run-length stage that turns bytes into symbols.
struct CrushCall {
  TCrushState& s;
  const uint8_t* in;
  int inPos;
  int inLen;
  bool final;
  uint8_t* out;
  int outPos;
  int outLen;
  uint64_t bits;
  int bitCount;

  int Room() const { return outLen - outPos; }

  void Put(uint32_t value, int width) {
    bits |= static_cast<uint64_t>(value) << bitCount;
    bitCount += width;
    while (bitCount >= 8) {
      out[outPos++] = static_cast<uint8_t>(bits);
      bits >>= 8;
      bitCount -= 8;
    }
  }

  // Codes go out lowest bit first; 0 is the end code in either layout.
  void PutCode(TCrushCode code) {
    const TCrushModel& m = s.Model;
    if (m.FlaggedMode) {
      if (code < 0)
        Put(static_cast<uint32_t>(LiteralByte(code)) << 1, 9);
      else
        Put((static_cast<uint32_t>(code) << 1) | 1u, m.CodeWidth + 1);
    } else {
      Put(code < 0 ? 255u - LiteralByte(code) : static_cast<uint32_t>(code) + 256u, m.CodeWidth);
    }
  }

  void FlushRun() {
    // The run's first byte has gone out already; the pending symbols are
    // kept last-first so that Pop takes them from the end.
    const uint16_t run = s.RunCount;
    s.RunCount = 0;
    if (run >= 4) {
      s.Queue[1] = kEscape;
      s.Queue[0] = static_cast<uint8_t>(run);
      s.QueueCount = 2;
    } else {
      s.Queue[0] = s.Queue[1] = s.LastByte;
      s.QueueCount = static_cast<uint8_t>(run - 1);
    }
  }

  int Pop() { return s.Queue[--s.QueueCount]; }

  // The next symbol of the run-length stage.
  int NextSymbol() {
    if (s.QueueCount != 0) return Pop();
    for (;;) {
      if (inPos == inLen) {
        if (!final) return kNeedInput;
        if (s.RunCount == 0) return kNoMoreSymbols;
        FlushRun();
        return Pop();
      }
      const uint8_t b = in[inPos];
      if (s.RunCount != 0) {
        if (b != s.LastByte) {
          FlushRun();  // b is read again after the run's symbols
          return Pop();
        }
        ++inPos;
        if (++s.RunCount == kMaxRun) {
          FlushRun();
          s.HaveLast = 0;  // the next equal byte goes out as itself
          return Pop();
        }
        continue;
      }
      ++inPos;
      if (b == kEscape) {
        s.Queue[0] = 0;
        s.QueueCount = 1;
        s.HaveLast = 0;
        return kEscape;
      }
      if (s.HaveLast && b == s.LastByte) {
        s.RunCount = 2;
        continue;
      }
      s.LastByte = b;
      s.HaveLast = 1;
      return b;
    }
  }
};

// ---- Expander --------------------------------------------------------------

struct ExpandCall {
  TExpandState& s;
  const uint8_t* in;
  int inPos;
  int inLen;
  uint8_t* out;
  int outPos;
  int outLen;
  uint64_t bits;
  int bitCount;

  // At least `width` bits (at most 14) in the buffer, false when the input
  // ran out first. Whole bytes only: eight at a time while eight are left,
  // so the buffer is topped up once every few codes, else one by one.
  bool Need(int width) {
    if (bitCount >= width) return true;
    if (inLen - inPos >= 8) {
      uint64_t word;
      std::memcpy(&word, in + inPos, sizeof word);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      const int bytes = (63 - bitCount) >> 3;
      bits |= (word & ((uint64_t{1} << (bytes * 8)) - 1u)) << bitCount;
      inPos += bytes;
      bitCount += bytes * 8;
      return true;
    }
    while (bitCount < width) {
      if (inPos == inLen) return false;
      bits |= static_cast<uint64_t>(in[inPos++]) << bitCount;
      bitCount += 8;
    }
    return true;
  }

  uint32_t Take(int width) {
    const uint32_t value = static_cast<uint32_t>(bits) & ((1u << width) - 1u);
    bits >>= width;
    bitCount -= width;
    return value;
  }

  // Whole bytes read ahead and not used go back to the caller's input, as
  // if they had never been read.
  void GiveBackUnread() {
    while (bitCount >= 8 && inPos > 0) {
      --inPos;
      bitCount -= 8;
    }
    bits &= (uint64_t{1} << bitCount) - 1u;
  }

  // Writes the pending repeat and string through the run-length expander;
  // false when the output filled first.
  bool Drain() {
    for (;;) {
      if (s.RepeatLeft != 0) {
        const int n = std::min<int>(s.RepeatLeft, outLen - outPos);
        std::fill_n(out + outPos, n, s.LastOut);
        outPos += n;
        s.RepeatLeft = static_cast<uint8_t>(s.RepeatLeft - n);
        if (s.RepeatLeft != 0) return false;
      }
      // Plain bytes straight through while there is room for them.
      int depth = s.StackDepth;
      if (!s.EscapeHeld) {
        const uint8_t* const stack = s.Stack.data();
        uint8_t* const to = out + outPos;
        const int most = std::min(depth, outLen - outPos);
        int n = 0;
        while (n < most && stack[depth - 1 - n] != kEscape) {
          to[n] = stack[depth - 1 - n];
          ++n;
        }
        if (n != 0) s.LastOut = to[n - 1];
        outPos += n;
        depth -= n;
      }
      s.StackDepth = static_cast<uint16_t>(depth);
      if (depth == 0) return true;
      if (outPos == outLen) return false;
      const uint8_t symbol = s.Stack[--s.StackDepth];
      if (s.EscapeHeld) {
        s.EscapeHeld = 0;
        if (symbol == 0)
          out[outPos++] = kEscape;  // an escaped 0x90 does not become LastOut
        else
          s.RepeatLeft = static_cast<uint8_t>(symbol - 1);
      } else {
        s.EscapeHeld = 1;  // symbol is 0x90: the next symbol says what it means
      }
    }
  }
};

// What reading one code came to: the end code, damage, input short of a
// whole code, the string written out, or the string on the stack (it holds
// an escape, or the output has no room for it).
enum class CodeResult { Starved, End, Damaged, Written, Stacked };

// Down the chain from `code` to its literal, the string's bytes onto the
// stack last first; the true length, or 0 for a chain too long to be sound.
int StackString(TExpandState& s, TCrushCode code) {
  const TCrushModel::TCrushEntry* const entries = s.Model.Entries.data();
  uint8_t* const counts = s.Model.UseCount.data();
  uint8_t* const stack = s.Stack.data();
  int depth = 0;
  TCrushCode p = code;
  while (p > 0) {
    if (depth == kMaxCode) return 0;  // a cycle; cannot come from crush
    const TCrushModel::TCrushEntry entry = entries[p];
    stack[depth++] = entry.Suffix;
    counts[p] = 4;
    p = entry.Prefix;
  }
  stack[depth++] = LiteralByte(p);
  s.StackDepth = static_cast<uint16_t>(depth);
  return depth;
}

// ---- Whole strings: kept for short entries, and trusted while no code of
// their chain has been assigned again since.

using TWholeString = TExpandState::TWholeString;
constexpr int kWholeChain = TExpandState::kWholeChain;
constexpr int kWholeLength = kWholeChain + 1;  // longest string kept whole
constexpr uint8_t kWhole = TExpandState::kWhole;
constexpr uint8_t kEscaped = TExpandState::kEscaped;

// Whether `whole` holds: kept whole, with no escape in it unless `escapes`,
// and no code of its chain reused since it was kept. No code is reused
// while the dictionary fills (kFilling), and then the flags tell it all.
template <bool kFilling = false>
bool WholeHolds(const TExpandState& s, const TWholeString& whole, bool escapes) {
  uint32_t newest = 0;
  if constexpr (!kFilling)
    for (int i = 1; i < kWholeChain; ++i) newest = std::max(newest, s.AssignedAt[whole.Chain[i]]);
  const uint8_t allowed = escapes ? kEscaped : 0;
  return (whole.Flags | allowed) == (kWhole | allowed) && newest <= whole.Made;
}

// The stamps start again before they could wrap in the next `reuses`
// reuses, every whole string dropped with them.
void RoomForStamps(TExpandState& s, uint32_t reuses) {
  if (s.Stamp <= UINT32_MAX - reuses) return;
  s.Stamp = 0;
  s.AssignedAt.fill(0);
  for (TWholeString& whole : s.Whole) whole.Flags = 0;
}

// `code` is assigned again: its stamp moves on.
void StampReused(TExpandState& s, int code) {
  RoomForStamps(s, 1);
  s.AssignedAt[code] = ++s.Stamp;
}

// The record of `code`, built on the whole string of its prefix (`from`,
// `length` bytes, at most kWholeChain): the prefix's chain behind the code,
// its bytes and the suffix, made at `stamp`.
inline void ExtendWhole(TWholeString& whole, const TWholeString& from, int code, int length, uint8_t suffix,
                        uint32_t stamp) {
#if defined(__SSE2__)
  // The chain moved one place on and the code put in front, in one go.
  static_assert(sizeof(whole.Chain) == 16 && offsetof(TWholeString, Chain) == 0);
  const __m128i chain = _mm_load_si128(reinterpret_cast<const __m128i*>(from.Chain.data()));
  _mm_store_si128(reinterpret_cast<__m128i*>(whole.Chain.data()),
                  _mm_insert_epi16(_mm_slli_si128(chain, 2), code, 0));
#else
  whole.Chain[0] = static_cast<uint16_t>(code);
  for (int i = 1; i < kWholeChain; ++i) whole.Chain[i] = from.Chain[i - 1];
#endif
  whole.Bytes = from.Bytes;
  whole.Bytes[length] = suffix;
  whole.Flags = static_cast<uint8_t>(from.Flags | (suffix == kEscape ? kEscaped : 0));
  whole.Length = static_cast<uint16_t>(length + 1);
  whole.Made = stamp;
}

// The record of the new entry `code` (prefix, suffix). It is kept whole when
// its prefix is a literal, or a string of `prefixLength` bytes that is still
// whole (`prefixWhole`) and short enough.
void MakeEntry(TExpandState& s, int code, TCrushCode prefix, int prefixLength, bool prefixWhole,
               uint8_t suffix) {
  TWholeString& whole = s.Whole[code];
  if (prefix < 0) {
    whole.Chain = {};
    whole.Chain[0] = static_cast<uint16_t>(code);
    whole.Bytes[0] = LiteralByte(prefix);
    whole.Bytes[1] = suffix;
    whole.Flags =
        static_cast<uint8_t>(kWhole | (suffix == kEscape || LiteralByte(prefix) == kEscape ? kEscaped : 0));
    whole.Length = 2;
    whole.Made = s.Stamp;
  } else if (prefixWhole && prefixLength < kWholeLength) {
    ExtendWhole(whole, s.Whole[prefix], code, prefixLength, suffix, s.Stamp);
  } else {
    whole.Flags = 0;
    whole.Length = static_cast<uint16_t>(prefixLength + 1);
  }
}

// After a walk: `code`'s string (its `length` bytes last first in `stack`,
// or first first in `string`) is kept whole again when it fits.
void RemakeWhole(TExpandState& s, int code, int length, const uint8_t* stack, const uint8_t* string) {
  TWholeString& whole = s.Whole[code];
  whole.Length = static_cast<uint16_t>(length);
  if (length > kWholeLength) return;
  whole.Chain = {};
  int i = 0;
  for (TCrushCode p = static_cast<TCrushCode>(code); p > 0; p = s.Model.Entries[p].Prefix)
    whole.Chain[i++] = static_cast<uint16_t>(p);
  uint8_t escaped = 0;
  for (int k = 0; k < length; ++k) {
    whole.Bytes[k] = string ? string[k] : stack[length - 1 - k];
    escaped |= whole.Bytes[k] == kEscape ? kEscaped : 0;
  }
  whole.Flags = static_cast<uint8_t>(kWhole | escaped);
  whole.Made = s.Stamp;
}

// Writes the string of `code`, `length` bytes as its record says, at `at`
// from its end down, counting every code of its chain as used. While the
// dictionary fills (kFilling) only `code` itself needs counting: no code has
// been reused yet, so each code below it on the chain is the prefix of an
// entry, made just after that code was read; its count went to 4 then and
// stays there until the least-used scan starts. Its first
// kWholeLength bytes are most often a whole string of their own, copied in
// one go. Returns the string's first byte, or -1 when the walk did not come
// to the literal just at the string's start (the length was out of date);
// `escape` is set when a byte of it is the run-length escape.
template <bool kFilling = false>
int WalkString(TExpandState& s, TCrushCode code, int length, uint8_t* at, bool& escape) {
  TCrushModel& m = s.Model;
  uint8_t* q = at + length;
  uint8_t escaped = 0;
  TCrushCode p = code;
  const auto step = [&] {
    const TCrushModel::TCrushEntry entry = m.Entries[p];
    *--q = entry.Suffix;
    escaped |= entry.IsEscape;
    if constexpr (!kFilling) m.UseCount[p] = 4;
    p = entry.Prefix;
  };
  if constexpr (kFilling) m.UseCount[code] = 4;
  while (p > 0 && q > at + kWholeLength) step();
  int first;
  if (const TWholeString& rest = s.Whole[p > 0 ? p : 0];
      p > 0 && q == at + kWholeLength && rest.Length == kWholeLength && WholeHolds<kFilling>(s, rest, true)) {
    std::memcpy(at, rest.Bytes.data(), kWholeLength);
    if constexpr (!kFilling)
      for (int i = 0; i < kWholeChain; ++i) m.UseCount[rest.Chain[i]] = 4;
    escaped |= rest.Flags & kEscaped;
    first = rest.Bytes[0];
  } else {
    while (p > 0 && q != at + 1) step();
    if (p > 0 || q != at + 1) return -1;
    first = LiteralByte(p);
    *at = static_cast<uint8_t>(first);
  }
  escape = escaped != 0 || first == kEscape;
  return first;
}

// After every code but the first, as the compressor does after writing it:
// the window, the layout and the new entry (the previous code and the first
// byte of this one). Returns whether this code's string stays whole for the
// next entry: a reused code may lie on its chain.
bool AfterCode(TExpandState& s, TCrushCode code, uint8_t first, bool codeWhole) {
  TCrushModel& m = s.Model;
  CountInWindow(m, code > 0);
  ChooseLayout(m);
  const bool reused = m.HighCode == kMaxCode;
  const int entry = NewEntryCode(m, s.PrevCode, code);
  if (entry != 0) {
    if (reused) StampReused(s, entry);
    SetEntry(m, entry, s.PrevCode, first);
    MakeEntry(s, entry, s.PrevCode, s.PrevLength, s.PrevWhole, first);
  }
  return codeWhole && !m.PrevChainChanged;
}

// Reads one code and writes its string, keeping the dictionary in step with
// the compressor. Every code's chain is walked (each entry on it counts as
// used); where it can, the walk writes the string straight into the output
// from its end, taking its length from the entry.
CodeResult ReadCode(ExpandCall& c) {
  TExpandState& s = c.s;
  TCrushModel& m = s.Model;
  TCrushCode code;
  if (m.FlaggedMode) {
    if (!c.Need(1)) return CodeResult::Starved;
    const int width = (c.bits & 1u) ? m.CodeWidth + 1 : 9;
    if (!c.Need(width)) return CodeResult::Starved;
    const uint32_t value = c.Take(width);
    code = (value & 1u) ? static_cast<TCrushCode>(value >> 1) : Literal(static_cast<int>(value >> 1));
  } else {
    if (!c.Need(m.CodeWidth)) return CodeResult::Starved;
    const uint32_t value = c.Take(m.CodeWidth);
    code = value < 256 ? Literal(static_cast<int>(255 - value)) : static_cast<TCrushCode>(value - 256);
  }
  if (code == 0) return CodeResult::End;
  // The compressor only writes codes it has defined.
  if (code > static_cast<int>(m.HighCode)) return CodeResult::Damaged;

  CodeResult result = CodeResult::Stacked;
  uint8_t first = 0;
  int length = 0;
  bool codeWhole = true;
  const int room = c.outLen - c.outPos;
  uint8_t* const start = c.out + c.outPos;
  if (code < 0) {
    first = LiteralByte(code);
    length = 1;
    if (!s.EscapeHeld && first != kEscape && room != 0) {
      *start = first;
      s.LastOut = first;
      ++c.outPos;
      result = CodeResult::Written;
    } else {
      s.Stack[0] = first;
      s.StackDepth = 1;
    }
  } else if (const TWholeString& whole = s.Whole[code]; WholeHolds(s, whole, true)) {
    // Every code of the chain counts as used; the unused slots hold 0, whose
    // count nothing reads.
    uint8_t* const counts = m.UseCount.data();
    for (int i = 0; i < kWholeChain; ++i) counts[whole.Chain[i]] = 4;
    length = whole.Length;
    first = whole.Bytes[0];
    if (!s.EscapeHeld && !(whole.Flags & kEscaped) && room >= 16) {
      // Sixteen bytes in one go; those past the string are overwritten later.
      std::memcpy(start, whole.Bytes.data(), 16);
      c.outPos += length;
      s.LastOut = whole.Bytes[length - 1];
      result = CodeResult::Written;
    } else {
      for (int i = 0; i < length; ++i) s.Stack[i] = whole.Bytes[length - 1 - i];
      s.StackDepth = static_cast<uint16_t>(length);
    }
  } else {
    // Straight into the output where it fits, else (or when its length was
    // out of date) onto the stack.
    length = whole.Length;
    bool escape = false;
    const int walked =
        !s.EscapeHeld && length >= 2 && length <= room ? WalkString(s, code, length, start, escape) : -1;
    if (walked >= 0) {
      first = static_cast<uint8_t>(walked);
      RemakeWhole(s, code, length, nullptr, start);
      if (!escape) {
        c.outPos += length;
        s.LastOut = start[length - 1];
        result = CodeResult::Written;
      } else {
        // The run-length expander has to see these symbols.
        for (int i = 0; i < length; ++i) s.Stack[i] = start[length - 1 - i];
        s.StackDepth = static_cast<uint16_t>(length);
      }
    } else {
      length = StackString(s, code);
      if (length == 0) return CodeResult::Damaged;
      first = s.Stack[length - 1];
      RemakeWhole(s, code, length, s.Stack.data(), nullptr);
    }
    codeWhole = length <= kWholeLength;
  }

  if (s.PrevCode != 0) codeWhole = AfterCode(s, code, first, codeWhole);
  s.PrevCode = code;
  s.PrevLength = static_cast<uint16_t>(length);
  s.PrevWhole = codeWhole ? 1 : 0;
  return result;
}

// The bulk of a stream: codes read and their strings written one after
// another, with the reading and the layout in locals, while the input holds
// a refill and the output room for a whole string. It stops before a code
// ReadCode must see: the end code, damage, an escape, a string that does not
// fit or whose kept length is out of date. Two loops: while the dictionary
// fills (new codes, widening; nothing is reused, so no stamp is read) and
// once it is full (reused codes, which are stamped; the width then stays).
// doc/CrushExpanderSpeed.md says where its time goes and what has been tried.
template <bool kFull>
void ExpandRunIn(ExpandCall& c) {
  TExpandState& s = c.s;
  TCrushModel& m = s.Model;
  // A refill reads eight bytes, and a whole string is copied sixteen at a
  // time.
  if (c.inLen < 8 || c.outLen < 16) return;
  const uint8_t* ip = c.in + c.inPos;
  const uint8_t* const ipLast = c.in + c.inLen - 8;
  uint8_t* op = c.out + c.outPos;
  uint8_t* const opLast = c.out + c.outLen - 16;
  uint8_t* const opEnd = c.out + c.outLen;
  uint64_t bits = c.bits;
  int bitCount = c.bitCount;
  TCrushCode prevCode = s.PrevCode;
  int prevLength = s.PrevLength;
  // The next entry is built on the previous code's whole string.
  bool prevExtends = prevCode > 0 && s.PrevWhole && prevLength < kWholeLength;
  int flagged = m.FlaggedMode;
  // A full dictionary has widened the codes to their widest: 7935 is past
  // every narrower limit in either layout, and the width never shrinks.
  int width = kFull ? kMaxCodeWidth : m.CodeWidth;
  int limit = m.CodeLimit;
  int high = m.HighCode;
  int windowCount = m.WindowCount;
  int windowIndex = m.WindowIndex;
  bool chainChanged = m.PrevChainChanged;
  // A code is at least a byte of output, so this call reuses fewer codes
  // than it has room.
  RoomForStamps(s, static_cast<uint32_t>(c.outLen));

  while (op <= opLast && (kFull || high < kMaxCode)) {
    if (bitCount < kMaxCodeWidth + 1) {
      if (ip > ipLast) break;
      uint64_t word;
      std::memcpy(&word, ip, sizeof word);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      const int bytes = (63 - bitCount) >> 3;
      bits |= (word & ((uint64_t{1} << (bytes * 8)) - 1u)) << bitCount;
      ip += bytes;
      bitCount += bytes * 8;
    }
    TCrushCode code;
    int used;
    if (!flagged) {
      // 255 - b for a literal b is ~b + 256, so one subtraction serves both.
      used = width;
      code = static_cast<TCrushCode>(static_cast<int>(bits & ((1u << width) - 1u)) - 256);
    } else if (bits & 1u) {
      used = width + 1;
      code = static_cast<TCrushCode>((bits >> 1) & ((1u << width) - 1u));
    } else {
      used = 9;
      code = Literal(static_cast<int>((bits >> 1) & 0xFFu));
    }
    if (code == 0 || code > (kFull ? kMaxCode : high)) break;
    uint8_t first;
    int length;
    bool extends;  // the next entry can be built on this string
    uint8_t* const at = op;
    if (code < 0) {
      first = LiteralByte(code);
      if (first == kEscape) break;
      *at = first;
      length = 1;
      extends = false;
    } else {
      const TWholeString& w = s.Whole[code];
      length = w.Length;
      if (WholeHolds<!kFull>(s, w, false)) {
        first = w.Bytes[0];
        std::memcpy(at, w.Bytes.data(), 16);
        // While the dictionary fills, the rest of the chain counts as used
        // already (see WalkString).
        if constexpr (kFull)
          for (int i = 0; i < kWholeChain; ++i) m.UseCount[w.Chain[i]] = 4;
        else
          m.UseCount[code] = 4;
        extends = length < kWholeLength;
      } else {
        if (length < 2 || length > opEnd - op) break;
        // Anything else is ReadCode's; the counts set are set again there.
        bool escape;
        const int walked = WalkString<!kFull>(s, code, length, at, escape);
        if (walked < 0 || escape) break;
        first = static_cast<uint8_t>(walked);
        if (length <= kWholeLength) RemakeWhole(s, code, length, nullptr, at);
        extends = length < kWholeLength;
      }
    }
    bits >>= used;
    bitCount -= used;
    op += length;

    CountInWindow(m.WindowFlags.data(), windowCount, windowIndex, code > 0);
    ChooseLayout(windowCount, flagged, width, limit);
    int entry;
    if constexpr (!kFull) {
      entry = NextFreeCode(high, width, flagged, limit);
    } else {
      // The plain least-used choice stands unless the previous reuse changed
      // the prefix's chain; else the whole choice is made with the model.
      entry = chainChanged ? 0 : QuickScan(m.UseCount.data(), m.ScanPos);
      if (entry != 0) {
        m.ScanPos = static_cast<uint16_t>(entry);
      } else {
        m.PrevChainChanged = chainChanged;
        entry = LeastUsedCode(m, prevCode, code);
        chainChanged = m.PrevChainChanged;
        extends = extends && !chainChanged;
      }
      if (entry != 0) s.AssignedAt[entry] = ++s.Stamp;
    }
    if (entry != 0) {
      m.Entries[entry] = {prevCode, first, static_cast<uint8_t>(first == kEscape ? 1 : 0)};
      m.UseCount[entry] = 2;
      if (prevExtends)
        ExtendWhole(s.Whole[entry], s.Whole[prevCode], entry, prevLength, first, s.Stamp);
      else
        MakeEntry(s, entry, prevCode, prevLength, false, first);
    }
    prevCode = code;
    prevLength = length;
    prevExtends = extends;
  }

  // Every string written here went out as it stands.
  if (op != c.out + c.outPos) s.LastOut = op[-1];
  c.inPos = static_cast<int>(ip - c.in);
  c.outPos = static_cast<int>(op - c.out);
  c.bits = bits;
  c.bitCount = bitCount;
  s.PrevCode = prevCode;
  s.PrevLength = static_cast<uint16_t>(prevLength);
  s.PrevWhole = prevExtends ? 1 : 0;
  m.FlaggedMode = static_cast<uint16_t>(flagged);
  m.PrevChainChanged = chainChanged;
  m.WindowCount = static_cast<uint16_t>(windowCount);
  m.WindowIndex = static_cast<uint16_t>(windowIndex);
  m.CodeWidth = static_cast<uint16_t>(width);
  m.CodeLimit = static_cast<uint16_t>(limit);
  m.HighCode = static_cast<uint16_t>(high);
}

// ExpandRunIn from where ReadCode left off, unless a string or repeat is
// still going out.
void ExpandRun(ExpandCall& c) {
  const TExpandState& s = c.s;
  if (s.PrevCode == 0 || s.EscapeHeld || s.RepeatLeft != 0 || s.StackDepth != 0) return;
  if (s.Model.HighCode < kMaxCode) ExpandRunIn<false>(c);
  if (s.Model.HighCode == kMaxCode) ExpandRunIn<true>(c);
}

}  // namespace

void initCrush(TCrushState& work) {
  work.ResumePoint = cpFirstSymbol;
  work.PendingByte = 0;
  work.BitPos = 0;
  work.Current = 0;
  work.PrevCode = 0;
  work.FirstByte = 0;
  work.LastByte = 0;
  work.HaveLast = 0;
  work.RunCount = 0;
  work.QueueCount = 0;
  work.Queue.fill(0);
  work.HeldSymbol = -1;
  work.InputEnded = 0;
  ResetModel(work.Model);
  work.HashHead.fill(0);
}

bool crush(const uint8_t* input, uint16_t& inputCount, uint8_t* output, uint16_t& outputCount,
           TCrushState& work, bool final) {
  CrushCall c{work, input, 0, inputCount, final, output, 0, outputCount, work.PendingByte, work.BitPos};
  TCrushState& s = work;
  bool finished = false;
  for (bool going = true; going;) {
    switch (s.ResumePoint) {
      case cpFirstSymbol: {
        const int symbol = c.NextSymbol();
        if (symbol == kNeedInput) {
          going = false;
          break;
        }
        if (symbol == kNoMoreSymbols) {
          s.ResumePoint = cpWriteEnd;
          break;
        }
        s.Current = Literal(symbol);
        s.ResumePoint = cpWriteFirst;
        [[fallthrough]];
      }
      case cpWriteFirst:
        if (c.Room() < kCodeRoom) {
          going = false;
          break;
        }
        // The first symbol is a flagged literal, adds no entry and is not
        // counted in the window.
        c.Put(static_cast<uint32_t>(LiteralByte(s.Current)) << 1, 9);
        s.ResumePoint = cpStepStart;
        [[fallthrough]];
      case cpStepStart: {
        int symbol = s.HeldSymbol;
        s.HeldSymbol = -1;
        if (symbol < 0) symbol = c.NextSymbol();
        if (symbol == kNeedInput) {
          going = false;
          break;
        }
        if (symbol == kNoMoreSymbols) {
          s.ResumePoint = cpWriteEnd;
          break;
        }
        s.PrevCode = s.Current;
        s.FirstByte = static_cast<uint8_t>(symbol);
        s.Current = Literal(symbol);
        s.ResumePoint = cpMatch;
        [[fallthrough]];
      }
      case cpMatch: {
        int symbol;
        TCrushCode next = 0;
        for (;;) {
          symbol = c.NextSymbol();
          if (symbol < 0) break;
          next = FindEntry(s, s.Current, symbol);
          if (next == 0) break;
          s.Current = next;
          s.Model.UseCount[next] = 4;
        }
        if (symbol == kNeedInput) {
          going = false;
          break;
        }
        if (symbol == kNoMoreSymbols)
          s.InputEnded = 1;
        else
          s.HeldSymbol = static_cast<int16_t>(symbol);
        CountInWindow(s.Model, s.Current > 0);
        s.ResumePoint = cpWriteCode;
        [[fallthrough]];
      }
      case cpWriteCode:
        if (c.Room() < kCodeRoom) {
          going = false;
          break;
        }
        c.PutCode(s.Current);
        ChooseLayout(s.Model);
        // The entry follows the code, so the expander always knows a code
        // before it is used.
        AddEntry(s, s.PrevCode, s.FirstByte);
        s.ResumePoint = s.InputEnded ? cpWriteEnd : cpStepStart;
        break;
      case cpWriteEnd:
        if (c.Room() < kEndRoom) {
          going = false;
          break;
        }
        c.PutCode(0);
        if (c.bitCount != 0) c.Put(0, 8 - c.bitCount);
        s.ResumePoint = cpCrushed;
        [[fallthrough]];
      case cpCrushed:
      default:
        finished = true;
        going = false;
        break;
    }
  }
  s.PendingByte = static_cast<uint8_t>(c.bits);
  s.BitPos = static_cast<uint8_t>(c.bitCount);
  inputCount = static_cast<uint16_t>(c.inPos);
  outputCount = static_cast<uint16_t>(c.outPos);
  return finished;
}

void initExpandCrush(TExpandState& work) {
  work.ResumePoint = epReadCode;
  work.BitBuffer = 0;
  work.BitCount = 0;
  work.PrevCode = 0;
  work.PrevLength = 0;
  work.PrevWhole = 0;
  work.LastOut = 0;
  work.EscapeHeld = 0;
  work.RepeatLeft = 0;
  work.StackDepth = 0;
  work.Damaged = 0;
  ResetModel(work.Model);
}

bool expandCrush(const uint8_t* input, uint16_t& inputCount, uint8_t* output, uint16_t& outputCount,
                 TExpandState& work, bool final) {
  if (work.Damaged) {
    inputCount = 0;
    outputCount = 0;
    return false;
  }
  ExpandCall c{work, input, 0, inputCount, output, 0, outputCount, work.BitBuffer, work.BitCount};
  TExpandState& s = work;
  bool finished = false;
  for (bool going = true; going;) {
    switch (s.ResumePoint) {
      case epWriteString:
        if (!c.Drain()) {
          going = false;
          c.GiveBackUnread();
          break;
        }
        s.ResumePoint = epReadCode;
        [[fallthrough]];
      case epReadCode:
        ExpandRun(c);
        switch (ReadCode(c)) {
          case CodeResult::Written:
            break;
          case CodeResult::Stacked:
            s.ResumePoint = epWriteString;
            break;
          case CodeResult::End:
            s.ResumePoint = epExpanded;
            finished = true;
            going = false;
            c.GiveBackUnread();
            break;
          case CodeResult::Starved:
            // The stream simply stops with its input; the bits of the code
            // begun stay for the next call.
            finished = final;
            going = false;
            break;
          case CodeResult::Damaged:
            s.Damaged = 1;
            going = false;
            break;
        }
        break;
      case epExpanded:
      default:
        finished = true;
        going = false;
        break;
    }
  }
  s.BitBuffer = c.bits;
  s.BitCount = static_cast<uint8_t>(c.bitCount);
  inputCount = static_cast<uint16_t>(c.inPos);
  outputCount = static_cast<uint16_t>(c.outPos);
  return finished;
}

uint16_t crc(QByteArrayView bytes, uint16_t start) {
  static const auto table = [] {
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      uint16_t v = static_cast<uint16_t>(i);
      for (int k = 0; k < 8; ++k) v = static_cast<uint16_t>((v & 1u) ? (v >> 1) ^ 0xA001u : v >> 1);
      t[i] = v;
    }
    return t;
  }();
  uint16_t value = start;
  for (const char ch : bytes)
    value = static_cast<uint16_t>((value >> 8) ^ table[(value ^ static_cast<uint8_t>(ch)) & 0xFFu]);
  return value;
}

// ---- Whole streams -----------------------------------------------------------

namespace {

// Runs a whole stream through `call` (crush or expandCrush) in blocks, each
// output block straight into `result`; false when the expander found the
// stream damaged.
template <class State>
bool FeedStream(QByteArrayView in, int inputBlock, int outputBlock, State& work,
                bool (*call)(const uint8_t*, uint16_t&, uint8_t*, uint16_t&, State&, bool),
                QByteArray& result) {
  const auto* data = reinterpret_cast<const uint8_t*>(in.data());
  qsizetype pos = 0;
  qsizetype produced = 0;
  for (;;) {
    if (result.size() - produced < outputBlock)
      result.resize(std::max(produced + outputBlock, result.size() + result.size() / 2));
    const qsizetype left = in.size() - pos;
    uint16_t inCount = static_cast<uint16_t>(std::min<qsizetype>(left, inputBlock));
    uint16_t outCount = static_cast<uint16_t>(outputBlock);
    const bool done = call(data + pos, inCount, reinterpret_cast<uint8_t*>(result.data()) + produced,
                           outCount, work, left <= inputBlock);
    pos += inCount;
    produced += outCount;
    bool sound = true;
    if constexpr (std::is_same_v<State, TExpandState>) sound = !work.Damaged;
    if (done || !sound) {
      result.truncate(produced);
      return sound;
    }
  }
}

// One record of each kind per thread, made once: a record is large, and
// the init calls make a used one as good as new at next to no cost, which
// matters for the many short streams of squashed files and archives.
template <class State>
State& ThreadRecord() {
  thread_local const std::unique_ptr<State> record = std::make_unique<State>();
  return *record;
}

}  // namespace

QByteArray CrushStream(QByteArrayView input, int inputBlock, int outputBlock) {
  TCrushState* const work = &ThreadRecord<TCrushState>();
  initCrush(*work);
  QByteArray result;
  result.reserve(input.size() / 2 + 16);
  (void)FeedStream(input, std::clamp(inputBlock, 1, 65535), std::clamp(outputBlock, kEndRoom, 65535), *work,
                   crush, result);
  return result;
}

std::optional<QByteArray> ExpandCrushStream(QByteArrayView stream, int inputBlock, int outputBlock) {
  TExpandState* const work = &ThreadRecord<TExpandState>();
  initExpandCrush(*work);
  QByteArray result;
  result.reserve(stream.size() * 4 + 16);
  if (!FeedStream(stream, std::clamp(inputBlock, 1, 65535), std::clamp(outputBlock, 1, 65535), *work,
                  expandCrush, result))
    return std::nullopt;
  return result;
}

QByteArray SquashBytes(QByteArrayView plain) {
  TCrushState* const work = &ThreadRecord<TCrushState>();
  initCrush(*work);
  std::vector<uint8_t> buffer(static_cast<size_t>(SquashFormat::kBlockLimit));
  const auto* data = reinterpret_cast<const uint8_t*>(plain.data());
  QByteArray result;
  for (qsizetype pos = 0; pos < plain.size();) {
    const qsizetype left = plain.size() - pos;
    uint16_t inCount = static_cast<uint16_t>(std::min<qsizetype>(left, SquashFormat::kPieceSize));
    uint16_t outCount = static_cast<uint16_t>(SquashFormat::kBlockLimit);
    (void)crush(data + pos, inCount, buffer.data(), outCount, *work, left <= SquashFormat::kPieceSize);
    pos += inCount;
    result.append(static_cast<char>(outCount & 0xFF));
    result.append(static_cast<char>(outCount >> 8));
    result.append(reinterpret_cast<const char*>(buffer.data()), outCount);
  }
  return result;
}

std::optional<QByteArray> ExpandSquashedBytes(QByteArrayView squashed, TSquashFault* fault) {
  TSquashFault ignored = TSquashFault::None;
  TSquashFault& result = fault ? *fault : ignored;
  result = TSquashFault::None;
  TExpandState* const work = &ThreadRecord<TExpandState>();
  initExpandCrush(*work);
  std::vector<uint8_t> buffer(static_cast<size_t>(SquashFormat::kBlockLimit));
  QByteArray plain;
  const auto* data = reinterpret_cast<const uint8_t*>(squashed.data());
  for (qsizetype pos = 0; pos < squashed.size();) {
    // A length is trusted only when its block fits the rest of the file and
    // the block room the reader has; anything else is damage, never read.
    if (squashed.size() - pos < 2) {
      result = TSquashFault::Damaged;
      return std::nullopt;
    }
    const qsizetype length = data[pos] | data[pos + 1] << 8;
    pos += 2;
    if (length > squashed.size() - pos || length > SquashFormat::kBlockLimit) {
      result = TSquashFault::Damaged;
      return std::nullopt;
    }
    const bool last = pos + length == squashed.size();
    // The codec runs on from block to block; one block expands into the
    // block room, and filling it means the block overflowed.
    qsizetype used = 0;
    qsizetype produced = 0;
    for (;;) {
      uint16_t inCount = static_cast<uint16_t>(length - used);
      uint16_t outCount = static_cast<uint16_t>(SquashFormat::kBlockLimit - produced);
      const bool done =
          expandCrush(data + pos + used, inCount, buffer.data() + produced, outCount, *work, last);
      used += inCount;
      produced += outCount;
      if (work->Damaged || (done && !last)) {
        result = TSquashFault::Damaged;
        return std::nullopt;
      }
      if (produced >= SquashFormat::kBlockLimit) {
        result = TSquashFault::Overflow;
        return std::nullopt;
      }
      if (done || used == length) break;
      if (inCount == 0 && outCount == 0) {
        result = TSquashFault::Damaged;
        return std::nullopt;
      }
    }
    plain.append(reinterpret_cast<const char*>(buffer.data()), produced);
    pos += length;
  }
  return plain;
}

namespace {

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> ReadWhole(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

bool WriteWhole(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

// The output takes the input's date and time and may be rewritten.
void TakeFileTime(const QString& input, const QString& output) {
  (void)SetFDT(output, GetFDT(input));
  (void)FileSetArchived(output);
}

}  // namespace

bool CrushFile(const QString& input, const QString& output) {
  (void)FileDelete(output);
  const std::optional<QByteArray> plain = ReadWhole(input);
  if (!plain) return false;
  if (!WriteWhole(output, SquashBytes(*plain))) {
    (void)FileDelete(output);
    return false;
  }
  TakeFileTime(input, output);
  return FileDelete(input);
}

bool ExpandFile(const QString& input, const QString& output, bool* writeError) {
  if (writeError) *writeError = false;
  if (input.isEmpty()) return false;
  (void)FileDelete(output);
  const std::optional<QByteArray> squashed = ReadWhole(input);
  if (!squashed) return false;
  TSquashFault fault = TSquashFault::None;
  const std::optional<QByteArray> plain = ExpandSquashedBytes(*squashed, &fault);
  if (!plain) {
    if (fault == TSquashFault::Overflow) (void)ErrMsgRtn(kErrorRestoreCompressionOverflow, input);
    return false;
  }
  if (!MakeDir4File(output) || !WriteWhole(output, *plain)) {
    (void)FileDelete(output);
    if (writeError) *writeError = true;
    return false;
  }
  TakeFileTime(input, output);
  return true;
}
