/*
 * Converts the marked ASCII transliteration of Greek and Hebrew to Unicode, and Greek back again,
 * strips accents and vowels from runs, and tests single characters. Two code tables drive the
 * conversion. Conversion walks from the end of the text to its start, whereas removal walks
 * forwards, so the state flag means the state after the text in one case and before it in the
 * other. Texts chained through one flag must follow that direction.
 */
#include "modules/GrkHeb.h"

#include <QHash>
#include <array>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/UniCode.h"

namespace {

constexpr char16_t kGreekFirst = 39;
constexpr char16_t kHebrewFirst = 45;
constexpr char16_t kTableLast = 124;

// Code -> Unicode for codes first..124; 0 keeps the code.
using TCodeTable = std::array<char16_t, kTableLast + 1>;

const TCodeTable& GreekTable() {
  static const TCodeTable table = [] {
    TCodeTable t{};
    const std::pair<char, char16_t> pairs[] = {
        {'\'', 0x00B4}, {'(', 0x0314},  {')', 0x0313}, {'/', 0x0301}, {'<', 0x02BD}, {'=', 0x0342},
        {'>', 0x02BC},  {'\\', 0x0300}, {'^', 0x0308}, {'|', 0x0345}, {'A', 0x0391}, {'B', 0x0392},
        {'C', 0x03A7},  {'D', 0x0394},  {'E', 0x0395}, {'F', 0x03A6}, {'G', 0x0393}, {'H', 0x0397},
        {'I', 0x0399},  {'K', 0x039A},  {'L', 0x039B}, {'M', 0x039C}, {'N', 0x039D}, {'O', 0x039F},
        {'P', 0x03A0},  {'Q', 0x03A8},  {'R', 0x03A1}, {'S', 0x03A3}, {'T', 0x03A4}, {'U', 0x03A5},
        {'W', 0x03A9},  {'X', 0x039E},  {'Y', 0x0398}, {'Z', 0x0396}, {'a', 0x03B1}, {'b', 0x03B2},
        {'c', 0x03C7},  {'d', 0x03B4},  {'e', 0x03B5}, {'f', 0x03C6}, {'g', 0x03B3}, {'h', 0x03B7},
        {'i', 0x03B9},  {'k', 0x03BA},  {'l', 0x03BB}, {'m', 0x03BC}, {'n', 0x03BD}, {'o', 0x03BF},
        {'p', 0x03C0},  {'q', 0x03C8},  {'r', 0x03C1}, {'s', 0x03C3}, {'t', 0x03C4}, {'u', 0x03C5},
        {'v', 0x03C2},  {'w', 0x03C9},  {'x', 0x03BE}, {'y', 0x03B8}, {'z', 0x03B6}};
    for (const auto& [code, unicode] : pairs) t[static_cast<unsigned char>(code)] = unicode;
    return t;
  }();
  return table;
}

const TCodeTable& HebrewTable() {
  static const TCodeTable table = [] {
    // The final forms have capitals of their own. c is the bare shin, v and s the dotted forms; O
    // gives a blank and [ a closing bracket.
    TCodeTable t{};
    const std::pair<char, char16_t> pairs[] = {
        {'-', 0x05BE}, {'[', 0x005D}, {'|', 0x05C0}, {'A', 0x05B8}, {'B', 0x05B7}, {'C', 0x05B4},
        {'D', 0x05B5}, {'E', 0x05B6}, {'F', 0x05BC}, {'G', 0x05BB}, {'H', 0x05B9}, {'K', 0x05DA},
        {'M', 0x05DD}, {'N', 0x05DF}, {'O', 0x0020}, {'P', 0x05E3}, {'U', 0x05E5}, {'W', 0x05B0},
        {'X', 0x05B1}, {'Y', 0x05B2}, {'Z', 0x05B3}, {'a', 0x05D0}, {'b', 0x05D1}, {'c', 0x05E9},
        {'d', 0x05D3}, {'e', 0x05E2}, {'g', 0x05D2}, {'h', 0x05D4}, {'j', 0x05D8}, {'k', 0x05DB},
        {'l', 0x05DC}, {'m', 0x05DE}, {'n', 0x05E0}, {'o', 0x05E1}, {'p', 0x05E4}, {'q', 0x05E7},
        {'r', 0x05E8}, {'s', 0xFB2B}, {'t', 0x05EA}, {'u', 0x05E6}, {'v', 0xFB2A}, {'w', 0x05D5},
        {'x', 0x05D7}, {'y', 0x05D9}, {'z', 0x05D6}};
    for (const auto& [code, unicode] : pairs) t[static_cast<unsigned char>(code)] = unicode;
    return t;
  }();
  return table;
}

QChar Through(const TCodeTable& table, char16_t first, QChar ch) {
  const char16_t c = ch.unicode();
  if (c < first || c > kTableLast || table[c] == 0) return ch;
  return QChar(table[c]);
}

bool IsAsciiLetter(QChar ch) {
  const char16_t c = ch.unicode();
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool InSet(QChar ch, const char16_t* set) {
  for (; *set; ++set) {
    if (ch.unicode() == *set) return true;
  }
  return false;
}

bool IsHebrewTextOther(QChar ch) {
  const char16_t c = ch.unicode();
  return c == u'?' || c == u'@' || c == u'|' || (c >= 0x00E0 && c <= 0x00FA);
}

bool IsHebrewNonFinal(QChar ch) {
  return InSet(ch, u"kmnpu");
}
bool IsHebrewFinal(QChar ch) {
  return InSet(ch, u"KMNPU\u00EA\u00ED\u00EF\u00F3\u00F6");
}

// One run conversion pass; see ConvertQELGreekToUnicode.
QString ConvertRuns(const QString& text, bool& state, const QString& marker, bool hebrew) {
  // Most texts hold no run at all and come back as they are.
  if (!state && IndexOfText(text, marker) < 0) return text;
  QString out = text;
  const QChar sign = marker.at(1);
  // Going backwards, the first marker met closes a run and the next one opens it: in "\~log\~" the
  // three letters between become U+03BB, U+03BF and U+03B3. It also lets a blank be inserted
  // without shifting the characters still to be read.
  for (qsizetype i = out.size() - 1; i >= 0; --i) {
    if (out.at(i) == QLatin1Char('\\') && i + 1 < out.size() && out.at(i + 1) == sign) {
      const bool opening = state;
      state = !state;
      // A marker met while inside a run is the opening one; at the start of the text no blank is
      // needed.
      if (hebrew && opening && i > 0 && out[i - 1] != QLatin1Char(' ')) out.insert(i, QLatin1Char(' '));
      continue;
    }
    // The backslash is itself a Greek code, for the grave accent, so formatting codes must be left
    // out or markup would be converted. IsFormattingCode is given the position counted from 1.
    if (!state || IsFormattingCode(out, static_cast<int>(i) + 1)) continue;
    if (hebrew) {
      out[i] = FromQelHebrewToUnicode(out[i]);
    } else if (out[i] == QChar(0x2018)) {
      out[i] = QChar(0x0060);
    } else if (out[i] == QChar(0x2019)) {
      out[i] = QChar(0x00B4);
    } else {
      out[i] = FromQelGreekToUnicode(out[i]);
    }
  }
  return out;
}

// Deletes the characters `drop` answers for inside the runs of a marker,
// scanning forwards; see RemoveGreekAccents.
template <class Drop>
QString RemoveInRuns(const QString& text, bool& state, QChar markerSign, Drop drop) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == markerSign) {
      // The marker is copied before drop is asked, because the backslash is also a Greek accent
      // and would vanish inside a run. With Hebrew vowels dropped, "\^dAbAr\^" becomes "\^dbr\^".
      state = !state;
      out += ch;
      out += markerSign;
      ++i;
      continue;
    }
    if (!state || !drop(ch)) out += ch;
  }
  return out;
}

