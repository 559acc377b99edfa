/*
 * Reflows one paragraph in two stages. The text is first cleaned, linked on request and rid of
 * codes that close and reopen; then it is cut from the front into lines, which go into the
 * caller's list at the given position. U+0001 marks link codes that must not merge and U+0002
 * blanks that must not break, and both are turned back before a line is stored. FormatParagraph
 * fixes the order of the helpers, and several of them rely on what the one before has done.
 */
#include "converters/AutoFmtPara.h"

#include "converters/AutoFmtPunct.h"
#include "converters/AutoFmtRefs.h"
#include "core/DLLMisc.h"
#include "modules/NoteText.h"

namespace {

constexpr QChar kBlank(u' ');
constexpr QChar kKeep(u'\x01');
constexpr QChar kNoBreak(u'\x02');

// The position (0-based) of the first blank at or after `from`, -1 when none.
qsizetype BlankFrom(const QString& text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] == kBlank) return i;
  }
  return -1;
}

}  // namespace

// Stepping by the code's length keeps neighbouring codes apart: "\\\!" is read as "\\" and then
// "\!". The code must not be empty, or the walk would stand still at a backslash.
bool CheckCode(const QString& text, const QString& code) {
  int count = 0;
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] != u'\\') {
      ++i;
      continue;
    }
    if (QStringView(text).mid(i).startsWith(code)) ++count;
    i += code.size();
  }
  return count % 2 == 0;
}

bool DeleteDuplicateLineCodes(QString& text, const QString& first, const QString& second) {
  const QString pair = first + kBlank + second;
  if (!text.contains(pair)) return false;
  text.replace(pair, QString(kBlank));
  return true;
}

QString DeleteExtraBlanks(const QString& text) {
  QString result = text.trimmed();
  QString out;
  out.reserve(result.size());
  for (QChar c : result) {
    if (c == kBlank && out.endsWith(kBlank)) continue;
    out += c;
  }
  return out;
}

QString DeleteInternetHyperlinks(const QString& text) {
  QString result = text;
  qsizetype close = -1;
  // Walking from the right, close is the nearest ">" after a "<", so "a<b>c>d" becomes "ac>d".
  for (qsizetype i = result.size() - 1; i >= 0; --i) {
    if (result[i] == u'>') {
      close = i;
    } else if (result[i] == u'<' && close >= 0) {
      result.remove(i, close - i + 1);
      close = -1;
    }
  }
  return result;
}

QString FormatQuotes(const QString& text) {
  const qsizetype marks = text.count(u'"');
  if (marks == 0 || marks % 2 != 0) return text;
  QString result = text;
  // One count for each open brace level, so that marks in a footnote do not upset the pairing
  // around it. Seen from the right, an even count means a closing mark.
  std::vector<int> counts(1, 0);
  for (qsizetype i = result.size() - 1; i >= 0; --i) {
    const QChar c = result[i];
    if (c == u'}') {
      counts.push_back(0);
    } else if (c == u'{') {
      // A "{" without a "}" after it leaves the level unknown, so the text before it stays as it
      // is.
      if (counts.size() == 1) break;
      counts.pop_back();
    } else if (c == u'"') {
      const bool closing = counts.back() % 2 == 0;
      ++counts.back();
      if (closing) {
        if (i > 0 && result[i - 1] == kBlank) {
          result.remove(i - 1, 1);
          // The mark has moved one place left; without this step the loop would meet and count it
          // again.
          --i;
        }
      } else if (i + 1 < result.size() && result[i + 1] == kBlank) {
        result.remove(i + 1, 1);
      }
    }
  }
  return result;
}

void PreventLineBreaks(QString& text) {
  bool guarding = false;
  bool blankPassed = false;
  qsizetype anchor = 0;
  const auto anchoredOnLink = [&] { return text[anchor] == u'#' || text[anchor] == u'{'; };
  for (qsizetype i = text.size() - 2; i >= 0; --i) {
    const QChar c = text[i];
    const QChar next = text[i + 1];
    if (c == u'#' || c == u'{') {
      guarding = true;
      blankPassed = false;
      // In "end. {1}" the blank before the brace is already U+0002 when the "." is reached, so
      // both forms count.
      anchor = i;
    } else if ((c == u')' || c == u'.') && (next == kBlank || next == kNoBreak)) {
      guarding = true;
      blankPassed = false;
      anchor = i;
    } else if (c == kBlank || c == kNoBreak) {
      if (!guarding) continue;
      // In "see 1. Go" the stretch tested is "1."; if it passes as a numbering marker, the blank
      // before it may not break. Before a "#" or "{" no such test is needed.
      if (NoteHangingIndentCheck(text.mid(i + 1, anchor - i)) || anchoredOnLink()) {
        text[i] = kNoBreak;
      } else {
        blankPassed = true;
      }
    } else if (guarding && (anchoredOnLink() || blankPassed)) {
      guarding = false;
    }
  }
}

