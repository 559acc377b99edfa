/*
 * Offers what can be backed up and turns the chosen line into an archive. BackupSelectModules
 * builds the lines, and the chosen one comes back as the item of a TBackupRun, where RunBackup
 * matches its text again as a spelling archive, a bookkeeping client or a catalogue module.
 * BackupFolder then stores a whole folder, or BackupNoteSet the numbered note folders a range
 * reaches. Both drive a TArcWriter through Begin, then Add, then Finish, which ends the archive,
 * removes a failed one and reports.
 */
#include "install/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bookkeeping/BkSelect.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "install/ArcWriter.h"
#include "install/SpellArchive.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/DLLHT.h"
#include "platform/PathResolver.h"

namespace {

// Verses are counted from 1 through the whole Bible. The three numbers depend on each other: 31102
// - 23146 + 1 = 7957. NoteRange shifts by them, so a change to one needs the others.
constexpr int32_t kMatthew1v1 = 23146;
constexpr int32_t kBibleVerses = 31102;
constexpr int32_t kNewTestamentVerses = 7957;
constexpr int kControlFileNumber = 3000;

struct TChosenModule {
  QString abbreviation;
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;
  // Zero sends a note-style module to BackupNoteSet; with another value RunBackup archives the
  // folder in `path` whole.
  uint8_t dbCode = 0;
  QString path;
  QString title;
  // BackupNoteSet rounds the low end of a range down to a multiple of this; the value 4 also makes
  // it visit each folder number instead of every third.
  int32_t radix = 50;
  int32_t span = 3000;
};

// Looks the module up by the first word of a list line, as written and then without its '&'. Gives
// nullopt without a message when there is no catalogue or no match; RunBackup does the reporting.
std::optional<TChosenModule> ChosenModule(const QString& item) {
  if (!BibleCtl) return std::nullopt;
  QString name = item.section(u' ', 0, 0, QString::SectionSkipEmpty);
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(name)) {
    name.remove(u'&');
    if (!BibleCtl->FindModule(name)) return std::nullopt;
  }
  TChosenModule module;
  module.abbreviation = BibleCtl->GetModuleAbr();
  module.noteType = BibleCtl->GetModuleNoteType();
  module.notePtr = BibleCtl->GetModuleNotePtr();
  module.dbCode = BibleCtl->GetModuleDBCode();
  module.path = BibleCtl->GetModulePath();
  // Both are divisors in BackupNoteSet, so a zero or negative catalogue value becomes 1.
  module.radix = std::max(BibleCtl->GetModuleRadix(), 1);
  module.span = std::max(BibleCtl->GetModuleSpan(), 1);
  module.title = module.abbreviation.startsWith(u'&') ? module.abbreviation
                                                      : BibleCtl->Title(module.noteType, module.notePtr);
  return module;
}

TArcWriterOptions WriterOptions(const TBackupRun& run, const QString& folder) {
  TArcWriterOptions options;
  options.volumeSize = run.format == bfInternet ? ModuleArchiveFormat::kInternetVolumeSize
                                                : ModuleArchiveFormat::kDiskVolumeSize;
  options.compress = run.format == bfCompressOn && Userlevel(1);
  // The empty test matters: a string contains the empty string, so an unset CDPath would put the
  // mark on the entries of every backup.
  options.developerMark = Userlevel(1) || (!CDPath.isEmpty() && folder.contains(CDPath, Qt::CaseInsensitive));
  options.blankDisk = run.blankDisk;
  options.freeSpace = run.freeSpace;
  return options;
}

// A refused blank disk leaves no error message in the writer, so such a run ends with False and
// nothing shown.
void ReportWriter(const TArcWriter& writer) {
  if (!writer.ErrorMessage().isEmpty()) {
    (void)ErrMsgRtn(MessageIdForName(writer.ErrorMessage()), writer.ErrorDetail());
  }
}

// The volumes of a backup not finished are removed: the restore dialog
// would list them and then ask for a last volume that never comes.
bool Finish(TArcWriter& writer, bool ok, QStringList* volumes) {
  // End stands first so that it runs even after a failed Add: it closes the volume still open,
  // which has to happen before the files are removed below.
  ok = writer.End() && ok;
  if (volumes != nullptr) *volumes = writer.Volumes();
  if (!ok) {
    for (const QString& volume : writer.Volumes()) (void)QFile::remove(volume);
  }
  ReportWriter(writer);
  return ok;
}

