#pragma once
// The handheld's binary form of a fast index (doc/formats/HandheldIndex.md):
// an int32 entry count n, n int32 entry numbers, n int32 references, then the
// entry texts as UTF-16LE code units to the end of the file. All integers
// little-endian, no padding.

#include <cstdint>

namespace HandheldIndexFormat {

constexpr int kCountSize = 4;
constexpr int kNumberSize = 4;
constexpr int kReferenceSize = 4;
// A reference is offset * kReferenceScale + length, the offset in code units
// from the pool's start, the length 0 to kMaxEntryUnits.
constexpr int32_t kReferenceScale = 64;
constexpr int kMaxEntryUnits = 63;
// Offsets must stay below this for a reference to fit in 32 bits.
constexpr int kMaxPoolUnits = 1 << 25;

}  // namespace HandheldIndexFormat
