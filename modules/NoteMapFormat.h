#pragma once
// Byte layout of the bit maps of existing notes: a plain note module's
// "<abbreviation>.Map" and a compiled note module's "Index.Dat". See
// doc/formats/NoteMap.md.
//
// One bit per note number k >= 1: byte (k - 1) / 8, mask 0x80 >> ((k - 1) % 8)
// (bytes in file order, the most significant bit first). Note numbers below
// 1 have no bit.

#include <cstdint>

namespace NoteMapFormat {

// The bits of a plain module's map: notes 1..31104, enough for every verse
// note number of the standard canon (31102).
constexpr int kPlainMapBytes = 3888;
// The map the rebuild writes: the bits, then a 16-bit little-endian
// block-size code.
constexpr int kBlockSizeCodeOffset = kPlainMapBytes;
constexpr int kRebuiltMapBytes = kPlainMapBytes + 2;
// What a reader takes of either file: notes 1..100000.
constexpr int kCachedMapBytes = 12500;
constexpr int32_t kHighestMappedNote = kCachedMapBytes * 8;

// Block sizes the rebuild can record, in the order it prefers them, and the
// code it writes for each: the size's decimal digits read as hexadecimal.
constexpr int32_t kBlockSizes[] = {250, 50, 25, 12, 5};
constexpr uint16_t BlockSizeCode(int32_t blockSize) {
  switch (blockSize) {
    case 5:
      return 0x05;
    case 12:
      return 0x12;
    case 25:
      return 0x25;
    case 250:
      return 0x250;
    default:
      return 0x50;  // 50, and the code of any other size
  }
}

// Where the bit of note k lies. Only for 1 <= k.
constexpr int32_t NoteBitByte(int32_t k) {
  return (k - 1) / 8;
}
constexpr uint8_t NoteBitMask(int32_t k) {
  return static_cast<uint8_t>(0x80u >> ((k - 1) % 8));
}

static_assert(NoteBitByte(1) == 0 && NoteBitMask(1) == 128);
static_assert(NoteBitByte(8) == 0 && NoteBitMask(8) == 1);
static_assert(NoteBitByte(9) == 1 && NoteBitMask(9) == 128);
static_assert(NoteBitByte(31102) == 3887);

}  // namespace NoteMapFormat
