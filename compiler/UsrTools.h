#pragma once
// Tools for compiling a user's own note sets. Here: the module definition
// file written from a note set's notes control file and the check options
// chosen in the Compile Module dialog.
//
// The note set is found through the note store's catalogue (NoteCatalogue.h).
// GUI thread only.

#include <QString>

// Writes folder + moduleName + ".Def" for the note set `noteSet`: its title,
// fonts, module code, language, flags, the texts given (author to categories;
// empty ones are left out), the option keywords of the flags given, its
// versification, code page and note index, its associated Bible and, for a
// non-standard Bible text, the book list of its note 0. A delimiter is added
// to `folder` when it lacks one. False when the note set is not an active
// catalogue entry (reported), is compiled already, its notes control file
// cannot be loaded, or the file cannot be saved.
[[nodiscard]] bool BuildDefFile(const QString& noteSet, const QString& moduleName, const QString& folder,
                                const QString& author, const QString& copyrightHolder,
                                const QString& creationDatePlace, const QString& creator, const QString& categories,
                                bool smartScrolling, bool blankLines, bool checkAns, bool checkGrammar,
                                bool orphanCheck, bool imbeddedBrackets, bool checkStrict);

// The verse count of a note set that is not a verse-notes module: one more
// than the last note number of the last note file in the highest note folder
// of the suffixes 99, 96, 93 ... 00 that exists (0 when that file cannot be
// read or there is none).
int32_t NoteSetVerseCount(const QString& noteSet, uint8_t noteType);
