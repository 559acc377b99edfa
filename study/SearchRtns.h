#pragma once
// What the search dialog, the search ranges dialog and the word wheel
// decide, apart from their windows: the modules a search may run over and
// which of them the range applies to, the range a text names, the search
// itself with its outcome, the sound-alike words offered for a word the
// module lacks and the query with the chosen word in its place. Headless:
// the engine and the catalogue answer everything. GUI thread only, like the
// engine.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

// ---- Modules ----------------------------------------------------------------------

// One module the search dialog lists.
struct TSearchModule {
  uint8_t noteType = VSN;
  TNotePtr notePtr = -1;
  uint8_t moduleCode = 0;
  QString abbreviation;
  QString line;  // "abbreviation - title"
};

// The dialog's list: the Bibles whose selected mark is set, then (unless
// `biblesOnly`) the compiled notes, Greek and Hebrew lexicons and topics
// modules so marked, sorted by their lines ignoring case. `target` is the
// item to check first: the result module's when listed, else the default
// Bible's, else the first item (-1 for an empty list).
struct TSearchModuleList {
  std::vector<TSearchModule> items;
  int target = -1;
};
TSearchModuleList SearchModuleItems(bool biblesOnly, uint8_t resultNoteType, TNotePtr resultNotePtr);

// The range controls apply when no checked module is a lexicon, topics or
// other book, and not both a standard-versification module (Bible, notes,
// cross-references, themes) and one of a versification of its own
// (non-standard Bible, Apocrypha) are checked. True for an empty set.
bool SearchRangeApplies(const std::vector<uint8_t>& checkedModuleCodes);

// ---- Ranges -------------------------------------------------------------------------

// A search range: its first and last verse and its text as the dialog shows
// it ("Ge 1:1 - Re 22:21").
struct TSearchRange {
  int32_t low = 0;
  int32_t high = 0;
  QString text;
};

// The Bible whose versification reads a range for a module: a Bible
// itself, anything else the default Bible.
TNotePtr SearchRangeBible(uint8_t noteType, TNotePtr notePtr);

// Reads a range text for the Bible: "Bible", "Old" and "New" (the words of
// the message catalogue, or a start of one; an empty text is the whole
// Bible) or a passage range. Sets the engine's search range. Nothing when
// the text names no range of the Bible.
std::optional<TSearchRange> ParseSearchRange(TNotePtr bible, const QString& text);
// The whole of a Bible as a search range, from its first verse to its last.
std::optional<TSearchRange> WholeSearchRange(TNotePtr bible);

// The range dialog: the Bible it lists (a non-standard Bible, Apocrypha or
// Koran is kept and has no shortcuts; any other gives the default Bible),
// the bounds its lists open at (a text that names no range opens at verse
// 1 in both; a high bound below the low one is raised to it), the text OK
// writes, and the bounds of its three shortcuts.
struct TRangeDialogBible {
  TNotePtr bible = 0;
  bool shortcuts = true;
};
TRangeDialogBible RangeDialogBible(TNotePtr bible);
std::pair<int32_t, int32_t> RangeDialogBounds(TNotePtr bible, const QString& text);
QString RangeDialogText(const QString& fromBook, const QString& fromChapter, const QString& fromVerse,
                        const QString& toBook, const QString& toChapter, const QString& toVerse);
enum TRangeShortcut : uint8_t { rsWholeBible, rsOldTestament, rsNewTestament };
std::pair<int32_t, int32_t> RangeShortcutBounds(TNotePtr bible, TRangeShortcut shortcut);

// ---- The search ---------------------------------------------------------------------

// Whether a query searched in a Greek-coded module must show the footnotes:
// one of its words (split at blanks and "#&*-@|~") is made only of the
// capitals A to Z ("NA").
bool QueryNeedsGreekFootnotes(const QString& query);

// The query as the engine takes it: the program's Greek and Hebrew
// transliteration turned into Unicode, and the "\~" and "\^" markers gone.
QString ConvertToUnicode(const QString& text);

struct TSearchRequest {
  uint8_t noteType = VSN;
  TNotePtr notePtr = 0;
  QString query;
  bool phrase = false;
  uint8_t displayFlags = 0;
  int32_t rangeLow = 1;  // the range of Bibles and notes; lexicons and topics are searched whole
  int32_t rangeHigh = INT32_MAX;
  bool inUserVerseList = false;  // ranges and "~" work on the user's verse list
};

enum TSearchOutcomeKind : uint8_t {
  skFound,       // `list` holds the hits
  skNoHit,       // the search ran and found nothing
  skUnresolved,  // a word of the query is not in the module: `word`
  skFailure,     // the engine failed: `failure` says how
};
struct TSearchOutcome {
  TSearchOutcomeKind kind = skFailure;
  int32_t code = 0;  // the engine's result code
  TVerseListArray list{0};
  QString word;
  QString failure;
  uint8_t displayFlags = 0;  // the request's, with the footnotes a Greek query asks for
};

// Runs the search. An engine failure, whether a result code or a raised
// error, gives skFailure with its text ("Search Failure", with the error's
// text for a raised one; the engine's last parse error completes it);
// nothing is shown here.
TSearchOutcome RunSearch(const TSearchRequest& request);

// ---- Fonts ------------------------------------------------------------------------------

// The code pages of the program's own Greek and Hebrew encodings.
constexpr int32_t kGreekCodePage = 4;
constexpr int32_t kHebrewCodePage = 5;

// The font the query box of a Greek-coded module turns to while the reader
// types: the last letter of the text decides, a capital the standard font
// (an English word such as "NA"), a small letter the Greek font; with no
// letter the font stays.
enum TTypingFont : uint8_t { tfUnchanged, tfStandard, tfGreek };
TTypingFont TypingFont(const QString& text);

// The font slot of a list or box that shows the book names and references
// of a Bible of the code page. Greek and Hebrew Bibles name their books in
// English, which their script font would garble: those take the text font
// (slot 0).
uint8_t BookNameFontSlot(int32_t codePage);

// ---- Word wheel ---------------------------------------------------------------------

// The module's words that sound like the word (same first letter and sound
// code), in word-list order; a word beginning "*" gets none. With none the
// edit box offers the word's first letter (the whole word for "*").
struct TWheelOffer {
  QStringList words;
  QString editText;
};
TWheelOffer SoundAlikeWords(uint8_t noteType, TNotePtr notePtr, const QString& word);

// The query with the first blank-framed occurrence of `word` (case
// matters) replaced; nothing when the word does not stand in it.
std::optional<QString> ReplaceUnresolvedWord(const QString& query, const QString& word,
                                             const QString& replacement);
