#pragma once
// The small text routines of the tools unit, which the setup program carries
// as well. They follow slightly different rules from the engine's routines of
// the same names (DLLMisc.h, Common.h), so they keep their own namespace:
// call them as Tools::Token and so on. Positions count from 1.

#include <QString>

#include "core/VB.h"

namespace Tools {

// The character at the 1-based position, a blank outside the text.
using ::Character;

// The 1-based position of the piece in the text ignoring case (both
// lower-cased by the Unicode rules, never by the machine's locale); 0 when absent.
int PosText(const QString& piece, const QString& text);

// As the engine's Token, but only blank, carriage return and line feed
// separate tokens (a tab and U+200B belong to the token), and n < 1 gives the
// empty string.
QString Token(const QString& text, int n);

// As the engine's Translate without the length check. A character found in
// fromTable at a place beyond the end of toTable throws std::out_of_range.
QString Translate(const QString& text, const QString& toTable, const QString& fromTable);

}  // namespace Tools
