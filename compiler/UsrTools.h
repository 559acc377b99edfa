#pragma once
// Tools for compiling a user's own note sets. Here: the module definition
// file written from a note set's notes control file and the check options
// chosen in the Compile Module dialog.
//
// The note set is found through the note store's catalogue (NoteCatalogue.h).
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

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
                                const QString& creationDatePlace, const QString& creator,
                                const QString& categories, bool smartScrolling, bool blankLines,
                                bool checkAns, bool checkGrammar, bool orphanCheck, bool imbeddedBrackets,
                                bool checkStrict);

// The verse count of a note set that is not a verse-notes module: one more
// than the last note number of the last note file in the highest note folder
// (99 down to 00) that holds a note file (0 when that file cannot be read or
// there is none).
int32_t NoteSetVerseCount(const QString& noteSet, uint8_t noteType);

// ---- Compiling a user's note sets (the Compile Module dialog) -------------------

// The dialog's check boxes.
struct TCompileChecks {
  bool checkBlanks = true;
  bool checkAns = true;
  bool checkGrammarErrors = true;
  bool checkOrphans = true;
  bool allowImbeddedBrackets = false;
  bool createControlFile = true;
  bool checkStrict = true;
};

// What the dialog keeps for the rest of the program run (never on disk).
struct TCompileSettings {
  bool forceCompile = false;
  bool grammarErrors = true;
  bool checkAns = true;
  bool firstShowing = true;  // the grammar preferences are looked at once a run
  bool checksSaved = false;
  TCompileChecks checks;
};
TCompileSettings& CompileSettings();

// Start-up: the check boxes are not restored until the dialog saved them.
void InitialCompileModule();

// The list lines ("abbreviation - title") of the selected note sets of the
// note types offered (Greek, Hebrew, topics, notes) that are kept as note
// files, except the system library and dictionary; sorted.
QStringList CompileModuleList();

// One note set made ready for the System Tools run: the run's source (the
// folder holding the set's note folders and its definition file), its
// destination and the Bible its notes follow.
struct TNoteSetCompile {
  QString noteSet;
  QString compiledName;
  QString sourceFolder;       // with a trailing delimiter
  QString destinationFolder;  // with a trailing delimiter
  int32_t associatedBible = -1;
  bool definitionWritten = false;  // to delete after the run
};

// Prepares one note set: checks its notes control file (author and
// categories of a topic set, the associated Bible), writes its definition
// file when `checks.createControlFile`, and finds or makes the destination.
// A problem is reported through the message routines; nullopt then, with
// `stop` set when no further set should be processed (no definition file,
// no destination folder). `checks` may be changed for this set.
std::optional<TNoteSetCompile> PrepareNoteSetCompile(const QString& noteSet, bool compileMode,
                                                     TCompileChecks& checks, bool& stop);

// After the run: the user's edit list goes, the compiled module is marked
// selected, and a definition written for the run is deleted.
void FinishNoteSetCompile(const TNoteSetCompile& set, bool compileMode);
