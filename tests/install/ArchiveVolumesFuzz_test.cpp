// The archive fuzz target on its seeds: sound archives, crushed and plain,
// one cut short, one with a flipped byte, and crafted names that try to
// leave the target folder.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "install/ArcWriter.h"
#include "install/ModuleArchive.h"
#include "tests/support/FuzzChecks.h"
#include "tests/support/TestSupport.h"

// Feeds a fixed list of byte strings to the fuzz entry point declared here, as a fuzzer would, and
// expects 0 back whether an input is sound or damaged. Sound inputs come from the real writer, run
// in a temporary folder and read back into memory; hostile names are put together by hand. Most
// seeds carry one leading byte before the archive bytes.
int FuzzArchiveVolumes(const uint8_t* data, size_t size);

namespace {

using namespace ModuleArchiveFormat;

QByteArray SoundArchive(bool compress, uint8_t noteType) {
  QTemporaryDir dir;
  const QString root = dir.path() + QLatin1Char('/');
  TArcWriterOptions options;
  options.compress = compress;
  TArcWriter writer(root, QStringLiteral("Seed"), QStringLiteral("Seed"), options);
  writer.Begin();
  const char* names[] = {"g03000", "Text.Dat", "g00007"};
  for (int i = 0; i < 3; ++i) {
    QByteArray content;
    // Contents are 0, 1500 and 3000 bytes long, so an empty entry is covered too.
    for (int n = 0; n < 1500 * i; ++n) content += "abcabd"[n % 6];
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(TestSupport::WriteAll(root + QLatin1String(names[i]), content));
    EXPECT_TRUE(writer.Add(root + QLatin1String(names[i]), noteType, 50));
  }
  EXPECT_TRUE(writer.End());
  // The .801 name holds only while everything fits one volume; the bytes are read before the
  // temporary folder goes.
  return TestSupport::ReadAll(root + QStringLiteral("Seed.801"));
}

QByteArray Crafted(const QByteArray& name) {
  TArchive entry;
  // The negated name length: "../escaped" gives -10.
  entry.id = -static_cast<int32_t>(name.size());
  entry.flags = akFolder << kKindShift;
  // Matches the two bytes of "hi" below.
  entry.size = 2;
  return ModuleArchive::TitleRecord(QStringLiteral("x")) + ModuleArchive::EncodeHeader(entry) + name + "hi" +
         QByteArray::fromHex("0000");
}

TEST(ArchiveVolumesFuzz, SeedsRestoreOrAreRefusedWithoutEscaping) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QByteArray folder = SoundArchive(false, VSN);
  const QByteArray crushed = SoundArchive(true, VSN);
  const QByteArray notes = SoundArchive(true, GRK);
  QByteArray flipped = crushed;
  // XOR with a nonzero value always changes the byte and keeps the length; crushed itself stays
  // intact for the seeds below.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x21);
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      '\x00' + folder,
      '\x02' + folder,  // three volumes
      '\x03' + crushed,
      '\x04' + notes,  // note-style
      '\x05' + notes,
      '\x00' + crushed.left(crushed.size() - 7),
      '\x00' + flipped,
      '\x00' + Crafted("../escaped"),
      '\x04' + Crafted("/tmp/escaped"),
      '\x01' + Crafted("C:escaped"),
      '\x00' + QByteArray(200, '\x80'),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(FuzzArchiveVolumes(reinterpret_cast<const uint8_t*>(seed.constData()),
                                 static_cast<size_t>(seed.size())),
              0);
  }
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/escaped")));
}

}  // namespace
