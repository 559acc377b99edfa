/*
 * Checks the packing of offset tables into compact indexes, whose blocks hold a start offset and
 * the lengths of 32 items in 8, 12 or 16 bits. Tables are made from item lengths with OffsetsOf,
 * packed in memory by CompactIndex or from file to file by OptTextIndex and OptIndex, and read
 * back as bytes. The coding of word blocks with shared prefixes is tested by itself.
 */
#include "compiler/BMOptNdx.h"

#include <numeric>

#include "modules/CompiledModuleFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace CMF = CompiledModuleFormat;

// Offsets of items of the given lengths, from `start`.
std::vector<uint32_t> OffsetsOf(const std::vector<uint32_t>& lengths, uint32_t start = 0) {
  // There is one offset more than there are lengths, the last being the end: 10, 20, 30 from 0
  // gives 0, 10, 30, 60.
  std::vector<uint32_t> offsets{start};
  for (const uint32_t length : lengths) offsets.push_back(offsets.back() + length);
  return offsets;
}

TEST(CompactIndex, BlocksOfEveryWidth) {
  struct Case {
    uint32_t longest;
    int blockSize;  // the narrowest that fits
  };
  // 255 is the largest length for 8 bits; 300 needs 12 bits, which reach 4095, and 5000 needs 16.
  for (const Case c :
       {Case{255, CMF::kBlockSize8}, Case{300, CMF::kBlockSize12}, Case{5000, CMF::kBlockSize16}}) {
    SCOPED_TRACE(c.longest);
    std::vector<uint32_t> lengths(40, 7);
    // Item 33 is the second item of the second data block, so a width that suits the first block
    // must still be refused for the whole index.
    lengths[33] = c.longest;
    const std::vector<uint32_t> offsets = OffsetsOf(lengths, 1000);
    uint32_t spread = 0;
    for (const int narrower : {CMF::kBlockSize8, CMF::kBlockSize12}) {
      if (narrower < c.blockSize) {
        EXPECT_FALSE(CompactIndex(offsets, narrower, spread));
      }
    }
    const std::optional<QByteArray> index = CompactIndex(offsets, c.blockSize, spread);
    ASSERT_TRUE(index);
    // The call also reports the longest length it met, whatever the block size.
    EXPECT_EQ(spread, c.longest);
    ASSERT_EQ(index->size(), 3 * c.blockSize);  // header and two data blocks
    const auto* p = reinterpret_cast<const uint8_t*>(index->constData());
    EXPECT_EQ(p[0], 1);
    // The header, itself as large as a data block, names the block size, from which a reader can
    // tell the width.
    EXPECT_EQ(p[1], c.blockSize);
    EXPECT_EQ(p[2], 0);
    const uint8_t* second = p + 2 * c.blockSize;
    // The second block starts after 32 items of length 7, at 1224. Items 32 to 39 fill its first
    // eight places, and the other 24 are zero.
    EXPECT_EQ(CMF::GetLE(second, 3), 1000u + 32 * 7);
    for (int j = 0; j < 32; ++j) {
      const uint32_t expected = j < 8 ? lengths[static_cast<size_t>(32 + j)] : 0;
      EXPECT_EQ(CMF::BlockLength(second, c.blockSize, j), expected) << j;
    }
  }
}

// 33 offsets describe 32 items: a header, one full block and one block of
// zero lengths starting at the end.
TEST(CompactIndex, AMultipleOf32ItemsEndsWithAnEmptyBlock) {
  // The last offset has number 32, which falls in a second block, so that block must exist
  // although no item is left for it. It starts at 32 x 3 = 96.
  const std::vector<uint32_t> offsets = OffsetsOf(std::vector<uint32_t>(32, 3));
  uint32_t spread = 0;
  const std::optional<QByteArray> index = CompactIndex(offsets, CMF::kBlockSize8, spread);
  ASSERT_TRUE(index);
  ASSERT_EQ(index->size(), 3 * 35);
  const QByteArray last = index->mid(2 * 35);
  EXPECT_EQ(CMF::GetLE(reinterpret_cast<const uint8_t*>(last.constData()), 3), 96u);
  EXPECT_EQ(last.mid(3), QByteArray(32, '\0'));
  // Offsets that go down are no index.
  EXPECT_FALSE(CompactIndex({10, 5}, CMF::kBlockSize16, spread));
}

