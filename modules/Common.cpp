/*
 * Maintains the note sets on disk and answers small questions about modules, titles, window tabs
 * and read-me files. A note set is a row of numbered folders beside one ".Map" file: BldNote
 * starts an empty set, while BldNoteMap reads the text files through CleanUpNotes, which may
 * rewrite or delete them, and writes the map anew. Module lookups go through FindNoteModule or
 * through the cursor of the shared BibleCtl, which a ScopedCatalogueCursor guards so that the
 * caller's position survives. The tab and added-module lists belong to the object MdiForm returns,
 * and these functions do nothing to them when it is null.
 */
#include "modules/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLSrch.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NoteMapFormat.h"
#include "platform/PathResolver.h"

// ---- Note folders and note files ---------------------------------------------------

namespace {

// Keeps the trailing delimiter. A path without one gives an empty string, because lastIndexOf
// returns -1 and the length becomes 0.
QString FolderPart(const QString& path) {
  return path.left(path.lastIndexOf(PathDelimiter) + 1);
}

// Removes blanks only; tabs and other white space at the end stay.
QString TrimBlanksRight(const QString& text) {
  qsizetype length = text.size();
  while (length > 0 && text.at(length - 1) == QLatin1Char(' ')) --length;
  return text.left(length);
}

// The text the note tools leave in a note that has none.
bool IsNoNotePlaceholder(const QString& line) {
  return Trim(line).compare(QLatin1String("no note here"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Only a module whose header field is 1 gets a full path, built with the catalogue's spelling of
// the abbreviation. Otherwise the problem is reported and the bare folder name comes back, which
// is relative to the current folder.
QString CreateNoteDirectoryPath(const QString& abbreviation, int k) {
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module || module->header != 1) {
    SignalContinue(
        QStringLiteral("Common:CreateNoteDirectoryPath - Unable to create note directory path for module: ") +
        abbreviation);
    return CreateNoteDirectory(abbreviation, k);
  }
  return FolderPart(module->path) + CreateNoteDirectory(module->abbreviation, k);
}

// The first entry is reserved for the control file "?03000" of folder 00 and is an empty string
// when that file is missing, so callers must expect an empty name there. The text files follow.
// The list is empty only for an unknown module.
void GetNoteFileNames(const QString& abbreviation, QStringList& names) {
  names.clear();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return;
  const QString base = FolderPart(module->path) + module->abbreviation;
  const QString controlFolder = base + QStringLiteral("00") + PathDelimiter;
  const QString control = ReadDir(controlFolder + QStringLiteral("?03000"), 0, true);
  names.append(control.isEmpty() ? QString() : controlFolder + control);
  bool first = true;
  int counter = 0;
  QString name;
  while (GetNextFileName(first, QStringLiteral("*"), name, base, counter)) names.append(name);
}

// Compares file dates: one note file newer than Text.Dat is enough. Equal dates count as up to
// date, while an unknown module or a missing Text.Dat asks for compiling.
bool NoteSetNeedsCompiling(const QString& abbreviation, const QString& destinationFolder) {
  QStringList names;
  GetNoteFileNames(abbreviation, names);
  if (names.isEmpty()) return true;
  const QFileInfo compiled(Platform::ResolvePath(PathCombine(destinationFolder, QStringLiteral("Text.Dat"))));
  if (!compiled.exists()) return true;
  // The name can be empty because GetNoteFileNames keeps a place for a missing control file.
  return std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
    return !name.isEmpty() && QFileInfo(name).lastModified() > compiled.lastModified();
  });
}

// Applies to one file of one module: everything above the first line that begins with 22150 is
// dropped. When no line begins so, the list ends up empty, and CleanUpNotes then deletes the file.
void FixDalnorNote(const QString& abbreviation, const QString& noteFileName, QStringList& lines) {
  if (CompareModuleAbr(abbreviation, QStringLiteral("dnout")) != 0) return;
  if (!noteFileName.contains(QLatin1String("22150"))) return;
  while (!lines.isEmpty() && !lines.first().startsWith(QLatin1String("22150"))) lines.removeFirst();
}

// Hands the cleaned lines back in `lines` and brings the file into line with them: it is rewritten
// when its length changed and deleted when nothing is left. Calling this merely to read a file can
// therefore change the disk.
void CleanUpNotes(const QString& abbreviation, const QString& noteFile, QStringList& lines) {
  if (!LoadFromFile(lines, noteFile)) return;
  // Measured before FixDalnorNote so that the lines dropped there also cause the file to be saved.
  const int64_t loadedLength = LengthOf(lines);
  FixDalnorNote(abbreviation, noteFile, lines);

  // Walked from the end, so each header knows the body lines below it.
  int bodies = 0;
  // Going backwards lets lines be removed at or below i without shifting those still to be
  // visited. `bodies` counts the body lines kept since the last header met, that is, those of the
  // note now being walked.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    QString line = TrimBlanksRight(lines.at(i));
    const bool header = IsHeader(line);
    lines[i] = line;
    if (!header) {
      // Drops blank lines at the end of a note and shortens a run of them to one. With "text", "",
      // "", "more" the lower blank goes because the line above it is blank too, and the upper one
      // stays because "text" is above it. The line above has not been visited yet, so it is
      // trimmed here for the test.
      if (line.isEmpty() && (bodies == 0 || (i > 0 && TrimBlanksRight(lines.at(i - 1)).isEmpty()))) {
        lines.removeAt(i);
        continue;
      }
      ++bodies;
      continue;
    }
    // A blank line directly under the header survived the test above because its upper neighbour
    // was the header. It was counted as a body line, so the count goes down with it.
    while (i + 1 < lines.size() && lines.at(i + 1).isEmpty()) {
      lines.removeAt(i + 1);
      --bodies;
    }
    // The placeholder counts as no note only when it is the sole body line; beside other text it
    // is kept.
    if (bodies == 1 && IsNoNotePlaceholder(lines.at(i + 1))) {
      lines.removeAt(i + 1);
      bodies = 0;
    }
    // A header without body lines stands for no note. After the removal i points at the following
    // header, which has already been dealt with, and the loop moves on upwards.
    if (bodies == 0) lines.removeAt(i);
    bodies = 0;
  }

