#include "modules/DLLCalls.h"

#include <QFileInfo>
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/DLLSqsh.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/TextWriter.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLData.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVrsn.h"
#include "modules/GrkHeb.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NoteMaps.h"
#include "modules/VersionFormat.h"

TReps MarkupReps;

namespace {

// Placeholders of these codes would be mistaken for markup when a text is
// expanded again, so no entry takes them.
bool IsReservedPlaceholder(int code) {
  switch (code) {
    case 0x1F:
    case '[':
    case '\\':
    case ']':
    case '{':
    case '}':
    case 0xAB:
    case 0xBB:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Current-module selection -----------------------------------------------

namespace {

struct TSavedSelection {
  TMds* record = nullptr;
  uint8_t displayFlags = 0;
};
std::vector<TSavedSelection> MdsPtrStack;

uint32_t elapsedBase = 0;

QString SelectionTail(int32_t number, uint8_t noteType, TNotePtr notePtr, const QString& abbreviation) {
  return QString::number(number) + QStringLiteral("NoteType=") + NoteTypeToStr(noteType) +
         QStringLiteral(" NotePtr=") + QString::number(notePtr) + QStringLiteral(" <") + abbreviation +
         QLatin1Char('>');
}

// The engine's selection as the core routines see it.
class TDLLSelection final : public TEngineSelection {
 public:
  const TVersification* CurrentHeader() override { return MdsPtr == nullptr ? nullptr : &MdsPtr->header; }
  uint8_t CurrentNoteType() override {
    return MdsPtr == nullptr ? uint8_t{ntUndefined} : MdsPtr->qel.noteType;
  }
  TNotePtr CurrentNotePtr() override { return MdsPtr == nullptr ? kDefaultNotePtr : MdsPtr->qel.notePtr; }
  bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId) override {
    return ::SetMdsPtr(noteType, notePtr, displayFlags, callerId);
  }
  void MdsPtrPush() override { (void)::MdsPtrPush(); }
  void MdsPtrPop() override { (void)::MdsPtrPop(); }
};

}  // namespace

namespace {
int32_t buildRecordHandle = -1;
}  // namespace

void BeginBuildRecord() {
  EndBuildRecord();
  if (!BibleCtl) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(VSN, DefaultVersion)) return;
  const int32_t handle = BibleCtl->GetModuleHandle();
  TMds* record = MDSCreate(handle);
  record->qel.noteType = VSN;
  record->qel.notePtr = DefaultVersion;
  record->qel.catalogueHandle = handle;
  MdsPtr = record;
  buildRecordHandle = handle;
}

void EndBuildRecord() {
  if (buildRecordHandle == -1) return;
  MDSDestroy(buildRecordHandle);
  buildRecordHandle = -1;
}

TEngineSelection& EngineSelectionOfDLL() {
  static TDLLSelection selection;
  return selection;
}

bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId) {
  bool ok = true;
  int32_t error = 0;
  QString abbreviation;
  const bool keep = noteType == ntUndefined && notePtr == kDefaultNotePtr;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!keep) {
    if (MdsPtr != nullptr && MdsPtr->qel.opened && MdsPtr->qel.notePtr == notePtr &&
        MdsPtr->qel.noteType == noteType) {
      MdsPtr->qel.displayFlags = displayFlags;
      ++MdsPtr->useCount;
      return true;
    }
    bool found = BibleCtl && BibleCtl->FindModuleType(noteType, notePtr);
    if (found && BibleCtl->GetModuleDBCode() == 0) {
      // A text module has no compiled text: the default Bible reads for it.
      noteType = VSN;
      notePtr = DefaultVersion;
      found = BibleCtl->FindModuleType(noteType, notePtr);
    }
    if (!found) {
      ok = false;
      error = 10;
    } else {
      abbreviation = BibleCtl->GetModuleAbr();
      error = QELOpen(noteType, notePtr, BibleCtl->GetModuleHandle());
      ok = error == 0;
    }
  }
  if (ok) {
    if (MdsPtr == nullptr) {
      Signal(QStringLiteral("DllCalls:SetMdsPtr - Error (1):") +
             SelectionTail(callerId, noteType, notePtr, abbreviation));
    }
    if (!keep) {
      const bool found = BibleCtl->FindModuleType(noteType, notePtr);
      abbreviation = found ? BibleCtl->GetModuleAbr() : QString();
      if (!found || BibleCtl->GetModuleDatabasePtr() != MdsPtr) {
        Signal(QStringLiteral("DllCalls:SetMdsPtr - Error (2):") +
               SelectionTail(error * 1000 + callerId, noteType, notePtr, abbreviation));
      }
      MdsPtr->qel.notePtr = notePtr;
      MdsPtr->qel.noteType = noteType;
      MdsPtr->qel.displayFlags = displayFlags;
    }
  } else if (callerId > 0) {
    // A module whose files are missing or damaged is named with the file.
    if (error != 0 && error != 10 && !ModuleOpenFailure().isEmpty()) {
      SignalModuleDamage(QStringLiteral("The module ") + abbreviation +
                         QStringLiteral(" cannot be opened: ") + ModuleOpenFailure());
    }
    Signal(QStringLiteral("DllCalls:SetMdsPtr - Error (3):") +
           SelectionTail(error * 1000 + callerId, noteType, notePtr, abbreviation));
  }
  return ok;
}

TMds* MdsPtrPush() {
  MdsPtrStack.push_back({MdsPtr, MdsPtr == nullptr ? uint8_t{0} : MdsPtr->qel.displayFlags});
  return MdsPtr;
}

TMds* MdsPtrPop() {
  if (MdsPtrStack.empty()) throw std::out_of_range("DllCalls:MdsPtrPop - selection stack empty");
  const TSavedSelection saved = MdsPtrStack.back();
  MdsPtrStack.pop_back();
  MdsPtr = saved.record;
  if (MdsPtr != nullptr) MdsPtr->qel.displayFlags = saved.displayFlags;
  return MdsPtr;
}

