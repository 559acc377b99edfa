// The note layout fuzz target's entry on a few seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzNoteLayout(const uint8_t* data, size_t size);

TEST(NoteLayoutFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x01"),
      QByteArray("\x01 First line\n of a paragraph\n\n Second\n 1. a point\n    continued"),
      QByteArray("\x00 abc\n   def\n \\-\n a  b\n \\+\n \\= x", 30),
      QByteArray("\x03 Text\n &&& 3\n gone\n   runaway\n\n #Gen 1:1\n #Mat 5:3 *\n #Joh 1:1"),
      QByteArray("\x05 \xe2\x80\x9cQuoted\n end.\xe2\x80\x9d\n{brace}\n {x} y\n +++ z\n \\&code\n ++++"),
      QByteArray("\x02\"Extra-123\" Abraham\n\"-77\" Aaron\nHello\n*Hello\n\"X-100000\" far\n 00001  sub"),
      QByteArray("\x07 \\.\n          poem one\n          poem two\n          poem three\n\n I. II.\n (a) b"),
      QByteArray("\x01$Index 1 Other\n100123 Abraham\n00077 Aaron\n1\n12345678901 big\n !!x @@ \"m.mp3\""),
  };
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(
        FuzzNoteLayout(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
}
