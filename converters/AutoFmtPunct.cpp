/*
 * Repairs spacing and punctuation by plain text replacement, then tidies the format codes, links
 * and footnotes around it. FormatOrphans is the main path: it hides sequences the table must not
 * touch, runs the table row by row over the whole text, brings the hidden ones back, and ends with
 * MergeAdjacentLinks and the blanks beside paired codes. FormatFootnotes is a separate pass that
 * moves what follows a footnote's brace to the word before it. The functions take text and return
 * a changed copy; the shared tables are built once and only read.
 */
#include "converters/AutoFmtPunct.h"

#include <utility>
#include <vector>

#include "compiler/SystemTools.h"

namespace {

constexpr QChar kBlank(u' ');
// These control characters stand in for text that the orphan table must leave alone, and
// FormatOrphans turns them back afterwards.
constexpr QChar kEllipsisMark(u'\x02');
constexpr QChar kSemicolonCode(u'\x04');
constexpr QChar kNull(u'\0');

// The orphan table: every pair applied in turn to the whole text. "!!"
// (typed emphasis) is set aside around the pair that would close up " !".
// The table leaves capitals and letters of other languages alone: it is run
// over Spanish, French and German notes too.
const std::vector<std::pair<QString, QString>>& OrphanTable() {
  // The order of the rows matters, and some come twice because a row between them makes new work.
  // In "Why?". followed by a blank, the quote row moves the point inside and gives "Why?.", and
  // the second "?." row then makes it "Why?".
  static const std::vector<std::pair<QString, QString>> table = [] {
    const char16_t* const pairs[][2] = {
        {u"!.", u"!"},
        {u"?.", u"?"},
        {u";.", u";"},
        {u";,", u";"},
        {u" ,", u","},
        {u" .", u"."},
        {u" ?", u"?"},
        {u" ;", u";"},
        {u" :", u":"},
        {u"!!", u"\x01\x01"},
        {u" !", u"!"},
        {u"\x01\x01", u"!!"},
        {u"( ", u"("},
        {u" )", u")"},
        {u"{ ", u"{"},
        {u" }", u"}"},
        {u" \u2014 ", u"\u2014"},
        {u" \u2014", u"\u2014"},
        {u"\u2014 ", u"\u2014"},
        {u"\\@\u2014\\@", u"\u2014"},
        {u"\\@-\\@", u"-"},
        {u"\\@.\\@", u"."},
        {u"\\@,\\@", u","},
        {u"\\@.\\@", u"."},
        {u"\", ", u",\" "},
        {u"\". ", u".\" "},
        {u"\"? ", u"?\" "},
        {u"\"! ", u"!\" "},
        {u"\": ", u":\" "},
        {u"\"; ", u";\" "},
        {u"!.", u"!"},
        {u"?.", u"?"},
        {u";.", u";"},
        {u"# ", u"#"},
        {u"}-", u"} -"},
        {u"\u2018s", u"\u2019s"},
        {u"\u2026.", u"\u2026"},
        {u" \u2026", u"\u2026"},
        {u"\u2026 ", u"\u2026"},
        {u"\\\\0 ", u"\\\\O "},
        {u"\"\"", u"\u2018"},
        {u";\"", u"\";"},
        {u";\u2019", u"\u2019;"},
        {u";\u201D", u"\u201D;"},
        {u":\"", u"\":"},
        {u":\u2019", u"\u2019:"},
        {u":\u201D", u"\u201D:"},
        {u" \\\\]", u"\\\\]"},
        {u",,", u","},
        {u"\u00AB ", u"\u00AB"},
        {u" \u00BB", u"\u00BB"},
        {u" \u2018\u2019", u" \u201C"},
        {u"\",", u",\""},
        {u"\u00AD", u""},
        {u" {} ", u""},
        {u"\\\\#/ ", u"\\\\#/"},
        {u"A. V ", u"A. V. "},
        {u"\u2014\u201D", u"\u2014\u201C"},
        {u"\u201C\u2014", u"\u201D\u2014"},
        {u"\u201D\u2019", u"\u2019\u201D"},
        {u"\u2014\u201C ", u"\u2014\u201D "},
        {u" \u201D\u2014", u" \u201C\u2014"},
        {u"\"\u201D", u"\u2019\u201D"},
        {u"\u2014\u2018\u2019", u"\u2014\u201C"},
        {u"\u2019\u201C", u"\u2019\u201D "},
        {u"\u201C\u2019", u"\u201C\u2018"},
        {u"\u201C\u2018Tw", u"\u201C\u2019Tw"},
        {u" \u201C ", u" \u201C"},
        {u" \u2019 ", u" \u2019"},
        {u"\u201C \u2018", u"\u201C\u2018"},
        {u"\u2019 \u201D", u"\u2019\u201D"},
        {u"\\@\u2019", u"\\@\u2018"},
        {u"\u2014\u2019", u"\u2014\u2018"},
        {u"[ ", u"["},
        {u" ]", u"]"},
        {u"\u2018)", u"\u2019)"},
        {u"(\u2019", u"(\u2018"},
    };
    std::vector<std::pair<QString, QString>> result;
    for (const auto& pair : pairs)
      result.emplace_back(QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1]));
    return result;
  }();
  return table;
}

}  // namespace

