#include "editor/MBCntrlGui.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "core/FormDefaults.h"
#include "core/QelTypes.h"
#include "display/RichBoxModel.h"

void MemoInit(QPlainTextEdit* memo, const QString& fontName, int32_t fontSize, uint8_t fontStyle) {
  if (!memo) return;
  QTextDocument* document = memo->document();
  while (document->blockCount() > 1 && document->firstBlock().text().trimmed().isEmpty()) {
    QTextCursor cursor(document->firstBlock());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  if (document->blockCount() == 1 && document->firstBlock().text().trimmed().isEmpty()) memo->clear();

  QFont font(fontName);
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
