/*
 * Walks the note token by token and decides from the marks around each word whether a capitalised
 * pronoun stands inside a sentence. Two strings of equal length are kept per line: the real line
 * and a scanning copy in which format codes are masked. Tokens are found in the copy, and each
 * change is made in both at the same position, so any edit that alters the length must be made in
 * both. The marks after the previous word, the paragraph start and the section state carry over
 * from line to line.
 */
#include "converters/AutoFmtCase.h"

#include <array>

#include "compiler/BMBldMod.h"
#include "core/DLLMisc.h"
#include "modules/CompiledModuleFormat.h"

namespace {

constexpr QChar kBlank(u' ');
constexpr QChar kStraightQuote(u'"');
// Stands in for the straight quotation mark while a line is scanned. It is one character for one,
// so positions stay the same.
constexpr QChar kQuoteMark(u'\x01');

// "O" is listed so that the vocative reaches the same branch as the pronouns. The comparison is
// case-sensitive: "he" and "HE" do not match.
const QStringList& Pronouns() {
  static const QStringList list = {
      QStringLiteral("He"),   QStringLiteral("Him"),     QStringLiteral("His"),    QStringLiteral("Himself"),
      QStringLiteral("Me"),   QStringLiteral("Mine"),    QStringLiteral("Myself"), QStringLiteral("My"),
      QStringLiteral("O"),    QStringLiteral("Our"),     QStringLiteral("Thee"),   QStringLiteral("Thou"),
      QStringLiteral("Thy"),  QStringLiteral("Thyself"), QStringLiteral("Thine"),  QStringLiteral("We"),
      QStringLiteral("Us"),   QStringLiteral("Who"),     QStringLiteral("Whom"),   QStringLiteral("You"),
      QStringLiteral("Your"), QStringLiteral("Yours")};
  return list;
}

// The marks must equal one of these entries as a whole; a bracket in front of the quotation mark
// makes the test fail.
bool IsOpeningQuote(const QString& marks) {
  static const QStringList quotes = {QString(kQuoteMark),      QStringLiteral("'"),
                                     QStringLiteral("``"),     QStringLiteral("\u2018"),
                                     QStringLiteral("\u201C"), QStringLiteral("\u201D")};
  return quotes.contains(marks);
}

// Characters other than letters are ignored, so "LORD'S" passes, while "123" fails for want of a
// letter.
bool IsAllCapitals(const QString& token) {
  bool letter = false;
  for (QChar c : token) {
    if (!c.isLetter()) continue;
    if (c.isLower()) return false;
    letter = true;
  }
  return letter;
}

// The line with its format codes masked so that they neither join nor part
// tokens: a code that opens a stretch after a blank reads as an opening
// quotation mark, a line that begins with a code starts a sentence.
QString ScanningCopy(const QString& line) {
  QString copy = line;
  qsizetype first = 0;
  while (first < copy.size() && copy[first] == kBlank) ++first;
  const QStringView start = QStringView(copy).mid(first);
  if (start.startsWith(QLatin1String("\\$")) || start.startsWith(QLatin1String("\\@")) ||
      start.startsWith(QLatin1String("\\\\"))) {
    copy[first] = u'.';
    copy[first + 1] = kBlank;
  }
  // Every replacement keeps the length, or positions found in the copy would miss their place in
  // the line. The forms with a blank in front come first, because the plain ones would otherwise
  // consume their codes.
  copy.replace(QStringLiteral(" \\@"), QStringLiteral("  \u2018"));
  copy.replace(QStringLiteral(" \\\\"), QStringLiteral("  \u201C"));
  copy.replace(QStringLiteral("\\@"), QStringLiteral("  "));
  copy.replace(QStringLiteral("\\\\"), QStringLiteral("  "));
  return copy;
}

}  // namespace

// The stop may stand anywhere in the marks, so one followed by a closing quotation mark still ends
// the sentence.
bool IsNewSentence(const QString& text) {
  return text.contains(u'.') || text.contains(u'!') || text.contains(u'?');
}

QString ConvertFirstWordInParagraph(const QString& word) {
  if (IsRomanNumeral(word) || IsInvalidTokenMarkerInToken(word)) return word;
  if ((word.endsWith(u'.') || word.endsWith(u':')) && IsRomanNumeral(word.chopped(1))) return word;
  QString result = word.toLower();
  // Skips leading marks, so "(THE" becomes "(The".
  for (QChar& c : result) {
    if (c.isLower()) {
      c = c.toUpper();
      break;
    }
  }
  return result;
}