  if (lines.isEmpty()) {
    if (FileDelete(noteFile)) {
      // The numbered folder goes too, but only once the deleted file was the last thing in it.
      const QString folder = QFileInfo(noteFile).path();
      if (DirectoryEmpty(folder)) (void)DirectoryDelete(folder, true);
    }
  } else if (LengthOf(lines) != loadedLength) {
    (void)SaveToFile(lines, noteFile);
  }
}

namespace {

// The bit map being rebuilt, with the report of notes it cannot hold.
struct TRebuiltMap {
  // One bit for each note number, all clear at the start; the array has exactly the size of the
  // map part of the file.
  std::array<uint8_t, NoteMapFormat::kPlainMapBytes> bits{};

  // Records that a note has text. Keys below 1 are ignored, and a note whose bit is already set is
  // reported as damage while the bit stays set.
  void Set(int32_t key, const QString& path, const QString& header) {
    if (key < 1) return;
    // Must come before the indexing below: a five-digit key may lie past the end of the array, and
    // the write would then hit other memory.
    if (NoteMapFormat::NoteBitByte(key) >= NoteMapFormat::kPlainMapBytes) {
      SignalContinue(QStringLiteral("Common:BldNoteMap - Note number beyond the note map: ") + path +
                     QStringLiteral(" - ") + header);
      return;
    }
    uint8_t& byte = bits[static_cast<size_t>(NoteMapFormat::NoteBitByte(key))];
    const uint8_t mask = NoteMapFormat::NoteBitMask(key);
    if (byte & mask) (void)ErrMsgRtn(kErrorDamagedNoteSet, path + QStringLiteral(" - ") + header);
    byte |= mask;
  }
};

// The length test keeps a short line such as "123" from passing as a key, since left(5) would
// return it whole.
bool StartsWithKey(const QString& line) {
  return line.size() >= 5 && IsNumber(line.left(5));
}

}  // namespace

// Accepts, in any case, "lang" plus exactly three characters, anything beginning with "beta", and
// "common" itself. "langENG" fits and "langEN" does not. The name must also pass
// ValidateModuleAbr.
bool IsInstallModule(const QString& name) {
  const bool install = (name.startsWith(QLatin1String("lang"), Qt::CaseInsensitive) && name.size() == 7) ||
                       name.startsWith(QLatin1String("beta"), Qt::CaseInsensitive) ||
                       name.compare(QLatin1String("common"), Qt::CaseInsensitive) == 0;
  return install && ValidateModuleAbr(name);
}

