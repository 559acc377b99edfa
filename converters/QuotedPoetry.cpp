/*
 * Turns quoted verse, set as single lines with blank lines between them, into marked poetry.
 * CreatePoetryFormat looks for a line opening with “ between blank neighbours, BlockEnd finds the
 * line whose last token holds ”, and FormatPoetry writes the lines indented and without the outer
 * quotes. Other lines lose their trailing blanks, but the caller's list is replaced only when a
 * block was found.
 */
#include "converters/QuotedPoetry.h"

#include "core/Common.h"

namespace {

const QString kOpen = QStringLiteral("“");
const QString kClose = QStringLiteral("”");

bool StartsQuote(const QString& line) {
  return TrimLeft(line).startsWith(kOpen);
}

// The last line of the block that starts at `first`; -1 when the lines
// there do not make one.
qsizetype BlockEnd(const QStringList& lines, qsizetype first) {
  for (qsizetype text = first; text < lines.size(); text += 2) {
    if (IsLineBlank(lines, text) || !IsLineBlank(lines, text + 1)) return -1;
    if (GetLastTokenOnLine(lines[text]).contains(kClose)) return text;
  }
  return -1;
}

}  // namespace

bool IsLineBlank(const QStringList& lines, qsizetype index) {
  return index < 0 || index >= lines.size() || Trim(lines[index]).isEmpty();
}

void CreatePoetryFormat(QStringList& lines) {
  QStringList output;
  bool found = false;
  qsizetype i = 0;
  while (i < lines.size()) {
    if (StartsQuote(lines[i]) && IsLineBlank(lines, i - 1) && IsLineBlank(lines, i + 1)) {
      if (const qsizetype last = BlockEnd(lines, i); last >= 0) {
        FormatPoetry(lines, output, i, last);
        found = true;
        // Steps over the blank line behind the verse as well, whose place "\+" has taken.
        i = last + 2;
        continue;
      }
    }
    output << TrimRight(lines[i]);
    ++i;
  }
  if (found) lines = output;
}

void FormatPoetry(const QStringList& lines, QStringList& output, qsizetype first, qsizetype last) {
  if (first == 0 || output.isEmpty()) {
    output.prepend(QStringLiteral("\\="));
  } else {
    // Overwrites the blank line already copied in front of the verse.
    output.last() = QStringLiteral("\\=");
  }
  for (qsizetype i = first; i <= last; i += 2) {
    QString text = Trim(lines[i]);
    if (i == first) text.remove(text.indexOf(kOpen), kOpen.size());
    if (i == last) text.remove(text.lastIndexOf(kClose), kClose.size());
    output << QStringLiteral("   ") + Trim(text);
  }
  if (last < lines.size() - 1) output << QStringLiteral("\\+");
}
