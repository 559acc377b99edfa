#pragma once
// The Bible passage window's driver. Its list is the whole version, verse 1
// to LastVerseNo, so a list index is the absolute verse number; loading,
// unloading and positioning are those of the verse-list windows
// (display/SrchXref.h). Here: the opening, the loader of one verse, the
// caption, the keys for moving by verse, chapter and book, and the search
// for an open Bible window. GUI thread only.

#include <cstdint>

#include "core/WinSys.h"

class TMdiChild;

// Opens the window at NoteNmbr: that verse and the ones after it are loaded
// (up to the load limit), none before.
void DispTxt_FormInit(TMdiChild& window);
// Loads the verse of list index `index` of version `module` into paragraph
// `paragraph`; `suppress` leaves out the right-to-left brackets. 1 when the
// verse was inserted, 0 when it could not be built (reported).
int32_t DispTxt_FormLoadVerse(TMdiChild& window, uint16_t paragraph, int32_t index, int32_t module,
                              bool suppress);
// Sets NoteNmbr and the caption for the verse.
void DispTxt_FormTitle(TMdiChild& window, int32_t verse);
// The passage window's keys (Esc, Ctrl/Alt+Page Up/Down, Ctrl+arrows);
// always leaves the key 0.
void DispTxt_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift);
// Moves to the verse (direction 1 up, 2 down); -1 does nothing.
void DispTxt_PositionToVerseNo(TMdiChild& window, int32_t verse, int direction);

// Targets of the chapter and book keys, from the control's scroll position
// (the top verse); -1 when there is none.
int32_t Disptxt_TabChapterUp(TMdiChild& window);
int32_t Disptxt_TabChapterDown(TMdiChild& window);
int32_t Disptxt_TabBookUp(TMdiChild& window);
int32_t Disptxt_TabBookDown(TMdiChild& window);

// The first open text window (in the registry's order) that shows a Bible
// (module code 0); nullptr when none.
TMdiChild* DispTxt_FindBibleVersionWindow();
