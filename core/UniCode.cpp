#include "core/UniCode.h"

#include <array>

namespace {

// Windows-1252 for 128..159, with 150 giving the hyphen rather than the en
// dash and the five undefined codes mapping to themselves.
constexpr std::array<char16_t, 32> kHighControlTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x002D, 0x2014,  // 144
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152
};

struct TextPair {
  const char16_t* from;
  const char16_t* to;
};

// Applied in this order by UnicodeToExtentedAnsi.
constexpr std::array<TextPair, 6> kBackConversionPairs = {{
    {u"\u0097", u"--"},
    {u"\u0091", u"`"},
    {u"\u0092", u"'"},
    {u"\u0085", u"..."},
    {u"\u0093", u"``"},
    {u"\u0094", u"''"},
}};

}  // namespace

QChar LowCharacterTable(int code) {
  if (code == 9) return QLatin1Char(' ');
  if (code == 39) return QChar(0x2019);
  if (code == 96) return QChar(0x2018);
  if (code >= 128 && code <= 159) return QChar(kHighControlTable[code - 128]);
  return QChar(code);
}

QString UnicodeToExtentedAnsi(const QString& text) {
  QString result = text;
  for (QChar& ch : result) {
    if (ch.unicode() <= 127) continue;
    for (int code = 128; code <= 159; ++code) {
      if (ch == LowCharacterTable(code)) {
        ch = QChar(code);
        break;
      }
    }
  }
  for (const TextPair& pair : kBackConversionPairs) {
    result.replace(QString::fromUtf16(pair.from), QString::fromUtf16(pair.to));
  }
  result.removeIf([](QChar ch) { return ch.unicode() >= 0x80 && ch.unicode() <= 0x9F; });
  return result;
}

QStringList UnicodeToExtentedAnsi(const QStringList& list) {
  QStringList result;
  result.reserve(list.size());
  for (const QString& line : list) result << UnicodeToExtentedAnsi(line);
  return result;
}
