/*
 * Creates, describes, regroups and renames uncompiled note sets, keeping three things in step: the
 * files on disk, each set's notes control file and the module catalogue. CreateNoteSet completes a
 * record from the dialog's choices, makes the folder, enters the set in the catalogue, then has
 * RebuildNoteSet build the note map. RebuildNoteSet calls ReIndexNote when the number of notes per
 * file differs from the catalogue's. RenameNoteSet checks the new name and leaves the moves to
 * RenameNoteModule. BibleCtl is shared and works on a current entry, so a Find call has to precede
 * its getters and setters, and a scoped cursor surrounds such work.
 */
#include "editor/CreateNotesRtns.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/Fonts.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NoteMaps.h"

namespace {

// The group folders of a set: the two digits of 3k for k = 0 .. 33.
constexpr int kGroupFolders = 34;

// Pads to two digits, so 3 gives "03" and 99 stays "99"; the folder names built from it rely on
// that fixed width.
QString TwoDigits(int number) {
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Keeps the trailing delimiter, so a name can be appended directly. A path without a delimiter
// gives an empty folder, because lastIndexOf returns -1 and left(0) is empty.
QString FolderPart(const QString& path) {
  return path.left(path.lastIndexOf(PathDelimiter) + 1);
}

bool IsNameRefused(const QString& name) {
  return IsInstallModule(name) || !ValidateModuleAbr(name);
}

// Whether the name is that of a module other than a plain set of the
// module code: a compiled module, or a set of another kind.
bool IsNameTakenByAnotherModule(const QString& name, int32_t moduleCode) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // An entry found by the alias of another module is not this name's.
  if (!BibleCtl->FindActiveModule(name) || CompareModuleAbr(BibleCtl->GetModuleAbr(), name) != 0)
    return false;
  // Reached with the catalogue on the entry of exactly this name. A plain set of the same module
  // code gives false, which is what lets OK change the description of an existing set.
  return BibleCtl->GetModuleDBCode() != BibleCtlFormat::kDbText || BibleCtl->GetModuleCode() != moduleCode;
}

// Picks the message by note type; a type without a message of its own is passed over silently, and
// the caller still refuses.
void ReportFolderNotCreated(uint8_t noteType, const QString& path) {
  switch (noteType) {
    case GRK:
      (void)ErrMsgRtn(kErrorCreateGreekLexiconDirectories, path);
      break;
    case HEB:
      (void)ErrMsgRtn(kErrorCreateHebrewLexiconDirectories, path);
      break;
    case TPC:
      (void)ErrMsgRtn(kErrorCreateTopicsBooksDirectories, path);
      break;
    case NTS:
      (void)ErrMsgRtn(kErrorCreateNotesDirectories, path);
      break;
    default:
      break;
  }
}

// The checks of OK that need no disk: the message and its detail, or
// nullopt when the record may be saved. Completes the record on the way.
std::optional<std::pair<int, QString>> CompleteRecord(TNoteControl& record, const TNoteSetChoices& choices,
                                                      const QString& name) {
  // The kind is settled first because the note type and the branches below derive from it. A row
  // outside the list, such as -1 for no choice, keeps the code the record came with.
  if (choices.kindRow >= 0 && choices.kindRow < static_cast<int>(kUserMaterialTypeCodes.size()))
    record.ModuleCode = kUserMaterialTypeCodes[static_cast<size_t>(choices.kindRow)];
  const uint8_t code = record.ModuleCode;
  record.NoteType = static_cast<uint8_t>(ModuleCodeToNoteType(code));
  record.Title = choices.title;
  if (IsBibleTextCode(code)) {
    record.StrongsNumbers = choices.strongsNumbers;
    record.Variants = choices.variants;
    record.FootNotes = choices.footNotes;
    record.CaseSensitive = choices.caseSensitive;
    record.ReverseDisplay = choices.reverseDisplay;
    // A huge database only makes sense with Strong's numbers.
    record.LargeDatabase = choices.largeDatabase && choices.strongsNumbers;
    // The Bible text options and smart scrolling exclude each other here: each branch clears what
    // belongs to the other, so nothing is left over from an earlier kind when a record is reused.
    record.SmartScrolling = false;
  } else {
    record.StrongsNumbers = record.Variants = record.FootNotes = false;
    record.CaseSensitive = record.ReverseDisplay = record.LargeDatabase = false;
    record.SmartScrolling = choices.smartScrolling;
  }
  // A row below zero or from kUndefinedLanguage upwards falls back to language 0, and the code
  // page is always taken from the resulting number, so the two agree.
  const int language =
      choices.languageRow >= 0 && choices.languageRow < kUndefinedLanguage ? choices.languageRow : 0;
  record.Language = static_cast<uint8_t>(language);
  record.CodePage = static_cast<uint8_t>(LanguageCodePage(language));
  record.Author = choices.author.trimmed();
  record.CopyRightHolder = choices.copyRightHolder.trimmed();
  record.Creator = choices.creator.trimmed();
  record.CreationDatePlace = choices.creationDatePlace.trimmed();
  record.Categories.clear();
  // Categories are kept for TPC sets alone, and such a set needs at least one. The checks return
  // at the first failure, so missing categories are reported before a missing author.
  if (record.NoteType == TPC) {
    record.Categories = choices.categories;
    if (record.Categories.empty()) return std::make_pair(kErrorCategoriesNotSpecified, name);
  }
  if (record.Author.isEmpty()) return std::make_pair(kErrorAuthorNotSpecified, name);
  // Without a chosen Bible the outcome depends on the code: 20, 23 and 24 are refused, 22 keeps
  // the value already in the record, and the others are saved with an empty one.
  if (choices.associatedChosen) {
    record.AssociatedBibleVersion = choices.associatedBible;
  } else if (code != 22) {
    record.AssociatedBibleVersion.clear();
    if (code == 20 || code == 23 || code == 24)
      return std::make_pair(kErrorAssociatedBibleNotSpecified, name);
  }
  record.Radix = choices.radix;
  record.UseModuleFont = choices.useModuleFont;
  bool number = false;
  // Text that is not a whole number, including an empty box, is stored as index 0 and does not
  // refuse the record.
  const int noteIndex = choices.noteIndex.trimmed().toInt(&number);
  record.ModuleNoteIndex = number ? noteIndex : 0;
  return std::nullopt;
}

// The associated Bible's font files go with the set.
void CopyAssociatedFonts(const QString& associatedBible, const QString& controlFolder) {
  // An empty name means the set has no associated Bible. The copy's result is ignored, so fonts
  // that can't be copied don't stop the set from being created.
  if (associatedBible.isEmpty() || !BibleCtl) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindActiveModule(associatedBible))
    (void)CopyTTFonts(BibleCtl->GetModulePath(), controlFolder);
}

