#pragma once
// The two- and three-byte token code of the compiled module files. A word or
// Strong's token v is stored as 0x80 + (v mod 128), then v div 128 (one byte,
// or two bytes low first in the three-byte form). A reader tells a coded
// token from a one-byte token (hot tokens and codes below 0x80) by bit 7 of
// its first byte. The compiler writes verse-list entries the same way.

#include <cstdint>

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

static_assert(Encode(300) == 0x02AC);
static_assert(Decode(Encode(24330)) == 24330);
