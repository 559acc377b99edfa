#pragma once
// The dictionary viewer's list over a loaded index (modules/DictCtl.h),
// without the windows: the lines of the whole index, one page of them shown
// at a time from `top`, the chosen line `current`, the search that jumps to
// the first matching headword, the keys that move the page, and what a
// chosen line leads to. The viewer window draws Page() and selects
// PageSelection(); its scroll bar runs over 0 .. Count() - 1. Key codes are
// Windows virtual keys (33 Page Up, 34 Page Down, 38 Up, 40 Down). GUI
// thread only (it reads the note store).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

struct TDictionaryView {
  QString key;                   // of the loaded index shown; empty when none
  QStringList lines;             // its lines, outside targets (" @@ ...") included
  QStringList shown;             // the lines with " @@ " and what follows cut off
  std::vector<int32_t> numbers;  // entry numbers, 0 for lines that are no entry
  int32_t current = 0;           // the chosen line
  int32_t top = 0;               // the first line of the page
  int32_t pageSize = 10;         // lines one page shows
  bool sorted = false;           // searched by halves (" \$" in the key)
  uint8_t script = 0;            // 0 normal, 1 Greek, 2 Hebrew
  uint8_t noteType = TPC;        // the index's module (the system dictionary
  TNotePtr notePtr = -1;         // compares its lines by headword only)

  int32_t Count() const { return static_cast<int32_t>(shown.size()); }
  // The shown lines top .. top + pageSize (at most the last).
  QStringList Page() const;
  int32_t PageSelection() const { return current - top; }
};

// 2 for a key holding " \H", 1 for " \G", else 0; 0 for an empty key.
uint8_t SetDictionaryType(const QString& key);

// Shows the index note `noteIndex` of the module (-1: the module's own index
// note, which noteIndex then becomes): loads it (LoadDictionary, dropping
// entries of modules not installed) and shows the page that begins at the
// line matching `searchText`. The number of the loaded index, or -1 when the
// module or its index is missing (the view is then emptied).
int ShowDictionaryForModule(TDictionaryView& view, const QString& abbreviation, int32_t& noteIndex,
                            const QString& searchText);

// The page from `top`, `chosen` the chosen line.
void DictionaryLoad(TDictionaryView& view, int32_t top, int32_t chosen);

// The page beginning at the first line matching `text`, or -1 when none
// matches (the page then stays). A sorted index is searched by halves,
// ignoring case, and its place is taken whether or not the text is there;
// an unsorted one for the first line containing the text, ignoring case.
int32_t DictionaryEntryChangeRtn(TDictionaryView& view, const QString& text);

// Moves the page for Page Up, Page Down, Up and Down from the chosen line
// `selection` + top, within the index, and clears the key; other keys (and
// any key over an empty index) are left alone. True when the key was used.
bool DictionaryItemsKeyDownRtn(TDictionaryView& view, int& key, int32_t selection);

// The key a turn of the mouse wheel stands for: Down for a turn towards
// the reader (delta below 1), else Up.
int DictionaryWheelKey(int delta);

// What a chosen line leads to: from the line on, the first line that points
// to another headword ("==>" first) or is an entry.
struct TDictionaryTarget {
  enum TKind { none, pointer, entry } kind = none;
  int32_t line = -1;
  QString headword;  // a pointer's target text, an entry's headword as shown
  QString module;    // an entry's module: the index's own, or the slot's
  int32_t note = 0;  // an entry's note number in that module
  QString outside;   // the file or document after " @@ ", without quotes
};
TDictionaryTarget DictionaryTarget(const TDictionaryView& view, int32_t from, const QString& indexModule);