// ---- Regrouping note files ---------------------------------------------------------

struct TRegroupedFile {
  QString temporary;  // "$" + key, in the folder the note store expects it
  QString final;      // the type's letter + key
  QStringList lines;
};

// Undoes what the regrouping did to the disk so far.
void RemoveFiles(const QStringList& files) {
  // Results are ignored because the list may name files that are already gone, such as temporaries
  // that have since been renamed.
  for (const QString& file : files) (void)FileDelete(file);
}

}  // namespace

// Gives the row in kUserMaterialTypeCodes, the reverse of the lookup CompleteRecord makes, or -1
// for a code that is not offered there.
int UserMaterialTypeRow(int32_t moduleCode) {
  const auto found = std::find(kUserMaterialTypeCodes.begin(), kUserMaterialTypeCodes.end(), moduleCode);
  return found == kUserMaterialTypeCodes.end() ? -1
                                               : static_cast<int>(found - kUserMaterialTypeCodes.begin());
}

// Code 21 is deliberately not covered by the range-like list. The answer decides which options
// CompleteRecord keeps and whether the default radix is 250 or 50.
bool IsBibleTextCode(int32_t moduleCode) {
  return moduleCode == 20 || moduleCode == 22 || moduleCode == 23 || moduleCode == 24;
}

// Saving a set with one of these codes makes CreateNoteSet set the RebuildSystemLibrary flag.
bool IsCategoryCode(int32_t moduleCode) {
  return moduleCode == 5 || moduleCode == 8;
}

