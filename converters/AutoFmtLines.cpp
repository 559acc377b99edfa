/*
 * Gives a plain note its line layout: blank lines, verse texts, headers, paragraphs, index markers
 * and bold capitals. The methods change the list in place and mostly walk it from the end, so that
 * inserting or removing lines does not disturb the indices still to come.
 * InsertBlankLinesAroundHeader and DeleteBlankLinesAroundHeader form a pair around the other
 * steps, masking and restoring the blanks of header lines. FormatParagraphs first records where
 * each paragraph starts and of what kind it is, then formats them from last to first.
 */
#include "converters/AutoFmtLines.h"

#include <vector>

#include "converters/AutoFmtPunct.h"
#include "converters/AutoFmtRefs.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "editor/EditRoutines.h"
#include "modules/NoteText.h"

namespace {

constexpr QChar kBlank(u' ');
const QString kLineBreak = QStringLiteral("\r\n");
const QString kLink = QStringLiteral("\\\\");
const QString kBold = QStringLiteral("\\!");

bool IsBlankLine(const QString& line) {
  return line.trimmed().isEmpty();
}

// Removes blanks only; a trailing tab stays, and StripLines then does not take the line for an
// empty one.
QString RightTrimmed(QString text) {
  while (text.endsWith(kBlank)) text.chop(1);
  return text;
}

qsizetype LeadingBlankCount(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && line[n] == kBlank) ++n;
  return n;
}

// IsBatchSeparator is asked about the line with its real blanks, as it was when the header was
// masked.
bool IsHeaderLine(const QString& line) {
  QString restored = line;
  restored.replace(kHeaderBlank, kBlank);
  return IsBatchSeparator(restored);
}

}  // namespace

bool IsVerseTextMarker(const QString& line) {
  return line.contains(QLatin1String("[]")) || line.contains(QLatin1String("??"));
}

// Reduces runs of empty lines to one and drops those at both ends: "a", "", "", "b", "" becomes
// "a", "", "b".
void StripLines(QStringList& lines) {
  for (QString& line : lines) line = RightTrimmed(line);
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    if (lines[i].isEmpty() && lines[i - 1].isEmpty()) lines.removeAt(i);
  }
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
}

void BoldVerseText(QStringList& lines) {
  QString text = lines.join(kLineBreak);
  text.remove(QLatin1String("???"));
  text.replace(QLatin1String("??"), QLatin1String("[]"));
  const QString marker = QStringLiteral("[]");
  std::vector<qsizetype> markers;
  for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.size())) {
    markers.push_back(at);
  }
  // Markers work in pairs, so with an odd number of them no verse text is converted.
  if (!markers.empty() && markers.size() % 2 == 0) {
    const qsizetype firstLineLength = text.indexOf(kLineBreak) >= 0 ? text.indexOf(kLineBreak) : text.size();
    // Limits where breaks are added: a first marker within the first line stays where it is,
    // without blank lines put before it.
    const qsizetype first = std::min(markers.front(), firstLineLength);
    // From the last pair to the first, since removed codes and added breaks shift only the text
    // behind them. Within a pair the closing marker goes first, and marker and link code are both
    // two characters long.
    for (qsizetype k = static_cast<qsizetype>(markers.size()) - 2; k >= 0; k -= 2) {
      const qsizetype open = markers[static_cast<size_t>(k)];
      qsizetype close = markers[static_cast<size_t>(k) + 1];
      text.replace(close, marker.size(), kLink);
      QString inner = text.mid(open + marker.size(), close - open - marker.size());
      for (const QString& code : PairedFormatCodes()) inner.remove(code);
      text.replace(open + marker.size(), close - open - marker.size(), inner);
      text.replace(open, marker.size(), kLink);
      if (text.mid(open + kLink.size(), 5).compare(QLatin1String("Verse"), Qt::CaseInsensitive) == 0) {
        text.replace(open + kLink.size(), 5, QStringLiteral("Ver."));
      }
      // Puts an empty line before the verse text: one break is added when it already starts a
      // line, two when it stands within one.
      if (text.mid(open - 4, 4) != kLineBreak + kLineBreak && open > first) {
        text.insert(open, text.mid(open - 2, 2) == kLineBreak ? kLineBreak : kLineBreak + kLineBreak);
      }
    }
  }
  lines = text.split(kLineBreak);
  StripLines(lines);
  for (QString& line : lines) {
    if (!line.startsWith(kLink + QStringLiteral("Ver."))) continue;
    // Moves the opening code behind the label: "\\Ver. 5 In the beginning" becomes "Ver. 5 \\In
    // the beginning".
    line.remove(0, kLink.size());
    const TTokenSpan third = FindToken(line, 3);
    if (third.found) line.insert(third.start, kLink);
  }
  for (qsizetype i = lines.size() - 2; i >= 0; --i) {
    if (IsDocumentFlowControl(lines[i]) && IsBlankLine(lines[i + 1])) lines.removeAt(i + 1);
  }
  for (QString& line : lines) {
    line = RightTrimmed(line);
    const qsizetype lead = LeadingBlankCount(line);
    const QString first = Token(line, 1);
    // A single leading blank is dropped from any line; deeper indents go only before braces, link
    // codes and "Ver.".
    if (lead == 1 || first.startsWith(u'{') || first.startsWith(kLink) || first == QLatin1String("Ver.")) {
      line.remove(0, lead);
    }
  }
}

