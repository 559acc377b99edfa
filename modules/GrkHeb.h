#pragma once
// Greek and Hebrew: the program's own transliterations of them in module
// text and their Unicode forms, and the character tests that decide where a
// Greek or Hebrew run ends.

#include <QChar>

// True for the Hebrew block's letters, points and marks (U+0591..U+05F4) and
// the two shin forms U+FB2A and U+FB2B.
bool IsUnicodeHebrew(QChar ch);