// A whole folder: every file but backup copies.
bool BackupFolder(const QString& folder, const QString& baseName, const QString& title, const TBackupRun& run,
                  QStringList* volumes, bool spelling = false) {
  const QString local = Platform::ResolvePath(folder);
  TArcWriter writer(run.targetFolder, baseName, title, WriterOptions(run, local));
  // Old volumes go before the first Add. If an earlier archive had .101, .102 and .803 and the new
  // one needs a single .801, the old three would otherwise stay beside it.
  writer.Begin();
  bool ok = true;
  for (const QString& name : QDir(local).entryList(QDir::Files, QDir::Name)) {
    if (name.startsWith(u'.') || IsBackupFileName(name) || (spelling && IsSoundCodeFile(name))) continue;
    if (run.progress) run.progress(name);
    if (!writer.Add(local + QLatin1Char('/') + name, VSN)) {
      ok = false;
      break;
    }
  }
  return Finish(writer, ok, volumes);
}

// The note range of the run in the module's numbering; nullopt (reported)
// when it does not parse.
std::optional<std::pair<int32_t, int32_t>> NoteRange(const TChosenModule& module, const QString& rangeText) {
  QString text = rangeText.trimmed();
  if (text.isEmpty()) {
    switch (module.noteType) {
      case HEB:
        text = QStringLiteral("1 - 8853");
        break;
      case GRK:
        text = QStringLiteral("1 - 5999");
        break;
      case TPC:
        text = QStringLiteral("0 - 99997");
        break;
      default:
        text = QStringLiteral("ge - re");
        break;
    }
  }
  const bool notes = module.noteType == NTS;
  const int error = module.noteType == TPC ? kErrorInvalidTopicRange
                    : notes                ? kErrorInvalidModuleRange
                                           : kErrorInvalidDefinitionRange;
  int32_t low = 0, high = 0;
  const int32_t result = notes ? GetRange(VSN, BibleCtl->GetModuleDefault(VSN), text, low, high)
                               : GetRange(module.noteType, module.notePtr, text, low, high);
  if (result != 0) {
    (void)ErrMsgRtn(error, text);
    return std::nullopt;
  }
  if (module.noteType == GRK) high = std::min(high, 5999);
  // The whole 1 - 31102 is the same set of numbers in either order and needs no shift. Another
  // range must lie on one side of 23146, because across it the shifted numbers would fall into two
  // pieces that one low and high cannot express.
  if (notes && !(low == 1 && high == kBibleVerses)) {
    // Note keys put the New Testament first.
    if (low < kMatthew1v1 && high >= kMatthew1v1) {
      (void)ErrMsgRtn(error, text);
      return std::nullopt;
    }
    // Verse 23146 becomes 1 and 31102 becomes 7957; verse 1 becomes 7958 and 23145 becomes 31102.
    const int32_t shift = low >= kMatthew1v1 ? -(kMatthew1v1 - 1) : kNewTestamentVerses;
    low += shift;
    high += shift;
  }
  return std::pair{low, high};
}

bool IsKindLetter(QChar c, QChar kindLetter) {
  return c.toUpper() == kindLetter.toUpper();
}

// The note-file name filter of topics and notes archives.
bool PassesNameFilter(const QString& name, uint8_t noteType) {
  if (name.compare(QLatin1String("Replace.Lst"), Qt::CaseInsensitive) == 0) return true;
  if (noteType == NTS && (name.endsWith(QLatin1String(".Def"), Qt::CaseInsensitive) || IsTTFont(name)))
    return true;
  const QChar kindLetter = noteType == TPC ? u'T' : u'V';
  if (name.size() < 6 || IsBackupFileName(name)) return false;
  const QChar first = name[0].toUpper();
  if (first != u'I' && first != u'M' && !IsKindLetter(first, kindLetter)) return false;
  for (int i = 1; i < 6; ++i) {
    if (!name[i].isDigit()) return false;
  }
  // For notes v00001 passes and v00001x does not; a name beginning with i or m may go on after its
  // five digits.
  return !IsKindLetter(first, kindLetter) || name.size() == 6;
}

bool TakesNoteFile(const QString& name, const TChosenModule& module, int folderNumber, int32_t low,
                   int32_t high) {
  bool numeric = false;
  int number = name.mid(1).toInt(&numeric);
  // toInt gives 0 on failure, and a topic range can start at 0; -1 keeps a name without a number
  // out of it.
  if (!numeric) number = -1;
  // Number 3000 in folder 00 is the control file and goes along whatever the range; in another
  // folder it is an ordinary note and must be in range.
  const bool control = folderNumber == 0 && number == kControlFileNumber;
  const bool inRange = number >= low && number <= high;
  const bool listFile = QStringLiteral("FILMR").contains(name.left(1).toUpper());
  switch (module.noteType) {
    case GRK:
    case HEB: {
      const QChar letter = module.noteType == GRK ? u'g' : u'h';
      return name.size() == 6 && IsKindLetter(name[0], letter) && (inRange || control);
    }
    case TPC:
      return QFileInfo(name).completeBaseName().size() == 6 && PassesNameFilter(name, TPC) &&
             name != QLatin1String("t02999") && (inRange || control || listFile);
    default:
      return PassesNameFilter(name, NTS) &&
             (inRange || control || listFile || name.endsWith(QLatin1String(".Def"), Qt::CaseInsensitive) ||
              IsTTFont(name));
  }
}

