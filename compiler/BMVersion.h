#pragma once
// The module definition compiler: a definition file (".Def") becomes the
// module header (TDBControl) with its versification, kind, language, code
// page, titles, owner and the flags that steer the rest of the build. It is
// the first step of every module build.
//
// A definition is read as lines; "*" starts a comment (not inside double
// quotes, so that `CodePage "*Arabic"` can be written), blank lines are
// skipped. The keyword section holds keywords (compared exactly) each
// followed by its value tokens (a token in double quotes may hold blanks);
// it ends at "DefineContents", after which the book list follows: per book a
// line "name abbreviation chapters verses" (blanks in the name written as
// "%"), then the verses of each chapter, any number a line.
//
// Problems are logged through the run context (SystemTools) when one is
// shown, and every line logged at a level other than 0 is also added to the
// caller's error list. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

#include "modules/BibleDat.h"

// The keywords in table order; position 0 ("Undefined") is no keyword.
constexpr int kDefinitionKeywordCount = 38;

// The most verses (or notes) a module may have: the build carries verse and
// note numbers in five digits. A definition giving more is refused.
constexpr int32_t kMaxModuleVerses = 99999;

// The lines of a definition with a cursor, as ReadLine hands them out.
struct TDefinitionLines {
  const QStringList* lines = nullptr;
  int next = 0;
};

// The next line that is not empty once cut at its first "*" outside double
// quotes and stripped of trailing blanks; False at the end.
bool ReadLine(TDefinitionLines& source, QString& line);

// Compiles the definition into `header`. `options` receives the module
// option bits; `errors` (may be nullptr) every line logged at a level other
// than 0; `userCompile` and `batchRunning` come from the run context;
// `defaultBible` is the run's default Bible note pointer, replaced by the
// associated Bible when the definition names an installed one. True when
// the header is complete.
[[nodiscard]] bool MakeVersion(const QStringList& lines, TDBControl& header, uint8_t& options,
                               QStringList* errors, bool userCompile, bool batchRunning,
                               int32_t& defaultBible);

// Reads the book list from the remaining lines; True when it is consistent
// with the header's totals. No book list at all keeps the built-in
// versification.
[[nodiscard]] bool LoadBooks(TDBControl& header, TDefinitionLines& source);

// Applies a book-name file (lines "name abbreviation"); True when it was
// applied or not needed. Without the file the header takes the book names
// and abbreviations of its associated Bible, when that is an installed
// Bible with names of its own and as many books.
[[nodiscard]] bool UpdateBookNames(TDBControl& header, const QString& fileName);

// True when the abbreviation may be used for book `book` (0-based): two
// characters or more, not the standard abbreviation of another book in a
// module of 66 books, not the abbreviation of an earlier book.
[[nodiscard]] bool CheckAbbreviation(TDBControl& header, const QString& abbreviation, int book);

// Reads token `position` (1-based, advanced past it) of the line as a
// number; a failure is logged ("*** Error *** Invalid Number " and the line
// in double quotes) and gives False.
[[nodiscard]] bool GetNumber(int32_t& number, const QString& line, int& position);

// The owner table: key (one to four characters, compared without regard to
// case) and full name. Empty when the key is not in it.
QString ModuleOwnerName(const QString& key);

// The file a language-specific list (BookName.Lst, Replace.Lst) of the
// module is read from: "name.LNG" (the module's three-letter language code
// in place of the extension) in the module's note-control folder, then in
// the user data folder, then the plain name in the note-control folder; the
// user data folder's plain name when none of them exists.
QString GetFileNameForList(uint8_t noteType, TNotePtr notePtr, const QString& fileName);