// Clears the folders 00, 03 and so on up to 30 of the set and then creates an empty map. `folder`
// is joined to the name as it stands, so it needs its trailing delimiter.
void BldNote(const QString& name, int32_t radix, const QString& folder) {
  for (int group = 0; group <= 30; group += 3) {
    (void)DirectoryDelete(folder + name + QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0')), false);
  }
  const QString mapFile = folder + name + QStringLiteral(".Map");
  // An existing map is left alone, with its bits and its radix, even though the note folders have
  // just been deleted.
  if (File_Exists(mapFile)) return;
  // The map is all zero bits followed by four bytes for the radix, low byte first. BldNoteMap
  // writes its block size code at the same offset.
  QByteArray bytes(NoteMapFormat::kPlainMapBytes + 4, '\0');
  qToLittleEndian<int32_t>(radix, bytes.data() + NoteMapFormat::kPlainMapBytes);
  // Through the safe save: a map cut short by a crash would stand as the
  // note set's map from then on, its radix lost.
  QString problem;
  // The folder has to exist before the save. When it cannot be made the save is not tried,
  // `problem` stays empty and the message carries no reason in brackets.
  if (!(Directory_Exists(folder) || MakeDir(folder)) || !SaveBytesToFile(bytes, mapFile, problem)) {
    SignalContinue(QStringLiteral("Common:BldNote - Unable to create file: ") + mapFile +
                   (problem.isEmpty() ? QString() : QStringLiteral(" (") + problem + QLatin1Char(')')));
  }
}

// Rebuilds the map from the text files alone, without looking at the old map. A note gets its bit
// when a valid header is followed by at least one body line. `base` needs its trailing delimiter,
// and `label` may be empty.
void BldNoteMap(const QString& abbreviation, int32_t blockSize, const TStatusLabel& label,
                const QString& base) {
  TRebuiltMap map;
  // A block size stays possible while every file number is a multiple of it.
  std::array<bool, std::size(NoteMapFormat::kBlockSizes)> possible;
  possible.fill(true);
  bool anyFile = false;
  // Because it outlives the file loop, the first header of a file is still checked against a key
  // from the file before.
  int32_t earlierKey = -1;  // carried from file to file

  for (int k = 0; k <= 30; k += 3) {
    const QString folder = base + CreateNoteDirectory(abbreviation, k) + PathDelimiter;
    QStringList names;
    GetFileNames(folder + QStringLiteral("v?????"), names);
    for (const QString& name : names) {
      if (!IsNoteTextFile(name, NTS) || !name.startsWith(QLatin1Char('v'))) continue;
      // In folder 00 this name is the control file, which GetNoteFileNames also treats apart, so
      // it holds no notes to count.
      if (k == 0 && name == QLatin1String("v03000")) continue;
      const QString path = folder + name;
      if (label) label(name);
      QStringList lines;
      CleanUpNotes(abbreviation, path, lines);
      anyFile = true;
      // The number after the "v" rules block sizes out: v00150 would exclude a size of 100, as 150
      // % 100 is 50, but not a size of 50.
      const int32_t fileNumber = name.mid(1).toInt();
      for (size_t c = 0; c < possible.size(); ++c)
        if (fileNumber % NoteMapFormat::kBlockSizes[c] != 0) possible[c] = false;

      // Zero means that no header has been accepted in this file yet, so body lines above the
      // first header count for nothing.
      int32_t currentKey = 0;
      bool content = false;
      QString currentHeader;
      for (const QString& line : lines) {
        // An empty line is a body line without text, as the readers take it.
        if (line.isEmpty() || line.startsWith(QLatin1Char(' '))) {
          if (line != QLatin1String(" ") && currentKey > 0) content = true;
          continue;
        }
        if (!StartsWithKey(line)) {
          (void)ErrMsgRtn(kErrorInvalidNoteHeader, name + QStringLiteral(" - ") + line);
          // The bad header is skipped and the open note stays open, so the body lines that follow
          // are credited to that note.
          continue;
        }
        const int32_t key = line.left(5).toInt();
        // The order check compares with the note before the one being
        // closed, as note sets have always been checked.
        if (key <= earlierKey) {
          (void)ErrMsgRtn(kErrorNoteSequenceError, name + QStringLiteral(" - ") + line);
          continue;
        }
        // A note is entered only when the next accepted header closes it, since only then is it
        // known whether it had text.
        if (content) map.Set(currentKey, path, line.left(5));
        // The value trails one note behind. After 10 and 20 it holds 10, so a following 15 passes
        // and a following 10 is reported. A second 20 passes as well, and TRebuiltMap::Set reports
        // it if both notes have text.
        earlierKey = currentKey;
        currentKey = key;
        currentHeader = line.left(5);
        content = false;
      }
      // The last note of a file has no header after it to close it.
      if (content) map.Set(currentKey, path, currentHeader);
    }
  }

  const QString mapPath = base + abbreviation + QStringLiteral(".Map");
  TFileRec* file = nullptr;
  ErrChk(QStringLiteral("Common:BldNoteMap - Cannot create file: ") + mapPath,
         VBOpen(mapPath, kOpenCreate, file));

  // The caller's block size is the fallback when there were no note files or when no candidate
  // fits them all.
  int32_t size = blockSize;
  if (anyFile) {
    int32_t chosen = -1;
    // The caller's size wins when the files allow it; otherwise the first possible entry of
    // kBlockSizes is taken.
    for (size_t c = 0; c < possible.size(); ++c) {
      if (!possible[c]) continue;
      if (NoteMapFormat::kBlockSizes[c] == blockSize) {
        chosen = blockSize;
        break;
      }
      if (chosen < 0) chosen = NoteMapFormat::kBlockSizes[c];
    }
    if (chosen > 0) size = chosen;
  }
  (void)PutRec(map.bits.data(), NoteMapFormat::kPlainMapBytes, file);
  (void)PutWord(NoteMapFormat::BlockSizeCode(size), file);
  VBClose(file);
  if (label) label(QStringLiteral(" "));
}

// Collects the numbers that stand at the beginning of words in the verse, in text order and with
// repeats. An unknown module or a verse that cannot be read gives an empty list.
std::vector<int32_t> GetStrongsNumbersFromBible(const QString& abbreviation, int32_t verse) {
  std::vector<int32_t> numbers;
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return numbers;
  QStringList lines;
  QString stamp;
  if (!NoteTextRead(module->noteType, module->notePtr, verse, lines, stamp)) return numbers;
  QString text = lines.join(QLatin1Char(' '));
  // Quotation marks become blanks so that a number directly behind one still begins a word.
  text.replace(QLatin1Char('"'), QLatin1Char(' '));
  for (int n = 1;; ++n) {
    const QString word = Token(text, n);
    if (word.isEmpty()) break;
    qsizetype digits = 0;
    while (digits < word.size() && IsNumber(word.at(digits))) ++digits;
    // Digits count only at the start of a word, and what follows them is ignored: "1254a" gives
    // 1254, "0430" gives 430 and "a12" gives nothing.
    if (digits > 0) numbers.push_back(word.left(digits).toInt());
  }
  return numbers;
}

// Returns the verse itself when it has a note, else the nearest earlier verse of the same chapter
// that has one, else -1. The search backwards is made only for modules with smartScrolling set.
int32_t SmartNoteMTst(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  if (noteType != NTS || verse < 1) return -1;
  if (NoteMTst(noteType, notePtr, verse)) return verse;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  TEngineSelection* selection = EngineSelection();
  if (!module || !module->smartScrolling || selection == nullptr) return -1;
  // The walk goes back to the first verse of the verse's chapter in the
  // Bible the notes follow.
  int32_t inChapter = 0;
  {
    MdsPtrSaver saver(*selection);
    bool isDefault = true;
    inChapter = ReferenceToVerseNumber(VSN, GetAssociatedBibleVersion(noteType, notePtr, isDefault), verse);
  }
  if (inChapter < 1) return -1;
  // For verse 1005 that is the fifth of its chapter, the start is 1005 - 5 + 1 = 1001, so 1004
  // down to 1001 are tried.
  const int32_t chapterStart = verse - inChapter + 1;
  for (int32_t earlier = verse - 1; earlier >= chapterStart && earlier >= 1; --earlier)
    if (NoteMTst(noteType, notePtr, earlier)) return earlier;
  return -1;
}

// ---- Modules -------------------------------------------------------------------------

bool FindTextModuleForBinaryModule(uint8_t noteType, TNotePtr notePtr, uint8_t& textNoteType,
                                   TNotePtr& textNotePtr) {
  // Set first, so that a caller who ignores a False result finds an undefined module and not old
  // values.
  textNoteType = ntUndefined;
  textNotePtr = kDefaultNotePtr;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module) return false;
  textNoteType = module->noteType;
  textNotePtr = module->notePtr;
  // A module with dbCode 1 is swapped for its text module when that is catalogued. When it is not,
  // the module itself remains the answer and the result is still True.
  if (module->dbCode == 1) {
    const std::optional<TNoteModule> text =
        FindNoteModule(CreateUserCompiledTextModuleName(module->abbreviation));
    if (text) {
      textNoteType = text->noteType;
      textNotePtr = text->notePtr;
    }
  }
  return true;
}

