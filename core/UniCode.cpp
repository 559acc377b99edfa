/*
 * Classifies and case-maps 16-bit characters from tables built once, compares texts, and converts
 * between code pages, typewriter notation, typographic Unicode, RTF escapes and character-drawn
 * tables. DOS codes are first mapped to Windows codes; then the typographic pairs run over the
 * whole line, and last the single-character map. UnicodeToExtentedAnsi leads back to the
 * typewriter forms. The class queries read one shared table, which SetCharacterType changes and
 * InitialUnicodeTranslationTables restores, while the case maps stay as built. The converting list
 * forms treat each line alone, except UnicodeQuotes and the table routines, which look across
 * lines.
 */
#include "core/UniCode.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/IoLib.h"
#include "core/WinSys.h"

namespace {

// ---- Class and case tables ---------------------------------------------------

constexpr char16_t kFirstDisplayMarker = 0xFF40;
constexpr char16_t kLastDisplayMarker = 0xFF44;

bool IsDisplayMarker(char16_t c) {
  return c >= kFirstDisplayMarker && c <= kLastDisplayMarker;
}
bool IsLatin1Punctuation(char16_t c) {
  return c >= 0x80 && c <= 0xBF;
}

// Four arrays indexed directly by the 16-bit character code, so a lookup needs no range check. The
// constructor fills them; afterwards only the classes change.
struct TUnicodeTables {
  std::array<uint8_t, 65536> classes{};
  std::array<char16_t, 65536> upper{};
  std::array<char16_t, 65536> lower{};

  TUnicodeTables() {
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
      const auto unit = static_cast<char16_t>(c);
      uint8_t cls = CharacterTypeDefinition(QChar(unit));
      upper[c] = unit;
      lower[c] = unit;
      if (IsLatin1Punctuation(unit)) {
        // The Latin-1 signs stay out of words unless they are letters or
        // numbers of their own (ª, ², ³, µ, ¹, º); the fractions always
        // split words. Their case never changes: µ must not become Greek.
        if (cls != chUpper && cls != chLower && cls != chNumber) cls = chOther;
        // The fractions are Number_Other, which CharacterTypeDefinition classes as chLower, so the
        // test above lets them through and they have to be taken out here.
        if (c >= 0xBC && c <= 0xBE) cls = chOther;
      } else if (IsDisplayMarker(unit)) {
        // The class is chOther already, as the codes lie above 0xFF00. The branch matters for the
        // case maps: 0xFF41 to 0xFF44 are full-width small letters in Unicode and would otherwise
        // be upper-cased to 0xFF21 to 0xFF24.
        cls = chOther;
      } else {
        const char32_t up = QChar::toUpper(c);
        const char32_t low = QChar::toLower(c);
        // Only a mapping that fits one 16-bit unit is stored; otherwise the character keeps itself
        // as its other case. Surrogates have no case of their own, so letters beyond 0xFFFF pass
        // through ToUpper and ToLower unchanged.
        if (up != c && up <= 0xFFFF) upper[c] = static_cast<char16_t>(up);
        if (low != c && low <= 0xFFFF) lower[c] = static_cast<char16_t>(low);
      }
      classes[c] = cls;
    }
    // Markup tokens such as "#12" and "&amp" are words.
    classes[u'#'] = chUpper;
    classes[u'&'] = chUpper;
    classes[0xA78C] = chLower;
    // Taken after the exceptions above, so that a reset brings them back too. The empty
    // initializer of this member runs before the constructor body and does not wipe the copy.
    standard = classes;
  }
  // The classes as built; SetCharacterType changes `classes` only.
  std::array<uint8_t, 65536> standard{};
};

// The first call builds the tables, 393216 bytes, on the heap; later calls return the same object.
// Only the pointer is const, so callers can write to what it points to.
TUnicodeTables& MutableTables() {
  static const std::unique_ptr<TUnicodeTables> tables = std::make_unique<TUnicodeTables>();
  return *tables;
}

// Read access for the queries; changes go through MutableTables, which makes the places that write
// easy to find.
const TUnicodeTables& Tables() {
  return MutableTables();
}

// ---- Collation ------------------------------------------------------------------

const QCollator& Collator(Qt::CaseSensitivity sensitivity) {
  // Pinned so that sorted lists and searches over them agree on every machine.
  static const QCollator caseSensitive = [] {
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
  }();
  // Sensitivity is a setting of the collator itself, so two fixed collators are kept instead of
  // one that is switched before each comparison.
  static const QCollator caseInsensitive = [] {
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
  }();
  return sensitivity == Qt::CaseSensitive ? caseSensitive : caseInsensitive;
}

// ---- Code pages -----------------------------------------------------------------

// Windows-1252 for 128..159 as the low character table has it: 150 gives the
// hyphen rather than the en dash (the typewriter dash), and the five undefined
// codes map to themselves.
constexpr std::array<char16_t, 32> kHighControlTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x002D, 0x2014,  // 144
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152
};

// Differs from kHighControlTable at 150 only. Because the en dash keeps a code of its own here,
// UnicodeToSystemCodePage can find it again; 160 and above equal their Unicode values.
char16_t SystemCodePageChar(uint8_t byte) {
  if (byte == 150) return 0x2013;  // the code page's own en dash
  if (byte >= 128 && byte <= 159) return kHighControlTable[byte - 128];
  return byte;
}

// DOS (OEM) codes that stand for another Windows code.
constexpr std::array<std::pair<uint8_t, uint8_t>, 45> kDosToAnsiPairs = {{
    {20, 182},  {128, 199}, {129, 252}, {130, 233}, {131, 226}, {132, 228}, {133, 224}, {134, 229},
    {135, 231}, {136, 234}, {137, 235}, {138, 232}, {139, 239}, {140, 238}, {141, 236}, {142, 196},
    {143, 197}, {144, 201}, {145, 230}, {146, 198}, {147, 244}, {148, 246}, {149, 242}, {150, 251},
    {151, 249}, {152, 255}, {153, 214}, {154, 220}, {155, 248}, {156, 163}, {157, 216}, {160, 225},
    {161, 237}, {162, 243}, {163, 250}, {164, 241}, {165, 209}, {166, 170}, {167, 186}, {168, 191},
    {173, 161}, {174, 171}, {175, 187}, {225, 223}, {255, 32},
}};

