#pragma once
// Positions in the text of a multi-line text box, given as its lines:
// character offsets into the whole text, in which every line ends with
// CR LF, against (column, row) places. Rows count from 0, columns from 1.
// The window helpers of the text boxes are in editor/MBCntrlGui.h.
//
// The text box itself (a QPlainTextEdit) counts a line break as one
// character. MemoOffsetOfPosition and MemoPositionOfOffset are the one
// place where its positions and these offsets meet; every caret, selection
// and search offset of the editor passes through them. Both count UTF-16
// units, so a character outside the Basic Multilingual Plane takes two.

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

// The CR LF offset of a text-box position (0 .. the text box's length),
// the lines being the text box's blocks. A negative position gives 0, one
// past the end the end of the last line.
int32_t MemoOffsetOfPosition(const QStringList& lines, int32_t position);

// The text-box position of a CR LF offset. An offset on a line's LF is the
// line's end, as is one on its CR; an offset between the two halves of a
// surrogate pair moves back to the pair's start; a negative offset gives
// 0, one past the end the text box's end.
int32_t MemoPositionOfOffset(const QStringList& lines, int32_t offset);

// How many lines of the given height fit into a client area of the given
// height: (client height - line height + 1) div line height. A line height
// that is not above 0 (a font that measures nothing) is reported with the
// font's name through the continuing error routine and counts 10.
int32_t LinesThatFit(int32_t clientHeight, int32_t lineHeight, const QString& fontName);
