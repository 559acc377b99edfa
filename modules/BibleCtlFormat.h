#pragma once
// Byte layout of one record of Bible.Ctl, the catalogue's binary file, and
// the line layout of an entry in Bible.Ext (doc/formats/BibleCtl.md). The
// records are stored back to back with no header; integers are
// little-endian and pass through ReadInt32 and WriteInt32 only.

#include <QtEndian>
#include <array>
#include <cstdint>

namespace BibleCtlFormat {

constexpr int kRecordSize = 44;

constexpr int kHeader = 0;         // u8: 0 empty, 1 available, 2 on an absent medium
constexpr int kModuleCode = 1;     // u8
constexpr int kCodePage = 2;       // u8
constexpr int kLanguage = 3;       // u8, 23 = Undefined
constexpr int kDatabaseCode = 4;   // u8: 0 text, 1 compiled, 2 none, 3 virtual
constexpr int kModuleIndex = 5;    // i32, 0..3
constexpr int kReserved9 = 9;      // u8, kept as read
constexpr int kFontStyle = 10;     // u8, style bits
constexpr int kReverseText = 11;   // u8
constexpr int kRadix = 12;         // i32, 0 means 50
constexpr int kExtension = 16;     // u8
constexpr int kNoteIndex = 17;     // i32
constexpr int kUserCompiled = 21;  // u8
constexpr int kErrorCount = 22;    // i32
constexpr int kDate = 26;          // length byte + kDateLength bytes of 8-bit text
constexpr int kDateLength = 10;
constexpr int kSmartScrolling = 37;  // u8
constexpr int kUnicode = 38;         // u8
constexpr int kSpecialFont = 39;     // u8
constexpr int kReserved40 = 40;      // 4 bytes, kept as read
constexpr int kReserved40Size = 4;

static_assert(kDate + 1 + kDateLength == kSmartScrolling);
static_assert(kReserved40 + kReserved40Size == kRecordSize);

// Header values.
constexpr uint8_t kHeaderEmpty = 0;
constexpr uint8_t kHeaderAvailable = 1;
constexpr uint8_t kHeaderAbsentMedium = 2;

// Database codes.
constexpr uint8_t kDbText = 0;
constexpr uint8_t kDbCompiled = 1;
constexpr uint8_t kDbNone = 2;
constexpr uint8_t kDbVirtual = 3;

// The nine lines of an entry in Bible.Ext, in file order.
enum ExtLine : int {
  kExtAbbreviation = 0,
  kExtPath = 1,
  kExtTitle = 2,
  kExtFontName = 3,
  kExtFixedFontName = 4,
  kExtCDPath = 5,
  kExtAssociatedBible = 6,
  kExtAuthor = 7,
  kExtCategories = 8,
};
constexpr int kExtLinesPerEntry = 9;

using Record = std::array<uint8_t, kRecordSize>;

inline int32_t ReadInt32(const Record& record, int offset) {
  return qFromLittleEndian<int32_t>(record.data() + offset);
}
inline void WriteInt32(Record& record, int offset, int32_t value) {
  qToLittleEndian<int32_t>(value, record.data() + offset);
}

}  // namespace BibleCtlFormat
