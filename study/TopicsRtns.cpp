/*
 * Turns a dialog mode into the list of modules to offer, and typed text into a range of note
 * numbers. Both jobs take module details from FactsOf, which copies them out of the catalogue so
 * that later steps don't depend on its current row. Typed text is tried first as numbers through
 * GetRange and, for topics modules, then as a headword of the dictionary index. A module that
 * can't be found is left out of the list and has no headwords.
 */
#include "study/TopicsRtns.h"

#include <algorithm>

#include "core/Common.h"
#include "core/KeyRtns.h"
#include "core/MessageIds.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"

namespace {

struct TModuleFacts {
  QString abbreviation;
  uint8_t code = 0;
  uint8_t dbCode = 0;
  int32_t noteIndex = 0;
};

// The getters take no module argument: they read the row FindModuleType has just made current, so
// they must follow its success directly.
std::optional<TModuleFacts> FactsOf(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(noteType, notePtr)) return std::nullopt;
  return TModuleFacts{BibleCtl->GetModuleAbr(), BibleCtl->GetModuleCode(), BibleCtl->GetModuleDBCode(),
                      BibleCtl->GetModuleNoteIndex()};
}

// The note number of a headword of the module's index, or -1.
int32_t HeadwordNote(uint8_t noteType, TNotePtr notePtr, const TModuleFacts& module,
                     const QString& headword) {
  // Only a module whose index note is an index has headwords (a book's
  // first note is text).
  QStringList first;
  if (!NoteRead(noteType, notePtr, module.noteIndex, first) || first.isEmpty() || !IsIndex(first.first()))
    return -1;
  const int loaded = LoadDictionary(module.abbreviation, module.noteIndex, QString(), false, false);
  if (loaded < 0) return -1;
  const TLoadedDictionary& index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  for (qsizetype i = 0; i < index.lines.size(); ++i) {
    // Lines and numbers run in parallel, so one position serves both. When a headword occurs
    // twice, the first match wins.
    const int32_t number = index.numbers[static_cast<size_t>(i)];
    // Entries of other modules (slots above 0) are not this module's notes.
    if (number > 0 && number < kDictionarySlotSpan &&
        index.lines[i].trimmed().compare(headword, Qt::CaseInsensitive) == 0) {
      return number;
    }
  }
  return -1;
}

}  // namespace

// An unknown mode is treated as viewing a topic.
TTopicsModeInfo TopicsModeInfo(int mode) {
  switch (mode) {
    case tmEditEntry:
      return {36, ktTPC};
    case tmViewDefinition:
      return {136, ktLEX};
    default:
      return {145, ktTPC};
  }
}

TTopicModuleList TopicModuleItems(int mode, uint8_t noteType, TNotePtr notePtr, bool fromTextWindow) {
  TTopicModuleList list;
  if (!BibleCtl) return list;
  const auto add = [&](uint8_t type, const auto& wanted) {
    for (TNotePtr p = 0; p < BibleCtl->ModuleTypeCount(type); ++p) {
      const std::optional<TModuleFacts> facts = FactsOf(type, p);
      if (!facts || !SelectItem(type, p) || !wanted(*facts)) continue;
      list.items.push_back({type, p, facts->abbreviation, BibleCtl->Title(type, p)});
    }
  };
  if (mode == tmEditEntry) {
    const auto editable = [fromTextWindow](const TModuleFacts& m) { return fromTextWindow || m.dbCode == 0; };
    for (const uint8_t type : {TPC, GRK, HEB}) add(type, editable);
  } else if (mode == tmViewDefinition) {
    for (const uint8_t type : {GRK, HEB}) add(type, [](const TModuleFacts&) { return true; });
  } else {
    add(TPC, [](const TModuleFacts& m) { return m.code != mcLibraryIndex; });
  }
  // Modules with equal lines keep the order they were added in: by type, then by catalogue
  // position.
  std::stable_sort(list.items.begin(), list.items.end(), [](const TTopicModule& a, const TTopicModule& b) {
    return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
  });
  // Runs after the sort because selected is a position in the sorted list: a module sorted into
  // third place gives 2.
  for (size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i].noteType == noteType && list.items[i].notePtr == notePtr)
      list.selected = static_cast<int>(i);
  }
  if (list.selected < 0 && !list.items.empty()) list.selected = 0;
  return list;
}

TTopicEntry ResolveTopicEntry(int mode, uint8_t noteType, TNotePtr notePtr, const QString& entry) {
  TTopicEntry result;
  QString text = entry.trimmed();
  // The line suffix comes off first, so the number and headword lookups see only the entry.
  if (mode == tmEditEntry) text = SetLineNumber(text, result.line).trimmed();
  const std::optional<TModuleFacts> module = FactsOf(noteType, notePtr);
  // INDEX becomes a number and passes through GetRange like a typed one: with index note 7 the
  // text becomes "7". In the other modes the word stays ordinary text.
  if (mode == tmViewTopic && module && text.compare(QStringLiteral("INDEX"), Qt::CaseInsensitive) == 0) {
    text = QString::number(module->noteIndex);
  }
  // Zero from GetRange means success, with low and high filled in.
  if (GetRange(noteType, notePtr, text, result.low, result.high) == 0) return result;
  // A headword of the module's index names its note.
  const int32_t note = module && noteType == TPC ? HeadwordNote(noteType, notePtr, *module, text) : -1;
  // A headword names a single note, so one found at note 42 gives low and high 42.
  if (note >= 0) {
    result.low = result.high = note;
    return result;
  }
  result.error = mode == tmEditEntry        ? kErrorInvalidTopicRange
                 : mode == tmViewDefinition ? kErrorInvalidDefinitionNumber
                                            : kErrorInvalidTopicNumber;
  return result;
}

// The module code is tested first, so LoadDictionary is called only for dictionaries and library
// indexes.
bool ShownByTheDictionaryViewer(uint8_t noteType, TNotePtr notePtr) {
  const std::optional<TModuleFacts> module = FactsOf(noteType, notePtr);
  if (!module || (module->code != mcDictionary && module->code != mcLibraryIndex)) return false;
  return LoadDictionary(module->abbreviation, module->noteIndex, QString(), false, false) >= 0;
}
