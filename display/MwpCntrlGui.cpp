#include "display/MwpCntrlGui.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

int MWPBox_GetFirstVisibleLine(const QPlainTextEdit& memo) {
  return memo.verticalScrollBar()->value();
}

bool MWPBox_MGetSelText(const QPlainTextEdit& memo, QString& text) {
  // The memo marks its paragraph ends with U+2029 inside a selection.
  text = memo.textCursor().selectedText();
  text.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
  return !text.isEmpty();
}
