#pragma once
// The general text, list and sort routines shared by every subsystem, and the
// small caret and point helpers of the text windows.

#include "core/QelTypes.h"

// True when both carets have the same x and y; the token index is not compared.
bool IsSameCaret(const TCaretPosition& a, const TCaretPosition& b);
