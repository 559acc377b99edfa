#pragma once
// Parsing codes spelled out as words, for the hover pop-ups (Float.h).
//
// Greek texts and lexicons carry morphological codes in braces: upper-case
// parts separated by "-", such as "V-PAI-3S" (a verb: tense-voice-mood, then
// person and number) or "N-GSM" (a noun: case, number, gender). ParseGreek
// gives one description per feature it recognises. The table of codes is
// not built in: it is lines 2 to 84 of message 17 (ControlGreekParsingCodes)
// of the message file, each "code description", in eleven groups at fixed
// places (see Parser.cpp). Until InitaliseParsingsCodes has run every code
// parses to nothing.
//
// ParseLatin spells out the abbreviations that the outside Latin dictionary
// program writes ("PRES ACTIVE IND" -> "Present Active Indicative").
//
// GUI thread only (one table for the program).

#include <QString>
#include <QStringList>

// Loads the Greek table from the loaded message file (message 17) and
// reports lines beyond the table. Called once the message file is loaded.
void InitaliseParsingsCodes();
// The table from the message's lines 2 to 84 (`lines` holds them, line 2
// first); for tests and for InitaliseParsingsCodes.
void LoadGreekParsingCodes(const QStringList& lines);
// Forgets the table.
void FinalParser();

// Clears `list` and fills it with the descriptions of the code's features.
// A code with a lower-case letter parses to nothing (a word in braces is
// not a code); "<" and ">" are ignored. True when the list is not empty.
bool ParseGreek(const QString& code, QStringList& list);

// The text with every abbreviation of the Latin program's output replaced
// by its word. At each place the longest abbreviation that matches wins, so
// that "ADJECT" reads "Adjectival" rather than "Adjective" + "ECT", and a
// word put in is never replaced again.
QString ParseLatin(const QString& text);
