#include "display/Select.h"

bool KeyboardSelection(TRichBoxModel* /*control*/, uint16_t /*key*/, TShiftState /*shift*/) {
  return false;
}
