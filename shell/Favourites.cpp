/*
 * Holds the ticking rules of the module check lists as plain functions over a page in memory.
 * MakeFavouritesPage fills the page from the catalogue's modules, the tick, click, Select All and
 * Clear All functions change it and raise its changed flag, and ParallelVersions reads the
 * parallel choice back out. An entry's index is its position in the page, so it stays good only
 * for the page it came from. The default version is not stored in the page, so callers pass it to
 * the functions that need it.
 */
#include "shell/Favourites.h"

#include <algorithm>

#include "modules/BibleCtl.h"

namespace {

bool IsParallel(const TFavouritesPage& page) {
  return page.kind == fkParallel;
}

// The index is used unchecked: callers test it with InRange or take it from a loop over the
// entries.
bool IsDefaultVersionEntry(const TFavouritesPage& page, int index, int32_t defaultVersion) {
  return IsParallel(page) && page.entries[static_cast<size_t>(index)].module == defaultVersion;
}

bool InRange(const TFavouritesPage& page, int index) {
  return index >= 0 && index < static_cast<int>(page.entries.size());
}

}  // namespace

TFavouritesKindInfo FavouritesKindInfo(TFavouritesKind kind) {
  switch (kind) {
    case fkBibles:
    case fkParallel:
      return {VSN, -1};
    case fkCommentaries:
      return {NTS, -1};
    case fkBooks:
      return {TPC, -1};
    case fkGreek:
      return {GRK, -1};
    case fkHebrew:
      return {HEB, -1};
    case fkDictionaries:
      return {TPC, mcDictionary};
  }
  return {ntUndefined, -1};
}

TFavouritesPage MakeFavouritesPage(TFavouritesKind kind, const std::vector<TFavouriteModule>& modules,
                                   int32_t defaultModule, const TAltVersion& altVersions,
                                   int32_t defaultVersion) {
  TFavouritesPage page;
  page.kind = kind;
  const TFavouritesKindInfo info = FavouritesKindInfo(kind);
  for (const TFavouriteModule& module : modules) {
    if (module.abbreviation.compare(QLatin1String("PPCDct"), Qt::CaseInsensitive) == 0) continue;
    // A code of -1 in the kind's info lets every module code through.
    if (info.moduleCode >= 0 && module.moduleCode != info.moduleCode) continue;
    TFavouriteEntry entry{module.module, module.title, module.moduleCode, module.selected};
    if (IsParallel(page)) {
      entry.ticked = module.module != defaultVersion &&
                     std::find(altVersions.begin(), altVersions.end(), module.module) != altVersions.end();
    } else if (module.module == defaultModule) {
      // The index is taken before the entry is appended and counts only kept entries: with PPCDct,
      // A and B listed and B the default, it is 1. The entry's tick still comes from the
      // catalogue, so a default can start unticked.
      page.defaultEntry = static_cast<int>(page.entries.size());
    }
    page.entries.push_back(entry);
  }
  return page;
}

void FavouriteTicked(TFavouritesPage& page, int index, bool ticked, int32_t defaultVersion) {
  if (!InRange(page, index)) return;
  TFavouriteEntry& entry = page.entries[static_cast<size_t>(index)];
  // The two rules override the request before the comparison below, so unticking a ticked default
  // ends as "no change" and does not raise the changed flag.
  if (index == page.defaultEntry) ticked = true;
  if (IsDefaultVersionEntry(page, index, defaultVersion)) ticked = false;
  if (entry.ticked == ticked) return;
  entry.ticked = ticked;
  page.changed = true;
}

void FavouriteClicked(TFavouritesPage& page, int index) {
  if (IsParallel(page) || !InRange(page, index)) return;
  TFavouriteEntry& entry = page.entries[static_cast<size_t>(index)];
  if (page.kind == fkBibles && entry.moduleCode != mcBible) return;
  // A default that is still unticked passes this test, so clicking it gives it its tick.
  if (page.defaultEntry == index && entry.ticked) return;
  page.defaultEntry = index;
  entry.ticked = true;
  page.changed = true;
}

void FavouritesSelectAll(TFavouritesPage& page, int32_t defaultVersion) {
  for (int index = 0; index < static_cast<int>(page.entries.size()); ++index) {
    page.entries[static_cast<size_t>(index)].ticked = !IsDefaultVersionEntry(page, index, defaultVersion);
  }
  page.changed = true;
}

void FavouritesClearAll(TFavouritesPage& page) {
  for (int index = 0; index < static_cast<int>(page.entries.size()); ++index) {
    // Without a default the index is -1 and matches nothing, so every tick goes; this is the case
    // on the parallel page.
    page.entries[static_cast<size_t>(index)].ticked = index == page.defaultEntry;
  }
  page.changed = true;
}

TAltVersion ParallelVersions(const TFavouritesPage& page, int32_t defaultVersion) {
  TAltVersion versions;
  for (const TFavouriteEntry& entry : page.entries) {
    // The default version is tested again because the one passed here need not be the one the page
    // was filled with.
    if (entry.ticked && entry.module != defaultVersion) versions.push_back(entry.module);
  }
  return versions;
}
