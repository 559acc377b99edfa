#include "modules/DictLib.h"

#include <QFile>
#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MailRtns.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"

namespace {

const QString kSysDct = QStringLiteral("SysDct");
const QString kSysLib = QStringLiteral("SysLib");
const QString kPPCDct = QStringLiteral("PPCDct");
const QString kPPCLib = QStringLiteral("PPCLib");
const QString kSourceMark = QStringLiteral("  [");
constexpr int kMsgControlSystemDictionary = 28;

TNotePtr cachedSystemDictionary = kDefaultNotePtr;
QStringList compositeEntry;
TRegistryFlagWriter registryFlagWriter;
TSystemLibraryBuilder systemLibraryBuilder;

QString CompositeEntryFile() { return UDPath + QStringLiteral("SysLib$$"); }

void WriteFlag(const QString& key, const QString& value) {
  if (registryFlagWriter) registryFlagWriter(key, value);
}

bool FlagSet(const QString& key) {
  const QString value = Trim(IniRegistryRead(key));
  return value == QLatin1String("1") || SysSameText(value, QStringLiteral("true"));
}

bool IsModuleNamed(uint8_t noteType, TNotePtr notePtr, const QString& abbreviation) {
  if (noteType != TPC) return false;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  return module && SysSameText(module->abbreviation, abbreviation);
}

// The rest of a message line from its second token on, as a list.
QStringList TokensAfterFirst(const QString& line) {
  QStringList tokens = Trim(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (!tokens.isEmpty()) tokens.removeFirst();
  return tokens;
}

bool ListHas(const QStringList& list, const QString& abbreviation) {
  for (const QString& name : list)
    if (SysSameText(name, abbreviation) || SysSameText(CreateUserCompiledTextModuleName(name), abbreviation))
      return true;
  return false;
}

// The index note of a module in external form, as the editor shows it.
QStringList ReadIndexForEditing(const TItem& item) {
  QStringList lines;
  if (!NoteRead(TPC, item.notePtr, item.noteIndex, lines)) return {};
  for (QString& line : lines)  // compiled lines keep their body blank
    if (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
  ConvertToExternalDictionary(lines, item.abbreviation);
  return lines;
}

class TSystemDictionaryLookUp : public TSystemDictionarySeam {
 public:
  bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr) override {
    return ::IsSystemDictionary(noteType, notePtr);
  }
  QString SystemDictionaryEntry(const QString& line) override { return ::SystemDictionaryEntry(line); }
};
TSystemDictionaryLookUp systemDictionaryLookUp;

}  // namespace

void SetRegistryFlagWriter(TRegistryFlagWriter writer) { registryFlagWriter = std::move(writer); }
void SetSystemLibraryBuilder(TSystemLibraryBuilder builder) { systemLibraryBuilder = std::move(builder); }

void GetTopicModules(TItems& items) {
  items.clear();
  UnloadDictionaries();
  if (!BibleCtl) return;
  struct TFound {
    QString sortKey;
    TItem item;
  };
  std::vector<TFound> found;
  const auto listed = [&found](const QString& abbreviation) {
    return std::any_of(found.begin(), found.end(),
                       [&](const TFound& f) { return SysSameText(f.item.abbreviation, abbreviation); });
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (TNotePtr ptr = 0; ptr < BibleCtl->ModuleTypeCount(TPC); ++ptr) {
      if (!BibleCtl->FindModuleType(TPC, ptr)) continue;
      const bool compiled = BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbCompiled;
      const QString abbreviation = BibleCtl->GetModuleAbr();
      if (compiled != (pass == 0)) continue;
      if (pass == 1) {
        if (SysSameText(abbreviation, kSysLib) || SysSameText(abbreviation, kSysDct) ||
            SysSameText(abbreviation, kPPCLib) || SysSameText(abbreviation, kPPCDct))
          continue;
        if (IsUserCompiledTextModuleName(abbreviation)) {
          bool counterpart = false;
          for (const TFound& f : found)
            if (SysSameText(CreateUserCompiledTextModuleName(f.item.abbreviation), abbreviation)) counterpart = true;
          if (counterpart) continue;
        }
      }
      if (listed(abbreviation)) continue;
      TItem item;
      item.abbreviation = abbreviation;
      item.notePtr = ptr;
      item.title = BibleCtl->GetModuleTitle() + (compiled ? QString() : QStringLiteral(" (Text)"));
      item.author = BibleCtl->GetModuleAuthor().isEmpty() ? QStringLiteral("***") : BibleCtl->GetModuleAuthor();
      item.categories = ConvertToInternalCategories(BibleCtl->GetModuleCategories(), abbreviation);
      item.moduleCode = BibleCtl->GetModuleCode();
      item.noteIndex = BibleCtl->GetModuleNoteIndex();
      const uint8_t language = BibleCtl->GetModuleLanguageCode();
      item.language = language == 0 ? QString() : LanguageName(language);
      if (item.language == QLatin1String("English")) item.language.clear();
      found.push_back({item.title + item.author, item});
    }
  }
  BibleCtl->EndAccess();
  std::stable_sort(found.begin(), found.end(),
                   [](const TFound& a, const TFound& b) { return StringCompareText(a.sortKey, b.sortKey) < 0; });
  for (TFound& f : found) items.push_back(std::move(f.item));
}

void FixDictionaryEntriesIndentation(QStringList& lines, const std::vector<int32_t>* numbers) {
  QString previous = QStringLiteral("*");
  for (int i = 1; i < lines.size(); ++i) {
    QString& line = lines[i];
    if (line.startsWith(previous + QLatin1Char(' '))) {
      line.replace(0, previous.size(), QString(previous.size(), QLatin1Char(' ')));
    } else if (line.startsWith(previous + QStringLiteral(", "))) {
      line.replace(0, previous.size() + 1, QString(previous.size(), QLatin1Char(' ')));
    } else if (numbers && static_cast<size_t>(i) < numbers->size() && (*numbers)[static_cast<size_t>(i)] != 0) {
      previous = line;
    }
  }
}

void InitializeNoteControl(TNoteControl& record, const QString& abbreviation, uint8_t moduleCode) {
  InitNotesCtl(record);
  record.ModuleAbr = abbreviation;
  record.ModuleCode = moduleCode;
  record.NoteType = static_cast<uint8_t>(ModuleCodeToNoteType(moduleCode));
  record.AssociatedBibleVersion.clear();
  if (BibleCtl) BibleCtl->EndAccess();
}

bool BuildSystemDictionary(const TItems& items, const QString& abbreviation) {
  (void)GetMessage(kMsgControlSystemDictionary);
  const QString title = GetMessage(0);
  QStringList excluded = TokensAfterFirst(GetMessage(0));
  const QStringList included = TokensAfterFirst(GetMessage(0));
  ClearExcessMessageLines();
  excluded << kSysDct << kPPCDct;

  TItems candidates = items;
  for (TItem& item : candidates)
    if (ListHas(included, item.abbreviation)) item.moduleCode = mcDictionary;
  if (std::none_of(candidates.begin(), candidates.end(),
                   [](const TItem& item) { return item.moduleCode == mcDictionary; }))
    return false;

  QStringList merged;
  QStringList sources;
  for (const TItem& item : candidates) {
    if (item.moduleCode != mcDictionary || ListHas(excluded, item.abbreviation) ||
        IsUserCompiledTextModuleName(item.abbreviation))
      continue;
    QStringList lines = ReadIndexForEditing(item);
    const QString all = lines.join(QLatin1Char('\n'));
    if (lines.size() <= 1 || all.contains(QStringLiteral("\\~")) || all.contains(QStringLiteral("\\^"))) continue;
    sources.append(item.abbreviation);
    FixDictionaryEntriesIndentation(lines);
    for (int i = merged.isEmpty() ? 0 : 1; i < lines.size(); ++i)
      merged.append(lines[i] + kSourceMark + item.abbreviation + QLatin1Char(']'));
  }
  if (merged.isEmpty() || !BibleCtl) return false;
  (void)SortDictionary(merged, abbreviation, 0, true);
  (void)ConvertToInternalDictionary(merged, abbreviation);

  TNoteControl record;
  InitializeNoteControl(record, abbreviation, mcDictionary);
  record.Categories = ConvertToInternalCategories(QStringLiteral("200"), abbreviation);
  record.Author = QStringLiteral("Lumvera Bible");
  record.Radix = 50;
  record.Title = title + QStringLiteral(" (") + sources.join(QLatin1Char(' ')) + QLatin1Char(')');
  if (!BibleCtl->AddModuleFromNoteControlData(record, UDPath + abbreviation)) {
    BibleCtl->EndAccess();
    return false;
  }
  BibleCtl->SetModuleSelected(true);
  const bool saved = SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(TPC), record);
  BibleCtl->EndAccess();
  cachedSystemDictionary = kDefaultNotePtr;
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!saved || !module) return false;

  // The old index goes whole: the new one is written in its place.
  NoteTextReset();
  const QString firstFile = NotePth(TPC, module->notePtr, 0);
  if (File_Exists(firstFile)) (void)FileDelete(firstFile);
  return NoteTextWrite(TPC, module->notePtr, 0, merged, QString(), false, true);
}

