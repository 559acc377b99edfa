#include "modules/TextNdx.h"

#include <QByteArrayView>

#include "core/IoLib.h"
#include "core/UniCode.h"
#include "modules/CompiledModuleFormat.h"

namespace {

namespace CMF = CompiledModuleFormat;

// How far a reader looks for a zero byte to tell UTF-16 from 8-bit text.
constexpr qsizetype kTokensTypeProbe = 17;

// Expands word `position` of a group into `buffer` (kMaxTokenLength
// characters wide) and returns its length. `width` is the bytes of one
// character; `take` appends one character read at a byte offset.
template <typename TTake>
int ExpandGroupWord(const uint8_t* chars, int32_t size, int32_t position, const uint8_t* groupRecord,
                    int width, char16_t (&buffer)[CMF::kMaxTokenLength], const char* routine, TTake take) {
  const uint8_t* controls = groupRecord + CMF::kWordControlBytes;
  const int last = position & (CMF::kItemsPerBlock - 1);
  int64_t offset = 0;  // characters of the group used so far
  int length = 0;
  for (int i = 0; i <= last; ++i) {
    const int kept = CMF::KeptOf(controls[i]);
    const int added = CMF::AddedOf(controls[i]);
    length = kept + added;
    // A group that asks for characters it does not hold is as damaged as
    // one that overflows the word. Either is the module's damage, which its
    // open and the windows report naming the module's files.
    if (length > CMF::kMaxTokenLength || (offset + added) * width > size) {
      const QString text = QString::fromUtf16(buffer, std::min(kept, CMF::kMaxTokenLength));
      SignalModuleDamage(QStringLiteral("TextNdx:") + QLatin1String(routine) +
                         QStringLiteral(" - Overflow ") + text);
    }
    for (int k = 0; k < added; ++k) buffer[kept + k] = take(chars + (offset + k) * width);
    offset += added;
  }
  return length;
}

}  // namespace

bool TTextNdx::DetermineTokensType(const QByteArray* memoryCopy) {
  if (memoryCopy == nullptr) return false;
  const qsizetype probe = std::min(memoryCopy->size(), kTokensTypeProbe);
  Unicode = QByteArrayView(memoryCopy->constData(), probe).contains('\0');
  return true;
}

QString TTextNdx::ReadToken(const uint8_t* chars, int32_t size, int32_t position,
                            const uint8_t* groupRecord) const {
  return Unicode ? ReadUnicodeToken(chars, size, position, groupRecord)
                 : ReadAnsiToken(chars, size, position, groupRecord);
}

QString TTextNdx::ReadAnsiToken(const uint8_t* chars, int32_t size, int32_t position,
                                const uint8_t* groupRecord) const {
  char16_t buffer[CMF::kMaxTokenLength];
  std::fill(std::begin(buffer), std::end(buffer), u' ');
  const int length = ExpandGroupWord(chars, size, position, groupRecord, 1, buffer, "ReadAnsiToken",
                                     [](const uint8_t* p) { return static_cast<char16_t>(*p); });
  // The word list holds 8-bit text only when every character is ASCII; the
  // code page conversion covers older lists written in the system code page.
  QByteArray bytes(length, Qt::Uninitialized);
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>(buffer[i]);
  return ShortStringToUnicode(bytes);
}

QString TTextNdx::ReadUnicodeToken(const uint8_t* chars, int32_t size, int32_t position,
                                   const uint8_t* groupRecord) const {
  char16_t buffer[CMF::kMaxTokenLength];
  std::fill(std::begin(buffer), std::end(buffer), u'*');
  const int length =
      ExpandGroupWord(chars, size, position, groupRecord, 2, buffer, "ReadUnicodeToken",
                      [](const uint8_t* p) { return static_cast<char16_t>(CMF::GetLE(p, 2)); });
  return QString::fromUtf16(buffer, length);
}
