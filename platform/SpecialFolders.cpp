#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Registry.h"
#include "platform/SystemProfile.h"

namespace Platform {

QString SpecialFolderOverrideKey() {
  return QStringLiteral("\\Software\\Qel\\Folders");
}

namespace {

QString Writable(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location);
}

QString DefaultFolder(int folderNumber) {
  switch (folderNumber) {
    case 0:
    case 25:
      return Writable(QStandardPaths::DesktopLocation);
    case 5:
      return Writable(QStandardPaths::DocumentsLocation);
    case 20:
      return Writable(QStandardPaths::FontsLocation);
    case 23:
      return Writable(QStandardPaths::ApplicationsLocation);
    case 26:
    case 46:
      return Writable(QStandardPaths::GenericDataLocation);
    case 38:
      return IsRootUser() ? QStringLiteral("/opt") : Writable(QStandardPaths::GenericDataLocation);
    case 40:
      return QDir::homePath();
    default:
      return {};
  }
}

}  // namespace

QString SpecialFolderPath(int folderNumber) {
  const std::optional<QString> chosen = Registry().ReadString(
      RegistryRoot::CurrentUser, SpecialFolderOverrideKey(), QString::number(folderNumber));
  QString path = chosen ? *chosen : DefaultFolder(folderNumber);
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

bool MoveToRecycleBin(const QString& path) {
  const QFileInfo source(path);
  if (path.isEmpty() || (!source.exists() && !source.isSymLink())) return false;
  // When the home trash cannot be set up (a data home that does not exist
  // yet), Qt moves the file into "files" under the current folder and calls
  // that success. Set the trash up first...
  const QString trash = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                            .filePath(QStringLiteral("Trash"));
  if (QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info"))) {
    QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString inTrash;
  if (!QFile::moveToTrash(path, &inTrash)) return false;
  if (QFileInfo(inTrash).isAbsolute()) return true;
  // ...and should it still happen, put the file back where it was.
  const QFileInfo stray(inTrash);
  QDir().rename(stray.absoluteFilePath(), source.absoluteFilePath());
  QFile::remove(stray.absoluteDir().absoluteFilePath(QStringLiteral("../info/") + stray.fileName() +
                                                     QStringLiteral(".trashinfo")));
  return false;
}

}  // namespace Platform
