/*
 * Formats a dictionary entry in one forward pass over its lines, followed by three backward passes
 * over the list. The forward pass corrects each line and collects headwords and words already
 * between italic marks in one shared list; a later token equal to a collected word gets the marks
 * too, so the order of lines matters. The backward passes adjust blank lines and cross references,
 * and a closing line lists the collected words without the headwords.
 */
#include "editor/CnvtTDNT.h"

#include <algorithm>
#include <optional>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/UniCode.h"
#include "editor/EditCheck.h"
#include "modules/BibleCtl.h"
#include "modules/NoteCatalogue.h"

namespace {

const QString kItalic = QStringLiteral("\\@");

// The recurring recognition errors of the scanned pages, in the order they
// are corrected; a straight double quote is written \x22.
const std::pair<const char*, const char*> kCorrections[] = {
    {"(", "( "},
    {")", " )"},
    {"\u201C \u2018", "\u201C\u2018"},
    {"\u2019 \u201D", "\u2019\u201D"},
    {"\x22:", "\u201D:"},
    {" \x22\u2019", " \x22"},
    {"of. ", "cf. "},
    {"ff\\\\", "ff.\\\\"},
    {"ff ", "ff. "},
    {"\\\\; cf. \\\\#", " cf. "},
    {"\\\\ cf. \\\\#", " cf. "},
    {"\\\\ and \\\\#", " "},
    {"[OH.", "[O."},
    {": ", ":? "},
    {" round", " found???"},
    {" tile", " the???"},
    {" tire", " the???"},
    {" Jet.", " Jer."},
    {"Pss.", "Ps."},
    {" Dr.", " Dt."},
    {"ft.", "ff."},
    {"Mr.", "Mt."},
    {"\\!*page", "\\!*Page"},
    {"e.g..", "e.g.,"},
    {"i.e..", "i.e.,"},
    {"'\x22 ", "\x22 "},
    {" \x22'", "  \x22"},
    {"\u2019\x22 ", "\x22 "},
    {"\x22 ", "\u201D "},
    {" \x22", " \u201C"},
    {" Cot.", " Cor."},
    {"\x22;", "\u201D;"},
    {"( ", "("},
    {" )", ")"},
};

// The word of a token without its marks, and where it begins in the token.
QString StrippedWord(const QString& token, qsizetype& offset) {
  QString word = token;
  QString leading;
  QString trailing;
  if (CheckHooks().stripper) {
    (void)CheckHooks().stripper(word, leading, trailing, QChar(1), QChar(1));
  } else {
    word = word.trimmed();
  }
  // The offset lets FormatLine put the italic marks around the word alone: if "(logos," is
  // stripped to "logos", the offset is 1 and the punctuation stays outside.
  offset = word.isEmpty() ? 0 : std::max<qsizetype>(token.indexOf(word), 0);
  return word;
}

void FormatLine(QString& line, QStringList& words, int& headwords) {
  if (line.contains(QStringLiteral("\\~"))) {
    QString head = Token(line, 1);
    head.remove(kItalic);
    words << head;
    ++headwords;
    line.replace(QStringLiteral("]\\~"), QStringLiteral("] \\~"));
  }
  // The added spaces let corrections that begin or end with a space match at the edges of the
  // line; they are taken off again below.
  QString text = QLatin1Char(' ') + line + QLatin1Char(' ');
  // Order matters: brackets are first spaced out so that quotes beside them look like word edges,
  // and closed up last. ("word") becomes ( "word" ), then the quotes turn curly, then the inner
  // spaces go.
  for (const auto& [find, replacement] : kCorrections)
    text.replace(QString::fromUtf8(find), QString::fromUtf8(replacement));
  // The line's first colon decides for the whole line: "Rom 5: 3" keeps its mark as "Rom 5:? 3",
  // while "Note: see" loses it again because no digit stands before the colon.
  if (text.contains(QStringLiteral(":? "))) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon == 0 || !IsNumber(text[colon - 1])) text.replace(QStringLiteral(":?"), QStringLiteral(":"));
  }
  if (text.contains(QStringLiteral("TDNT \u201C"))) {
    text.replace(QStringLiteral("TDNT \u201C"), QStringLiteral("TDNT \x22"));
    text.replace(QChar(0x201D), QChar(u'"'));
  }
  text = TrimRight(text);
  if (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);

  for (int n = 1;; ++n) {
    const int position = TokenPos(text, n);
    if (position < 0) break;
    const QString token = Token(text, n);
    if (token.contains(kItalic) && !token.contains(QStringLiteral("!!"))) {
      const QString rest = token.mid(token.indexOf(kItalic) + 2);
      const qsizetype close = rest.indexOf(kItalic);
      if (close >= 0) {
        const QString word = rest.left(close);
        if (!word.isEmpty() && !words.contains(word)) words << word;
        continue;
      }
    }
    if (token.contains(kItalic) || token.contains(QStringLiteral("!!"))) continue;
    qsizetype offset = 0;
    const QString word = StrippedWord(token, offset);
    if (word.isEmpty() || !words.contains(word)) continue;
    // TokenPos counts from 1, hence the -1. The marks add no space, so the token count stays the
    // same and n can go on.
    text.replace(position - 1 + offset, word.size(), kItalic + word + kItalic);
  }
  line = text;
}

