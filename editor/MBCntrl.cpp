/*
 * Turns places in a list of lines into offsets and back by walking from the first line and taking
 * off each line's length plus its break. Nothing is kept between calls, so a result holds only for
 * the list it was computed from. A break is two characters wide in offsets and one in text-box
 * positions, so the two scales drift apart by one with each line passed.
 */
#include "editor/MBCntrl.h"

#include <algorithm>

#include "core/IoLib.h"

namespace {
constexpr int32_t kLineEnd = 2;  // CR LF
}

// With the lines "abc", "de", "f", column 2 of row 1 gives 5 + 2 - 1 = 6, and column 4 of row 0
// gives 5, the start of "de".
int32_t MapColumnRow2SelStart(const QStringList& lines, int32_t column, int32_t row) {
  if (lines.isEmpty() || row < 0) return 0;
  const int32_t last = static_cast<int32_t>(lines.size()) - 1;
  if (row >= last) {
    if (row > last) column = static_cast<int32_t>(lines[last].size()) + 1;
    row = last;
  }
  int32_t before = 0;
  for (int32_t i = 0; i < row; ++i) before += static_cast<int32_t>(lines[i].size()) + kLineEnd;
  const int32_t length = static_cast<int32_t>(lines[row].size());
  // The lower bound matters for column 0 in row 0, which would otherwise give -1.
  if (length >= column) return std::max(before + column - 1, 0);
  return length == 0 ? before + length : before + length + kLineEnd;
}

bool MapSelStart2ColumnRow(const QStringList& lines, int32_t offset, int32_t& column, int32_t& row) {
  column = 0;
  row = 0;
  if (offset >= 0) {
    for (const QString& line : lines) {
      const int32_t length = static_cast<int32_t>(line.size());
      if (offset < length + kLineEnd) {
        column = offset < length ? offset + 1 : length + 1;
        return true;
      }
      // For "abc", "de", offset 6 leaves 1 here, which is column 2 of row 1.
      offset -= length + kLineEnd;
      ++row;
    }
  }
  if (lines.isEmpty()) {
    row = 0;
    column = 1;
  } else {
    row = static_cast<int32_t>(lines.size()) - 1;
    column = offset + 1;
  }
  return false;
}

int32_t MemoOffsetOfPosition(const QStringList& lines, int32_t position) {
  if (position <= 0) return 0;
  int32_t offset = 0;
  for (qsizetype row = 0; row < lines.size(); ++row) {
    const int32_t length = static_cast<int32_t>(lines[row].size());
    // The last line takes whatever position remains, cut to its length.
    if (position <= length || row == lines.size() - 1) return offset + std::min(position, length);
    position -= length + 1;  // the text box's one-character break
    offset += length + kLineEnd;
  }
  return offset;
}

int32_t MemoPositionOfOffset(const QStringList& lines, int32_t offset) {
  if (offset <= 0) return 0;
  int32_t position = 0;
  for (qsizetype row = 0; row < lines.size(); ++row) {
    const QString& line = lines[row];
    const int32_t length = static_cast<int32_t>(line.size());
    if (offset <= length || offset < length + kLineEnd || row == lines.size() - 1) {
      int32_t column = std::min(offset, length);
      // Only a column strictly inside the line can split a pair, so both neighbours exist when
      // they are read.
      if (column > 0 && column < length && line[column - 1].isHighSurrogate() &&
          line[column].isLowSurrogate())
        --column;
      return position + column;
    }
    offset -= length + kLineEnd;
    position += length + 1;
  }
  return position;
}

int32_t LinesThatFit(int32_t clientHeight, int32_t lineHeight, const QString& fontName) {
  if (lineHeight <= 0) {
    SignalContinue(
        QStringLiteral("MbCntrl.NumberOfLinesInWindow Windows TextHeight function failed for font: ") +
        fontName + QStringLiteral(". Repair font."));
    // A fixed count avoids the division by zero below.
    return 10;
  }
  // A client height of 119 and a line height of 20 give 100 / 20 = 5.
  return (clientHeight - lineHeight + 1) / lineHeight;
}