// Here the whole range 20 to 24 counts, 21 included, unlike in IsBibleTextCode.
bool IsSmartScrollingCode(int32_t moduleCode) {
  return moduleCode == 6 || moduleCode == 7 || (moduleCode >= 20 && moduleCode <= 24);
}

// Reads the decimal digits as hexadecimal: 50 becomes 0x50, which is 80, and 250 becomes 0x250,
// which is 592. BldNote is given this form, while the record, the catalogue and RebuildNoteSet use
// the plain number, so the two must not be mixed.
int32_t UserRadixInHex(int32_t radix) {
  bool ok = false;
  const int32_t value = QString::number(radix).toInt(&ok, 16);
  return ok ? value : 0x50;
}

int32_t DefaultRadix(int32_t moduleCode) {
  return IsBibleTextCode(moduleCode) ? 250 : 50;
}

// An empty list means that the kind takes no associated module, which is why CompleteRecord does
// not ask for one with code 22.
std::vector<uint8_t> AssociatedModuleCodes(int32_t moduleCode) {
  switch (moduleCode) {
    case 22:
      return {};
    case 23:
      return {mcApocrypha};
    case 24:
      return {mcKoran};
    default:
      return {mcBible};
  }
}

QStringList AssociatedModuleVersions(int32_t moduleCode) {
  QStringList titles;
  const std::vector<uint8_t> accepted = AssociatedModuleCodes(moduleCode);
  if (!BibleCtl || accepted.empty()) return titles;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (int32_t notePtr = 0; notePtr < BibleCtl->ModuleTypeCount(VSN); ++notePtr) {
    if (!BibleCtl->FindModuleType(VSN, notePtr)) continue;
    // Modules that are not selected are skipped, except for code 0, which lists them too.
    if (!BibleCtl->GetModuleSelected() && moduleCode != 0) continue;
    if (std::find(accepted.begin(), accepted.end(), BibleCtl->GetModuleCode()) == accepted.end()) continue;
    titles << BibleCtl->Title(VSN, notePtr);
  }
  return titles;
}

QStringList UserNoteSetNames(int32_t moduleCode) {
  QStringList names;
  const uint8_t noteType = static_cast<uint8_t>(ModuleCodeToNoteType(moduleCode));
  // The type is checked against kNoteTypeCount before it is used to walk the catalogue; without a
  // catalogue or a valid type the list is empty.
  if (!BibleCtl || noteType >= kNoteTypeCount) return names;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (int32_t notePtr = 0; notePtr < BibleCtl->ModuleTypeCount(noteType); ++notePtr) {
    if (!SelectItem(noteType, notePtr)) continue;
    if (!BibleCtl->FindModuleType(noteType, notePtr)) continue;
    // Several module codes can share a note type, so the code is compared as well, and anything
    // not stored as plain text is left out.
    if (BibleCtl->GetModuleCode() != moduleCode || BibleCtl->GetModuleDBCode() != BibleCtlFormat::kDbText)
      continue;
    names << BibleCtl->GetModuleAbr();
  }
  (void)SortStrings(names, -1);
  return names;
}

// Splits the folder box and the name into the paths the set uses. For the name Smith, both
// D:/Notes and D:/Notes/Smith give the module path D:/Notes/Smith and the control folder
// D:/Notes/Smith00. The delimiter test keeps D:/OldSmith whole, so that box gives
// D:/OldSmith/Smith. An empty box means UDPath.
TNoteSetPlace NoteSetPlace(const QString& notePath, const QString& name) {
  const QString path = notePath.trimmed().isEmpty() ? UDPath : notePath.trimmed();
  QString folder = UnMakePath(path);
  // A folder box that already ends in the set's name names the set itself.
  if (folder.size() >= name.size() && CompareModuleAbr(folder.right(name.size()), name) == 0 &&
      (folder.size() == name.size() || folder[folder.size() - name.size() - 1] == PathDelimiter)) {
    folder = folder.left(folder.size() - name.size());
  }
  TNoteSetPlace place;
  place.folder = MakePath(folder);
  place.modulePath = place.folder + name;
  place.controlFolder = place.modulePath + QStringLiteral("00") + PathDelimiter;
  return place;
}

