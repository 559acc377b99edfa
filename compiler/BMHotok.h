#pragma once
// The hot tokens and the token cache of a module build. The most frequent
// short tokens are written into Text.Dat as one byte: the header's hot
// tokens, slots 5 to 127. The next most frequent go into the token cache
// (TextOpt.Dat, slots 128 to 1023), which the engine consults before the
// word list. Both are chosen from the merge's candidate lines (BMMerge),
// which the build sorts first, so that they come by falling count.
//
// A slot text is characters 7 to 16 of a candidate line: the token padded
// with blanks and, in its tenth place, "*" when every occurrence began with
// a capital letter. GUI thread only.

#include <QString>
#include <QStringList>

// Fills the hot tokens of the header being built and the build's token
// cache (its word token numbers stay 0 until the text pass looks them up),
// and saves the cache into the destination folder. False when the cache
// cannot be saved.
[[nodiscard]] bool HotTokens();

// True when the slot text carries the capital mark, or begins with a blank
// (a mark string).
bool TokenCase(const QString& slotText);
// The token of a slot text: without its last character and the blanks
// before it; a text of blanks only gives its first nine characters.
QString TokenValue(const QString& slotText);