TEST(CodeWordBlock, SharedPrefixesStopAtSeven) {
  // A control byte holds the characters shared with the word before, times 32, plus the number of
  // new ones. Three bits are left for the shared part, hence the stop at seven: "abcdefghik"
  // shares nine with its neighbour but stores "hik" again.
  const TCodedWordBlock block = CodeWordBlock({"abcdefghij", "abcdefghik", "abd", "b"}, false);
  EXPECT_EQ(block.controls.toHex(), QByteArray("0ae34101"));  // 10, 32 x 7 + 3, 32 x 2 + 1, 1
  EXPECT_EQ(block.characters, QByteArray("abcdefghijhikdb"));
  // ASCII words take a byte a character, others two.
  const TCodedWordBlock wide = CodeWordBlock({"ab", QString::fromUtf16(u"a\u03B2")}, true);
  // The flag holds for the block as a whole, so the plain letters take two bytes too, the low byte
  // first. The second word shares its "a" and stores one character.
  EXPECT_EQ(wide.controls.toHex(), QByteArray("0221"));
  EXPECT_EQ(wide.characters.toHex(), QByteArray("61006200b203"));
}

class OptTextIndexTest : public BuildFixture {
 protected:
  // The text index has offsets of four bytes, unlike the three-byte files given to OptIndex below.
  void WriteTextIndex(const std::vector<uint32_t>& offsets) {
    QByteArray bytes(static_cast<qsizetype>(4 * offsets.size()), '\0');
    for (size_t i = 0; i < offsets.size(); ++i)
      CMF::PutLE(reinterpret_cast<uint8_t*>(bytes.data()) + 4 * i, offsets[i], 4);
    ASSERT_TRUE(TestSupport::WriteAll(Source() + CMF::kTextIndexFile, bytes));
  }
};

TEST_F(OptTextIndexTest, ShortVersesBecomeCompactAVeryLongOneStaysPlain) {
  WriteTextIndex(OffsetsOf({10, 20, 30}));
  ASSERT_TRUE(OptTextIndex());
  QByteArray index = TestSupport::ReadAll(Source() + CMF::kTextIndexFile);
  // A header and one data block. These 70 bytes are more than the 16 of the plain offsets: what
  // decides is whether the lengths fit, not whether space is saved.
  EXPECT_EQ(index.size(), 2 * 35);
  EXPECT_EQ(index[0], 1);

  // A length of 70000 is beyond 16 bits, the widest form. The plain file must then stay byte for
  // byte as it was, since it remains the index in use.
  const std::vector<uint32_t> plain = OffsetsOf({10, 70000, 30});
  WriteTextIndex(plain);
  const QByteArray before = TestSupport::ReadAll(Source() + CMF::kTextIndexFile);
  EXPECT_FALSE(OptTextIndex());
  EXPECT_EQ(TestSupport::ReadAll(Source() + CMF::kTextIndexFile), before);
  EXPECT_EQ(ErrLines(), QStringList{"TextNdx.Dat:a - Not Optimized"});
}

// The file routines: the first width that fits wins; when none does the
// 16-bit one gives up and removes both files.
TEST_F(OptTextIndexTest, OptIndexOnFilesOf24BitOffsets) {
  const auto write = [&](const QString& name, const std::vector<uint32_t>& offsets) {
    QByteArray bytes(static_cast<qsizetype>(3 * offsets.size()), '\0');
    for (size_t i = 0; i < offsets.size(); ++i)
      CMF::PutLE(reinterpret_cast<uint8_t*>(bytes.data()) + 3 * i, offsets[i], 3);
    ASSERT_TRUE(TestSupport::WriteAll(Source() + name, bytes));
  };
  // Mode 1 tries 8 bits first; the length 300 does not fit, so the result has 12-bit blocks.
  write("a.dat", OffsetsOf({1, 2, 300}));
  ASSERT_TRUE(OptIndex(1, Source() + "a.dat", Source() + "a.opt"));
  EXPECT_EQ(TestSupport::ReadAll(Source() + "a.opt")[1], char(CMF::kBlockSize12));
  // These lengths would fit in 8 bits, so the 12-bit result comes from the mode alone.
  write("b.dat", OffsetsOf({1, 2, 3}));
  ASSERT_TRUE(OptIndex(0, Source() + "b.dat", Source() + "b.opt"));
  EXPECT_EQ(TestSupport::ReadAll(Source() + "b.opt")[1],
            char(CMF::kBlockSize12));  // mode 0 starts at 12 bits
  write("c.dat", OffsetsOf({1, 70000}));
  EXPECT_FALSE(OptIndex(1, Source() + "c.dat", Source() + "c.opt"));
  // Unlike OptTextIndex, a failure here removes the input as well.
  EXPECT_FALSE(QFileInfo::exists(Source() + "c.dat"));
  EXPECT_FALSE(QFileInfo::exists(Source() + "c.opt"));
  // The log is closed first, so that its lines are in the file when it is read.
  tools_->SysLogClose();
  const QStringList log = UserFile("Tools.Log");
  // The count is that of the offsets, 4 for three items, and the spread is the longest length.
  EXPECT_EQ(log.filter("Opt 12 - Count - 4, Spread - 300 File " + Source() + "a.dat").size(), 1);
  EXPECT_EQ(log.filter("Opt 16 - Index > 64K " + Source() + "c.opt No. 3").size(), 1);
}

}  // namespace
