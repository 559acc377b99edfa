/*
 * Scrambles and unscrambles control values with a keystream XOR and a reversal of byte order. Both
 * directions draw on one shared generator state, so a block comes back only if the generator is at
 * the same position first; the two value routines ensure this by seeding from the plain first
 * byte.
 */
#include "study/DLLCrypt.h"

#include <QtEndian>
#include <algorithm>

namespace {

uint32_t state = DLLCryptFormat::kSeed;

void XorWithStream(uint8_t* block, int64_t length) {
  for (int64_t i = 0; i < length; ++i) block[i] ^= static_cast<uint8_t>(RandomNumber());
}

uint8_t* Bytes(QByteArray& block) {
  return reinterpret_cast<uint8_t*>(block.data());
}

}  // namespace

void InitialRandom() {
  state = DLLCryptFormat::kSeed;
}

uint32_t RandomNumber() {
  state *= DLLCryptFormat::kMultiplier;
  return state >> 24;
}

void SetRandomSeed(int32_t n) {
  InitialRandom();
  for (int32_t i = 0; i <= n; ++i) (void)RandomNumber();
}

void DecryptBlock(uint8_t* block, int64_t length) {
  XorWithStream(block, length);
  std::reverse(block, block + length);
}

void DecryptBlock(QByteArray& block) {
  DecryptBlock(Bytes(block), block.size());
}

void EncryptBlock(uint8_t* block, int64_t length) {
  // Reversed before the XOR because DecryptBlock XORs first: each keystream byte must meet the
  // same byte both ways.
  std::reverse(block, block + length);
  XorWithStream(block, length);
}

void EncryptBlock(QByteArray& block) {
  EncryptBlock(Bytes(block), block.size());
}

QByteArray ScrambleControlValues(const std::vector<int16_t>& values) {
  QByteArray bytes(static_cast<qsizetype>(values.size()) * 2, '\0');
  for (size_t k = 0; k < values.size(); ++k) qToLittleEndian(values[k], bytes.data() + 2 * k);
  if (bytes.size() < 2) return bytes;
  // A first value of 0x0105 is stored as 05 01, so the seed is 5 and the generator takes 6 steps.
  SetRandomSeed(static_cast<uint8_t>(bytes.at(0)));
  EncryptBlock(Bytes(bytes) + 2, bytes.size() - 2);
  return bytes;
}

std::vector<int16_t> UnscrambleControlValues(QByteArray bytes) {
  if (bytes.size() < 2) return {};
  SetRandomSeed(static_cast<uint8_t>(bytes.at(0)));
  DecryptBlock(Bytes(bytes) + 2, bytes.size() - 2);
  std::vector<int16_t> values(static_cast<size_t>(bytes.size() / 2));
  for (size_t k = 0; k < values.size(); ++k)
    values[k] = qFromLittleEndian<int16_t>(bytes.constData() + 2 * k);
  return values;
}
