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

// What the compiled files depend on: the module's sources, the compiler and
// the header and token-cache writers it uses.
QString Digest(const QString& sourceDir) {
  QStringList files;
  const auto add = [&](const QString& folder, const QStringList& patterns) {
    QDirIterator it(sourceDir + folder, patterns, QDir::Files);
    while (it.hasNext()) files << it.next();
  };
  add(QStringLiteral("/data/modules/KJV"), {QStringLiteral("*")});
  add(QStringLiteral("/compiler"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
  for (const char* name : {"CompiledModuleFormat.h", "VersionFormat.h", "TextOptFormat.h", "BibleDat.cpp",
                           "TextOpt.cpp", "AsmRtns.h"})
    files << sourceDir + QStringLiteral("/modules/") + QLatin1String(name);
  files.sort();
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& name : files) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) continue;
    hash.addData(name.mid(sourceDir.size()).toUtf8());
    hash.addData(file.readAll());
  }
  return QString::fromLatin1(hash.result().toHex().left(16));
}

}  // namespace

QString CompiledKjv(const QString& qelbuild, const QString& sourceDir, const QString& cacheRoot, QString& error) {
  const QString key = Digest(sourceDir);
  const QString folder = cacheRoot + QStringLiteral("/") + key + QStringLiteral("/KJV/");
  const QString done = folder + QStringLiteral("Compiled.Ok");
  if (QFileInfo::exists(done)) return folder;

  QDir().mkpath(cacheRoot);
  QLockFile lock(cacheRoot + QStringLiteral("/build.lock"));
  lock.setStaleLockTime(0);
  if (!lock.lock()) {
    error = QStringLiteral("cannot lock ") + cacheRoot;
    return QString();
  }
  if (QFileInfo::exists(done)) return folder;

  // Older builds go; this one is made beside its place and moved in whole.
  for (const QString& old : QDir(cacheRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    QDir(cacheRoot + QLatin1Char('/') + old).removeRecursively();
  const QString staging = cacheRoot + QStringLiteral("/") + key + QStringLiteral(".building");
  QProcess build;
  build.setProcessChannelMode(QProcess::MergedChannels);
  build.start(qelbuild, {QStringLiteral("--user-data"), staging + QStringLiteral("/log"),
                         sourceDir + QStringLiteral("/data/modules/KJV"), staging + QStringLiteral("/KJV"),
                         QStringLiteral("KJV")});
  if (!build.waitForFinished(15 * 60 * 1000) || build.exitStatus() != QProcess::NormalExit || build.exitCode() != 0) {
    error = QStringLiteral("qelbuild failed: ") + QString::fromLocal8Bit(build.readAll()) +
            QString::fromLocal8Bit(QFile(staging + QStringLiteral("/log/Tools.Err")).exists()
                                       ? QByteArray("see ") + (staging + QStringLiteral("/log/Tools.Err")).toLocal8Bit()
                                       : QByteArray());
    return QString();
  }
  QFile(staging + QStringLiteral("/KJV/Compiled.Ok")).open(QIODevice::WriteOnly);
  if (!QDir().rename(staging, cacheRoot + QStringLiteral("/") + key)) {
    error = QStringLiteral("cannot move the compiled module into ") + cacheRoot;
    return QString();
  }
  return folder;
}

}  // namespace TestSupport
