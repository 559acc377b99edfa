#pragma once
// The routines of the common unit that stand between the windows and the
// module store: note folder paths and note file lists of a module, the
// tidying of note files and the rebuild of a verse-notes module's bit map,
// Strong's numbers of a verse, small module tests, the version names of a
// window title, the modules shown as tabs in text windows, a module's
// pictures, media files and read-me, a module's updated header taken into
// the catalogue, and the engine's error box.
//
// The rest of the common unit (text, list and sort routines, note folder
// names, window names, carets) is core/Common.h; what is here needs the
// catalogue or the note store and so lives above them, in the engine
// library.
//
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/IoLib.h"
#include "core/QelTypes.h"

// ---- Note folders and note files ---------------------------------------------------

// The folder part of an active module's path + CreateNoteDirectory of its
// abbreviation and k. For a module that is not active this is reported and
// the result is CreateNoteDirectory alone, without a folder.
QString CreateNoteDirectoryPath(const QString& abbreviation, int k);

// Element 0 is the notes control file of folder 00 (the first "?03000" there,
// or empty), then every file of the numbered folders in order. Empty for an
// unknown module.
void GetNoteFileNames(const QString& abbreviation, QStringList& names);

// True for the names of the installation's own archives: "lang" and three
// letters, names beginning "beta", and "common" (ignoring case), each a
// valid module abbreviation.
bool IsInstallModule(const QString& name);

// Whether a note set must be compiled again into the destination folder:
// True when no active module has the abbreviation, or when one of its note
// files is newer than the compiled Text.Dat there (or there is none).
bool NoteSetNeedsCompiling(const QString& abbreviation, const QString& destinationFolder);

// Loads and tidies one note file: trailing blanks cut; empty lines at the
// end of a note, repeated empty lines and empty lines right below a header
// removed; a note whose only text is the placeholder "no note here" (any
// case) removed; headers left without text removed. The file is saved when
// it changed, and deleted, with its folder when that is then empty, when
// nothing is left. Nothing happens when it cannot be loaded.
void CleanUpNotes(const QString& abbreviation, const QString& noteFile, QStringList& lines);

// A repair of one commentary ("dnout"): in its file holding "22150", the
// lines before the first line that begins with "22150" are dropped.
void FixDalnorNote(const QString& abbreviation, const QString& noteFileName, QStringList& lines);

// Creates an empty note set: its bit map file folder + name + ".Map" (3888
// zero bytes and the radix as a 32-bit little-endian number) unless it is
// there; removes the empty group folders name + 00, 03 ... 30.
void BldNote(const QString& name, int32_t radix, const QString& folder);

// Rebuilds base + abbreviation + ".Map" of a verse-notes module from its note
// files in base + abbreviation + 00, 03, ... 30 (each tidied on the way with
// CleanUpNotes), followed by the code of the block size the files fit
// (NoteMapFormat.h). Header and order problems are reported one by one and
// the rebuild goes on; a map file that cannot be created raises SystemError.
// `label`, when given, shows each file's name.
void BldNoteMap(const QString& abbreviation, int32_t blockSize, const TStatusLabel& label,
                const QString& base);

// The Strong's numbers of a verse in a module's notes: every word of the
// note that begins with a digit gives the number of its leading digits.
// Empty for an unknown module or an unreadable verse.
std::vector<int32_t> GetStrongsNumbersFromBible(const QString& abbreviation, int32_t verse);

// For verse notes: the verse when the module has a note there, else, for a
// smart-scrolling module, the nearest earlier verse of the same chapter that
// has one; -1 when none, for other note types and for verses below 1.
int32_t SmartNoteMTst(uint8_t noteType, TNotePtr notePtr, int32_t verse);

// ---- Modules -------------------------------------------------------------------------

// For a compiled module, the plain module it was compiled from ("_" + its
// abbreviation) when that is installed, else the module itself. False (and
// ntUndefined, -1) when the module is not found.
bool FindTextModuleForBinaryModule(uint8_t noteType, TNotePtr notePtr, uint8_t& textNoteType,
                                   TNotePtr& textNotePtr);

// The user's own note modules: a lexicon or topics module at pointer 1, the
// notes module at pointer 0, or any module registered from its own files.
bool PersonalNotes(uint8_t noteType, TNotePtr notePtr);

