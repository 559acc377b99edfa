// The reference fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "tests/modules/FuzzSeed.h"
#include "tests/support/FuzzChecks.h"

int FuzzReferences(const uint8_t* data, size_t size);

namespace {

using TestSupport::Utf16Seed;

TEST(ReferencesFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      Utf16Seed(0, QStringLiteral("Gen 1:1")),
      Utf16Seed(0, QStringLiteral("1 john 3:16")),
      Utf16Seed(0, QStringLiteral("Ps CXIX 176")),
      Utf16Seed(0, QStringLiteral("jude 5")),
      Utf16Seed(0, QStringLiteral("Rev.22.22")),
      Utf16Seed(1, QStringLiteral("2Ps 7")),
      Utf16Seed(1, QStringLiteral("Sir 51:30")),
      Utf16Seed(2, QStringLiteral("Su 2:286")),
      Utf16Seed(2, QStringLiteral("xiv")),
      Utf16Seed(0, QString::fromUtf16(u"O\u2019Neil \uFF41 #:. 9 ")),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzReferences(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