// Starts as the identity and then overrides the listed codes, so 65 stays 65 while 130 becomes
// 233. The results are Windows codes, still one byte each.
const std::array<uint8_t, 256>& DosTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    for (const auto& [dos, ansi] : kDosToAnsiPairs) t[dos] = ansi;
    return t;
  }();
  return table;
}

// ---- Typographic pairs -----------------------------------------------------------

struct TextPair {
  // Both texts end with a zero character, from which QStringView and fromUtf16 take their length.
  const char16_t* from;
  const char16_t* to;
};

// Typewriter sequences and their typography, applied in this order. The
// guillemet pairs first park a free-standing " >> " as " <> " so that it is
// not taken for a closing guillemet.
constexpr std::array<TextPair, 22> kTypographicPairs = {{
    {u" '''", u" \u201C\u2018"},
    {u"'''", u"\u2019\u201D"},
    {u"``", u"\u201C"},
    {u" '", u" \u2018"},
    {u"''", u"\u201D"},
    {u" '", u" \u2018"},
    {u"--", u"\u2014"},
    {u"...", u"\u2026"},
    {u"\",", u",\""},
    {u"# ", u"#"},
    {u":\"", u"\":"},
    {u":\u2019", u"\u2019:"},
    {u":\u201D", u"\u201D:"},
    {u";\"", u"\";"},
    {u";\u2019", u"\u2019;"},
    {u";\u201D", u"\u201D;"},
    {u"\u201D.", u".\u201D"},
    {u"\u201D,", u",\u201D"},
    {u" >> ", u" <> "},
    {u"<<", u"\\!\u00AB"},
    {u">>", u"\u00BB\\!"},
    {u" <> ", u" >> "},
}};

// Applied in this order by UnicodeToExtentedAnsi.
constexpr std::array<TextPair, 6> kBackConversionPairs = {{
    {u"\u0097", u"--"},
    {u"\u0091", u"`"},
    {u"\u0092", u"'"},
    {u"\u0085", u"..."},
    {u"\u0093", u"``"},
    {u"\u0094", u"''"},
}};

// Replaces every occurrence of from, left to right without overlap, except
// where it stands right after "!!" (when protectBang) and except a ";" that is
// the second half of the markup code "\;".
bool ReplaceTypographic(QString& text, QStringView from, QStringView to, bool protectBang) {
  // Tested on the pattern once, as only a pattern that begins with the semicolon can split the
  // markup code.
  const bool startsWithSemicolon = from.startsWith(QLatin1Char(';'));
  bool changed = false;
  qsizetype pos = 0;
  while ((pos = text.indexOf(from, pos)) >= 0) {
    const bool bangProtected = protectBang && pos >= 2 && text[pos - 1] == u'!' && text[pos - 2] == u'!';
    const bool markupCode = startsWithSemicolon && pos >= 1 && text[pos - 1] == u'\\';
    if (bangProtected || markupCode) {
      // Steps over the whole pattern, not one character. With protection on, two exclamation marks
      // followed by four hyphens keep the first two hyphens, and the other two become one em dash.
      pos += from.size();
      continue;
    }
    text.replace(pos, from.size(), to.constData(), to.size());
    // The search goes on behind the replacement, so its result is not matched again by the same
    // pair. A "#" followed by two blanks therefore loses one blank, not both.
    pos += to.size();
    changed = true;
  }
  return changed;
}

// One bit for each character the typographic pairs look for.
uint32_t TypographicCharacters(QStringView text) {
  // The comma has no bit, so pairs containing one are selected by their other character. A new
  // pair needs a bit for at least one of its characters, or ExtendedAnsiToUnicode may return a
  // line before trying it.
  uint32_t bits = 0;
  for (const QChar ch : text) {
    switch (ch.unicode()) {
      case u' ':
        bits |= 1u << 0;
        break;
      case u'\'':
        bits |= 1u << 1;
        break;
      case u'`':
        bits |= 1u << 2;
        break;
      case u'-':
        bits |= 1u << 3;
        break;
      case u'.':
        bits |= 1u << 4;
        break;
      case u'"':
        bits |= 1u << 5;
        break;
      case u'#':
        bits |= 1u << 6;
        break;
      case u':':
        bits |= 1u << 7;
        break;
      case u';':
        bits |= 1u << 8;
        break;
      case u'>':
        bits |= 1u << 9;
        break;
      case u'<':
        bits |= 1u << 10;
        break;
      case 0x2019:
        bits |= 1u << 11;
        break;
      case 0x201D:
        bits |= 1u << 12;
        break;
      default:
        break;
    }
  }
  return bits;
}

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kEmDash = 0x2014;
constexpr char16_t kEllipsis = 0x2026;
constexpr char16_t kLeftGuillemet = 0x00AB;
constexpr char16_t kRightGuillemet = 0x00BB;
constexpr char16_t kLeftSingle = 0x2018;
constexpr char16_t kRightSingle = 0x2019;
constexpr char16_t kLeftDouble = 0x201C;
constexpr char16_t kRightDouble = 0x201D;

// True for an empty text, as no character fails the test; callers that want False there check for
// emptiness themselves.
template <typename Predicate>
bool EveryCharacter(const QString& text, Predicate predicate) {
  return std::all_of(text.begin(), text.end(), predicate);
}

// Gives one result per input line in the same order, so line indexes stay valid.
template <typename Fn>
QStringList MapLines(const QStringList& list, Fn fn) {
  QStringList result;
  result.reserve(list.size());
  for (const QString& line : list) result << fn(line);
  return result;
}

// ---- Tables of text -----------------------------------------------------------------

constexpr std::array<char16_t, 11> kBoxCharacters = {0x2510, 0x2518, 0x250C, 0x2514, 0x2500, 0x2502,
                                                     0x253C, 0x2524, 0x251C, 0x252C, 0x2534};
