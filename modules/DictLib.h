#pragma once
// The generated system dictionary and library: note modules of the
// program's own in the user data folder. "SysDct" has one index whose
// headwords merge those of every installed dictionary, each entry marked
// "  [<source>]". "SysLib" is a table of contents of the installed books
// and libraries: per language (the consolidated library first, then one a
// language when there are several) a note by subject, one by author and an
// index by title. Both are built when the rebuild flags of the user
// configuration say so; "PPCDct" and "PPCLib" are the same for a chosen set
// of modules for the handheld. Also the composite dictionary entry: when a word has entries in several
// dictionaries the word look-up shows one generated note (note 99999 of
// SysDct) that links them all; it survives a restart in "SysLib$$".
//
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/QelTypes.h"
#include "modules/BibleDat.h"
#include "modules/NotesCtl.h"

struct TLoadedDictionary;

// The note number of the composite entry in SysDct.
constexpr int32_t kCompositeEntryNote = 99999;

// One installed topic module.
struct TItem {
  QString abbreviation;
  TNotePtr notePtr = kDefaultNotePtr;
  QString title;   // " (Text)" appended for a plain module
  QString author;  // "***" when the module names none
  TCategories categories;
  uint8_t moduleCode = 0;
  int32_t noteIndex = 0;  // note number of the module's index note
  QString language;       // English name of the module's language; empty for English
};
using TItems = std::vector<TItem>;

// The topic modules of the catalogue sorted by title and author: compiled
// ones first, then plain ones except the generated modules and a user's
// compiled-text module whose compiled counterpart is listed. Every loaded
// index is unloaded first.
void GetTopicModules(TItems& items);

// Builds the dictionary module `abbreviation` ("SysDct", or "PPCDct" for the
// handheld) from the dictionaries among the items (module code 8, or forced
// in by the "Include:" line of message 28; "Exclude:" keeps modules out).
// Indexes with Greek or Hebrew text are not merged. Nothing is built when
// no dictionary remains. True when the module was written.
bool BuildSystemDictionary(const TItems& items, const QString& abbreviation);

// Puts the headword of an entry that repeats the one above as blanks, so
// that it reads as a sub-entry ("Abraham, call of" under "Abraham").
// `numbers`, when given, are the lines' entry numbers.
void FixDictionaryEntriesIndentation(QStringList& lines, const std::vector<int32_t>* numbers = nullptr);

// The languages of the libraries: "ConsolidatedLanguageLibrary", then,
// when the items are of more than one language, their language names
// sorted (English, whose name is empty, first). A language's place in the
// list gives its notes: 50 x place + 0 (by subject), + 1 (by author), + 2
// (by title).
QStringList GetLanguages(const TItems& items);

// Builds the library module `abbreviation` ("SysLib", or "PPCLib" with the
// handheld's `filter` of module abbreviations; may be nullptr) from the
// items: the subject note from the template of message 30 (its category
// lines become the works of the category; links to modules not installed,
// not in the filter or of another language go, and so do headings left
// without works), the author note under the heading of message 29, and the
// title index. Notes 0 to 2899 of the module are replaced. Nothing is built
// without items. True when every note was written.
bool BuildSystemLibrary(const TItems& items, const QString& abbreviation, const QStringList* filter);

// Builds SysDct when the flag "RebuildSystemDictionary" of the user
// configuration is set, SysLib when "RebuildSystemLibrary" is, and writes
// each flag it used back as "0".
void BuildSystemDictionaryAndLibrary();

// What the module compiler calls after it built a module, with the
// module's abbreviation: for an installed dictionary (8) or library index
// (19), while the main window shows its text windows, the flags are set
// (UpdateDictionaryAndLibrary) and the system dictionary and library are
// rebuilt (BuildSystemDictionaryAndLibrary). Otherwise nothing.
void BuildSystemDictionaryAndLibraryForModule(const QString& abbreviation);

// PPCDct and PPCLib from the topic modules named in `filter`, in its order;
// the rebuild flags are neither read nor written.
void BuildSystemDictionaryAndLibraryPDA(const QStringList& filter);

// For the module at the catalogue cursor: a book (5) or dictionary (8) sets
// "RebuildSystemLibrary", a dictionary also "RebuildSystemDictionary". True
// when a flag was written.
bool UpdateDictionaryAndLibrary();

// How the rebuild flags are written to the user configuration (the shell
// installs its writer; reading goes through IniRegistryRead).
using TRegistryFlagWriter = std::function<void(const QString& key, const QString& value)>;
void SetRegistryFlagWriter(TRegistryFlagWriter writer);
// Writes one flag through the installed writer; nothing without one.
void WriteRegistryFlag(const QString& key, const QString& value);
// What the generated modules ask of the main window; the shell installs
// the answers. One left unset answers False.
using TMainWindowQuestion = std::function<bool()>;
// The main window exists and shows its text windows (off during start-up
// and while a desktop loads).
void SetMainWindowShowsTextWindows(TMainWindowQuestion question);
// Its option Floating Window Word Lookup is checked.
void SetFloatingWordLookupChecked(TMainWindowQuestion question);

bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr);
bool IsSystemLibrary(uint8_t noteType, TNotePtr notePtr);
// The note pointer of SysDct, -1 when there is none; kept once found.
TNotePtr GetSystemDictionaryNotePtr();

bool IsCompositeDictionaryEntry(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber);
// The composite entry's lines when the note is the composite entry and it
// has lines; else nullptr.
const QStringList* GetCompositeDictionaryEntry(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber);
// When `word` (lower case) has several entries in the loaded index from
// `entryIndex` on, builds the composite entry ("\=" and one link line per
// entry), makes `notePtr` SysDct's and `entryIndex` 99999. `key` is the
// index's key (it names the modules of the slots).
bool BuildCompositeDictionaryEntry(uint8_t noteType, TNotePtr& notePtr, const TLoadedDictionary& index,
                                   const QString& word, int32_t& entryIndex, const QString& key);
// The line up to its "  [" mark (the source dictionary).
QString SystemDictionaryEntry(const QString& line);

// With the floating word look-up on, loads the index of the catalogue's
// default dictionary (LoadDictionary, dropping entries of modules not
// installed). The index in LoadedDictionaries, or -1 when nothing was loaded.
int LoadDefaultDictionary();

// Defaults (InitNotesCtl), the abbreviation, the module code and its note type.
void InitializeNoteControl(TNoteControl& record, const QString& abbreviation, uint8_t moduleCode);

// The editor's loader of a note in its editing form (an index in its external
// form), which the system dictionary reads its sources with; installed by the
// start. Without it the index notes are read and converted here.
using TIndexNoteLoader =
    std::function<bool(QStringList& lines, uint8_t noteType, TNotePtr notePtr, int32_t noteNumber)>;
void InstallIndexNoteLoader(TIndexNoteLoader loader);

// Start-up: the composite entry list read back from "SysLib$$" (then
// deleted), and the look-up of the system dictionary installed for the
// sorted note list search. End: the list saved when it has lines.
void InitialDictLib();
void FinalDictLib();
