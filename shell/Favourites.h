#pragma once
// The Favourites pages of the Quick Study panel as data: one page per kind
// of module, each a check list of the installed modules of that kind. A
// tick gives a module a tab in the text windows; the selected entry is the
// default module of its kind. The parallel Bibles page has no default: its
// ticks are the alternate versions shown beside the default Bible, which
// itself cannot be ticked there. The rules of ticking and choosing live
// here; the panel (shell/Resource.h) shows a page and saves it. Headless.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

enum TFavouritesKind : uint8_t {
  fkBibles,
  fkCommentaries,
  fkBooks,
  fkGreek,
  fkHebrew,
  fkParallel,
  fkDictionaries,
};
constexpr int kFavouritesPageCount = 7;

// What a page lists: the note type, and the one module code it is limited
// to (-1 for every code).
struct TFavouritesKindInfo {
  uint8_t noteType;
  int moduleCode;
};
TFavouritesKindInfo FavouritesKindInfo(TFavouritesKind kind);

// One installed module as the catalogue gives it.
struct TFavouriteModule {
  int32_t module = -1;  // note pointer within the note type
  QString abbreviation;
  QString title;  // TitleAndDate: "KJV - King James Version <1611>"
  uint8_t moduleCode = 0;
  bool selected = false;
};

struct TFavouriteEntry {
  int32_t module = -1;
  QString text;
  uint8_t moduleCode = 0;
  bool ticked = false;
};

struct TFavouritesPage {
  TFavouritesKind kind = fkBibles;
  std::vector<TFavouriteEntry> entries;
  int defaultEntry = -1;  // the selected entry: the default module; -1 none
  bool changed = false;   // Update is enabled
};

// Fills a page: the modules in catalogue order, without "PPCDct" and, on
// the dictionaries page, only dictionaries. The default module's entry is
// selected. Parallel Bibles: an entry is ticked when its module is an
// alternate version, never the default version's; other pages tick the
// catalogue's selected modules.
TFavouritesPage MakeFavouritesPage(TFavouritesKind kind, const std::vector<TFavouriteModule>& modules,
                                   int32_t defaultModule, const TAltVersion& altVersions,
                                   int32_t defaultVersion);

// A tick changed by the user: Update is enabled; the default entry cannot
// lose its tick, and on the parallel page the default version cannot get
// one.
void FavouriteTicked(TFavouritesPage& page, int index, bool ticked, int32_t defaultVersion);
// A click on an entry's text: it becomes the default and is ticked; on the
// Bibles page only a standard Bible (module code 0) can become the default.
// Nothing on the parallel page.
void FavouriteClicked(TFavouritesPage& page, int index);
// Select All ticks every entry (not the default version on the parallel
// page); Clear All unticks all but the default. Both enable Update.
void FavouritesSelectAll(TFavouritesPage& page, int32_t defaultVersion);
void FavouritesClearAll(TFavouritesPage& page);

// The parallel page's choice: the ticked versions other than the default
// version, in list order.
TAltVersion ParallelVersions(const TFavouritesPage& page, int32_t defaultVersion);
