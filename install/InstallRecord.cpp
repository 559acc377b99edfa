/*
 * Collects the folders and files an installation made and stores them as text, one tagged line for
 * each entry. Adding skips what the record already covers, while loading takes the lines as they
 * stand. Paths keep their spelling in the lists and are brought to a common form only for
 * comparing.
 */
#include "install/InstallRecord.h"

#include "core/StrngLst.h"
#include "core/WinSys.h"

#include <QDir>

namespace {

const QString kFolderTag = QStringLiteral("Folder ");
const QString kFileTag = QStringLiteral("File ");

// Cleaning also drops the trailing delimiter, so "/Opt/Qel/" and "/opt/qel" compare equal.
QString Canonical(const QString& path) {
  return QDir::cleanPath(path).toLower();
}

bool Contains(const QStringList& list, const QString& path) {
  for (const QString& entry : list) {
    if (Canonical(entry) == Canonical(path)) return true;
  }
  return false;
}

}  // namespace

bool TInstallRecord::Covers(const QString& path) const {
  const QString canonical = Canonical(path);
  if (Contains(files, path)) return true;
  for (const QString& folder : folders) {
    const QString root = Canonical(folder);
    // The added slash keeps neighbours out: "/opt/qel" covers "/opt/qel/a.txt" but not
    // "/opt/qelold/a.txt".
    if (canonical == root || canonical.startsWith(root + QLatin1Char('/'))) return true;
  }
  return false;
}

void TInstallRecord::AddFolder(const QString& folder) {
  const QString path = MakePath(folder);
  if (!Contains(folders, path)) folders << path;
}

void TInstallRecord::AddFile(const QString& file) {
  if (!Covers(file)) files << file;
}

QString InstallRecordFile(const QString& programFolder) {
  return MakePath(programFolder) + QStringLiteral("Installed.Lst");
}

TInstallRecord LoadInstallRecord(const QString& programFolder) {
  TInstallRecord record;
  QStringList lines;
  if (programFolder.isEmpty() || !LoadFromFileEx(lines, InstallRecordFile(programFolder))) return record;
  // Lines with neither tag are skipped.
  for (const QString& line : lines) {
    if (line.startsWith(kFolderTag)) {
      record.folders << line.mid(kFolderTag.size());
    } else if (line.startsWith(kFileTag)) {
      record.files << line.mid(kFileTag.size());
    }
  }
  return record;
}

bool SaveInstallRecord(const QString& programFolder, const TInstallRecord& record) {
  QStringList lines;
  for (const QString& folder : record.folders) lines << kFolderTag + folder;
  for (const QString& file : record.files) lines << kFileTag + file;
  return SaveToFile(lines, InstallRecordFile(programFolder));
}
