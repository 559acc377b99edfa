// The module header fuzz target's entry on a few seeds, so that every test
// run exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdint>

#include "modules/BibleDat.h"
#include "modules/TextOpt.h"
#include "tests/support/FuzzChecks.h"
#include "tests/support/TestSupport.h"

int FuzzModuleHeaderFiles(const uint8_t* data, size_t size);

namespace {

// Builds the target's input: the mode byte, the lengths of dat and ext as two bytes each, low byte
// first, then the three contents. A length of 300 is stored as 0x2C 0x01. The cache has no length
// of its own and is whatever remains. Two bytes hold at most 65535, so dat and ext must not be
// longer.
QByteArray Seed(uint8_t mode, const QByteArray& dat, const QByteArray& ext, const QByteArray& cache) {
  QByteArray seed;
  seed += static_cast<char>(mode);
  for (qsizetype length : {dat.size(), ext.size()}) {
    seed += static_cast<char>(length & 0xFF);
    seed += static_cast<char>(length >> 8);
  }
  return seed + dat + ext + cache;
}

int RunSeed(const QByteArray& seed) {
  return FuzzModuleHeaderFiles(reinterpret_cast<const uint8_t*>(seed.constData()),
                               static_cast<size_t>(seed.size()));
}

}  // namespace

TEST(ModuleHeaderFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  // A real header and cache, as the program writes them.
  QTemporaryDir dir;
  // The file names are appended directly below, so the folder must end in a slash.
  const QString folder = dir.path() + QLatin1Char('/');
  TDBControl header;
  header.SetStdByte(0, 8);
  header.SetModuleCode(5);
  header.SetHotTokens(5, QStringLiteral("the"));
  header.FVersionExt.moduleAbr = QStringLiteral("Seed");
  header.FVersionExt.title = QStringLiteral("Seed Module");
  ASSERT_TRUE(header.VersionSave(folder));
  TTextOpt cache;
  // The last code matches the higher of the two slots filled next.
  cache.LastCode = 129;
  cache.Slot(128) = {300, 0, QStringLiteral("and")};
  cache.Slot(129) = {301, 255, QStringLiteral("Lord")};
  ASSERT_TRUE(cache.SaveCache(folder));
  const QByteArray dat = TestSupport::ReadAll(folder + QStringLiteral("Version.Dat"));
  const QByteArray ext = TestSupport::ReadAll(folder + QStringLiteral("Version.Ext"));
  const QByteArray tokens = TestSupport::ReadAll(folder + QStringLiteral("TextOpt.Dat"));

  // Seed measures the parts it is given, so a shortened part still gets a matching length, and the
  // cut falls inside that file's own content rather than shifting the parts after it.
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x0f\x01\x00\x01\x00xyz"),
      Seed(0, dat, ext, tokens),
      Seed(0, dat.left(1000), ext, tokens.left(20000)),
      Seed(0, dat, ext.left(ext.size() / 2), tokens),
      Seed(0x0f, QByteArray(40, '\xff'), "A\r\n\r\nT\r\n\r\n\r\n\r\n\r\n1\r\n001\r\n2\r\nX\r\n",
           QByteArray(64, '\x80')),
      Seed(0x05, dat, ext, QByteArray(1, '\x81')),
  };
  for (const QByteArray& seed : seeds) EXPECT_EQ(RunSeed(seed), 0);
}
