/*
 * Checks the sort buckets that hold token records between writing and reading. Records are written
 * between OpenSortFiles and SortSortFiles, read back by bucket and index until IsEndOfFile, and
 * dropped by CloseSortFiles. WriteSortTokensToDisk chooses from an expected record count whether
 * memory or work files are used, and both ways must give the same result.
 */
#include "compiler/BMTokens.h"

#include <QFile>
#include <algorithm>

#include "core/StrngLst.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

class SortBucketsTest : public ToolsFixture {
 protected:
  void TearDown() override {
    // The choice between memory and disk is global and outlasts a test; this call sets it back to
    // memory.
    InitializationBMTokens();
    ToolsFixture::TearDown();
  }
  // Every bucket read through to its end.
  static std::vector<QStringList> ReadAll() {
    std::vector<QStringList> buckets(kSortBuckets);
    for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
      for (int i = 0; !IsEndOfFile(bucket, i); ++i)
        buckets[static_cast<size_t>(bucket - 1)] << ReadSortToken(bucket, i);
    }
    return buckets;
  }
};

TEST_F(SortBucketsTest, RecordsAreDealtOutInTurn) {
  OpenSortFiles();
  // One record more than there are buckets: the 33rd comes round to bucket 1 again, which then
  // holds "1" and "33".
  for (int i = 1; i <= 33; ++i) WriteSortToken(QString::number(i));
  EXPECT_EQ(SortBucketCount(1), 2);
  for (int bucket = 2; bucket <= kSortBuckets; ++bucket) EXPECT_EQ(SortBucketCount(bucket), 1);
  SortSortFiles();
  const auto buckets = ReadAll();
  EXPECT_EQ(buckets[0], (QStringList{"1", "33"}));
  EXPECT_EQ(SortRecordCount(), 33);
  // The size counts two bytes for each character: 9 one-digit and 24 two-digit numbers are 57
  // characters, or 114 bytes.
  EXPECT_EQ(SortRecordSize(), 2 * (9 + 2 * 24));
  CloseSortFiles();
}

TEST_F(SortBucketsTest, MemoryUpToTheLimitThenDisk) {
  WriteSortTokensToDisk(kSortMemoryRecords);
  EXPECT_FALSE(SortOnDisk());
  WriteSortTokensToDisk(kSortMemoryRecords + 1);
  EXPECT_TRUE(SortOnDisk());
  InitializationBMTokens();
  EXPECT_FALSE(SortOnDisk());
}

TEST_F(SortBucketsTest, AnEmptyBucketEndsAtOnce) {
  OpenSortFiles();
  WriteSortToken("only");
  SortSortFiles();
  EXPECT_FALSE(IsEndOfFile(1, 0));
  EXPECT_TRUE(IsEndOfFile(2, 0));
  CloseSortFiles();
}

// The work files give back in sorted order what the memory buckets give,
// characters beyond ASCII included.
TEST_F(SortBucketsTest, WorkFilesSortLikeMemory) {
  QStringList records;
  const QStringList words = {"beginning", "Ἀρχῇ", "béni", "בְּרֵאשִׁית", "z", "a", "abc", "ab"};
  for (int i = 0; i < 3000; ++i) {
    const QString& word = words[i % words.size()];
    // Built like a token record: a kind character, the word, a zero character, the verse in five
    // digits and a flags character. The verse wraps at 977, so equal words are ordered by what
    // follows them.
    records << QString(QChar(2)) + word + QChar(0) + QStringLiteral("%1").arg(i % 977, 5, 10, QChar('0')) +
                   QChar(16);
  }

  std::vector<QStringList> results[2];
  for (int disk = 0; disk < 2; ++disk) {
    // A count of 0 keeps the records in memory, and one above the limit sends them to disk. The
    // choice has to be made before OpenSortFiles.
    WriteSortTokensToDisk(disk ? kSortMemoryRecords + 1 : 0);
    OpenSortFiles();
    for (const QString& record : records) WriteSortToken(record);
    SortSortFiles();
    if (disk) {
      EXPECT_TRUE(QFile::exists(SortFileName(1)));
    }
    results[disk] = ReadAll();
    CloseSortFiles();
    EXPECT_FALSE(QFile::exists(SortFileName(1)));
  }
  ASSERT_EQ(results[0], results[1]);
  for (const QStringList& bucket : results[1]) {
    EXPECT_TRUE(std::is_sorted(bucket.begin(), bucket.end(),
                               [](const QString& a, const QString& b) { return StringCompare(a, b) < 0; }));
  }
  EXPECT_EQ(SortFileName(7), UDPath + "SortWk07.Tmp");
}

TEST_F(SortBucketsTest, StoredRecordIsItsUtf8LengthAndBytes) {
  // "é1" is two characters but three UTF-8 bytes, so the length byte is 3. The expected literal is
  // split because "\xA9" followed directly by "1" would be read as one longer hex escape.
  const QByteArray stored = CreateRecord(QStringLiteral("é1"));
  EXPECT_EQ(stored, QByteArray("\x03\xC3\xA9"
                               "1",
                               4));
}

TEST_F(SortBucketsTest, ClosingLogsTheTotals) {
  tools_->FormShowRtn();
  OpenSortFiles();
  WriteSortToken("ab");
  CloseSortFiles();
  QStringList screen;
  for (const QString& line : tools_->LogLines()) screen << WithoutTime(line);
  EXPECT_EQ(screen, (QStringList{"Token Record Count: 1", "Token Record Size: 4"}));
  EXPECT_EQ(SortRecordCount(), 0);
}

}  // namespace
