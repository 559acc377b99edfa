/*
 * Pads or cuts text to fixed widths, and joins lists into one line or splits them again.
 * Backslashes inside a line become slashes before joining, so each backslash left is a separator.
 */
#include "core/MailRtns.h"

#include "core/Common.h"

QString PadL(const QString& text, int width) {
  if (width <= 0) return QString();
  const QString padded = text.size() < width ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
  return padded.left(width);
}

QString PadR(const QString& text, int width) {
  if (width <= 0) return QString();
  return text.leftJustified(width, QLatin1Char(' '), true);
}

QString StringsToStr(const QStringList& list) {
  QStringList lines;
  lines.reserve(list.size());
  for (const QString& line : list) {
    QString cleaned = line;
    cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
    lines << TrimRight(cleaned);
  }
  return lines.join(QLatin1Char('\\'));
}

// For "a;;b" and ";" the lengthened text splits into four pieces; two separators plus one keeps
// the first three: "a", empty, "b".
void StrToStrings(const QString& text, QStringList& list, const QString& separator) {
  const QString trimmed = Trim(text);
  if (trimmed.isEmpty()) return;
  if (separator.isEmpty()) {
    list << trimmed;
    return;
  }
  // The text is given a final separator, so its last piece ends like the others.
  list << (trimmed + separator).split(separator).mid(0, trimmed.count(separator) + 1);
}
