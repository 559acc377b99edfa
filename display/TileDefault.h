#pragma once
// The program's default layout of text windows: a top band with the
// Bible-side windows (search, cross references, passages) side by side and
// a bottom band with the notes windows side by side. GUI thread only.

#include <QRect>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

// Tiles the text windows in the default layout. The first tiling of a run
// sets the band height to half the child area, shows the Quick Study panel
// and switches Open New Window on.
void TileDefaultWindow();
// The top band's height for this tiling: the stored height, but at most
// nine tenths of the area while notes windows are open (the stored height
// itself is left as it is).
int BandHeightForArea(int stored, int areaHeight, bool notesOpen);
// Places the matching normal-state windows of a band side by side, each the
// band's width and height: collected by note type in the given order and,
// within that, by window kind in the given order (a search window matches
// whatever its note type). Windows too many for a row of usable width share
// the band's row as a grid (TileGridSlot).
void TileChildren(const QRect& band, const std::vector<TChildType>& kinds,
                  const std::vector<uint8_t>& noteTypes);
// Whether the band of the notes side (else of the Bible side) holds more
// windows than a row of usable width takes, and shares them as a grid: a
// window's height there is no longer the band's.
bool DefaultBandIsGrid(bool notesSide);
