/*
 * Installs archives without a dialog, enters them in the catalogue and queues those found in a
 * folder for the next start. InstallArchive and InstallModuleArchive share RestoreForInstall,
 * which checks the first volume and prepares the restore; they differ in how much of its result
 * they report. Registration is a separate step that reads the archive again, so it belongs after a
 * successful install. The queue is a text file of archive paths in the user data folder.
 */
#include "install/ArcInstall.h"

#include <QFileInfo>

#include <QDir>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "install/ArcReader.h"
#include "install/ArcRestore.h"
#include "install/Restore.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/VersionFormat.h"
#include "platform/PathResolver.h"

namespace {

// InstallArchive's work; the restore's result tells the archive's kind.
TRestoreResult RestoreForInstall(const QString& archive, const QString& targetFolder) {
  const QString first = Platform::ResolvePath(archive);
  // Later volumes are turned away here, since a restore has to begin with the first one. The empty
  // result returned counts as a failure.
  if (!QFileInfo(first).isFile() || !ModuleArchive::IsFirstVolumeName(first)) {
    StartupLog(QStringLiteral("AutoLoad: no archive <") + archive + QLatin1Char('>'));
    return {};
  }
  TRestoreOptions options;
  // For a target "/data/ABC/" this is "/data/ABC/", while notePath becomes "/data/". The delimiter
  // is taken off there first because QFileInfo would otherwise give "/data/ABC" as the path.
  options.folder = MakePath(targetFolder);
  // Note-style modules keep their numbered folders beside the target.
  options.notePath = MakePath(QFileInfo(UnMakePath(Platform::FromStoredPath(targetFolder))).path());
  options.install = true;
  options.errorsByName = true;
  StartupLog(QStringLiteral("AutoLoad Restore: ") + archive + QStringLiteral(" To ") + options.folder);
  TRestoreResult result = RestoreArchive(first, options);
  if (result.ok && result.noteType != VSN) {
    StartupLog(QStringLiteral("AutoLoad Restore: note folders of ") + QFileInfo(first).completeBaseName() +
               QStringLiteral(" restored into ") + options.notePath);
  }
  return result;
}

}  // namespace

bool InstallArchive(const QString& archive, const QString& targetFolder) {
  return RestoreForInstall(archive, targetFolder).ok;
}

TArchiveInstall InstallModuleArchive(const QString& archive, const QString& targetFolder) {
  const TRestoreResult result = RestoreForInstall(archive, targetFolder);
  // NotWritten keeps a disk problem apart from a bad archive, so the caller can tell the two
  // failures of a restore apart.
  if (!result.ok) return result.notWritten ? TArchiveInstall::NotWritten : TArchiveInstall::Refused;
  const QString folder = MakePath(targetFolder);
  // Only whole-folder archives are tested for the header, and one that leaves the folder empty
  // passes. A refusal here does not remove the files already restored.
  if (result.noteType == VSN && !DirectoryEmpty(folder) &&
      !File_Exists(folder + QLatin1String(VersionFormat::kVersionStdFile))) {
    StartupLog(QStringLiteral("AutoLoad Restore: no module header (") +
               QLatin1String(VersionFormat::kVersionStdFile) + QStringLiteral(") in ") + archive);
    return TArchiveInstall::Refused;
  }
  return TArchiveInstall::Installed;
}

bool RegisterInstalledArchive(const QString& archive, const QString& folder) {
  TArcReader probe;
  TArchive first;
  // NextEntry is called for its side effect: the archive's kind is known only after the first
  // entry's header is read. Its content is not needed.
  if (!probe.Open(Platform::ResolvePath(archive)) || !probe.NextEntry(first)) return false;
  RegisterRestoredModule(QFileInfo(archive).completeBaseName(), probe.NoteType(), MakePath(folder), true);
  return true;
}

int FindRestoreArchiveFiles(const QString& folder, bool log) {
  const QString listFile = UDPath + QStringLiteral("AutoLoad.Lst");
  // A list in the program folder takes the place of the one in the user data folder; the two are
  // not merged.
  if (!HDPath.isEmpty() && File_Exists(HDPath + QStringLiteral("AutoLoad.Lst"))) {
    (void)FileDelete(listFile);
    (void)FileRename(HDPath + QStringLiteral("AutoLoad.Lst"), listFile);
  }
  QStringList list;
  if (File_Exists(listFile)) (void)LoadFromFileEx(list, listFile);
  const QString local = MakePath(Platform::ResolvePath(folder));
  const QStringList entries =
      QDir(local).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  // Compares without regard to case and after converting the stored form of each line. The list is
  // captured by reference, so paths added during the loop below are found too.
  const auto listed = [&list](const QString& path) {
    for (const QString& line : list) {
      if (Platform::FromStoredPath(line.trimmed()).compare(path, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
  };
  for (const QString& name : entries) {
    if (log) StartupLog(QStringLiteral("Auto Processing: ") + local + name);
    const QFileInfo info(local + name);
    if (!info.isFile() || (info.suffix() != QLatin1String("801") && info.suffix() != QLatin1String("101")))
      continue;
    if (IsInstallModule(info.completeBaseName()) || listed(local + name)) continue;
    list << local + name;
    if (log) StartupLog(QStringLiteral("Auto Processing: Added <") + local + name + QLatin1Char('>'));
  }
  list.sort(Qt::CaseInsensitive);
  if (!list.isEmpty()) (void)SaveToFile(list, listFile);
  // The count covers folders, hidden entries and later volumes as well: a folder with ABC.101,
  // ABC.102 and one subfolder gives 3, though at most one line is added.
  return static_cast<int>(entries.size());
}
