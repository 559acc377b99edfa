/*
 * Turns a dictionary index from the shared list of loaded indexes into a scrollable view and works
 * out where a chosen line leads. ShowDictionaryForModule fills the view, from a stored index or
 * one built out of a lexicon's notes, and then runs the headword search. Searching and key
 * handling both set the position through DictionaryLoad, which keeps it within the list. The
 * view's lines, shown and numbers run in parallel, so one position serves all three.
 */
#include "modules/DictView.h"

#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"

namespace {

const QString kOutsideMark = QStringLiteral(" @@ ");
const QString kPointerMark = QStringLiteral("==>");

int32_t LastLine(const TDictionaryView& view) {
  // The floor of 0 keeps the bounds of std::clamp in order for an empty view, where Count() - 1
  // would be -1.
  return std::max(view.Count() - 1, 0);
}

// A Greek or Hebrew lexicon whose index note is no index (a Strong's lexicon
// is one note per number).
bool IsLexiconWithoutIndex(const TNoteModule& module, int32_t noteIndex) {
  if (module.noteType != GRK && module.noteType != HEB) return false;
  QStringList first;
  return !NoteRead(module.noteType, module.notePtr, noteIndex, first) || first.isEmpty() ||
         !IsIndex(first.first());
}

// The index of such a lexicon: every note in number order, by its number and
// its headword (the first line of the note without its bold and italic marks), kept
// with the loaded indexes under the module's key.
int LoadLexiconIndex(const TNoteModule& module, int32_t noteIndex) {
  const QString key = BuildKey(module.abbreviation, noteIndex);
  std::vector<TLoadedDictionary>& loaded = LoadedDictionaries();
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (loaded[i].key.startsWith(key)) return static_cast<int>(i);
  }
  TLoadedDictionary index;
  // Staying below kDictionarySlotSpan keeps the slot at 0, which DictionaryTarget takes as the
  // index's own module.
  for (int32_t number = 1; number > 0 && number < kDictionarySlotSpan;) {
    // A number without a note reads as nothing (or a blank line).
    QStringList lines;
    if (NoteRead(module.noteType, module.notePtr, number, lines) && !lines.isEmpty() &&
        !lines.first().trimmed().isEmpty()) {
      QString headword = lines.first();
      // The list shows plain text: the bold and italic marks of the
      // headword and its pronunciation go.
      headword.remove(QStringLiteral("\\$"));
      headword.remove(QStringLiteral("\\@"));
      // Number 25 becomes "00025 " and the headword. The headword goes in last, so a percent sign
      // in it is never taken for a place marker.
      index.lines.append(
          QStringLiteral("%1 %2").arg(number, 5, 10, QLatin1Char('0')).arg(headword.trimmed()));
      index.numbers.push_back(number);
    }
    const int32_t next = NoteNext(module.noteType, module.notePtr, number, 1, true);
    if (next <= number) break;
    number = next;
  }
  if (index.lines.isEmpty()) return -1;
  // Headwords in number order are not sorted: the viewer searches them line by line.
  index.key = key + QStringLiteral(" \\U") +
              (module.noteType == GRK ? QStringLiteral(" \\G") : QStringLiteral(" \\H"));
  // The list may move its elements as it grows, so callers get a position instead of a reference.
  loaded.push_back(std::move(index));
  return static_cast<int>(loaded.size()) - 1;
}

}  // namespace

QStringList TDictionaryView::Page() const {
  if (shown.isEmpty()) return {};
  // Both ends count: with top 20, pageSize 10 and 25 lines, last is 24 and five lines come back.
  const int32_t last = std::min(top + pageSize, Count() - 1);
  return shown.mid(top, last - top + 1);
}

uint8_t SetDictionaryType(const QString& key) {
  if (key.contains(QStringLiteral(" \\H"))) return 2;
  if (key.contains(QStringLiteral(" \\G"))) return 1;
  return 0;
}

