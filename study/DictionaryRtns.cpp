/*
 * Keeps the look-up history as a vector plus an index to the current entry, and builds the list of
 * modules from the catalogue. Every push goes through Refresh, which cuts off whatever lay beyond
 * the index. Each FindModuleType is followed by EndAccess, whether or not it succeeds.
 */
#include "study/DictionaryRtns.h"

#include <algorithm>

#include "modules/BibleCtl.h"
#include "modules/Common.h"

void TLookupStack::Stack(const TLookup& lookup) {
  // A repeated index is dropped whole, its new top and chosen lines included; Refresh is the way
  // to store those.
  if (index_ >= 0 && index_ < Size() && lookups_[static_cast<size_t>(index_)].SameIndex(lookup)) return;
  ++index_;
  Refresh(lookup);
}

void TLookupStack::Refresh(const TLookup& lookup) {
  index_ = std::max(index_, 0);
  lookups_.resize(static_cast<size_t>(index_) + 1);
  lookups_[static_cast<size_t>(index_)] = lookup;
}

std::optional<TLookup> TLookupStack::UnStack(bool peek) {
  // Going back from index 0 gives -1, which empties the stack below.
  if (!peek) --index_;
  if (index_ < 0 || index_ >= Size()) {
    Clear();
    return std::nullopt;
  }
  if (!peek) lookups_.resize(static_cast<size_t>(index_) + 1);
  return lookups_[static_cast<size_t>(index_)];
}

TDictionaryList DictionaryModuleItems(uint8_t noteType, TNotePtr notePtr) {
  TDictionaryList list;
  if (!BibleCtl) return list;
  const auto add = [&](uint8_t type, TNotePtr p) {
    list.items.push_back({p, BibleCtl->Name(type, p), BibleCtl->Title(type, p)});
  };
  if (noteType != ntUndefined) {
    if (!BibleCtl->FindModuleType(noteType, notePtr)) {
      BibleCtl->EndAccess();
      return list;
    }
    BibleCtl->EndAccess();
    add(noteType, notePtr);
    list.selected = 0;
    return list;
  }
  for (TNotePtr p = 0; p < BibleCtl->ModuleTypeCount(TPC); ++p) {
    const bool dictionary = BibleCtl->FindModuleType(TPC, p) && BibleCtl->GetModuleCode() == mcDictionary;
    BibleCtl->EndAccess();
    if (dictionary && SelectItem(TPC, p)) add(TPC, p);
  }
  std::stable_sort(list.items.begin(), list.items.end(),
                   [](const TDictionaryItem& a, const TDictionaryItem& b) {
                     return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
                   });
  // Searched only after the sort, because selected is a position in the sorted list.
  for (size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i].notePtr == notePtr) list.selected = static_cast<int>(i);
  }
  if (list.items.size() == 1) list.selected = 0;
  return list;
}
