#pragma once
// The spelling word lists and their suggestions.
//
// Word lists (".Dct") are plain text files, one lower-case word a line,
// sorted, each word once. An English list has beside it a sound-code file
// (".Ctl", the list's name with ".Ctl" for ".Dct"): one line per word, the
// word's 4-character MailSoundex code, a blank and the word, sorted. The
// Greek, Hebrew and Latin lists of the system folder ("Greek.Dct",
// "Hebrew.Dct", "Latin.Dct") get no sound codes. Every list is sorted and
// searched with the same ordinal comparison (16-bit character codes), so a
// binary search always agrees with the order on disk.
//
// Two folders hold the lists: "SpellSys" in the shared data folder (the
// system lists) and "SpellUsr" in the user data folder (the reader's own,
// and "SpellRep.Lst", the replacements picked in the spell check). The
// User.Ini [Registry] keys "SystemSpellingDictionaryFileName" and
// "UserSpellingDictionaryFileName" name the chosen list of each folder.
//
// A list counts as changed, and is normalised again, when its file date
// ("yyyymmdd") differs from the one stored under the [Registry] key
// "CreationDate_" + its file name after its last normalisation.
//
// The loaded lists (SpellLists) live for the whole run, so a word added in
// one spell check is known in the next. GUI thread only.

#include <QString>
#include <QStringList>
#include <functional>

// ---- Folders and file names -------------------------------------------------
QString GetSystemSpellDictionaryPath();  // SDPath + "SpellSys" + delimiter
QString GetUserSpellDictionaryPath();    // UDPath + "SpellUsr" + delimiter
// The chosen list of each folder; the folder alone when none is chosen.
QString GetSystemSpellDictionaryFileName();
QString GetUserSpellDictionaryFileName();
// The sound-code file of a word list: ".Ctl" in place of its last four
// characters.
QString GetDictionaryControlFileName(const QString& dctName);
// "SpellSys" or "SpellUsr", in any case: the two folders as archives.
bool IsSpellingArchive(const QString& name);
// The extension is ".Dct" (any case).
bool IsSpellingDictionaryFileName(const QString& name);
// "Greek.Dct", "Hebrew.Dct" or "Latin.Dct" (any case), with or without a
// folder.
bool IsOriginalLanguageDictionary(const QString& name);
// The system folder holds a word list other than the three original-language
// lists: only then does the editor offer Spell Check and the backup dialog
// the spelling folders. Looked up each time it is asked.
bool SpellSystemDictionaryPresent();
// Puts the word list the program ships (`shipped`, in the program folder)
// into the system folder when that folder has no list of its own, so that
// the spell check works from the first start. A list already there, put
// there by the reader or an installation, is never replaced. Quiet: a
// reader who may not write the shared folder simply goes without. True
// when the list was put there.
bool ProvideShippedDictionary(const QString& shipped);

// How the "CreationDate_" keys are written to User.Ini (reading goes through
// IniRegistryRead). The shell installs its writer at start; without one the
// dates are not kept and every list counts as changed.
using TSpellRegistryWriter = std::function<void(const QString& key, const QString& value)>;
void SetSpellRegistryWriter(TSpellRegistryWriter writer);

// ---- Sound codes and scores -------------------------------------------------
// The 4-character sound code: the first character of the trimmed, lower-cased
// word as it is, then the codes of the consonants ("0000" for an empty word).
// 'lord' gives 'l630', '2nd' gives '2530'.
QString MailSoundex(const QString& word);
// The candidate's score against the word as five digits, lower is better:
// 'receive' scores 03600 against 'recieve', 'relieve' 04225.
QString ScoreWord(const QString& word, const QString& candidate);

// ---- Keeping the files normalised --------------------------------------------
// Loads a word list into words. When it changed since its last
// normalisation, its lines are trimmed, lower-cased, emptied lines dropped,
// sorted and each kept once; a list so rewritten is saved (False when the
// save fails), a list left empty is deleted (False). False when the file
// cannot be loaded.
[[nodiscard]] bool CreateDictionaryFile(const QString& fileName, QStringList& words);
// CreateDictionaryFile, then the sound-code file is made again when it is
// missing or older than the word list.
[[nodiscard]] bool CreateSoundexFileForDictionaryFile(const QString& dctName, const QString& ctlName);
// Every ".Dct" of the folder, in name order; True when every one succeeded
// (also for a folder without lists).
[[nodiscard]] bool UpdateDictionaries(const QString& folder);
[[nodiscard]] bool UpdateSystemDictionaries();
[[nodiscard]] bool UpdateUserDictionaries();

// ---- Look-ups ---------------------------------------------------------------
// Binary search of a sorted list: the word's index, or -(lower bound + 1)
// when it is absent (-1 for an empty list or a word before every entry).
int FindWord(const QString& word, const QStringList& words);
// The same, comparing only the first code.size() characters of each line.
int FindWordSoundex(const QString& code, const QStringList& codes);
// Appends the word of every sound-code line that starts with the code.
void FindMisspelledPossibles(const QString& code, const QStringList& codes, QStringList& candidates);
// Appends the words matching a lower-case pattern with "?" (one character)
// and "*" (anything after); prefixLength characters precede its first
// wildcard (at least 1).
void FindLookupPossibles(const QString& pattern, int prefixLength, const QStringList& words,
                         QStringList& candidates);

// ---- The loaded lists --------------------------------------------------------
struct TSpellLists {
  QStringList greek, hebrew, latin;
  QStringList systemWords, systemCodes;
  QStringList userWords, userCodes;
  // The replacements picked in spell checks, index by index.
  QStringList misspelt, replacements;
};
TSpellLists& SpellLists();
// Empty the system or user pair so that the next spell check loads the list
// chosen now.
void ClearSystemDictionary();
void ClearUserDictionary();
// Loads a word list (the encoding found from the file) and its sound-code
// file; codes are emptied when the word list cannot be loaded.
void LoadDictionary(const QString& fileName, QStringList& words, QStringList& codes);
// Loads an original-language list only while words is still empty.
void LoadOrginalLanguageDictionaries(const QString& fileName, QStringList& words);

// Adds a word (lower case) to a word list and its sound-code list, keeping
// both sorted; nothing when the word is already there.
void AddWord(const QString& word, QStringList& words, QStringList& codes);

// The replacement pairs: read from "SpellRep.Lst" of the user spelling folder
// (a misspelt word, a blank and its replacement, quoted when it holds a
// blank), or from the older pair of files "SpellWrd.Lst" and "SpellRep.Lst"
// of the user data folder while "SpellWrd.Lst" exists there.
void LoadSpellingReplacements();
// Writes the pairs, sorted, to "SpellRep.Lst" of the user spelling folder;
// once that is saved the older pair of files is deleted. False when the save
// failed (the older files are then kept).
[[nodiscard]] bool SaveSpellingReplacements();
// The replacement of a misspelt word, or a null string.
QString SpellingReplacement(const QString& misspelt);
// Records a pair unless the misspelt word has one already.
void AddSpellingReplacement(const QString& misspelt, const QString& replacement);
