/*
 * Cuts a physical line of display RTF into tokens and reads the tokens and the header tables. A
 * line goes through PrepareRtfLine first, then GetToken is called with the same position variable
 * until it returns false. A token can then be matched by FindControlWord, split by ReadRtfControl
 * or turned back into plain text by RtfTokenText. The two table loaders do their own splitting and
 * fill containers the caller owns. No state is kept between calls.
 */
#include "core/RtfTokens.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/UniCode.h"

namespace {

// The position in this array is the value FindControlWord casts to, so adding or moving a word
// needs the same change in TRtfControlWord. A word has to stay ahead of any shorter word that is
// its prefix.
const std::array<const char*, kRtfControlWordCount> kWords = {
    "\\b",    "\\cf",      "\\fi", "\\fs", "\\fonttbl", "\\f",         "\\i",     "\\li",
    "\\pard", "\\par",     "\\ul", "\\{",  "\\}",       "\\qc",        "\\qr",    "\\page",
    "\\ri",   "\\slmult1", "\\sl", "\\u0", "\\ansi",    "\\colortbl;", "\\plain", "\\rtf"};

bool EndsToken(char16_t c) {
  return c == kZeroWidthSpace || c == u' ' || c == u'\r' || c == u'\n' || c == u'\\' ||
         c == kEscapedBackslash || IsRtfMarker(c);
}

// Narrower than QChar::isDigit, which accepts the digits of other scripts too; RtfParameter
// subtracts '0' and needs ASCII.
bool IsAsciiDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A number of the colour table; the header always writes 0..255, anything
// else is clamped rather than refused so a damaged table still shows.
uint32_t ColourComponent(QStringView word, int skip) {
  bool ok = false;
  // The colour's name is skipped by its length alone; a remainder that is not a number counts as
  // 0.
  const qlonglong value = word.mid(qMin<qsizetype>(skip, word.size())).toLongLong(&ok);
  if (!ok) return 0;
  return static_cast<uint32_t>(std::clamp<qlonglong>(value, 0, 255));
}

// Font numbers above this are refused: the tables grow to hold the number,
// and a damaged entry must not make them huge.
constexpr int kLargestFontNumber = 4095;

}  // namespace

QString PrepareRtfLine(QStringView line) {
  QString prepared = line.toString();
  const int n = static_cast<int>(prepared.size());
  for (int i = 0; i + 1 < n; ++i) {
    // Pairs are taken from the left and i steps over both halves, so of three backslashes before a
    // "b" the first two become text and the third still starts "\b".
    if (prepared[i] == u'\\' && prepared[i + 1] == u'\\') {
      prepared[i] = QChar(kEscapedBackslash);
      prepared[i + 1] = QChar(kEscapedBackslash);
      ++i;
    }
  }
  return prepared;
}

// In "\b0 word" the first call gives start 0, length 3 and leaves pos at 4, past the blank; the
// second gives start 4, length 4. Each successful call moves pos forward by at least one, so a
// loop over the line ends.
bool GetToken(QStringView s, int& pos, TRtfToken& token) {
  const int n = static_cast<int>(s.size());
  if (pos < 0) pos = 0;
  if (pos >= n) return false;
  const char16_t first = s[pos].unicode();
  if (first == u'\r' || first == u'\n' || first == u' ' || IsRtfMarker(first)) {
    token = {pos, 1};
    ++pos;
    return true;
  }
  int end = pos + 1;
  while (end < n && !EndsToken(s[end].unicode())) ++end;
  token = {pos, end - pos};
  pos = end;
  if (pos >= n) return true;
  // The second half of an escaped backslash starts the next token; the first
  // half is passed over so that "\\" shows as one backslash.
  if (s[pos].unicode() == kEscapedBackslash) {
    ++pos;
    return true;
  }
  // A control word eats the one delimiter after it; "\{" does not, so the
  // blank after a literal brace stays in the text.
  if (first == u'\\' && !(token.length >= 2 && s[token.start + 1] == u'{')) {
    const char16_t d = s[pos].unicode();
    if (d == kZeroWidthSpace || d == u' ' || d == u'\n') {
      ++pos;
    } else if (d == u'\r') {
      ++pos;
      if (pos < n && s[pos] == u'\n') ++pos;
    }
  }
  return true;
}

