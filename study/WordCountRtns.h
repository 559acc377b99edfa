#pragma once
// Word count: how often a word or text occurs in the verses of a verse list
// as a module shows them (its display flags; no verse labels). Without case
// sensitivity the word and the verses are compared in lower case. The word
// is taken as typed, blanks included, so " and " counts only the whole
// word. Occurrences may overlap: "aa" occurs twice in "aaa". A number in a
// Bible with Strong's numbers counts its Strong's numbers. The markup table
// must be prepared for plain text first (HTPRT). GUI thread only (it reads
// the module through the engine).

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

int32_t CountWordInVerses(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags,
                          const TVerseListArray& verses, const QString& word, bool caseSensitive);
