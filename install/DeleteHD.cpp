/*
 * Finds the installed material that can be removed from the disk, and removes it. DeleteHDItems
 * walks the catalogue and returns display lines; DeleteHDItem gets one of these lines back and
 * works out its target from the text alone, so both must be given the same stories and audio
 * texts. FinishHDDeletion belongs after the last deletion.
 */
#include "install/DeleteHD.h"

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "display/Markup.h"
#include "install/ModuleDelete.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/DictLib.h"
#include "study/Audio.h"
#include "study/BibleLndRtns.h"

namespace {

const QString kStoriesFolder = QStringLiteral("BibleLnd");

}  // namespace

QStringList DeleteHDItems(const QString& storiesItem, const QString& audioItem) {
  QStringList items;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    const bool programFolderWritable = ReadWriteAccess(HDPath);
    for (uint8_t kind : std::initializer_list<uint8_t>{VSN, GRK, HEB, TPC, NTS, IMG, 14}) {
      for (int32_t ptr = 0; ptr < BibleCtl->ModuleTypeCount(kind); ++ptr) {
        // Moves the catalogue to this entry; GetModuleAbr and GetModulePath take no arguments and
        // read the entry found here.
        if (!BibleCtl->FindModuleType(kind, ptr)) continue;
        const QString name = BibleCtl->GetModuleAbr();
        const QString path = BibleCtl->GetModulePath();
        if (BibleCtl->ModuleOnCDRom(kind, ptr) || IsInstallationModule(name) || IsSystemLibrary(kind, ptr) ||
            IsSystemDictionary(kind, ptr) || IsSystemMarkup(kind, ptr) ||
            CompareModuleAbr(name, QStringLiteral("Notes")) == 0) {
          continue;
        }
        if (IsOnHardDrive(path)) {
          if (programFolderWritable) items << BibleCtl->Title(kind, ptr);
        } else if (IsOnSharedHardDrive(path) || IsOnUserHardDrive(path)) {
          items << BibleCtl->Title(kind, ptr);
        } else {
          items << BibleCtl->Title(kind, ptr) + QStringLiteral(" --> ") + path;
        }
      }
    }
  }
  // With SDPath empty the bare folder name would be looked up in the current folder, hence the
  // first test.
  if (!SDPath.isEmpty() && Directory_Exists(SDPath + kStoriesFolder)) items << storiesItem;
  if (!audioItem.isEmpty() && IsAudioBibleOnHardDrive()) items << audioItem;
  std::sort(items.begin(), items.end(),
            [](const QString& a, const QString& b) { return SysCompareText(a, b) < 0; });
  return items;
}

bool DeleteHDItem(const QString& item, const QString& storiesItem, const QString& audioItem) {
  if (item == storiesItem) {
    const bool deleted = SendToRecycleBin(SDPath + kStoriesFolder);
    SetBibleLandPath();
    return deleted;
  }
  // Only the audio item itself: a module whose name begins "Audio" is a module.
  if (!audioItem.isEmpty() && item == audioItem) return DeleteAudioBibleFromHardDrive();
  // The first word of the title line is the abbreviation: "ABC Some title --> /path" gives "ABC",
  // so the appended path does no harm.
  return DeleteModule(item.section(QLatin1Char(' '), 0, 0), false);
}

void FinishHDDeletion() {
  if (BibleCtl) BibleCtl->DeleteInactiveEntries();
  ReconfigureSharedPath();
}
