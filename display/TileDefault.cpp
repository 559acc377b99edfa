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

void TileDefaultWindow() {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  int notes = 0;
  int others = 0;
  TileCount(notes, others);
  notes = std::max(notes, 1);
  others = std::max(others, 1);
  const QRect area = GetWindowChildSize();
  TTileSizes& sizes = main->FTileSizes;
  if (sizes.FDefaultHeight == 0) {
    sizes.FDefaultHeight = area.height() / 2;
    main->ActivateResourcePanel();
    main->SetNewWindowFlg(true);
  }
  TileChildren(QRect(area.left(), area.top(), area.width() / others, sizes.FDefaultHeight),
               {ctSCH, ctXRF, ctVSN}, {VSN});
  TileChildren(QRect(area.left(), area.top() + sizes.FDefaultHeight, area.width() / notes,
                     area.height() - sizes.FDefaultHeight),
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
