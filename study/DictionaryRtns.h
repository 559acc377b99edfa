#pragma once
// What the View Dictionary window decides, without the window: which
// dictionaries it lists, and its stack of look-ups (every index shown is
// pushed; Exit goes back one, and the window closes when none is left). A
// notes window opened from the viewer brings the viewer back on the look-up
// it showed. GUI thread only (it reads the module catalogue).

#include <QString>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

// One look-up: the index note `noteNmbr` (-1 its module's own) of a module;
// note type 15 stands for all selected dictionaries.
struct TLookup {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
  int32_t noteNmbr = -1;
  int32_t selected = 0;      // the chosen line of the index
  int32_t top = 0;           // the first line shown
  bool libraryMode = false;  // a library's outline, not a dictionary's index
  int32_t libraryPos = -1;   // the outline item last opened
  // The same index of the same module; "all dictionaries" shows topics.
  bool SameIndex(const TLookup& other) const {
    const auto kind = [](uint8_t type) { return type == ntUndefined ? uint8_t{TPC} : type; };
    return kind(noteType) == kind(other.noteType) && notePtr == other.notePtr && noteNmbr == other.noteNmbr;
  }
};

class TLookupStack {
 public:
  // Pushes the look-up unless the current one shows the same index (then
  // nothing changes).
  void Stack(const TLookup& lookup);
  // The current look-up becomes `lookup`, later ones are dropped; pushes
  // when the stack is empty.
  void Refresh(const TLookup& lookup);
  // Without peek, goes back one look-up first (dropping the later ones);
  // the look-up now current, or nothing (the stack is then emptied).
  std::optional<TLookup> UnStack(bool peek);
  int Index() const { return index_; }
  int Size() const { return static_cast<int>(lookups_.size()); }
  void Clear() {
    lookups_.clear();
    index_ = -1;
  }

 private:
  std::vector<TLookup> lookups_;
  int index_ = -1;
};

// A module the viewer lists: its abbreviation and "abbreviation - title".
struct TDictionaryItem {
  TNotePtr notePtr = -1;
  QString abbreviation;
  QString title;
};
struct TDictionaryList {
  std::vector<TDictionaryItem> items;  // sorted by title
  int selected = -1;
};
// Note type 15: every selected dictionary (topics of module code 8), the
// one at notePtr (or the only one) selected. Otherwise only that module.
TDictionaryList DictionaryModuleItems(uint8_t noteType, TNotePtr notePtr);
