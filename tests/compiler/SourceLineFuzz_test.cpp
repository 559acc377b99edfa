// The source-line fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "compiler/BMBldMod.h"
#include "tests/support/FuzzChecks.h"

int FuzzSourceLine(const uint8_t* data, size_t size);

namespace {

QByteArray Seed(char mode, const QString& text) {
  QByteArray bytes(1, mode);
  for (QChar ch : text) {
    bytes += static_cast<char>(ch.unicode() & 0xFF);
    bytes += static_cast<char>(ch.unicode() >> 8);
  }
  return bytes;
}

TEST(SourceLineFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\x80'),
      Seed(0, QStringLiteral("1:1 In the beginning 7225 God 430, {or, first} [was] well-known.")),
      Seed(0, QStringLiteral("x | A | B | y (1-1) 3:16 see 1John \\!A title\\! a\\&b \\& @@ go==>")),
      Seed(1, QStringLiteral("ABCDE fg")),
      Seed(4, QStringLiteral("a/b/c")),
      Seed(static_cast<char>(0x82), QString::fromUtf16(u"McDonald x2Y \u2014 -- }] \x1e \x02 \x03&\\&")),
  };
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(
        FuzzSourceLine(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  BuildTarget() = TBuildTarget{};
}

}  // namespace
