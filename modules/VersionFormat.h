#pragma once
// Byte layout of a module's Version.Dat record. All integers are
// little-endian. The file is either the whole record or, in the older layout,
// its first kVersionStdShortSize bytes; flag bit 2 tells which was written.
// doc/formats/Version.md describes the record and Version.Ext in words.

#include <cstdint>

namespace VersionFormat {

constexpr int kVersionStdSize = 3761;
constexpr int kVersionStdShortSize = 1424;

constexpr int kVersionId = 0;        // u8, header format version (8 today)
constexpr int kAlternateFlag = 1;    // u8, 1 = variants in the text
constexpr int kCaseSensitive = 2;    // u8
constexpr int kCodePage = 3;         // u8, 0 English, 4 Greek
constexpr int kCompilerVersion = 4;  // i32, 0 before the field existed
constexpr int kFirstNTVerse = 8;     // i32, 23146 for Bibles, else 1
constexpr int kFootnotesFlag = 12;   // u8
constexpr int kHotTokensShort = 13;  // 123 slots of 10 bytes: length, 9 bytes
constexpr int kHotTokenShortWidth = 10;
constexpr int kLowestHotSlot = 1243;     // i32, 5
constexpr int kHotTokensCase = 1247;     // u8[128], 255 true, 0 false
constexpr int kLanguageCode = 1375;      // u8, 23 = Undefined
constexpr int kLargeDataBase = 1376;     // u8, 3-byte word tokens
constexpr int kWordCaseFlag = 1377;      // u8, 1 = all words folded (see doc/formats/Version.md)
constexpr int kSixteenBitTokens = 1378;  // u8
constexpr int kModuleCode = 1379;        // u8
constexpr int kCompileDate = 1380;       // length byte + "yyyymmdd"
constexpr int kNoteIndex = 1389;         // i32
constexpr int kReserved1393 = 1393;      // 5 bytes, zero
constexpr int kNonBibleFlag = 1398;      // u8
constexpr int kReverseDisplay = 1399;    // u8
constexpr int kSmartScrolling = 1400;    // u8
constexpr int kStrongsBase = 1401;       // i32, INT32_MAX when none
constexpr int kStrongsFlag = 1405;       // u8
constexpr int kNumberOfBooks = 1406;     // i32
constexpr int kNumberOfChapters = 1410;  // i32
constexpr int kErrorCount = 1414;        // i32
constexpr int kNumberOfVerses = 1418;    // i32
constexpr int kFlags = 1422;             // u8, bits below
constexpr int kReserved1423 = 1423;      // u8, zero
constexpr int kHotTokensUnicode = 1424;  // 123 slots of 19 bytes: byte count, UTF-16LE
constexpr int kHotTokenUnicodeWidth = 19;

constexpr int kFirstHotSlot = 5;
constexpr int kLastHotSlot = 127;
constexpr int kHotTokenShortChars = 9;     // 8-bit characters after the length byte
constexpr int kHotTokenUnicodeBytes = 18;  // UTF-16LE bytes after the length byte
constexpr int kHotTokenCaseSlots = 128;    // case flags of token slots 0..127
constexpr uint8_t kHotTokenCaseTrue = 255;

// Where slot n of each hot-token table starts.
constexpr int HotTokenShortOffset(int slot) {
  return kHotTokensShort + kHotTokenShortWidth * (slot - kFirstHotSlot);
}
constexpr int HotTokenUnicodeOffset(int slot) {
  return kHotTokensUnicode + kHotTokenUnicodeWidth * (slot - kFirstHotSlot);
}

// The header files of a module folder, and the file that marks a folder of
// an obsolete module generation.
inline constexpr char kVersionStdFile[] = "Version.Dat";
inline constexpr char kVersionExtFile[] = "Version.Ext";
inline constexpr char kObsoleteModuleMarker[] = "Fonts.Map";

// Line 16 of Version.Ext, between the two font names.
inline constexpr char kVersionExtFontSeparator[] = "Default";

// Bits of the flags byte.
constexpr uint8_t kFlagWindowsAnsi = 1 << 0;
constexpr uint8_t kFlagUnicodeCompiled = 1 << 1;
constexpr uint8_t kFlagUnicodeHotTokens = 1 << 2;  // the long layout
constexpr uint8_t kFlagUnicodeWordList = 1 << 3;
constexpr uint8_t kFlagUseModuleFont = 1 << 4;

static_assert(kHotTokensShort + 123 * kHotTokenShortWidth == kLowestHotSlot);
static_assert(kHotTokensUnicode + 123 * kHotTokenUnicodeWidth == kVersionStdSize);
static_assert(kVersionStdShortSize == kHotTokensUnicode);
static_assert(kHotTokenShortChars + 1 == kHotTokenShortWidth);
static_assert(kHotTokenUnicodeBytes + 1 == kHotTokenUnicodeWidth);
static_assert(kHotTokensCase + kHotTokenCaseSlots == kLanguageCode);

}  // namespace VersionFormat
