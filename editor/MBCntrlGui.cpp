/*
 * Prepares a text box and reads or moves its selection, scroll position and line geometry for
 * callers that count in CR LF offsets. The offset functions take a fresh copy of the blocks
 * through MemoLines and convert against it, so an offset must be computed again once the text has
 * changed. The line-height functions build on each other: font measurement, then lines that fit,
 * then client height per line.
 */
#include "editor/MBCntrlGui.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "core/FormDefaults.h"
#include "core/QelTypes.h"
#include "display/RichBoxModel.h"
#include "editor/MBCntrl.h"

#include <QFontMetrics>
#include <QRect>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>

void MemoInit(QPlainTextEdit* memo, const QString& fontName, int32_t fontSize, uint8_t fontStyle) {
  if (!memo) return;
  QTextDocument* document = memo->document();
  // The block count is tested first because the last block has no next one to extend the selection
  // to; removing nothing there would loop forever.
  while (document->blockCount() > 1 && document->firstBlock().text().trimmed().isEmpty()) {
    QTextCursor cursor(document->firstBlock());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  // A sole block that holds only blanks is beyond the loop, so it is emptied here. This also drops
  // the undo history.
  if (document->blockCount() == 1 && document->firstBlock().text().trimmed().isEmpty()) memo->clear();

  QFont font(fontName);
  // A size of 0 or less keeps the font's default size, as Qt accepts only positive point sizes.
  if (fontSize > 0) font.setPointSize(fontSize);
  SetFontStyle(font, fontStyle);
  memo->setFont(font);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, ColourOfOption(Opt.backgroundColour[wcEditorWindow], QColor(Qt::white)));
  palette.setColor(QPalette::Text, ColourOfOption(Opt.textColour[wcEditorWindow], QColor(Qt::black)));
  memo->setPalette(palette);
  // Windows' edit control needed its text limit raised to 1048576
  // characters; Qt's text box has no such limit.
  memo->viewport()->update();
}

// One entry per block, however many rows it wraps to, so an index in the list is also a block
// number. An empty text box gives one empty line, a null one no lines.
QStringList MemoLines(const QPlainTextEdit* memo) {
  QStringList lines;
  if (!memo) return lines;
  for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next())
    lines.append(block.text());
  return lines;
}

int32_t MemoSelStart(const QPlainTextEdit* memo) {
  if (!memo) return 0;
  return MemoOffsetOfPosition(MemoLines(memo), memo->textCursor().selectionStart());
}

int32_t MemoSelLength(const QPlainTextEdit* memo) {
  if (!memo) return 0;
  const QTextCursor cursor = memo->textCursor();
  const QStringList lines = MemoLines(memo);
  // Both ends are converted because each break inside the selection adds one character. In "abc",
  // "de", text-box positions 2 to 5 become offsets 2 to 6, so the length is 4, not 3.
  return MemoOffsetOfPosition(lines, cursor.selectionEnd()) -
         MemoOffsetOfPosition(lines, cursor.selectionStart());
}

void MemoSetSelection(QPlainTextEdit* memo, int32_t offset, int32_t length) {
  if (!memo) return;
  const QStringList lines = MemoLines(memo);
  QTextCursor cursor = memo->textCursor();
  // The first call moves caret and anchor together; the second leaves the anchor behind and so
  // makes the selection.
  cursor.setPosition(MemoPositionOfOffset(lines, offset));
  // The end is converted from its own offset, since `length` counts CR LF and can't be added to a
  // text-box position. A negative length leaves just a caret.
  cursor.setPosition(MemoPositionOfOffset(lines, offset + std::max(length, 0)), QTextCursor::KeepAnchor);
  memo->setTextCursor(cursor);
}

