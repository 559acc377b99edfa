#pragma once
// Byte layout of the six data files of a compiled module (Text.Dat,
// TextNdx.Dat, Tokens.Dat, XrefNdx.Dat, Xref.Dat, XrefNdxs.Dat) and the token
// numbering that ties them together. doc/formats/CompiledModule.md describes
// the files in words. The module compiler writes them and the text engine
// reads them; both take every size and offset from here.
//
// All multi-byte numbers are unsigned little-endian; a 24-bit offset is three
// bytes, low byte first. None of the files carries a magic number or a
// checksum: the index files say their form in their first byte, the text and
// the verse lists take theirs from Version.Dat (modules/VersionFormat.h).

#include <QString>
#include <cstdint>
#include <limits>

#include "modules/AsmRtns.h"

namespace CompiledModuleFormat {

// ---- File names (found case-insensitively on disk) ------------------------
inline constexpr char kTextFile[] = "Text.Dat";
inline constexpr char kTextIndexFile[] = "TextNdx.Dat";
inline constexpr char kTokensFile[] = "Tokens.Dat";
inline constexpr char kWordIndexFile[] = "XrefNdx.Dat";
inline constexpr char kXrefFile[] = "Xref.Dat";
inline constexpr char kStrongsIndexFile[] = "XrefNdxs.Dat";

// ---- Token numbers ---------------------------------------------------------
constexpr uint32_t kFootnoteToken = 0;       // before "{" and after "}" of a footnote
constexpr uint32_t kCapitalFirstToken = 1;   // next word with a capital first letter
constexpr uint32_t kAllCapitalsToken = 2;    // next word in capitals
constexpr uint32_t kPartSeparatorToken = 3;  // never written by the compiler
constexpr uint32_t kVariantToken = 4;        // stands for a variant bar
constexpr uint32_t kFirstHotToken = 5;       // hot tokens: header slots 5..127
constexpr uint32_t kLastHotToken = 127;
constexpr uint32_t kFirstWordToken = 257;  // word-list entry i is 257 + i

// Strong's numbers: token = first Strong's token + number.
constexpr int32_t kNoStrongsBase = std::numeric_limits<int32_t>::max();
constexpr int32_t kDefaultStrongsBase = 23900;  // a definition's StrongsBase 0
constexpr int32_t kMaxStrongsNumber = 8853;
constexpr int32_t kStrongsIndexItems = 8853;  // items of XrefNdxs.Dat (8850 in older modules)

// ---- Text.Dat token forms ----------------------------------------------------
// One byte below 0x80 for codes and hot tokens; words and Strong's numbers
// as the two-byte Encode form, the three-byte Encode form (Version.Dat
// LargeDataBase flag) or one 16-bit value (the 16-bit token flag; then codes
// and hot tokens take 16 bits too).
constexpr uint8_t kCodedTokenBit = 0x80;
constexpr uint32_t kMaxTwoByteToken = 32767;
constexpr uint32_t kMaxThreeByteToken = 0x7FFFFF;
constexpr uint32_t kMaxSixteenBitToken = 65535;

// ---- Compact index -----------------------------------------------------------
// TextNdx.Dat, XrefNdxs.Dat and the cross-reference part of XrefNdx.Dat.
// Items count from 1; item n is a stretch (start, length) of another file.
// A header block of R bytes, then data block k (from 1) at byte R * k holding
// items 32(k - 1) + 1 .. 32k: a 24-bit start of its first item, then 32
// lengths of 8, 12 or 16 bits. Lengths past the last item are 0; when the
// item count is a multiple of 32 one more all-zero block ends the file.
constexpr int kItemsPerBlock = 32;
constexpr uint8_t kCompactIndexMarker = 1;      // header byte 0
constexpr uint8_t kCompactHalfUnitsMarker = 2;  // reader only: offsets count 16-bit units
constexpr int kHeaderMarkerByte = 0;
constexpr int kHeaderBlockSizeByte = 1;
constexpr int kBlockStart = 0;    // 24-bit start offset of the block's first item
constexpr int kBlockLengths = 3;  // the 32 lengths follow
constexpr int kBlockSize8 = 35;   // 3 + 32 x 1
constexpr int kBlockSize12 = 51;  // 3 + 16 x 3 (pairs packed in three bytes)
constexpr int kBlockSize16 = 67;  // 3 + 32 x 2
constexpr uint32_t kMaxLength8 = 0xFF;
constexpr uint32_t kMaxLength12 = 0xFFF;
constexpr uint32_t kMaxLength16 = 0xFFFF;
constexpr uint32_t kMaxBlockStart = 0xFFFFFF;

// The block holding item n (n from 1) and the item's position in it (0..31).
constexpr int32_t BlockOfItem(int32_t n) {
  return (n + kItemsPerBlock - 1) / kItemsPerBlock;
}
constexpr int32_t PositionInBlock(int32_t n) {
  return (n - 1) % kItemsPerBlock;
}
// Number of data blocks for `items` items, the closing all-zero block of a
// multiple of 32 included.
constexpr int32_t DataBlocksFor(int32_t items) {
  return items / kItemsPerBlock + 1;
}

// Plain verse index (TextNdx.Dat kept uncompacted): no header, one 32-bit
// start per verse plus the end of the text; its byte 0 is therefore 0.
// Modules whose Version.Dat compiler version is 0 have 24-bit records.
constexpr int kPlainIndexRecord = 4;
constexpr int kLegacyPlainIndexRecord = 3;

// A reader learns the form of an index file from its first 13 bytes.
constexpr int kIndexHeaderBytes = 13;

// ---- XrefNdx.Dat: word index ---------------------------------------------------
// Header block and data blocks of kWordPartSize + A bytes (A = 51 or 67):
// the word part (24-bit start of the block's new characters in Tokens.Dat,
// then one control byte per entry) and a compact-index data block of the
// entries' verse lists in Xref.Dat.
constexpr uint8_t kWordIndexMarker = 2;
constexpr int kWordPartSize = 35;
constexpr int kWordIndexPartSizeByte = 1;   // header: 35
constexpr int kWordIndexXrefSizeByte = 2;   // header: A
constexpr int kWordIndexZeroWord = 3;       // header: 16-bit zero
constexpr int kWordIndexHalfTokenWork = 5;  // header: u32, (largest block of new characters + 1) / 2
constexpr int kWordIndexEntryCount = 9;     // header: u32, entries of the word list
constexpr int kWordIndexXrefHeader = 35;    // header: compact header 1, A, 0, zeros
constexpr int kWordControlBytes = 3;        // in the word part
constexpr int kMaxTokenWork = 2048;         // bytes a reader reads for one block
constexpr int kMaxKeptCharacters = 7;       // P of a control byte
constexpr int kMaxTokenLength = 31;         // P + N
constexpr uint8_t ControlByte(int kept, int added) {
  return static_cast<uint8_t>(kept * 32 + added);
}
constexpr int KeptOf(uint8_t control) {
  return control >> 5;
}
constexpr int AddedOf(uint8_t control) {
  return control & 31;
}

// ---- Xref.Dat: verse lists -------------------------------------------------------
// Ascending verses; the first entry and every step of 128 or more is an
// absolute entry (Encode form: two bytes while the module has fewer than
// 32768 verses, else three), any other step one byte (1..127).
constexpr int32_t kMaxRelativeStep = 127;
constexpr int32_t kShortAbsoluteVerses = 32768;  // modules below this use 2 bytes
constexpr int32_t kMaxListBytes = 32767;
constexpr int32_t kMaxListVerses = 49999;
// Verse lists keep an absolute verse in at most three bytes: no module can
// hold more verses (or notes) than this.
constexpr int32_t kMaxVerses = 0xFFFFFF;
constexpr int AbsoluteEntryBytes(int32_t totalVerses) {
  return totalVerses < kShortAbsoluteVerses ? 2 : 3;
}

// ---- Byte order --------------------------------------------------------------------
// The one place where numbers are put into and taken out of the files.
inline uint32_t GetLE(const uint8_t* p, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline void PutLE(uint8_t* p, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 12-bit block keeps its lengths in pairs of three bytes x0 x1 x2:
// first = x0 + (x1 & 0x0F) * 256, second = (x1 >> 4) + x2 * 16.
inline void PutLengthPair12(uint8_t* p, uint32_t first, uint32_t second) {
  p[0] = static_cast<uint8_t>(first);
  p[1] = static_cast<uint8_t>(((first >> 8) & 0x0F) | ((second & 0x0F) << 4));
  p[2] = static_cast<uint8_t>(second >> 4);
}
inline uint32_t FirstLength12(const uint8_t* p) {
  return p[0] | ((p[1] & 0x0Fu) << 8);
}
inline uint32_t SecondLength12(const uint8_t* p) {
  return (p[1] >> 4) | (uint32_t{p[2]} << 4);
}

// Length j (0..31) of a data block of size R (35, 51 or 67).
inline uint32_t BlockLength(const uint8_t* block, int blockSize, int j) {
  const uint8_t* lengths = block + kBlockLengths;
  switch (blockSize) {
    case kBlockSize8:
      return lengths[j];
    case kBlockSize12: {
      const uint8_t* pair = lengths + 3 * (j / 2);
      return (j % 2 == 0) ? FirstLength12(pair) : SecondLength12(pair);
    }
    default:
      return GetLE(lengths + 2 * j, 2);
  }
}

static_assert(kBlockLengths + kItemsPerBlock == kBlockSize8);
static_assert(kBlockLengths + kItemsPerBlock / 2 * 3 == kBlockSize12);
static_assert(kBlockLengths + kItemsPerBlock * 2 == kBlockSize16);
static_assert(kWordControlBytes + kItemsPerBlock == kWordPartSize);
// A 31102-verse module: a header block and 972 data blocks, the last holding
// verses 31073..31102.
static_assert(DataBlocksFor(31102) == 972 && BlockOfItem(31102) == 972 && PositionInBlock(31073) == 0);
static_assert(kDefaultStrongsBase + kMaxStrongsNumber <= static_cast<int32_t>(kMaxTwoByteToken));

}  // namespace CompiledModuleFormat

// True when a piece of token text begins with "!!": the tokenizer then skips
// its character checks for the marks' word, and the verse text builder drops
// the mark from a join token's text.
inline bool IsInvalidTokenMarkerInToken(const QString& text) {
  return text.startsWith(QLatin1String("!!"));
}
