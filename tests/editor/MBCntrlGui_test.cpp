/*
 * Runs the memo functions on real QPlainTextEdit widgets: first their look and starting text, then
 * selections, then scrolling and geometry. Offsets count a line break as two characters where the
 * widget counts one, so tests move between the two through the Memo functions. Columns start at 1
 * and rows at 0. The first test changes the global Opt and puts it back at its end.
 */
#include "editor/MBCntrlGui.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QRect>
#include <QTextBlock>

#include "core/QelTypes.h"
#include "editor/MBCntrl.h"

TEST(MBCntrlGui, MemoInitDropsLeadingBlankLinesAndTakesTheEditorLook) {
  const TOpt saved = Opt;
  Opt.backgroundColour[6] = 0x00FFEEDD;  // blue DD... as red + 256 green + 65536 blue
  Opt.textColour[6] = 0x00000080;
  QPlainTextEdit memo;
  // Lines that are empty or hold only spaces go from the top. The tab before "first" and the
  // closing line break are text and stay.
  memo.setPlainText(QStringLiteral("\n   \n\tfirst\nsecond\n"));
  MemoInit(&memo, QStringLiteral("Liberation Mono"), 11, fsBold | fsItalic);
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("\tfirst\nsecond\n"));
  EXPECT_EQ(memo.font().pointSize(), 11);
  EXPECT_TRUE(memo.font().bold());
  EXPECT_TRUE(memo.font().italic());
  EXPECT_FALSE(memo.font().underline());
  EXPECT_EQ(memo.palette().color(QPalette::Base), QColor(0xDD, 0xEE, 0xFF));
  EXPECT_EQ(memo.palette().color(QPalette::Text), QColor(0x80, 0, 0));

  QPlainTextEdit blank;
  blank.setPlainText(QStringLiteral("  \n \n"));
  MemoInit(&blank, QString(), 0, 0);
  EXPECT_EQ(blank.toPlainText(), QString());
  // A null memo is accepted and nothing happens.
  MemoInit(nullptr, QString(), 0, 0);
  Opt = saved;
}

TEST(MBCntrlGui, SelectionsCountLineBreaksAsTwoCharacters) {
  QPlainTextEdit memo;
  memo.setPlainText(QStringLiteral("ab\n\nc") + QString::fromUtf8("😀") + QStringLiteral("d"));
  // a, b, two breaks of 2 and c make 7. The emoji takes two units and d one, hence the length of
  // 3.
  MemoSetSelection(&memo, 7, 3);  // "😀d" after "ab" CR LF CR LF "c"
  EXPECT_EQ(memo.textCursor().selectedText(), QString::fromUtf8("😀d"));
  EXPECT_EQ(MemoSelStart(&memo), 7);
  EXPECT_EQ(MemoSelLength(&memo), 3);
  // b and two breaks make 1 + 2 + 2 = 5, while Qt's own selection holds three characters, with
  // U+2029 for each break.
  MemoSetSelection(&memo, 1, 5);  // across both breaks
  EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("b") + QChar(0x2029) + QChar(0x2029));
  EXPECT_EQ(MemoSelLength(&memo), 5);

  MemoSetLines(&memo, {QStringLiteral("x"), QStringLiteral("y")});
  EXPECT_EQ(MemoLines(&memo), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
  memo.undo();  // a command's rewrite stays one undoable step
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("ab\n\nc") + QString::fromUtf8("😀") + QStringLiteral("d"));
}

TEST(MBCntrlGui, PositioningAndPointerPlaces) {
  QWidget form;
  QPlainTextEdit memo(&form);
  memo.resize(300, 120);
  QStringList lines;
  for (int i = 0; i < 60; ++i) lines << QStringLiteral("   line %1").arg(i);
  memo.setPlainText(lines.join(QLatin1Char('\n')));
  form.show();

  // The target line comes to the top of the window.
  const int32_t offset = MapColumnRow2SelStart(lines, 1, 30);
  MemoPositionBox(&memo, offset);
  EXPECT_EQ(MemoFirstVisibleLine(&memo), 30);
  EXPECT_EQ(MemoSelStart(&memo), offset);
  // A negative offset is taken as the start of the text.
  MemoPositionBox(&memo, -5);
  EXPECT_EQ(MemoSelStart(&memo), 0);

  // The rectangle of a visible line starts after its indent; a point in
  // it gives back an offset on that line.
  MemoPositionBox(&memo, offset);
  QRect line;
  MemoLineRectangle(&memo, offset + 5, line);
  EXPECT_FALSE(line.isEmpty());
  EXPECT_GT(line.left(), 0);
  int32_t column = 0, row = 0;
  ASSERT_TRUE(MapSelStart2ColumnRow(lines, MemoMouseCaretToSelStart(&memo, line.center()), column, row));
  EXPECT_EQ(row, 30);
  // An offset far beyond the text has no line, so the rectangle comes back null.
  MemoLineRectangle(&memo, 1 << 20, line);
  EXPECT_TRUE(line.isNull());

  const int32_t fit = NumberOfLinesInWindow(&form, &memo, memo.font().family(), memo.font().pointSize());
  EXPECT_GT(fit, 2);
  // The line height is the viewport height shared among the lines that fit, by whole-number
  // division, and not the font's own height.
  EXPECT_EQ(MemoLineHeight(&form, &memo, memo.font().family(), memo.font().pointSize()),
            memo.viewport()->height() / fit);
}
