#pragma once
// The interlinear lexicons: a literal-translation lexicon ("_LitHeb" for
// Hebrew, "_LitGrk" for Greek) gives each Strong's number the renderings of
// the interlinear text; under its entry the reader also sees the entry of
// the English lexicon of that language ("HebEng", "GrkEng").
//
// The routines read the catalogue and the note store: GUI thread only.

#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// When the module is "_LitHeb" (or "_LitGrk"), appends a line "\+" and the
// lines of note `number` of "HebEng" (or "GrkEng"). Nothing for any other
// module, or when the English lexicon or its note is missing. The
// catalogue's cursor is kept.
void AppendEnglishLexicons(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines);

// ---- Verb parsing texts -------------------------------------------------------
// The texts of the verb parsing codes, read from the first line of the
// numbered notes of the interlinear lexicons: Hebrew codes 8680-8809 from
// "_HebEng", Greek codes 5627-5773 from "_GrkEng". Loaded once a run of the
// program and kept; a lexicon that is not installed leaves its table empty
// (and it is tried again at the next load).

using TParsings = QStringList;
constexpr int32_t kFirstHebrewParsing = 8680;
constexpr int32_t kLastHebrewParsing = 8809;
constexpr int32_t kFirstGreekParsing = 5627;
constexpr int32_t kLastGreekParsing = 5773;
extern TParsings HebrewParsingTexts;
extern TParsings GreekParsingTexts;

// Loads each table that is still empty.
void AutoLoadParsings();
// Empties both tables (they are loaded again on next use).
void ClearParsings();
// Fills `table` with one text per code: the first line of that note with
// backslashes, underscores and digits turned into blanks, cut before
// "Count" and to 100 characters, the Greek lexicon's first word dropped,
// trimmed, blank runs reduced, " ," closed up and one trailing "," removed.
// The table stays empty when the module is not installed.
void LoadParsings(const QString& abbreviation, int32_t firstCode, int32_t lastCode, TParsings& table);
// The line with " //" and the text of its parsing code appended: the code is
// the second number of the line's number text (AutoFormatInterlinear-
// GetStrongsNumber). Hebrew lines take codes above 8679 (a code beyond the
// table is reported, "Invalid Hebrew Parsing <code> line", and the line
// stays); Greek lines take 5627-5773. Any other line, and a code whose
// lexicon is not installed, comes back unchanged.
QString AutoAddVerbParsings(const QString& line, bool hebrew);

// ---- The Hebrew interlinear converter -----------------------------------------
// A developer's aid over an export of the interlinear note set: it checks
// the quotation marks and each note's interlinear lines against its literal
// translation, and from the Hebrew lines builds the literal lexicon. All its
// files lie in the developer work folder (converters/DevFolders.h):
//
//   read   "_Interlinear.Exp"  the note set's exchange file
//   both   "_LastDate.Chk"     the date of the previous run ("yyyy/mm/dd")
//   write  "Articles.Txt"      lines whose word has a pointed article but no
//                              article word
//          "Errors.Txt"        the problems found (always written)
//          "_Literal.Exp"      the literal translation as an exchange file
//          "Int.Txt"           every Hebrew line reduced to its stem, sorted
//          "Lex.Txt"           the lexicon list (Strong's number, rendering,
//                              count), which Auto Format's meanings read
//          "_LitHeb.Exp"       the lexicon keyed by Strong's number
//
// Quotation problems stop the run after the check; mismatches between
// interlinear and literal words keep the last four files from being
// written. Only notes stamped on or after the previous run's date are
// compared with their literal translation.
//
// An interlinear line is the Hebrew word between "\^" codes, stored from its
// last letter to its first with ":" between stem, suffixes (before it) and
// prefixes (after it), then English words and the Strong's numbers (a verb's
// parsing code 8680-8809 after its word number). "_" and "%_" stand for an
// untranslated element, "%" marks an article word, "!!" a word left out of
// the check, a leading "+" or "-" a construct form, "{...}" a footnote, a
// span between "\@" codes supplied words and "[" a variant reading.

