#pragma once
// Verse references in note text: the references a note's text names
// ("read John 3:16 today", "(1 John 4:8)", "Ge. 1. 5") are found and written
// as the program's verse links, the link code (two backslashes) around a
// "#" passage: "read \\#Joh 3:16\\ today". Earlier links of the same kind
// are undone first, so a text formatted again comes out the same.
//
// The scan runs from the end of the text towards its start: digits end a
// candidate, the words to their left are classified one by one, and the
// candidate becomes a link once a book name stands to the left of its
// numbers. Book names are those of the associated Bible (its module index,
// a note pointer among the Bible versions), after the note set's own
// BookName.Lst; apocrypha books carry the selector of the active apocrypha
// module ("/RAPC").
//
// The routines select modules on the engine (core/EngineSeam.h) and put the
// selection back; they read the catalogue. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"

// A note set's book name list (BookName.Lst): name i is replaced by
// replacement i before it is looked up.
struct TBookNameReplacements {
  QStringList names;
  QStringList replacements;
};

// The kinds of word the scan tells apart.
enum TRefWordType : int32_t {
  rwWord = 0,    // an ordinary word
  rwNumber = 1,  // a chapter or verse number (1..176)
  rwRoman = 2,   // a Roman numeral
  rwBook = 3,    // a book name
  rwMarkup = 4,  // nothing but format codes
};

// How "." and "," between numbers are read: the Customise dialog's "Auto
// Format Options", kept with the desktop.
enum TVerseStyle : int32_t { vsEnglish = 0, vsFrench = 1, vsGerman = 2 };
// The main window's setting; the program's start installs it. Without it
// references are read in the English style.
void InstallVerseStyle(std::function<int32_t()> style);
int32_t VerseStyle();

// The text with its references linked. `noteNumber` is the absolute verse
// of a commentary note (note type NTS), whose bare verse links ("\\#5\\")
// are read in its book and chapter.
QString HyperTextVerses(const QString& text, TNotePtr associatedBible, uint8_t noteType, int32_t noteNumber,
                        TNotePtr moduleIndex);

// Removes earlier verse links: the link codes around "#" passages go (a
// commentary note's bare verses gain its book and chapter), the apocrypha
// selectors go, and links written as "#", a target and "|" are unwrapped.
QString UnformatReferences(const QString& text, TNotePtr apocryphaIndex, uint8_t noteType,
                           int32_t noteNumber);

// The kind of a word (leading format codes are passed over).
int32_t WordType(const QString& word, TNotePtr associatedBible, TNotePtr apocryphaIndex,
                 const TBookNameReplacements& replacements);

// The link abbreviation of a book name in the associated Bible, empty when
// the word names no book. A one-digit previous token is tried joined with
// the word first ("1" and "John"); `joinedWithNumber` tells that it was.
QString GetBookName(const QString& previousToken, const QString& word, TNotePtr associatedBible,
                    bool& isApocrypha, bool& joinedWithNumber);

// The apocrypha abbreviation of a name ("Tobit", "tob", "1es"); empty when
// none.
QString GetApocryphaBookAbr(const QString& name);

// The book name list of a note set; empty when it has none.
TBookNameReplacements LoadBookNameReplacments(uint8_t noteType, TNotePtr moduleIndex);
// The replacement of the first name equal to the word (case counts), else
// the word.
QString BookNameReplacments(const QString& word, const TBookNameReplacements& replacements);

// The note pointer of the active apocrypha module: "RAPC", else "APC", else
// the first available Bible version catalogued as the Apocrypha, else the
// first non-standard Bible whose books are all books of the Apocrypha (a
// translation's deuterocanonical books as a module of their own); -1 when
// there is none.
TNotePtr GetAssociatedApocrypha();
// While one of these lives, GetAssociatedApocrypha looks the catalogue up
// once and then gives that answer: formatting asks for every paragraph, and
// the look-up may open a module, while no module comes or goes within one
// formatting run. Scopes nest; the answer is forgotten when the outermost
// ends, so a module installed between runs is seen.
class TApocryphaLookupScope {
 public:
  TApocryphaLookupScope();
  ~TApocryphaLookupScope();
  TApocryphaLookupScope(const TApocryphaLookupScope&) = delete;
  TApocryphaLookupScope& operator=(const TApocryphaLookupScope&) = delete;
};
// "/" and the abbreviation of that Bible-text module; "/RAPC" when there is
// none.
QString GetAssociatedApocryphaName(TNotePtr index);

// The passage of one reference candidate: "#", the book abbreviation of
// the associated Bible, a blank, chapter and verses ("#Joh 3 :16", the blank
// before ":" closed up by the punctuation clean-up); empty when the text is
// no reference. A passage the hypertext parser rejects ends in "???".
QString FormatPassage(const QString& text, TNotePtr associatedBible, TNotePtr apocryphaIndex,
                      const TBookNameReplacements& replacements);
// Commas of a built passage that separate references become blanks.
QString FormatPassageCommas(const QString& passage);
// German-style chapter separators: "3:16:18" becomes "3:16,18".
QString FormatForeignPassage(const QString& text);

// The book abbreviation (in the default Bible) and chapter of a verse of a
// commentary; both empty when the verse is not known.
void CommentaryBookAndChapter(uint8_t noteType, TNotePtr module, int32_t verse, QString& book,
                              QString& chapter);
