#include "core/Common.h"

bool IsSameCaret(const TCaretPosition& a, const TCaretPosition& b) {
  return a.x == b.x && a.y == b.y;
}