bool DoElm(uint8_t noteType, TNotePtr notePtr, int32_t elementCount) {
  if (!SetMdsPtr(noteType, notePtr, 0, 12) || MdsPtr == nullptr) return false;
  bool answer = true;
  if (SearchState.phraseSearch == 0 || elementCount <= 2) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    answer = BibleCtl && BibleCtl->FindModuleType(MdsPtr->qel.noteType, MdsPtr->qel.notePtr) &&
             BibleCtl->GetModuleCombined();
  }
  const TDBControl& header = MdsPtr->header;
  const uint8_t flags = MdsPtr->qel.displayFlags;
  if (header.StdByte(VersionFormat::kFootnotesFlag) != 0 && (flags & dfFootnotes) == 0) answer = true;
  if (header.StdByte(VersionFormat::kAlternateFlag) != 0 && (flags & dfVariants) == 0) answer = true;
  return answer;
}

int32_t GetDataBaseHandle(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return -1;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindModuleType(noteType, notePtr) && BibleCtl->GetModuleDBCode() == 1)
    return BibleCtl->GetModuleHandle();
  return -1;
}

int32_t ElapsedTime() {
  const uint32_t now = SysGetTickCount();
  const uint32_t base = elapsedBase;
  elapsedBase = now;
  if (base == 0 || now < base) return 0;
  return static_cast<int32_t>(std::min<uint32_t>(now - base, std::numeric_limits<int32_t>::max()));
}

void ResetElapsedTime() {
  elapsedBase = SysGetTickCount();
}

int32_t CodePage(uint8_t noteType, TNotePtr notePtr) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || !selection->SetMdsPtr(noteType, notePtr, 0, 11)) return 0;
  const TVersification* header = selection->CurrentHeader();
  return header == nullptr ? 0 : header->CodePage();
}

QString GetDefaultFontName(uint8_t slot) {
  return slot < DefaultFontNames.size() ? DefaultFontNames[slot] : QString();
}

namespace {

// The module texts whose missing Bible was reported in this run: the main
// window keeps them; tools without one keep them here.
QStringList& MissingBibleReports() {
  static QStringList withoutMainWindow;
  TMdiLink* link = MdiForm();
  return link != nullptr ? link->FAssociatedBibleReports : withoutMainWindow;
}

// The Bible version an abbreviation names, by step 2 of the look-up: the
// installed version, or -1 when it is not installed (a Bible module itself
// then gets the default Bible).
TNotePtr NamedBibleVersion(const QString& abbreviation, uint8_t noteType, bool& isDefault) {
  const std::optional<TNoteModule> bible = FindNoteModule(abbreviation);
  if (bible && bible->header == 1) {
    isDefault = false;
    return bible->notePtr;
  }
  return noteType == VSN ? DefaultVersion : kDefaultNotePtr;
}

TNotePtr NonStandardOrDefault(const TNoteModule* module, bool& isDefault) {
  TNoteCatalogue* catalogue = NoteCatalogue();
  if (module != nullptr && catalogue != nullptr) {
    const TNotePtr associated = catalogue->AssociatedNonStandardBibleVersion(*module);
    if (associated != kDefaultNotePtr) {
      isDefault = false;
      return associated;
    }
  }
  return DefaultVersion;
}

}  // namespace

TNotePtr GetAssociatedBibleVersion(uint8_t noteType, TNotePtr notePtr, bool& isDefault) {
  isDefault = true;
  QString named;
  QString title;
  TNotePtr result = kDefaultNotePtr;
  if (const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr)) {
    named = module->associatedBible;
    title = module->abbreviation + QStringLiteral(" - ") + module->title;
    result = named.isEmpty() ? NonStandardOrDefault(&*module, isDefault)
                             : NamedBibleVersion(named, noteType, isDefault);
  } else if (noteType == ntUndefined && notePtr == kDefaultNotePtr) {
    TEngineSelection* selection = EngineSelection();
    const auto* header =
        dynamic_cast<const TDBControl*>(selection == nullptr ? nullptr : selection->CurrentHeader());
    if (header != nullptr) {
      named = header->FVersionExt.associatedBible;
      title = header->ModuleAbr() + QStringLiteral(" - ") + header->FVersionExt.title;
    }
    result = named.isEmpty() ? DefaultVersion : NamedBibleVersion(named, noteType, isDefault);
    if (result == kDefaultNotePtr && named.isEmpty()) result = DefaultVersion;
  } else if (noteType == IMG) {
    result = DefaultVersion;
  }
  if (result != kDefaultNotePtr || named.isEmpty())
    return result == kDefaultNotePtr ? DefaultVersion : result;

  const QString text = QLatin1Char('[') + named + QStringLiteral("] / ") + title;
  QStringList& reported = MissingBibleReports();
  if (!reported.contains(text)) {
    (void)ErrMsgRtn(kErrorAssociatedBibleNotFound, text);
    // The module's abbreviation stands for its pointer, "-1" when there is none.
    const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
    StartupLog(text + QLatin1Char(' ') + NoteTypeToStr(noteType) + QLatin1Char(' ') +
               (module ? module->abbreviation : QStringLiteral("-1")) + QLatin1Char(' ') +
               QString::number(notePtr));
    reported.append(text);
  }
  return DefaultVersion;
}

bool IsValidVersion(const QString& directory) {
  TFileRec* file = nullptr;
  if (!VBOpen(directory + PathDelimiter + QStringLiteral("Version.Dat"), kOpenRead, file)) return false;
  uint8_t first = 0;
  int32_t count = 1;
  const bool read = GetRec(&first, count, file);
  VBClose(file);
  return read && count == 1 && first > 7;
}

bool IsUserNoteSet(uint8_t noteType, TNotePtr notePtr) {
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module || CompareModuleAbr(module->abbreviation, QStringLiteral("Notes")) == 0) return true;
  if (module->dbCode == 1) return !Userlevel(1);
  const QString controlFile =
      module->noteControlPath.isEmpty()
          ? QString()
          : module->noteControlPath + GetModuleSuffix(noteType) + QStringLiteral("03000");
  return !controlFile.isEmpty() && File_Exists(controlFile);
}

bool GetCXref(TNotePtr notePtr, uint8_t displayFlags, THT& item) {
  TEngineSelection* selection = EngineSelection();
  if (selection != nullptr) (void)selection->SetMdsPtr(VSN, notePtr, displayFlags, 13);
  item.verseList = EmptyVerseList();
  return VerseChk(item.noteNumber) && NoteCxref(item);
}