TNoteSetOutcome CreateNoteSet(TNoteControl& record, const TNoteSetChoices& choices, QString& modulePath,
                              const TStatusLabel& label) {
  const QString name = choices.name.trimmed();
  // An empty name is no error: nothing is reported and nothing is changed.
  if (name.isEmpty()) return TNoteSetOutcome::Nothing;
  if (IsNameRefused(name)) {
    (void)ErrMsgRtn(kErrorInvalidNoteName, name);
    return TNoteSetOutcome::Refused;
  }
  record.ModuleAbr = name;
  // Every check comes before anything is written, so a refused OK leaves
  // no folder or setting behind.
  if (const auto refusal = CompleteRecord(record, choices, name)) {
    (void)ErrMsgRtn(refusal->first, refusal->second);
    return TNoteSetOutcome::Refused;
  }
  // OK on a plain set of the chosen kind changes its description. Any other
  // module of that name (a compiled one, or a set of another kind) would
  // have its catalogue entry taken over by the new set and be lost to the
  // library, so the name is refused.
  if (IsNameTakenByAnotherModule(name, record.ModuleCode)) {
    (void)ErrMsgRtn(kErrorDuplicateNoteName, name);
    return TNoteSetOutcome::Refused;
  }
  const TNoteSetPlace place = NoteSetPlace(choices.notePath, name);
  // An existing control folder is accepted as it is, since OK also serves to change the
  // description of a set that is already there.
  if (!Directory_Exists(place.controlFolder) && !MakeDir(place.controlFolder)) {
    ReportFolderNotCreated(record.NoteType, place.modulePath);
    return TNoteSetOutcome::Refused;
  }
  if (IsCategoryCode(record.ModuleCode))
    WriteRegistryFlag(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
  CopyAssociatedFonts(record.AssociatedBibleVersion, place.controlFolder);
  modulePath = place.modulePath;
  if (!BibleCtl) return TNoteSetOutcome::Refused;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // The entry has to exist before the note map is built, because RebuildNoteSet looks the set up
    // by name in the catalogue and refuses one it can't find.
    if (!BibleCtl->AddModuleFromNoteControlData(record, modulePath)) return TNoteSetOutcome::Refused;
    BibleCtl->SetModuleSelected(true);
  }
  if (record.NoteType == NTS) {
    // The set's files are prepared with the hexadecimal form of the radix, whereas the rebuild
    // after it takes the plain number.
    BldNote(name, UserRadixInHex(record.Radix), place.folder);
    (void)RebuildNoteSet(name, record.Radix, label);
  }
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // The earlier cursor's scope has ended and the rebuild has used the catalogue since, so the set
  // is looked up afresh before its entry is changed.
  if (!BibleCtl->FindActiveModule(name)) return TNoteSetOutcome::Refused;
  BibleCtl->SetModulePath(modulePath);
  (void)SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(record.NoteType), record);
  const uint8_t noteType = BibleCtl->GetModuleNoteType();
  const int32_t notePtr = BibleCtl->GetModuleNotePtr();
  const QString date = BibleCtl->GetModuleLastAccessDate(noteType, notePtr);
  // The module is found again before the date is stored, so that the setter works on this set's
  // entry whatever the date lookup did to the current one.
  if (BibleCtl->FindActiveModule(name)) BibleCtl->SetModuleDate(date);
  (void)BibleCtl->FileSave(UDPath);
  return TNoteSetOutcome::Created;
}

namespace {

// The files now hold `radix` notes each: the catalogue and the set's notes
// control file say so at once, on disk too. Read with the old number, the
// notes past the first of each new file would be missing, were the program
// stopped before its shutdown saved the catalogue, or the catalogue rebuilt
// from the control files.
void RecordRadix(const QString& name, int32_t radix) {
  if (!BibleCtl) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(name)) return;
  BibleCtl->SetModuleRadix(radix);
  const QString controlFile = BibleCtl->GetModuleNoteControlFile(BibleCtl->GetModuleNoteType());
  TNoteControl record;
  InitNotesCtl(record);
  // The control file is rewritten only when it could be read, so the freshly initialised record
  // can't replace a description that failed to load. The catalogue is saved either way.
  if (File_Exists(controlFile) && LoadNotesCtl(controlFile, record)) {
    record.Radix = radix;
    (void)SaveNotesCtl(controlFile, record);
  }
  (void)BibleCtl->FileSave(UDPath);
}

}  // namespace

