#pragma once
// The search results window's driver: the verses of a search result list
// (a TVerseListArray with its result trailer behind the entries, see
// modules/DLLSrch.h) with their hits marked. Before a verse counts it is
// tested against the text as displayed, and verses whose displayed text
// holds no hit are dropped (elimination). Loading and positioning are those
// of the verse-list windows (display/SrchXref.h). GUI thread only.

#include <cstdint>

#include "core/QelTypes.h"

class TMdiChild;

// First fill; False when the window closes itself (nothing to show).
bool DispSrch_FormInit(TMdiChild& window);
// Tests the entries from SearchPtr on, up to list index `last`.
void DispSrch_Eliminate(TMdiChild& window, int32_t last);
// Builds the document from entry 1 up to `last` (or the load limit).
void DispSrch_FormLoad(TMdiChild& window, int32_t last);
// Loads entry `index` into paragraph `paragraph` with its hits marked; 1
// when inserted, 0 when it failed (the entry is then removed from the list).
int32_t DispSrch_FormLoadVerse(TMdiChild& window, uint16_t paragraph, int32_t index);
// The caption for the verse: its place in the list and the search text.
void DispSrch_FormTitle(TMdiChild& window, int32_t verse);
// Whether the list carries a result trailer of the right shape behind its
// entries (so that its hits can be marked): the count fits the list, and
// the trailer's length (8 x records + 1) fits what follows it.
bool DispSrch_HasTrailer(const TVerseListArray& list);
// Removes entry `index` (1..count) of a result list; the trailer follows
// the entries down and the list becomes one element shorter. Nothing for an
// index outside the entries.
void DispSrch_VLstClr(TVerseListArray& list, int32_t index);