bool ReadTokenFile(uint8_t noteType, TNotePtr notePtr, int32_t n, QString& text) {
  text.clear();
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || !selection->SetMdsPtr(noteType, notePtr, 0, 16) || MdsPtr == nullptr)
    return false;
  TQel& qel = MdsPtr->qel;
  // Words count from 0, so the count itself is already past the list.
  if (n < 0 || n >= qel.wordCount)
    qel.currentWord.clear();
  else
    ReadFil(n);
  text = qel.currentWord;
  const TDBControl& header = MdsPtr->header;
  if (!text.isEmpty() && header.StdByte(VersionFormat::kCaseSensitive) == 0 && WordEntry.wordLength < 0) {
    WordEntry.wordLength = static_cast<int8_t>(-WordEntry.wordLength);
    const bool divineName = text == QLatin1String("LORD") || text == QLatin1String("GOD");
    if (!divineName || header.StdByte(VersionFormat::kWordCaseFlag) == 1) text[0] = text.at(0).toLower();
  }
  return !text.isEmpty();
}

// ---- References ---------------------------------------------------------------------

namespace {

// Vrs2Ref of the verse in the module, which fills CurrentRef; False when the
// module cannot be selected or has no such verse.
bool PlaceVerse(uint8_t noteType, TNotePtr notePtr, int32_t verse, int32_t callerId, int32_t style,
                QString& text) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || !selection->SetMdsPtr(noteType, notePtr, 0, callerId)) return false;
  Vrs2Ref(verse, style, text);
  return !text.isEmpty();
}

}  // namespace

int32_t ReferenceToBookNumber(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  QString text;
  return PlaceVerse(noteType, notePtr, verse, 17, 3, text) ? CurrentRef.book + 1 : 0;
}

int32_t ReferenceToChapterNumber(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  QString text;
  return PlaceVerse(noteType, notePtr, verse, 18, 3, text) ? CurrentRef.chapter : 0;
}

int32_t ReferencePassageToVerseNumber(uint8_t noteType, TNotePtr notePtr, const QString& reference) {
  // Only the module's own versification counts: a passage it lacks is no
  // verse of it even when its associated Bible has one, and a module that
  // cannot be selected has none.
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return 0;
  const MdsPtrSaver saved(*selection);
  if (!selection->SetMdsPtr(noteType, notePtr, 0, 19)) return 0;
  int32_t low = 0;
  int32_t high = 0;
  if (GetRangeInner(noteType, notePtr, reference, low, high) != 0) return 0;
  return std::max(low, 0);
}

int32_t ReferenceToVerseNumber(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  QString text;
  return PlaceVerse(noteType, notePtr, verse, 20, 3, text) ? CurrentRef.verseInChapter : 0;
}

QString VrsToRef(uint8_t noteType, TNotePtr notePtr, int32_t verse, int32_t style) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return QString();
  MdsPtrSaver saver(*selection);
  QString text;
  (void)PlaceVerse(noteType, notePtr, verse, 29, style, text);
  return text;
}

// ---- The note store ------------------------------------------------------------

bool NoteOpen(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& stamp) {
  stamp.clear();
  return DLLNotes::NoteOpen(noteType, notePtr, number, stamp);
}

void NoteCls() {
  DLLNotes::NoteCls();
}

QString NoteFl(uint8_t noteType, TNotePtr notePtr, int32_t number) {
  if (!NoteChk(noteType, notePtr, number)) return QString();
  if (noteType == NTS) number = NoteMap(noteType, notePtr, number);
  if (NotePth(noteType, notePtr, number).isEmpty()) return QString();
  return CurrentNote.name;
}

bool NotePath(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& path) {
  path.clear();
  if (noteType == NTS) number = NoteMap(noteType, notePtr, number);
  if (!NoteChk(noteType, notePtr, number)) return false;
  path = NotePth(noteType, notePtr, number);
  return !path.isEmpty();
}

bool NoteMTst(uint8_t noteType, TNotePtr notePtr, int32_t number) {
  TFileRec* file = nullptr;
  if (!NoteMInt(noteType, notePtr, false, file)) return false;
  if (number == std::numeric_limits<int32_t>::min()) return false;
  int32_t k = std::abs(number);
  if (noteType == NTS) {
    const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
    if (module && module->dbCode != 1) {
      k = NoteMap(NTS, notePtr, k);
      // NoteMap leaves the map cache alone, but another module's map may
      // have been brought forward in the meantime by a caller's hook.
      if (!NoteMInt(noteType, notePtr, false, file)) return false;
    }
  }
  return NoteMBit(k);
}

namespace {

bool IsUnusedGreekNumber(int32_t n) {
  return n == 2717 || (n >= 3203 && n <= 3302);
}

// The verse count of the module selected now (the standard canon's when
// none is).
int32_t CurrentVerseCount() {
  TEngineSelection* selection = EngineSelection();
  const TVersification* header = selection == nullptr ? nullptr : selection->CurrentHeader();
  return header == nullptr ? BibleCanon().totalVerses : header->NumberOfVerses();
}

// Stepping through a topic module note by note: the next note that opens,
// a "next" note redirecting to another number.
int32_t NextTopic(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t steps, bool up,
                  const TNoteModule& module) {
  int32_t maximum = 99997;
  int32_t radix = module.radix > 0 ? module.radix : 50;
  if (module.dbCode == 1) {
    TEngineSelection* selection = EngineSelection();
    maximum = (selection != nullptr && selection->SetMdsPtr(noteType, notePtr, 0, 15))
                  ? CurrentVerseCount() - 1
                  : 0;
    radix = 0;
  }
  const auto oneStep = [&](int32_t from) {
    const int32_t next = NoteIncr(from, up, maximum);
    return next == 0 && maximum == 0 ? -1 : next;
  };
  if (steps <= 1) return oneStep(number);

  int32_t current = number;
  int32_t counted = 0;
  // Each number is visited at most once, so a module without further notes
  // ends the walk.
  for (int64_t visited = 0; visited <= maximum && counted < steps; ++visited) {
    current = NoteIncr(current, up, maximum);
    if (current == number) break;
    ++counted;
    QString stamp;
    if (NoteOpen(noteType, notePtr, current, stamp)) {
      QString first;
      const bool hasLine = NoteGet(first, true);
      NoteCls();
      if (!hasLine || Token(first, 1).compare(QLatin1String("next"), Qt::CaseInsensitive) != 0)
        return current;
      bool isNumber = false;
      const int32_t redirect = Token(first, 2).toInt(&isNumber);
      if (isNumber) return redirect;
      continue;
    }
    // Entering a file that does not exist: the whole file is skipped.
    const bool fileStart = radix > 0 && (up ? current % radix == 0 : current % radix == radix - 1);
    if (fileStart && !File_Exists(NotePth(noteType, notePtr, current))) {
      const int32_t skipped = up ? current + radix - 1 : current - radix + 1;
      if (skipped >= 0 && skipped <= maximum) current = skipped;
    }
  }
  return oneStep(number);
}

}  // namespace