// A module kept as note files: the numbered folders the range reaches.
bool BackupNoteSet(const TChosenModule& module, const TBackupRun& run, QStringList* volumes) {
  const auto range = NoteRange(module, run.range);
  if (!range) return false;
  // With radix 50 a range from 120 starts at 100, so a file numbered 100 is taken as well. The
  // high end is not rounded.
  const int32_t low = range->first / module.radix * module.radix;
  const int32_t high = range->second;
  // The numbered folders lie beside the module's path, named after it.
  const QString base = MakePath(QFileInfo(UnMakePath(module.path)).path()) + module.abbreviation;
  // For high 8853 and span 3000, 8853 / 3000 is 2, and times 3 gives 6: folders 00, 03 and 06 are
  // read. NoteFolderName uses the same formula for spans from 1000 up when restoring, so the two
  // must stay in step.
  const int lastFolder = high / module.span * std::max(module.span / 1000, 1);
  const int step = module.radix == 4 ? 1 : 3;
  const QString baseName = QString(module.abbreviation).remove(u'&');
  TArcWriter writer(run.targetFolder, baseName, module.title, WriterOptions(run, base));
  writer.Begin();
  bool ok = true;
  // Starts at 00 even for a high range, because the control file lies there. The inner break
  // leaves only the file loop; `ok` in the condition stops the folders.
  for (int folderNumber = 0; ok && folderNumber <= lastFolder; folderNumber += step) {
    const QString folder =
        Platform::ResolvePath(base + QStringLiteral("%1").arg(folderNumber, 2, 10, QLatin1Char('0')));
    QStringList taken;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
      if (name.startsWith(u'.') || IsBackupFileName(name)) continue;
      if (!TakesNoteFile(name, module, folderNumber, low, high)) continue;
      // The notes control file of folder 00 goes first: a reader puts the
      // first entry of that name into folder 00 and a later one (the first
      // notes of folder 03 have the same name) where its number says.
      if (folderNumber == 0 && name.mid(1).toInt() == kControlFileNumber) {
        taken.prepend(name);
      } else {
        taken << name;
      }
    }
    for (const QString& name : taken) {
      if (run.progress) run.progress(name);
      if (!writer.Add(folder + QLatin1Char('/') + name, module.noteType,
                      static_cast<uint8_t>(module.radix))) {
        ok = false;
        break;
      }
    }
  }
  return Finish(writer, ok, volumes);
}

// The bookkeeping clients of the accounting and the user data folder, as
// listed ("$Smith - Smith Holdings"), parallel to their folders.
QStringList BackupClients(QStringList& folders) {
  // `folders` must arrive empty: `titles` starts empty, and the loop below pairs the two lists by
  // index.
  QStringList titles;
  GetAccountClients(AccountingPath, folders, titles);
  GetAccountClients(UDPath, folders, titles);
  QStringList entries;
  for (qsizetype i = 0; i < folders.size(); ++i) {
    QString name = QFileInfo(UnMakePath(folders[i])).fileName();
    name.chop(4);  // ".acc"
    entries << QLatin1Char('$') + name + QStringLiteral(" - ") + titles[i];
  }
  return entries;
}

// A folder backups can be put below: absolute and not the root.
bool IsUsableBase(const QString& folder) {
  return IsAbsolutePath(folder) && !QDir(Platform::FromStoredPath(folder)).isRoot();
}

bool IsNoteStyle(uint8_t noteType) {
  return noteType == GRK || noteType == HEB || noteType == TPC || noteType == NTS;
}

}  // namespace

// Both sides are resolved and cleaned, so a trailing delimiter makes no difference. A folder below
// one of the two does not match.
bool IsInstalledFromAtStart(const QString& folder) {
  const QString cleaned = QDir::cleanPath(Platform::ResolvePath(folder));
  for (const QString& queued : {UDPath, HDPath}) {
    if (!queued.isEmpty() && CompareFileName(cleaned, QDir::cleanPath(Platform::ResolvePath(queued))) == 0)
      return true;
  }
  return false;
}

