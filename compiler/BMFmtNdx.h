#pragma once
// "Build Index For Noteset" (tool 22): the topic index of a note set, built
// from the index markers authors put into its notes, and its companion
// lists, written into the set's note control folder:
//   Index.Fmt    the index as note text, ready to paste into an index note;
//   Keys.fmt     "See" cross-reference markers for the further words of
//                multi-word keys;
//   KeyList.fmt  the keys of the key entries, in the order met;
//   Alias.Fmt    the alias groups.
//
// Marker lines (trimmed) begin with "&&&":
//   "&&&" key " -" description   a described entry at this place;
//   "&&&" key " *" [text]        a key entry (the key alone at this place).
// "=" + name inside a key or description defines an alias ("_" a blank); a
// description may end in a bracketed date "(1890)"; ">>" separates several
// descriptions of one key and place; a description "*" repeats the previous
// one. The lines after a marker continue it. The place is the note's sermon
// number ("\!No." lines) and paragraph number ("$$" or "\!\@" lines).
//
// Index entries are single strings read by words as Token reads them (a
// quoted stretch is one word): word 1 the sort key, word 2 the marker ("//"
// described, "$$" key entry), word 3 the place, word 4 the description. An
// entry stored from a marker without "-" or "*" has no such head; it is
// kept in the index as it stands and counted as not yet done.
//
// Each pass is a routine over string lists, so that the passes can be
// tested alone. GUI thread only (the tool logs to the shown SystemTools).

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct TNoteModule;

// ---- Marker and place lines ---------------------------------------------------

// A first word made only of "&" characters that is not "&&&".
bool IsInvalidNoteIndexMarker(const QString& line);
// The first word is "\!No.".
bool IsSermonNo(const QString& line);
// The leading digits of the second word, zero-padded in front to at least
// four digits, then "." ("12" gives "0012.").
QString GetSermonNo(const QString& line);

// ---- Entries -------------------------------------------------------------------

// The key trimmed, a one-digit last number given a leading zero, " 00"
// appended when the last word is no number, "%" before the last two
// characters and "~" before the "%" up to 20 characters.
QString DoSortKey(const QString& key);
// The entry's text as stored: blank runs shortened, trimmed, a final "."
// dropped, then every "~" a blank. Empty: nothing to store.
QString StoredIndexEntry(const QString& entry);
// A key entry's text: the text after "&&&", trimmed, with its first "*" and
// the blanks, digits and "*" directly before it removed.
QString DoIndexNoteText(const QString& text);
// The entry less its description (up to and including the quote that opens
// word 4; the whole entry when it has no word 4).
QString ExtractFullKey(const QString& entry);
// Word 4, trimmed.
QString ExtractFullDescription(const QString& entry);
// The description without a bracketed date that ends it.
QString ExtractDescriptionWithoutDate(const QString& entry);
// The bracketed date ending the entry ("(1890)"), or empty.
QString ExtractDescriptionDate(const QString& entry);
// The first word without its last three characters, trimmed.
QString DisplayKey(const QString& entry);
// Word 3 up to its "-", leading zeros and zeros after the "." removed
// ("0012.00034-7" gives "12.34").
QString DisplayPlace(const QString& entry);

// ---- Passes --------------------------------------------------------------------

// Joins the lines that continue a marker line onto it.
void MakeSingleLineIndexEntries(QStringList& lines);
// The alias pairs ("key" "alias" and "alias" "key") of every marker line
// holding "=", sorted with duplicates removed.
QStringList CreateAliasList(const QStringList& lines);
// The alias names: word 1 of every pair, sorted for LocateString, unique.
QStringList CreateAlias(const QStringList& pairs);
// The description with "@" in front of every alias name it mentions, "="
// removed and "_" made blanks.
QString MarkAlias(const QStringList& aliasNames, const QString& description);

// Walks the merged note lines and returns the index entries; problems are
// logged through `log` (text, level).
QStringList CollectIndexEntries(QStringList lines, const QStringList& aliasNames,
                                const std::function<void(const QString&, int)>& log);
void SortIndexEntries(QStringList& entries);
void ExpandIndexDuplicates(QStringList& entries);
void ExpandCompoundIndices(QStringList& entries);
// Orders by key, marker, description and place; entries end up as
// `"key" marker place "description"`.
void SortIndex(QStringList& entries);
void CompressIndices(QStringList& entries);

// What FormatIndexNotes writes.
struct TFormattedIndex {
  QStringList index;    // Index.Fmt
  QStringList keys;     // Keys.fmt
  QStringList keyList;  // KeyList.fmt
};
TFormattedIndex FormatIndexNotes(const QStringList& entries);
// One index line broken into written lines (first at most 40 characters,
// the others 36, each led by a blank, continuations by three more).
QStringList FormatIndexNote(const QString& line);
QStringList FormatAliasList(const QStringList& pairs);

// The whole build for the lines of a note set; the four files' lines.
struct TTopicIndex {
  TFormattedIndex formatted;
  QStringList alias;  // Alias.Fmt
};
TTopicIndex BuildTopicIndex(QStringList lines, const std::function<void(const QString&, int)>& log);

// The note set named by the running tool's source path (a trailing
// delimiter dropped); "Note Module not defined: " + name is logged (level 3)
// when the note store does not know it.
std::optional<TNoteModule> ToolNoteSet();
// ToolNoteSet when the set has its note control folder; a set without one
// logs "No note control folder for " + name (level 3).
std::optional<TNoteModule> ToolNoteSetWithControlFolder();

// The note files of a note set, in order (its notes control file and files
// of other names left out).
QStringList NoteSetFiles(const TNoteModule& module);
// The lines of every note file of a note set, one after the other; a file
// that cannot be read is logged (level 3) and left out.
QStringList MergeNote(const TNoteModule& module);

// Tool 22: the note set named by the source path. False when it is not a
// module of the catalogue.
[[nodiscard]] bool BuildIndexForNoteSet();

// Registers tool 22 with the tool catalogue.
void InitialBMFmtNdx();
