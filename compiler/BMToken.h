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

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "core/DLLMisc.h"

class TStrngLst;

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

// One book source file read as both passes of a build read it: line by
// line, each line prepared (InsertSpaces, ProcessMixedCaseTokens, the
// double quotes hidden, the variant groups and FormatLine), with the start
// of every verse or note found. It keeps the run context's CurrentFile,
// FileLine, VerseLine and CurrentVerse. The text pass must find exactly the
// tokens the tokenizer found, so both walk the source through this.
class TBookSource {
 public:
  // `book` (0-based) forms the verse references.
  TBookSource(const QString& fileName, int book);
  ~TBookSource();
  TBookSource(const TBookSource&) = delete;
  TBookSource& operator=(const TBookSource&) = delete;

  // False when the file cannot be opened.
  [[nodiscard]] bool Open();
  // Reads and prepares the next line (empty lines of Bible sources are
  // skipped); False at the end of the file.
  bool NextLine();

  // The piece of the prepared line that starts at or after `from`; a span
  // that is not found or is empty ends the line.
  TTokenSpan NextPiece(qsizetype from) const;
  // The piece of the span split into leading marks, word and trailing
  // marks (the double quote put back; no split for Chinese and Korean);
  // the result of Stripper (False only for the join mark).
  bool SplitPiece(const TTokenSpan& span, QString& piece, QString& word, QString& leading,
                  QString& trailing) const;
  // Whether the piece after `from` is the join mark.
  bool NextIsJoinMark(qsizetype from) const;

  // After NextLine:
  QString sourceLine;         // as read
  QString line;               // prepared
  bool newVerse = false;      // the line begins a verse or note
  bool groupWasOpen = false;  // then: the verse before left a variant group open
  int32_t verseNumber = 0;    // of the current verse or note
  QString reference;          // of the current verse or note
  qsizetype firstPiece = 0;   // where the line's tokens begin (past an identifier)

  // The module's footnote brackets and variant separator (character 1, which
  // matches nothing, where a note-sourced module has none).
  QChar open, close, bar;
  bool noteSource = false;
  bool strongs = false;
  bool caseSensitive = false;
  uint8_t codePage = 0;

  // A line as it was handed out, kept for a later pass (KeepPreparedLines).
  struct TPreparedLine;

 private:
  bool ReadLine();

  QString fileName_;
  int book_;
  TStrngLst* file_ = nullptr;
  const std::vector<TPreparedLine>* kept_ = nullptr;  // replaying kept lines
  size_t next_ = 0;
  std::vector<TPreparedLine>* keeping_ = nullptr;  // recording them
  QString pending_;                                // FormatVariantLine's unfinished group
  int pendingCount_ = 0;
  int32_t code_ = 0;
  bool footnotes_ = false;
  bool variants_ = false;
  bool bibleText_ = false;
  uint8_t noteType_ = 0;
};

// Hashing and comparing texts by their code units, so that a hash table
// keyed by QString can be searched with a view into a line (each pass of a
// build works out every distinct piece of the sources once).
struct TPieceHash {
  using is_transparent = void;
  size_t operator()(QStringView text) const noexcept;
};
struct TPieceEqual {
  using is_transparent = void;
  bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

// While on, every book source read through to its end is kept prepared,
// and a later TBookSource of the same file gives the kept lines (with the
// same line counts) instead of reading and preparing them again: the text
// pass of a build then costs no second preparation. Off forgets them.
void KeepPreparedLines(bool on);

// The internal verse numbers of Strong's modules: "(1-1)", prepared as
// "(1 \036 - \036 1)", must pass through the states 5 to 1, one per piece,
// and its numbers are words, not Strong's numbers. `state` goes to 5 at
// such a start and down by one at every other piece; a piece that does not
// fit its state sets it to 0 and returns the fault's tag ("(5)", "(2)",
// "(3)" or "(1)"), else an empty text.
QString UpdateInternalVerseState(int& state, const QString& word, const QString& leading,
                                 const QString& trailing, bool nextIsJoinMark);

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
