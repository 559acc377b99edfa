#pragma once
// The part common to the three verse-list windows (cross references,
// search results, Bible passages): list indexes and verses, loading the
// stretch of the list around the reader, positioning, the common keys, and
// the dispatch to the kind's own driver. The state lives in the window's
// fields (display/Mdicform.h). List indexes count from 1. GUI thread only.

#include <cstdint>

#include "core/WinSys.h"

class TMdiChild;

// First fill of a verse-list window; False when the kind's driver found
// nothing (passage windows always True).
bool SrchXref_FormInit(TMdiChild& window);
// Reloads around the current entry and retitles.
void SrchXref_FormRefresh(TMdiChild& window);
// The kind's title routine for the current entry; False for other kinds.
bool SrchXref_FormTitle(TMdiChild& window);
// The common keys of cross-reference and search windows; a used key is 0.
void SrchXref_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift);
// Moves to a verse (passage windows through the passage driver).
void SrchXref_FormSyncToVerseNo(TMdiChild& window, int32_t verse);
// Loads around the list index (direction 1 before, 2 after); the title
// routine's answer.
bool SrchXref_ReLoadTextBox(TMdiChild& window, int32_t index, int direction);
// The verse of a list index, and the first list index of a verse (-1 none).
int32_t VerseIndexToVerseNo(const TMdiChild& window, int32_t index);
int32_t VerseNoToVerseIndex(const TMdiChild& window, int32_t verse);
