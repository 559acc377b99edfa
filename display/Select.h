#pragma once
// The keyboard helpers of the text windows: the hook for selection short
// cuts (Shift+Home, Shift+End, Ctrl+A, Ctrl+Shift+Home, Ctrl+Shift+End; none
// is handled here: the text control's own keys do the selecting), and the
// arrow keys' meaning in text windows.

#include <cstdint>

#include "core/WinSys.h"

class TRichBoxModel;

// Always False; changes nothing.
bool KeyboardSelection(TRichBoxModel* control, uint16_t key, TShiftState shift);

// The arrow keys of the text windows: a plain arrow means what Ctrl+arrow
// means elsewhere and the reverse. Swaps no modifier and Ctrl alone (any
// other combination stays) for Left, Up, Right and Down in verse-list
// windows, Left and Right in notes windows, only Enter in screen-reader
// mode with JAWS, never in picture windows. Returns the shift state as it
// was. `kind` is a TChildType.
TShiftState KeyMoveCodes(uint8_t kind, uint16_t key, TShiftState& shift);