void BuildSystemDictionaryAndLibrary() {
  const bool dictionary = FlagSet(QStringLiteral("RebuildSystemDictionary"));
  const bool library = FlagSet(QStringLiteral("RebuildSystemLibrary"));
  if (!dictionary && !library) return;
  TItems items;
  GetTopicModules(items);
  if (dictionary) {
    (void)BuildSystemDictionary(items, kSysDct);
    WriteFlag(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("0"));
  }
  if (library) {
    if (systemLibraryBuilder) systemLibraryBuilder(items, kSysLib);
    WriteFlag(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("0"));
  }
}

bool UpdateDictionaryAndLibrary() {
  if (!BibleCtl) return false;
  const uint8_t code = BibleCtl->GetModuleCode();
  if (code != mcBook && code != mcDictionary) return false;
  WriteFlag(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
  if (code == mcDictionary) WriteFlag(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
  return true;
}

bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr) { return IsModuleNamed(noteType, notePtr, kSysDct); }
bool IsSystemLibrary(uint8_t noteType, TNotePtr notePtr) { return IsModuleNamed(noteType, notePtr, kSysLib); }

TNotePtr GetSystemDictionaryNotePtr() {
  if (cachedSystemDictionary == kDefaultNotePtr) {
    const std::optional<TNoteModule> module = FindNoteModule(kSysDct);
    if (module && module->noteType == TPC) cachedSystemDictionary = module->notePtr;
  }
  return cachedSystemDictionary;
}

bool IsCompositeDictionaryEntry(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
  return noteNumber == kCompositeEntryNote && IsSystemDictionary(noteType, notePtr);
}

const QStringList* GetCompositeDictionaryEntry(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
  if (!IsCompositeDictionaryEntry(noteType, notePtr, noteNumber) || compositeEntry.isEmpty()) return nullptr;
  return &compositeEntry;
}

QString SystemDictionaryEntry(const QString& line) {
  const qsizetype mark = line.indexOf(kSourceMark);
  return mark < 0 ? line : line.left(mark);
}

bool BuildCompositeDictionaryEntry(uint8_t noteType, TNotePtr& notePtr, const TLoadedDictionary& index,
                                   const QString& word, int32_t& entryIndex, const QString& key) {
  const bool system = IsSystemDictionary(noteType, notePtr);
  const auto headwordOf = [&](int j) {
    const QString line = index.lines[LocateItem(index.lines, j)];
    return system ? SystemDictionaryEntry(line) : line;
  };
  const int count = static_cast<int>(index.lines.size());
  if (entryIndex < 0 || entryIndex >= count) return false;
  int lastEqual = -1;
  for (int j = entryIndex + 1; j < count; ++j) {
    const int order = StringCompareText(headwordOf(j), word);
    if (order < 0) continue;
    if (order > 0) break;
    lastEqual = j;
  }
  compositeEntry.clear();
  if (lastEqual <= entryIndex) return false;

  const QString capitalised = word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
  QStringList links;
  for (int j = entryIndex; j <= lastEqual; ++j) {
    const int32_t number = index.numbers[static_cast<size_t>(j)];
    if (number == 0) continue;
    QString shown = capitalised;
    const QString line = system ? SystemDictionaryEntry(index.lines[j]) : index.lines[j];
    if (line.startsWith(QLatin1Char(' '))) shown += QStringLiteral(", ") + Trim(line);
    QString link = QStringLiteral("\\\\==> ") + Token(key, number / kDictionarySlotSpan + 2) + QStringLiteral(" <") +
                   shown + QStringLiteral("> ") + PadL(QString::number(number % kDictionarySlotSpan), 5) +
                   QStringLiteral("\\\\");
    link.remove(QLatin1Char('*'));
    links.append(link);
  }
  links.sort();
  links.removeDuplicates();
  if (links.size() <= 1) return false;
  compositeEntry = QStringList{QStringLiteral("\\=")} + links;
  notePtr = GetSystemDictionaryNotePtr();
  entryIndex = kCompositeEntryNote;
  return true;
}

void InitialDictLib() {
  compositeEntry.clear();
  cachedSystemDictionary = kDefaultNotePtr;
  InstallSystemDictionarySeam(&systemDictionaryLookUp);
  const QString file = CompositeEntryFile();
  if (!UDPath.isEmpty() && File_Exists(file)) {
    if (!LoadFromFile(compositeEntry, file)) compositeEntry.clear();
    (void)FileDelete(file);
  }
}

void FinalDictLib() {
  if (!compositeEntry.isEmpty() && !UDPath.isEmpty()) (void)SaveToFile(compositeEntry, CompositeEntryFile());
  compositeEntry.clear();
  InstallSystemDictionarySeam(nullptr);
}
