#include "modules/DLLCalls.h"

#include <gtest/gtest.h>

TEST(DLLCallsTest, CrcRtnIsCrc16Arc) {
  EXPECT_EQ(CrcRtn("123456789", 0), 0xBB3D);
  EXPECT_EQ(CrcRtn("123456789", 0xFFFF), 0x4B37);
  EXPECT_EQ(CrcRtn(QByteArrayView(), 0xABCD), 0xABCD);
}

TEST(DLLCallsTest, FixCRCFoldsEachFieldIntoRange) {
  struct Case {
    uint16_t in, out;
  } const cases[] = {
      {0xFFFF, 0x7BEF},                          // 31:63:31 -> 15:31:15
      {0x0000, 0x0000},
      {(23 << 11) | (59 << 5) | 29, (23 << 11) | (59 << 5) | 29},  // the largest valid time stays
      {(24 << 11) | (60 << 5) | 30, (8 << 11) | (28 << 5) | 14},   // the smallest invalid fields
      {(24 << 11), (8 << 11)},                    // fields fold on their own
      {(60 << 5), (28 << 5)},
      {30, 14},
  };
  for (const Case& c : cases) EXPECT_EQ(FixCRC(c.in), c.out) << std::hex << c.in;
}