QString BackupDefaultFolder() {
  // A remembered folder that depends on the current folder is no place to
  // return to: the current folder changes as the program runs.
  TMdiLink* main = MdiForm();
  if (main != nullptr) {
    const auto it = main->FDefaultDirectory.find(kBackupFolderSlot);
    if (it != main->FDefaultDirectory.end() && IsAbsolutePath(it->second)) return it->second;
  }
  // Not the user data folder itself: archives there are installed, and
  // removed, by the next start. A user data folder not known, relative or
  // the root of the file system gives no base; the one the system gives
  // the program folder does.
  QString base = UDPath;
  if (!IsUsableBase(base)) base = SystemUserDataFolder(HDPath);
  if (!IsUsableBase(base)) base = MakePath(QDir::homePath());
  const QString backups = base + QStringLiteral("Backups") + PathDelimiter;
  (void)MakeDir(backups);
  // Returned even when the folder could not be made; RunBackup tests the target with
  // Directory_Exists before it writes.
  return backups;
}

// The lines are also the keys for RunBackup: clients are found again by the whole text, spelling
// archives and modules by the first word. A change of format here has to be followed there.
QStringList BackupSelectModules(bool textModulesOnly, bool systemToolsVisible,
                                const QStringList& spellingEntries) {
  QStringList items;
  QStringList clientFolders;
  items << BackupClients(clientFolders);
  if (SpellSystemDictionaryPresent()) {
    for (const QString& entry : spellingEntries) {
      if (IsSpellingArchive(entry.section(u' ', 0, 0, QString::SectionSkipEmpty))) items << entry;
    }
  }
  if (!BibleCtl) {
    items.sort(Qt::CaseInsensitive);
    return items;
  }
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const uint8_t noteType : {NTS, TPC, GRK, HEB, VSN}) {
    for (int32_t index = 0; BibleCtl->FindModuleType(noteType, index); ++index) {
      const QString abbreviation = BibleCtl->GetModuleAbr();
      // Only VSN modules have to be selected to appear; unselected ones whose names begin with
      // lang, install or beta come in when system tools are visible. The other kinds are listed
      // either way.
      if (noteType == VSN && !BibleCtl->GetModuleSelected()) {
        const bool systemEntry = abbreviation.startsWith(QLatin1String("lang"), Qt::CaseInsensitive) ||
                                 abbreviation.startsWith(QLatin1String("install"), Qt::CaseInsensitive) ||
                                 abbreviation.startsWith(QLatin1String("beta"), Qt::CaseInsensitive);
        if (!(systemEntry && systemToolsVisible)) continue;
      }
      if (textModulesOnly && BibleCtl->GetModuleDBCode() != 0) continue;
      items << BibleCtl->Title(noteType, index);
    }
  }
  items.sort(Qt::CaseInsensitive);
  return items;
}

// Must make the same test as the BackupNoteSet branch of RunBackup, the one place where the range
// is used.
bool BackupTakesRange(const QString& item) {
  const auto module = ChosenModule(item);
  return module && IsNoteStyle(module->noteType) && module->dbCode == 0;
}

bool RunBackup(const TBackupRun& run, QStringList* volumes) {
  const QString firstWord = run.item.section(u' ', 0, 0, QString::SectionSkipEmpty);
  if (IsSpellingArchive(firstWord) && Directory_Exists(run.targetFolder)) {
    return BackupFolder(SpellingArchiveFolder(firstWord), firstWord, run.item, run, volumes, true);
  }
  if (run.item.startsWith(u'$') && Directory_Exists(run.targetFolder)) {
    QStringList folders;
    // The clients are listed afresh. One that is gone since the line was offered gives -1, and the
    // item falls through to the catalogue lookup, which reports it if nothing matches.
    const qsizetype client = BackupClients(folders).indexOf(run.item);
    if (client >= 0) return BackupFolder(folders[client], firstWord.mid(1), run.item, run, volumes);
  }
  const auto module = ChosenModule(run.item);
  if (!module) {
    (void)ErrMsgRtn(kErrorBackupSetNotSpecified, run.item);
    return false;
  }
  if (!Directory_Exists(run.targetFolder)) {
    (void)ErrMsgRtn(kErrorBackupDirectoryNotExist, run.targetFolder);
    return false;
  }
  if (IsNoteStyle(module->noteType) && module->dbCode == 0) return BackupNoteSet(*module, run, volumes);
  // Other kinds, images for one, end here with False and no message.
  if (module->noteType != VSN && !IsNoteStyle(module->noteType)) return false;
  return BackupFolder(module->path, QString(module->abbreviation).remove(u'&'), module->title, run, volumes);
}
