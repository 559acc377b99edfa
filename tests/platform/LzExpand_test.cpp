/*
 * Checks expansion against small hand-built streams, and compression by packing data and expanding
 * it again. Header makes the start of a stream, and the tests append flag bytes, literals and runs
 * to it.
 */
#include "platform/LzExpand.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using Platform::IsLzCompressed;
using Platform::LzCompress;
using Platform::LzExpand;

namespace {

// Fourteen bytes: the signature, two letters and the expanded length, lowest byte first, so 9
// becomes 09 00 00 00.
QByteArray Header(uint32_t length) {
  QByteArray h = QByteArray::fromHex("535A444488F02733");
  h.append('A');
  h.append('e');
  for (int shift = 0; shift < 32; shift += 8) h.append(static_cast<char>((length >> shift) & 0xFF));
  return h;
}

}  // namespace

TEST(LzExpand, LiteralsRunsAndTheBlankWindow) {
  // A literal 'a' at 4080, then a run of five from 4080 that reads the
  // bytes it writes; then a run of three from 0 (still blanks).
  QByteArray data = Header(9);
  data.append('\x01');  // bit 0 literal, bits 1 and 2 runs
  data.append('a');
  // The position is F0 with the high half of F2 above it, 0xFF0 or 4080; the low half, 2, plus 3
  // gives a length of five.
  data.append(QByteArray::fromHex("F0F2"));
  data.append(QByteArray::fromHex("0000"));
  EXPECT_EQ(LzExpand(data), std::optional<QByteArray>("aaaaaa   "));
}

TEST(LzExpand, PlainFilesPassUnchangedAndDamageIsRefused) {
  EXPECT_EQ(LzExpand("MZ plain program"), std::optional<QByteArray>("MZ plain program"));
  EXPECT_FALSE(IsLzCompressed("SZDD"));
  QByteArray shortData = Header(10);
  shortData.append('\xFF');
  shortData.append("abc");
  EXPECT_FALSE(LzExpand(shortData).has_value()) << "ends before its length";
  QByteArray longRun = Header(4);
  longRun.append('\x00');
  // The low half F means 15 + 3 = 18 bytes, while the header allows four.
  longRun.append(QByteArray::fromHex("000F"));
  EXPECT_FALSE(LzExpand(longRun).has_value()) << "a run past the length";
  EXPECT_FALSE(LzExpand(Header(0xFFFFFFF0u) + "x").has_value()) << "a length the data cannot hold";
}

TEST(LzExpand, CompressedFilesRoundTrip) {
  QByteArray random(9000, '\0');
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  QRandomGenerator generator(7);
  for (char& c : random) c = static_cast<char>(generator.bounded(256));
  QByteArray repetitive;
  for (int i = 0; i < 700; ++i) repetitive += "In the beginning " + QByteArray::number(i % 13) + '\n';
  for (const QByteArray& original : {QByteArray(), QByteArray("a"), QByteArray("    blanks first"),
                                     QByteArray(5000, 'z'), random, repetitive}) {
    const QByteArray packed = LzCompress(original, 'e');
    ASSERT_TRUE(IsLzCompressed(packed));
    EXPECT_EQ(LzExpand(packed), std::optional<QByteArray>(original)) << original.left(20).toStdString();
  }
  EXPECT_LT(LzCompress(repetitive).size(), repetitive.size() / 4);
}
