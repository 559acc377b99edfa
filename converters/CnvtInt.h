#pragma once
// The interlinear lexicons: a literal-translation lexicon ("_LitHeb" for
// Hebrew, "_LitGrk" for Greek) gives each Strong's number the renderings of
// the interlinear text; under its entry the reader also sees the entry of
// the English lexicon of that language ("HebEng", "GrkEng").
//
// The routines read the catalogue and the note store: GUI thread only.

#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// When the module is "_LitHeb" (or "_LitGrk"), appends a line "\+" and the
// lines of note `number` of "HebEng" (or "GrkEng"). Nothing for any other
// module, or when the English lexicon or its note is missing. The
// catalogue's cursor is kept.
void AppendEnglishLexicons(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines);

// ---- Verb parsing texts -------------------------------------------------------
// The texts of the verb parsing codes, read from the first line of the
// numbered notes of the interlinear lexicons: Hebrew codes 8680-8809 from
// "_HebEng", Greek codes 5627-5773 from "_GrkEng". Loaded once a run of the
// program and kept; a lexicon that is not installed leaves its table empty
// (and it is tried again at the next load).

using TParsings = QStringList;
constexpr int32_t kFirstHebrewParsing = 8680;
constexpr int32_t kLastHebrewParsing = 8809;
constexpr int32_t kFirstGreekParsing = 5627;
constexpr int32_t kLastGreekParsing = 5773;
extern TParsings HebrewParsingTexts;
extern TParsings GreekParsingTexts;

// Loads each table that is still empty.
void AutoLoadParsings();
// Empties both tables (they are loaded again on next use).
void ClearParsings();
// Fills `table` with one text per code: the first line of that note with
// backslashes, underscores and digits turned into blanks, cut before
// "Count" and to 100 characters, the Greek lexicon's first word dropped,
// trimmed, blank runs reduced, " ," closed up and one trailing "," removed.
// The table stays empty when the module is not installed.
void LoadParsings(const QString& abbreviation, int32_t firstCode, int32_t lastCode, TParsings& table);
// The line with " //" and the text of its parsing code appended: the code is
// the second number of the line's number text (AutoFormatInterlinear-
// GetStrongsNumber). Hebrew lines take codes above 8679 (a code beyond the
// table is reported, "Invalid Hebrew Parsing <code> line", and the line
// stays); Greek lines take 5627-5773. Any other line, and a code whose
// lexicon is not installed, comes back unchanged.
QString AutoAddVerbParsings(const QString& line, bool hebrew);
