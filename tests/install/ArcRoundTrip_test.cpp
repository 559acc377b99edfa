// The bundled modules, compiled, backed up into small volumes and restored
// into an empty user folder: every file comes back byte for byte, and the
// restored modules open and read as the originals do.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "install/ArcRestore.h"
#include "install/ArcWriter.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/support/TestSupport.h"

namespace {

struct TBundled {
  const char* name;
  bool compress;
};

QString Compiled(const QString& name, QString& error) {
  return name == QLatin1String("KJV") ? TestSupport::CompiledKjv(error)
                                      : TestSupport::CompiledNoteSet(name, error);
}

// What a module reads: the engine's open result, a few verses and where a
// word is. One reader at a time: each makes its module the engine's current.
struct TReading {
  int32_t result = -1;
  std::vector<QStringList> texts;
  std::vector<int32_t> godVerses;
};

TReading Read(const QString& folder) {
  TModuleReader reader(folder);
  TReading reading;
  reading.result = reader.Result();
  if (reading.result != 0) return reading;
  for (int32_t verse : {1, 2, 100, 23146, 31102}) reading.texts.push_back(reader.Texts(verse));
  reading.godVerses = reader.WordVerses(QStringLiteral("God"));
  return reading;
}

QStringList ModuleFiles(const QString& folder) {
  QStringList files = QDir(folder).entryList(QDir::Files);
  files.removeAll(QStringLiteral("Compiled.Ok"));
  return files;
}

TEST(ArchiveRoundTrip, TheCompiledDefaultModulesComeBackIdenticalAndRead) {
  QTemporaryDir dir;
  const QString archives = dir.path() + QStringLiteral("/Backup/");
  const QString user = dir.path() + QStringLiteral("/User/");
  QDir().mkpath(archives);
  QDir().mkpath(user);
  for (const TBundled& module : {TBundled{"KJV", true}, TBundled{"StrongsG", false},
                                 TBundled{"StrongsH", true}, TBundled{"ScofXref", false}}) {
    const QString name = QString::fromLatin1(module.name);
    SCOPED_TRACE(module.name);
    QString error;
    const QString compiled = Compiled(name, error);
    ASSERT_FALSE(compiled.isEmpty()) << error.toStdString();
    const QStringList files = ModuleFiles(compiled);
    ASSERT_FALSE(files.isEmpty());
    qint64 total = 0;
    for (const QString& file : files) total += QFileInfo(compiled + file).size();

    // Volumes of an eighth of the module (crushed ones need fewer).
    TArcWriterOptions options;
    options.compress = module.compress;
    options.volumeSize = static_cast<int32_t>(std::max<qint64>(total / 8, 16 * 1024));
    TArcWriter writer(archives, name, name + QStringLiteral(" - bundled"), options);
    writer.Begin();
    for (const QString& file : files) ASSERT_TRUE(writer.Add(compiled + file, VSN)) << file.toStdString();
    ASSERT_TRUE(writer.End());
    EXPECT_GE(writer.Volumes().size(), 3);

    TRestoreOptions restore;
    restore.folder = user + name;
    const TRestoreResult result = RestoreArchive(
        archives + name + (writer.Volumes().size() == 1 ? QStringLiteral(".801") : QStringLiteral(".101")),
        restore);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.title, name + QStringLiteral(" - bundled"));
    const QString restored = user + name + QLatin1Char('/');
    EXPECT_EQ(ModuleFiles(restored), files);
    for (const QString& file : files) {
      EXPECT_TRUE(TestSupport::ReadAll(restored + file) == TestSupport::ReadAll(compiled + file))
          << file.toStdString();
    }

    // The restored module opens as the original does and reads the same.
    const TReading before = Read(compiled);
    const TReading after = Read(restored);
    ASSERT_EQ(after.result, 0);
    EXPECT_EQ(before.result, 0);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.godVerses, before.godVerses);
    if (name == QLatin1String("KJV")) {
      EXPECT_FALSE(after.texts.front().isEmpty());
      EXPECT_FALSE(after.godVerses.empty());
    }
  }
}

}  // namespace
