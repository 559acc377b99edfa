#pragma once
// The generated system dictionary: one note module of the program's own,
// "SysDct" in the user data folder, whose index merges the headwords of
// every installed dictionary, each entry marked "  [<source>]". It is built
// when the rebuild flag of the user configuration says so. Also the
// composite dictionary entry: when a word has entries in several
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

// Builds SysDct when the flag "RebuildSystemDictionary" of the user
// configuration is set and writes it back as "0". The flag of the system
// library is read and reset the same way (the library itself is built by
// the library's own builder when one is installed).
void BuildSystemDictionaryAndLibrary();

// For the module at the catalogue cursor: a book (5) or dictionary (8) sets
// "RebuildSystemLibrary", a dictionary also "RebuildSystemDictionary". True
// when a flag was written.
bool UpdateDictionaryAndLibrary();

// How the rebuild flags are written to the user configuration (the shell
// installs its writer; reading goes through IniRegistryRead).
using TRegistryFlagWriter = std::function<void(const QString& key, const QString& value)>;
void SetRegistryFlagWriter(TRegistryFlagWriter writer);
// How the system library is built, when it is asked for (items, abbreviation).
using TSystemLibraryBuilder = std::function<void(const TItems& items, const QString& abbreviation)>;
void SetSystemLibraryBuilder(TSystemLibraryBuilder builder);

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

// Defaults (InitNotesCtl), the abbreviation, the module code and its note type.
void InitializeNoteControl(TNoteControl& record, const QString& abbreviation, uint8_t moduleCode);

// Start-up: the composite entry list read back from "SysLib$$" (then
// deleted), and the look-up of the system dictionary installed for the
// sorted note list search. End: the list saved when it has lines.
void InitialDictLib();
void FinalDictLib();