// Runs parallel to kBoxCharacters: the same index gives the plain form of the same sign. Place 4,
// the horizontal line, is "=", place 5, the vertical one, is "|", and the nine corners and joints
// share "+", so the plain form alone does not tell them apart.
constexpr std::array<char16_t, 11> kBoxPlainCharacters = {u'+', u'+', u'+', u'+', u'=', u'|',
                                                          u'+', u'+', u'+', u'+', u'+'};

// Gives -1 for an empty line or one of blanks only. Only the ordinary blank counts, so a tab or a
// no-break space is taken as the first character.
qsizetype FirstNonBlank(const QString& line) {
  for (qsizetype i = 0; i < line.size(); ++i)
    if (line[i] != u' ') return i;
  return -1;
}

// A row must begin exactly at the column where the table's first corner stood, with only blanks
// before it. A "+" counts only when the border character follows, so a lone plus sign ends the
// table.
bool BelongsToTable(const QString& line, qsizetype column, QChar border) {
  if (line.size() <= column) return false;
  for (qsizetype i = 0; i < column; ++i)
    if (line[i] != u' ') return false;
  if (line[column] == u'|') return true;
  return line[column] == u'+' && column + 1 < line.size() && line[column + 1] == border;
}

}  // namespace

// ---- Character classes ------------------------------------------------------------

void InitialUnicodeTranslationTables() {
  TUnicodeTables& tables = MutableTables();
  // Undoes every SetCharacterType call. The case maps need no reset, since nothing changes them
  // after they are built.
  tables.classes = tables.standard;
}

void SetCharacterType(QChar ch, uint8_t characterClass) {
  // Takes effect at once in all queries built on IsCharacterType, among them IsUpper, IsAlpha and
  // IsTokenCharacter, and lasts until the tables are reset.
  MutableTables().classes[ch.unicode()] = characterClass;
}

uint8_t CharacterTypeDefinition(QChar ch) {
  const char16_t c = ch.unicode();
  // Only the ASCII digits are numbers. Digits of other scripts fall to the switch and become
  // chLower, so they can stand in words but fail IsNumber.
  if (c >= u'0' && c <= u'9') return chNumber;
  // Comes before the category test, so the full-width letters and digits from 0xFF00 on are not
  // word characters.
  if (c >= 0xFF00) return chOther;
  switch (QChar::category(char32_t(c))) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Titlecase:
    // Letters of scripts without case, such as Hebrew, count as upper case and so satisfy IsAlpha.
    case QChar::Letter_Other:
      return chUpper;
    case QChar::Letter_Lowercase:
    case QChar::Letter_Modifier:
    // Combining marks count as lower-case letters, so an accent stored as its own character does
    // not split its word.
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Mark_NonSpacing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
      return chLower;
    default:
      return chOther;
  }
}

// Reads the table with its exceptions, so the answer can differ from CharacterTypeDefinition: "#"
// is chUpper here but chOther there.
uint8_t IsCharacterType(QChar ch) {
  return Tables().classes[ch.unicode()];
}
bool IsUpper(QChar ch) {
  return IsCharacterType(ch) == chUpper;
}
bool IsLower(QChar ch) {
  return IsCharacterType(ch) == chLower;
}
bool IsNumber(QChar ch) {
  return IsCharacterType(ch) == chNumber;
}
bool IsAlpha(QChar ch) {
  // The classes serve as bit flags, so one mask tests for several of them; GetTokenType relies on
  // the same property.
  return (IsCharacterType(ch) & (chUpper | chLower)) != 0;
}
bool IsAlphaNumeric(QChar ch) {
  return (IsCharacterType(ch) & (chUpper | chLower | chNumber)) != 0;
}
bool IsTokenCharacter(QChar ch) {
  return IsAlphaNumeric(ch);
}
bool IsUnicode(QChar ch) {
  return ch.unicode() > 127;
}
// 0x80 to 0x9F are control codes in Unicode, though Windows-1252 has printable signs at most of
// these places.
bool IsUnicodeValid(QChar ch) {
  return ch.unicode() < 0x80 || ch.unicode() > 0x9F;
}
QChar ToUpper(QChar ch) {
  return QChar(Tables().upper[ch.unicode()]);
}
QChar ToLower(QChar ch) {
  return QChar(Tables().lower[ch.unicode()]);
}
int CharToInt(QChar ch) {
  return ch.unicode();
}
QChar WordToChar(int n) {
  // Keeps the low 16 bits only: 0x12345 gives 0x2345, and -1 gives 0xFFFF.
  return QChar(static_cast<char16_t>(n & 0xFFFF));
}
bool CharInSetU(QChar ch, const QString& text) {
  return text.contains(ch);
}

QString CharacterTypeToString(QChar ch) {
  // In the order of QChar::Category.
  static const std::array<const char*, 30> kCategoryNames = {
      "ucNonSpacingMark",     "ucCombiningMark",    "ucEnclosingMark",    "ucDecimalNumber",
      "ucLetterNumber",       "ucOtherNumber",      "ucSpaceSeparator",   "ucLineSeparator",
      "ucParagraphSeparator", "ucControl",          "ucFormat",           "ucSurrogate",
      "ucPrivateUse",         "ucUnassigned",       "ucUppercaseLetter",  "ucLowercaseLetter",
      "ucTitlecaseLetter",    "ucModifierLetter",   "ucOtherLetter",      "ucConnectPunctuation",
      "ucDashPunctuation",    "ucOpenPunctuation",  "ucClosePunctuation", "ucInitialPunctuation",
      "ucFinalPunctuation",   "ucOtherPunctuation", "ucMathSymbol",       "ucCurrencySymbol",
      "ucModifierSymbol",     "ucOtherSymbol",
  };
  // The names are indexed by the category number. Symbol_Other is the last category, so 29
  // confirms that the 30 names reach exactly to the end.
  static_assert(QChar::Symbol_Other == 29);
  QString kind;
  switch (IsCharacterType(ch)) {
    case chNumber:
      kind = QStringLiteral("Number");
      break;
    case chUpper:
      kind = QStringLiteral("Upper");
      break;
    case chLower:
      kind = QStringLiteral("Lower");
      break;
    default:
      kind = QStringLiteral("Other");
      break;
  }
  // The word comes from the changeable class table and the name in brackets from Unicode, so the
  // two may disagree: "#" gives "Upper (ucOtherPunctuation)".
  return kind + QStringLiteral(" (") + QLatin1String(kCategoryNames[ch.category()]) + QLatin1Char(')');
}

