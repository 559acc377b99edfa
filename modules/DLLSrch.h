#pragma once
// Word and phrase search over the compiled word index of the current module,
// and the marking of its hits inside a verse.
//
// A query is split into blank-separated tokens once 21 punctuation marks
// (":[]{}()<>/!,;-'" and the typographic quotes and dash) have become
// blanks. A token beginning "&" (and), "|" (or), "~" (not) or "@N" (within N
// verses) is an operator; every other token is a word. Operators apply
// strictly left to right. Consecutive words form a group: a verse matches a
// group when it holds all its words (a word search) or holds them in order
// (a phrase search). Word forms: "lov*" a prefix, "*ness" a suffix, "*ov*"
// contained text, "l?ve" any one character, "*" any one word and "..." or
// "…" any run of words (phrases), and digits a Strong's number in modules
// that have them (Hebrew when written with a leading 0 or above 5999, then
// only in the Old Testament; Greek otherwise, only in the New).
//
// Case: a word is found in any case, except that a word typed in capitals
// (two letters or more, none small: "LORD", "GOD*") in a module that folds
// case is found only where the module prints it in capitals (the capitals
// code before the word). Its verses come from the word index and are then
// checked against the verse texts; so are the verses of the few words too
// common to keep a verse list ("the", "and", "of" in a Bible): alone they
// are looked for in every verse of the range, after "&" or "~" only in the
// verses of the list before.
//
// Results are verse lists (TVerseListArray) in ascending order. Behind its
// n verses a result carries a trailer for marking its hits later:
// element n + 1 = 8 x (token records) + 1, element n + 2 = flags (bit 0
// phrase search, bit 1 Strong's numbers searched, bit 2 the query began with
// "~", bit 3 every verse was found holding a hit in its text while the
// search ran, read with the display flags in bits 4 to 6), then the token records of eight elements each
// (next record, first token, last token, query position, word length (plus 1 << 20 for a word that must stand
// in capitals), Xref.Dat offset and length, the layout mark 123456789). The results windows keep such lists
// and desktops save them; a trailer read back is checked before it is used.
//
// Everything runs on the current module of the engine's selection
// (core/EngineSeam.h) and reads it through the installed TSearchSource. The
// state lives in SearchState and SearchListArea (modules/DLLData.h); one
// search runs at a time. GUI thread only.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "core/QelTypes.h"

class TDBControl;

// Result codes of a search.
enum TSearchResult : int32_t {
  srFound = 0,
  srWordNotFound = 1,   // a word of the query is not in the module (Parserr names it)
  srListNotLoaded = 2,  // a verse list did not fit the area, or is damaged
  srTooManyTerms = 3,   // more token records than the area holds
  srListTooLong = 6,    // a merged list did not fit the area
  srSearchFailure = 7,  // any other failure inside the search
};

// The layout mark that ends every token record of the current layout.
constexpr int32_t kTokenRecordMark = 123456789;
constexpr int32_t kTokenRecordSize = 8;

// One word of the word list as the search reads it.
struct TSearchWord {
  int32_t xrefOffset = 0;  // where its verse list starts in Xref.Dat
  int32_t xrefLength = 0;  // bytes of the list; 0 for words without one
  int32_t length = 0;      // characters; negative when the list holds it with a small first letter
};

// The current module as the search reads it. The engine's open-module record
// answers it; tests give a small model. Word indexes count from 0 (token
// 257 + w); the hot-token slots run from the header's lowest hot slot to 127.
class TSearchSource {
 public:
  virtual ~TSearchSource() = default;
  virtual const TDBControl& Header() = 0;
  // The note type under which the module is selected.
  virtual uint8_t NoteType() = 0;
  // The display flags of the current module (bit 0 Strong's numbers, bit 1
  // footnotes, bit 2 variants); Getext filters the verse by them.
  virtual uint8_t DisplayFlags() = 0;
  virtual void SetDisplayFlags(uint8_t flags) = 0;
  virtual int32_t WordCount() = 0;
  // Word w with its entry; the text as the reader gives it (in a module that
  // is not case-sensitive with a capital first letter).
  virtual QString ReadFil(int32_t word, TSearchWord& entry) = 0;
  virtual QString HotToken(int32_t slot) = 0;
  // `length` bytes of Xref.Dat from `offset`; bytes past the end read as 0.
  virtual QByteArray ReadXref(int32_t offset, int32_t length) = 0;
  // Where the verse list of Strong's number n lies in Xref.Dat. False when
  // the module has no XrefNdxs.Dat; a number it does not index gives length 0.
  virtual bool StrongsList(int32_t number, int32_t& offset, int32_t& length) = 0;
  // Reads the verse's tokens, filtered by the display flags, into
  // TextArea.verseData (element 0 the count).
  virtual void Getext(int32_t verse) = 0;
  // Whether hits must be tested against the verse text before they count:
  // the index cannot see hidden footnotes, variants or combined records.
  virtual bool DoElm(int32_t elements) = 0;
  // Where the search keeps the word bounds it works out once per module
  // (0 = not yet known).
  virtual std::array<int32_t, 3>& SkipState() = 0;
};

// Installs the engine's source (not owned; it must outlive its use); nullptr
// removes it, and every search then fails with srSearchFailure.
void InstallSearchSource(TSearchSource* source);
TSearchSource* SearchSource();

// Whether ranges and negative searches work on the user's verse list
// (UserVerseList) instead of the search range. Set by the search dialog.
extern bool SearchInUserVerseList;