int ShowDictionaryForModule(TDictionaryView& view, const QString& abbreviation, int32_t& noteIndex,
                            const QString& searchText) {
  const int32_t pageSize = view.pageSize;
  // Only the page size survives the reset, so both early returns below leave an empty view.
  view = TDictionaryView();
  view.pageSize = pageSize;
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module) return -1;
  if (noteIndex < 0 && BibleCtl) {
    if (BibleCtl->FindModule(module->abbreviation)) noteIndex = BibleCtl->GetModuleNoteIndex();
    BibleCtl->EndAccess();
  }
  if (noteIndex < 0) noteIndex = 0;
  const int loaded = IsLexiconWithoutIndex(*module, noteIndex)
                         ? LoadLexiconIndex(*module, noteIndex)
                         : LoadDictionary(module->abbreviation, noteIndex, QString(), false, true);
  if (loaded < 0) return loaded;
  const TLoadedDictionary& index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  view.key = index.key;
  view.lines = index.lines;
  view.numbers = index.numbers;
  view.shown = index.lines;
  // Cutting shown leaves lines whole, since DictionaryTarget still needs the text after the mark.
  for (QString& line : view.shown) {
    const qsizetype mark = line.indexOf(kOutsideMark);
    if (mark >= 0) line.truncate(mark);
  }
  view.sorted = index.key.contains(QStringLiteral(" \\$"), Qt::CaseInsensitive);
  view.script = SetDictionaryType(index.key);
  view.noteType = module->noteType;
  view.notePtr = module->notePtr;
  DictionaryLoad(view, 0, 0);
  (void)DictionaryEntryChangeRtn(view, searchText);
  return loaded;
}

void DictionaryLoad(TDictionaryView& view, int32_t top, int32_t chosen) {
  view.top = std::clamp(top, 0, LastLine(view));
  view.current = std::clamp(chosen, 0, LastLine(view));
}

int32_t DictionaryEntryChangeRtn(TDictionaryView& view, const QString& text) {
  if (view.key.isEmpty() || view.shown.isEmpty()) return -1;
  // A reader types a straight apostrophe; the index, loaded with the notes'
  // typography, holds the typographic one ("LORD’S SUPPER").
  const QString typed = QString(text).replace(QLatin1Char('\''), QChar(0x2019));
  int32_t found = -1;
  if (view.sorted) {
    // The sign is dropped and a place past the end becomes the last line, so text that is not in
    // the index still lands somewhere.
    found = std::abs(LocateString(view.noteType, view.notePtr, view.shown, typed));
    found = std::min(found, LastLine(view));
  } else {
    for (int32_t i = 0; i < view.Count(); ++i) {
      if (view.shown[i].contains(typed, Qt::CaseInsensitive)) {
        found = i;
        break;
      }
    }
  }
  if (found >= 0) DictionaryLoad(view, found, found);
  return found;
}

bool DictionaryItemsKeyDownRtn(TDictionaryView& view, int& key, int32_t selection) {
  if (view.shown.isEmpty()) return false;
  int32_t step = 0;
  switch (key) {
    case 33:
      step = -view.pageSize;
      break;
    case 34:
      step = view.pageSize;
      break;
    case 38:
      step = -1;
      break;
    case 40:
      step = 1;
      break;
    default:
      return false;
  }
  // The selection counts from the top of the page. With 35 lines, top 30, selection 3 and pageSize
  // 10, Page Down asks for 40 and 43; both are clamped to 34.
  const int32_t current = selection + view.top;
  key = 0;
  DictionaryLoad(view, view.top + step, current + step);
  return true;
}

int DictionaryWheelKey(int delta) {
  return delta < 1 ? 40 : 38;
}

TDictionaryTarget DictionaryTarget(const TDictionaryView& view, int32_t from, const QString& indexModule) {
  TDictionaryTarget target;
  for (int32_t i = std::max(from, 0); i < view.Count(); ++i) {
    const QString text = view.lines[i].trimmed();
    if (text.startsWith(kPointerMark)) {
      target.kind = TDictionaryTarget::pointer;
      target.line = i;
      target.headword = text.mid(kPointerMark.size()).trimmed();
      return target;
    }
    const int32_t number = view.numbers[static_cast<size_t>(i)];
    // Lines without an entry number are passed over, so choosing one leads to the next entry or
    // pointer below it.
    if (number <= 0) continue;
    target.kind = TDictionaryTarget::entry;
    target.line = i;
    target.headword = view.shown[i].trimmed();
    // The number packs slot and note: 2 * kDictionarySlotSpan + 15 gives slot 2 and note 15, with
    // the module read by Token from position 4 of the key.
    const int32_t slot = number / kDictionarySlotSpan;
    target.note = number % kDictionarySlotSpan;
    target.module = slot == 0 ? indexModule : Token(view.key, slot + 2);
    const qsizetype mark = view.lines[i].indexOf(kOutsideMark);
    if (mark >= 0) {
      target.outside = view.lines[i].mid(mark + kOutsideMark.size()).trimmed();
      if (target.outside.size() > 1 && target.outside.startsWith(QLatin1Char('"'))) {
        target.outside = target.outside.mid(1);
        if (target.outside.endsWith(QLatin1Char('"'))) target.outside.chop(1);
      }
    }
    return target;
  }
  return target;
}