int32_t NoteNext(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t steps, bool up) {
  if (noteType != VSN && !NoteChk(noteType, notePtr, number)) return -1;
  switch (noteType) {
    case GRK: {
      int32_t next = number;
      for (int32_t step = 0; step < std::max(steps, 1); ++step) {
        do next = NoteIncr(next, up, 5999);
        while (IsUnusedGreekNumber(next));
      }
      return next;
    }
    case HEB:
      return NoteIncr(number, up, 8853);
    case TPC: {
      const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
      return module ? NextTopic(noteType, notePtr, number, steps, up, *module) : -1;
    }
    case NTS: {
      const int32_t verses = CurrentVerseCount();
      if (verses <= 1) return number;
      int32_t verse = number;
      for (int32_t tried = 0; tried < verses - 1; ++tried) {
        verse = NoteIncr(verse, up, verses);
        if (verse == 0) verse = NoteIncr(verse, up, verses);
        if (NoteMTst(noteType, notePtr, verse)) return verse;
      }
      return number;
    }
    case VSN:
      return NoteIncr(number, up, CurrentVerseCount());
    default:
      return -1;
  }
}

namespace {

// Changes whenever the table does (HTClr, HTRep): the one-pass plan below
// is worked out again after it.
uint64_t markupGeneration = 0;

}  // namespace

void HTClr() {
  MarkupReps.lastIndex = -1;
  MarkupReps.fontState = 1;
  ++markupGeneration;
}

void HTRep(uint16_t mask, const QString& markup, const QString& on, const QString& off, uint8_t kind) {
  if (markup.isEmpty()) Signal(QStringLiteral("DllCalls:HTRep1 - Null input key"));
  ++MarkupReps.lastIndex;
  while (IsReservedPlaceholder(MarkupReps.lastIndex + 32)) {
    if (MarkupReps.lastIndex > kReplacementCount - 1)
      Signal(QStringLiteral("DllCalls:HTRep2 - Out of String Space"));
    MarkupReps.entries[static_cast<size_t>(MarkupReps.lastIndex)] = TReplacements{};
    ++MarkupReps.lastIndex;
  }
  if (MarkupReps.lastIndex > kReplacementCount - 1)
    Signal(QStringLiteral("DllCalls:HTRep3 - Out of String Space"));
  MarkupReps.entries[static_cast<size_t>(MarkupReps.lastIndex)] = TReplacements{mask, kind, markup, on, off};
  ++markupGeneration;
}

uint16_t HTSelect(uint16_t mask) {
  const uint16_t previous = MarkupReps.selectionMask;
  MarkupReps.selectionMask = mask;
  return previous;
}

QString ReplaceWord(const QString& word, bool mark, const TReplaceList& list) {
  if (!list.loaded || list.find.isEmpty()) return word;
  qsizetype low = 0;
  qsizetype high = list.find.size() - 1;
  while (high - low > 1) {
    const qsizetype middle = (low + high) / 2;
    if (StringCompare(word, list.find[middle]) < 0)
      high = middle;
    else
      low = middle;
  }
  qsizetype found = -1;
  if (word == list.find[low])
    found = low;
  else if (low + 1 < list.find.size() && word == list.find[low + 1])
    found = low + 1;
  if (found < 0 || found >= list.replace.size() || list.replace[found].isEmpty()) return word;
  QString result = list.replace[found];
  if (mark && list.find.first() == QLatin1String("*")) result += QLatin1Char('*');
  return result;
}

void LoadReplaceList(const QString& folder, TReplaceList& list) {
  list = TReplaceList{};
  const QString fileName = PathCombine(folder, QStringLiteral("Replace.Lst"));
  QStringList lines;
  if (!File_Exists(fileName) || !LoadFromFile(lines, fileName)) return;

  // ReplaceWord searches the texts to find, so those are the sort keys; a
  // quoted text would sort elsewhere by its whole line.
  struct TLine {
    QString find;
    QString line;
  };
  std::vector<TLine> sorted;
  sorted.reserve(static_cast<size_t>(lines.size()));
  for (const QString& line : lines) sorted.push_back({Token(line, 1), line});
  std::stable_sort(sorted.begin(), sorted.end(), [](const TLine& a, const TLine& b) {
    const int byKey = StringCompare(a.find, b.find);
    return byKey != 0 ? byKey < 0 : StringCompare(a.line, b.line) < 0;
  });

  QStringList sortedLines;
  sortedLines.reserve(lines.size());
  for (const TLine& entry : sorted) {
    sortedLines.append(entry.line);
    if (entry.find.isEmpty()) continue;  // a blank line replaces nothing
    list.find.append(entry.find);
    list.replace.append(Token(entry.line, 2));
  }
  list.loaded = !list.find.isEmpty();

  // Written back only when the order changed and the file may be written:
  // a module on a read-only medium keeps its list as it is.
  if (sortedLines != lines && QFileInfo(fileName).isWritable() && QFileInfo(folder).isWritable())
    (void)SaveToFile(sortedLines, fileName, false);
}

void HtStgFont(uint8_t fontState, bool inFootnote, QString& text) {
  if (inFootnote) {
    text = MarkupReps.footnoteFont;
    return;
  }
  switch (fontState) {
    case 1:
      text = MarkupReps.normalFont;
      break;
    case 2:
      text = MarkupReps.footnoteFont;
      break;
    case 3:
      text = MarkupReps.titleFont;
      break;
    default:
      break;
  }
}