void InsertBlankLinesAroundHeader(QStringList& lines) {
  // A temporary empty line gives the first real line a predecessor, so lines[i - 1] is valid and
  // no blank line is added at the top.
  lines.prepend(QString());
  for (qsizetype i = lines.size() - 2; i >= 1; --i) {
    if (!IsBatchSeparator(lines[i])) continue;
    lines[i].replace(kBlank, kHeaderBlank);
    // The line after the header is inserted before the one in front of it, because the latter
    // moves the header itself.
    if (!IsBlankLine(lines[i + 1])) lines.insert(i + 1, QString());
    if (!IsBlankLine(lines[i - 1])) lines.insert(i, QString());
  }
  lines.removeFirst();
}

void DeleteBlankLinesAroundHeader(QStringList& lines) {
  lines.prepend(QString());
  // Every header gets its blanks back, the last lines of the note too.
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    if (!lines[i].contains(kHeaderBlank) || !IsHeaderLine(lines[i])) continue;
    lines[i].replace(kHeaderBlank, kBlank);
    if (i + 1 < lines.size() && IsBlankLine(lines[i + 1])) lines.removeAt(i + 1);
    // The header moves up one place, so the next pass meets it again; its blanks are restored by
    // then, and the test for masked blanks skips it.
    if (IsBlankLine(lines[i - 1])) lines.removeAt(i - 1);
  }
  // The temporary line is already gone when the first line was a header, hence the test.
  if (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
}

