#pragma once
// A modern wording for the archaic English of a note: old words and forms
// ("thou", "hath", "-eth" endings, "wherefore") give way to present-day
// ones, often a choice of several ("are/art/skill"), and every change is
// marked with "*" so that an editor reviews each one. The sermon
// collection's clean-up (FormatSermonixHyphens) runs first. Poetry and
// other kept passages ("\=" up to the next line holding "\-" or "\+") are
// left as they stand.
//
// Reads the catalogue (whether the note set is the concise commentary):
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// Modernises the lines of a note of that note set in place; True when their
// text changed (the clean-up included). `extended` adds the rows that need
// more care ("persons", "none", "it be", ...); the row "not" applies to the
// concise commentary only.
bool UpdateOldEnglish(uint8_t noteType, TNotePtr module, QStringList& lines, bool extended);

// True when the character at the 1-based position (a blank outside the
// text) is neither a letter nor "’".
bool IsWhiteSpace(const QString& text, int position);
