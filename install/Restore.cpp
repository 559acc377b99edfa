#include "install/Restore.h"

#include <QDir>
#include <QFileInfo>

#include "bookkeeping/BkSelect.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "install/ArcRestore.h"
#include "install/SpellArchive.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "modules/NoteMaps.h"
#include "modules/NotesCtl.h"
#include "platform/PathResolver.h"

namespace {

bool IsInstallationArchive(const QString& name) {
  for (const char* fixed : {"install.801", "Common.801", "betaeng.801"}) {
    if (name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0) return true;
  }
  return name.startsWith(QLatin1String("Lang"), Qt::CaseInsensitive);
}

bool IsObsoleteArchive(const QString& name) {
  for (const char* prefix : {"topics", "3topics", "4topics", "greek", "hebrew"}) {
    if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
  }
  return false;
}

// The catalogue codes of note-style kinds.
uint8_t ModuleCodeOfNoteType(uint8_t noteType) {
  switch (noteType) {
    case GRK:
      return 2;
    case HEB:
      return 3;
    case TPC:
      return 5;
    default:
      return 6;
  }
}

void RegisterNoteSet(const QString& name, uint8_t noteType, const QString& path) {
  BibleCtl->SetModuleCode(ModuleCodeOfNoteType(noteType));
  BibleCtl->SetModuleCodePage(0);
  BibleCtl->SetModuleDBCode(0);
  BibleCtl->SetModuleIndex(0);
  BibleCtl->SetModuleLanguageCode(0);
  // The generated topic file is made again from the restored notes.
  (void)FileDelete(BibleCtl->GetModuleNoteControlPath() + QStringLiteral("t02999"));
  TNoteControl record;
  InitNotesCtl(record);
  record.ModuleAbr = name;
  if (LoadNotesCtl(BibleCtl->GetModuleNoteControlFile(noteType), record) &&
      BibleCtl->AddModuleFromNoteControlData(record, path) && BibleCtl->FindModule(name)) {
    // The first dictionary the user has becomes the default one.
    if (BibleCtl->GetModuleCode() == mcDictionary && BibleCtl->DefaultDictionary() < 0) {
      BibleCtl->SetDefaultDictionary(BibleCtl->GetModuleNotePtr());
    }
  }
  // Note sets are kept in the user data folder, not in the program's or the
  // shared one.
  if (!BibleCtl->FindModule(name)) return;
  const QString modulePath = BibleCtl->GetModulePath();
  const bool elsewhere = (IsOnHardDrive(modulePath) && CompareFileName(HDPath, UDPath) != 0) ||
                         (IsOnSharedHardDrive(modulePath) && CompareFileName(SDPath, UDPath) != 0);
  if (elsewhere && !UDPath.isEmpty() && !MoveTextFileToUserDirectory(name, noteType, UDPath)) {
    StartupLog(QStringLiteral("Restore: note set not moved into the user folder: ") + name);
  }
}

// A spelling folder is restored whole in its place; its sound-code files
// are removed first, as they are made again from the restored word lists.
bool RestoreSpellingArchive(const QString& firstVolume, const TArcReader::TNextVolumePrompt& nextVolume,
                            QStringList* volumes, const TArcReader::TVolumeOpened& opened) {
  const QString folder = SpellingArchiveFolder(QFileInfo(firstVolume).completeBaseName());
  if (folder.isEmpty()) return false;
  QStringList names;
  GetFileNames(folder + QStringLiteral("*.Ctl"), names);
  for (const QString& file : names) (void)FileDelete(folder + file);
  TRestoreOptions options;
  options.folder = folder;
  options.nextVolume = nextVolume;
  options.volumeOpened = opened;
  const TRestoreResult result = RestoreArchive(firstVolume, options);
  if (volumes != nullptr) *volumes = result.volumes;
  if (!SDPath.isEmpty()) ReconfigureSharedPath();
  // The restored word lists get their sound codes again.
  if (result.ok) (void)UpdateSystemDictionaries();
  return result.ok;
}

// A bookkeeping client goes back into its folder in the accounting folder
// (else the user data folder), named after the archive; it is no module.
bool RestoreClientArchive(const QString& firstVolume, const QString& clientName,
                          const TArcReader::TNextVolumePrompt& nextVolume, QStringList* volumes,
                          const TArcReader::TVolumeOpened& opened) {
  const QString notePath = AccountingPath.isEmpty() ? UDPath : AccountingPath;
  if (notePath.isEmpty() || clientName.isEmpty()) return false;
  TRestoreOptions options;
  options.folder = notePath + clientName + QStringLiteral(".acc");
  options.nextVolume = nextVolume;
  options.volumeOpened = opened;
  const TRestoreResult result = RestoreArchive(firstVolume, options);
  if (volumes != nullptr) *volumes = result.volumes;
  return result.ok;
}

}  // namespace

QStringList RestorableArchives(const QString& folder, bool developer) {
  // A program medium with the current topics module makes the older topic
  // and lexicon archives obsolete.
  const bool newTopics =
      !CDPath.isEmpty() && File_Exists(CDPath + QStringLiteral("bible") + PathDelimiter +
                                       QStringLiteral("tpceng") + PathDelimiter + QStringLiteral("Text.Dat"));
  QStringList archives;
  for (const QString& name : QDir(Platform::ResolvePath(folder)).entryList(QDir::Files, QDir::Name)) {
    if (name.startsWith(u'.') || name.startsWith(u'&') || !ModuleArchive::IsFirstVolumeName(name)) continue;
    if (!developer && IsInstallationArchive(name)) continue;
    if (newTopics && IsObsoleteArchive(name)) {
      (void)ErrMsgRtn(kErrorObsoleteModule, name);
      continue;
    }
    archives << name;
  }
  return archives;
}

