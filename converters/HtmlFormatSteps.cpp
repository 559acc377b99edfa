/*
 * Wraps a paragraph into indented, prefixed lines and checks that its format codes are paired.
 * WrapParagraph runs CheckCode for the codes of kPairedCodes in order and stops at the first
 * unbalanced one, but still wraps the text, so the caller gets lines even with a False result.
 * Blanks are reduced and LinkVerses is called before the cutting, so the width applies to the text
 * they return.
 */
#include "converters/HtmlFormatSteps.h"

#include <array>

#include "core/Common.h"

namespace {

const std::array<QString, 9> kPairedCodes = {QStringLiteral("\\\\"), QStringLiteral("\\@"), QStringLiteral("\\%"),
                                             QStringLiteral("\\_"),  QStringLiteral("\\~"), QStringLiteral("\\^"),
                                             QStringLiteral("\\;"),  QStringLiteral("\\!"), QStringLiteral("\\$")};

// Walks the text; at every "\" compares the code with the text there and
// moves on by the code's length: True when the matches are even.
bool CheckCode(const QString& text, const QString& code) {
  int count = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] != u'\\') {
      ++i;
      continue;
    }
    if (QStringView(text).mid(i, code.size()) == code) ++count;
    // The whole code is stepped over even without a match: in "\\@" the first two characters go
    // together, so "\@" counts 0 there.
    i += code.size();
  }
  return count % 2 == 0;
}

}  // namespace

QString LinkVerses(const QString& text, TNotePtr associatedBible) {
  (void)associatedBible;
  return text;
}

QString PassageLink(const QString& passage, TNotePtr associatedBible) {
  (void)associatedBible;
  const QString trimmed = RemoveExcessBlanks(passage);
  return trimmed.isEmpty() ? QString() : QStringLiteral("#") + trimmed;
}

void CheckApocrypha() {}

void ApplyReplacementList(QStringList& lines) { (void)lines; }

QString TidyPunctuation(const QString& text) { return text; }

bool WrapParagraph(const QString& paragraph, const QString& continuationPrefix, QStringList& lines, int indent,
                   bool linkVerses, TNotePtr associatedBible, int width, QString& errorText) {
  bool result = true;
  errorText.clear();
  for (const QString& code : kPairedCodes) {
    if (!CheckCode(paragraph, code)) {
      result = false;
      errorText = code + QStringLiteral(" <<") + paragraph + QStringLiteral(">>");
      break;
    }
  }
  const int room = std::max(1, width - static_cast<int>(continuationPrefix.size()));
  qsizetype lead = 0;
  while (lead < paragraph.size() && paragraph[lead] == u' ') ++lead;
  QString text = RemoveExcessBlanks(paragraph);
  if (linkVerses) text = LinkVerses(text, associatedBible);
  text = QString(lead, u' ') + text;
  const QString blanks(indent, u' ');
  bool first = true;
  while (!text.isEmpty()) {
    QString line = text;
    if (line.size() > room) {
      // A blank at index `room` still fits, since it is trimmed off: with room 10, "alpha beta
      // gamma" is cut at 10 and gives "alpha beta". A blank of the indentation is no place to cut,
      // so an overlong first word runs on to the next blank.
      qsizetype cut = line.lastIndexOf(u' ', room);
      if (cut <= lead) cut = line.indexOf(u' ', room);
      if (cut > 0) line = line.left(cut + 1);
    }
    text.remove(0, line.size());
    lead = 0;
    line = TrimRight(line);
    if (!first) line = continuationPrefix + line;
    lines << blanks + line;
    first = false;
  }
  return result;
}
