// The passage and link fuzz target's entry on its seeds, so that every test
// run exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "tests/modules/FuzzSeed.h"
#include "tests/support/FuzzChecks.h"

int FuzzHypertext(const uint8_t* data, size_t size);

namespace {

using TestSupport::Utf16Seed;

TEST(HypertextFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\5'),
      Utf16Seed(5, QStringLiteral("Gen 1:1-3; 5")),
      Utf16Seed(5, QStringLiteral("/XYZ Jude 5, 1 John 2:1")),
      Utf16Seed(4, QStringLiteral("see \\\\#Rom 8:28ff.\\\\")),
      Utf16Seed(0, QStringLiteral("0430 @@ 6000")),
      Utf16Seed(2, QStringLiteral("see topic 100250-100260")),
      Utf16Seed(3, QStringLiteral("5-2500")),
      Utf16Seed(5, QStringLiteral("3:16-4:2:1 $ @ - :")),
      Utf16Seed(2, QStringLiteral("@")),
      Utf16Seed(5, QString::fromUtf16(u"Ps cxix\u2014; ;; \\* ( [ # \" \u2019 f")),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzHypertext(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
