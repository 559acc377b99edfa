#include "editor/MBCntrl.h"

#include <gtest/gtest.h>

TEST(MBCntrl, ColumnAndRowToOffset) {
  const QStringList lines = {QStringLiteral("ab"), QStringLiteral("cd")};
  struct Case {
    int32_t column, row, offset;
  };
  const Case cases[] = {
      {1, 0, 0}, {2, 0, 1}, {1, 1, 4},
      {3, 0, 4},  // past the end of "ab": the next line's start
      {2, 5, 8},  // past the last line: after "cd" and its line break
      {0, 0, 0},  {5, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MapColumnRow2SelStart(lines, c.column, c.row), c.offset) << c.column << "," << c.row;
  EXPECT_EQ(MapColumnRow2SelStart({}, 3, 2), 0);
  EXPECT_EQ(MapColumnRow2SelStart({QString(), QStringLiteral("x")}, 4, 0), 0);  // an empty line ends where it starts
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
      {3, true, 3, 0}, {4, true, 1, 1}, {7, true, 3, 1},
      {100, false, 93, 1}, {-3, false, -2, 1},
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
