#pragma once
// The engine's small coding routines: the two- and three-byte token code of
// the compiled module files, 24-bit values and the token streams of Text.Dat.
//
// A word or Strong's token v is stored as 0x80 + (v mod 128), then v div
// 128 (one byte, or two bytes low first in the three-byte form). A reader
// tells a coded token from a one-byte token (hot tokens and codes below
// 0x80) by bit 7 of its first byte. The compiler writes verse-list entries
// the same way.

#include <QByteArrayView>
#include <cstdint>
#include <vector>

class TDBControl;

// The code as a little-endian value: byte 0 = 0x80 | (v & 0x7F), bytes 1 and
// 2 = v >> 7. v must lie in 0..0x7FFFFF (the three-byte range); the two-byte
// form holds 0..32767.
constexpr uint32_t Encode(uint32_t v) {
  return ((v & 0x7Fu) | 0x80u) | (((v >> 7) << 8) & 0xFFFFFFu);
}

// The inverse of Encode for a code read as a little-endian value `a` (its
// unused high bytes may be anything the reader happened to read).
constexpr uint32_t Decode(uint32_t a) {
  return (((a >> 8) << 7) & 0x7FFFFFu) | (a & 0x7Fu);
}

// How Text.Dat stores token numbers, as the module header says: codes and
// hot tokens one byte below 0x80, words and Strong's numbers two bytes
// (0x80 + low 7 bits, then the rest) or three bytes (large database); or
// every token one 16-bit value.
enum class TTokenForm : uint8_t { TwoByte, ThreeByte, SixteenBit };

// The form a header gives: the large-database flag first, then the 16-bit
// flag.
TTokenForm TokenFormOf(const TDBControl& header);

// The token numbers of a stretch of Text.Dat, appended to `tokens`. A code
// cut short by the end of the stretch is dropped.
void DecodeTokenCodes(QByteArrayView codes, TTokenForm form, std::vector<int32_t>& tokens);

// The low three bytes of a value: a 24-bit offset read as 32 bits.
constexpr uint32_t LongType(uint32_t v) {
  return v & 0xFFFFFFu;
}

static_assert(Encode(300) == 0x02AC);
static_assert(Decode(Encode(24330)) == 24330);
