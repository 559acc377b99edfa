#pragma once
// The window helpers of the multi-line text boxes of the editor and the
// small text dialogs (a QPlainTextEdit). Positions: editor/MBCntrl.h.

#include <QString>
#include <QStringList>
#include <cstdint>

class QPlainTextEdit;

// Prepares a text box for display in the options' editor look: leading
// lines that are empty or hold only blanks are removed, the font (name,
// size in points, TFontStyleBit style) is set, and the background and text
// take the editor window's colours of Opt. Does nothing for null.
void MemoInit(QPlainTextEdit* memo, const QString& fontName, int32_t fontSize, uint8_t fontStyle);

class QPoint;
class QRect;

class QWidget;

// ---- Offsets ---------------------------------------------------------------
// Every offset here counts a line break as CR LF (editor/MBCntrl.h); the
// conversion to the text box's own positions is MemoOffsetOfPosition and
// MemoPositionOfOffset.

// The text box's lines (its blocks), as the offsets count them.
QStringList MemoLines(const QPlainTextEdit* memo);
// The start of the selection (the caret without one) and its length.
int32_t MemoSelStart(const QPlainTextEdit* memo);
int32_t MemoSelLength(const QPlainTextEdit* memo);
// Selects `length` characters from `offset` (clamped to the text), the caret
// at the end of the selection.
void MemoSetSelection(QPlainTextEdit* memo, int32_t offset, int32_t length = 0);
// Replaces the whole text by the lines as one undoable step, so the text
// box's own undo still works after a command rewrote the text.
void MemoSetLines(QPlainTextEdit* memo, const QStringList& lines);

// ---- Geometry ----------------------------------------------------------------

// The height of "Ag" and the width of "X" in the font, measured for the
// form's screen.
void GetTextSizeForFont(const QWidget* form, const QString& fontName, int32_t fontSize, int32_t& height,
                        int32_t& width);
// How many lines of the font fit into the text box's client area
// (LinesThatFit).
int32_t NumberOfLinesInWindow(const QWidget* form, const QPlainTextEdit* memo, const QString& fontName,
                              int32_t fontSize);
// The client height divided by the lines that fit (the client height when
// none does).
int32_t MemoLineHeight(const QWidget* form, const QPlainTextEdit* memo, const QString& fontName,
                       int32_t fontSize);
// The rectangle, in the text box's viewport, of the text of the offset's
// line: from its first non-blank character (the line's start when it holds
// no blank before a non-blank one) to its end, one line high. An offset
// outside the text gives an empty rectangle at (0, 0).
void MemoLineRectangle(const QPlainTextEdit* memo, int32_t offset, QRect& rectangle);
// The offset of the character nearest to the viewport point.
int32_t MemoMouseCaretToSelStart(const QPlainTextEdit* memo, const QPoint& point);
// Puts the caret at the offset (the start for one below 1) after showing
// the text's end first, so the target line ends up near the top.
void MemoPositionBox(QPlainTextEdit* memo, int32_t offset);
// Scrolls the caret into view.
void MemoPositionCaret(QPlainTextEdit* memo);
// The row of the first line the window shows.
int32_t MemoFirstVisibleLine(const QPlainTextEdit* memo);
