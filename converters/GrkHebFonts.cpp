/*
 * Turns text written for legacy Greek and Hebrew fonts into the program's transliteration and
 * checks it. Constant tables, one for each encoding, drive a single mapping loop, and a converter
 * only picks its table. CheckLanguage chooses the converter by font number, adds the phonetic step
 * for the "greektl" font, then tests letters up to the first that does not belong. Nothing is
 * remembered between calls: problems are appended to the caller's list, and the text is returned
 * all the same.
 */
#include "converters/GrkHebFonts.h"

#include <QRegularExpression>
#include <array>
#include <string_view>

#include "converters/Html2Qel.h"
#include "editor/EditTokenRules.h"
#include "modules/GrkHeb.h"

namespace {

// The order follows THtmlFont, whose values are these places plus one: "koine" at place 2 is
// hfKoine, 3. A name inserted in the middle would shift the rest.
const std::array<const char16_t*, 9> kFontNames = {u"QELGrk.ttf", u"QELHeb.ttf", u"koine",
                                                   u"gideon",     u"greek",      u"greektl",
                                                   u"hebrew",     u"hebrewtl",   u"scholar"};

// One font's encoding. A character is first looked up in `before` (its
// place in `beforeTo` gives what it becomes, U+0000 for dropped); the
// result then stays when it is in `kept`, becomes its partner when it is
// in `from`, and is dropped otherwise.
struct TTranscoder {
  std::u16string_view before;
  std::u16string_view beforeTo;
  std::u16string_view kept;
  std::u16string_view from;
  std::u16string_view to;
};

// Marks a dropped character inside the tables; a U+0000 in the text itself goes the same way.
constexpr char16_t kDrop = u'\0';

QString Transcode(const QString& text, const TTranscoder& table) {
  QString result;
  result.reserve(text.size());
  for (QChar ch : text) {
    char16_t c = ch.unicode();
    // A character is looked up here only once, so pairs can swap: with kBscGreek "q" becomes "y"
    // and "y" becomes "q", and neither is turned back.
    if (const size_t at = table.before.find(c); at != std::u16string_view::npos) c = table.beforeTo[at];
    if (c == kDrop) continue;
    if (table.kept.find(c) != std::u16string_view::npos) {
      result += QChar(c);
    } else if (const size_t at = table.from.find(c); at != std::u16string_view::npos) {
      result += QChar(table.to[at]);
    }
  }
  return result;
}

// The "first" steps of the fonts, as pairs of equal length.
constexpr char16_t kBscGreekBefore[] = {u'"', u'&', u'J', u'V', u'j', u'v', u'q', u'y', 0};
// The views get their lengths spelled out because kDrop is U+0000: one made from the pointer alone
// would end at the first dropped entry. The closing 0 is not counted.
constexpr char16_t kBscGreekBeforeTo[] = {u'v', kDrop, kDrop, kDrop, kDrop, kDrop, u'y', u'q', 0};
constexpr TTranscoder kBscGreek = {
    {kBscGreekBefore, 8},
    {kBscGreekBeforeTo, 8},
    u" ()+,-.0123456789;ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz~\u00B6",
    u"\u2021\u02C6\u0192\u00AA\u00BA\u00BC\u00ED\u00AF\u00BF",
    u"()/[]]]}}",
};

constexpr char16_t kKoineBefore[] = {u'&', u'J', u'j', u'^', u'q', u'y', 0};
constexpr char16_t kKoineBeforeTo[] = {kDrop, kDrop, kDrop, u' ', u'y', u'q', 0};
// U+00B6 is kept by kBscGreek but becomes ">" here, so the two Greek tables cannot be shared.
constexpr TTranscoder kKoine = {
    {kKoineBefore, 6},
    {kKoineBeforeTo, 6},
    u" !()*,-.0123456789:;@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz\u2019",
    u"\u0192\u00DF\u00A7\u00B6\u00AA\u00BA\u00A2\u00AE\u00A1",
    u"#/<>[]{|~",
};

// No first step is needed. Several characters may give one letter, as "C" and "c" both give "v",
// so the source text cannot be won back from the result.
constexpr TTranscoder kBscHebrew = {
    u"",
    u"",
    u" 0123456789_abdghklmnpqrtwyz\u00B6\u201C\u201D",
    u"ABCcDFfGHJKiLO\u00FDMNPQRSsTUuWoXxYZj"
    u"':;EIe/<[\u0160?Vv\u00A0\u00AD\u00AF\u201A\u2022"
    u"\u008D\u008F\u0090\u0161\u017D\u0192\u02DC\u2013\u2018\u2019\u203A",
    u"abvvdjjghUkklllmnpqrooteewwuuyzx"
    u"KKKKKKNMPPssssssss"
    u"[{}<];()`'>",
};

constexpr char16_t kGideonBefore[] = {u'$', u'&', u'(', u'*', u'?', u'J', u'~', 0};
constexpr char16_t kGideonBeforeTo[] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', 0};
// The first step turns seven signs into blanks, which are kept, so they part words instead of
// vanishing.
constexpr TTranscoder kGideon = {
    {kGideonBefore, 7},
    {kGideonBeforeTo, 7},
    u" abdghklmnpqrtvwyz",
    u"ABCc\u00E7DFfGHKLMNPQRSsTVW/XxYZj[\u00C5\u00C3\u00E3\u00B5\u02C6\u00AF\u00C6\u00CB\u00DA\u2030",
    u"-bsssdjjghklmnpqrootvwwuuyzxeaUPMNKKKKK",
};

constexpr bool Paired(const TTranscoder& table) {
  return table.before.size() == table.beforeTo.size() && table.from.size() == table.to.size();
}
// A place found in one view indexes its partner unchecked, so a table whose lengths differ must
// not compile.
static_assert(Paired(kBscGreek) && Paired(kKoine) && Paired(kBscHebrew) && Paired(kGideon));

bool IsKnownFontOrArial(const QString& name) {
  return HtmlFontNumber(name) != hfNone || name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
}

// A blank stands in beyond either end, so the first and last letters are judged as if next to a
// blank and no index leaves the text.
QChar At(const QString& text, qsizetype index) {
  return index >= 0 && index < text.size() ? text[index] : QChar(u' ');
}

}  // namespace

