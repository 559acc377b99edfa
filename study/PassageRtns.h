#pragma once
// What the Go to Passage dialog decides, apart from its window: the modules
// it lists, the Bible whose books it lists, the book, chapter and verse
// lists of that Bible, where a verse lies in them and which verse a typed
// reference names. Headless: the engine's current module and the catalogue
// answer everything. GUI thread only, like the engine.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

// The three kinds of the dialog; each is the message that holds its texts.
enum TPassageMode : uint16_t {
  pmEditNote = 195,
  pmViewNote = 280,
  pmViewPassage = 281,
};

// The help topic of a mode.
uint8_t PassageHelpTopic(uint16_t mode);

// One line of a module list: the module and its "abbreviation - title".
struct TModuleItem {
  TNotePtr notePtr = -1;
  QString line;
};

// The modules of the note type the reader may pick, sorted by their lines
// (ignoring case): those whose selected mark is set, without the
// catalogue's pseudo-entries. With `textFormOnly` only modules kept in text
// form (database code 0).
std::vector<TModuleItem> PassageModuleItems(uint8_t noteType, bool textFormOnly);

// Whether the module under the catalogue's cursor is marked for the lists
// of the dialogs: lexicons, topics, notes and Bibles by their mark, other
// kinds always.
bool IsModuleMarked(uint8_t noteType);

// The module code of a catalogued module; mcUndefined (9) when absent.
uint8_t ModuleCodeOf(uint8_t noteType, TNotePtr notePtr);

// The Bible whose books are listed and whose versification reads the typed
// references: the Bible itself when it has a versification of its own
// (module code not 0), else the default Bible.
TNotePtr BookBibleFor(TNotePtr bible);

// The books of a Bible (it becomes the engine's current module): their
// abbreviations, or their full names. Empty when the Bible cannot be
// selected.
QStringList PassageBookNames(TNotePtr bible, bool abbreviations);
// Chapters of a book (0-based) and verses of a chapter (0-based index in its
// book) of the Bible; 0 outside.
int32_t PassageChapterCount(TNotePtr bible, int32_t book);
int32_t PassageVerseCount(TNotePtr bible, int32_t book, int32_t chapter);

// A verse's place in the three lists (all 0-based).
struct TPassagePlace {
  int32_t book = 0;
  int32_t chapter = 0;
  int32_t verse = 0;
};
std::optional<TPassagePlace> PassagePlaceOfVerse(TNotePtr bible, int32_t verse);

// "Abr c:v" of a place in the Bible's book abbreviations.
QString PassagePlaceReference(TNotePtr bible, const TPassagePlace& place);

// The part of a typed reference the dialog runs: the text before its first
// "-", trimmed ("Joh 3:16-18" runs "Joh 3:16").
QString PassageReferenceStart(const QString& text);

// The verse a typed reference names in the Bible's versification (the
// reference cut as above); 0 when it names none. The current module stays.
int32_t PassageReferenceVerse(TNotePtr bible, const QString& text);

// Whether a text window may be reused for a request: it is not minimised or
// locked, shows the kind and the note type, and a Bible window also the
// same module code.
struct TReuseCandidate {
  bool minimised = false;
  bool locked = false;
  uint8_t kind = 0;  // TChildType
  uint8_t noteType = 0;
  uint8_t moduleCode = 0;  // of the module it shows
};
bool PassageWindowReusable(const TReuseCandidate& window, uint8_t kind, uint8_t noteType, uint8_t moduleCode);
