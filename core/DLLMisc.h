#pragma once
// The engine's small text routines: the tokenizer nearly every parser of the
// program uses, character translation and set membership, Strong's number
// checks and a few fixed-width helpers; and the reference routines: Roman
// numerals, book names, references and the sound code of words.
//
// Character positions at this interface count from 1, as the callers' texts
// and tables do; 0 means "not found" unless a routine says otherwise.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

// Which characters separate tokens.
enum class TTokenSeparators : uint8_t {
  Engine,  // blank, tab, line feed, carriage return, zero-width space (U+200B)
  Tools,   // blank, carriage return and line feed only
};

// Whether the character separates tokens.
bool IsTokenSeparator(QChar ch, TTokenSeparators separators = TTokenSeparators::Engine);

// The value of a text of the digits 0..9 only (IsNumber); -1 for anything
// else (a sign, a blank, an empty text, a value past 32 bits).
int32_t DigitsValue(const QString& text);

// Where the n-th token (n counts from 1) lies in the text: its 0-based start
// and length, or found = false when the text has fewer than n tokens. Tokens
// are runs of non-separators; a double quote that opens a token starts a
// quoted token that runs to the next double quote (or the end of the text) and
// whose value leaves both quotes out; a double quote inside a token is an
// ordinary character. Runs of separators count as one; an empty pair of
// quotes is a token whose value is empty. n < 1 finds nothing.
struct TTokenSpan {
  bool found = false;
  qsizetype start = 0;
  qsizetype length = 0;
};
TTokenSpan FindToken(const QString& text, int n, TTokenSeparators separators = TTokenSeparators::Engine);
// The same, counting tokens from position `from` (0-based) on, so that a
// caller walking a long line token by token need not start over each time.
TTokenSpan FindToken(const QString& text, int n, TTokenSeparators separators, qsizetype from);

// The n-th token (n from 1), or the empty string when there are fewer than n.
// n < 1 is a caller's fault: Signal (SystemError).
QString Token(const QString& text, int n);
// The n-th token as a decimal integer; -1 when it is empty or not one.
int TokenInt(const QString& text, int n);
// The 1-based position of the n-th token's first character (for a quoted
// token the character after the opening quote); -1 when there are fewer than
// n tokens. n < 1: Signal.
int TokenPos(const QString& text, int n);

// Every character of the text found in fromTable is replaced by the character
// at the same place of toTable (the first place in fromTable counts); the
// tables must be equally long, else Signal.
QString Translate(const QString& text, const QString& toTable, const QString& fromTable);
// The 1-based position of the first character not in the set; 0 when every
// character is in it (also for an empty text).
int Verify(const QString& text, const QString& set);

// A valid Strong's number: Hebrew (Old Testament) 0..8853; Greek 0..5999
// except 2717 and 3203..3302, which the numbering leaves out.
bool ChkStrng(int number, bool hebrew);
// Which numbering a Strong's number written in a query or a link belongs to:
// Hebrew when it is written with a leading "0" or lies above the Greek
// numbers (5999); Greek otherwise. Searches and links share this rule.
bool IsHebrewStrongs(const QString& written, int number);

int CountCharacters(const QString& text, QChar ch);
QString DeleteChar(const QString& text, QChar ch);
QString RemoveCharacters(const QString& text, const QString& characters);
QString ReverseString(const QString& text);
// Overwrites the text from the 1-based position on with the piece: as many
// characters as the piece has are deleted there and the piece inserted. A
// position past the end appends; one below 1 inserts in front.
QString Replace(const QString& text, const QString& piece, int position);
// Characters 2..6 of the decimal form of number + 100000: 0..99999 in five
// digits with leading zeros (7 gives "00007").
QString FmtDec(int number);
// Note references written "#" ... "|" (an older note format) as the
// program's note markup: two backslashes, "#", the reference, two backslashes.
QString FmtMacNotes(const QString& text);

// Whether the current module (the engine's current-module selection) is
// written in the program's Greek (code page 4) or Hebrew (code page 5)
// encoding. False when no module is current.
bool IsGreek();
bool IsHebrew();

// ---- Roman numerals, book names, references and Soundex ------------------------
// These work on the engine's current module (core/EngineSeam.h): its header
// gives the books, their abbreviations, names and chapter tables. With no
// selection installed or no module current they find nothing.

// The lower-case Roman numeral of 1..150 ("i" ... "cl"); empty for any other
// number.
QString ArabicToRomanNumerals(int32_t number);

// The text in lower case when it is entirely upper case ("XIV" gives "xiv");
// otherwise unchanged ("Xiv" stays).
QString CovertRomanNumeralToLowercase(const QString& text);

// True when the text, after CovertRomanNumeralToLowercase, is one of the
// numerals of 1..150.
bool IsRomanNumeral(const QString& text);

// The number of a numeral of 1..150 in decimal digits ("xiv" gives "14");
// any other text unchanged.
QString RomanNumeralsToArabic(const QString& text);

// The 0-based book index, in the current module, of a book name or
// abbreviation (case is ignored for the text, then the first letter is
// upper-cased: "1jn" is tried as "1Jn"); -1 when no book matches. Tried in
// order: for texts of up to 4 characters the standard and then the module's
// own abbreviations, exactly; in Bibles (module code 0) the common extra
// abbreviations ("Mk", "Jn", "1Kgs", ...); then the first book whose name
// begins with the text.
int32_t GetBookIdInCurrentModule(const QString& text);

// GetBookIdInCurrentModule; when it fails in a Bible, the look-up is tried
// again in the default Bible version (DefaultVersion), and the selection is
// put back afterwards.
int32_t GetBookId(const QString& text);

// GetBookId in the module (noteType, notePtr); the current selection is
// saved and restored around it. -1 when the module cannot be selected.
int32_t BookId(uint8_t noteType, TNotePtr notePtr, const QString& reference);

// A book name may run over this many words ("Song of Solomon").
constexpr int kMostBookNameWords = 4;

// How many of the leading tokens of a reference name its book in the
// current module (the longest run of words that names one, "Song of
// Solomon"), with the book's index in `book`; 0 and -1 when none does. The
// first token may be any text ("cxix" is no book, "Ps" is).
int32_t LeadingBookWords(const QStringList& tokens, int32_t& book);

// The absolute verse of a reference ("Gen 1:3", "1 john 3:16", "Ps cxix 1",
// "Song of Solomon 2:1", "jude 5" for Jude 1:5) in the current module, also
// left in CurrentRef with its book, chapter and verse. 0 when it cannot be
// placed, with CurrentRef.verse set to -1. Chapter and verse default to 1.
int32_t Ref2Vrs(const QString& reference);

// A sound code for word look-ups: the first ASCII letter's number (a = 1 ...
// z = 26) times 512 plus three octal digits for the following consonant
// groups. 0 when the word holds no ASCII letter.
int32_t Soundex(const QString& word);
