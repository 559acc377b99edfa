#pragma once
// Dictionary and library index notes.
//
// An index note is an ordinary note of a topic module (its number is the
// module's note index) in a compact internal form:
//   header      "$Index" (dictionary) or "$Library" (library), possibly after "\."
//   modules     "$Index <slot> <abbreviation>" for slots 1, 2, ... in order
//   entries     "<number> <headword>": number = slot x 100000 + note number,
//               at least five digits; slot 0 is the index's own module; a
//               headword beginning with a blank is a sub-entry of the one above
// Authors edit the external form: "$Index", then '"<module>-<note>" <headword>'
// lines whose target may be a Bible reference for a Bible or verse-notes
// module, and no module (or a leading "-") for the index's own module.
//
// Loaded indexes are kept in one process-wide table (LoadedDictionaries),
// each under its key (BuildKey ...). GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

#include "core/QelTypes.h"

// Notes per slot of an entry number: a note number of an index entry must
// stay below it.
constexpr int32_t kDictionarySlotSpan = 100000;

// True when the line's first token, or its second when the first is "\.",
// is "$Index" (a dictionary) or, for IsIndex, also "$Library" (a library);
// compared ignoring case.
bool IsDictionary(const QString& line);
bool IsIndex(const QString& line);

// note number + " " + abbreviation + " ".
QString BuildKey(const QString& abbreviation, int32_t noteNumber);

// Reads an entry line as NoteGet delivers it (the body blank first): the
// number from the second character up to the first blank at positions 7 to
// 10 (1-based; 9 characters at most), 0 when it is no integer; the headword
// after it, trimmed at its end; slot = number div 100000.
void ParseDictionaryLine(const QString& line, QString& headword, int32_t& number, int32_t& slot);

// External form to internal form in place (line 0, the header, stays). A
// line that cannot be read is kept, marked "ERR==>"; an entry whose target
// cannot be resolved becomes "00000      ERR==>" + the line. A note number
// that does not fit a slot (100000 or more) is such a failure. Always True.
bool ConvertToInternalDictionary(QStringList& lines, const QString& abbreviation);
// Internal form to external form in place. Always True.
bool ConvertToExternalDictionary(QStringList& lines, const QString& abbreviation);

// Sorts the index (in either form) by headword, sub-entries staying under
// their main entry, and leaves it in external form. With `expandPunctuation`
// a headword that begins with punctuation sorts by its first word. Any
// loaded copy of the index is unloaded first. True.
bool SortDictionary(QStringList& lines, const QString& abbreviation, int32_t noteNumber,
                    bool expandPunctuation);

// One loaded index. `key` is BuildKey + " <module>" per module line + " \$"
// (its first headwords are in order, so it can be searched by halves) or
// " \U", + " \G" or " \H" when it holds Greek or Hebrew text. `lines` are
// the index lines (without the header and module lines), `numbers` their
// entry numbers (0 for lines that are not entries).
struct TLoadedDictionary {
  QString key;
  QStringList lines;
  std::vector<int32_t> numbers;
};
std::vector<TLoadedDictionary>& LoadedDictionaries();

// Loads the index note `noteNumber` of the module (or finds it loaded); the
// index in LoadedDictionaries, or -1 when the module is unknown, the note
// cannot be opened, or (`findOnly`) it is not loaded. With `checkModules`
// entries of modules that are not installed are dropped.
int LoadDictionary(const QString& abbreviation, int32_t noteNumber, const QString& unused, bool findOnly,
                   bool checkModules);
// Unloading an index also drops the library outline built from it.
void UnloadDictionaries();
void UnLoadDictionary(const QString& abbreviation, int32_t noteNumber);

// The outlines the library trees built from library index notes
// (shell/LibCtl.h), under the index's BuildKey. They live with the loaded
// indexes: an edited, sorted or rebuilt index takes its outline with it, so
// that the next look reads the note again.
std::map<QString, QStringList>& LibraryOutlines();

// Splits the item's number (an entry number) into its slot and note number:
// the item's number becomes the note number; for a slot above 0 the item's
// module becomes the slot's module named in `key` (token slot + 2). True
// when the module was found (always for slot 0).
bool GetDictionaryItem(const QString& key, THT& item);

// True when there is no list or it is empty.
bool DictionaryEmpty(const TLoadedDictionary* entries);
