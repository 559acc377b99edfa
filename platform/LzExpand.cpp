/*
 * Packs and unpacks data in the SZDD layout. Both directions keep the same 4096-byte ring window,
 * blank at first and written from cell 4080, so a cell number stored by LzCompress means the same
 * bytes to LzExpand. LzExpand asks IsLzCompressed first and hands other data back unchanged; a
 * compressed input must then yield exactly the length in its header. The window start, the wrap
 * mask and the run limits have to stay equal on both sides.
 */
#include "platform/LzExpand.h"

#include <array>
#include <cstdint>

namespace Platform {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr int kMethodOffset = 8;
constexpr int kNameCharacterOffset = 9;
constexpr int kLengthOffset = 10;
constexpr int kHeaderSize = 14;
constexpr char kMethod = 'A';
constexpr int kWindowSize = 4096;
constexpr int kWindowMask = kWindowSize - 1;
constexpr int kFirstWindowPosition = kWindowSize - 16;
// A run's length is stored in four bits less 3, so 0 to 15 stand for 3 to 18 bytes. Two literals
// take no more data bytes than a pair, so shorter runs would gain nothing.
constexpr int kShortestRun = 3;
constexpr int kLongestRun = 18;

}  // namespace

bool IsLzCompressed(const QByteArray& data) {
  // Past this check the whole header can be read, which LzExpand relies on for bytes 10 to 13.
  if (data.size() < kHeaderSize) return false;
  for (size_t i = 0; i < kSignature.size(); ++i) {
    if (static_cast<uint8_t>(data[static_cast<int>(i)]) != kSignature[i]) return false;
  }
  return true;
}

std::optional<QByteArray> LzExpand(const QByteArray& data) {
  if (!IsLzCompressed(data)) return data;
  // Without the unsigned cast, bytes from 0x80 up could be sign-extended and spoil the length and
  // the window cells.
  const auto byteAt = [&data](int i) { return static_cast<uint8_t>(data[i]); };
  const uint32_t length = static_cast<uint32_t>(byteAt(kLengthOffset)) |
                          (static_cast<uint32_t>(byteAt(kLengthOffset + 1)) << 8) |
                          (static_cast<uint32_t>(byteAt(kLengthOffset + 2)) << 16) |
                          (static_cast<uint32_t>(byteAt(kLengthOffset + 3)) << 24);
  // A length the data could never hold (a run gives at most 18 bytes for
  // two) is damage, not a reason to reserve gigabytes.
  if (length / kLongestRun > static_cast<uint32_t>(data.size())) return std::nullopt;
  QByteArray out;
  out.reserve(static_cast<qsizetype>(length));
  std::array<char, kWindowSize> window;
  window.fill(' ');
  int position = kFirstWindowPosition;
  int in = kHeaderSize;
  // Output and window advance together, so a run can read bytes written a moment before.
  const auto put = [&](char c) {
    out.append(c);
    window[static_cast<size_t>(position)] = c;
    position = (position + 1) & kWindowMask;
  };
  while (static_cast<uint32_t>(out.size()) < length && in < data.size()) {
    const uint8_t flags = byteAt(in++);
    // The last group may hold fewer than eight items; its remaining flag bits are ignored once the
    // length is reached.
    for (int bit = 0; bit < 8 && static_cast<uint32_t>(out.size()) < length; ++bit) {
      if (flags & (1u << bit)) {
        if (in >= data.size()) return std::nullopt;
        put(data[in++]);
        continue;
      }
      if (in + 1 >= data.size()) return std::nullopt;
      const uint8_t low = byteAt(in);
      const uint8_t high = byteAt(in + 1);
      in += 2;
      // The high nibble of the second byte gives bits 8 to 11 of the cell: 0xF0 0xF5 means cell
      // 0xFF0 (4080) and a run of 5 + 3 = 8.
      int from = low | ((high & 0xF0) << 4);
      const int run = (high & 0x0F) + kShortestRun;
      if (static_cast<uint32_t>(out.size()) + static_cast<uint32_t>(run) > length) return std::nullopt;
      // Copied one byte at a time because source and target may overlap: a run starting one cell
      // behind `position` repeats the last byte.
      for (int i = 0; i < run; ++i) {
        put(window[static_cast<size_t>(from)]);
        from = (from + 1) & kWindowMask;
      }
    }
  }
  // Input that stops exactly between two groups leaves the loop without an error and is caught
  // here.
  if (static_cast<uint32_t>(out.size()) != length) return std::nullopt;
  return out;
}

QByteArray LzCompress(const QByteArray& data, char lastNameCharacter) {
  QByteArray out;
  for (uint8_t b : kSignature) out.append(static_cast<char>(b));
  out.append(kMethod);
  out.append(lastNameCharacter);
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((length >> shift) & 0xFF));
  // The window as the expander sees it, so a run may also copy the initial
  // blanks or overlap the bytes it writes.
  std::array<char, kWindowSize> window;
  window.fill(' ');
  int position = kFirstWindowPosition;
  qsizetype i = 0;
  while (i < data.size()) {
    // The flag bits are known only after the group's items, so a zero byte holds the place. An
    // index stays valid when `out` reallocates.
    const qsizetype flagAt = out.size();
    out.append('\0');
    uint8_t flags = 0;
    for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
      int bestRun = 0;
      int bestFrom = 0;
      // Near the end the run is cut to what is left, since LzExpand refuses a run that passes the
      // length.
      const int limit = static_cast<int>(std::min<qsizetype>(kLongestRun, data.size() - i));
      if (limit >= kShortestRun) {
        // Nearest cells come first and only a longer run replaces the best one, so the nearest of
        // equal matches is used.
        for (int back = 1; back < kWindowSize; ++back) {
          const int from = (position - back) & kWindowMask;
          int run = 0;
          // Simulate the copy: a source cell at or past `position` is one
          // this run writes first.
          while (run < limit) {
            const int cell = (from + run) & kWindowMask;
            const int distance = (cell - position) & kWindowMask;
            const char c = distance < run ? data[i + distance] : window[static_cast<size_t>(cell)];
            if (c != data[i + run]) break;
            ++run;
          }
          if (run > bestRun) {
            bestRun = run;
            bestFrom = from;
            if (run == limit) break;
          }
        }
      }
      if (bestRun >= kShortestRun) {
        out.append(static_cast<char>(bestFrom & 0xFF));
        out.append(static_cast<char>(((bestFrom >> 4) & 0xF0) | (bestRun - kShortestRun)));
      } else {
        flags |= static_cast<uint8_t>(1u << bit);
        out.append(data[i]);
        bestRun = 1;
      }
      // Literals count as a run of 1, so both kinds of item move the window exactly as `put` does
      // in LzExpand.
      for (int k = 0; k < bestRun; ++k) {
        window[static_cast<size_t>(position)] = data[i++];
        position = (position + 1) & kWindowMask;
      }
    }
    out[flagAt] = static_cast<char>(flags);
  }
  return out;
}

}  // namespace Platform
