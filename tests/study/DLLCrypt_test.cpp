#include "study/DLLCrypt.h"

#include <gtest/gtest.h>

#include "study/AudioControlFileFormat.h"

namespace {

// The generator after SetRandomSeed(n) is where n + 1 steps from the start
// put it, and InitialRandom starts it again.
TEST(Scrambler, SeedingStepsFromTheFixedStart) {
  InitialRandom();
  std::vector<uint32_t> stream;
  for (int i = 0; i < 8; ++i) stream.push_back(RandomNumber());
  for (uint32_t value : stream) EXPECT_LT(value, 256u);
  SetRandomSeed(2);
  EXPECT_EQ(RandomNumber(), stream[3]);
  SetRandomSeed(0);
  EXPECT_EQ(RandomNumber(), stream[1]);
  InitialRandom();
  EXPECT_EQ(RandomNumber(), stream[0]);
  EXPECT_NE(stream[0], stream[1]);
}

TEST(Scrambler, BlocksRoundTripFromTheSamePosition) {
  for (int seed : {0, 7, 255}) {
    QByteArray block("In the beginning God created the heaven and the earth.");
    const QByteArray plain = block;
    SetRandomSeed(seed);
    EncryptBlock(block);
    EXPECT_NE(block, plain);
    SetRandomSeed(seed);
    DecryptBlock(block);
    EXPECT_EQ(block, plain) << "seed " << seed;
  }
  // Without the keystream the block is only reversed and XORed: starting
  // from another position does not give the text back.
  QByteArray block("abcdef");
  SetRandomSeed(1);
  EncryptBlock(block);
  SetRandomSeed(2);
  DecryptBlock(block);
  EXPECT_NE(block, QByteArray("abcdef"));
}

// Scrambling reverses first and XORs second: the last plain byte meets the
// first keystream byte.
TEST(Scrambler, EncryptReversesBeforeMixing) {
  QByteArray block("\x01\x02\x03", 3);
  SetRandomSeed(5);
  const uint8_t k0 = static_cast<uint8_t>(RandomNumber());
  SetRandomSeed(5);
  EncryptBlock(block);
  EXPECT_EQ(static_cast<uint8_t>(block.at(0)), static_cast<uint8_t>(0x03 ^ k0));
}

TEST(Scrambler, ControlValuesKeepTheFirstPlainAndRoundTrip) {
  std::vector<int16_t> values(AudioControlFileFormat::kValues, 0);
  values[0] = 3500;  // Genesis 1:1
  values[1] = 4200;
  values[30] = 32767;
  values[31100] = 1234;
  const QByteArray bytes = ScrambleControlValues(values);
  ASSERT_EQ(bytes.size(), AudioControlFileFormat::kFileBytes);
  EXPECT_EQ(static_cast<uint8_t>(bytes.at(0)), 3500 & 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes.at(1)), 3500 >> 8);
  EXPECT_NE(bytes.mid(2, 2), QByteArray("\x68\x10", 2)) << "value 1 is scrambled";
  EXPECT_EQ(UnscrambleControlValues(bytes), values);
  EXPECT_TRUE(UnscrambleControlValues(QByteArray("x")).empty());
}

}  // namespace