// Note types above 5 are always selected; others by their catalogue mark.
bool SelectItem(uint8_t noteType, TNotePtr notePtr);

// The module's right-to-left flag; False when it is not found.
bool ReverseTextFlg(uint8_t noteType, TNotePtr notePtr);

// ---- Window titles and tabs -----------------------------------------------------------

// "(" + the module's abbreviation + "-" + each alternate Bible version's
// abbreviation; for a Bible version and a verse other than -1 a blank and
// the verse's reference in the main window's title style; then ")".
QString AddVersionNames(uint8_t noteType, TNotePtr notePtr, const TAltVersion& alternates, int32_t verse);

// ---- Hypertext titles and targets ---------------------------------------------------

// Window kinds of hypertext titles.
enum THyperTextTitleKind : uint8_t {
  htGreek = 0,
  htHebrew = 1,
  htTopic = 2,
  htNotes = 4,
  htBible = 5,
};

// The bracketed title of a hypertext target: "<25>" Greek, "<0430>"
// Hebrew, "<@12>" a topic, "<Ge 1:1>" a verse of the Bible version
// `biblePtr` and "<Ge 1:1@7958>" with the verse's note number in the notes
// module `modulePtr`; references in the main window's title style. Other
// kinds leave `title` as it was.
void FmtTitle(TNotePtr biblePtr, uint8_t kind, TNotePtr modulePtr, int32_t number, QString& title);

// Parses a hypertext target standing in a module (and, for notes and Bible
// text, at a verse; -1 none): the verse first places the engine on its book
// in the Bible (the module itself, or the default Bible for notes and when
// the module is not found). True when the target parses. An item with a
// number above 0 but no verse list gets the list of that one number.
bool HTPARSE(const QString& target, THT& item, uint8_t noteType, TNotePtr notePtr, int32_t verse);

// The index of the module among the main window's tab modules, or -1.
int IsWindowTabModule(const QString& abbreviation);
// Adds the module unless it is listed or, with `ask`, the user declines.
void AddWindowTabModule(const QString& abbreviation, bool ask);
// Notes a module added during this run in the main window's list (once).
void NoteAddedModule(const QString& abbreviation);
// The last entry takes the module's place.
void RemoveWindowTabModule(const QString& abbreviation);

// ---- A module's files and header ------------------------------------------------------

// Loads the module's header from its folder again and brings its catalogue
// entry up to date (the entry keeps the abbreviation it was found by). False,
// logged, when the catalogue does not know the module or its header does not
// load.
bool UpDateConfiguration(const QString& abbreviation, int rebuild);

// Picture n of a module: its notes control folder + "i" + five digits (no
// extension) when a file of that name with any extension exists; else empty.
QString GetImagePath(uint8_t noteType, int32_t notePtr, int32_t number);
// The folder of a module in the catalogue; empty when it has none.
QString ModuleFolderOf(uint8_t noteType, int32_t notePtr);
// Media file n: the first (sorted) file "m" + five digits + "." + any
// extension in the notes control folder; else empty.
QString GetMultiMediaPath(uint8_t noteType, int32_t notePtr, int32_t number);
// The picture of the diagnostics: number 193 of the maps module of the
// user's language ("Map" + language), else of "MapENG", else picture 193 of
// the first image module; else ntUndefined and -1.
void GetTestImage(uint8_t& noteType, int32_t& notePtr, int32_t& number);

// The read-me of the module a list line names by its first token: its notes
// control folder + abbreviation + ".doc", else "Copyrite.Dat" there; empty
// when neither exists. (The viewer that shows it is modules/CommonGui.h.)
QString SetUpReadMe(const QString& listLine);

// The read-me viewer's caption: the read-me file it shows; for a module
// that has none, the list line that names the module (its abbreviation and
// title), so the window still says whose licence it shows.
QString ModuleReadmeCaption(const QString& listLine, const QString& readMeFile);

// What the read-me viewer shows for a read-me file (SetUpReadMe): the
// read-me, then the "Copyrite.Dat" beside it, then the licence (message
// 339). A module with neither has only the licence.
QStringList ModuleReadmeLines(const QString& readMeFile);

// The engine's error box: text + " - Dll Error Message <" + the word the
// last search stopped at + ">", captioned "Window's Error".
void WinError(const QString& text);