namespace {

bool EntrySelected(const TReplacements& entry) {
  return !entry.markup.isEmpty() && (entry.mask & ~MarkupReps.selectionMask) == 0;
}

// Whether `inner`, begun at offset `at` of `outer`, agrees with it as far
// as both go: a text holding `outer` could hold `inner` from there on.
bool CanBeginInside(const QString& outer, qsizetype at, const QString& inner) {
  const qsizetype n = std::min(outer.size() - at, inner.size());
  return QStringView(outer).sliced(at, n) == QStringView(inner).first(n);
}

// The selected entries by the first character of their markup, in table
// order. Replacing, at every position of a text, the first of them found
// there gives what replacing the entries one after another gives (each
// taking its occurrences before the next is looked for), unless
//  - an earlier entry is found inside the text a later one was found at:
//    one after another, the earlier entry takes it and the later one is not
//    found there. The text is then replaced entry by entry; each entry
//    lists the earlier ones that can begin inside its markup, and where;
//  - a markup begins with the code of an earlier entry's placeholder: one
//    after another, it can match a placeholder put in for that entry. Such
//    a table is always replaced entry by entry.
// A later entry with the same markup as an earlier one is never found
// either way and is left out.
struct TCandidate {
  int16_t entry;
  std::u16string markup;  // a copy: the pass reads it without the table
};

struct TInside {
  TCandidate earlier;
  qsizetype at;  // where it can begin in the later entry's markup
};

struct TOnePassPlan {
  uint64_t generation = UINT64_MAX;
  uint16_t mask = 0;
  int32_t lastIndex = -2;
  bool onePass = false;
  std::array<bool, kReplacementCount> selected{};
  // By character below 256: whether a candidate begins with it, and
  // whether a step before the replacement looks at it (TStepWatch).
  static constexpr uint8_t kStartsMarkup = 1;
  static constexpr uint8_t kWatched = 2;
  std::array<uint8_t, 256> stops{};
  std::array<std::vector<TCandidate>, 256> byFirst;
  // Where many markups share a first character (the backslash of the
  // codes), its candidates again by the character after it; the last list
  // stands for a character above 255 or the text's end. Each list keeps the
  // table order and holds the one-character markups too.
  std::array<std::vector<std::vector<TCandidate>>, 256> bySecond;
  std::vector<TCandidate> wide;  // markup beginning with a character above 255
  std::array<std::vector<TInside>, kReplacementCount> inside;
};

std::u16string Utf16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

const TOnePassPlan& OnePassPlan() {
  static TOnePassPlan plan;
  if (plan.generation == markupGeneration && plan.mask == MarkupReps.selectionMask &&
      plan.lastIndex == MarkupReps.lastIndex) {
    return plan;
  }
  plan.generation = markupGeneration;
  plan.mask = MarkupReps.selectionMask;
  plan.lastIndex = MarkupReps.lastIndex;
  plan.onePass = true;
  for (std::vector<TCandidate>& entries : plan.byFirst) entries.clear();
  for (std::vector<std::vector<TCandidate>>& lists : plan.bySecond) lists.clear();
  for (std::vector<TInside>& entries : plan.inside) entries.clear();
  plan.wide.clear();
  plan.stops.fill(0);
  plan.selected.fill(false);
  std::vector<int16_t> kept;
  for (int32_t i = 0; i <= MarkupReps.lastIndex; ++i) {
    const TReplacements& entry = MarkupReps.entries[static_cast<size_t>(i)];
    if (!EntrySelected(entry)) continue;
    plan.selected[static_cast<size_t>(i)] = true;
    const QString& later = entry.markup;
    bool repeat = false;
    for (const int16_t k : kept) {
      const QString& earlier = MarkupReps.entries[static_cast<size_t>(k)].markup;
      if (earlier == later) {
        repeat = true;
        break;
      }
      if (later.at(0).unicode() == k + 32) plan.onePass = false;
      for (qsizetype at = 1; at < later.size(); ++at)
        if (CanBeginInside(later, at, earlier))
          plan.inside[static_cast<size_t>(i)].push_back({{k, Utf16(earlier)}, at});
    }
    if (repeat) continue;
    kept.push_back(static_cast<int16_t>(i));
    const char16_t first = later.at(0).unicode();
    TCandidate candidate{static_cast<int16_t>(i), Utf16(later)};
    if (first < 256) {
      plan.stops[first] |= TOnePassPlan::kStartsMarkup;
      plan.byFirst[first].push_back(std::move(candidate));
    } else {
      plan.wide.push_back(std::move(candidate));
    }
  }
  // The characters the step watch looks at (TStepWatch::Clear).
  plan.stops[u'\\'] |= TOnePassPlan::kWatched;
  plan.stops[u'b'] |= TOnePassPlan::kWatched;
  constexpr size_t kSplitFrom = 4;
  for (size_t first = 0; first < plan.byFirst.size(); ++first) {
    if (plan.byFirst[first].size() < kSplitFrom) continue;
    std::vector<std::vector<TCandidate>>& lists = plan.bySecond[first];
    lists.resize(257);
    for (const TCandidate& candidate : plan.byFirst[first]) {
      if (candidate.markup.size() == 1) {
        for (std::vector<TCandidate>& list : lists) list.push_back(candidate);
      } else {
        lists[std::min<size_t>(candidate.markup[1], 256)].push_back(candidate);
      }
    }
  }
  return plan;
}

// What replaces an occurrence of entry i: its on- or off-string by the
// entry's state (which it toggles), with the font strings around
// footnotes.
void Append(TTextWriter& out, QStringView text) {
  out.Append(text);
}

void Append(std::u16string& out, QStringView text) {
  out.append(text.utf16(), static_cast<size_t>(text.size()));
}

struct TExpansion {
  std::array<bool, kReplacementCount> on;  // every selected entry starts on
  bool inFootnote = false;

  explicit TExpansion(const TOnePassPlan& plan) : on(plan.selected) {}

