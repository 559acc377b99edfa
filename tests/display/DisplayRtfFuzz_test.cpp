// The display RTF fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "tests/support/FuzzChecks.h"

int FuzzDisplayRtf(const uint8_t* data, size_t size);

namespace {

// Builds an input of one width byte followed by the text as UTF-16, low byte first: width 3 with
// "a" becomes 03 61 00. Units are copied unconverted, so a lone surrogate such as 0xD800 survives.
QByteArray Seed(char width, const QString& text) {
  QByteArray bytes(1, width);
  for (QChar ch : text) {
    bytes += static_cast<char>(ch.unicode() & 0xFF);
    bytes += static_cast<char>(ch.unicode() >> 8);
  }
  return bytes;
}

TEST(DisplayRtfFuzz, Seeds) {
  // Has to be a named local: a temporary would be destroyed before the loop runs.
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  // The first two seeds are the shortest inputs: no bytes, then one byte with no text after it.
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x05"),
      Seed(40, QStringLiteral("\\li360\\fi-360 \\fs16 ") + QChar(0xFF43) +
                   QStringLiteral("1 \\fs24  In the beginning God created\\par \n\\par \\par x")),
      Seed(3, QStringLiteral(
                  "{\\colortbl;\\red300\\green0\\blue\n{\\fonttbl\n{\\f99999\\fnil Z;}}\n\\f3 \\cf9 a")),
      Seed(90, QStringLiteral("\\qc Title\\par \\qr\\i1 ab\\i0 cd\\i1 ef gh\\u01488  \\\\ \\{x\\} \\zz")),
      Seed(1, QString::fromUtf16(u"\u05D1\u05B0\u05E8 [x] {y}\uFF40\uFF41\uFF42\uFF44 \\ul1  \\ul0 ") +
                  QChar(0xD800)),
      Seed(7, QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb\\b1 cc\\b0 dd\r\nee")),
  };
  // The empty seed passes size 0 with a pointer that is not null.
  for (const QByteArray& seed : seeds)
    EXPECT_EQ(
        FuzzDisplayRtf(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
}

}  // namespace
