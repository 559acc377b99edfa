#pragma once
// The notes window's driver: one note of a notes, commentary, lexicon or
// topic module, and the window's history (NoteStack).

#include <cstdint>

#include "core/WinSys.h"

class TMdiChild;

// First fill of a new notes window; without `exactNote` it may move to the
// nearest existing note.
void DispNote_FormInit(TMdiChild& window, bool exactNote);
// Reloads the same note, keeping the selection start.
void DispNote_FormRefresh(TMdiChild& window);
// Follows a synchronised-scrolling leader to the note of the verse.
void DispNote_FormSync(TMdiChild& window, int32_t verse);
// The notes window's keys; a used key is 0.
void DispNote_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift);
// The caption with the current line of the note.
void DispNote_ShowTitle(TMdiChild& window, int32_t currentLine);
// Pushes the current item onto the history.
void DispNote_PushItem(TMdiChild& window);
// Removes history entry `index` (0 the oldest); the later ones move down.
void DispNote_DeleteItem(TMdiChild& window, int32_t index);
