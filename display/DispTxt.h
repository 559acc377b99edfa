#pragma once
// The Bible passage window's driver: its list is the whole version, verse
// 1 to its last verse, so a list index is the absolute verse number.

#include <cstdint>

#include "core/WinSys.h"

class TMdiChild;

// Opens the window at NoteNmbr.
void DispTxt_FormInit(TMdiChild& window);
// The passage window's keys; always leaves the key 0.
void DispTxt_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift);
