#pragma once
// Byte layout of a module's token cache, TextOpt.Dat. All integers are
// little-endian. The file comes in two lengths that differ only in the form
// of the slot texts; doc/formats/TextOpt.md describes it in words.

#include <cstdint>

namespace TextOptFormat {

inline constexpr char kFileName[] = "TextOpt.Dat";

// Cache slots; slot s is entry s - kFirstSlot of each table.
constexpr int kFirstSlot = 128;
constexpr int kLastSlot = 1023;
constexpr int kSlotCount = kLastSlot - kFirstSlot + 1;  // 896

constexpr int kLastCode = 0;      // i32, highest slot in use; below 128: empty
constexpr int kTokenNumbers = 4;  // i32 per slot, word token numbers
constexpr int kCaseBytes = 3588;  // u8 per slot, the word list's case flag
constexpr int kTexts = 4484;      // the slot texts, in one of two forms

// 8-bit form: a length byte and up to 9 bytes of 8-bit text per slot.
constexpr int kShortTextWidth = 10;
constexpr int kShortTextChars = 9;
constexpr int kShortFileSize = kTexts + kSlotCount * kShortTextWidth;  // 13,444

// Unicode form: a length byte counting bytes and up to 18 bytes of
// UTF-16LE (9 characters) per slot.
constexpr int kUnicodeTextWidth = 19;
constexpr int kUnicodeTextBytes = 18;
constexpr int kUnicodeFileSize = kTexts + kSlotCount * kUnicodeTextWidth;  // 21,508

constexpr int TokenNumberOffset(int slot) {
  return kTokenNumbers + 4 * (slot - kFirstSlot);
}
constexpr int CaseByteOffset(int slot) {
  return kCaseBytes + (slot - kFirstSlot);
}
constexpr int ShortTextOffset(int slot) {
  return kTexts + kShortTextWidth * (slot - kFirstSlot);
}
constexpr int UnicodeTextOffset(int slot) {
  return kTexts + kUnicodeTextWidth * (slot - kFirstSlot);
}

static_assert(kSlotCount == 896);
static_assert(kTokenNumbers + 4 * kSlotCount == kCaseBytes);
static_assert(kCaseBytes + kSlotCount == kTexts);
static_assert(kShortFileSize == 13444);
static_assert(kUnicodeFileSize == 21508);

}  // namespace TextOptFormat
