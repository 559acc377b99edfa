#pragma once
// The text control's hook for selection short cuts (Shift+Home, Shift+End,
// Ctrl+A, Ctrl+Shift+Home, Ctrl+Shift+End). None is handled here: the text
// control's own keys do the selecting.

#include <cstdint>

#include "core/WinSys.h"

class TRichBoxModel;

// Always False; changes nothing.
bool KeyboardSelection(TRichBoxModel* control, uint16_t key, TShiftState shift);