const QStringList& PairedFormatCodes() {
  // CheckCode steps by the length of the code it is given, so it relies on these codes being two
  // characters long.
  static const QStringList codes = {QStringLiteral("\\\\"), QStringLiteral("\\@"), QStringLiteral("\\%"),
                                    QStringLiteral("\\_"),  QStringLiteral("\\~"), QStringLiteral("\\^"),
                                    QStringLiteral("\\;"),  QStringLiteral("\\!"), QStringLiteral("\\$")};
  return codes;
}

void StatusForLongText(const QString& text, const QString& status) {
  if (text.size() > 30000) ToolsStatus(status);
}

QString FormatZeros(const QString& text) {
  QString result = text;
  for (qsizetype i = 1; i + 1 < result.size(); ++i) {
    // A zero standing alone between blanks is read as the exclamation "O". The first and last
    // characters are not looked at, having no neighbour on one side.
    if (result[i] != u'0' || result[i - 1] != kBlank || result[i + 1] != kBlank) continue;
    // In "$$$ 0 " the zero belongs to a note header and must stay a digit.
    if (i >= 4 && QStringView(result).mid(i - 4, 3) == QLatin1String("$$$")) continue;
    result[i] = u'O';
  }
  return result;
}

QString FormatOrphans(const QString& text) {
  StatusForLongText(text, QStringLiteral("Formatting Orphans"));
  QString result = FormatZeros(text);
  const QString semicolonCode = QStringLiteral("\\;");
  const QString ellipsis(QChar(0x2026));
  const QString ellipsisMarks(3, kEllipsisMark);
  const QString possessive = QStringLiteral(" \u2018s");
  const QString possessiveMark = QStringLiteral(" \u2018") + kNull;
  // The ";" of this code would otherwise be taken for punctuation: the row that swaps a semicolon
  // and a quotation mark would turn "\;" before a quotation into a broken code.
  result.replace(semicolonCode, QString(2, kSemicolonCode));
  // Hidden from the table, an ellipsis keeps the blanks on either side of it.
  result.replace(ellipsis, ellipsisMarks);
  // After a blank, the mark in " ‘so" opens a quotation, so it is hidden from the row that turns
  // "‘s" into "’s". In "God‘s" no blank comes before it and the row applies.
  result.replace(possessive, possessiveMark);
  // Rows such as the one for a quotation mark, a point and a blank need that blank, so this lets
  // them match at the end of the text too. It is trimmed off again below.
  result.append(kBlank);
  for (const auto& [find, replacement] : OrphanTable()) result.replace(find, replacement);
  result.replace(QString(2, kSemicolonCode), semicolonCode);
  while (result.endsWith(kBlank)) result.chop(1);
  result.replace(possessiveMark, possessive);
  result.replace(ellipsisMarks, ellipsis);
  // Parentheses directly around a footnote are dropped, "({1})" becoming "{1}", but only when both
  // halves occur in the text.
  if (result.contains(QLatin1String("({")) && result.contains(QLatin1String("})"))) {
    result.replace(QLatin1String("({"), QLatin1String("{"));
    result.replace(QLatin1String("})"), QLatin1String("}"));
  }
  // Comes after the table because closing up " ;" can first produce the "\\; \\#" that is merged
  // here.
  result = MergeAdjacentLinks(result);
  for (const QString& code : PairedFormatCodes()) {
    // Takes the blank after a code that has one on each side, so "a \! b" becomes "a \!b". At the
    // end of the text the code must be a closing one, and the blank before it goes instead.
    result.replace(kBlank + code + kBlank, kBlank + code);
    if (result.endsWith(kBlank + code)) result.remove(result.size() - code.size() - 1, 1);
    result.replace(code + QChar(0x2019), code + QChar(0x2018));
  }
  return result;
}

