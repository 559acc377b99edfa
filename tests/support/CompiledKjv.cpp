/*
 * Keeps compiled modules on disk under a key hashed from the recipe's inputs and the compiler's
 * sources, and runs the recipe only when no finished folder has that key. CompiledKjv supplies the
 * recipe, and CompiledModules calls it while holding a lock file in the cache root. The build goes
 * into a staging folder that gets its Compiled.Ok marker last and is then renamed, so the marker
 * under the final name means a complete build. Failures come back as an empty path and an error
 * text.
 */
#include "tests/support/CompiledKjv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

namespace TestSupport {

namespace {

// What the compiled files depend on: the recipe's inputs, the compiler and
// the header and token-cache writers it uses.
QString Digest(const QString& sourceDir, const QStringList& inputs) {
  QStringList files;
  const auto add = [&](const QString& path, const QStringList& patterns) {
    const QString full = QDir::isAbsolutePath(path) ? path : sourceDir + QLatin1Char('/') + path;
    if (QFileInfo(full).isFile()) {
      files << full;
      return;
    }
    // A path that is no file is walked as a folder, so one that does not exist adds nothing to the
    // digest.
    QDirIterator it(full, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  };
  for (const QString& input : inputs) add(input, {QStringLiteral("*")});
  add(QStringLiteral("compiler"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
  for (const char* name : {"CompiledModuleFormat.h", "VersionFormat.h", "TextOptFormat.h", "BibleDat.cpp",
                           "TextOpt.cpp", "AsmRtns.h"})
    files << sourceDir + QStringLiteral("/modules/") + QLatin1String(name);
  // Directory iteration has no fixed order; without the sort the same sources could give different
  // keys.
  files.sort();
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& name : files) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) continue;
    hash.addData(QFileInfo(name).fileName().toUtf8());
    hash.addData(file.readAll());
  }
  return QString::fromLatin1(hash.result().toHex().left(16));
}

}  // namespace

QString RunQelBuild(const QString& qelbuild, const QStringList& arguments, const QString& logs) {
  QProcess build;
  build.setProcessChannelMode(QProcess::MergedChannels);
  build.start(qelbuild, QStringList{QStringLiteral("--user-data"), logs} + arguments);
  // A module compiled with errors (exit status 3, e.g. a long verse of a
  // real text) is there to be read.
  if (build.waitForFinished(15 * 60 * 1000) && build.exitStatus() == QProcess::NormalExit &&
      (build.exitCode() == 0 || build.exitCode() == 3))
    return QString();
  return QStringLiteral("qelbuild failed: ") + QString::fromLocal8Bit(build.readAll()) +
         QString::fromLocal8Bit(QFile(logs + QStringLiteral("/Tools.Err")).exists()
                                    ? QByteArray("see ") + (logs + QStringLiteral("/Tools.Err")).toLocal8Bit()
                                    : QByteArray());
}

// A build removes every other folder below cacheRoot, so recipes that are to stay cached side by
// side need roots of their own.
QString CompiledModules(const QString& sourceDir, const QString& cacheRoot, const TModuleRecipe& recipe,
                        QString& error) {
  const QString key = Digest(sourceDir, recipe.inputs);
  const QString folder = cacheRoot + QStringLiteral("/") + key + QLatin1Char('/');
  const QString done = folder + QStringLiteral("Compiled.Ok");
  if (QFileInfo::exists(done)) return folder;

  QDir().mkpath(cacheRoot);
  QLockFile lock(cacheRoot + QStringLiteral("/build.lock"));
  // Zero turns off expiry by age: a build can outlast the default of 30 seconds, and a waiting
  // process could then take the lock over in the middle of it.
  lock.setStaleLockTime(0);
  if (!lock.lock()) {
    error = QStringLiteral("cannot lock ") + cacheRoot;
    return QString();
  }
  // Another process may have finished this same key while this one waited for the lock.
  if (QFileInfo::exists(done)) return folder;

  // Older builds go; this one is made beside its place and moved in whole.
  for (const QString& old : QDir(cacheRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    QDir(cacheRoot + QLatin1Char('/') + old).removeRecursively();
  // The removal above also covers what a failed build left behind and a folder of this key without
  // its marker, so staging starts empty and the rename finds its target free.
  const QString staging = cacheRoot + QStringLiteral("/") + key + QStringLiteral(".building");
  QDir().mkpath(staging);
  error = recipe.build(staging);
  if (!error.isEmpty()) return QString();
  QFile(staging + QStringLiteral("/Compiled.Ok")).open(QIODevice::WriteOnly);
  if (!QDir().rename(staging, cacheRoot + QStringLiteral("/") + key)) {
    error = QStringLiteral("cannot move the compiled module into ") + cacheRoot;
    return QString();
  }
  return folder;
}

QString CompiledKjv(const QString& qelbuild, const QString& sourceDir, const QString& cacheRoot,
                    QString& error) {
  // The lambda holds references to the arguments, which is enough because CompiledModules calls it
  // before returning.
  const TModuleRecipe recipe{{QStringLiteral("data/modules/KJV")}, [&](const QString& folder) {
                               return RunQelBuild(qelbuild,
                                                  {sourceDir + QStringLiteral("/data/modules/KJV"),
                                                   folder + QStringLiteral("/KJV"), QStringLiteral("KJV")},
                                                  folder + QStringLiteral("/log"));
                             }};
  const QString folder = CompiledModules(sourceDir, cacheRoot, recipe, error);
  return folder.isEmpty() ? folder : folder + QStringLiteral("KJV/");
}

}  // namespace TestSupport
