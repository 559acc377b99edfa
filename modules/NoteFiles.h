#pragma once
// Note numbers, note file paths, note file lines and time stamps: what the
// note store keeps on disk for plain note modules. See doc/formats/NoteFiles.md.
//
// A note is addressed by its module (note type, note pointer) and a note
// number. For verse notes (NTS) the note number of a verse counts the New
// Testament first: note 1 is Matthew 1:1, note T - F + 2 Genesis 1:1 (F the
// first New Testament verse, T the verse count of the associated Bible).
// Note numbers are written as five-digit keys ("00042"); a note file holds
// the notes low .. low + radix - 1 of its module, in ascending key order,
// each a header line (the key first) and body lines (a blank first).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"
#include "modules/NoteCatalogue.h"

// ---- The current note ----------------------------------------------------------
// What NotePth resolved last; the writers of the note buffer format their
// headers from it.
struct TCurrentNote {
  int32_t low = -1;   // first note number of the note's file
  int32_t high = -2;  // last note number of the note's file
  QString key;        // the note's five-digit key
  QString name;       // display name: suffix + key, or "Mat1.1" for a verse note
};
extern TCurrentNote CurrentNote;

// ---- Note numbers -------------------------------------------------------------

// True when number >= 0, the module is found in the catalogue and the number
// is valid for its note type: Greek 0..5999 without 2717 and 3203..3302,
// Hebrew 0..8853, topics any, images 0..1999, verse notes and Bible text
// 0..31102; no number is valid for other types.
bool NoteChk(uint8_t noteType, TNotePtr notePtr, int32_t number);

// Verse <-> verse note number against a Bible of `total` verses whose New
// Testament starts at verse `firstNT`. A verse below 1 has note number 0; a
// note number below 1 or above `total` has no verse (0).
int32_t VerseToNoteNumber(int32_t verse, int32_t firstNT, int32_t total);
int32_t NoteNumberToVerse(int32_t noteNumber, int32_t firstNT, int32_t total);

// The verse note number of a verse, counted against the module's associated
// Bible version. The engine's current-module selection is left as it was.
int32_t NoteMap(uint8_t noteType, TNotePtr notePtr, int32_t verse);

// The verse of a verse note number; other note types get the number back.
// Leaves the associated Bible version selected.
int32_t NoteMapHeaderNoToNoteNmbr(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber);

// True when the two name the same note: for verse notes `number` is a verse
// and is compared with the verse of `headerNumber`.
bool IsNoteNmbrSameAsHeaderNmbr(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t headerNumber);

// ---- Note files -------------------------------------------------------------------

// Where a note of a plain module lives: the folder (with a trailing
// delimiter) and file name, and the note range of that file.
struct TNoteFileLocation {
  QString folder;    // <module folder part><abbreviation><NN>/
  QString fileName;  // suffix letter + key of low
  int32_t low = 0;
  int32_t high = 0;
  QString Path() const { return folder + fileName; }
};
// For number >= 0.
TNoteFileLocation NoteFileLocation(const TNoteModule& module, int32_t number);

// The path of the note's file; empty when the module is not in the
// catalogue or the number is negative. Sets CurrentNote. For a verse note
// above 0 the name is its reference, and the associated Bible version is
// left selected.
QString NotePth(uint8_t noteType, TNotePtr notePtr, int32_t number);

// Sets CurrentNote.name to the reference of verse note `noteNumber`
// ("Mat1.1") in the Bible version currently selected; the key form when no
// version is selected or the number has no verse.
void NoteFlnm(int32_t noteNumber);

// The override file of a note: the notes control folder + "x" + key. Empty
// when the module has no notes control folder.
QString NoteOverridePath(const TNoteModule& module, int32_t number);

// The notes a module's override files change: each file's number and
// whether the file holds text (an override without text stands for a note
// that was emptied). None when the module has no notes control folder.
struct TNoteOverride {
  int32_t number = 0;
  bool holdsText = false;
};
std::vector<TNoteOverride> NoteOverrides(const TNoteModule& module);

// Whether a note's body lines hold any text: an override without any
// stands for a note that was emptied.
bool NoteBodyHoldsText(const QStringList& body);

// ---- Note file lines --------------------------------------------------------------
// (The header test IsHeader and GetHeader are in DLLNotes.h.)

// A header for the current note (CurrentNote): key, for verse notes "-" and
// the display name, a blank, then the header text, or the time stamp of now
// when the text is empty.
QString FormatNoteHeader(uint8_t noteType, const QString& headerText);

// ---- Time stamps -------------------------------------------------------------------

// "<yyyy/mm/dd hh:mm>".
QString CreateNoteTimeStamp(const QDateTime& moment);

// The stamp at the end of a header ("<2009/03/15 14:22>"; a blank right
// after "<" is dropped); empty when the trimmed header does not end with ">"
// or holds no "<".
QString ExtractNoteTimeStampFromHeader(const QString& header);

// Characters 2 to 11 of a stamp: "2009/03/15", with "/" between the parts
// whatever separator the stamp was written with ("<2009.03.15 14:22>"
// gives "2009/03/15"), so that dates compare as texts.
QString GetDateFromTimeStamp(const QString& stamp);
