// Arbitrary bytes as the volumes of a module archive, restored into a
// target folder. The restore must end (restored or refused) without reading
// or writing out of bounds, and whatever the bytes say, nothing may appear
// outside the target folder besides the volumes themselves, and no staging
// folder may stay behind. The first byte chooses how many volumes the rest
// is cut into (1 to 4) and whether the archive is read as a whole-folder
// one or a note-style one.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "install/ArcRestore.h"
#include "install/ModuleArchive.h"

int FuzzArchiveVolumes(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int volumes = (data[0] & 3) + 1;
  const bool notes = (data[0] & 4) != 0;
  ++data;
  --size;
  QTemporaryDir dir;
  if (!dir.isValid()) return 0;
  const QString root = dir.path() + QLatin1Char('/');
  QStringList written;
  const size_t share = size / static_cast<size_t>(volumes);
  for (int k = 1; k <= volumes; ++k) {
    const size_t from = share * static_cast<size_t>(k - 1);
    const size_t length = k == volumes ? size - from : share;
    const QString name = QStringLiteral("Arc.") + ModuleArchive::VolumeExtension(k, k == volumes);
    QFile file(root + name);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(reinterpret_cast<const char*>(data + from), static_cast<qint64>(length));
    written << name;
  }
  QDir().mkpath(root + QStringLiteral("target/Arc"));
  TRestoreOptions options;
  options.folder = root + QStringLiteral("target/Arc/");
  options.notePath = notes ? root + QStringLiteral("target/") : QString();
  options.errorsByName = true;
  (void)RestoreArchive(root + written.first(), options);

  QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    const QString path = walk.next().mid(root.size());
    if (path == QLatin1String("target") || path.startsWith(QLatin1String("target/"))) {
      FuzzCheck::Require(!path.contains(QLatin1String(".$restore")));  // staging left behind
      continue;
    }
    FuzzCheck::Require(written.contains(path));  // written outside the target
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzArchiveVolumes(data, size);
}
#endif
