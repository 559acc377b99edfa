#include "tests/support/TestSupport.h"

#include "tests/support/CompiledKjv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