void ConvertRuns(QStringList& lines, const QString& marker, bool hebrew) {
  bool state = false;
  for (qsizetype i = lines.size() - 1; i >= 0; --i) lines[i] = ConvertRuns(lines[i], state, marker, hebrew);
}

}  // namespace

QChar FromQelGreekToUnicode(QChar ch) {
  return Through(GreekTable(), kGreekFirst, ch);
}

QString FromQelGreekToUnicode(const QString& text) {
  QString out = text;
  for (QChar& ch : out) ch = FromQelGreekToUnicode(ch);
  return out;
}

QChar FromQelHebrewToUnicode(QChar ch) {
  return Through(HebrewTable(), kHebrewFirst, ch);
}

QString FromQelHebrewToUnicode(const QString& text) {
  QString out = text;
  for (QChar& ch : out) ch = FromQelHebrewToUnicode(ch);
  return out;
}

QString ConvertQELGreekToUnicode(const QString& text, bool& state) {
  return ConvertRuns(text, state, QStringLiteral("\\~"), false);
}

QString ConvertQELHebrewToUnicode(const QString& text, bool& state) {
  return ConvertRuns(text, state, QStringLiteral("\\^"), true);
}

QString ConvertQELGreekHebrewToUnicode(const QString& text) {
  bool greek = false;
  bool hebrew = false;
  // What the Greek pass writes is not listed in the Hebrew table, so the second pass leaves it
  // alone.
  return ConvertQELHebrewToUnicode(ConvertQELGreekToUnicode(text, greek), hebrew);
}

