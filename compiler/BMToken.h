#pragma once
// The tokenizer: the first pass of a module build over the book sources. It
// cuts every verse (or note) into words, mark strings and Strong's numbers,
// checks each token, logs what is wrong with it, and hands one sort record
// per token to the sort buckets (BMTokens). The text pass later reads the
// same sources with the same line preparation (BMBldMod) and must find the
// same tokens.
//
// A sort record is a string of UTF-16 code units: the kind (1 mark string,
// 2 word, 3 Strong's number), the token (the mark string with its kind, the
// word, or the Strong's number as four digits), character 0, the verse as
// five digits, and the flags (16, plus 1 for a word that began with a
// capital). Records therefore sort by kind, token, verse.
//
// The pass reads the module being compiled (BuildTarget) and the run context
// (SystemTools, which must be shown): folders, CheckOnly, ModuleOptions, the
// counters and the error list. GUI thread only.

#include <QString>
#include <cstdint>

// Sort record kinds.
constexpr char16_t kRecordMarks = 1;
constexpr char16_t kRecordWord = 2;
constexpr char16_t kRecordStrongs = 3;
constexpr char16_t kRecordFlags = 16;
constexpr char16_t kRecordCapital = 1;

// The longest token, mark string or word; longer ones are cut.
constexpr int kMaxToken = 31;
// Verses of Bible sources longer than this many characters are refused.
constexpr int kMaxVerseSize = 3072;

// Tokenizes every book file of the module; False when a file failed, when
// Cancel was pressed, or when no token was written.
bool Tokenize();

// Tokenizes one book file; `book` (0-based) forms the verse references.
bool TokenizeBook(const QString& fileName, int book);

// Builds the sort record and hands it to the buckets (not in a check run).
// A verse field that is not a number (a token before the first verse) is
// fatal: "Invalid Verse Id - <verse>".
void WriteToken(int kind, int flags, const QString& token, const QString& verse);

// Logs a message with the place where it arose; level 3 counts an error.
void ErrorLog(const QString& text, int level);

// A place for the editor to show (the run context's error list).
void AddEditError(int32_t verse, int32_t line, const QString& text);
