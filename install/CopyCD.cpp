/*
 * Lists what a medium holds that can be copied to the hard disk, and copies one chosen item.
 * CopyItem turns the list text into a call of CopyModule, CopyStories or CopyAudioBible. Modules
 * and stories go through CopyDir, which either subtracts file sizes from freeKB_ or really copies,
 * depending on measure_; callers read the free space into freeKB_ first and clear measure_ after
 * measuring. A stop through exitRequested is taken between files, and the partial copy is then
 * removed. The catalogue is pointed at a module's new folder only after a complete copy.
 */
#include "install/CopyCD.h"

#include <QDir>
#include <QFileInfo>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "study/Audio.h"
#include "study/BibleLndRtns.h"

namespace {

const QString kStoriesFolder = QStringLiteral("BibleLnd");
// Below this much free space a copy is measured first.
constexpr int64_t kMeasureNoteSetsBelowKB = 200 * 1024;
constexpr int64_t kMeasureStoriesBelowKB = 10 * 1024;
// The audio Bible needs this much free space.
constexpr int64_t kAudioBibleKB = 350 * 1024;
// Files are counted in clusters of this size while measuring.
constexpr int64_t kClusterBytes = 32768;

QString FirstWord(const QString& item) {
  return item.section(QLatin1Char(' '), 0, 0);
}

// The files of a folder (plain files only), sorted.
QFileInfoList FilesOf(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

// Both target and CDPath need their trailing separator here, as the folder name is appended
// directly. The stories are left out once the target has their folder, and the audio Bible once it
// is on the hard disk.
QStringList CopyCDItems(const QString& target, const QString& storiesItem, const QString& audioItem) {
  QStringList items;
  if (BibleCtl && !CDPath.isEmpty()) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (uint8_t kind : std::initializer_list<uint8_t>{NTS, VSN, TPC, GRK, HEB, IMG}) {
      for (int32_t ptr = 0; ptr < BibleCtl->ModuleTypeCount(kind); ++ptr) {
        if (!BibleCtl->ModuleOnCDRom(kind, ptr) || IsInstallationModule(BibleCtl->Name(kind, ptr))) continue;
        items << BibleCtl->Title(kind, ptr);
      }
    }
  }
  if (!CDPath.isEmpty() && Directory_Exists(CDPath + kStoriesFolder) &&
      !Directory_Exists(target + kStoriesFolder)) {
    items << storiesItem;
  }
  if (!audioItem.isEmpty() && !IsAudioBibleOnHardDrive() && IsAudioBibleOnCDDrive()) items << audioItem;
  std::sort(items.begin(), items.end(),
            [](const QString& a, const QString& b) { return SysCompareText(a, b) < 0; });
  return items;
}

TMediumCopy::TMediumCopy(const QString& target, const TCopyCDTexts& texts, Callbacks callbacks)
    : target_(MakePath(target)), texts_(texts), callbacks_(std::move(callbacks)) {}

int64_t TMediumCopy::FreeKB() const {
  return callbacks_.freeKB ? callbacks_.freeKB(target_) : FreeHardDriveSpace(target_);
}

void TMediumCopy::ShowFreeSpace() {
  if (callbacks_.status) {
    callbacks_.status(texts_.freeLead + QLatin1Char(' ') + QString::number(FreeKB() / 1024) +
                      QStringLiteral(" MB"));
  }
}

bool TMediumCopy::CopyItem(const QString& item) {
  if (item == texts_.storiesItem) return CopyStories();
  // An empty audioItem means there is no audio entry; without the first test an empty item would
  // match it.
  if (!texts_.audioItem.isEmpty() && item == texts_.audioItem) return CopyAudioBible();
  if (!BibleCtl) return false;
  const QString abbreviation = FirstWord(item);
  uint8_t noteType = ntUndefined;
  int32_t radix = 0;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindActiveModule(abbreviation)) return false;
    noteType = BibleCtl->GetModuleNoteType();
    radix = BibleCtl->GetModuleRadix();
  }
  // Picks the numbered folders to try, as step and limit: 3 and 6 give 0, 3 and 6, while 2 and 28
  // give the even numbers up to 28. Topics try each number from 0 to 30, or every third one with
  // radix 4. A type not listed fails without a message.
  switch (noteType) {
    case GRK:
    case HEB:
      return CopyModule(abbreviation, 3, 6, kErrorCopyingLexicon);
    case TPC:
      return CopyModule(abbreviation, radix == 4 ? 3 : 1, 30, kErrorCopyingTopicsBooks);
    case IMG:
      return CopyModule(abbreviation, 2, 28, kErrorCopyingImages);
    case NTS:
      return CopyModule(abbreviation, 3, 30, kErrorCopyingNoteSet);
    case VSN:
    case 14:
    case ntUndefined:
      return CopyModule(abbreviation, 3, 30, kErrorCopyingBibleVersion);
    default:
      return false;
  }
}