void ConvertQELGreekHebrewToUnicode(QStringList& lines) {
  ConvertRuns(lines, QStringLiteral("\\~"), false);
  ConvertRuns(lines, QStringLiteral("\\^"), true);
}

QString ConvertUnicodeToQelGreek(const QString& text) {
  // The reverse of the table over its whole range, the lowest code winning;
  // codes the table leaves alone give themselves.
  static const QHash<char16_t, char16_t> reverse = [] {
    QHash<char16_t, char16_t> map;
    for (char16_t code = kGreekFirst; code <= kTableLast; ++code) {
      const char16_t unicode = FromQelGreekToUnicode(QChar(code)).unicode();
      if (!map.contains(unicode)) map.insert(unicode, code);
    }
    return map;
  }();
  QString out = text;
  for (QChar& ch : out) {
    const auto it = reverse.constFind(ch.unicode());
    // Accented letters in one piece, such as U+03AC, stay: the table knows only bare letters and
    // separate accents.
    if (it != reverse.constEnd()) ch = QChar(it.value());
  }
  return out;
}

QString RemoveGreekAccents(const QString& text, bool& state) {
  return RemoveInRuns(text, state, QLatin1Char('~'), [](QChar ch) { return IsGreekAccent(ch); });
}

QString RemoveHebrewVowels(const QString& text, bool& state) {
  return RemoveInRuns(text, state, QLatin1Char('^'), [](QChar ch) { return IsHebrewVowel(ch); });
}

void RemoveHebrewVowels(QStringList& lines) {
  bool state = false;
  for (QString& line : lines) {
    if (IsBatchSeparator(line)) {
      if (state) {
        SignalContinue(QStringLiteral("Unmatched Hebrew Marker **BEFORE**: ") + line);
        // Left open, the state would carry on into the next batch and strip the capitals A to H
        // and W to Z from ordinary text.
        state = false;
      }
      continue;
    }
    line = RemoveHebrewVowels(line, state);
  }
}

bool IsGreekAccent(QChar ch) {
  return InSet(ch, u")>(</^'\u2019\\`\u2018=|");
}

