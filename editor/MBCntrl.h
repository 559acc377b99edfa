#pragma once
// Positions in the text of a multi-line text box, given as its lines:
// character offsets into the whole text, in which every line ends with
// CR LF, against (column, row) places. Rows count from 0, columns from 1.
// The window helpers of the text boxes are in editor/MBCntrlGui.h.

#include <QStringList>
#include <cstdint>

// The offset of the column in the row. No lines or a negative row: 0. A
// row at or past the last line is the last line's end. A column past its
// line's last character gives the first offset of the next line (the
// line's end for an empty line).
int32_t MapColumnRow2SelStart(const QStringList& lines, int32_t column, int32_t row);

// The place of an offset; True when it lies within the text. An offset on
// a line's CR or LF is the column after its last character. Outside the
// text (a negative offset, or past the end): False, the last row, and the
// remaining offset + 1 as column (column 1, row 0 without lines).
bool MapSelStart2ColumnRow(const QStringList& lines, int32_t offset, int32_t& column, int32_t& row);