  template <typename TOut>
  void AppendTo(TOut& text, int32_t i) {
    const TReplacements& entry = MarkupReps.entries[static_cast<size_t>(i)];
    bool& state = on[static_cast<size_t>(i)];
    if (entry.kind == rkFootnoteOpen) {
      state = true;
      inFootnote = true;
    } else if (entry.kind == rkFootnoteClose) {
      state = true;
      inFootnote = false;
    }
    QString font;
    if (state) {
      if (entry.kind >= rkNormalFont && entry.kind <= rkTitleFont) MarkupReps.fontState = entry.kind;
      Append(text, entry.on);
      if (entry.kind == rkFootnoteClose) {
        HtStgFont(MarkupReps.fontState, inFootnote, font);
        Append(text, font);
      }
    } else {
      if (entry.kind == rkFootnoteFont || entry.kind == rkTitleFont) MarkupReps.fontState = 1;
      Append(text, entry.off);
      if (entry.kind == rkFootnoteClose || inFootnote) {
        HtStgFont(MarkupReps.fontState, inFootnote, font);
        Append(text, font);
      }
    }
    state = !state;
  }
};

QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

constexpr char16_t kStrongsDisplayMarker = 0xFF44;

// Follows a text character by character for the steps that come before the
// markup replacement (ExpandMarkup): a line break ("break"), a Greek or
// Hebrew run ("\~", "\^"), italics ("\@"), and a Strong's number whose
// own "\!" closes the stretch of a title it stands in (the one case
// FormatStrongsNumbersInPsalmTitles changes).
class TStepWatch {
 public:
  // Whether the characters `p` of `n` need no step up to and including
  // position `i`; the positions must come in order, each once.
  bool Clear(const char16_t* p, qsizetype n, qsizetype i) {
    const char16_t c = p[i];
    if (c == u'\\') {
      const char16_t next = i + 1 < n ? p[i + 1] : u'\0';
      if (next == u'~' || next == u'^' || next == u'@') return false;
      if (next == u'!') {
        // Two marks "\!" cannot overlap: each backslash is looked at alone.
        inStretch_ = !inStretch_;
        toggled_ = true;
      }
    } else if (c == kStrongsDisplayMarker) {
      if (!inStretch_ && toggled_) return false;
    } else if (c == u'b') {
      if (n - i >= 5 && p[i + 1] == u'r' && p[i + 2] == u'e' && p[i + 3] == u'a' && p[i + 4] == u'k')
        return false;
    }
    return true;
  }

 private:
  bool inStretch_ = false;
  bool toggled_ = false;
};

// Every selected entry replaced, in one pass over the text; nothing when an
// earlier entry stands inside the text a later one was found at, or, with
// `watchSteps`, where the text needs a step before the replacement
// (TStepWatch).
std::optional<QString> ReplaceMarkupInOnePass(const QString& text, const TOnePassPlan& plan,
                                              bool watchSteps) {
  TExpansion expansion(plan);
  QString result;
  {
    TTextWriter out(result, text.size() + text.size() / 2);
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    const auto matchAt = [p, n](qsizetype at, const std::u16string& markup) {
      const auto size = static_cast<qsizetype>(markup.size());
      if (size > n - at) return false;
      for (qsizetype k = 0; k < size; ++k) {
        if (p[at + k] != markup[static_cast<size_t>(k)]) return false;
      }
      return true;
    };
    const auto candidateAt = [&](qsizetype at) -> const TCandidate* {
      const char16_t c = p[at];
      const std::vector<TCandidate>* candidates = &plan.wide;
      if (c < 256) {
        if ((plan.stops[c] & TOnePassPlan::kStartsMarkup) == 0) return nullptr;
        candidates = &plan.byFirst[c];
        if (!plan.bySecond[c].empty()) {
          const char16_t next = at + 1 < n ? p[at + 1] : char16_t{0xFFFF};
          candidates = &plan.bySecond[c][std::min<size_t>(next, 256)];
        }
      }
      for (const TCandidate& candidate : *candidates) {
        if (matchAt(at, candidate.markup)) return &candidate;
      }
      return nullptr;
    };
    const uint8_t stopAt = TOnePassPlan::kStartsMarkup | (watchSteps ? TOnePassPlan::kWatched : 0);
    TStepWatch steps;
    qsizetype copied = 0;  // the text before this is in `out`
    for (qsizetype at = 0; at < n;) {
      const char16_t c = p[at];
      if (c < 256 && (plan.stops[c] & stopAt) == 0) {
        ++at;
        continue;
      }
      if (watchSteps && !steps.Clear(p, n, at)) return std::nullopt;
      const TCandidate* found = candidateAt(at);
      if (found == nullptr) {
        ++at;
        continue;
      }
      const qsizetype end = at + static_cast<qsizetype>(found->markup.size());
      for (qsizetype k = at + 1; watchSteps && k < end; ++k) {
        if (!steps.Clear(p, n, k)) return std::nullopt;
      }
      for (const TInside& inside : plan.inside[static_cast<size_t>(found->entry)]) {
        if (matchAt(at + inside.at, inside.earlier.markup)) return std::nullopt;
      }
      out.Append(QStringView(p + copied, at - copied));
      expansion.AppendTo(out, found->entry);
      at = end;
      copied = at;
    }
    out.Append(QStringView(p + copied, n - copied));
  }
  return result;
}

// Every selected entry replaced, one entry after another: each occurrence
// becomes a placeholder (an escape character and the entry's code), which
// later entries do not find, and the placeholders are expanded at the end.
QString ReplaceMarkupEntryByEntry(QString text) {
  // The characters of the text below 256, and which stand side by side.
  std::bitset<256> single;
  std::bitset<256 * 256> pairs;
  bool wide = false;  // characters of 256 and above
  for (qsizetype k = 0; k < text.size(); ++k) {
    const char16_t c = text.at(k).unicode();
    if (c >= 256) {
      wide = true;
      continue;
    }
    single.set(c);
    const char16_t next = k + 1 < text.size() ? text.at(k + 1).unicode() : 0;
    if (next < 256) pairs.set(static_cast<size_t>(c) * 256 + next);
  }

  const int32_t lastIndex = MarkupReps.lastIndex;
  // The escape is a character neither the text nor any markup string uses:
  // the highest free code of the 8-bit range above the placeholders, else
  // one of the private use area, which no module text carries.
  std::bitset<256> inMarkup;
  bool wideMarkup = false;
  for (int32_t i = 0; i <= lastIndex; ++i) {
    for (const QChar ch : MarkupReps.entries[static_cast<size_t>(i)].markup) {
      if (ch.unicode() < 256)
        inMarkup.set(ch.unicode());
      else
        wideMarkup = true;
    }
  }
  QChar escape;
  for (int code = 255; code > lastIndex + 32 && escape.isNull(); --code)
    if (!single.test(static_cast<size_t>(code)) && !inMarkup.test(static_cast<size_t>(code)))
      escape = QChar(code);
  QString markupCharacters;
  if (escape.isNull() && (wide || wideMarkup)) {
    for (int32_t i = 0; i <= lastIndex; ++i)
      markupCharacters += MarkupReps.entries[static_cast<size_t>(i)].markup;
  }
  for (int code = 0xE000; escape.isNull() && code <= 0xF8FF; ++code)
    if (!text.contains(QChar(code)) && !markupCharacters.contains(QChar(code))) escape = QChar(code);

  // A placeholder holds no character of a markup string but its code, so a
  // markup string can only be found where its first two characters (its one
  // character) stood side by side in the text already, or where it begins
  // with the code of a placeholder put in: the others need no search.
  std::bitset<256> codesPutIn;
  const auto mayOccur = [&](const QString& markup) {
    const char16_t first = markup.at(0).unicode();
    if (first >= 256 || codesPutIn.test(first)) return true;
    if (markup.size() == 1) return single.test(first);
    const char16_t second = markup.at(1).unicode();
    return second >= 256 || pairs.test(static_cast<size_t>(first) * 256 + second);
  };

  for (int32_t i = 0; i <= lastIndex; ++i) {
    const TReplacements& entry = MarkupReps.entries[static_cast<size_t>(i)];
    if (!EntrySelected(entry) || !mayOccur(entry.markup)) continue;
    const QString placeholder = QString(escape) + QChar(i + 32);
    for (qsizetype at = IndexOfText(text, entry.markup); at >= 0;
         at = IndexOfText(text, entry.markup, at + placeholder.size())) {
      text.replace(at, entry.markup.size(), placeholder);
      if (i + 32 < 256) codesPutIn.set(static_cast<size_t>(i + 32));
    }
  }

  TExpansion expansion(OnePassPlan());
  std::u16string out;
  out.reserve(static_cast<size_t>(text.size()) * 2);
  qsizetype copied = 0;
  for (qsizetype at = text.indexOf(escape); at >= 0 && at + 1 < text.size();
       at = text.indexOf(escape, copied)) {
    Append(out, QStringView(text).sliced(copied, at - copied));
    const int32_t i = text.at(at + 1).unicode() - 32;
    copied = at + 2;
    if (i >= 0 && i <= lastIndex) expansion.AppendTo(out, i);
  }
  Append(out, QStringView(text).sliced(copied));
  return ToQString(out);
}

// Which of the steps before the markup replacement a text needs, found in
// one scan: most verses need none of them.
struct TMarkupSteps {
  bool lineBreaks = true;   // "break": a literal "\\break" or the code "\break"
  bool greekHebrew = true;  // a Greek "\~" or Hebrew "\^" run
  bool strongs = true;      // a Strong's number's display marker
  bool italics = true;      // "\@"
};

TMarkupSteps StepsNeeded(QStringView text) {
  TMarkupSteps steps{false, false, false, false};
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u'\\') {
      const char16_t next = i + 1 < n ? p[i + 1] : u'\0';
      if (next == u'~' || next == u'^') steps.greekHebrew = true;
      if (next == u'@') steps.italics = true;
    } else if (c == kStrongsDisplayMarker) {
      steps.strongs = true;
    } else if (c == u'b' && n - i >= 5 && p[i + 1] == u'r' && p[i + 2] == u'e' && p[i + 3] == u'a' &&
               p[i + 4] == u'k') {
      steps.lineBreaks = true;
    }
  }
  return steps;
}