bool IsGreekLetter(QChar ch) {
  return IsAsciiLetter(ch) && ch != QLatin1Char('J') && ch != QLatin1Char('j');
}

bool IsHebrewConsonant(QChar ch) {
  // O stands for a blank in the table but counts as a consonant here; f and i have no code.
  if (InSet(ch, u"KMNOPU")) return true;
  return ch >= QLatin1Char('a') && ch <= QLatin1Char('z') && ch != QLatin1Char('f') && ch != QLatin1Char('i');
}

bool IsHebrewVowel(QChar ch) {
  // F, the dagesh, falls in the range, so RemoveHebrewVowels takes it out too.
  return (ch >= QLatin1Char('A') && ch <= QLatin1Char('H')) ||
         (ch >= QLatin1Char('W') && ch <= QLatin1Char('Z'));
}

bool IsHebrewGuttural(QChar ch) {
  return InSet(ch, u"ahxer\u05D0\u05D4\u05D7\u05E2\u05E8");
}

bool IsUnicodeGreek(QChar ch) {
  return ch.unicode() >= 0x0374 && ch.unicode() <= 0x03E1;
}

bool IsUnicodeHebrew(QChar ch) {
  const char16_t c = ch.unicode();
  // The two forms outside the range are what the Hebrew table gives for v and s.
  return (c >= 0x0591 && c <= 0x05F4) || c == 0xFB2A || c == 0xFB2B;
}

bool IsUnicodeHebrewEx(QChar ch) {
  return IsUnicodeHebrew(ch) || ch == QLatin1Char('?') || ch == QLatin1Char('@');
}

bool IsUnicodeHebrewVowelPoint(QChar ch) {
  return ch.unicode() >= 0x05B0 && ch.unicode() <= 0x05BC;
}

bool IsLastLetter(QChar ch) {
  // U+2019 keeps the word going, so IsGreekCharacter accepts an s before it and refuses a v.
  return !IsAlpha(ch) && ch != QChar(0x2019);
}

bool OnlyOneLetter(QChar a, QChar b, QChar marker) {
  if (a == QLatin1Char('\\') && b == marker) return true;
  if (IsAlpha(a)) return false;
  return !IsAlpha(b);
}

bool IsGreekCharacter(QChar ch, QChar second, QChar third) {
  if (IsUnicodeGreek(ch)) return true;
  bool result = !IsAlpha(ch) || IsGreekLetter(ch);
  // A letter standing alone may be either form of sigma. Otherwise, with a letter in third, s is
  // refused when second is a blank but passes when it is a hyphen, and v is refused when second is
  // a letter.
  if (result && !OnlyOneLetter(second, third, QLatin1Char('~'))) {
    if (IsLastLetter(second)) {
      if (ch == QLatin1Char('s') && second != QLatin1Char('-')) result = false;
    } else if (ch == QLatin1Char('v')) {
      result = false;
    }
  }
  return result || IsGreekAccent(ch);
}

bool IsHebrewCharacter(QChar ch, QChar second, QChar third) {
  if (IsUnicodeHebrewEx(ch)) return true;
  bool result = !IsAlpha(ch) || IsHebrewTextOther(ch) || IsHebrewConsonant(ch) || IsHebrewVowel(ch);
  // The neighbours go to OnlyOneLetter in the opposite order to the Greek test, so the marker is
  // recognised with the backslash in third. When second is a vowel, the position is not checked
  // and both forms pass.
  if (result && !OnlyOneLetter(third, second, QLatin1Char('^')) && !IsHebrewVowel(second)) {
    // A colon does not end the word here: with a letter in third, k is accepted beside a colon and
    // K refused, the reverse of what a blank gives.
    if (IsLastLetter(second) && second != QLatin1Char(':')) {
      if (IsHebrewNonFinal(ch)) result = false;
    } else if (IsHebrewFinal(ch)) {
      result = false;
    }
  }
  return result;
}
