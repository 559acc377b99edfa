/*
 * Carries the token cache between its table of slots and a byte image of the whole file, and looks
 * tokens up in the table. Loading and saving take their positions from TextOptFormat, and LastCode
 * decides how many slots count. LoadCache sets LastCode last, so after a failed load lookups find
 * an empty cache. FindCacheToken needs the slots in ascending token order; whoever fills them must
 * keep to it.
 */
#include "modules/TextOpt.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/IoLib.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleDat.h"

using namespace TextOptFormat;

namespace {

// The file's byte order, in one place.
int32_t ReadInt(const QByteArray& bytes, int offset) {
  return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

void WriteInt(QByteArray& bytes, int offset, int32_t value) {
  qToLittleEndian<qint32>(value, bytes.data() + offset);
}

// A slot text's bytes: the length byte says how many follow, but never more
// than the slot holds.
QByteArrayView TextBytes(const QByteArray& bytes, int offset, int maximum) {
  // Without the unsigned cast a length byte above 127 could turn negative; as it is, 200 is held
  // to the maximum of 9 or 18. The view points into bytes and must not outlive it.
  const int length = std::min<int>(static_cast<uint8_t>(bytes[offset]), maximum);
  return QByteArrayView(bytes.constData() + offset + 1, length);
}

// Nothing is cut here: the caller must pass a text that fits, or it runs into the next slot.
void WriteText(QByteArray& bytes, int offset, const QByteArray& text) {
  bytes[offset] = static_cast<char>(text.size());
  std::copy(text.cbegin(), text.cend(), bytes.begin() + offset + 1);
}

QString FilePath(const QString& dir) {
  return PathCombine(dir, QString::fromLatin1(kFileName));
}

}  // namespace

TCacheSlot& TTextOpt::Slot(int32_t slot) {
  if (slot < kFirstSlot || slot > kLastSlot) {
    throw std::out_of_range("TTextOpt:Slot - range check error at index " + std::to_string(slot));
  }
  return Slots[static_cast<size_t>(slot - kFirstSlot)];
}

const TCacheSlot& TTextOpt::Slot(int32_t slot) const {
  return const_cast<TTextOpt*>(this)->Slot(slot);
}

void TTextOpt::Clear() {
  LastCode = 0;
  Slots.fill(TCacheSlot{});
}

bool TTextOpt::LoadCache(const QString& dir) {
  Clear();
  const QString path = FilePath(dir);
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenRead, file)) {
    SignalContinue(QStringLiteral("Unable to Open File ") + path);
    return false;
  }
  // One byte more than the longer form, so that a longer file shows itself
  // without anything past the buffer being read.
  QByteArray bytes(kUnicodeFileSize + 1, '\0');
  // Goes in as the room in the buffer and comes back as the bytes read, which the length test
  // below relies on.
  int32_t count = static_cast<int32_t>(bytes.size());
  const bool read = GetRec(bytes.data(), count, file);
  const int32_t ioResult = file->IOResultCode;
  VBClose(file);
  if (ioResult != 0) return false;  // reported by the file layer
  if (!read) count = 0;
  if (count != kShortFileSize && count != kUnicodeFileSize) {
    SignalContinue(QStringLiteral("TTextOpt.LoadCache - Damaged token cache (") + QString::number(count) +
                   QStringLiteral(" bytes): ") + path);
    return false;
  }

  const int32_t last = ReadInt(bytes, kLastCode);
  if (last < kFirstSlot || last > kLastSlot) return false;
  const bool shortForm = count == kShortFileSize;
  // Slot 200, for example, has its number at byte 292, its case byte at 3660 and its short text at
  // 5204.
  for (int32_t s = kFirstSlot; s <= last; ++s) {
    TCacheSlot& slot = Slot(s);
    slot.tokenNumber = ReadInt(bytes, TokenNumberOffset(s));
    slot.caseByte = static_cast<uint8_t>(bytes[CaseByteOffset(s)]);
    const QString text = shortForm
                             ? ShortStringToUnicode(TextBytes(bytes, ShortTextOffset(s), kShortTextChars))
                             : RawStringToUnicode(TextBytes(bytes, UnicodeTextOffset(s), kUnicodeTextBytes));
    slot.text = ConvertCompiledTokenToUnicode(text);
  }
  LastCode = last;
  return true;
}

bool TTextOpt::SaveCache(const QString& dir) const {
  const int32_t last = std::min(LastCode, kLastSlot);
  bool unicode = false;
  // One non-ASCII text puts the whole file in the Unicode form. Only the first 9 characters are
  // tested, as the rest is not written.
  for (int32_t s = kFirstSlot; s <= last && !unicode; ++s)
    unicode = IsUnicode(Slot(s).text.left(kShortTextChars));

  QByteArray bytes(unicode ? kUnicodeFileSize : kShortFileSize, '\0');
  WriteInt(bytes, kLastCode, LastCode);
  for (int32_t s = kFirstSlot; s <= last; ++s) {
    const TCacheSlot& slot = Slot(s);
    WriteInt(bytes, TokenNumberOffset(s), slot.tokenNumber);
    bytes[CaseByteOffset(s)] = static_cast<char>(slot.caseByte);
    const QString text = slot.text.left(kShortTextChars);
    if (unicode) {
      QByteArray raw;
      UnicodeToRawString(text, raw);
      WriteText(bytes, UnicodeTextOffset(s), raw);
    } else {
      WriteText(bytes, ShortTextOffset(s), text.toLatin1());
    }
  }

  const QString path = FilePath(dir);
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenCreate, file)) {
    SignalContinue(QStringLiteral("Unable to Open File ") + path);
    return false;
  }
  // Kept in a variable so that the file is closed whether or not the write worked.
  const bool written = PutRec(bytes.constData(), static_cast<int32_t>(bytes.size()), file);
  try {
    VBClose(file);
  } catch (const SystemError&) {
    return false;  // the incomplete file was dropped and the fault logged
  }
  return written && LastIOResult == 0;
}

bool TTextOpt::FindCacheToken(int32_t tokenNumber, uint8_t& caseByte, QString& text) const {
  if (LastCode < kFirstSlot) return false;
  int32_t low = kFirstSlot;
  int32_t high = std::min(LastCode, kLastSlot);
  const auto hit = [&](int32_t s) {
    text = TranslateLegacyTokens(Slot(s).text);
    caseByte = Slot(s).caseByte;
    return true;
  };
  // Both ends stay candidates, so the loop stops when they are neighbours; going on would make
  // middle equal low and might never end. With numbers 5, 9, 12 and 20 in slots 128 to 131, a
  // search for 20 moves low to 129, then 130, and the test of high finds it.
  while (high - low > 1) {
    const int32_t middle = (low + high) / 2;
    const int32_t number = Slot(middle).tokenNumber;
    if (tokenNumber < number) {
      high = middle;
    } else if (tokenNumber == number) {
      return hit(middle);
    } else {
      low = middle;
    }
  }
  if (Slot(low).tokenNumber == tokenNumber) return hit(low);
  if (Slot(high).tokenNumber == tokenNumber) return hit(high);
  return false;
}