// The fixed numbers, 1 for GRK, HEB and TPC and 0 for NTS, are answered without the catalogue.
// Anything else depends on the module's extension flag, and an unknown module is not personal.
bool PersonalNotes(uint8_t noteType, TNotePtr notePtr) {
  if ((noteType == GRK || noteType == HEB || noteType == TPC) && notePtr == 1) return true;
  if (noteType == NTS && notePtr == 0) return true;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  return module && module->extension;
}

bool SelectItem(uint8_t noteType, TNotePtr notePtr) {
  // Types above VSN always count as selected; the catalogue is asked only for the others.
  if (noteType > VSN) return true;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  return module && module->selected;
}

bool ReverseTextFlg(uint8_t noteType, TNotePtr notePtr) {
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  return module && module->reverseText;
}

// ---- Window titles and tabs -----------------------------------------------------------

namespace {

// Style 2 applies while there is no main form to ask.
int32_t TitleReferenceStyle() {
  const TMdiLink* link = MdiForm();
  return link != nullptr ? link->FTitleReferenceStyle : 2;
}

}  // namespace

QString AddVersionNames(uint8_t noteType, TNotePtr notePtr, const TAltVersion& alternates, int32_t verse) {
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  // Module A with the alternates B and C gives "(A-B-C)". A module that is not found leaves its
  // place empty but keeps its hyphen, as in "(A--C)". Only a Bible with a verse other than -1 gets
  // the reference added.
  QString title = QLatin1Char('(') + (module ? module->abbreviation : QString());
  for (const TNotePtr alternate : alternates) {
    const std::optional<TNoteModule> bible = FindNoteModule(VSN, alternate);
    title += QLatin1Char('-') + (bible ? bible->abbreviation : QString());
  }
  if (noteType == VSN && verse != -1)
    title += QLatin1Char(' ') + VrsToRef(VSN, notePtr, verse, TitleReferenceStyle());
  return title + QLatin1Char(')');
}