// ---- Strings ---------------------------------------------------------------------

QString ReverseCharacters(const QString& text) {
  // Works by grapheme, not by 16-bit unit, so an "e" with a separate accent or a surrogate pair
  // keeps its inner order while its place in the text is reversed.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  std::vector<QStringView> characters;
  qsizetype from = 0;
  while (finder.toNextBoundary() != -1) {
    const qsizetype to = finder.position();
    // The views point into the argument, which outlives them; nothing is copied until the reversed
    // text is put together.
    characters.push_back(QStringView(text).mid(from, to - from));
    from = to;
  }
  QString reversed;
  reversed.reserve(text.size());
  for (auto it = characters.rbegin(); it != characters.rend(); ++it) reversed += *it;
  return reversed;
}

// Maps unit for unit through the table, so the length never changes and positions stay valid.
// QString::toUpper differs here: it turns ß into two letters, which this leaves alone.
QString ToUpper(const QString& text) {
  QString result = text;
  for (QChar& ch : result) ch = ToUpper(ch);
  return result;
}

QString ToLower(const QString& text) {
  QString result = text;
  for (QChar& ch : result) ch = ToLower(ch);
  return result;
}

// Lower-cases everything before raising the first character, so "McDONALD" becomes "Mcdonald". A
// word that starts with a digit simply ends up in lower case.
QString FoldWord(const QString& word) {
  QString folded = ToLower(word);
  if (!folded.isEmpty()) folded[0] = ToUpper(folded.at(0));
  return folded;
}

// Every character must be of class chUpper, so a digit makes the answer False: "A1" is not upper
// case, although "#A" is.
bool IsUpper(const QString& text) {
  return !text.isEmpty() && EveryCharacter(text, [](QChar ch) { return IsUpper(ch); });
}
// Unlike IsUpper and IsNumber, this gives True for the empty text.
bool IsLower(const QString& text) {
  return EveryCharacter(text, [](QChar ch) { return IsLower(ch); });
}
bool IsNumber(const QString& text) {
  return !text.isEmpty() && EveryCharacter(text, [](QChar ch) { return IsNumber(ch); });
}

bool IsNumeric(const QString& text) {
  if (text.isEmpty() ||
      !EveryCharacter(text, [](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'-'; }))
    return false;
  // The scan above lets a minus through at any place; the conversion then rejects "-" and "1-2" as
  // well as values beyond 64 bits. The scan in turn keeps out blanks and a plus sign, which
  // toLongLong would accept.
  bool ok = false;
  (void)text.toLongLong(&ok);
  return ok;
}

// Tests the characters only. The empty text passes, and so does a number too long for HexToInt.
bool IsHexString(const QString& text) {
  return EveryCharacter(text, [](QChar ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
  });
}

bool IsUnicode(const QString& text) {
  return !EveryCharacter(text, [](QChar ch) { return ch.unicode() <= 127; });
}

bool IsUnicode(const QStringList& list) {
  return std::any_of(list.begin(), list.end(), [](const QString& line) { return IsUnicode(line); });
}

// Counts 16-bit units, so a character outside the 16-bit range, stored as a surrogate pair, counts
// twice.
int UnicodeCount(const QString& text) {
  int count = 0;
  for (QChar ch : text)
    if (ch.unicode() > 127) ++count;
  return count;
}

// Joins the classes of all characters into one mask, so "Ab1" gives chUpper, chLower and chNumber
// together. Compare the result with a single class only to ask whether the token is purely of that
// class.
uint8_t GetTokenType(const QString& text) {
  if (text.isEmpty()) return chOther;
  uint8_t type = 0;
  for (QChar ch : text) type |= IsCharacterType(ch);
  return type;
}

// Only the sign of the result has meaning. The order is that of US English collation, not of
// character codes, so a list sorted this way must also be searched this way.
int SysCompareStr(const QString& a, const QString& b) {
  return Collator(Qt::CaseSensitive).compare(a, b);
}
int SysCompareText(const QString& a, const QString& b) {
  return Collator(Qt::CaseInsensitive).compare(a, b);
}
bool SysSameStr(const QString& a, const QString& b) {
  return SysCompareStr(a, b) == 0;
}
bool SysSameText(const QString& a, const QString& b) {
  return SysCompareText(a, b) == 0;
}

// The pointer leads into the string's own buffer and holds only while that string lives and is not
// changed.
const QChar* Address(const QString& text) {
  if (text.isEmpty()) throw std::out_of_range("UniCode:Address - empty string");
  return text.constData();
}

// Counts bytes, not characters: "abc" gives 6. The QByteArray form below gives 3 for the same
// letters.
qsizetype SizeOfString(const QString& text) {
  return text.size() * qsizetype(sizeof(char16_t));
}
qsizetype SizeOfString(const QByteArray& text) {
  return text.size();
}
void SetUnicodeStringToReadSize(QString& text, qsizetype bytes) {
  // Turns a byte count back into characters; an odd last byte is dropped, so 7 bytes leave 3
  // characters.
  text.resize(bytes / 2);
}

// ---- Code pages --------------------------------------------------------------------

QChar LowCharacterTable(int code) {
  if (code == 9) return QLatin1Char(' ');
  if (code == 39) return QChar(0x2019);
  if (code == 96) return QChar(0x2018);
  // For 147 the index is 19, which holds 0x201C, the left double quote. Code 150 gives a plain
  // hyphen, unlike SystemCodePageChar.
  if (code >= 128 && code <= 159) return QChar(kHighControlTable[code - 128]);
  return QChar(code);
}

// Gives one character per byte and applies no typography, so a straight apostrophe stays straight.
// The string starts uninitialized, and the loop fills every place.
QString SystemCodePageToUnicode(QByteArrayView bytes) {
  QString result(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i)
    result[i] = QChar(SystemCodePageChar(static_cast<uint8_t>(bytes[i])));
  return result;
}

