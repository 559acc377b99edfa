// The search fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>

#include "tests/support/FuzzChecks.h"

int FuzzSearch(const uint8_t* data, size_t size);

namespace {

// The first byte is 2 for a phrase and 0 otherwise; the UTF-16 units follow, low byte first, so
// "l" adds 6C 00 and U+2026 adds 26 20.
QByteArray Query(bool phrase, const QString& text) {
  QByteArray bytes(1, phrase ? '\2' : '\0');
  for (QChar ch : text) {
    bytes += static_cast<char>(ch.unicode() & 0xFF);
    bytes += static_cast<char>(ch.unicode() >> 8);
  }
  return bytes;
}

// A first byte of 1 marks a list of numbers, and an empty list is that byte alone.
QByteArray Trailer(std::initializer_list<int32_t> elements) {
  QByteArray bytes(1, '\1');
  for (int32_t e : elements) {
    // Shifting the unsigned value keeps negative elements well defined: -5 is written FB FF FF FF
    // and 257 as 01 01 00 00, whatever the host's byte order.
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<uint32_t>(e) >> (8 * k)) & 0xFF);
  }
  return bytes;
}

TEST(SearchFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      Query(false, QStringLiteral("love & hate | light")),
      Query(false, QStringLiteral("~ lov* @2 *ness")),
      Query(true, QStringLiteral("in the beginning ... love")),
      Query(true, QStringLiteral("God * the | 0430")),
      Query(false, QStringLiteral("l?ve ~hate @0 25")),
      Query(false, QString::fromUtf16(u"\u2026 & | ~ @ *")),
      Query(false, QStringLiteral("2'?")),
      Trailer({}),
      Trailer({1, 5, 9, 0, 0, 1, 257, 257, 1, 1, 0, 0, 123456789}),
      Trailer({0, 9, 1, 31094, 300, 300, 1, 0, 0, 0, 123456789}),
      Trailer({0, 17, 2, 31094, 1, 1, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}),
      Trailer({-5, 1, 0}),
  };
  // The first seed is empty and lacks even the leading byte, so the entry must also accept a size
  // of 0.
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzSearch(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())), 0);
  }
}

}  // namespace
