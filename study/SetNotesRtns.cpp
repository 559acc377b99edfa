/*
 * Turns the module catalogue into the check list and default list of one dialog tab, and writes
 * the edited lists back. The table kTabs drives both directions by giving each tab its note type
 * and the module codes it lists. LoadNotesTab and ApplyNotesTab work on the shared BibleCtl,
 * DefaultVersion and AltVersions, so a tab must be applied before the next is loaded: the
 * alternates tab, for one, lists just the versions the catalogue has as selected. A TNotePtr
 * counts within its note type and means nothing without it.
 */
#include "study/SetNotesRtns.h"

#include <algorithm>

#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "display/Markup.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/DLLCalls.h"

namespace {

// Sets one bit per code, so codes must lie between 0 and 31. Codes({0, 1, 11, 14}) gives 1 + 2 +
// 2048 + 16384 = 18435.
constexpr uint32_t Codes(std::initializer_list<int> codes) {
  uint32_t mask = 0;
  for (const int code : codes) mask |= 1u << code;
  return mask;
}

constexpr int32_t kCallerSelectNotes = 53;

// Indexed by the logical tab number, so the rows must keep the order of the ntb constants. Three
// rows share the note type TPC and differ by code: 5 for topics, 19 for the library and 8 for
// dictionaries.
const std::array<TNotesTabInfo, kNotesTabCount> kTabs = {{
    {VSN, Codes({0, 1, 11, 14}), 262, 261, true},
    {VSN, Codes({0}), 245, 244, false},
    {NTS, Codes({6, 7, 20, 21, 22, 23, 24}), 255, 254, true},
    {TPC, Codes({5}), 260, 259, true},
    {TPC, Codes({19}), 253, 252, true},
    {TPC, Codes({8}), 247, 246, true},
    {GRK, Codes({2}), 249, 248, true},
    {HEB, Codes({3}), 251, 250, true},
    {VSN, Codes({0, 2, 3, 6, 7, 11, 14, 20, 21, 22, 23, 24}), 258, 257, false},
}};

// A copy of what the catalogue said about one module, so callers can go on to other modules while
// they walk the list.
struct TEntry {
  TNotePtr notePtr;
  QString abbreviation;
  uint8_t code;
  bool selected;
};

// The available modules of the note type, in catalogue order. The verse
// annotations' store is the program's own and never offered.
std::vector<TEntry> Entries(uint8_t noteType) {
  std::vector<TEntry> entries;
  if (!BibleCtl) return entries;
  for (TNotePtr p = 0; p < BibleCtl->ModuleTypeCount(noteType); ++p) {
    if (IsSystemMarkup(noteType, p)) continue;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // The Get calls below take no module argument: they read the one found here. A module that is
    // not found is left out, so a place in the result need not equal its notePtr.
    if (!BibleCtl->FindModuleType(noteType, p)) continue;
    entries.push_back(
        {p, BibleCtl->GetModuleAbr(), BibleCtl->GetModuleCode(), BibleCtl->GetModuleSelected()});
  }
  return entries;
}

bool Listed(const TNotesTabInfo& info, uint8_t code) {
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined. On the
  // versions tab code 14 is listed and code 2 is not.
  return code < 32 && (info.codes & (1u << code)) != 0;
}

TNotePtr KindDefault(int tab) {
  if (!BibleCtl) return -1;
  // The library and the dictionaries share TPC with the topics, so one default per note type could
  // not tell them apart and they have their own.
  switch (tab) {
    case ntbLibrary:
      return BibleCtl->DefaultLibrary();
    case ntbDictionaries:
      return BibleCtl->DefaultDictionary();
    default:
      return BibleCtl->GetModuleDefault(kTabs[static_cast<size_t>(tab)].noteType);
  }
}

// Does nothing when the module is not found. The caller must have checked that BibleCtl exists, as
// ApplyNotesTab does.
void SetSelected(uint8_t noteType, TNotePtr notePtr, bool on) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindModuleType(noteType, notePtr)) BibleCtl->SetModuleSelected(on);
}

bool Combined(uint8_t noteType, TNotePtr notePtr) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, notePtr) && BibleCtl->GetModuleCombined();
}

void SortItems(std::vector<TNotesItem>& items) {
  // Lines that differ at most in case keep their catalogue order, because the sort is stable.
  std::stable_sort(items.begin(), items.end(), [](const TNotesItem& a, const TNotesItem& b) {
    return a.line.compare(b.line, Qt::CaseInsensitive) < 0;
  });
}

}  // namespace