int32_t RtfParameter(QStringView rest) {
  int i = 0;
  const int n = static_cast<int>(rest.size());
  while (i < n && !IsAsciiDigit(rest[i]) && rest[i] != u'-') ++i;
  bool negative = false;
  if (i < n && rest[i] == u'-') {
    negative = true;
    ++i;
  }
  int64_t value = 0;
  bool any = false;
  while (i < n && IsAsciiDigit(rest[i])) {
    any = true;
    // Growth stops once the value passes the int32 maximum, so int64 cannot overflow however many
    // digits follow: 99999999999 stops at 9999999999 and the clamp returns 2147483647.
    if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (rest[i].unicode() - u'0');
    ++i;
  }
  if (!any) return 0;
  if (negative) value = -value;
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TRtfWordMatch FindControlWord(QStringView token) {
  if (token.isEmpty() || token[0] != u'\\') return {};
  for (int w = 0; w < kRtfControlWordCount; ++w) {
    const QLatin1StringView word(kWords[static_cast<size_t>(w)]);
    if (token.startsWith(word)) {
      return {static_cast<TRtfControlWord>(w), RtfParameter(token.mid(word.size()))};
    }
  }
  return {};
}

// Takes token[0] to be the backslash without testing it. The name is a view into the token's
// characters, which must outlive the result. For "\li-360}" the name is "li" and end is 7.
TRtfControl ReadRtfControl(QStringView token) {
  const int n = static_cast<int>(token.size());
  int end = 1;
  while (end < n && IsAsciiLetter(token[end])) ++end;
  if (end == 1) return {};
  const QStringView name = token.mid(1, end - 1);
  if (end < n && token[end] == u'-') ++end;
  while (end < n && IsAsciiDigit(token[end])) ++end;
  return {name, end};
}

QString RtfTokenText(QStringView token) {
  QString text = token.toString();
  text.replace(QChar(kEscapedBackslash), QLatin1Char('\\'));
  return text;
}

void LoadColourTable(QStringView text, std::vector<uint32_t>& colours) {
  colours.assign(1, 0u);
  QString s = text.toString();
  for (QChar& c : s) {
    if (c == u'\\' || c == u'{' || c == u'}' || c == u';') c = u' ';
  }
  // With the punctuation blanked, the trimmed text opens with "colortbl" and two blanks, the ten
  // characters removed here. "\colortbl;\red255\green0\blue0;" leaves "red255 green0 blue0", which
  // becomes entry 1 with the value 255.
  s = s.trimmed().mid(10);
  const QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i + 2 < words.size(); i += 3) {
    const uint32_t r = ColourComponent(words[i], 3);
    const uint32_t g = ColourComponent(words[i + 1], 5);
    const uint32_t b = ColourComponent(words[i + 2], 4);
    colours.push_back(r + 256u * g + 65536u * b);
  }
}

bool LoadFontTable(QStringView text, QStringList& names, std::vector<int>& charsets) {
  const bool ends = text.contains(QLatin1StringView("}}"));
  QString s = text.toString();
  for (QChar& c : s) {
    if (c == u';' || c == u'{' || c == u'}') c = u' ';
  }
  const qsizetype lastBackslash = s.lastIndexOf(QLatin1Char('\\'));
  // The name starts after the first blank that follows the last backslash, so blanks inside it
  // survive: "\f1\fswiss\fprq2 Times New;}" gives "Times New".
  const qsizetype blank = s.indexOf(QLatin1Char(' '), lastBackslash < 0 ? 0 : lastBackslash);
  const QString head = blank < 0 ? s : s.left(blank);
  const QString name = blank < 0 ? QString() : s.mid(blank + 1).trimmed();

  int number = 0;
  int charset = 1;
  for (const QString& word : head.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!word.startsWith(QLatin1StringView("\\f"))) continue;
    for (const QString& part : word.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
      qsizetype letters = 0;
      while (letters < part.size() && IsAsciiLetter(part[letters])) ++letters;
      const QStringView digits = QStringView(part).mid(letters);
      bool allDigits = !digits.isEmpty();
      for (QChar c : digits) allDigits = allDigits && IsAsciiDigit(c);
      // Words without a number, such as "fonttbl" or "fswiss", are passed over here.
      if (!allDigits) continue;
      const QStringView key = QStringView(part).left(letters);
      bool ok = false;
      const qlonglong parsed = digits.toLongLong(&ok);
      // A number too large, even for 64 bits, becomes 4096: refused below as a font number, but
      // cut to 255 as a character set.
      const int value =
          ok ? static_cast<int>(qMin<qlonglong>(parsed, kLargestFontNumber + 1)) : kLargestFontNumber + 1;
      if (key == u"f")
        number = value;
      else if (key == u"fcharset")
        charset = qBound(0, value, 255);
    }
  }
  if (number > kLargestFontNumber) return ends;
  const auto size = static_cast<qsizetype>(number) + 1;
  while (names.size() < size) names.append(QString());
  if (charsets.size() < static_cast<size_t>(size)) charsets.resize(static_cast<size_t>(size), 1);
  names[number] = name;
  charsets[static_cast<size_t>(number)] = charset;
  return ends;
}
