/*
 * Swaps plain and Ctrl-modified keys according to the kind of window, while the selection hook
 * leaves every key to its caller.
 */
#include "display/Select.h"

#include "core/QelTypes.h"
#include "core/ShellServices.h"

bool KeyboardSelection(TRichBoxModel* /*control*/, uint16_t /*key*/, TShiftState /*shift*/) {
  return false;
}

TShiftState KeyMoveCodes(uint8_t kind, uint16_t key, TShiftState& shift) {
  constexpr uint16_t kEnter = 13;
  constexpr uint16_t kLeft = 37;
  constexpr uint16_t kRight = 39;
  constexpr uint16_t kDown = 40;
  const TShiftState before = shift;
  if (kind == ctIMG) return before;
  bool swaps = false;
  // This test comes before the window kinds, so with JAWS the arrows stay unswapped in notes and
  // verse lists too.
  if (ScreenReader() && IsJawsScreenReader()) {
    swaps = key == kEnter;
  } else if (kind == ctNTS) {
    swaps = key == kLeft || key == kRight;
  } else {
    swaps = key >= kLeft && key <= kDown;
  }
  if (!swaps) return before;
  if (shift == 0)
    shift = ssCtrl;
  else if (shift == ssCtrl)
    shift = 0;
  return before;
}
