#pragma once
// The source verse checks that run before a module is tokenized: every book
// source file is read and each verse must be present exactly once and in
// order, verse identifiers must be well formed, and brackets, footnote braces
// and variant bars must balance. CheckVerse, which recognises the verse
// identifier at the start of a source line, serves the tokenizer, the text
// writer, the editor's checks and converters too.
//
// The checks read the module being compiled (BuildTarget) and the run
// context (SystemTools: folders, log, status line, cancel); problems go to
// the tool log. Book indexes are 0-based. GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The book files of the module: the lines of Books.Inp in the control-files
// folder (a line without a folder is a file of the source folder), or else
// each book of the header under its standard abbreviation in the source
// folder. `fromBooksInp` tells which; False when Books.Inp exists but cannot
// be read.
[[nodiscard]] bool BookFiles(QStringList& files, bool& fromBooksInp);

// Module codes whose sources are note sets keyed by five-digit verse numbers.
bool IsBibleTextModuleCode(int32_t code);

// The note files of a Bible-text note set among the run's sources: the
// files named "v" and five characters in the set's numbered folders of the
// source folder (SystemTools), in folder and name order, as full paths.
// What the verse check lists in Books.Inp for such a module.
QStringList SourceNoteFiles(const QString& abbreviation);

// The 16 bracket counters, two per tracked pair: "<" ">", "[[" "]]", "[" "]",
// "(" ")", the double quote twice, "{" "}", "«" "»", "|" twice.
constexpr int kBracketPairs = 8;
using TBracketCounters = std::array<int32_t, 2 * kBracketPairs>;

// Checks the counters when a verse begins (`identifier` not empty) and then
// counts the tracked characters of `line` (when not empty). Before counting,
// "[[" and "]]" in the line must already stand as characters 1 and 2. True
// when a level-3 problem was logged.
bool CheckBrackets(TBracketCounters& counters, const QString& identifier, const QString& line,
                   const QString& reference);

// True when the line starts a verse; `identifier` is the line's first token.
// For Bible-text codes the first five characters must be digits, and the
// identifier is replaced by the chapter and verse of that number in the
// default Bible's numbering (the New Testament first: 00001 is Matthew 1:1).
bool CheckVerse(QString& identifier, const QString& line);

// True for "chapter<separator>verse": the separator stands neither first
// nor last and the token holds only digits and the separator.
bool IsValidVerseIdFormat(const QString& token, QChar separator);

// Checks one book file; True when it passed.
bool CheckBook(const QString& fileName, int book);

// Checks every book file; True when all passed.
bool CheckVerses();
