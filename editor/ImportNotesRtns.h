#pragma once
// Moving notes between a module and plain text: the note exchange file, one
// file of many notes (the module's abbreviation + ".Exp"), and one file per
// note. doc/formats/NoteExchange.md describes the exchange file.
//
// In an exchange file each note starts with a separator line whose first
// token is "$$$"; what follows it is the header: a verse reference for a
// verse-notes module, the note number for the others, optionally followed
// by the note's time stamp "<yyyy/mm/dd hh:mm>". A bare "$$$" stands for the
// note after the previous one. The lines after a separator are the note's
// text; a text line whose first token is "$$$" is written with U+0001 in
// front, and so is the first line of a note whose lines are all indented
// (the import removes the indentation that all lines of a note share,
// and counts a marked line as not indented).
//
// The verse remap list (abbreviation + ".RMP", beside the exchange file)
// maps old references to new ones, one "old new" pair a line.
//
// An import checks the whole file before it writes anything: any fault, or
// a No to the question about notes that exist already, leaves the module as
// it was. Reports go through the message routines; GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/IoLib.h"
#include "core/QelTypes.h"

// The module notes are moved in and out of.
struct TNoteExchangeModule {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = kDefaultNotePtr;
  QString abbreviation;
  bool bibleText = false;         // a Bible-text note set (module codes 20, 22 to 24)
  bool compiled = false;          // a compiled module (read only)
  bool nonStandardBible = false;  // a non-standard Bible's set (module codes 1 and 22)
};
// The module of that abbreviation in the catalogue; noteType stays
// ntUndefined when there is none.
TNoteExchangeModule NoteExchangeModule(const QString& abbreviation);
// The modules offered, as "abbreviation - title": notes, topics, Greek and
// Hebrew modules (and Bibles at the developer level) that are selected and
// no installation entry; plain modules outside the program folder, and for
// an export at the developer level any, sorted by name. `selected` becomes
// the row of the first default module of its type (-1 when none is listed).
QStringList ExchangeModuleNames(bool exportMode, int& selected);
// The exchange file's name: abbreviation + ".Exp".
QString NoteExchangeFileName(const QString& abbreviation);

// ---- Header and text helpers --------------------------------------------------------

// Trimmed, every run of blanks one blank.
QString StripSpaces(const QString& text);
// Trimmed; unless all digits, a blank goes before the first digit that
// follows a non-digit when neither a blank nor "<" stands before it
// ("Ge1:1" -> "Ge 1:1", "1Jn1:1" -> "1Jn 1:1").
QString InsertSpaceInHeader(const QString& text);
// Removes the indentation all non-empty lines share (none when a line is
// all blanks).
void DeleteLeadingSpacesFromNote(QStringList& lines);
// "yyyy/mm/dd" with a year from 1990, a month up to 12 and a day up to 31,
// compared as text (so "1990/02/30" passes).
bool IsValidFromDate(const QString& text);
// A line of the older exchange form: a form feed starts a separator ("$$$ "
// and the rest; for verse notes "1:" is put before the third token of a
// reference without ":"; for other modules the first two characters are
// dropped); every "#" gets a "\" in front and every "|" becomes "\".
QString ConvertFromMacFormat(const QString& line, bool verseNotes);
// The remap list read from the file, normalised ("." to ":", "," to a blank,
// blanks stripped) and sorted ignoring case; written back in that form when
// it has lines. Empty when there is no file.
QStringList LoadRemapList(const QString& fileName);
// The header's new reference from the list (the first line that begins with
// the stripped header and a blank, ignoring case); the header unchanged when
// none does.
QString RemapVerses(const QString& header, const QStringList& list);

// ---- Exchange files -----------------------------------------------------------------

struct TBatchImportOptions {
  bool append = false;         // add to existing notes instead of replacing them
  bool sequenceCheck = false;  // bare separators must count on from a header and end at one
  bool ansiToUnicode = false;  // typewriter text to typography
  bool keepFile = false;       // leave the file; otherwise it is renamed to name + ".$$$"
};

enum class TBatchImportResult {
  Imported,   // the notes were written (`count` of them)
  Cancelled,  // faults reported (and written to Tools.Err in the user data
              // folder), or the question was answered No; nothing written
  Missing,    // no exchange file: reported (WarningNoItemsImported)
  NotSaved,   // a note could not be written (reported once, with the system's
              // reason); the import stopped there and the exchange file stays
};

// Imports folder + abbreviation + ".Exp" (folder with a trailing delimiter).
// A first pass checks every header and counts the notes that exist already;
// faults (ErrorInvalidNoteHeader, ErrorInvalidNoteHeaderSequence,
// ErrorMissingItemInBatchImport, ErrorMissingBatchSeparatorBeginning- and
// -EndingDestination) are reported with their line, up to eleven. When any
// target note exists, QueryImportAppend asks whether to go on. The second
// pass writes the notes. `status` shows progress.
TBatchImportResult ImportNoteExchangeFile(const TNoteExchangeModule& module, const QString& folder,
                                          const TBatchImportOptions& options, const TStatusLabel& status,
                                          int* count = nullptr);

struct TBatchExportOptions {
  bool append = false;                              // add to the file instead of replacing it
  bool unicodeToAnsi = false;                       // write 8-bit text
  bool verseList = false;                           // the verses of UserVerseList instead of the range
  QString fromDate = QStringLiteral("1990/01/01");  // notes stamped earlier are left out
};

// Exports the notes of the range (or the verse list) to folder +
// abbreviation + ".Exp". Every note's separator carries its number or
// reference unless it directly follows the note before it and the from date
// is "1990/01/02", so a re-import puts every note back where it was. An
// unparsable range (ErrorInvalidModuleRange) or from date (ErrorInvalidDate)
// is reported and gives -1, as does a file that cannot be saved (reported
// with the system's reason); otherwise the number of notes written. With
// nothing to write the file is left as it was.
int ExportNoteExchangeFile(const TNoteExchangeModule& module, const QString& folder, const QString& range,
                           const TBatchExportOptions& options, const TStatusLabel& status);

// One file per note in `folder`, named like the note's own file. Import:
// every such file of the range is written as its note (replacing it, or
// added with `append`) and, once the notes are on the disk, renamed to
// name + ".$$$"; a note that cannot be written stops the import (reported
// once) and leaves every file where it was. Export: every note of the range
// is saved as its file; the first file that cannot be saved stops it
// (reported once). The number of notes moved; -1 when the range does not
// parse (reported, ErrorInvalidModuleRange) or the notes or files could not
// be written.
int ImportExportSingleNotes(const TNoteExchangeModule& module, const QString& folder, const QString& range,
                            bool import, bool append, const TStatusLabel& status);
