// The catalogue fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>

#include "tests/modules/CatalogueFixture.h"
#include "tests/support/FuzzChecks.h"

int FuzzBibleCtl(const uint8_t* data, size_t size);

namespace {

QByteArray Input(uint8_t flags, const QByteArray& control, const QByteArray& ext) {
  QByteArray bytes;
  bytes += static_cast<char>(flags);
  bytes += static_cast<char>(control.size() & 0xFF);
  bytes += static_cast<char>(control.size() >> 8);
  return bytes + control + ext;
}

}  // namespace

TEST_F(CatalogueTest, FuzzSeeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  // A sound catalogue of a Bible, a note set and a system entry.
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Mine"));
  catalogue.SetCdRomPath(QStringLiteral("/media/disc/Qel/"));
  ASSERT_TRUE(catalogue.FileSave(UDPath));
  const QList<QByteArray> files = Files(UDPath);

  const QByteArray seeds[] = {
      QByteArray(),
      Input(0, QByteArray(), QByteArray()),
      Input(0, files[0], files[1]),
      Input(1, files[0], files[1]),
      Input(7, files[0], files[1]),
      Input(6, files[0], files[1]),
      Input(0, files[0].left(50), files[1]),
      Input(0, files[0], files[1] + "x\r\n"),
      Input(0, QByteArray(44, '\xFF'), QByteArray("&Z\r\n*\r\nv\r\n\r\n\r\n*\r\n\r\n\r\n\r\n")),
      Input(0, QByteArray(88, '\x01'),
            QByteArray("\xEF\xBB\xBFKJV\r\n\\x\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                       "KJV\r\n\\y\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n")),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(
        FuzzBibleCtl(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}