// ---- Hypertext titles and targets ---------------------------------------------------

void FmtTitle(TNotePtr biblePtr, uint8_t kind, TNotePtr modulePtr, int32_t number, QString& title) {
  const QString digits = QString::number(number);
  // The mark before the number tells the kinds apart: 430 becomes "<430>" for Greek, "<0430>" for
  // Hebrew and "<@430>" for a topic. An unlisted kind leaves `title` as the caller passed it.
  switch (kind) {
    case htGreek:
      title = QLatin1Char('<') + digits + QLatin1Char('>');
      break;
    case htHebrew:
      title = QStringLiteral("<0") + digits + QLatin1Char('>');
      break;
    case htTopic:
      title = QStringLiteral("<@") + digits + QLatin1Char('>');
      break;
    case htNotes:
      title = QLatin1Char('<') + VrsToRef(VSN, biblePtr, number, TitleReferenceStyle()) + QLatin1Char('@') +
              QString::number(NoteMap(NTS, modulePtr, number)) + QLatin1Char('>');
      break;
    case htBible:
      title = QLatin1Char('<') + VrsToRef(VSN, biblePtr, number, TitleReferenceStyle()) + QLatin1Char('>');
      break;
    default:
      break;
  }
}

bool HTPARSE(const QString& target, THT& item, uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  // Notes have no versification of their own here, so their verse is looked up in DefaultVersion;
  // a Bible that is catalogued uses itself.
  if ((noteType == NTS || noteType == VSN) && verse != -1) {
    const bool ownBible = noteType == VSN && FindNoteModule(VSN, notePtr).has_value();
    (void)ReferenceToBookNumber(VSN, ownBible ? notePtr : DefaultVersion, verse);
  }
  const bool parsed = HTGet(target, item, noteType, notePtr, verse);
  // The first element of verseList is the number of verses after it. A target that gave only note
  // 57 therefore becomes {1, 57}, and callers can read the list in either case.
  const bool noList = item.verseList.empty() || item.verseList[0] <= 0;
  if (noList && item.noteNumber > 0) item.verseList = {1, item.noteNumber};
  return parsed;
}