bool FormatParagraph(const QString& paragraph, const QString& continuationPrefix, QStringList& lines,
                     int32_t indent, int32_t noteNumber, TNotePtr moduleIndex, uint8_t noteType,
                     bool linkVerses, TNotePtr associatedBible, int32_t width, QString& errorText,
                     qsizetype insertIndex) {
  const qsizetype lineWidth = std::max<qsizetype>(1, width - continuationPrefix.size());
  bool result = true;
  errorText.clear();
  for (const QString& code : PairedFormatCodes()) {
    if (CheckCode(paragraph, code)) continue;
    result = false;
    errorText = code + QStringLiteral(" <<") + paragraph + QStringLiteral(">>");
    break;
  }
  // Counted now because DeleteExtraBlanks trims them; they are put back before wrapping.
  qsizetype firstText = 0;
  while (firstText < paragraph.size() && paragraph[firstText] == kBlank) ++firstText;

  // Runs from the inside out: deleting a tag can leave two blanks, which DeleteExtraBlanks then
  // joins.
  QString text = FormatQuotes(FormatOrphans(DeleteExtraBlanks(DeleteInternetHyperlinks(paragraph))));
  if (linkVerses) text = HyperTextVerses(text, associatedBible, noteType, noteNumber, moduleIndex);

  // Two adjacent links and a link before a "see" keep their codes while
  // closed-and-reopened codes merge.
  const QString adjacentLinks = QStringLiteral("\\\\ \\\\#");
  text.replace(adjacentLinks, QString(6, kKeep));
  text.replace(QLatin1String("\\\\See"), QLatin1String("*\\\\See"));
  text.replace(QLatin1String("\\\\see"), QLatin1String("*\\\\see"));
  // One merge can bring the next pair together, hence the repeat: "\!\@a\@\! \!\@b\@\!" becomes
  // "\!\@a\@ \@b\@\!" and then "\!\@a b\@\!".
  for (bool changed = true; changed;) {
    changed = false;
    for (const QString& code : PairedFormatCodes()) {
      if (DeleteDuplicateLineCodes(text, code, code)) {
        changed = true;
        break;
      }
    }
    text = DeleteExtraBlanks(text);
  }
  text.replace(QString(6, kKeep), adjacentLinks);
  text.replace(QLatin1String("*\\\\See"), QLatin1String("\\\\See"));
  text.replace(QLatin1String("*\\\\see"), QLatin1String("\\\\see"));
  if (firstText > 0) text.prepend(QString(firstText, kBlank));
  // Comes after linking and merging, which look for ordinary blanks and would miss the marked
  // ones.
  PreventLineBreaks(text);

  const QString indentBlanks(indent > 0 ? indent : 0, kBlank);
  bool first = true;
  while (!text.isEmpty()) {
    QString line = text;
    if (Token(line, 1) == QLatin1String("\\+")) {
      const TTokenSpan second = FindToken(line, 2);
      // Cuts before the second token, so that "\+" gets a line of its own.
      if (second.found) line = line.left(second.start);
    }
    if (line.size() > lineWidth) {
      // The first blank at or past the limit bounds the search, and the cut goes to the last blank
      // before it. At a lineWidth of 10, "abcd efghi jkl" is cut into "abcd" and "efghi jkl". With
      // no earlier blank the long word stands alone.
      const qsizetype blank = BlankFrom(line, lineWidth);
      if (blank >= 0) line = line.left(blank + 1);
      if (line.size() > lineWidth) {
        for (qsizetype j = line.size() - 2; j >= 1; --j) {
          if (line[j] == kBlank) {
            line = line.left(j + 1);
            break;
          }
        }
      }
    }
    text.remove(0, line.size());
    while (line.endsWith(kBlank)) line.chop(1);
    line.replace(kNoBreak, kBlank);
    if (first) {
      // The paragraph's own leading blanks already cover the indent added below; three of them
      // with an indent of 3 give three, not six.
      if (line.startsWith(indentBlanks)) line.remove(0, indentBlanks.size());
      first = false;
    } else {
      line.prepend(continuationPrefix);
    }
    lines.insert(insertIndex++, indentBlanks + line);
  }
  return result;
}