// Redistributes the notes of a set so that its files hold `radix` notes each. It works in stages:
// regroup in memory, write and verify temporaries, set the old files aside as .Old, then give the
// temporaries their final names. A failure before the last rename returns false with the old files
// put back under their names. A set without note files just gets the new radix recorded.
bool ReIndexNote(const QString& name, int32_t radix, const TStatusLabel& label, const QString& folder) {
  const std::optional<TNoteModule> found = FindNoteModule(name);
  if (!found || radix <= 0) return false;
  // The note buffer's changes reach the files before they are read.
  if (!NoteTextFlushNoteBufferAndReset()) return false;
  // The copy describes the set as it will be, so NoteFileLocation works out the new files from it
  // while the catalogue still holds the old radix.
  TNoteModule target = *found;
  target.abbreviation = name;
  target.path = folder + name;
  target.radix = radix;
  // The span follows from the type and the radix: 200 for IMG, otherwise 1000 when a file holds 4
  // notes and 3000 for the other sizes.
  target.span = found->noteType == IMG ? 200 : (radix == 4 ? 1000 : 3000);
  const QString letter = GetModuleSuffix(found->noteType);
  const auto show = [&label](const QString& text) {
    if (label) label(text);
  };

  // Pass 1: every note goes to the file of its new group, in memory.
  QStringList oldFiles;
  std::map<QString, TRegroupedFile> regrouped;  // by temporary path
  QStringList order;                            // temporary paths as first used
  bool first = true;
  int counter = 0;
  QString file;
  while (GetNextFileName(first, letter + QStringLiteral("?????"), file, target.path, counter)) {
    // The wildcard fixes just the letter and the length of the name, so each match is tested again
    // before it counts as a note file.
    if (!IsNoteTextFile(QFileInfo(file).fileName(), found->noteType)) continue;
    show(file);
    QStringList lines;
    if (!LoadFromFile(lines, file, true)) return false;
    oldFiles << file;
    // Reset for each file, so text above the first header is refused and can't be attached to the
    // last note of the file before.
    TRegroupedFile* output = nullptr;
    for (const QString& line : lines) {
      // A line that is neither empty nor indented opens a note, and its first five characters must
      // form a number: a header beginning with 00123 gives key 123. Empty and indented lines
      // belong to the note above them.
      if (!line.isEmpty() && !line.startsWith(QLatin1Char(' '))) {
        bool number = false;
        const int32_t key = line.left(5).toInt(&number);
        if (!number || key < 0) {
          SignalContinue(QStringLiteral("CreateNotes.ReIndexNote: Invalid note header <") + line +
                         QStringLiteral("> in file: ") + file);
          return false;
        }
        const TNoteFileLocation location = NoteFileLocation(target, key);
        // Notes of one new group share a temporary path, so several old files can feed the same
        // new file: from 5 notes a file to 50, up to ten merge. The $ keeps the temporary apart
        // from the old files, whose names begin with the type's letter.
        const QString temporary = location.folder + QLatin1Char('$') + FmtDec(location.low);
        auto [entry, added] = regrouped.try_emplace(temporary);
        if (added) {
          entry->second.temporary = temporary;
          entry->second.final = location.Path();
          order << temporary;
        }
        output = &entry->second;
      } else if (output == nullptr) {
        SignalContinue(QStringLiteral("CreateNotes.ReIndexNote: Text before the first note in file: ") +
                       file);
        return false;
      }
      output->lines << line;
    }
  }

  // The new files are written and read back before anything old is touched.
  QStringList written;
  for (const QString& temporary : order) {
    const TRegroupedFile& output = regrouped[temporary];
    QStringList check;
    // The steps run in this order and stop at the first failure. Reading the file back and
    // comparing it line by line proves that the text is on disk before the old files are moved.
    if (!MakeDir4File(temporary) || !SaveToFile(output.lines, temporary) ||
        !LoadFromFile(check, temporary, true) || check != output.lines) {
      // The file that just failed is added to the list, since part of it may have been written.
      RemoveFiles(written << temporary);
      return false;
    }
    written << temporary;
  }

  // Pass 2: the old files step aside; pass 3: the new ones take their names.
  QStringList setAside;
  // Captures the list by reference, so each call puts back the files that have been set aside up
  // to that moment.
  const auto restore = [&]() {
    for (const QString& old : setAside) (void)FileRename(old + QStringLiteral(".Old"), old);
  };
  for (const QString& old : oldFiles) {
    show(old);
    (void)FileDelete(old + QStringLiteral(".Old"));
    if (!FileRename(old, old + QStringLiteral(".Old"))) {
      restore();
      RemoveFiles(written);
      return false;
    }
    setAside << old;
  }
  QStringList renamed;
  for (const QString& temporary : order) {
    const QString& final = regrouped[temporary].final;
    show(final);
    if (!FileRename(temporary, final)) {
      // The order matters: new files already renamed may occupy the names of old ones, so they are
      // removed before restore gives those names back.
      RemoveFiles(renamed);
      RemoveFiles(written);
      restore();
      return false;
    }
    renamed << final;
  }
  // Until this point the .Old files allow a full return to the former state; they are deleted once
  // every new file has its final name.
  for (const QString& old : setAside) (void)FileDelete(old + QStringLiteral(".Old"));

  // Maps held in memory describe the old grouping and are dropped. The radix is recorded last, so
  // the catalogue changes after the files do.
  NoteMapClear();
  RecordRadix(name, radix);
  return true;
}

