// The input fuzz target's entry on a few seeds and on pseudo-random step
// sequences, so that every test run drives it; the fuzzer itself runs in
// its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzRichBoxInput(const uint8_t* data, size_t size);

namespace {

int Drive(const QByteArray& bytes) {
  return FuzzRichBoxInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                          static_cast<size_t>(bytes.size()));
}

TEST(RichBoxInputFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x10\x40\x30\x00", 4),
      // Partial, page down over and over, then up.
      QByteArray("\x70\x60\x40\x02", 4) + QByteArray(40, '\x00').replace('\x00', "\x00\x05\x00") +
          QByteArray("\x00\x04\x00\x00\x04\x00\x00\x04\x00", 9),
      // A drag to the bottom line with the auto-scroll timer, then questions.
      QByteArray("\x50\x50\x30\x06\x02\x05\x05\x03\x05\x59\x08\x00\x00\x08\x00\x00\x04\x05\x59"
                 "\x09\x00\x03\x09\x02\x04\x09\x0B\x50\x89\x08\x7F",
                 31),
  };
  for (const QByteArray& seed : seeds) EXPECT_EQ(Drive(seed), 0);
}

TEST(RichBoxInputFuzz, PseudoRandomSteps) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<char>(state >> 16);
  };
  for (int run = 0; run < 40; ++run) {
    QByteArray bytes;
    for (int i = 0; i < 600; ++i) bytes += next();
    EXPECT_EQ(Drive(bytes), 0) << run;
  }
}

}  // namespace
