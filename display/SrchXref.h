#pragma once
// The part common to the three verse-list windows: cross references (ctXRF),
// search results (ctSCH) and Bible passages (ctVSN, whose list is the whole
// module, list index = verse number). A list can be far longer than a text
// control should hold, so the window loads only a stretch of it around the
// entry the reader looks at and swaps entries in and out as the reader moves
// (the control's reload protocol, RichBoxModel.h).
//
// Numbering: list indexes count from 1; index 0 reads the list's extent
// (the entry count of a list, the last verse of a passage window). Each
// loaded entry takes one paragraph per version shown (the window's
// NumberOfVersions), in the document lines after the header; the control
// learns the stretch (SetThreshHold), so its scroll position reads as a list
// index.
//
// Everything here works on the window's fields (display/Mdicform.h) and runs
// on the GUI thread; a reload runs inside the control's reload message.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"
#include "core/WinSys.h"

class TMdiChild;

// ---- Indexes, verses and paragraphs -------------------------------------------------

// The verse of a list entry. Cross references: 0 for an index below 0 or
// past the count. Search results: 0 below 0 or past the array (the trailer
// behind the entries is reachable). Passages and other kinds: the index,
// LastVerseNo below 1.
int32_t VerseIndexToVerseNo(const TMdiChild& window, int32_t index);
// The first list index whose entry is the verse, -1 when none (passages:
// the verse itself; other kinds -1).
int32_t VerseNoToVerseIndex(const TMdiChild& window, int32_t verse);
// Stores a list element (cross-reference and search windows only; an index
// outside the array is ignored).
void SetVerseList(TMdiChild& window, int32_t index, int32_t value);
// The first paragraph of the entry at loaded position `position` (from 1)
// with `versions` paragraphs an entry: versions x (position - 1) + 1.
int32_t RichBoxExPargraphToParagraphNo(int32_t position, int32_t versions);
// The entry count of a cross-reference or search list (element 0), 0 for
// an empty array.
int32_t VerseListCount(const TMdiChild& window);
// The list's extent: VerseIndexToVerseNo(0).
int32_t VerseListExtent(const TMdiChild& window);
// The highest list index a window may move to: the extent, or no bound
// while the window's version is not known (no last verse).
int32_t LastListIndex(const TMdiChild& window);
// The text size of the window's document (LengthOf its lines).
int64_t DocumentTextSize(const TMdiChild& window);

// The module code (modules/BibleCtl.h TModuleCode) of a catalogued module,
// -1 when the catalogue does not have it.
int32_t CatalogueModuleCode(uint8_t noteType, int32_t notePtr);
// The main window's verse label style of list windows (1 the module's book
// abbreviations, 3 full book names); 1 without a main window.
int32_t VerseLabelStyle();
// The main window's reference style of window titles; 2 without one.
int32_t TitleReferenceStyle();

// Tells the control its stretch: fully loaded (no owner) when a cross-
// reference or search list is loaded whole or is empty, and for other
// kinds; partial (the window as owner) otherwise. A passage window is never
// fully loaded.
void SetThreshHold(TMdiChild& window);
// `value` for the three verse-list kinds outside projector mode, else -1.
int32_t SetLowerLimitForExtremeScrollBar(const TMdiChild& window, int32_t value);

// ---- Loading ------------------------------------------------------------------------

// Loads the entry at list index `index` to loaded position `position` by the
// kind's loader (alternate versions after the primary one). 1 when inserted.
int32_t SrchXref_VerseAdd(TMdiChild& window, uint16_t position, int32_t index);
// Removes the paragraphs of the loaded entry at the position.
void SrchXref_VerseDelete(TMdiChild& window, int32_t position);
// Loads earlier entries at the top until the text size reaches `limit`.
void SrchXref_LoadBoxLow(TMdiChild& window, int64_t limit);
// Loads later entries at the end until the text size reaches LoadLimitHigh.
void SrchXref_LoadBoxHigh(TMdiChild& window);
// Starts the document afresh around SrchIndexPtr: mode 1 (a new window)
// loads up to LoadLimitHigh - LoadLimitLow characters before it, other
// modes LoadLimitLow; then the entries after it.
void SrchXref_LoadAll(TMdiChild& window, int32_t mode);
// The reader moved down: unloads from the top (never past SrchIndexPtr)
// and loads at the end.
void SrchXref_LoadHigh(TMdiChild& window);
// The reader moved up: unloads from the end (keeping at least one entry)
// and loads at the top.
void SrchXref_LoadLow(TMdiChild& window);
// In projector mode the document holds exactly the current entry.
void SrchXref_ProjectorMode(TMdiChild& window);
// One load step with its set-up: kind 1 LoadLow, 2 LoadHigh, 3 LoadAll(2).
void SrchXref_VerseLoad(TMdiChild& window, int32_t kind);
// Loads around the list index (direction 1 up, 2 down; a whole reload when
// the index is not loaded); the title routine's answer.
bool SrchXref_ReLoadTextBox(TMdiChild& window, int32_t index, int32_t direction);

// ---- The window's operations --------------------------------------------------------

// The kind's first fill; False when a cross-reference or search window
// closes itself. Sets the window's Audio.AudioVerse.
bool SrchXref_FormInit(TMdiChild& window);
// Reloads around the current entry and retitles.
void SrchXref_FormRefresh(TMdiChild& window);
// The kind's title for the current entry; False for other kinds.
bool SrchXref_FormTitle(TMdiChild& window);
// Key commands of cross-reference and search windows (Esc, Ctrl+Home/End,
// Ctrl+arrows, Delete); `key` becomes 0 where a command took it.
void SrchXref_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift);
// Moves to the verse (synchronised scrolling, keys).
void SrchXref_FormSyncToVerseNo(TMdiChild& window, int32_t verse);
// Moves to the entry of the verse in a cross-reference or search window.
void SrchXref_PositionToVerseNo(TMdiChild& window, int32_t verse);
// The control reached list index `index` outside the loaded stretch (the
// whole-list scroll bar): a passage window opens at that verse; a cross-
// reference or search window makes it the current entry (the index is a
// list index there, not a verse).
void SrchXref_ReloadAroundIndex(TMdiChild& window, int32_t index);

// Goes back to the newest history entry (Esc): the window takes its item
// and version and is shown again there. False when the history is empty.
bool SrchXref_PopHistory(TMdiChild& window, const QString& caller);

// ---- Removing an entry (Delete) -------------------------------------------------------

// Removes the current entry (CurrentVerse) from the window's list: the
// window closes itself instead when fewer than two entries remain. In a
// search window the trailer moves down with the entries.
void SrchXref_DeleteCurrentEntry(TMdiChild& window);