QString ExpandMarkup(const QString& source, bool onePassAllowed) {
  const TOnePassPlan& plan = OnePassPlan();
  // Most texts need none of the steps before the replacement: the one pass
  // looks out for what they act on and gives up where one is needed.
  if (onePassAllowed && plan.onePass) {
    const uint8_t font = MarkupReps.fontState;
    if (std::optional<QString> replaced = ReplaceMarkupInOnePass(source, plan, true))
      return *std::move(replaced);
    MarkupReps.fontState = font;
  }
  QString text = source;
  // The entry-by-entry form, the reference, takes every step as it stands.
  TMarkupSteps steps = onePassAllowed ? StepsNeeded(text) : TMarkupSteps{};
  if (!onePassAllowed) steps.lineBreaks = IndexOfText(text, u"break") >= 0;
  // A literal "\\break" and the line-break code "\break" must survive
  // entries that replace "\".
  if (steps.lineBreaks) {
    text.replace(QStringLiteral("\\\\break"), QStringLiteral("~~break"));
    text.replace(QStringLiteral("\\break"), QStringLiteral("*break"));
    text.replace(QStringLiteral("~~break"), QStringLiteral("\\\\break"));
    steps = TMarkupSteps{};
  }
  // A step that changed the text leaves the later ones to look for
  // themselves whether it holds their codes.
  if (steps.greekHebrew) {
    text = ConvertQELGreekHebrewToUnicode(text);
    steps.strongs = steps.italics = true;
  }
  if (steps.strongs) {
    const qsizetype before = text.size();
    text = FormatStrongsNumbersInPsalmTitles(text);
    if (text.size() != before) steps.italics = true;
  }
  if (steps.italics) text = FormatItalics(text);
  std::optional<QString> replaced;
  if (onePassAllowed && plan.onePass) {
    const uint8_t font = MarkupReps.fontState;
    replaced = ReplaceMarkupInOnePass(text, plan, false);
    if (!replaced) MarkupReps.fontState = font;
  }
  text = replaced ? *std::move(replaced) : ReplaceMarkupEntryByEntry(text);
  if (steps.lineBreaks) text.replace(QStringLiteral("*break"), QStringLiteral("\\break"));
  return text;
}

}  // namespace

QString HTStr(const QString& source) {
  return ExpandMarkup(source, true);
}

