#pragma once
// Byte layout of an audio Bible's control file ("*.Ctl") and of its
// pronunciation tables ("Greek.Wds", "Hebrew.Wds"). See
// doc/formats/AudioControlFile.md. All values are little-endian.

#include <cstdint>

namespace AudioControlFileFormat {

// The control file: one signed 16-bit value per verse of the standard
// versification and one more. Value k (0-based) is the time in milliseconds
// from the start of verse k (or from the beginning of the chapter's
// recording when verse k + 1 opens its chapter) to the start of verse k + 1.
constexpr int32_t kLastVerse = 31102;
constexpr int32_t kValues = kLastVerse + 1;
constexpr int32_t kValueBytes = 2;
constexpr int32_t kFileBytes = kValues * kValueBytes;  // 62206
// Value 0 is stored plain; its low byte (file offset 0) starts the
// scrambler's keystream. Everything after it is one scrambled block.
constexpr int32_t kSeedByteOffset = 0;
constexpr int32_t kScrambledOffset = kValueBytes;
constexpr int32_t kScrambledBytes = kFileBytes - kScrambledOffset;  // 62204
// The longest time one value holds.
constexpr int32_t kLongestValue = 32767;

static_assert(kFileBytes == 62206 && kScrambledBytes == 62204);

// The pronunciation table: a header of two unsigned 16-bit words (the count
// n of entries, then a word kept but not used), n entries of 4 bytes (a
// signed 16-bit lexicon entry number, an unsigned 16-bit clip length in
// bytes), then the clips (each a whole wave file) in entry order without
// gaps.
constexpr int32_t kTableHeaderBytes = 4;
constexpr int32_t kTableCountOffset = 0;
constexpr int32_t kTableSecondWordOffset = 2;
constexpr int32_t kTableEntryBytes = 4;
constexpr int32_t kEntryNumberOffset = 0;  // within an entry
constexpr int32_t kEntryLengthOffset = 2;  // within an entry
// Where the entry i (from 1) lies and where the clips begin.
constexpr int64_t TableEntryOffset(int32_t i) {
  return kTableHeaderBytes + int64_t{kTableEntryBytes} * (i - 1);
}
constexpr int64_t TableClipsOffset(int32_t n) {
  return int64_t{kTableEntryBytes} * (n + 1);
}

static_assert(TableEntryOffset(1) == 4 && TableEntryOffset(2) == 8 && TableClipsOffset(2) == 12);

}  // namespace AudioControlFileFormat