QByteArray UnicodeToSystemCodePage(const QString& text) {
  QByteArray result(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Stays when the code page has no such character; a surrogate pair therefore becomes two
    // question marks.
    char byte = '?';
    if (c < 128 || (c >= 160 && c <= 255)) {
      byte = static_cast<char>(c);
    } else {
      // Searches the table backwards: 0x20AC is found at 128 and 0x2013 at 150. Of the characters
      // 0x80 to 0x9F only the five that map to themselves are found.
      for (int code = 128; code <= 159; ++code) {
        if (SystemCodePageChar(static_cast<uint8_t>(code)) == c) {
          byte = static_cast<char>(code);
          break;
        }
      }
    }
    result[i] = byte;
  }
  return result;
}

uint8_t DosToAnsi(uint8_t code) {
  return DosTable()[code];
}

// ---- Typography in and out ------------------------------------------------------------

QChar ExtendedAnsiToUnicode(QChar ch) {
  if (ch.unicode() <= 159) return LowCharacterTable(ch.unicode());
  // Brings an en dash that was already decoded to the same hyphen that LowCharacterTable gives for
  // the undecoded code 150.
  if (ch.unicode() == 0x2013) return QLatin1Char('-');
  return ch;
}

namespace {

// Whether ExtendedAnsiToUnicode(QChar) gives another character.
bool ChangedByCharacterMap(QChar ch) {
  // Must name every code that LowCharacterTable or ExtendedAnsiToUnicode(QChar) changes. One left
  // out would stay unconverted in lines that hold no other such character; one too many costs only
  // a needless pass.
  const char16_t code = ch.unicode();
  return code == 9 || code == 39 || code == 96 || (code >= 128 && code <= 159) || code == 0x2013;
}

}  // namespace

QString ExtendedAnsiToUnicode(const QString& text) {
  // Most lines hold none of the pairs: a pair is looked for only when the
  // line has every character of it (taken again after a change, which may
  // bring characters of later pairs).
  uint32_t present = TypographicCharacters(text);
  // A line with nothing to change (a desktop's tens of thousands of "VL="
  // lines) is given back as it is, without a copy.
  const auto mapped = [](const QString& line) {
    return std::any_of(line.cbegin(), line.cend(), ChangedByCharacterMap);
  };
  // Both tests are needed: a line whose only special character is a tab or an en dash has no pair
  // bits but still has to be mapped.
  if (present == 0 && !mapped(text)) return text;
  static const std::array<uint32_t, kTypographicPairs.size()> needs = [] {
    std::array<uint32_t, kTypographicPairs.size()> bits{};
    for (size_t i = 0; i < kTypographicPairs.size(); ++i)
      bits[i] = TypographicCharacters(QStringView(kTypographicPairs[i].from));
    return bits;
  }();
  QString result = text;
  const bool protectBang = result.contains(QStringLiteral("!!"));
  for (size_t i = 0; i < kTypographicPairs.size(); ++i) {
    // Skips the pair unless the line has all its marked characters. In ``yes''. the right double
    // quote appears only after the fifth pair has run; the bits taken again then let the later
    // pair move the period inside the quote.
    if ((present & needs[i]) != needs[i]) continue;
    const TextPair& pair = kTypographicPairs[i];
    if (ReplaceTypographic(result, QStringView(pair.from), QStringView(pair.to), protectBang))
      present = TypographicCharacters(result);
  }
  // Has to follow the pairs: the map turns each straight apostrophe into a right single quote,
  // after which the pairs for two or three apostrophes would find nothing. An apostrophe left
  // over, as in "don't", gets its form here.
  if (mapped(result)) {
    for (QChar& ch : result) ch = ExtendedAnsiToUnicode(ch);
  }
  return result;
}

QStringList ExtendedAnsiToUnicode(const QStringList& list) {
  return MapLines(list, [](const QString& line) { return ExtendedAnsiToUnicode(line); });
}

