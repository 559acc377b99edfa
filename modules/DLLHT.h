#pragma once
// References and hypertext: passage texts ("Gen 1:1-3; 5", "John 3",
// "Jude 5"), verse-list ranges and the hypertext links of notes and verse
// text ("see topic 1234", "#Rom 8:28", two backslashes around a reference)
// become absolute verse numbers, verse lists and link targets (THT).
//
// Everything here works on the engine's current module (core/EngineSeam.h)
// and leaves its result in CurrentRef: the absolute verse, the 0-based book,
// and chapter and verse counted from 1. GUI thread only.
//
// Verse lists built here (THT::verseList): element 0 the count, then the
// entries in the order found: a verse; a 0 between two verses meaning all
// verses from the first to the second; kModuleSwitchBase + m switching the
// entries that follow to the Bible with note pointer m.
//
// Links that name documents or programs (note types WE and DOC) are only
// parsed here; nothing in this unit opens or runs them.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

// kModuleSwitchBase + note pointer marks a change of Bible inside a list.
constexpr int32_t kModuleSwitchBase = 31103;

// CurrentRef's absolute verse from its book, chapter and verse. False when
// the book, chapter or verse lies outside the current module. With `adjust`,
// a single-chapter book given a chapter above 1 takes that number as the
// verse ("Jude 5" is Jude 1:5).
[[nodiscard]] bool FndVerse(bool adjust);

// Parses book, chapter and verse separated by blanks (".", ":" and "#" count
// as blanks) into CurrentRef. "@" steps to the last verse of CurrentRef's
// chapter, "*" to the last verse of its book. Results: 0 found; 1 no
// following chapter ("@"); 2 no following book ("*"); 4 unknown book or
// unreadable chapter (also an empty text); 5 unreadable verse; 6 chapter or
// verse outside the book. A missing chapter or verse is 1; the chapter may be
// a Roman numeral.
int32_t Parse(const QString& text);

// True when the book has a chapter 1 but no chapter 2 in the current module.
bool IsSingleChapterBook(const QString& book);

// Every em dash (U+2014) becomes "-".
QString FixDashesInPassageReference(const QString& text);

// Marks the chapters of a ";"-separated passage list: each ";" that follows
// a number without a ":" or "." before it becomes "$" (a whole chapter), the
// others a blank. "Gen 1; 3" gives "Gen 1$ 3$".
QString ConvertSemiColonsToChapters(const QString& text);

// Parses a passage text into the record's verse list (appending; a list
// holding no count element starts as {0}). Results: 0 parsed; 1 empty; 2 two
// words that make no reference; 3 a reference the module lacks or a
// malformed range; 4 the text ended without its end. On a failure the
// failing text is left in SearchState.parseError. A passage that starts with
// a number continues CurrentRef's book; "/ABR" switches to the Bible ABR.
int32_t SetRange(const QString& text, THT& ht);

// Cleans a link text: trailing "f.", "ff." and "." go, comments between
// "\*" or "*" pairs go, only the text between pairs of two backslashes is
// kept, a "#" reference is cut out, and enclosing brackets are dropped.
void HTExtrct(QString& text);

// The command of a link's first word: 0 a "see" word in one of the
// program's languages, 1 "#", 2 "*", -1 none.
int32_t NoteCmd(const QString& word);

// The note type a type word names ("topic", "figure", "note", ...);
// ntUndefined when none.
uint8_t NoteCmdType(const QString& word);

// When the name is an installed, active module: the record's note type and
// module become that module's.
void NoteLd(const QString& name, THT& ht);

// Classifies a link text: 0 a note or dictionary target was filled into the
// record; 1 a passage (the caller parses it with SetRange); 2 not understood.
int32_t NotePars(const QString& text, THT& ht);

// Looks a link word up as a topic after cleaning it (hyphens, surrounding
// non-letters and a possessive go, and it is lower-cased): in the index of
// the catalogue's topic dictionary when one is chosen, else in the two-level
// topic index of topic module 0 (its note 23000 lists a first word and an
// index note per stretch of the alphabet). A word of more than two letters
// ending in "s" is tried again without it. True when a target was filled
// into the record.
bool NoteDictionary(THT& ht, const QString& word);

// Parses a link text into the record, in the context of the module and verse
// it stands in. True when a target was found. HTGet clears the record's
// first flag byte first.
bool HTGet(const QString& text, THT& ht, uint8_t noteType, TNotePtr notePtr, int32_t verse);
bool HTGetX(const QString& text, THT& ht, uint8_t noteType, TNotePtr notePtr, int32_t verse);

// The catalogue's cursor is on the active module of that name: its
// user-compiled form ("_" + name) first, then the name, then the
// user-compiled form of the name.
[[nodiscard]] bool FindActiveModule(const QString& name);

// The note pointer of the active module of that name (FindActiveModule);
// -1 when there is none. The catalogue's cursor is released.
TNotePtr FindModulePtr(const QString& name);

// A range "start - end" of the module kind into low and high. Result 0, or:
// 1 empty text or unknown start passage; 2 unknown end passage; 3 no next
// book; 4 end before start; 5, 6 start or end not a number; 7 negative
// start; 8 end below start; 9, 10 start or end not a Strong's number of the
// lexicon's language; 11 a topic number above 99,997. On failure low is -1
// and high -2. Numbers: note types 0 to 3; passages: 4 (in the notes
// module's Bible) and 5; other types give 0 with low = high = 0.
int32_t GetRangeInner(uint8_t noteType, TNotePtr notePtr, const QString& text, int32_t& low, int32_t& high);

// GetRangeInner with the current module saved and restored around it; a
// notes or Bible range that fails is tried again as a Bible range in the
// module's associated Bible.
int32_t GetRange(uint8_t noteType, TNotePtr notePtr, const QString& text, int32_t& low, int32_t& high);

// What the link parser needs from the study tools, which lie above the
// engine: the media kinds of file names. The shell installs it at start-up
// (not owned); without it no link names a media file.
class TLinkServices {
 public:
  virtual ~TLinkServices() = default;
  // The media kind of a file name or extension: 0 none, 1 picture, 2 sound
  // or movie, 3 video.
  virtual int32_t MultiMediaType(const QString& name) = 0;
  // The note type a media file opens in (IMG, SMP or MMP).
  virtual uint8_t GetMultiMediaNoteType(const QString& name) = 0;
};
void InstallLinkServices(TLinkServices* services);