QString HtmlFontName(int font) {
  if (font < 1 || font > static_cast<int>(kFontNames.size())) return {};
  return QString::fromUtf16(kFontNames[static_cast<size_t>(font - 1)]);
}

int HtmlFontNumber(const QString& face) {
  QString name = face;
  const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[-,]")));
  if (cut >= 0) name.truncate(cut);
  // The trim follows the cut to remove a blank left before a comma: "Greek , serif" becomes
  // "Greek" and gives 5.
  name = name.trimmed();
  for (size_t i = 0; i < kFontNames.size(); ++i)
    if (name.compare(QString::fromUtf16(kFontNames[i]), Qt::CaseInsensitive) == 0)
      return static_cast<int>(i) + 1;
  return hfNone;
}

int GetFont(const QString& attributes, const QString& keyword, QStringList& problems) {
  const QString face = ScanForKeyWord(attributes, keyword);
  if (face.isEmpty()) return hfNone;
  const int font = HtmlFontNumber(face);
  // An absent attribute has already returned, so hfNone here means a name outside the table.
  if (font == hfNone && !IsKnownFontOrArial(face)) problems << QStringLiteral("Unknown Font: ") + face;
  return font;
}

QString ConvertBSCGreekToQELGrk(const QString& text) {
  return Transcode(text, kBscGreek);
}
QString ConvertKoineToQELGrk(const QString& text) {
  return Transcode(text, kKoine);
}
QString ConvertBSCHebrewToQELHeb(const QString& text) {
  return Transcode(text, kBscHebrew);
}
QString ConvertGideonToQELHeb(const QString& text) {
  return Transcode(text, kGideon);
}