QString UnicodeToExtentedAnsi(const QString& text) {
  QString result = text;
  for (QChar& ch : result) {
    if (ch.unicode() <= 127) continue;
    // Brings typographic characters back to their codes 128 to 159, which the pairs below expect:
    // the left double quote becomes 0x93 and then two grave accents.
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
  // Codes in this range that have no typewriter pair are dropped; a euro sign, turned into 0x80
  // above, disappears. Characters above 255 without a code stay in the text, so a caller writing
  // bytes must check for them.
  result.removeIf([](QChar ch) { return ch.unicode() >= 0x80 && ch.unicode() <= 0x9F; });
  return result;
}

QStringList UnicodeToExtentedAnsi(const QStringList& list) {
  QStringList result;
  result.reserve(list.size());
  for (const QString& line : list) result << UnicodeToExtentedAnsi(line);
  return result;
}

QString ConvertAsciiToUnicode(const QString& text) {
  QString result = text;
  // Expects DOS bytes taken over as characters of the same number. DosToAnsi turns 130 into 233,
  // which is also the Unicode value of é; characters above 255 are left alone.
  for (QChar& ch : result)
    if (ch.unicode() <= 255) ch = QChar(DosToAnsi(static_cast<uint8_t>(ch.unicode())));
  return ExtendedAnsiToUnicode(result);
}

QStringList ConvertAsciiToUnicode(const QStringList& list) {
  return MapLines(list, [](const QString& line) { return ConvertAsciiToUnicode(line); });
}

QString ConvertCompiledTokenToUnicode(const QString& token) {
  QString result = token;
  if (result.size() > 2 && result[0] == u' ') {
    // Two leading blanks mark closing punctuation. The quotes must be set here, because the pairs
    // in ExtendedAnsiToUnicode take an apostrophe after a blank for an opening quote.
    if (result[1] == u' ') {
      // The double form goes first; otherwise its two apostrophes would become two single quotes.
      result.replace(QStringLiteral("''"), QString(QChar(kRightDouble)));
      result.replace(QLatin1Char('\''), QChar(kRightSingle));
    } else if (result[1] == u'-') {
      result.replace(QStringLiteral("``"), QString(QChar(kLeftDouble)));
      result.replace(QLatin1Char('`'), QChar(kLeftSingle));
      // In this branch the mark leads the next word, so even an apostrophe is an opening quote;
      // the character map would make it a closing one.
      result.replace(QLatin1Char('\''), QChar(kLeftSingle));
      // Removed so that it neither shows in the text nor shields the characters after it from the
      // typographic pairs.
      if (QStringView(result).mid(2, 2) == u"!!") result.remove(2, 2);
      // The "-" that says the mark leads the word after is no part of the
      // mark: with a hyphen after it (" --", the "-ken" of "hear(-er,
      // -ken)") the two would be read as a dash and the hyphen lost.
      return result.left(2) + ExtendedAnsiToUnicode(UnicodeInsertPunctuationSpaces(result.mid(2)));
    }
    // Runs before the typographic step, so only dashes and ellipses already present as single
    // characters are spaced; an em dash made from two hyphens afterwards gets no spaces.
    result = UnicodeInsertPunctuationSpaces(result);
  }
  return ExtendedAnsiToUnicode(result);
}

QString UnicodeInsertPunctuationSpaces(const QString& text) {
  const QChar nbsp(kNoBreakSpace);
  QString result;
  result.reserve(text.size() + 8);
  bool spacedDashes = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    const bool nextIsNbsp = i + 1 < text.size() && text[i + 1] == nbsp;
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    if (ch == QChar(kLeftGuillemet)) {
      result += ch;
      // An existing no-break space is kept and not doubled, so running the function again adds
      // nothing here.
      if (!nextIsNbsp) result += nbsp;
    } else if (ch == QChar(kRightGuillemet)) {
      // Looks at the output, not the input, and so also sees a space just added: in an em dash
      // followed by a right guillemet, one space serves both.
      if (!result.endsWith(nbsp)) result += nbsp;
      result += ch;
    } else if (ch == QChar(kEmDash) || ch == QChar(kEllipsis)) {
      // A no-break space after the dash is taken as a sign that it was spaced before, and nothing
      // is added on either side.
      if (nextIsNbsp) {
        result += ch;
      } else {
        result += nbsp;
        result += ch;
        result += nbsp;
        spacedDashes = true;
      }
    } else if ((ch == QChar(kRightSingle) && next == QChar(kRightDouble)) ||
               (ch == QChar(kLeftDouble) && next == QChar(kLeftSingle))) {
      // Puts a space between a single and a double quote that stand together, so that the two
      // marks do not run into one another.
      result += ch;
      result += nbsp;
    } else {
      result += ch;
    }
  }
  if (spacedDashes) {
    // Runs of dashes or ellipses were spaced one by one; join them again.
    const QString twoSpaces(2, nbsp);
    const QString spacedDash = QString(QChar(kEmDash)) + nbsp + QChar(kEmDash);
    const QString spacedEllipsis = QString(QChar(kEllipsis)) + nbsp + QChar(kEllipsis);
    // Replacement does not overlap, so one pass is not enough. Three spaced dashes become a joined
    // pair, a space and a dash in the first pass; the second pass removes the last inner space.
    for (int pass = 0; pass < 2; ++pass) {
      result.replace(twoSpaces, QString(nbsp));
      result.replace(spacedDash, QString(2, QChar(kEmDash)));
      result.replace(spacedEllipsis, QString(2, QChar(kEllipsis)));
    }
  }
  return result;
}

QStringList UnicodeInsertPunctuationSpaces(const QStringList& list) {
  return MapLines(list, [](const QString& line) { return UnicodeInsertPunctuationSpaces(line); });
}

bool UnicodeQuotes(QStringList& list, int& count) {
  // The quotes are matched across line ends, so work on the whole text; every
  // change is one character for one, so the lines keep their lengths.
  QString text = list.join(QLatin1Char('\n'));
  const QChar straight(u'"');
  const qsizetype straightCount = text.count(straight);
  const qsizetype opening = text.count(QChar(kLeftDouble));
  const qsizetype closing = text.count(QChar(kRightDouble));
  // Without as many opening as closing double quotes the pairing has no firm ground, and the
  // answer is False. With no straight quote there is nothing to do, and balanced text gives True.
  if (opening != closing || straightCount == 0) return opening == closing;

  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != straight) continue;
    // A straight quote right after an opening double quote opens an inner quotation. It becomes a
    // left single quote, and the next straight or right single quote becomes its closing mark.
    if (i > 0 && text[i - 1] == QChar(kLeftDouble)) {
      text[i] = QChar(kLeftSingle);
      qsizetype j = i + 1;
      while (j < text.size() && text[j] != straight && text[j] != QChar(kRightSingle)) ++j;
      // Leaves before the lines are written back, so the list keeps its old text; pairs found
      // earlier have already been added to count, which is never reset here.
      if (j >= text.size()) return false;
      text[j] = QChar(kRightSingle);
      ++count;
    } else if (i + 1 < text.size() && text[i + 1] == QChar(kRightDouble)) {
      text[i] = QChar(kRightSingle);
      // The mirror case: a straight quote just before a closing double quote ends an inner
      // quotation, so its opening mark is looked for backwards.
      qsizetype j = i - 1;
      while (j >= 0 && text[j] != straight && text[j] != QChar(kLeftSingle)) --j;
      if (j < 0) return false;
      text[j] = QChar(kLeftSingle);
      ++count;
    }
  }

  qsizetype pos = 0;
  for (QString& line : list) {
    line = text.mid(pos, line.size());
    // The extra 1 skips the line feed put in by join. Cutting by the old lengths works only
    // because each change replaced one character with one.
    pos += line.size() + 1;
  }
  return true;
}

QString DeleteUnicodeQuotes(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (QChar ch : text) {
    switch (ch.unicode()) {
      case kLeftSingle:
      case kRightSingle:
      case kLeftDouble:
      case kRightDouble:
        // Quotes vanish without a blank while dashes leave one, so "don’t" becomes "dont" but
        // "well-known" becomes two words.
        break;
      case 0x2022:  // bullet
      case u'-':
      case kEmDash:
      case u'"':
        result += QLatin1Char(' ');
        break;
      default:
        result += ch;
    }
  }
  return result;
}

