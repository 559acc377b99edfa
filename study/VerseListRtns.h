#pragma once
// Verse list files (".Lst", "Verse.Lst" in the user data folder by
// default) and the list operations of the verse list editor, apart from
// their windows. Headless: the engine's default Bible names the verses.
// GUI thread only, like the engine.
//
// A verse list file as written: the title line (only when there is a
// title), one empty line, then reference lines beginning with "#":
//
//   User List
//
//   # Ge 1:1-3,5  2:1
//   # Ex 1:1
//
// A further verse of the chapter adds "," and its number, another chapter
// of the book two blanks and "chapter:verse", a run of three or more
// consecutive verses of one book "-" and its last verse; another book, a
// verse repeating the one before it (a reference reads a repeat as one
// verse), or a line already longer than the width, begins a new line. A switch to
// another Bible inside the list is written "/ABR" before the next verse.
// Reading takes every line that parses as a verse link, so lists written by
// hand are read too.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// The default file and its folder.
QString DefaultVerseListFileName();

// The file a typed name stands for: a name without a folder lies in the user
// data folder (not wherever the program happened to be started from), and
// the characters a file name cannot hold are replaced the way the writer
// replaces them, so that the name recorded and offered again is the file's
// own. An empty name stays empty.
QString VerseListFilePath(const QString& name);

// The lines of the file layout above for the list. A width of 0 or less
// means no limit. A line is never broken inside a run, so a written file
// reads back as the same verses.
QStringList BuildVerseList(const QString& title, const TVerseListArray& list, int32_t width);

// The verses of the lines, appended to `list`: every line that parses as a
// verse link adds its verses (ranges expanded, no sorting, duplicates
// kept); a reference without a book continues the book read last. A line
// that does not parse and begins with "#" is reported (message 100, the
// line as detail) and passed over; other lines (empty lines, comments) are
// passed over silently. The title of the written layout (a first line not
// beginning with "#", then an empty line) is never read as verses.
void ReadVerseListLines(const QStringList& lines, TVerseListArray& list);

// Reads a verse list file into UserVerseList (CurrentVerseList holds the
// same verses after): appended to the user list, or replacing it. A file
// that cannot be read, or that gives no verse but holds more than a title
// (another kind of file, a damaged list), changes nothing and gives False;
// the latter is reported (message 100 with the file name, unless its bad
// "#" lines were). `title` receives the file's name without its folder.
bool VLGet(const QString& fileName, bool append, QString* title = nullptr);

// Writes the list to the file (after the lines it holds, or replacing it)
// with the printer line size as width. False when the file cannot be
// written (the save reports it).
bool VLPut(const QString& fileName, bool append, const TVerseListArray& list, const QString& title);

// ---- The verse list editor's list operations --------------------------------------

// Sorts entries 1..count ascending in place; duplicates stay.
void SSort(TVerseListArray& list);

// Sorts and removes repeated verses.
void SortVerseListUnique(TVerseListArray& list);

// The verses a typed reference names ("#" + text parsed as a verse link,
// ranges expanded), without those the default Bible cannot name; empty
// when it does not parse.
TVerseListArray ParseVerseListEntry(const QString& text);

// Whether the typed reference parses as a verse link.
bool IsVerseListEntry(const QString& text);

// Inserts the verses before entry `position` (1-based; below 1 counts as 1,
// past the end appends).
void InsertVerses(TVerseListArray& list, int32_t position, const TVerseListArray& verses);

// Removes entry `position` (1-based); nothing outside the list.
void RemoveVerse(TVerseListArray& list, int32_t position);

// Appends the verses of `more` numbered 1..31102, in order, duplicates kept
// (module switches and other numberings are left out).
void AppendStandardVerses(TVerseListArray& list, const TVerseListArray& more);

// The verses shown for a verse's context: five before (not below 1) to
// five after.
struct TVerseSpan {
  int32_t first = 0;
  int32_t last = 0;
};
TVerseSpan ContextSpan(int32_t verse);

// The reference text of a verse in the default Bible (style 1), empty when
// it has none.
QString VerseListReference(int32_t verse);

// The lines of AutoEdit.Lst for walking the list's verses in the editor:
// one line per verse, "vvvvv 00001 \"find\" " and U+FFFF, sorted.
QStringList AutoEditLines(const TVerseListArray& list, const QString& findText);
