#pragma once
// Making and keeping user note sets (the Create Note Set dialog's work): the
// kinds a user may create, where a set's folders go, registering a new set
// (or a changed description) in the module catalogue and its notes control
// file, regrouping a set's note files for another number of notes per file,
// and renaming a set with its folders.
//
// A plain note set named N in folder F (with a trailing delimiter) has the
// catalogue path F + N, the control folder F + N + "00" (which holds the
// notes control file), the group folders F + N + two digits, and, for
// personal notes (NTS), the bit map F + N + ".Map". A note file is named by
// the note type's letter and the five-digit key of its first note; it holds
// notes, each a header line (the key first) and body lines beginning with a
// blank.
//
// Reports go through the message routines (ErrMsgRtn); the catalogue is the
// global BibleCtl, whose cursor is released by every routine here. GUI
// thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "modules/NotesCtl.h"

// The module codes of the rows of the kind list, in the order of the lines
// of message ControlUserMaterialTypes: Bible text, Apocrypha text, Koran
// text, non-standard Bible text, book, dictionary, Greek, Hebrew, library
// index, notes, cross references, themes.
inline constexpr std::array<uint8_t, 12> kUserMaterialTypeCodes = {20, 23, 24, 22, 5, 8, 2, 3, 19, 6, 7, 21};

// The row of a module code in the kind list, -1 when it has none.
int UserMaterialTypeRow(int32_t moduleCode);
// Bible-text codes 20, 22, 23 and 24.
bool IsBibleTextCode(int32_t moduleCode);
// Codes whose sets carry library categories: book (5) and dictionary (8).
bool IsCategoryCode(int32_t moduleCode);
// Codes that offer smart note scrolling: 6, 7 and 20 to 24.
bool IsSmartScrollingCode(int32_t moduleCode);

// The radix as the map file stores it: its decimal digits read as a
// hexadecimal number (50 -> 80, 250 -> 592).
int32_t UserRadixInHex(int32_t radix);
// The radix a new set of the code starts with: 250 for Bible text, else 50.
int32_t DefaultRadix(int32_t moduleCode);

// The module codes whose Bible versions may be associated with a set of the
// code: none for a non-standard Bible text (22), the Apocrypha (11) for 23,
// the Koran (14) for 24, the Bible (0) for any other code.
std::vector<uint8_t> AssociatedModuleCodes(int32_t moduleCode);

// The Bible versions offered as associated Bibles for a set of the code, as
// catalogue titles ("KJV - King James Version"): available entries of the
// Bible text column with an accepted module code that are selected (any
// selection when the code is 0).
QStringList AssociatedModuleVersions(int32_t moduleCode);

// The names of the plain note sets of the code in the catalogue: available
// and selected entries of its note type with that module code that are not
// compiled; sorted.
QStringList UserNoteSetNames(int32_t moduleCode);

// Where a set goes. `notePath` is the folder box's text: a folder, or a
// folder already ending in the set's name (in any letter case). Empty gives
// the user data folder.
struct TNoteSetPlace {
  QString folder;         // with a trailing delimiter
  QString modulePath;     // folder + name: the catalogue path
  QString controlFolder;  // modulePath + "00", with a trailing delimiter
};
TNoteSetPlace NoteSetPlace(const QString& notePath, const QString& name);

// What the dialog hands over on OK, besides the record it has filled with
// the fonts (and, for an existing set, everything its control file held).
struct TNoteSetChoices {
  QString name;      // as typed
  QString notePath;  // the folder box
  int kindRow = -1;  // row of the kind list; -1 none
  QString title;
  bool strongsNumbers = false;  // the Bible-text options
  bool variants = false;
  bool footNotes = false;
  bool caseSensitive = false;
  bool reverseDisplay = false;
  bool largeDatabase = false;
  bool smartScrolling = false;
  int languageRow = 0;  // row of the language list (the language's number)
  QString author;
  QString copyRightHolder;
  QString creator;
  QString creationDatePlace;
  std::vector<int32_t> categories;  // numbers of the checked categories, in list order
  QString associatedBible;          // abbreviation of the chosen row; empty when none chosen
  bool associatedChosen = false;
  int32_t radix = 50;
  bool useModuleFont = false;
  QString noteIndex;  // the note index box
};

enum class TNoteSetOutcome {
  Nothing,  // an empty name: nothing done
  Refused,  // reported; nothing written, the dialog stays open
  Created,  // registered and saved
};

// OK of the dialog: checks the choices, completes `record` from them,
// creates the control folder, registers the set in the catalogue, writes
// its notes control file and, for personal notes, its map; the catalogue is
// saved. Checks, each refusing with its message: an installation archive
// name or a name that is no valid module abbreviation (ErrorInvalidNoteName),
// a topics set without a category, an empty author, a Bible text (20, 23,
// 24) without an associated Bible, a control folder that cannot be created
// (by note type). Nothing is written before the checks pass. `modulePath`
// receives the catalogue path of the set.
TNoteSetOutcome CreateNoteSet(TNoteControl& record, const TNoteSetChoices& choices, QString& modulePath,
                              const TStatusLabel& label);

// Regroups the note files of the plain set `name` in `folder` (with a
// trailing delimiter; the set's files are in folder + name + two digits) so
// that each holds `radix` notes, and records the radix in the catalogue.
// The new files are written beside the old ones and read back; only when
// they hold every line of the old files, in order, are the old files
// replaced. Any failure leaves the old files as they were and gives False.
// `label` shows each file's name.
[[nodiscard]] bool ReIndexNote(const QString& name, int32_t radix, const TStatusLabel& label,
                               const QString& folder);

// Rebuild map: for an active, uncompiled personal-notes set whose path is
// writable, regroups its files when `radix` differs from the set's own
// (ReIndexNote) and rebuilds its bit map. False, reported as
// ErrorCreateNoteIndex, when the set cannot be rebuilt or the regrouping
// failed (the map is rebuilt all the same after a failed regrouping).
[[nodiscard]] bool RebuildNoteSet(const QString& name, int32_t radix, const TStatusLabel& label);

// Renames the set `oldName` to `newName`: its group folders, its map, the
// document of its compiled partner, its catalogue entry and control file,
// and " old " in the hypertext of the tool bar buttons. Refused (message
// ErrorDuplicateNoteName with the old name, and a log line) when the new
// name is taken by another set; a change of letter case only is allowed. A
// folder or map that cannot be renamed undoes the renames made so far; then
// False.
[[nodiscard]] bool RenameNoteModule(const QString& oldName, const QString& newName,
                                    std::vector<TButtons>* buttons);

// The Rename button: the new name trimmed, refused as an installation
// archive name (ErrorInvalidNoteName) or as no valid abbreviation
// (ErrorDuplicateNoteName); then RenameNoteModule, whose failure is
// reported as ErrorDuplicateNoteName with the new name. True when renamed.
[[nodiscard]] bool RenameNoteSet(const QString& oldName, const QString& newName,
                                 std::vector<TButtons>* buttons);
