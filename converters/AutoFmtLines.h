#pragma once
// Line-level steps of the auto-formatter, on the note's lines in place:
// blank lines are tidied, verse texts marked with "[]" become their own
// bold paragraphs, note header lines ("$$$") are kept whole while the
// pipeline runs, every paragraph is rewrapped or has its references linked
// according to its kind, index lines lose the blank line above them, and
// capitals inside bold stretches become small letters. GUI thread only
// (the paragraph steps read the catalogue and the engine).

#include <QString>
#include <QStringList>

#include "editor/BasicEd.h"

// While the pipeline runs the blanks of a header line are this character,
// so that no step breaks or joins it.
constexpr QChar kHeaderBlank(0x00FF);

// Trailing blanks go, runs of empty lines become one, and empty lines at
// the end and the start go.
void StripLines(QStringList& lines);

// Verse texts between "[]" markers ("??" from scanned pages counts as "[]";
// "???", an unreadable spot, goes) become link-coded paragraphs of their own
// after an empty line, their inner format codes removed; "Verse" after the
// marker becomes "Ver.". An odd number of markers leaves them. Blank lines
// after document flow control lines go, and leading blanks are tidied.
void BoldVerseText(QStringList& lines);

// Header lines get their blanks protected and an empty line on each side.
void InsertBlankLinesAroundHeader(QStringList& lines);
// Undoes InsertBlankLinesAroundHeader: header blanks restored, the blank
// lines around headers removed.
void DeleteBlankLinesAroundHeader(QStringList& lines);

// Rewraps every paragraph (Edit_FormFmt, linking verses), links the
// references of each line of a "\=" section, leaves "\-" sections and
// cross-reference lines alone, separates paragraphs by an empty line and
// sets a paragraph that begins with a braced token in bold after it.
void FormatParagraphs(const TWorkSpace& workSpace, QStringList& lines);

// An index line ("&&&") loses the blank line above it.
void FormatIndex(QStringList& lines);

// Capitals inside "\!" bold stretches become small, except a word's first
// letter and the abbreviations CDD, CHU, GDD, HDD, Vv. and V.:
// "\!THE LORD\!" becomes "\!The Lord\!".
void FormatSmallCaps(QStringList& lines);

// True when the line holds a verse text marker ("[]" or "??").
bool IsVerseTextMarker(const QString& line);