const TNotesTabInfo& NotesTabInfo(int tab) {
  return kTabs[static_cast<size_t>(std::clamp(tab, 0, kNotesTabCount - 1))];
}

std::array<bool, kNotesTabCount> NotesTabsPresent(bool showTabs) {
  std::array<bool, kNotesTabCount> present{};
  present[ntbVersions] = true;
  // An alternate needs a second version beside the default one.
  present[ntbAlternates] = Entries(VSN).size() > 1;
  present[ntbNotes] = !Entries(NTS).empty();
  for (const TEntry& entry : Entries(TPC)) {
    // One pass over the TPC modules settles three tabs: code 8 brings up dictionaries, 19 the
    // library and any other code topics.
    if (entry.code == 8)
      present[ntbDictionaries] = true;
    else if (entry.code == 19)
      present[ntbLibrary] = true;
    else
      present[ntbTopics] = true;
  }
  present[ntbGreek] = !Entries(GRK).empty();
  present[ntbHebrew] = !Entries(HEB).empty();
  present[ntbShowTabs] = showTabs;
  return present;
}

int Map2TabIndex(const std::array<bool, kNotesTabCount>& present, int position) {
  int seen = -1;
  for (int tab = 0; tab < kNotesTabCount; ++tab) {
    // The count goes up on present tabs only. With tabs 0, 2 and 6 present, position 1 gives tab
    // 2. A position past the last present tab gives 0.
    if (present[static_cast<size_t>(tab)] && ++seen == position) return tab;
  }
  return 0;
}

TNotesTabLists LoadNotesTab(int tab, const QStringList& windowTabs) {
  TNotesTabLists lists;
  if (!BibleCtl) return lists;
  const TNotesTabInfo& info = NotesTabInfo(tab);
  const auto item = [](uint8_t type, const TEntry& entry, bool checked, bool dated) {
    return TNotesItem{
        type, entry.notePtr, entry.abbreviation,
        dated ? BibleCtl->TitleAndDate(type, entry.notePtr) : BibleCtl->Title(type, entry.notePtr), checked};
  };
  // Here a tick means that the module has a window tab, not that it is selected. Two note types
  // are mixed in one list, so each item carries its own type.
  if (tab == ntbShowTabs) {
    for (const uint8_t type : {VSN, NTS}) {
      for (const TEntry& entry : Entries(type)) {
        if (!entry.selected || IsInstallationModule(entry.abbreviation) || !Listed(info, entry.code))
          continue;
        lists.modules.push_back(
            item(type, entry, windowTabs.contains(entry.abbreviation, Qt::CaseInsensitive), true));
      }
    }
    SortItems(lists.modules);
    return lists;
  }
  for (const TEntry& entry : Entries(info.noteType)) {
    if (!Listed(info, entry.code)) continue;
    if (tab == ntbAlternates) {
      // Alternates are picked among selected versions, and their ticks come from AltVersions
      // instead of the catalogue.
      if (!entry.selected) continue;
      const bool alternate =
          std::find(AltVersions.begin(), AltVersions.end(), entry.notePtr) != AltVersions.end();
      lists.modules.push_back(item(info.noteType, entry, alternate, true));
      continue;
    }
    lists.modules.push_back(item(info.noteType, entry, entry.selected, true));
    // Only a standard Bible can be the default version.
    if (tab != ntbVersions || entry.code == 0)
      lists.defaults.push_back(item(info.noteType, entry, false, false));
  }
  SortItems(lists.modules);
  if (!info.hasDefault) {
    lists.defaults.clear();
    return lists;
  }
  SortItems(lists.defaults);
  const TNotePtr kindDefault = KindDefault(tab);
  // The row is looked up after the sort, since it is a position in the sorted list. A default that
  // sorts to third place gives 2; one that is not listed leaves defaultRow as it was.
  for (size_t i = 0; i < lists.defaults.size(); ++i) {
    if (lists.defaults[i].notePtr == kindDefault) lists.defaultRow = static_cast<int>(i);
  }
  return lists;
}