bool TMediumCopy::CopyDir(const QString& source, const QString& target) {
  const QFileInfoList files = FilesOf(source);
  if (measure_) {
    for (const QFileInfo& file : files) {
      // Rounds each size up to whole clusters of 32 KB: 40000 bytes become 2 clusters and take 64
      // KB, while an empty file takes none. With just 64 KB free that file is refused, since the
      // test below stops at 0 as well.
      freeKB_ -= (file.size() + kClusterBytes - 1) / kClusterBytes * (kClusterBytes / 1024);
      if (callbacks_.status)
        callbacks_.status(texts_.freeLead + QLatin1Char(' ') + QString::number(freeKB_) +
                          QStringLiteral(" KB"));
      if (callbacks_.pump) callbacks_.pump();
      if (freeKB_ <= 0) return false;
    }
    return true;
  }
  if (!QDir().mkpath(target)) return false;
  bool result = true;
  for (const QFileInfo& file : files) {
    ShowFreeSpace();
    if (callbacks_.status)
      callbacks_.status(texts_.copyingLead + QLatin1Char(' ') + MakePath(target) + file.fileName());
    if (callbacks_.pump) callbacks_.pump();
    // Tested after pump, so a request that arrives there stops the copy before the next file.
    if (exitRequested) {
      result = false;
      break;
    }
    if (!FileCopy(file.filePath(), MakePath(target) + file.fileName())) {
      (void)ErrMsgRtn(kErrorCopyingFile, file.filePath());
      result = false;
      break;
    }
  }
  // The folder was made before the first file, so an empty source or an early stop would otherwise
  // leave it behind empty.
  if (Directory_Exists(target) && DirectoryEmpty(target)) (void)DirectoryDelete(target, true);
  return result;
}

// Works in both modes, with freeKB_ falling across all subfolders. When copying, a folder that
// holds only subfolders is removed by CopyDir as empty, and mkpath makes it again for the first
// subfolder. Linked folders are not followed.
bool TMediumCopy::CopyTree(const QString& source, const QString& target) {
  if (!CopyDir(source, target)) return false;
  for (const QFileInfo& folder :
       QDir(source).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    if (!CopyTree(folder.filePath(), MakePath(target) + folder.fileName())) return false;
  }
  return true;
}