bool RebuildNoteSet(const QString& name, int32_t radix, const TStatusLabel& label) {
  if (!BibleCtl) return false;
  QString folder;
  int32_t radixNow = 0;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // Refuses a set that is not active, is not of type NTS, is compiled, or has a read-only index.
    // FindActiveModule comes first because the other tests read the entry it finds.
    const bool rebuildable = BibleCtl->FindActiveModule(name) && BibleCtl->GetModuleNoteType() == NTS &&
                             BibleCtl->GetModuleDBCode() != BibleCtlFormat::kDbCompiled &&
                             !IsFileReadOnly(BibleCtl->GetModuleIndexPath());
    if (!rebuildable) {
      (void)ErrMsgRtn(kErrorCreateNoteIndex, name);
      return false;
    }
    // Folder and radix are copied out so that the cursor's scope can end before the regrouping,
    // which uses the catalogue itself.
    folder = FolderPart(BibleCtl->GetModulePath());
    radixNow = BibleCtl->GetModuleRadix();
  }
  bool ok = true;
  // With an unchanged radix the note files stay as they are and just the map is built again.
  if (radix != radixNow && !ReIndexNote(name, radix, label, folder)) {
    (void)ErrMsgRtn(kErrorCreateNoteIndex, name);
    ok = false;
  }
  (void)NoteTextFlushNoteBufferAndReset();
  // The buffer is flushed first so that the map is built from the current notes, and the maps in
  // memory are cleared afterwards so that the new one is read.
  BldNoteMap(name, radix, label, folder);
  NoteMapClear();
  return ok;
}