// ---- Searches -------------------------------------------------------------------

// Select the module (caller ids 23 and 22) and search it: SearchWd for words,
// SearchPh for phrases. Results as DoSearch.
int32_t SearchWd(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, const QString& query,
                 TVerseListArray& list);
int32_t SearchPh(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, const QString& query,
                 TVerseListArray& list);

// Searches the current module. On srFound the list holds the verses and the
// trailer; on any other result the list is left unchanged. The module's
// display flags are as before afterwards.
int32_t DoSearch(const QString& query, TVerseListArray& list, bool phrase);

// The search range from a range text: "all", "old" and "new" by the three
// keyword tokens given (a text matching the start of one, an empty text the
// first), else a passage range ("Gen-Deut", "Matt 5-7"). Sets the range of
// SearchState and low and high. False when the text cannot be parsed.
[[nodiscard]] bool SearchRg(uint8_t noteType, TNotePtr notePtr, const QString& range, const QString& keywords,
                            int32_t& low, int32_t& high);

// The query token that failed (or was processed last).
QString Parserr();

// True when the query's first token is "~": every verse of the range
// without the following terms.
bool IsNegativeSearch(const QString& query);

// ---- Hits in one verse ------------------------------------------------------------

// Whether the result's trailer says that every one of its verses holds a hit
// in its text as a hit check with these display flags reads it (VerseHit):
// the search read them all already (a word in capitals, a word too common
// for a verse list, a group checked against the text), and a results window
// need not test them again.
bool HitsChecked(const TVerseListArray& list, uint8_t displayFlags);

// Whether the verse holds a hit of the search whose result is `list`: 0 a
// hit, 2 none, 1 a verse the module does not have. The module is selected
// with the flags (caller id 25); its display flags are restored afterwards.
// The hits are left marked (MarkTst) for the verse in TextArea.verseData.
int32_t VerseHit(uint8_t noteType, TNotePtr notePtr, int32_t verse, uint8_t displayFlags,
                 const TVerseListArray& list);

// Whether the verse holds a hit of the search whose result is `list`, and
// with `build` its display text with the hits marked ("\\_" ... "\\_" before
// the markup table). 1 a verse the module does not have, 2 no hit, 0 a hit,
// kVerseTextFailure (999) when the text could not be built. The module is
// selected with the flags (caller id 25); its display flags are restored
// afterwards. In modules with Strong's numbers whose flags hide them, only
// the numbers that are hits stay in the text; notes, lexicons and topics
// show only the lines around their hits. The label is the verse's reference
// in the style (TLabelStyle of modules/DLLVTxt.h) for Bible and notes
// modules, the module's suffix letter and the entry number for the others.
int32_t VerseSch(uint8_t noteType, TNotePtr notePtr, int32_t verse, uint8_t displayFlags, QString& text,
                 const TVerseListArray& list, int32_t style, bool build, bool annotationsOff);

// The number of hits of the restored search in the verse now in
// TextArea.verseData, marking them; a negative search counts every verse.
int32_t CheckTxt();

// Restores the search state from a result's trailer. With strongsOnly the
// Strong's numbers are shown only when the search looked for them by
// number; otherwise also when any were searched. A trailer that does not fit
// the list or the area, or whose records do not chain, raises
// "DllSrch:SrchLoad - Relocation error". The lists of the area are left
// alone, and records already in the area are not loaded again: a results
// window tests verse after verse of one result.
void SrchLoad(const TVerseListArray& list, bool strongsOnly);
// Appends the trailer of the search just run to the list.
void SrchUnld(TVerseListArray& list);

// ---- Word list and sound-alike words ---------------------------------------------

// Binary search of the word list: the token (257 + word index) of the word,
// exact = true; otherwise of a neighbour in sorted order, exact = false. The
// token may lie one past the last word; no word past the list is read.
int32_t Find(const QString& word, bool& exact);

// The hot token whose text equals the text, or -1.
int32_t HotList(const QString& text);

// The word as the word list holds it: in modules that are not case-sensitive
// lower case with a capital first letter. The header's word case byte
// (Version.Dat 1377) is 1 in every module the compiler writes: all words are
// folded, capitals are codes in the text. Older modules (any other value)
// keep "LORD..." and "GOD..." as words of their own, and those stay as typed.
QString FixWord(const QString& word);

// 0 when pattern and word are equal character by character over the longer
// length ("!" in the pattern matching any character); otherwise the
// difference of the first differing characters (a missing one counts 0).
int32_t WildCompare(const QString& pattern, const QString& word);

// Sound-alike words of the word wheel: with first = true the word is taken
// as the model and the first list word of its first letter whose sound code
// matches is returned; later calls return the next. 0 a word in `word`; 1
// the end of the word list; 2 no more words of that first letter.
int32_t WordSX(uint8_t noteType, TNotePtr notePtr, QString& word, bool first);

// ---- Internals shared with the verse builder and the tests ---------------------------

// Resets the list area and the search state.
void ListInit();
// Hit marks of the verse in TextArea: clear all (only when any is set), set
// one position, test one position (1-based token positions).
void MarkRst();
void MarkSet(int32_t position);
bool MarkTst(int32_t position);
// Whether a phrase walks past the token (punctuation, codes, Strong's numbers
// unless `strongs`, and tokens outside the words of the list).
bool SkipNo(int32_t token, bool strongs);
