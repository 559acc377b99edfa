#include "display/TileDefault.h"

#include "core/MdiLink.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Tiling.h"

void TileChildren(const QRect& band, const std::vector<TChildType>& kinds,
                  const std::vector<uint8_t>& noteTypes) {
  std::vector<TMdiChild*> placed;
  for (uint8_t noteType : noteTypes) {
    for (TChildType kind : kinds) {
      int32_t cursor = 0;
      TMdiChild* window = nullptr;
      while (GetChild(cursor, window)) {
        if (!window->WindowStateIsNormal() || window->FormId != kind) continue;
        if (kind != ctSCH && window->NoteType != noteType) continue;
        if (std::find(placed.begin(), placed.end(), window) != placed.end()) continue;
        placed.push_back(window);
      }
    }
  }
  // Windows too many for the band's slots to be usable share the band's
  // whole row as a grid.
  const int count = static_cast<int>(placed.size());
  const QRect row(band.left(), band.top(), band.width() * count, band.height());
  int left = band.left();
  for (int k = 0; k < count; ++k) {
    const std::optional<QRect> slot = TileGridSlot(row, count, k, true);
    (void)ChildSetBounds(placed[static_cast<size_t>(k)],
                         slot ? *slot : QRect(left, band.top(), band.width(), band.height()));
    left += band.width();
  }
}

int BandHeightForArea(int stored, int areaHeight, bool notesOpen) {
  // A main window made lower than the stored band left no room below it:
  // the notes windows went under the area, off the screen. They keep a
  // tenth of it, as program style's band does; the stored height stays, so
  // that the layout comes back when the area grows again.
  const int most = areaHeight * 900 / 1000;
  return notesOpen && stored > most ? most : stored;
}

void TileDefaultWindow() {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  int notes = 0;
  int others = 0;
  TileCount(notes, others);
  const QRect area = GetWindowChildSize();
  TTileSizes& sizes = main->FTileSizes;
  if (sizes.FDefaultHeight == 0) {
    sizes.FDefaultHeight = area.height() / 2;
    main->ActivateResourcePanel();
    main->SetNewWindowFlg(true);
  }
  const int band = BandHeightForArea(sizes.FDefaultHeight, area.height(), notes > 0);
  TileChildren(QRect(area.left(), area.top(), area.width() / std::max(others, 1), band),
               {ctSCH, ctXRF, ctVSN}, {VSN});
  TileChildren(QRect(area.left(), area.top() + band, area.width() / std::max(notes, 1), area.height() - band),
               {ctNTS}, {TPC, GRK, HEB, NTS});
}

bool DefaultBandIsGrid(bool notesSide) {
  int notes = 0;
  int others = 0;
  TileCount(notes, others);
  const int count = notesSide ? notes : others;
  const int width = GetWindowChildSize().width();
  return count > 1 && TileGridSlot(QRect(0, 0, width / count * count, 1), count, 0, true).has_value();
}
