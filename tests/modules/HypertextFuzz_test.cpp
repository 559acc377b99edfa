// The passage and link fuzz target's entry on its seeds, so that every test
// run exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

int FuzzHypertext(const uint8_t* data, size_t size);

namespace {

QByteArray Seed(char context, const QString& text) {
  QByteArray bytes(1, context);
  for (QChar ch : text) {
    bytes += static_cast<char>(ch.unicode() & 0xFF);
    bytes += static_cast<char>(ch.unicode() >> 8);
  }
  return bytes;
}

TEST(HypertextFuzz, Seeds) {
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\5'),
      Seed(5, QStringLiteral("Gen 1:1-3; 5")),
      Seed(5, QStringLiteral("/XYZ Jude 5, 1 John 2:1")),
      Seed(4, QStringLiteral("see \\\\#Rom 8:28ff.\\\\")),
      Seed(0, QStringLiteral("0430 @@ 6000")),
      Seed(2, QStringLiteral("see topic 100250-100260")),
      Seed(3, QStringLiteral("5-2500")),
      Seed(5, QStringLiteral("3:16-4:2:1 $ @ - :")),
      Seed(2, QStringLiteral("@")),
      Seed(5, QString::fromUtf16(u"Ps cxix\u2014; ;; \\* ( [ # \" \u2019 f")),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzHypertext(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