TNotesApplied ApplyNotesTab(int tab, const TNotesTabLists& lists, QStringList& windowTabs) {
  TNotesApplied applied;
  if (!BibleCtl) return applied;
  const TNotesTabInfo& info = NotesTabInfo(tab);
  const uint8_t type = info.noteType;
  // Everything the tab lists is deselected first, and the loop below selects the ticked modules
  // again. The alternates and show-tabs lists are left out because an unticked module there must
  // stay selected.
  if (tab != ntbAlternates && tab != ntbShowTabs) {
    for (const TEntry& entry : Entries(type)) {
      if (Listed(info, entry.code)) SetSelected(type, entry.notePtr, false);
    }
  }
  // The check covers a row of -1 as well as an empty default list; chosen is then -1.
  const bool hasDefault = lists.defaultRow >= 0 && lists.defaultRow < static_cast<int>(lists.defaults.size());
  const TNotePtr chosen = hasDefault ? lists.defaults[static_cast<size_t>(lists.defaultRow)].notePtr : -1;
  if (tab == ntbAlternates) AltVersions.clear();
  if (tab == ntbShowTabs) {
    // Only the tabs of the modules listed here are decided here.
    for (const TNotesItem& item : lists.modules) windowTabs.removeAll(item.abbreviation);
  }
  for (const TNotesItem& item : lists.modules) {
    // The default module is selected even when its box is not ticked. The type is compared too,
    // because the same notePtr can stand for another module in a different note type.
    const bool isDefault = hasDefault && item.notePtr == chosen && item.noteType == type;
    if (!item.checked && !isDefault) continue;
    SetSelected(item.noteType, item.notePtr, true);
    if ((tab == ntbVersions || tab == ntbAlternates) && Combined(item.noteType, item.notePtr)) {
      (void)ErrMsgRtn(kWarningObsoleteDosCombinedModule, item.abbreviation);
    }
    if (tab == ntbAlternates) AltVersions.push_back(item.notePtr);
    // Ticked modules go behind the tabs that were kept. With tabs X, A, B and the list holding A
    // and B, ticking only A leaves X, A.
    if (tab == ntbShowTabs && !windowTabs.contains(item.abbreviation, Qt::CaseInsensitive)) {
      windowTabs.append(item.abbreviation);
    }
  }
  switch (tab) {
    case ntbVersions: {
      // Without a choice the current default version stays.
      const TNotePtr version = chosen >= 0 ? chosen : DefaultVersion;
      BibleCtl->SetModuleDefault(VSN, version);
      BibleCtl->ReplaceDefaultNote(VSN, version, 0);
      // Must be compared before DefaultVersion is overwritten on the next step, or no change would
      // ever be reported.
      applied.defaultBibleChanged = version != DefaultVersion;
      DefaultVersion = version;
      if (EngineSelection() != nullptr)
        (void)EngineSelection()->SetMdsPtr(VSN, version, DisplayFlags, kCallerSelectNotes);
      // An alternate is dropped when it has become the default, is no longer found or was just
      // deselected. This relies on the new DefaultVersion and on the selections written above.
      const auto gone = [](TNotePtr p) {
        ScopedCatalogueCursor cursor(BibleCtl.get());
        return p == DefaultVersion || !BibleCtl->FindModuleType(VSN, p) || !BibleCtl->GetModuleSelected();
      };
      AltVersions.erase(std::remove_if(AltVersions.begin(), AltVersions.end(), gone), AltVersions.end());
      break;
    }
    case ntbAlternates: {
      // The default version cannot be its own alternate, so a tick on it is not kept as one.
      const auto first = std::find(AltVersions.begin(), AltVersions.end(), DefaultVersion);
      if (first != AltVersions.end()) AltVersions.erase(first);
      // Empties the VSN list from place 1 on by deleting there until nothing is left. Place 0
      // holds the default version and is not touched.
      while (BibleCtl->DeleteDefaultNote(VSN, 1)) {
      }
      for (size_t k = 0; k < AltVersions.size(); ++k) {
        // Alternates follow the default from place 1 in the order of the sorted list: k = 0 goes
        // to place 1, k = 1 to place 2.
        BibleCtl->AddDefaultNote(VSN, static_cast<int32_t>(k) + 1, BibleCtl->Name(VSN, AltVersions[k]));
      }
      break;
    }
    case ntbNotes:
    case ntbGreek:
    case ntbHebrew:
      BibleCtl->SetModuleDefault(type, chosen);
      BibleCtl->ReplaceDefaultNote(type, chosen, 0);
      break;
    case ntbTopics:
      BibleCtl->SetModuleDefault(TPC, chosen);
      // Topics take place 1 of the TPC list and dictionaries place 0, so setting one default does
      // not replace the other.
      BibleCtl->ReplaceDefaultNote(TPC, chosen, 1);
      break;
    case ntbLibrary:
      BibleCtl->SetDefaultLibrary(chosen);
      break;
    case ntbDictionaries:
      BibleCtl->SetDefaultDictionary(chosen);
      BibleCtl->ReplaceDefaultNote(TPC, chosen, 0);
      break;
    default:
      break;
  }
  return applied;
}
