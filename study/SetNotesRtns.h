#pragma once
// What the Select Notes dialog decides, without the window. On one tab per
// kind of module the reader ticks which installed modules the program
// offers (the catalogue's selected mark, which the menus, the other
// dialogs' module lists and the Quick Study panel honour), picks the
// default module of the kind, the alternate Bible versions, or the modules
// that get a window tab. A tab's choices are written into the catalogue when
// the reader leaves it (ApplyNotesTab). GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

enum TNotesTab : int {
  ntbVersions,
  ntbAlternates,
  ntbNotes,
  ntbTopics,
  ntbLibrary,
  ntbDictionaries,
  ntbGreek,
  ntbHebrew,
  ntbShowTabs,
  kNotesTabCount
};

struct TNotesTabInfo {
  uint8_t noteType;
  uint32_t codes;      // bit n: module code n is listed
  int captionMessage;  // caption, prompt, default label, Select Items
  int selectMessage;   // the multi-select dialog's captions
  bool hasDefault;     // the tab offers a default module
};
const TNotesTabInfo& NotesTabInfo(int tab);

// Which tabs show: Versions always; Alternates with a second Bible; the
// others when a module of their kind is installed; Show Tabs when window
// tabs are on.
std::array<bool, kNotesTabCount> NotesTabsPresent(bool showTabs);
// The tab at a position of the row of present tabs (0 when none is there).
int Map2TabIndex(const std::array<bool, kNotesTabCount>& present, int position);

struct TNotesItem {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
  QString abbreviation;
  QString line;  // "abbreviation - title [date]"; in the default list without date
  bool checked = false;
};
struct TNotesTabLists {
  std::vector<TNotesItem> modules;   // sorted, checked as the catalogue marks them
  std::vector<TNotesItem> defaults;  // sorted; empty on Alternates and Show Tabs
  int defaultRow = -1;               // the kind's default module
};
// The lists of a tab. `windowTabs` are the modules that have window tabs.
TNotesTabLists LoadNotesTab(int tab, const QStringList& windowTabs);

// What leaving a tab writes. Modules of the tab's kind lose their selected
// mark unless ticked (the default is always ticked); the kind's default
// becomes the chosen one (Versions keeps the default Bible when none is
// chosen, takes it out of the alternate versions and resets the default
// search range); Alternates rewrites the alternate versions; Show Tabs
// gives the ticked modules their window tabs and takes them from the
// unticked ones it lists, keeping the tabs of modules it does not list.
// A combined module ticked as a version is reported (message 356).
struct TNotesApplied {
  bool defaultBibleChanged = false;
};
TNotesApplied ApplyNotesTab(int tab, const TNotesTabLists& lists, QStringList& windowTabs);