bool RenameNoteModule(const QString& oldName, const QString& newName, std::vector<TButtons>* buttons) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // Changing smith to Smith finds the set itself under the new name, which must not count as a
  // duplicate. An identical name is not a case change and is refused.
  const bool caseOnly = newName.compare(oldName, Qt::CaseInsensitive) == 0 && newName != oldName;
  // The old name is looked up last on purpose: it leaves the catalogue on the set being renamed,
  // and the getters and setters below depend on that.
  if ((BibleCtl->FindActiveModule(newName) && !caseOnly) || !BibleCtl->FindActiveModule(oldName)) {
    (void)ErrMsgRtn(kErrorDuplicateNoteName, oldName);
    StartupLog(QStringLiteral("RenameNoteModule: Failed: <") + oldName + QLatin1Char('>'));
    return false;
  }
  const uint8_t noteType = BibleCtl->GetModuleNoteType();
  const QString modulePath = BibleCtl->GetModulePath();
  TNoteControl record;
  InitNotesCtl(record);
  // The folders are searched for under the name in the control file. If that can't be read or
  // holds no name, the last part of the module path serves instead.
  if (!LoadNotesCtl(BibleCtl->GetModuleNoteControlFile(noteType), record) || record.ModuleAbr.isEmpty())
    record.ModuleAbr = QFileInfo(modulePath).fileName();
  StartupLog(QStringLiteral("RenameNoteModule: <") + modulePath + QStringLiteral("> to <") + newName);
  const QString folder = FolderPart(modulePath);
  (void)NoteTextFlushNoteBufferAndReset();
  NoteMapClear();

  // Every rename is remembered, so that a failure can undo them all.
  std::vector<std::pair<QString, QString>> done;
  // Works backwards through the finished renames. Whether an entry was a folder or a file is
  // judged by what now stands at its new path.
  const auto undo = [&done]() {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      const bool folderMove = Directory_Exists(it->second);
      if (folderMove) {
        (void)DirectoryRename(it->second, it->first);
      } else {
        (void)FileRename(it->second, it->first);
      }
    }
  };
  // Tries the endings 00, 03, 06 up to 99. Groups without notes may have no folder, so a missing
  // one is skipped and is no failure.
  for (int k = 0; k < kGroupFolders; ++k) {
    const QString from = folder + record.ModuleAbr + TwoDigits(3 * k);
    if (!Directory_Exists(from)) continue;
    const QString to = folder + newName + TwoDigits(3 * k);
    if (!DirectoryRename(from, to)) {
      undo();
      return false;
    }
    done.emplace_back(from, to);
  }
  if (noteType == NTS) {
    const QString from = modulePath + QStringLiteral(".Map");
    const QString to = folder + newName + QStringLiteral(".Map");
    if (File_Exists(from)) {
      if (!FileRename(from, to)) {
        undo();
        return false;
      }
      done.emplace_back(from, to);
    }
  }
  // The document is looked for under the new name because the folders have already moved. Its
  // rename is outside the undo list, and a failure there does not stop the rest.
  const QString control = folder + CreateNoteControlDirectory(newName) + PathDelimiter;
  const QString document = control + UserCompiledModuleName(oldName) + QStringLiteral(".Doc");
  if (File_Exists(document))
    (void)FileRename(document, control + UserCompiledModuleName(newName) + QStringLiteral(".Doc"));

  // The catalogue and the control file are changed after the required disk renames have succeeded,
  // so the undo above never has to touch them.
  BibleCtl->SetModulePath(folder + newName);
  const QString oldRecordName = record.ModuleAbr;
  record.ModuleAbr = newName;
  BibleCtl->SetModuleAbr(newName);
  (void)SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(noteType), record);
  BibleCtl->InitialFastIndexing();
  (void)BibleCtl->FileSave(UDPath);

  if (buttons != nullptr) {
    // The spaces on both sides keep Smith from matching inside Smithson. In each button the first
    // match is replaced, whatever its case.
    const QString from = QLatin1Char(' ') + oldRecordName + QLatin1Char(' ');
    for (TButtons& button : *buttons) {
      const qsizetype at = button.hypertext.indexOf(from, 0, Qt::CaseInsensitive);
      if (at >= 0) button.hypertext.replace(at, from.size(), QLatin1Char(' ') + newName + QLatin1Char(' '));
    }
  }
  return true;
}

bool RenameNoteSet(const QString& oldName, const QString& newName, std::vector<TButtons>* buttons) {
  const QString name = newName.trimmed();
  // The two name checks are kept apart because each has its own message: one for a name
  // IsInstallModule claims, another for one ValidateModuleAbr rejects.
  if (IsInstallModule(name)) {
    (void)ErrMsgRtn(kErrorInvalidNoteName, name);
    return false;
  }
  if (!ValidateModuleAbr(name)) {
    (void)ErrMsgRtn(kErrorDuplicateNoteName, name);
    return false;
  }
  // RenameNoteModule returns false without a message when a folder or map can't be renamed, so the
  // failure is reported here.
  if (!RenameNoteModule(oldName.trimmed(), name, buttons)) {
    (void)ErrMsgRtn(kErrorDuplicateNoteName, name);
    return false;
  }
  return true;
}