QString MergeAdjacentLinks(const QString& text) {
  QString result = text;
  // The codes are read from the left, a backslash and the character after
  // it at a time, so that "\\" is told from a one-backslash code. Only a
  // "\\" whose stretch opened as a link ("\\#") closes a link: a bold
  // word before a link ("\\Note:\\ \\#Joh 3:16\\") keeps both.
  qsizetype opened = -1;
  for (qsizetype i = 0; i + 1 < result.size();) {
    if (result[i] != u'\\') {
      ++i;
      continue;
    }
    if (result[i + 1] != u'\\') {
      i += 2;
      continue;
    }
    const bool closesLink = opened < 0 || (opened + 2 < result.size() && result[opened + 2] == u'#');
    const QStringView rest = QStringView(result).mid(i);
    qsizetype joint = 0;
    for (const QLatin1String between : {QLatin1String("\\\\ \\\\#"), QLatin1String("\\\\; \\\\#")}) {
      if (rest.startsWith(between)) joint = between.size();
    }
    if (closesLink && joint > 0) {
      // The next link's passages join this one: the link stays open.
      result.replace(i, joint, kBlank);
      // opened stays where it was, so a third link in the row joins the same one.
      ++i;
      continue;
    }
    opened = i;
    i += 2;
  }
  return result;
}

QString FormatFootnotes(const QString& text) {
  StatusForLongText(text, QStringLiteral("Format Footnotes"));
  QString result = text;
  // Takes out the blank that the orphan table puts between "}" and "-".
  result.replace(QLatin1String("} -"), QLatin1String("}-"));
  result.replace(QLatin1String("}, -"), QLatin1String("},-"));
  result.replace(QStringLiteral("} \u2014"), QStringLiteral("}\u2014"));
  result.replace(QStringLiteral("}, \u2014"), QStringLiteral("},\u2014"));
  QString carried;
  bool pending = false;
  // Works from the right: text taken after a "}" is carried past its "{" and set down behind the
  // next character that is not a blank or break. So "word {1}," becomes "word, {1}".
  for (qsizetype i = result.size() - 1; i >= 0; --i) {
    const QChar c = result[i];
    if (c == kBlank || c == u'\r' || c == u'\n' || c == QChar(0x200B)) continue;
    if (c == u'}') {
      carried.clear();
      pending = false;
      // Whatever stands against the brace is taken, up to a blank, a carriage return or a dash,
      // not just punctuation.
      qsizetype end = i + 1;
      // A dash stays glued to the brace ("word{1}- more").
      while (end < result.size() && result[end] != kBlank && result[end] != u'\r' && result[end] != u'-' &&
             result[end] != QChar(0x2014)) {
        ++end;
      }
      carried = result.mid(i + 1, end - i - 1);
      result.remove(i + 1, end - i - 1);
    } else if (c == u'{') {
      // Setting down waits for the "{", so that the carried text does not land inside the
      // footnote.
      pending = !carried.isEmpty();
    } else if (pending) {
      // Punctuation the word already ends with is not doubled.
      if (!QStringView(result).left(i + 1).endsWith(carried)) result.insert(i + 1, carried);
      carried.clear();
      pending = false;
    }
  }
  // A footnote at the very start has no word before it; the carried text then goes in front, "{1},
  // word" becoming ",{1} word", and is not lost.
  if (pending) result.prepend(carried);
  return result;
}
