/*
 * Finds mounted media that carry the marker file, lists the archives of a folder and installs one
 * listed item into the shared data folder. An item's text does double duty: it is what the user
 * sees, and its first word is the name from which SupplementaryTarget and InstallSupplementaryItem
 * derive the folder. An install passes a name check, a space check and the copying, each of which
 * can end it with an error message; an archive is then entered in the catalogue.
 */
#include "install/AddCD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "install/ArcInstall.h"
#include "install/ModuleArchive.h"
#include "modules/BibleCtl.h"
#include "platform/ProgramEnvironment.h"
#include "study/Audio.h"

namespace {

// The empty test is needed because all_of is true for an empty range, which would make a file
// without an extension count as a volume.
bool IsNumericExtension(const QString& suffix) {
  if (suffix.isEmpty()) return false;
  return std::all_of(suffix.begin(), suffix.end(), [](QChar ch) { return ch.isDigit(); });
}

QString ArchiveText(const QFileInfo& volume) {
  QFile file(volume.filePath());
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray record = file.read(ModuleArchiveFormat::kTitleRecordSize);
    if (const std::optional<QString> title = ModuleArchive::TitleOfRecord(record);
        title && !title->isEmpty()) {
      return *title;
    }
  }
  // This fallback keeps the volume extension, which SupplementaryName takes off again.
  return volume.fileName();
}

// The first word of the item's text without a volume extension.
QString SupplementaryName(const TSupplementaryItem& item) {
  QString name = item.text.section(QLatin1Char(' '), 0, 0);
  const QString suffix = QFileInfo(name).suffix();
  // A text "ABC Some Notes" gives "ABC" at once; a bare file name "ABC.101" has the suffix "101",
  // so four characters go and "ABC" is left.
  if (IsNumericExtension(suffix)) name.chop(suffix.size() + 1);
  return name;
}

}  // namespace

QString SupplementaryMarker() {
  return QStringLiteral("QelOwner.Id");
}

std::vector<TSupplementaryItem> SupplementaryItems(const QString& folder) {
  std::vector<TSupplementaryItem> items;
  if (folder.isEmpty()) return items;
  // Name order puts ABC.102 and ABC.803 behind ABC.101, so their sizes can be added to the item
  // begun last.
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    const QString suffix = entry.suffix();
    if (suffix == QLatin1String("101") || suffix == QLatin1String("801")) {
      items.push_back({ArchiveText(entry), entry.filePath(), entry.size()});
    } else if (IsNumericExtension(suffix) && !items.empty()) {
      items.back().size += entry.size();
    }
  }
  // Sorting by text has to wait until the sizes are summed, since the loop relies on directory
  // order.
  std::sort(items.begin(), items.end(), [](const TSupplementaryItem& a, const TSupplementaryItem& b) {
    return SysCompareText(a.text, b.text) < 0;
  });
  return items;
}

bool SupplementaryAudioBible(const QString& folder) {
  InitialAudio(true);
  return !folder.isEmpty() && IsAudioBiblePresent() &&
         CompareFileName(MakePath(GetAudioPath()), MakePath(folder) + QStringLiteral("Audio/")) == 0;
}

QStringList FindSupplementaryMedia() {
  for (const QString& folder : {HDPath, UDPath, SDPath}) {
    // An empty path is skipped because the bare marker name would then mean a file in the current
    // directory.
    if (!folder.isEmpty()) (void)FileDelete(folder + SupplementaryMarker());
  }
  QStringList roots;
  for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
    if (File_Exists(MakePath(root) + SupplementaryMarker())) roots << MakePath(root);
  }
  return roots;
}

QString SupplementaryTarget(const TSupplementaryItem& item) {
  return SDPath + SupplementaryName(item) + PathDelimiter;
}

bool InstallSupplementaryItem(const TSupplementaryItem& item) {
  const QString target = SupplementaryTarget(item);
  const QString name = SupplementaryName(item);
  StartupLog(QStringLiteral("AddCD: Adding archive: ") + name);
  // The name comes from the medium's title record: one that is no module
  // name ("../..") would put the files outside the shared data folder.
  if (!item.audioBible && (!ModuleArchive::IsSafeEntryName(name) || !ValidateModuleAbr(name))) {
    StartupLog(QStringLiteral("AddCD: refused, no module name: ") + name);
    (void)ErrMsgRtn(kErrorCopyingTopicsBooks, item.text);
    return false;
  }
  // Both sides count units of 1024 bytes: an audio Bible's 367001600 bytes ask for 358400.
  if (static_cast<int64_t>(FreeHardDriveSpace(SDPath)) < item.size / 1024) {
    (void)ErrMsgRtn(kErrorOutOfDiskSpace, name);
    return false;
  }
  if (item.audioBible) {
    if (CopyAudioBibleToHardDrive({})) return true;
    (void)ErrMsgRtn(kErrorCopyingAudioBibleError, name);
    return false;
  }
  if (!InstallArchive(item.firstVolume, target)) {
    (void)ErrMsgRtn(kErrorCopyingTopicsBooks, name);
    return false;
  }
  // Entered in the catalogue at once: the program closes after an install
  // and its next start reads the catalogue it saves, without a new scan.
  if (CompareFileName(name, QFileInfo(item.firstVolume).completeBaseName()) != 0 ||
      !RegisterInstalledArchive(item.firstVolume, SDPath)) {
    // The catalogue entry is made under the archive's base name, so it is tried only when that
    // matches the folder name. The files are in place by now, so a missing entry is logged and the
    // install still counts as done.
    StartupLog(QStringLiteral("AddCD: not registered: ") + name);
  }
  return true;
}