void MemoSetLines(QPlainTextEdit* memo, const QStringList& lines) {
  if (!memo) return;
  // Editing through a cursor keeps the undo history, which setPlainText would discard.
  QTextCursor cursor(memo->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(lines.join(QLatin1Char('\n')));
}

void GetTextSizeForFont(const QWidget* form, const QString& fontName, int32_t fontSize, int32_t& height,
                        int32_t& width) {
  QFont font(fontName);
  if (fontSize > 0) font.setPointSize(fontSize);
  // The same point size can come to different pixel heights on different screens, hence the form
  // as the measuring device.
  const QFontMetrics metrics = form != nullptr ? QFontMetrics(font, form) : QFontMetrics(font);
  height = metrics.boundingRect(QStringLiteral("Ag")).height();
  width = metrics.horizontalAdvance(QLatin1Char('X'));
}

// A null text box counts as height 0, so no line fits unless the font measures nothing, which
// gives 10.
int32_t NumberOfLinesInWindow(const QWidget* form, const QPlainTextEdit* memo, const QString& fontName,
                              int32_t fontSize) {
  int32_t height = 0, width = 0;
  GetTextSizeForFont(form, fontName, fontSize, height, width);
  const int32_t client = memo != nullptr ? memo->viewport()->height() : 0;
  return LinesThatFit(client, height, fontName);
}

int32_t MemoLineHeight(const QWidget* form, const QPlainTextEdit* memo, const QString& fontName,
                       int32_t fontSize) {
  const int32_t client = memo != nullptr ? memo->viewport()->height() : 0;
  const int32_t lines = NumberOfLinesInWindow(form, memo, fontName, fontSize);
  // The height left over is shared among the lines: 119 pixels with 5 lines of 20 give 23. The
  // test also prevents a division by zero.
  return lines < 1 ? client : client / lines;
}

void MemoLineRectangle(const QPlainTextEdit* memo, int32_t offset, QRect& rectangle) {
  rectangle = QRect();
  if (!memo) return;
  const QStringList lines = MemoLines(memo);
  int32_t column = 0, row = 0;
  if (!MapSelStart2ColumnRow(lines, offset, column, row)) return;
  const QTextBlock block = memo->document()->findBlockByNumber(row);
  const QString& line = lines[row];
  const qsizetype firstText = line.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
  // A line of blanks only finds no match (-1) and starts at its first column, like a line without
  // indentation.
  const int32_t lead = firstText > 0 ? static_cast<int32_t>(firstText) : 0;
  QTextCursor from(block);
  // Cursor positions count from the start of the document, so the block's own position is added to
  // the column.
  from.setPosition(block.position() + lead);
  QTextCursor to(block);
  to.setPosition(block.position() + static_cast<int32_t>(line.size()));
  const QRect start = memo->cursorRect(from);
  const QRect end = memo->cursorRect(to);
  // The end of a wrapped line can lie left of its start; the maximum keeps the width from turning
  // negative. The height is that of the first wrapped row only.
  rectangle =
      QRect(QPoint(start.left(), start.top()), QPoint(std::max(end.left(), start.left()), start.bottom()));
}

int32_t MemoMouseCaretToSelStart(const QPlainTextEdit* memo, const QPoint& point) {
  if (!memo) return 0;
  return MemoOffsetOfPosition(MemoLines(memo), memo->cursorForPosition(point).position());
}

void MemoPositionBox(QPlainTextEdit* memo, int32_t offset) {
  if (!memo) return;
  QTextCursor cursor = memo->textCursor();
  // Going to the end first scrolls the view down, so the move back to the target scrolls up only
  // until its line appears at the top. In the other order the end would stay in view.
  cursor.movePosition(QTextCursor::End);
  memo->setTextCursor(cursor);
  memo->ensureCursorVisible();
  MemoSetSelection(memo, std::max(offset, 0));
  memo->ensureCursorVisible();
}

void MemoPositionCaret(QPlainTextEdit* memo) {
  if (memo) memo->ensureCursorVisible();
}

int32_t MemoFirstVisibleLine(const QPlainTextEdit* memo) {
  // The result is a block number, so a line wrapped over several rows counts once.
  return memo != nullptr ? memo->cursorForPosition(QPoint(0, 0)).blockNumber() : 0;
}
