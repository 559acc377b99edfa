/*
 * Pins the byte layouts of a compiled module by writing values and then comparing raw bytes or
 * reading the values back. Numbers pass through Encode and PutLE on the way out and GetLE and
 * Decode on the way in; verse lists and index blocks use the same little-endian calls. Expected
 * bytes are spelled out by hand, so a change made to writer and reader alike still shows.
 */
#include "modules/CompiledModuleFormat.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace CompiledModuleFormat;

TEST(CompiledModuleFormat, TokenCodes) {
  // Word token 300 without the large-database flag; 24330 (Strong's 430 on
  // base 23900); a three-byte value.
  struct Case {
    uint32_t value;
    std::array<uint8_t, 3> bytes;
  };
  // The low 7 bits fill the first byte with its high bit set; the rest starts in the second byte.
  // 300 is 2 * 128 + 44, so 44 + 0x80 gives 0xAC and 2 follows.
  const Case cases[] = {{300, {0xAC, 0x02, 0x00}}, {24330, {0x8A, 0xBE, 0x00}}, {40000, {0xC0, 0x38, 0x01}}};
  for (const Case& c : cases) {
    std::array<uint8_t, 3> bytes{};
    PutLE(bytes.data(), Encode(c.value), 3);
    EXPECT_EQ(bytes, c.bytes) << c.value;
    EXPECT_EQ(Decode(GetLE(bytes.data(), 3)), c.value);
  }
  EXPECT_EQ(kDefaultStrongsBase + 430, 24330);
}

TEST(CompiledModuleFormat, VerseListEntries) {
  // 3, 4, 200 in a module of 31102 verses: absolute, relative, absolute.
  std::vector<uint8_t> list;
  int32_t previous = 0;
  for (const int32_t verse : {3, 4, 200}) {
    // The first verse has no predecessor to count from. Verse 4 is one step on, but 200 - 4 = 196
    // is too far for a step.
    if (previous == 0 || verse - previous > kMaxRelativeStep) {
      std::array<uint8_t, 3> code{};
      PutLE(code.data(), Encode(static_cast<uint32_t>(verse)), 3);
      list.insert(list.end(), code.begin(), code.begin() + AbsoluteEntryBytes(31102));
    } else {
      list.push_back(static_cast<uint8_t>(verse - previous));
    }
    previous = verse;
  }
  EXPECT_EQ(list, (std::vector<uint8_t>{0x83, 0x00, 0x01, 0xC8, 0x01}));
  // Two bytes carry 7 + 8 bits, up to 32767.
  EXPECT_EQ(AbsoluteEntryBytes(32768), 3);
}

TEST(CompiledModuleFormat, BlockLengthsOfEveryWidth) {
  std::array<uint32_t, kItemsPerBlock> lengths{};
  // The lengths reach 31 * 37 + 5 = 1152, which fits 12 bits but not 8: from item 7 on (264, kept
  // as 8) the narrow block holds the low byte alone.
  for (int j = 0; j < kItemsPerBlock; ++j)
    lengths[static_cast<size_t>(j)] = static_cast<uint32_t>(j * 37 + 5);
  for (const int size : {kBlockSize8, kBlockSize12, kBlockSize16}) {
    std::vector<uint8_t> block(static_cast<size_t>(size));
    PutLE(block.data() + kBlockStart, 0x123456, 3);
    for (int j = 0; j < kItemsPerBlock; ++j) {
      uint8_t* at = block.data() + kBlockLengths;
      if (size == kBlockSize8) at[j] = static_cast<uint8_t>(lengths[static_cast<size_t>(j)]);
      if (size == kBlockSize16) PutLE(at + 2 * j, lengths[static_cast<size_t>(j)], 2);
      // Two 12-bit lengths share three bytes, so a pair is written at its odd item.
      if (size == kBlockSize12 && j % 2 == 1)
        PutLengthPair12(at + 3 * (j / 2), lengths[static_cast<size_t>(j - 1)],
                        lengths[static_cast<size_t>(j)]);
    }
    for (int j = 0; j < kItemsPerBlock; ++j) {
      const uint32_t expected =
          size == kBlockSize8 ? (lengths[static_cast<size_t>(j)] & 0xFF) : lengths[static_cast<size_t>(j)];
      EXPECT_EQ(BlockLength(block.data(), size, j), expected) << size << " " << j;
    }
    // Read last, to show that no length was written over the block's start.
    EXPECT_EQ(GetLE(block.data(), 3), 0x123456u);
  }
  // The two halves of a 12-bit pair.
  std::array<uint8_t, 3> pair{};
  PutLengthPair12(pair.data(), 0xABC, 0x123);
  EXPECT_EQ(pair, (std::array<uint8_t, 3>{0xBC, 0x3A, 0x12}));
}

TEST(CompiledModuleFormat, ItemsAndBlocks) {
  EXPECT_EQ(BlockOfItem(1), 1);
  EXPECT_EQ(BlockOfItem(32), 1);
  EXPECT_EQ(BlockOfItem(33), 2);
  EXPECT_EQ(PositionInBlock(32), 31);
  EXPECT_EQ(DataBlocksFor(64), 3);  // a multiple of 32 ends with an empty block
  EXPECT_EQ(DataBlocksFor(31102), 972);
  // The kept count is stored times 32: 3 * 32 + 2.
  EXPECT_EQ(ControlByte(3, 2), 98);
  EXPECT_EQ(KeptOf(98), 3);
  EXPECT_EQ(AddedOf(98), 2);
}

}  // namespace
