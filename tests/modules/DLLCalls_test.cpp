#include "modules/DLLCalls.h"

#include <QFile>
#include <QTemporaryDir>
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

TEST(DLLCallsTest, ReplaceListsAreLoadedSortedAndWrittenBackSorted) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("Replace.Lst")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("zeal zele\r\n\"ab c\" abc\r\nbee \"b e e\"\r\n");
  file.close();
  TReplaceList list;
  LoadReplaceList(dir.path() + QLatin1Char('/'), list);
  ASSERT_TRUE(list.loaded);
  EXPECT_EQ(list.find, QStringList({QStringLiteral("ab c"), QStringLiteral("bee"), QStringLiteral("zeal")}));
  EXPECT_EQ(ReplaceWord(QStringLiteral("bee"), false, list), QStringLiteral("b e e"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("\"ab c\" abc\r\nbee"));
  file.close();

  LoadReplaceList(dir.path() + QStringLiteral("/missing/"), list);
  EXPECT_FALSE(list.loaded);
  EXPECT_TRUE(list.find.isEmpty());
}
