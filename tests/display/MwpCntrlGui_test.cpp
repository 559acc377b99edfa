/*
 * Checks that the memo routines work on a plain Qt editor, for the selected text and for the first
 * visible line, counted from 0.
 */
#include "display/MwpCntrlGui.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

TEST(MwpCntrlGui, AnEditorMemoAnswersAsATextControlDoes) {
  QPlainTextEdit memo;
  memo.resize(200, 80);
  QString text;
  for (int i = 1; i <= 40; ++i) text += QStringLiteral("line %1\n").arg(i);
  memo.setPlainText(text);
  memo.show();

  QString selected;
  EXPECT_FALSE(MWPBox_MGetSelText(memo, selected));
  QTextCursor cursor(memo.document());
  cursor.setPosition(0);
  cursor.setPosition(13, QTextCursor::KeepAnchor);
  memo.setTextCursor(cursor);
  EXPECT_TRUE(MWPBox_MGetSelText(memo, selected));
  EXPECT_EQ(selected, QStringLiteral("line 1\r\nline 2"));

  EXPECT_EQ(MWPBox_GetFirstVisibleLine(memo), 0);
  memo.verticalScrollBar()->setValue(12);
  EXPECT_EQ(MWPBox_GetFirstVisibleLine(memo), 12);
  EXPECT_EQ(memo.cursorForPosition(QPoint(2, 2)).blockNumber(), 12);
}
