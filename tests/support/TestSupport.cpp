#include "tests/support/TestSupport.h"

#include "tests/support/CompiledKjv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace TestSupport {

QString SourceDir() { return QStringLiteral(QEL_SOURCE_DIR); }

QString SharedDataDir() {
  const QString fromEnv = qEnvironmentVariable("QEL_SHARED_DATA");
  const QString dir = fromEnv.isEmpty() ? SourceDir() + QStringLiteral("/../shared/data") : fromEnv;
  return QFileInfo::exists(dir + QStringLiteral("/kjv.plain.tsv")) ? QDir(dir).absolutePath()
                                                                    : QString();
}

QString OutputDir(const QString& subfolder) {
  const QString dir = QStringLiteral(QEL_TEST_OUTPUT_DIR) +
                      (subfolder.isEmpty() ? QString() : QLatin1Char('/') + subfolder);
  QDir().mkpath(dir);
  return dir;
}

QString CompiledKjv(QString& error) {
  return CompiledKjv(QelBuildProgram(), SourceDir(), OutputDir(QStringLiteral("kjv")), error);
}

QString CompiledWeb(QString& error) {
  const QString data = SharedDataDir();
  const TModuleRecipe recipe{
      {QStringLiteral("scripts/convert_bible.py"), data + QStringLiteral("/web.markup.tsv"),
       data + QStringLiteral("/web.intro.tsv")},
      [&](const QString& folder) {
        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        convert.start(QStringLiteral("python3"),
                      {SourceDir() + QStringLiteral("/scripts/convert_bible.py"), QStringLiteral("web"),
                       QStringLiteral("--data"), data, QStringLiteral("--out"), folder + QStringLiteral("/src/WEB"),
                       QStringLiteral("--name"), QStringLiteral("WEB"), QStringLiteral("--title"),
                       QStringLiteral("World English Bible"), QStringLiteral("--language"), QStringLiteral("ENG"),
                       QStringLiteral("--deuterocanon"), QStringLiteral("WEBDC")});
        if (!convert.waitForFinished(10 * 60 * 1000) || convert.exitStatus() != QProcess::NormalExit ||
            convert.exitCode() != 0)
          return QStringLiteral("convert_bible.py failed: ") + QString::fromLocal8Bit(convert.readAll());
        for (const QString& name : {QStringLiteral("WEB"), QStringLiteral("WEBDC")}) {
          const QString failed = RunQelBuild(QelBuildProgram(),
                                             {folder + QStringLiteral("/src/") + name, folder + QLatin1Char('/') + name, name},
                                             folder + QStringLiteral("/log"));
          if (!failed.isEmpty()) return failed;
        }
        return QString();
      }};
  return CompiledModules(SourceDir(), OutputDir(QStringLiteral("web")), recipe, error);
}

QString CompiledNoteSet(const QString& name, QString& error) {
  const QString source = SourceDir() + QStringLiteral("/data/modules/") + name;
  const TModuleRecipe recipe{{QStringLiteral("data/modules/") + name}, [&](const QString& folder) {
                               return RunQelBuild(QelBuildProgram(),
                                                  {QStringLiteral("--notes"), source, folder + QLatin1Char('/') + name,
                                                   name},
                                                  folder + QStringLiteral("/log"));
                             }};
  const QString folder = CompiledModules(SourceDir(), OutputDir(QStringLiteral("compiled/") + name), recipe, error);
  return folder.isEmpty() ? folder : folder + name + QLatin1Char('/');
}

QString QelBuildProgram() { return QStringLiteral(QEL_QELBUILD); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

}  // namespace TestSupport