// ---- Marker characters -------------------------------------------------------------

QString RemoveControlCharactersFromText(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    if (!IsRtfMarker(c.unicode())) result += c;
  }
  return result;
}

// ---- RTF escapes ---------------------------------------------------------------------

QString ConvertStringToUniCodeRTF(const QString& text) {
  if (!IsUnicode(text)) return text;
  QString result;
  result.reserve(text.size() + 16);
  for (QChar ch : text) {
    if (ch.unicode() > 127) {
      result += QStringLiteral("\\u0") + QString::number(ch.unicode()) + QStringLiteral("  ");
    } else {
      result += ch;
    }
  }
  return result;
}

QStringList ConvertStringsToUniCodeRTF(const QStringList& list) {
  return MapLines(list, [](const QString& line) { return ConvertStringToUniCodeRTF(line); });
}

QString ConvertUniCodeRTFToString(const QString& text) {
  static const QString kEscape = QStringLiteral("\\u0");
  if (!text.contains(kEscape)) return text;
  QString result;
  result.reserve(text.size());
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype at = text.indexOf(kEscape, pos);
    if (at < 0) break;
    result += QStringView(text).mid(pos, at - pos);
    qsizetype end = at + kEscape.size();
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    const qsizetype digits = end - at - kEscape.size();
    bool ok = false;
    const uint value =
        digits > 0 && digits <= 6 ? QStringView(text).mid(at + kEscape.size(), digits).toUInt(&ok) : 0;
    // An escape counts only with one to six digits, a value within 16 bits and both blanks after
    // it.
    if (ok && value <= 0xFFFF && QStringView(text).mid(end, 2) == u"  ") {
      result += QChar(static_cast<char16_t>(value));
      pos = end + 2;
    } else {
      result += kEscape;
      // Continues right behind the prefix, so the digits of a rejected escape are copied as
      // ordinary text and the input comes through unchanged.
      pos = at + kEscape.size();
    }
  }
  // Adds what follows the last escape; when the loop consumed everything, this is empty.
  result += QStringView(text).mid(pos);
  return result;
}

QStringList ConvertUniCodeRTFToStrings(const QStringList& list) {
  return MapLines(list, [](const QString& line) { return ConvertUniCodeRTFToString(line); });
}

// ---- Small conversions ----------------------------------------------------------------

QChar SpacerBeforeItalics() {
  return IsWinXP() ? QChar(0x00A0) : QChar(0x200A);
}

QChar HtmlMetaCharacterToUnicode(const QString& text) {
  // 0xFFFF is not a character in Unicode, so it can signal failure; callers must compare against
  // it.
  const QChar invalid(0xFFFF);
  if (!text.startsWith(QStringLiteral("&#")) || !text.endsWith(QLatin1Char(';'))) return invalid;
  const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
  const qsizetype start = hex ? 3 : 2;
  // Leaves out the prefix and the semicolon: "&#x2014;" has 8 characters and start 3, so 4 are
  // taken, "2014". For "&#;" nothing is left, which is invalid.
  const QString digits = text.mid(start, text.size() - 1 - start);
  if (digits.isEmpty()) return invalid;
  qint64 value = -1;
  if (hex) {
    // HexToInt reports bad digits and overflow as a negative number, which the range check below
    // turns into the invalid character.
    value = HexToInt(digits);
  } else {
    for (QChar ch : digits)
      if (ch < u'0' || ch > u'9') return invalid;
    bool ok = false;
    value = digits.toLongLong(&ok);
    if (!ok) return invalid;
  }
  if (value < 0 || value > 0xFFFF) return invalid;
  return QChar(static_cast<char16_t>(value));
}

int32_t HexToInt(const QString& text) {
  // Valid results are never negative, so the smallest integer cannot be mistaken for one. An empty
  // text gives 0, not this value.
  constexpr int32_t kInvalid = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  for (QChar ch : text) {
    int digit = 0;
    if (ch >= u'0' && ch <= u'9')
      digit = ch.unicode() - u'0';
    else if (ch >= u'A' && ch <= u'F')
      digit = ch.unicode() - u'A' + 10;
    else if (ch >= u'a' && ch <= u'f')
      digit = ch.unicode() - u'a' + 10;
    else
      return kInvalid;
    value = value * 16 + digit;
    // Checked after each digit, so the 64-bit sum cannot overflow however long the text is:
    // "7FFFFFFF" passes, "80000000" does not.
    if (value > std::numeric_limits<int32_t>::max()) return kInvalid;
  }
  return static_cast<int32_t>(value);
}