void FormatParagraphs(const TWorkSpace& workSpace, QStringList& lines) {
  struct TParagraph {
    qsizetype first;
    uint8_t kind;
  };
  std::vector<TParagraph> paragraphs;
  if (lines.isEmpty()) return;
  // The first line opens a paragraph; each start the walk reports closes the
  // open one. A paragraph opened by an empty line starts after it.
  uint8_t kind = pkProse;
  qsizetype open = 0;
  uint8_t openKind = pkProse;
  const auto openAt = [&](qsizetype i) {
    open = i;
    if (lines[i].isEmpty() && i + 1 < lines.size()) open = i + 1;
    const uint8_t before = kind;
    (void)IsParagraph(lines, 1, static_cast<int>(open), kind, before);
    openKind = kind;
  };
  openAt(0);
  for (qsizetype i = open + 1; i < lines.size(); ++i) {
    const uint8_t before = kind;
    if (!IsParagraph(lines, 2, static_cast<int>(i), kind, before)) continue;
    paragraphs.push_back({open, openKind});
    openAt(i);
    // Resumes behind the line the paragraph really starts at, which is one further when an empty
    // line opened it.
    i = open;
  }
  paragraphs.push_back({open, openKind});

  const TNotePtr bible = workSpace.AssociatedBible;
  // Index just past the paragraph in hand. With paragraphs at 0 and 6 in 10 lines, a last one that
  // grows by a line moves it from 10 to 11; it then becomes 6 for the paragraph before.
  qsizetype nextStart = lines.size();
  for (auto it = paragraphs.rbegin(); it != paragraphs.rend(); ++it) {
    const qsizetype first = it->first;
    const qsizetype sizeBefore = lines.size();
    switch (it->kind) {
      case pkBraces:
      case pkProse:
      case pkQuotation:
        Edit_FormFmt(workSpace, lines, static_cast<int32_t>(first), it->kind, bible, true);
        break;
      case pkEqualBlock:
        // Lines of this kind get their references linked one by one and are not rewrapped.
        for (qsizetype i = first; i < nextStart && i < lines.size(); ++i) {
          lines[i] =
              HyperTextVerses(lines[i], bible, workSpace.NoteType, workSpace.NoteNumber, workSpace.Module);
        }
        break;
      default:
        break;
    }
    nextStart += lines.size() - sizeBefore;
    if (first > 0 && first < lines.size()) {
      if (it->kind == pkBraces) {
        qsizetype last = nextStart - 1;
        while (last > first && IsBlankLine(lines[last])) --last;
        QString protectedLine = lines[first];
        // The quotation marks are swapped one for one, so the position found in this copy is also
        // valid in the real line.
        protectedLine.replace(u'"', u'\x01');
        const TTokenSpan mark =
            FindToken(protectedLine, lines[first].startsWith(QLatin1String("   ")) ? 1 : 2);
        // A footnote whose text already starts with the bold code is left, so formatting a note
        // again does not double the codes.
        if (mark.found && !lines[first].mid(mark.start).startsWith(kBold)) {
          lines[first].insert(mark.start, kBold);
          if (!lines[last].endsWith(kBold)) lines[last] += kBold;
        }
      } else if (it->kind != pkEqualBlock && it->kind != pkQuotation && it->kind != pkFixedBlock &&
                 !IsBlankLine(lines[first - 1]) && Token(lines[first].trimmed(), 1) != QLatin1String("\\+")) {
        lines.insert(first, QString());
      }
    }
    nextStart = first;
  }
}

void FormatIndex(QStringList& lines) {
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    // The decrement keeps i on the marker, which moved up when the blank line before it went.
    if (IsNoteIndexMarker(lines[i]) && IsBlankLine(lines[i - 1])) lines.removeAt(--i);
  }
}

void FormatSmallCaps(QStringList& lines) {
  static const QStringList kept = {QStringLiteral("CDD"), QStringLiteral("CHU"), QStringLiteral("GDD"),
                                   QStringLiteral("HDD"), QStringLiteral("Vv."), QStringLiteral("V.")};
  const auto placeholder = [](qsizetype i) { return QString(QChar(0xE000 + static_cast<int>(i))); };
  for (QString& line : lines) {
    if (!line.contains(kBold)) continue;
    // Each kept word becomes one private-use character, which is not a capital, and so passes the
    // loop unchanged until it is put back.
    for (qsizetype i = 0; i < kept.size(); ++i) line.replace(kept[i], placeholder(i));
    bool bold = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] == u'\\' && i + 1 < line.size() && line[i + 1] == u'!') {
        bold = !bold;
        ++i;
        continue;
      }
      if (!bold || !line[i].isUpper() || i == 0) continue;
      const QChar before = line[i - 1];
      // A capital after one of these starts a word or a code and stays: "\!THE LORD\!" becomes
      // "\!The Lord\!".
      if (before == kBlank || before == u'!' || before == u'#' || before == u'-' || before.isDigit())
        continue;
      line[i] = line[i].toLower();
    }
    for (qsizetype i = 0; i < kept.size(); ++i) line.replace(placeholder(i), kept[i]);
  }
}