// Expects the transliteration, so text in a legacy font must be converted first: "yeos" gives
// "theos".
QString ConvertQelGreekToPhonetic(const QString& text) {
  QString result;
  result.reserve(text.size() + text.size() / 4);
  for (QChar ch : text) {
    switch (ch.unicode()) {
      case u'C':
        result += QLatin1String("Ch");
        break;
      case u'F':
        result += QLatin1String("Ph");
        break;
      case u'H':
        result += QLatin1Char('E');
        break;
      case u'Q':
        result += QLatin1String("Ps");
        break;
      case u'V':
        result += QLatin1Char('S');
        break;
      case u'Y':
        result += QLatin1String("Th");
        break;
      case u'c':
        result += QLatin1String("ch");
        break;
      case u'f':
        result += QLatin1String("ph");
        break;
      case u'h':
        result += QLatin1Char('e');
        break;
      case u'q':
        result += QLatin1String("ps");
        break;
      case u'v':
        result += QLatin1Char('s');
        break;
      case u'y':
        result += QLatin1String("th");
        break;
      default:
        result += ch;
        break;
    }
  }
  return result;
}

QString ConvertQelHebrewToPhonetic(const QString& text) {
  return text;
}

QString CheckLanguage(const QString& text, int language, int font, QStringList& problems) {
  QString result;
  switch (font) {
    case hfKoine:
      result = ConvertKoineToQELGrk(text);
      break;
    case hfGideon:
      result = ConvertGideonToQELHeb(text);
      break;
    case hfGreek:
      result = ConvertBSCGreekToQELGrk(text);
      break;
    case hfGreekTl:
      // In this font "qeos" first becomes "yeos", then "theos"; the two steps cannot change
      // places.
      result = ConvertQelGreekToPhonetic(ConvertBSCGreekToQELGrk(text));
      break;
    case hfHebrew:
      result = ConvertBSCHebrewToQELHeb(text);
      break;
    case hfHebrewTl:
      result = ConvertQelHebrewToPhonetic(ConvertBSCHebrewToQELHeb(text));
      break;
    default:
      result = text;
      break;
  }
  // A span whose letters the font's table does not know at all (Unicode
  // Greek or Hebrew in a legacy font's span) would vanish without a word:
  // its first letter is reported as the one that failed.
  if ((language == hlGreek || language == hlHebrew) && result.trimmed().isEmpty() &&
      !text.trimmed().isEmpty()) {
    // The letter must come from the given text, as the result holds nothing but blanks.
    const QString letter = text.trimmed().left(1);
    problems << (language == hlGreek ? QStringLiteral("Invalid Greek Character <")
                                     : QStringLiteral("Invalid Hebrew Character <")) +
                    letter + QLatin1Char('>');
    return result;
  }
  // The neighbours in the order the notes module builder gives them.
  qsizetype bad = -1;
  if (language == hlGreek) {
    // IsGreekCharacter takes the next letter before the previous one, IsHebrewCharacter below the
    // other way round. Both are QChar, so a swap would compile unnoticed.
    for (qsizetype i = 0; i < result.size() && bad < 0; ++i)
      if (!IsGreekCharacter(result[i], At(result, i + 1), At(result, i - 1))) bad = i;
    if (bad >= 0) problems << QStringLiteral("Invalid Greek Character <") + result[bad] + QLatin1Char('>');
  } else if (language == hlHebrew) {
    for (qsizetype i = 0; i < result.size() && bad < 0; ++i)
      if (!IsHebrewCharacter(result[i], At(result, i - 1), At(result, i + 1))) bad = i;
    if (bad >= 0) problems << QStringLiteral("Invalid Hebrew Character <") + result[bad] + QLatin1Char('>');
  } else if (language == hlLatin) {
    // The Latin test reads the whole text and counts places from 1, while bad stays 0-based for
    // text[bad].
    for (qsizetype i = 0; i < text.size() && bad < 0; ++i)
      if (!IsLatinCharacter(text, static_cast<int>(i) + 1)) bad = i;
    if (bad >= 0) problems << QStringLiteral("Invalid Latin Character <") + text[bad] + QLatin1Char('>');
  }
  return result;
}
