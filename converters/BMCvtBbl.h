#pragma once
// Bible text between its two stored forms, and Strong's note sets.
//
// A Bible can be kept as one plain text file per book (each verse begins
// with its "chapter:verse" id) or as a Bible-text note set (module codes 20,
// 22, 23, 24): one note per verse, keyed by absolute verse number. The
// system tools convert between them:
// - tool 13, "Convert Bible Text to New Format": the book files of the
//   source folder become the notes of the note set named in the destination
//   box, through the folder's optional character table (Fonts.Map), with the
//   verse ids normalised, a standard Bible's verses resequenced to the
//   standard versification (listed in NewIds.Txt) and the letter-frequency
//   list written. When the source box names no folder it builds (source
//   given) or takes apart (source empty) a Strong's note set instead;
// - tool 19, "Convent Bible Text to Old Format": a Bible-text note set is
//   written back as one file per book (no extension) into the destination
//   folder; a source that names no note set kept as text is logged as an
//   error and nothing is written.
//
// A Strong's note set gathers, for every verse of a range, the notes of
// several Bible-text note sets under one note, so that they can be compared
// and edited together:
// - tool 25, "Create Strongs Noteset": the destination box names the target
//   note set, the source box the sources, with ">" between the reference
//   sources and the editable ones; the control parms give the range (the
//   whole Bible when empty);
// - tool 26, "Extract Strongs NoteSet": the editable sources' blocks of the
//   note set named in the destination box (else the source box) are written
//   out as one note exchange file per source, UDPath + source + "#.Exp".
//
// All run inside a system tools run (SystemTools) and report through its log
// (levels 0 to 3). They read the catalogue, the engine and the note store:
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/StrngLst.h"

// Tools 13 and 19.
void ConvertBibleTextToNoteFormat();
void RevertBibleTextToFileFormat();

// The target is the first token of `moduleList`, the sources the others,
// divided by ">". Every problem with the list stops the tool before
// anything is erased or written. The target must be a note set of notes
// kept as text files; when it holds notes the user is asked before they are
// erased (answering No keeps the notes outside the range).
void CreateStrongsNoteset(const QString& moduleList, const QString& range);
// True when no error (level 3) was logged.
bool ExtractStrongsNoteSet(const QString& noteSetName, const QString& range);

// Reads folder + "Fonts.Map" into `table` (reset to the identity first):
// each line not starting with the token "*" maps the decimal code of its
// token 2 to the hexadecimal code of token 5 (when token 4 is "*") or token 6.
// Lines without a target or with a code outside 0-65535 are skipped. True
// when the file was read and every target was valid and given only once.
[[nodiscard]] bool LoadFontTranslationTable(const QString& folder, TCharacterTable& table);

// From the last line up: pilcrows become blanks, lines are trimmed with
// their double blanks reduced, empty lines go and each line's verse id is
// normalised (FormatVerseId).
void FormatTextIntoStandardBookFormat(QStringList& lines);
// Leading zeros out of both numbers: "01:001" gives "1:1".
QString FormatVerseId(const QString& id);
// "\!(" + id + ")\!".
QString FormatAlternateVerseNumber(const QString& id);
// (StripSpaces, trimmed with runs of blanks reduced, is the note import's:
// editor/ImportNotesRtns.h.)
// Compares the book's verse ids (book index from 0) with the standard
// versification's; when they differ the book is resequenced (ResequenceBook).
// False, with `message`, when the book's verse count then differs from the
// standard one.
bool ResequenceVerses(QStringList& lines, QStringList& remapList, int32_t bookIndex, QString& message);
// Rewrites each verse line whose id is not the standard id of its place as
// that id, its old id (FormatAlternateVerseNumber) and the text, and lists
// the change in `remapList`.
void ResequenceBook(QStringList& lines, QStringList& remapList, int32_t bookIndex);

// Registers tools 13, 19, 25 and 26. The start calls it.
void InitialBMCvtBbl();
