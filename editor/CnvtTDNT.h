#pragma once
// Clean-up of the entries of the one dictionary module whose text came from
// scanned pages ("_TDNT"): recurring recognition errors are corrected,
// doubtful places marked for review ("???", ":?"), every plain occurrence of
// a word the entry sets in italics somewhere is set in italics too, blank
// lines around outline labels and page markers are adjusted, and a last line
// "*" lists the italic words found. Works on the editor's lines in place.
// GUI thread (the note catalogue).

#include <QStringList>
#include <cstdint>

// The module is found and is "_TDNT" (any case).
bool IsTDNT(uint8_t noteType, int32_t module);

// Formats one entry's lines in place.
void AddItalicsForGreekWords(QStringList& lines);