bool IsOutlineLabel(const QString& token) {
  for (const char* label : {"A.", "B.", "C.", "D.", "E.", "F.", "G.", "\\\\"}) {
    if (token == QLatin1String(label)) return true;
  }
  return false;
}

// A label "1." to "9.", "a." to "z." or "I."/"V..." (upper-case Roman).
bool IsNumberedLabel(const QString& token) {
  if (token.size() < 2 || !token.endsWith(QLatin1Char('.'))) return false;
  if (token.size() == 2 && ((token[0] >= u'1' && token[0] <= u'9') || (token[0] >= u'a' && token[0] <= u'z')))
    return true;
  // Numerals beginning with other letters are refused. "C." and "D." are outline labels, and
  // accepting them here would remove the blank line just inserted above them.
  const QString numeral = token.chopped(1);
  return IsRomanNumeral(numeral) &&
         (numeral.startsWith(QLatin1Char('I')) || numeral.startsWith(QLatin1Char('V'))) &&
         numeral == numeral.toUpper();
}

}  // namespace

bool IsTDNT(uint8_t noteType, int32_t module) {
  TNoteCatalogue* catalogue = NoteCatalogue();
  if (catalogue == nullptr) return false;
  const std::optional<TNoteModule> entry = catalogue->FindModuleType(noteType, module);
  return entry && CompareModuleAbr(entry->abbreviation, QStringLiteral("_TDNT")) == 0;
}

void AddItalicsForGreekWords(QStringList& lines) {
  QStringList words;
  int headwords = 0;
  for (QString& line : lines) FormatLine(line, words, headwords);

  // Going from the bottom up, an insertion shifts only lines already visited.
  for (int i = static_cast<int>(lines.size()) - 1; i >= 1; --i) {
    QString token = Token(lines[i], 1);
    if (token.startsWith(QStringLiteral("\\\\")) && Trim(lines[i]) == token) token = QStringLiteral("\\\\");
    if (IsOutlineLabel(token) && !lines[i - 1].isEmpty() && !IsDocumentFlowControl(lines[i - 1]))
      lines.insert(i, QString());
  }
  // After a removal the label itself is visited again one index lower, so several blank lines
  // above it all go: with "text", "", "", "1." the index runs 3, 2, 1 and leaves "text", "1.".
  for (int i = static_cast<int>(lines.size()) - 1; i >= 1 && i < lines.size(); --i) {
    const QString token = Token(lines[i], 1);
    if (IsNumberedLabel(token) && Trim(lines[i - 1]).isEmpty()) lines.removeAt(i - 1);
  }
  for (int i = static_cast<int>(lines.size()) - 1; i >= 1; --i) {
    if (lines[i].contains(QStringLiteral("\\!*Page"))) {
      if (!lines[i - 1].isEmpty()) {
        lines.insert(i, QString());
        break;
      }
      continue;
    }
    lines[i].replace(QStringLiteral("\\\\See \\@TDNT\\@"), QStringLiteral("\\\\See TDNT"));
  }

  // Drops the word list of an earlier run, which would otherwise stay above the new one.
  if (!lines.isEmpty() && lines.last().startsWith(QLatin1Char('*'))) lines.removeLast();
  // Headwords are skipped by their number, which relies on their standing at the front of the
  // list.
  QStringList italics = words.mid(headwords);
  if (italics.isEmpty()) return;
  italics.sort();
  lines << QStringLiteral("* ") + italics.join(QLatin1Char(' '));
}