void ConvertGodPronounsToLowerCase(QStringList& lines) {
  QString previousMarks = QStringLiteral(".");
  qsizetype paragraphStart = 0;
  bool section = false;
  bool dollar = false;
  for (qsizetype index = 0; index < lines.size(); ++index) {
    QString line = lines[index];
    line.replace(kStraightQuote, kQuoteMark);
    QString copy = ScanningCopy(line);
    if (line.trimmed().isEmpty()) {
      // A blank line makes the next line a paragraph start and its first word a sentence start.
      paragraphStart = index + 1;
      previousMarks = QStringLiteral(".");
      continue;
    }
    bool firstToken = true;
    qsizetype p = 0;
    while (true) {
      while (p < copy.size() && copy[p] == kBlank) ++p;
      if (p >= copy.size()) break;
      qsizetype end = p;
      while (end < copy.size() && copy[end] != kBlank) ++end;
      const qsizetype start = p;
      QString token = copy.mid(start, end - start);
      p = end;
      const bool isFirst = firstToken;
      firstToken = false;
      if (isFirst && token == QLatin1String("$$$")) {
        previousMarks = QStringLiteral(".");
        paragraphStart = index + 1;
        break;
      }
      // The state lasts over the following lines, blank ones included, until a line begins with
      // "\+".
      if (isFirst && (token == QLatin1String("\\=") || token == QLatin1String("\\-"))) {
        section = true;
        continue;
      }
      if (isFirst && token == QLatin1String("\\+")) {
        section = false;
        previousMarks = QStringLiteral(".");
        continue;
      }
      if (token.contains(QLatin1String("\\$"))) {
        dollar = !dollar;
        if (dollar) continue;
      }
      if (isFirst && index == paragraphStart && IsAllCapitals(token) && !line.left(start).contains(u'\\')) {
        const QString converted = ConvertFirstWordInParagraph(line.mid(start, end - start));
        // Changing case can change the length of some Unicode text; such a word is left, since it
        // would shift the line against the copy.
        if (converted.size() == end - start) {
          line.replace(start, end - start, converted);
          copy.replace(start, end - start, ConvertFirstWordInParagraph(token));
          token = copy.mid(start, end - start);
        }
      }
      if (previousMarks == QLatin1String("}")) previousMarks = QStringLiteral(".");
      QString word = token;
      QString leading;
      QString trailing;
      (void)Stripper(word, leading, trailing, u'{', u'}');
      // What remains must be exactly the marks touching the word, because start + leading.size()
      // is taken as the position of the word.
      leading = leading.mid(2);
      trailing = trailing.mid(2);
      if (Pronouns().contains(word)) {
        const qsizetype wordAt = start + leading.size();
        const bool vocative = word == QLatin1String("O");
        if (isFirst && section) {
          // The first word of a line in a "\=" or "\-" section is left.
        } else if (IsOpeningQuote(leading)) {
          if (vocative) {
            // The added letter lengthens both strings, so p moves on by one to stay just behind
            // the token.
            line.insert(wordAt + 1, u'h');
            copy.insert(wordAt + 1, u'h');
            p += 1;
          }
        } else if (IsNewSentence(previousMarks)) {
          if (vocative) {
            line.insert(wordAt + 1, u'h');
            copy.insert(wordAt + 1, u'h');
            p += 1;
          }
        } else if (vocative) {
          // In "For He said, O Lord" the marks before "O" are a comma, which ends no sentence: "O"
          // at 13 becomes "oh" and p goes from 14 to 15.
          line.replace(wordAt, 1, QStringLiteral("oh"));
          copy.replace(wordAt, 1, QStringLiteral("oh"));
          p += 1;
        } else {
          // The text is taken from the real line, not from the token, so that codes masked in the
          // copy are not lost.
          line.replace(start, end - start, line.mid(start, end - start).toLower());
          copy.replace(start, end - start, copy.mid(start, end - start).toLower());
        }
      }
      previousMarks = trailing;
    }
    line.replace(kQuoteMark, kStraightQuote);
    lines[index] = line;
  }
}