QString RestoreReplacedTitle(const QString& firstVolume) {
  const QString name = QFileInfo(firstVolume).completeBaseName();
  const auto holdsFiles = [](const QString& folder) {
    return !folder.isEmpty() &&
           !QDir(Platform::ResolvePath(folder)).isEmpty(QDir::Files | QDir::NoDotAndDotDot);
  };
  const QString title = GetModuleTitle(firstVolume);
  if (IsSpellingArchive(name)) return holdsFiles(SpellingArchiveFolder(name)) ? title : QString();
  const QString titleWord = title.section(u' ', 0, 0, QString::SectionSkipEmpty);
  if (titleWord.startsWith(u'$')) {
    const QString notePath = AccountingPath.isEmpty() ? UDPath : AccountingPath;
    return !notePath.isEmpty() && holdsFiles(notePath + titleWord.mid(1) + QStringLiteral(".acc"))
               ? title
               : QString();
  }
  if (!BibleCtl) return {};
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(name)) return {};
  return BibleCtl->Title(ntUndefined, -1);
}

void RegisterRestoredModule(const QString& name, uint8_t noteType, const QString& notePath,
                            bool installMode) {
  if (!BibleCtl || name.startsWith(u'&') || IsSpellingArchive(name)) return;
  // Audio archives are of no use where nothing plays them.
  if (!AudioCanPlay() && name.startsWith(QLatin1String("Audio"), Qt::CaseInsensitive)) return;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->AddModuleWithNoteType(name, noteType)) return;
    const QString path = notePath + name;
    BibleCtl->SetModulePath(path);
    BibleCtl->SetModuleSelected(true);
    if (noteType == VSN) {
      if (!UpDateConfiguration(name, installMode ? 0 : 1))
        StartupLog(QStringLiteral("Restore: no module header in ") + path);
    } else if (noteType == IMG) {
      BibleCtl->SetModuleCode(10);
      BibleCtl->SetModuleCodePage(0);
      BibleCtl->SetModuleDBCode(1);
      BibleCtl->SetModuleIndex(0);
      BibleCtl->SetModuleLanguageCode(0);
    } else {
      RegisterNoteSet(name, noteType, path);
    }
  }
  AddWindowTabModule(name, false);
  (void)BibleCtl->FileSave(UDPath);
}

bool RestoreModuleArchive(const QString& firstVolume, const TArcReader::TNextVolumePrompt& nextVolume,
                          QStringList* volumes, const TArcReader::TVolumeOpened& opened) {
  const QString name = QFileInfo(firstVolume).completeBaseName();
  if (IsQuietTimeModuleInstalled(name)) {
    StartupLog(QStringLiteral("Zazuv Avaz Module Already installed. Not restored."));
    return false;
  }
  if (IsSpellingArchive(name)) return RestoreSpellingArchive(firstVolume, nextVolume, volumes, opened);
  const QString titleWord = GetModuleTitle(firstVolume).section(u' ', 0, 0, QString::SectionSkipEmpty);
  if (titleWord.startsWith(u'$'))
    return RestoreClientArchive(firstVolume, titleWord.mid(1), nextVolume, volumes, opened);
  QString notePath = SDPath;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(name)) {
      const QString path = UnMakePath(BibleCtl->GetModulePath());
      if (!path.isEmpty() && path != QLatin1String("*")) notePath = MakePath(QFileInfo(path).path());
    }
  }
  // Which kind it is shows in its first entry; note sets never go into the
  // shared data folder.
  TArcReader probe;
  TArchive first;
  if (!probe.Open(firstVolume) || !probe.NextEntry(first)) {
    (void)ErrMsgRtn(kErrorDamagedBackupArchive, firstVolume);
    return false;
  }
  const uint8_t noteType = probe.NoteType();
  if (noteType != VSN && CompareFileName(notePath, SDPath) == 0 && !UDPath.isEmpty()) notePath = UDPath;
  if (notePath.isEmpty()) notePath = UDPath;
  TRestoreOptions options;
  options.folder = notePath + name;
  options.notePath = notePath;
  options.nextVolume = nextVolume;
  options.volumeOpened = opened;
  // Notes waiting in the note buffer are written before the restore
  // replaces their files, not over the restored ones afterwards.
  if (noteType == NTS) (void)NoteTextFlushNoteBufferAndReset();
  const TRestoreResult result = RestoreArchive(firstVolume, options);
  StartupLog(QStringLiteral("TRestr.ArcLoad: NotePath: <") + notePath + QStringLiteral("> SDPath: <") +
             SDPath + QStringLiteral("> ArcName: ") + name);
  if (volumes != nullptr) *volumes = result.volumes;
  if (!result.ok) return false;
  if (noteType == VSN) {
    // The note map is made again when needed; the module's fonts are staged
    // for the user's font folder.
    (void)FileDelete(options.folder + PathDelimiter + name + QStringLiteral(".Map"));
    (void)FontLoad(options.folder);
  }
  if (noteType == NTS) {
    // The verse map tells the windows which verses have notes: it is made
    // from the notes restored, and the maps in memory are read again.
    try {
      BldNoteMap(name, first.SubIndex(), {}, notePath);
    } catch (const SystemError& error) {
      SignalContinue(error.Message());
    }
    NoteMapClear();
  }
  RegisterRestoredModule(name, noteType, notePath, false);
  BuildSystemDictionaryAndLibraryForModule(name);
  if (!SDPath.isEmpty()) ReconfigureSharedPath();
  return true;
}
