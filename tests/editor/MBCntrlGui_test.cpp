#include "editor/MBCntrlGui.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "core/QelTypes.h"

TEST(MBCntrlGui, MemoInitDropsLeadingBlankLinesAndTakesTheEditorLook) {
  const TOpt saved = Opt;
  Opt.backgroundColour[6] = 0x00FFEEDD;  // blue DD... as red + 256 green + 65536 blue
  Opt.textColour[6] = 0x00000080;
  QPlainTextEdit memo;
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
  MemoInit(nullptr, QString(), 0, 0);
  Opt = saved;
}
