// The note-line fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "compiler/BMBldMod.h"
#include "tests/modules/FuzzSeed.h"
#include "tests/support/FuzzChecks.h"

int FuzzNoteLine(const uint8_t* data, size_t size);

namespace {

using TestSupport::Utf16Seed;

TEST(NoteLineFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\x03'),
      Utf16Seed(0, QStringLiteral("a.b AT&T x=y 3:16-18 ( x ) \\@ word \\@ a hour an university is where")),
      Utf16Seed(1, QString::fromUtf16(
                       u"\u2019\u00E2b \\^ab\\^ \\~lo/gov\\~ {n} \\\\#Ge 1:1\\\\\n\n  \u201Cq\u201D")),
      Utf16Seed(2, QString::fromUtf16(u"#1John 1,2 iv.12 McDonald ABc \u2014 x\u2026y        z")),
      Utf16Seed(static_cast<char>(0xFB),
                QStringLiteral("$Index\n 00001 A\n\\=\n\\-\n1. item\n#Ge 1:1\n\\&x")),
  };
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(
        FuzzNoteLine(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  BuildTarget() = TBuildTarget{};
}

}  // namespace
