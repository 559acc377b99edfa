#include "editor/MBCntrl.h"

#include <gtest/gtest.h>

#include "tests/core/ErrorCapture.h"

TEST(MBCntrl, ColumnAndRowToOffset) {
  const QStringList lines = {QStringLiteral("ab"), QStringLiteral("cd")};
  struct Case {
    int32_t column, row, offset;
  };
  const Case cases[] = {
      {1, 0, 0}, {2, 0, 1},  {1, 1, 4}, {3, 0, 4},  // past the end of "ab": the next line's start
      {2, 5, 8},                                    // past the last line: after "cd" and its line break
      {0, 0, 0}, {5, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapColumnRow2SelStart(lines, c.column, c.row), c.offset) << c.column << "," << c.row;
  EXPECT_EQ(MapColumnRow2SelStart({}, 3, 2), 0);
  EXPECT_EQ(MapColumnRow2SelStart({QString(), QStringLiteral("x")}, 4, 0),
            0);  // an empty line ends where it starts
}

TEST(MBCntrl, OffsetToColumnAndRow) {
  const QStringList lines = {QStringLiteral("ab"), QStringLiteral("cd")};
  struct Case {
    int32_t offset;
    bool inside;
    int32_t column, row;
  };
  const Case cases[] = {
      {0, true, 1, 0}, {2, true, 3, 0},  // the CR of "ab"
      {3, true, 3, 0}, {4, true, 1, 1}, {7, true, 3, 1}, {100, false, 93, 1}, {-3, false, -2, 1},
  };
  for (const Case& c : cases) {
    int32_t column = -9, row = -9;
    EXPECT_EQ(MapSelStart2ColumnRow(lines, c.offset, column, row), c.inside) << c.offset;
    EXPECT_EQ(column, c.column) << c.offset;
    EXPECT_EQ(row, c.row) << c.offset;
  }
  int32_t column = -9, row = -9;
  EXPECT_FALSE(MapSelStart2ColumnRow({}, 5, column, row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 0);
}

TEST(MBCntrl, TextBoxPositionsAndLineBreakOffsetsMapBothWays) {
  // "ab" / "" / "c😀d": the text box counts one character per break, the
  // offsets two; the emoji takes two units in both.
  const QStringList lines = {QStringLiteral("ab"), QString(),
                             QStringLiteral("c") + QString::fromUtf8("😀") + QStringLiteral("d")};
  struct Case {
    int32_t position, offset;
  };
  const Case cases[] = {{0, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 7}, {7, 9}, {8, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(MemoOffsetOfPosition(lines, c.position), c.offset) << c.position;
    EXPECT_EQ(MemoPositionOfOffset(lines, c.offset), c.position) << c.offset;
  }
  EXPECT_EQ(MemoPositionOfOffset(lines, 3), 2);   // the LF of "ab" is its end
  EXPECT_EQ(MemoPositionOfOffset(lines, 8), 5);   // inside the emoji: its start
  EXPECT_EQ(MemoPositionOfOffset(lines, 99), 8);  // past the end
  EXPECT_EQ(MemoPositionOfOffset(lines, -4), 0);
  EXPECT_EQ(MemoOffsetOfPosition(lines, 99), 10);
  EXPECT_EQ(MemoOffsetOfPosition(lines, -1), 0);
  EXPECT_EQ(MemoOffsetOfPosition({}, 3), 0);
  EXPECT_EQ(MemoPositionOfOffset({}, 3), 0);
}

TEST(MBCntrl, LinesThatFitReportAFontThatMeasuresNothing) {
  EXPECT_EQ(LinesThatFit(100, 10, QStringLiteral("Mono")), 9);  // (100 - 10 + 1) div 10
  EXPECT_EQ(LinesThatFit(5, 10, QStringLiteral("Mono")), 0);
  ErrorCapture capture;
  EXPECT_EQ(LinesThatFit(100, 0, QStringLiteral("Broken")), 10);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("failed for font: Broken. Repair font.")));
}
