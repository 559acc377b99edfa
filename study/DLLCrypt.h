#pragma once
// The scrambler of the audio control file (doc/formats/AudioControlFile.md):
// one number generator and the two block routines, used by the audio Bible
// player to read a control file and by the timing tool to write one, so that
// both sides always agree.
//
// The generator has a 32-bit state. RandomNumber multiplies it by a fixed
// odd multiplier (modulo 2^32) and returns the new state's top byte, which is
// the keystream byte (the top byte, because the low bits of a multiplicative
// generator modulo 2^32 repeat after a few steps). The state starts from a
// fixed odd seed.
//
// Process-wide state; GUI thread only.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace DLLCryptFormat {
constexpr uint32_t kSeed = 0x2545F491u;
constexpr uint32_t kMultiplier = 1597334677u;
}  // namespace DLLCryptFormat

// Start-up (phase 1): the generator to its fixed start state.
void InitialRandom();

// One step of the generator; the result's low byte is the keystream byte
// (the result is below 256).
uint32_t RandomNumber();

// The generator to its start state, then n + 1 steps (n >= 0).
void SetRandomSeed(int32_t n);

// Unscrambles in place: every byte XORed with the next keystream byte, in
// order, then the byte order of the whole block reversed.
void DecryptBlock(uint8_t* block, int64_t length);
void DecryptBlock(QByteArray& block);

// Scrambles in place: the byte order reversed, then every byte XORed with
// the next keystream byte. Started from the same keystream position it is
// the exact inverse of DecryptBlock.
void EncryptBlock(uint8_t* block, int64_t length);
void EncryptBlock(QByteArray& block);

// A control file's bytes from its values (doc/formats/AudioControlFile.md):
// value 0 plain, the others one block scrambled after SetRandomSeed(low
// byte of value 0). Leaves the generator where the scrambling left it.
QByteArray ScrambleControlValues(const std::vector<int16_t>& values);

// The values of a control file's bytes: the inverse of ScrambleControlValues
// for a file of any length (an odd last byte is unscrambled with the block
// and then dropped). Empty for fewer than 2 bytes.
std::vector<int16_t> UnscrambleControlValues(QByteArray bytes);
