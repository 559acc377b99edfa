// The text-routine fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzTextRoutines(const uint8_t* data, size_t size);

namespace {

QByteArray Utf16Seed(char width, char selector, const QString& text) {
  QByteArray bytes;
  bytes += width;
  bytes += selector;
  for (QChar ch : text) {
    bytes += static_cast<char>(ch.unicode() & 0xFF);
    bytes += static_cast<char>(ch.unicode() >> 8);
  }
  return bytes;
}

// A failed check of a fuzz target, run by a seed test, fails that test at
// the check and ends only the target's run: the executable goes on (under
// the fuzzer alone it aborts).
bool ranOnAfterAFailedCheck = false;

TEST(FuzzChecks, AFailedCheckFailsItsTestAndEndsOnlyTheTargetsRun) {
  ranOnAfterAFailedCheck = false;
  EXPECT_NONFATAL_FAILURE(
      {
        const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
        try {
          FuzzCheck::Require(true);
          FuzzCheck::Require(false);
          ranOnAfterAFailedCheck = true;
        } catch (const TestSupport::FuzzCheckFailed&) {
        }
      },
      "fuzz check failed");
  EXPECT_FALSE(ranOnAfterAFailedCheck);
  EXPECT_EQ(FuzzCheck::Reporter(), nullptr) << "the seed test's reporter goes with it";
}

TEST(TextRoutinesFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x05"),
      Utf16Seed(10, 0, QStringLiteral("a \"b c\" d\t\"\"x \"open")),
      Utf16Seed(3, 1,
                QString::fromUtf16(u"``Go,'' he said -- !!--<<Moses>> a >> b... \u00e9\u2014\\u0945  ")),
      Utf16Seed(7, 2, QStringLiteral("Title\n  +===+===+\n  | a | b |\n  +===+===+\nafter")),
      Utf16Seed(1, 3,
                QString::fromUtf16(u"\u201C\"Go,\n he said.\"\u201D ") + QChar(0xD800) +
                    QString::fromUtf16(u" \uFF41 see #Gen 1:1| more")),
      Utf16Seed(79, 4, QStringLiteral("aaaa bbbb\rcccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll")),
  };
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(FuzzTextRoutines(reinterpret_cast<const uint8_t*>(seed.constData()),
                               static_cast<size_t>(seed.size())),
              0);
}

}  // namespace
