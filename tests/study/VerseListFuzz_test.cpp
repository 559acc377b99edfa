// The verse list fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/modules/FuzzSeed.h"
#include "tests/support/FuzzChecks.h"

int FuzzVerseList(const uint8_t* data, size_t size);

namespace {

using TestSupport::ByteSeed;

TEST(VerseListFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      ByteSeed(65, "User List\n\n# Ge 1:1-3,5  2:1\n# Ex 1:1\n"),
      ByteSeed(10, "# Ge 1:31-2:2  50:26\r\n# Jude 25\r# Re 22:21\n"),
      ByteSeed('\x8C', "Title\n\n# Ps 119:1-176\n# /XYZ Jn 3:16\n# Ge 1:1\n"),
      ByteSeed(0, "# Ge 1:1\n# nonsense\n# 3:16\n"),
      ByteSeed(1, "not a list at all\nsecond line\n"),
      // A verse repeated: written on one line, it read back once.
      ByteSeed(53, "# Jude 25\n# Jude 25\n"),
      ByteSeed(3, "\xEF\xBB\xBF# Mt 5:3-12\n#\n# -\n# Ge 50:26-1:1\n"),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzVerseList(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