QString ConvertStringToHex(const QString& text) {
  QString result;
  // Each 16-bit unit takes five characters, a blank and four hex digits, so "A" gives " 0041" with
  // the blank in front.
  result.reserve(text.size() * 5);
  for (QChar ch : text)
    result += QLatin1Char(' ') + QStringLiteral("%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
  return result;
}

// Adds each invalid character once and never clears found, so one string can collect the findings
// of many texts.
void ValididateUnicodeString(const QString& text, QString& found) {
  for (QChar ch : text)
    if (!IsUnicodeValid(ch) && !found.contains(ch)) found += ch;
}

bool IsUnicodeUTF8File(QByteArrayView bytes) {
  return bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xEF &&
         static_cast<uint8_t>(bytes[1]) == 0xBB && static_cast<uint8_t>(bytes[2]) == 0xBF;
}

// ---- Short strings ------------------------------------------------------------------------

QString ShortStringToUnicode(QByteArrayView shortString) {
  // Converts the whole view; no length byte is expected or skipped at its start.
  return SystemCodePageToUnicode(shortString);
}

QString RawStringToUnicode(QByteArrayView shortString) {
  const qsizetype count = shortString.size() / 2;
  QString result(count, Qt::Uninitialized);
  for (qsizetype i = 0; i < count; ++i) {
    const auto low = static_cast<uint8_t>(shortString[2 * i]);
    const auto high = static_cast<uint8_t>(shortString[2 * i + 1]);
    // The low byte comes first: 0x14 and 0x20 give 0x2014. A single byte left over at the end is
    // ignored.
    result[i] = QChar(static_cast<char16_t>(low | (high << 8)));
  }
  return result;
}

void UnicodeToRawString(const QString& text, QByteArray& shortString) {
  // A short string holds 255 bytes: 127 characters of two bytes each.
  if (text.size() >= 128)
    Signal(QStringLiteral("Unicode:UnicodeToRawString: Input String larger than 127. Size: ") +
           QString::number(text.size()) + QStringLiteral(" <") + text + QLatin1Char('>'));
  shortString.resize(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Writes the low byte first, the order in which RawStringToUnicode reads the pairs back.
    shortString[2 * i] = static_cast<char>(c & 0xFF);
    shortString[2 * i + 1] = static_cast<char>(c >> 8);
  }
}

void UTF8ToRawString(const QString& text, QByteArray& shortString) {
  // Encoded before the size is checked, because the limit is in bytes: 100 em dashes are 100
  // characters but 300 bytes.
  const QByteArray bytes = text.toUtf8();
  if (bytes.size() > 254)
    Signal(QStringLiteral("Unicode:UTF8ToRawString: Input String larger than 254. Size: ") +
           QString::number(bytes.size()) + QStringLiteral(" <") + text + QLatin1Char('>'));
  shortString = bytes;
}

QString RawStringToUTF8(QByteArrayView shortString) {
  return QString::fromUtf8(shortString);
}

// ---- Text tables ----------------------------------------------------------------------------

QChar BoxCharacter(int index) {
  // at() throws std::out_of_range for an index outside 0 to 10, negative ones included.
  return QChar(kBoxCharacters.at(index));
}

QChar BoxPlainCharacter(int index, bool editorForm) {
  // The horizontal line is the only sign in which the two plain forms differ.
  if (index == bxHorizontal && editorForm) return QLatin1Char('-');
  return QChar(kBoxPlainCharacters.at(index));
}

bool FindTable(const QStringList& list, QChar border, int& first, int& last) {
  const QString corner = QString(QLatin1Char('+')) + border;
  for (int i = std::max(first, 0); i < list.size(); ++i) {
    // The first corner fixes the column where every later row of the table must begin.
    const qsizetype column = list[i].indexOf(corner);
    if (column < 0) continue;
    int end = i + 1;
    while (end < list.size() && BelongsToTable(list[end], column, border)) ++end;
    if (end - i >= 3) {
      first = i;
      last = end - 1;
      return true;
    }
  }
  return false;
}

void ConvertTableFormat(QStringList& list, int first, int last, QChar oldBorder, QChar newBorder) {
  for (int i = std::max(first, 0); i <= last && i < list.size(); ++i) {
    QString& line = list[i];
    const qsizetype start = FirstNonBlank(line);
    // Only border lines begin with "+"; rows that begin with "|" are skipped, so an equals sign or
    // hyphen in a cell's text is not changed.
    if (start < 0 || line[start] != u'+') continue;
    // Stops at the first blank, which leaves anything written after the border as it is.
    for (qsizetype k = start; k < line.size() && line[k] != u' '; ++k)
      if (line[k] == oldBorder) line[k] = newBorder;
  }
}

namespace {

bool ConvertEveryTable(QStringList& list, QChar from, QChar to) {
  bool any = false;
  int first = 0;
  int last = 0;
  while (FindTable(list, from, first, last)) {
    ConvertTableFormat(list, first, last, from, to);
    any = true;
    // Going on behind the table guarantees progress: the loop ends even if some line in it kept
    // its old border character.
    first = last + 1;
  }
  return any;
}

}  // namespace

bool ConvertTablesToEditorFormat(QStringList& list) {
  return ConvertEveryTable(list, u'=', u'-');
}
bool ConvertTablesToInternalFormat(QStringList& list) {
  return ConvertEveryTable(list, u'-', u'=');
}

void ConvertTableToRTFUnicode(QStringList& list) {
  int first = 0;
  int last = 0;
  while (FindTable(list, u'=', first, last)) {
    for (int i = first; i <= last; ++i) {
      // First and last are never the same line, as a table has at least three. The signs chosen
      // here replace only "+"; rows of "|" come out the same whichever set is passed.
      if (i == first)
        list[i] = ConvertTableLineToRtfUnicode(list[i], bxTopLeft, bxTopTee, bxTopRight);
      else if (i == last)
        list[i] = ConvertTableLineToRtfUnicode(list[i], bxBottomLeft, bxBottomTee, bxBottomRight);
      else
        list[i] = ConvertTableLineToRtfUnicode(list[i], bxLeftTee, bxCross, bxRightTee);
    }
    first = last + 1;
  }
}

QString ConvertTableLineToRtfUnicode(const QString& line, int left, int middle, int right) {
  const qsizetype start = FirstNonBlank(line);
  // The last border sign ends the line; anything behind it is not carried into the result.
  const qsizetype end = std::max(line.lastIndexOf(QLatin1Char('+')), line.lastIndexOf(QLatin1Char('|')));
  // A line without a border sign has end -1 and is returned unchanged, as is a blank one.
  if (start < 0 || end < start) return line;
  QString result = line.left(start);
  result.reserve(end + 1);
  for (qsizetype k = start; k <= end; ++k) {
    const QChar ch = line[k];
    // The ends are handled by position, so "+==+==+" becomes the left sign, two horizontals, the
    // middle sign, two horizontals and the right sign. The blanks in front were copied above and
    // keep the table's indent.
    if (k == start) {
      result += ch == u'+' ? BoxCharacter(left) : BoxCharacter(bxVertical);
    } else if (k == end) {
      result += ch == u'+' ? BoxCharacter(right) : BoxCharacter(bxVertical);
    } else if (ch == u'+') {
      result += BoxCharacter(middle);
    } else if (ch == u'=') {
      result += BoxCharacter(bxHorizontal);
    } else if (ch == u'|') {
      result += BoxCharacter(bxVertical);
    } else {
      result += ch;
    }
  }
  return result;
}