// The whole run, logged to the tool log. The number of problems written to
// "Errors.Txt"; -1 when the export cannot be read (nothing is written).
int32_t ConvertHebrewInterlinearWords();

// What a Strong's number of the Hebrew lexicon is: 1 a word (1-8674, no
// text); for a verb parsing code (8680-8809) its stem and form as `text`
// and 2 an imperative, 4 an infinitive, 3 an imperfect, 5 a participle, 6 a
// perfect; 8 any other number.
int32_t HebrewStrongsType(int32_t number, QString& text);

// ---- Its steps, for the tests ----

// The reference of an export's header line: the text after "$$$" without
// the time stamp ("Ge 1:1").
QString InterlinearHeaderReference(const QString& header);
// A line with "\^" (Greek "\~") once "\@\^" and "\^\@" are disregarded.
bool IsHebrewLine(const QString& line);
bool IsGreekLine(const QString& line);
// An integer 8680-8809.
bool IsHebrewVerbParsingCode(const QString& token);
// The index of the line after a note's last Hebrew or Greek line; -1 when it
// has none.
int32_t LiteralStart(const QStringList& noteLines);
// The first "{...}" span cut with the blank before it (an unclosed one
// stays).
QString RemoveFootnotes(const QString& line);
// Every span from "\@" to the next "\@" cut with the character after it.
QString RemoveItalics(const QString& line);
// "\^?" to "?\^", "!\^" to "\^!", "@\^" to "\^@".
QString FormatPrefixesAndSuffixes(const QString& line);
// The line's first one or two tokens as far as they are numbers, joined by
// a blank.
QString GetStrongs(const QString& line);
// The rest of the line before its first "//", trimmed; `tag` from the "//"
// to the end (empty without one).
QString TagDelete(const QString& line, QString& tag);

// True when the line's Hebrew word (between its first two "\^", vowels
// kept) carries the article pointed under a one-letter prefix b, k or l,
// and one of its tokens from the third on is a number.
bool IsPointedDefiniteArticle(const QString& line);
// "Articles.Txt": every note line with a pointed article and none of the
// article words ("%the", "%those", ...) before a blank: the reference, the
// line's number within its note and the line.
QStringList FindPointedArticles(const QStringList& source);
// Drops a "\&" line that only separates poetry lines: one followed by a
// Hebrew line, or by a "\!(" line that a Hebrew line follows.
void RemoveHebrewPoetryMarkers(QStringList& source);
// Counts the quotation marks of the last chapter of the export; every
// unbalanced pair is reported with the reference where it opened and where
// it was found. True when none was.
bool CheckQuotes(const QStringList& source, QStringList& errors);
// Compares the words of a note's interlinear lines with those of its
// literal translation; each word left on one side is reported under the
// header. True when all words pair off.
bool CheckInterlinearWithLiteral(const QStringList& noteLines, QStringList& errors, const QString& header);
// Reduces a Hebrew line (without its tag) to the lexicon form (the numbers,
// zero-padded, and the English words its prefixes and suffixes do not
// account for) and the interlinear form (the lexicon form, the morphemes
// left over between "\^" codes and the Hebrew word).
void EliminateExtraneousWords(const QString& line, QString& lexiconForm, QString& interlinearForm);
// Appends " *** Invalid Prefix" to every line of the chapter ("Ge 1:") whose
// reduced Hebrew word still holds a ":"; their count.
int32_t CheckSuffixes(QStringList& lines, const QString& chapter);
// Sorts the lexicon list and folds each run of entries that differ only in
// case, tag or "'s" into its first entry, with its count in parentheses.
void CollapseLexicon(QStringList& lexicon);
// The lexicon as an exchange file of notes numbered by Strong's number.
QStringList CreateLexicon(const QStringList& lexicon);