bool TMediumCopy::CopyModule(const QString& abbreviation, int step, int limit, int errorId) {
  if (!BibleCtl) return false;
  QString path;
  uint8_t dbCode = 0;
  uint8_t noteType = ntUndefined;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindActiveModule(abbreviation)) return false;
    // QFileInfo can split the path only without its trailing separator: D:/Data/KJV gives the
    // source D:/Data/ and the name KJV, where D:/Data/KJV/ would give an empty name.
    path = UnMakePath(BibleCtl->GetModulePath());
    dbCode = BibleCtl->GetModuleDBCode();
    noteType = BibleCtl->GetModuleNoteType();
  }
  const QString source = MakePath(QFileInfo(path).path());
  const QString name = QFileInfo(path).fileName();
  QStringList numbered;
  for (int k = 0; k <= limit; k += std::max(step, 1)) numbered << CreateNoteDirectory(name, k);

  measure_ = false;
  freeKB_ = FreeKB();
  if (dbCode == 0) {
    if (freeKB_ < kMeasureNoteSetsBelowKB) {
      measure_ = true;
      bool room = true;
      // The count in freeKB_ carries over from folder to folder, so the whole set is weighed; the
      // first folder that does not fit ends the measuring.
      for (const QString& folder : numbered) room = room && CopyDir(source + folder, target_ + folder);
      measure_ = false;
      if (!room) {
        (void)ErrMsgRtn(kErrorOutOfDiskSpace, abbreviation);
        return false;
      }
    }
    QStringList copied;
    bool result = true;
    for (const QString& folder : numbered) {
      if (!Directory_Exists(source + folder)) continue;
      // Noted before copying, so that a folder broken off half way is deleted as well.
      copied << target_ + folder;
      if (!CopyDir(source + folder, target_ + folder)) {
        result = false;
        break;
      }
    }
    if (copied.isEmpty()) {
      // A medium taken out, or a module without its folders: nothing to
      // point the catalogue at.
      (void)ErrMsgRtn(errorId, source + name);
      return false;
    }
    // Note sets also need their .Map file, which lies beside the numbered folders; if it cannot be
    // copied, the folders are removed again.
    if (result && noteType == NTS) {
      if (!FileCopy(path + QStringLiteral(".Map"), target_ + name + QStringLiteral(".Map"))) {
        (void)ErrMsgRtn(kErrorMissingNoteMapFile, source + name + QStringLiteral(".Map"));
        result = false;
      }
    }
    if (!result) {
      // No half note set is left behind.
      for (const QString& folder : copied) (void)DirectoryDeleteTree(folder, true);
      return false;
    }
  } else {
    if (FilesOf(source + name).isEmpty()) {
      // The medium was taken out: an empty copy would leave the catalogue
      // pointing at nothing.
      (void)ErrMsgRtn(errorId, source + name);
      return false;
    }
    for (const QString& folder : numbered) {
      if (Directory_Exists(target_ + folder)) (void)DirectoryDeleteTree(target_ + folder, true);
    }
    // Compiled modules are measured on every copy, however much space is free.
    measure_ = true;
    const bool room = CopyDir(source + name, target_ + name);
    measure_ = false;
    if (!room) {
      (void)ErrMsgRtn(errorId, abbreviation);
      return false;
    }
    if (!CopyDir(source + name, target_ + name)) {
      // A stop the user asked for gets no message here, but the partial copy is still removed.
      if (!exitRequested) (void)ErrMsgRtn(errorId, abbreviation);
      // No half module is left behind.
      (void)DirectoryDeleteTree(target_ + name, true);
      return false;
    }
  }
  // Looks the module up afresh, since the first cursor ended before the copy. The failures above
  // return earlier, so the catalogue then still names the source.
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindActiveModule(abbreviation)) return false;
  BibleCtl->SetModulePath(target_ + name);
  return true;
}

bool TMediumCopy::CopyStories() {
  const QString source = CDPath + kStoriesFolder;
  const QString target = target_ + kStoriesFolder;
  if (!Directory_Exists(source)) {
    (void)ErrMsgRtn(kErrorCopyingBibleStories, source);
    return false;
  }
  freeKB_ = FreeKB();
  // With 10 MB or more free the stories are copied unmeasured. After measuring, measure_ has to be
  // cleared, or the second CopyTree would only count again.
  if (freeKB_ < kMeasureStoriesBelowKB) {
    measure_ = true;
    const bool room = CopyTree(source, target);
    measure_ = false;
    if (!room) {
      (void)ErrMsgRtn(kErrorCopyingBibleStories);
      return false;
    }
  }
  if (!CopyTree(source, target)) {
    if (!exitRequested) (void)ErrMsgRtn(kErrorCopyingBibleStories);
    (void)DirectoryDeleteTree(target, true);
    return false;
  }
  SetBibleLandPath();
  return true;
}

bool TMediumCopy::CopyAudioBible() {
  const int64_t freeKB = FreeKB();
  // 350 MB are 358400 KB: with one KB less the copy is refused, and the message shows 349 MB
  // because the division rounds down.
  if (freeKB < kAudioBibleKB) {
    (void)ErrMsgRtn(kErrorCopyingAudioBible, texts_.freeLead + QLatin1Char(' ') +
                                                 QString::number(freeKB / 1024) + QStringLiteral(" MB"));
    return false;
  }
  if (!CopyAudioBibleToHardDrive(callbacks_.status)) {
    (void)ErrMsgRtn(kErrorCopyingAudioBibleError);
    return false;
  }
  return true;
}