// Gives the position in the tab list, or -1 when the module is not listed or there is no main
// form. AddWindowTabModule and RemoveWindowTabModule rely on both meanings.
int IsWindowTabModule(const QString& abbreviation) {
  const TMdiLink* link = MdiForm();
  if (link == nullptr) return -1;
  for (qsizetype i = 0; i < link->FWindowTabModules.size(); ++i)
    if (CompareModuleAbr(link->FWindowTabModules.at(i), abbreviation) == 0) return static_cast<int>(i);
  return -1;
}

// The list is checked before the question, so the user is not asked about a module that already
// has its tab. A refusal leaves the list unchanged.
void AddWindowTabModule(const QString& abbreviation, bool ask) {
  TMdiLink* link = MdiForm();
  if (link == nullptr || IsWindowTabModule(abbreviation) >= 0) return;
  if (ask && !QueryMessage(kQueryAddModuleToShowTabsList, abbreviation)) return;
  link->FWindowTabModules.append(abbreviation);
}

// Keeps each module once, however often it is reported as added.
void NoteAddedModule(const QString& abbreviation) {
  TMdiLink* link = MdiForm();
  if (link == nullptr) return;
  for (const QString& added : link->FAddedModules)
    if (CompareModuleAbr(added, abbreviation) == 0) return;
  link->FAddedModules.append(abbreviation);
}

void RemoveWindowTabModule(const QString& abbreviation) {
  TMdiLink* link = MdiForm();
  const int index = IsWindowTabModule(abbreviation);
  if (link == nullptr || index < 0) return;
  // The last entry fills the gap, so the order is not kept: removing B from A, B, C, D leaves A,
  // D, C.
  link->FWindowTabModules[index] = link->FWindowTabModules.last();
  link->FWindowTabModules.removeLast();
}

// ---- A module's files and header ------------------------------------------------------

namespace {

constexpr int kTestPicture = 193;

// A folder of a module the catalogue gives (its path or its notes control
// folder); empty when the catalogue does not have it. The cursor is kept.
QString CatalogueFolder(uint8_t noteType, int32_t notePtr, QString (TBibleCtl::*folderOf)() const) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // `folderOf` reads the entry under the cursor, so it may be called only after the find has
  // placed the cursor there.
  return BibleCtl->FindModuleType(noteType, notePtr) ? (BibleCtl.get()->*folderOf)() : QString();
}

QString NoteControlFolder(uint8_t noteType, int32_t notePtr) {
  return CatalogueFolder(noteType, notePtr, &TBibleCtl::GetModuleNoteControlPath);
}

// The first file of the folder whose name without extension is `name`.
QString FirstFileNamed(const QString& folder, const QString& name) {
  // Without this test an empty folder would turn the search towards the current folder.
  if (folder.isEmpty()) return QString();
  QStringList names;
  GetFileNames(PathCombine(folder, name + QStringLiteral(".*")), names);
  if (names.isEmpty() && File_Exists(PathCombine(folder, name))) names << name;
  return names.isEmpty() ? QString() : PathCombine(folder, names.first());
}

}  // namespace

// Reads the module's header again from its folder and passes it to the catalogue. Each outcome is
// written to the start-up log.
bool UpDateConfiguration(const QString& abbreviation, int rebuild) {
  Q_UNUSED(rebuild);  // the generated system dictionary and library are rebuilt at the next start
  QString folder;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl && BibleCtl->FindModule(abbreviation)) folder = MakePath(BibleCtl->GetModulePath());
  }
  if (folder.isEmpty()) {
    StartupLog(QStringLiteral("UPDT: Module not found: ") + abbreviation);
    return false;
  }
  TDBControl header;
  if (!header.VersionLoad(folder, folder)) {
    StartupLog(QStringLiteral("UPDT: LoadVersion failed for module: ") + abbreviation);
    return false;
  }
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // The entry carries the header's own abbreviation while the header is added and then gets the
    // caller's back, so the two names may differ.
    if (BibleCtl->FindActiveModule(abbreviation)) BibleCtl->SetModuleAbr(header.ModuleAbr());
    if (BibleCtl->AddModuleFromVersionData(header, UnMakePath(folder))) BibleCtl->SetModuleAbr(abbreviation);
  }
  StartupLog(QStringLiteral("UPDT: LoadVersion OK for module: ") + abbreviation);
  return true;
}

