/*
 * Converts library notes into outline lines and takes such lines apart again. BuildLibraryOutline
 * passes each note line through ParseLibraryLine, limits its depth, drops links to modules that
 * are not installed, and prunes the headings this leaves empty. The outline is plain text, so
 * OutlineDepth, OutlineTitle and OutlineLink must agree with the layout OutlineLine writes. No
 * state is kept between calls.
 */
#include "shell/LibraryOutline.h"

namespace {

int LeadingBlanks(const QString& text) {
  int count = 0;
  while (count < text.size() && text.at(count) == QLatin1Char(' ')) ++count;
  return count;
}

QString OutlineLine(int depth, const QString& title, const QString& link) {
  return QString(depth, QLatin1Char('\t')) + title + kOutlineLinkMark + link;
}

}  // namespace

bool IsLibrary(const QString& firstLine) {
  const QStringList tokens = firstLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (tokens.isEmpty()) return false;
  // value(1) gives an empty string when "\." stands alone, so such a line is no header.
  const QString token = tokens.first() == QLatin1String("\\.") ? tokens.value(1) : tokens.first();
  return token.compare(QLatin1String("$Library"), Qt::CaseInsensitive) == 0;
}

QString FormatLibraryLine(const QString& line) {
  // Three leading blanks become two, while two or four stay, so every line ends on a whole level.
  return LeadingBlanks(line) % 2 == 1 ? line.mid(1) : line;
}

bool FormatLibrary(QStringList& lines) {
  if (lines.isEmpty() || !IsLibrary(lines.first())) return false;
  bool changed = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString formatted = FormatLibraryLine(lines[i]);
    if (formatted == lines[i]) continue;
    lines[i] = formatted;
    changed = true;
  }
  return changed;
}

std::optional<TLibraryLine> ParseLibraryLine(const QString& line) {
  if (line.contains(QLatin1String("$Library"), Qt::CaseInsensitive)) return std::nullopt;
  // A link that starts with "=" right after the double backslash would look like "\=", so that
  // form is taken out before the test. "\-" has no such exception.
  QString withoutDouble = line;
  withoutDouble.remove(QLatin1String("\\\\="));
  if (withoutDouble.contains(QLatin1String("\\=")) || line.contains(QLatin1String("\\-")))
    return std::nullopt;
  const QString body = line.mid(1);
  TLibraryLine parsed;
  const qsizetype separator = body.indexOf(QLatin1String("\\\\"));
  QString title = body;
  if (separator >= 0) {
    title = body.left(separator);
    QString link = body.mid(separator + 2).trimmed();
    // A second double backslash ends the link: "Acts\\a b\\c" gives the title "Acts" and the link
    // "a b".
    const qsizetype further = link.indexOf(QLatin1String("\\\\"));
    if (further >= 0) link = link.left(further).trimmed();
    parsed.link = link;
  }
  while (title.endsWith(QLatin1Char(' '))) title.chop(1);
  // An odd blank is dropped before counting: three blanks become two, and 2 / 2 + 1 gives level 2.
  // A body of blanks alone ends as an empty title, which BuildLibraryOutline skips.
  title = FormatLibraryLine(title);
  const int blanks = LeadingBlanks(title);
  parsed.depth = blanks / 2 + 1;
  parsed.title = title.mid(blanks);
  return parsed;
}

QStringList BuildLibraryOutline(const QString& moduleTitle, const QStringList& noteLines, bool systemLibrary,
                                const std::function<bool(const QString& abbreviation)>& installed) {
  QStringList outline{OutlineLine(0, moduleTitle, QString())};
  int previousDepth = 0;
  for (const QString& raw : noteLines) {
    const std::optional<TLibraryLine> line = ParseLibraryLine(raw);
    if (!line || line->title.isEmpty()) continue;
    // After a line of level 1, one of level 4 is brought up to level 2.
    const int depth = std::min(line->depth, previousDepth + 1);
    previousDepth = depth;
    if (!systemLibrary && !line->link.isEmpty()) {
      // A link of a single token gives an empty module name. Without an installed function no
      // linked line is kept here.
      const QString module = line->link.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1);
      if (!installed || !installed(module)) continue;
    }
    outline << OutlineLine(depth, line->title, line->link);
  }
  while (ShowLibraryPrune(outline)) {
  }
  return outline;
}

bool ShowLibraryPrune(QStringList& outline) {
  bool pruned = false;
  // Going backwards, each heading is judged against the line that follows it after the removals.
  // With unlinked lines A, B, C at levels 1, 2, 1, B goes because C is not deeper, then A goes for
  // the same reason. A following line with a link keeps the heading whatever its level.
  for (qsizetype i = outline.size() - 2; i >= 1; --i) {
    const QString& next = outline[i + 1];
    if (!OutlineLink(outline[i]).isEmpty() || !OutlineLink(next).isEmpty()) continue;
    if (OutlineDepth(next) > OutlineDepth(outline[i])) continue;
    outline.removeAt(i);
    pruned = true;
  }
  return pruned;
}

int OutlineDepth(const QString& line) {
  int depth = 0;
  while (depth < line.size() && line.at(depth) == QLatin1Char('\t')) ++depth;
  return depth;
}

QString OutlineTitle(const QString& line) {
  const qsizetype mark = line.indexOf(kOutlineLinkMark);
  // For two tabs, "Acts" and the mark, the depth is 2 and the mark stands at 6, so four characters
  // are taken. Without a mark, -1 takes the rest of the line.
  return line.mid(OutlineDepth(line), mark < 0 ? -1 : mark - OutlineDepth(line));
}

QString OutlineLink(const QString& line) {
  const qsizetype mark = line.indexOf(kOutlineLinkMark);
  return mark < 0 ? QString() : line.mid(mark + 1);
}