QString HTStrEntryByEntry(const QString& source) {
  return ExpandMarkup(source, false);
}

bool HTStrInOnePass() {
  return OnePassPlan().onePass;
}

namespace {

const QString kItalicMarker = QStringLiteral("\\@");
const QString kBoldMarker = QStringLiteral("\\!");
constexpr char16_t kStrongsMarker = 0xFF44;

// True when the two characters of a marker ("\\!", "\\@") stand at `at`.
bool MarkerAt(const QString& text, qsizetype at, const QString& marker) {
  return at + 1 < text.size() && text.at(at) == marker.at(0) && text.at(at + 1) == marker.at(1);
}

bool IsWordEnd(QChar ch) {
  return ch == QLatin1Char(' ') || ch == QChar(0x00A0) || ch == QLatin1Char('-') || ch == QChar(0x2014) ||
         !IsTokenCharacter(ch);
}

}  // namespace

QString FormatItalics(const QString& text) {
  if (IndexOfText(text, kItalicMarker) < 0) return text;
  // The text without its italic markers, and where each marker stood in it.
  QString plain;
  std::vector<qsizetype> markers;
  for (qsizetype i = 0; i < text.size();) {
    if (MarkerAt(text, i, kItalicMarker)) {
      markers.push_back(plain.size());
      i += 2;
    } else {
      plain += text.at(i++);
    }
  }
  const qsizetype count = static_cast<qsizetype>(markers.size());
  for (qsizetype k = 0; k < count; ++k) {
    qsizetype& at = markers[static_cast<size_t>(k)];
    const bool closes = (count - 1 - k) % 2 == 0;
    if (closes) {
      while (at < plain.size() && !IsWordEnd(plain.at(at))) ++at;
    } else {
      while (at > 0 && !IsWordEnd(plain.at(at - 1))) --at;
    }
  }
  std::sort(markers.begin(), markers.end());
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (const qsizetype at : markers) {
    out += QStringView(plain).mid(from, at - from);
    out += kItalicMarker;
    from = at;
  }
  out += QStringView(plain).mid(from);
  return out;
}

QString FormatStrongsNumbersInPsalmTitles(const QString& source) {
  // Most texts need nothing: each number's own "\!" opens a stretch that
  // the number stands in. Such a text is only read. (Two marks "\!" cannot
  // overlap, so each backslash is looked at alone.)
  const auto* p = reinterpret_cast<const char16_t*>(source.utf16());
  const qsizetype n = source.size();
  bool inStretch = false;
  bool toggled = false;
  bool needed = false;
  for (qsizetype i = 0; i < n && !needed; ++i) {
    if (p[i] == u'\\') {
      if (i + 1 < n && p[i + 1] == u'!') {
        inStretch = !inStretch;
        toggled = true;
      }
    } else if (p[i] == kStrongsMarker && !inStretch && toggled) {
      needed = true;
    }
  }
  if (!needed) return source;
  QString text = source;
  inStretch = false;
  qsizetype lastToggle = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (MarkerAt(text, i, kBoldMarker)) {
      inStretch = !inStretch;
      lastToggle = i;
      ++i;
      continue;
    }
    if (text.at(i).unicode() != kStrongsMarker || inStretch || lastToggle < 0) continue;
    // The number's own opening "\!" closed the enclosing stretch: drop it
    // and the number's closing one.
    const qsizetype closing = text.indexOf(kBoldMarker, i);
    if (closing >= 0) text.remove(closing, 2);
    text.remove(lastToggle, 2);
    i -= 2;
    inStretch = true;
  }
  return text;
}

// ---- Codec -----------------------------------------------------------------------

namespace {

// The codec's work records, one stream each way at a time. They are large,
// so they live on the heap from the first stream on.
TCrushState& CrushWork() {
  static const std::unique_ptr<TCrushState> work = std::make_unique<TCrushState>();
  return *work;
}
TExpandState& ExpandWork() {
  static const std::unique_ptr<TExpandState> work = std::make_unique<TExpandState>();
  return *work;
}

bool IsWordCount(int32_t count) {
  return count >= 0 && count < 65536;
}

// One call of crush or expandCrush with the wrappers' 32-bit counts.
template <class Work>
std::optional<bool> CodecStep(bool (*step)(const uint8_t*, uint16_t&, uint8_t*, uint16_t&, Work&, bool),
                              Work& work, const uint8_t* input, int32_t& inputCount, uint8_t* output,
                              int32_t& outputCount, bool final) {
  if (!IsWordCount(inputCount) || !IsWordCount(outputCount)) return std::nullopt;
  uint16_t in = static_cast<uint16_t>(inputCount);
  uint16_t out = static_cast<uint16_t>(outputCount);
  const bool done = step(input, in, output, out, work, final);
  inputCount = in;
  outputCount = out;
  return done;
}

}  // namespace

void Crush_I() {
  initCrush(CrushWork());
}

std::optional<bool> Crush_W(const uint8_t* input, int32_t& inputCount, uint8_t* output, int32_t& outputCount,
                            bool final) {
  return CodecStep(&crush, CrushWork(), input, inputCount, output, outputCount, final);
}

void Expand_I() {
  initExpandCrush(ExpandWork());
}

std::optional<bool> Expand_W(const uint8_t* input, int32_t& inputCount, uint8_t* output, int32_t& outputCount,
                             bool final) {
  return CodecStep(&expandCrush, ExpandWork(), input, inputCount, output, outputCount, final);
}

std::optional<uint16_t> VBCRC(QByteArrayView bytes, uint16_t start) {
  if (bytes.size() >= 65536) return std::nullopt;
  return crc(bytes, start);
}

uint16_t CrcRtn(QByteArrayView bytes, uint16_t start) {
  return crc(bytes, start);
}

uint16_t FixCRC(uint16_t value) {
  unsigned hours = value >> 11;
  unsigned minutes = (value >> 5) & 0x3Fu;
  unsigned twoSeconds = value & 0x1Fu;
  if (hours >= 24) hours -= 16;
  if (minutes >= 60) minutes -= 32;
  if (twoSeconds >= 30) twoSeconds -= 16;
  return static_cast<uint16_t>((hours << 11) | (minutes << 5) | twoSeconds);
}