QString ModuleFolderOf(uint8_t noteType, int32_t notePtr) {
  return CatalogueFolder(noteType, notePtr, &TBibleCtl::GetModulePath);
}

// Returns the path without an extension, and only when a file of that name exists.
// GetMultiMediaPath, in contrast, returns the file found with its extension.
QString GetImagePath(uint8_t noteType, int32_t notePtr, int32_t number) {
  const QString folder = NoteControlFolder(noteType, notePtr);
  const QString name = QStringLiteral("i") + FmtDec(number);
  return FirstFileNamed(folder, name).isEmpty() ? QString() : PathCombine(folder, name);
}

QString GetMultiMediaPath(uint8_t noteType, int32_t notePtr, int32_t number) {
  return FirstFileNamed(NoteControlFolder(noteType, notePtr), QStringLiteral("m") + FmtDec(number));
}

// Looks first for the map module of the program's language, then for the English one, and last for
// picture module 0. When none is there the outputs stay at ntUndefined and -1.
void GetTestImage(uint8_t& noteType, int32_t& notePtr, int32_t& number) {
  noteType = ntUndefined;
  notePtr = -1;
  number = -1;
  if (!BibleCtl) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const QString& maps : {QStringLiteral("Map") + Opt.language, QStringLiteral("MapENG")}) {
    if (BibleCtl->FindActiveModule(maps) && BibleCtl->GetModuleNoteType() == TPC) {
      noteType = TPC;
      notePtr = BibleCtl->GetModuleNotePtr();
      number = kTestPicture;
      return;
    }
  }
  if (BibleCtl->FindModuleType(IMG, 0)) {
    noteType = IMG;
    notePtr = 0;
    number = kTestPicture;
  }
}

QString SetUpReadMe(const QString& listLine) {
  const QString abbreviation = Token(listLine, 1);
  QString folder;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (abbreviation.isEmpty() || !BibleCtl || !BibleCtl->FindModule(abbreviation)) return QString();
    folder = BibleCtl->GetModuleNoteControlPath();
  }
  for (const QString& name : {abbreviation + QStringLiteral(".doc"), QStringLiteral("Copyrite.Dat")}) {
    const QString file = PathCombine(folder, name);
    if (File_Exists(file)) return file;
  }
  return QString();
}

QString ModuleReadmeCaption(const QString& listLine, const QString& readMeFile) {
  return readMeFile.isEmpty() ? listLine.trimmed() : readMeFile;
}

QStringList ModuleReadmeLines(const QString& readMeFile) {
  QStringList licence;
  GetMessageList(kStatusConsumerLicence, licence);
  if (!licence.isEmpty()) licence.insert(1, QString());
  QStringList copyright;
  QStringList lines;
  // Without a read-me there is no module folder to take a copyright from:
  // an empty path would name the working folder and show whatever
  // copyright lies there.
  if (!readMeFile.isEmpty()) {
    const QString copyrightFile =
        PathCombine(QFileInfo(readMeFile).absolutePath(), QStringLiteral("Copyrite.Dat"));
    (void)LoadFromFile(copyright, copyrightFile);
    if (!readMeFile.endsWith(QLatin1String("Copyrite.Dat"), Qt::CaseInsensitive))
      (void)LoadFromFile(lines, readMeFile);
  }
  if (!lines.isEmpty()) lines << QString();
  lines << copyright << licence;
  for (QString& line : lines) {
    line.remove(QChar(0x001F));
    // The two blanks go with the mark, so word parts on either side of it are joined: "in", blank,
    // U+001E, blank, "to" becomes "into".
    line.remove(QStringLiteral(" \u001E "));
  }
  return lines;
}

void WinError(const QString& text) {
  (void)MessageBox(
      text + QStringLiteral(" - Dll Error Message <") + Parserr().trimmed() + QStringLiteral(">"), mtError, 0,
      QStringLiteral("Window's Error"));
}
