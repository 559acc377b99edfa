#pragma once
// The engine's front door: windows, dialogs and tools reach the text engine
// through these calls: module information and fonts, the associated Bible
// of a module, the markup replacement table that turns module markup into
// display markup, word replacement lists, the note store's calls, the codec
// and CRC calls with their shared work records, and the two CRC routines
// that check the files of an installation medium.

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"

// ---- Current-module selection -----------------------------------------------
// Every text, search, note and hypertext operation selects its module first;
// the selected module's open-module record (MdsPtr, modules/DLLData.h) is
// the current one. A module is opened on first use (QELOpen). GUI thread
// only; the engine is not re-entrant.

struct TMds;

// Makes the module (noteType, notePtr) current, opening it when needed, and
// gives it the display flags (TDisplayFlagBit). The pair (15, -1) keeps the
// current module and its flags. A text module (no compiled text) selects
// the default Bible in its place; the record then remembers (VSN,
// DefaultVersion). The caller id, a number of the call site, only appears
// in the error texts; one of 0 or less makes a failed selection silent,
// otherwise "DllCalls:SetMdsPtr - Error (3):" and its details are raised
// (Signal) with the number error x 1000 + caller id (error 10: the module
// is not in the catalogue). True when a module is current afterwards.
// Selecting the current module again touches neither the catalogue nor a
// file, and counts one more use of it.
bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId);

// The record a tool run builds in. Begin: the default Bible's catalogue
// entry gets a fresh open-module record with every data file closed (a
// build may rewrite the module's files) and that record becomes current.
// End: the record is freed; no module is current. Nothing happens without
// a catalogue or a default Bible.
void BeginBuildRecord();
void EndBuildRecord();

// Saves the current selection and its display flags; returns MdsPtr.
TMds* MdsPtrPush();
// Restores the selection saved last and its display flags; returns MdsPtr.
// Every pop is paired with a push: a pop on an empty stack throws
// std::out_of_range.
TMds* MdsPtrPop();

// Whether search hits in the module must be tested against the displayed
// text before they are shown: always for combined modules and, with
// SearchState's phrase option set and more than 2 elements, for every
// module; then also whenever the module's footnotes or alternate readings
// are hidden by its display flags. Selects the module with display flags 0
// (caller id 12; a module that cannot be selected raises the selection
// error), or keeps the current one and its flags for (15, -1).
bool DoElm(uint8_t noteType, TNotePtr notePtr, int32_t elementCount);

// The catalogue handle of a compiled module (database code 1); -1 for
// other modules and modules not found. The cursor is released.
int32_t GetDataBaseHandle(uint8_t noteType, TNotePtr notePtr);

// Milliseconds since the previous call (0 on the first call, within the
// same tick and when the tick counter wrapped round). QelInit resets it.
int32_t ElapsedTime();
void ResetElapsedTime();

// The engine's selection as core sees it (core/EngineSeam.h); the start-up
// installs it (InitialDLLInit).
TEngineSelection& EngineSelectionOfDLL();

// ---- Module information --------------------------------------------------

// Selects the module (display flags 0) and returns its header's code page
// (0 English, 4 the program's Greek encoding, 5 its Hebrew encoding); 0
// when the module cannot be selected.
int32_t CodePage(uint8_t noteType, TNotePtr notePtr);

// The font name of a font slot (0 text, 1 Greek, 2 Hebrew, ...); empty for a
// slot outside DefaultFontNames.
QString GetDefaultFontName(uint8_t slot);

// Gives a font (anything with setFamily, a QFont in the windows) the name of
// a font slot, or the standard dialog font of the options.
template <class Font>
void SetDefaultFont(uint8_t slot, Font& font) {
  font.setFamily(GetDefaultFontName(slot));
}
template <class Font>
void SetFontForControl(Font& font) {
  font.setFamily(Opt.standardFontName);
}

// The module index (note pointer among the Bible versions) of the Bible
// version that goes with a module: the one its catalogue entry names when
// that is installed, else the non-standard Bible it is read against, else the
// default Bible. isDefault is True when the default Bible was taken. A named
// Bible that is not installed is reported once per module and run (message
// 36 and a start-up log line) and the default Bible is used. The pair
// (15, -1) asks for the current module.
TNotePtr GetAssociatedBibleVersion(uint8_t noteType, TNotePtr notePtr, bool& isDefault);

// True when the folder's Version.Dat opens and its first byte is above 7.
bool IsValidVersion(const QString& directory);

// False only for a catalogued note module other than "Notes" that is
// compiled while the user is at the developer level, or that is not compiled
// and has no notes control file.
bool IsUserNoteSet(uint8_t noteType, TNotePtr notePtr);

// The cross references of a verse: selects the Bible version (with the
// display flags) and, when the item's number is one of its verses, reads
// them from the item's note into the item's verse list, which starts empty
// (NoteCxref, DLLNotes.h). False for another number.
bool GetCXref(TNotePtr notePtr, uint8_t displayFlags, THT& item);

// Word n (from 0) of the module's word list, as the word list holds it: a
// module that is not case-sensitive gives a word stored with a small first
// letter its small letter again (but "LORD" and "GOD" keep their capital
// unless the header's word case flag is 1). True when a word came back;
// empty for a number outside the list.
bool ReadTokenFile(uint8_t noteType, TNotePtr notePtr, int32_t n, QString& text);

// ---- References ---------------------------------------------------------------------
// Each selects the module (display flags 0) and converts the verse with
// Vrs2Ref (DLLVrsn.h), which also leaves it in CurrentRef.

// The 1-based book number of a verse of the module; 0 when it has none.
int32_t ReferenceToBookNumber(uint8_t noteType, TNotePtr notePtr, int32_t verse);
// The verse's chapter (from 1); 0 when the module has no such verse.
int32_t ReferenceToChapterNumber(uint8_t noteType, TNotePtr notePtr, int32_t verse);
// The verse's number in its chapter; 0 when the module has no such verse.
int32_t ReferenceToVerseNumber(uint8_t noteType, TNotePtr notePtr, int32_t verse);
// The absolute verse a reference text names in the module's versification
// ("Joh 3:16"; "Joh 3" the chapter's first verse, "Jude 5" Jude 1:5, a range
// its first verse); 0 when the text names no verse of the module (its
// associated Bible is not asked) or the module cannot be selected. The
// engine's current module is left as it was.
int32_t ReferencePassageToVerseNumber(uint8_t noteType, TNotePtr notePtr, const QString& reference);
// The reference text of a verse of the module in a style of Vrs2Ref; the
// engine's current module is left as it was.
QString VrsToRef(uint8_t noteType, TNotePtr notePtr, int32_t verse, int32_t style);

// ---- The note store ------------------------------------------------------------
// Numbers are note numbers; for verse notes (NTS) they are verses, mapped to
// verse note numbers inside.

// Opens a note for NoteGet (DLLNotes.h); `stamp` is emptied first and is the
// header's time stamp of a plain note.
bool NoteOpen(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& stamp);
void NoteCls();

// The display name of a valid note ("t00042", "Mat1.1"), empty otherwise.
QString NoteFl(uint8_t noteType, TNotePtr notePtr, int32_t number);

// The path of a valid note's file; False (and an empty path) when the number
// is not valid or the module has no file for it.
bool NotePath(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& path);

// True when the module's bit map says it has a note for |number|.
bool NoteMTst(uint8_t noteType, TNotePtr notePtr, int32_t number);

// The next note number from `number` in the direction `up`, `steps` notes
// on where the type steps note by note; -1 for an invalid number or a type
// without notes.
int32_t NoteNext(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t steps, bool up);

// ---- Markup replacement table ----------------------------------------------

// Kinds of a replacement: how an entry changes the font state when it is
// expanded.
enum TReplacementKind : uint8_t {
  rkToggle = 0,         // on-string, off-string alternately
  rkNormalFont = 1,     // as 0; "on" makes the font state normal
  rkFootnoteFont = 2,   // as 0; footnote state on "on", normal on "off"
  rkTitleFont = 3,      // as 0; title state on "on", normal on "off"
  rkFootnoteOpen = 4,   // always the on-string; text inside braces begins
  rkFootnoteClose = 5,  // always the on-string and the current size string
};

// One entry: the markup string of module text and what replaces it.
struct TReplacements {
  uint16_t mask = 0;  // the entry takes part when all its bits are selected
  uint8_t kind = rkToggle;
  QString markup;
  QString on;
  QString off;
};

// The table. Entry i stands for itself in a text under replacement as the
// character i + 32, so it holds at most 223 entries.
constexpr int kReplacementCount = 223;
struct TReps {
  uint16_t selectionMask = 0;
  int32_t lastTextFontSize = -1;  // remembered for a caller that passes -1
  int32_t lastFixedFontSize = -1;
  int32_t lastIndex = -1;  // -1 when empty
  uint8_t fontState = 1;   // 1 normal, 2 footnote, 3 title
  QString normalFont;      // inserted after a footnote closes in state 1
  QString footnoteFont;
  QString titleFont;
  std::array<TReplacements, kReplacementCount> entries;
};
extern TReps MarkupReps;

// Empties the table: last index -1, font state 1.
void HTClr();

// Appends an entry. The placeholder codes of the characters the markup
// itself uses (U+001F, "[", "\", "]", "{", "}", "«", "»") are skipped. An
// empty markup string or a full table is fatal (Signal).
void HTRep(uint16_t mask, const QString& markup, const QString& on, const QString& off, uint8_t kind);

// Sets the selection mask; returns the previous one.
uint16_t HTSelect(uint16_t mask);

// ---- Word replacement lists --------------------------------------------------
// A module's Replace.Lst and the program-wide spelling list, applied word by
// word while a verse is built and while a module is compiled.

// The replacement of the word when the list has it (binary search over the
// sorted texts to find, StringCompare order), else the word itself. An empty
// replacement keeps the word. With `mark`, and when the list's first text to
// find is "*", a replaced word gets "*" appended. A list that is not loaded
// changes nothing.
QString ReplaceWord(const QString& word, bool mark, const TReplaceList& list);

// Loads folder + "Replace.Lst" into the list: one replacement a line, the
// text to find and its replacement as the line's first two tokens (quoted
// tokens may hold blanks). The list is sorted in memory by the texts to find
// (the order ReplaceWord searches in). When that changed the line order, the
// file is written back sorted, but only when it can be written: modules on
// read-only media keep theirs. Without the file the list is empty and not
// loaded.
void LoadReplaceList(const QString& folder, TReplaceList& list);

// The text with every selected markup string replaced by its on- or
// off-string (toggling per occurrence, the state starting on in every call;
// earlier entries take precedence). Greek and Hebrew runs are turned into
// Unicode first, then Strong's numbers in titles and italic stretches are
// tidied (below). "\break" stays as it is.
QString HTStr(const QString& text);
// HTStr replacing the entries strictly one after another, after taking every
// step before the replacement (Greek and Hebrew runs, Strong's numbers in
// titles, italics) in turn. HTStr replaces them all in one pass over the
// text, with the same result, where the selected entries allow it (no markup
// begins with the placeholder code of an earlier one: HTStrInOnePass) and the
// text does (no earlier entry's markup stands inside the text a later entry
// was found at), and takes only the steps whose codes one scan of the text
// finds.
QString HTStrEntryByEntry(const QString& text);
bool HTStrInOnePass();

// Italic stretches ("\@" ... "\@") grown to whole words: counted from the
// end of the text, the first, third, ... marker closes a stretch and moves
// right to the end of its word; the others open one and move left to the
// start of theirs. Word ends are blanks, U+00A0, dashes, other characters
// that cannot belong to a word, and the ends of the text.
QString FormatItalics(const QString& text);

// A Strong's number (U+FF44) inside a "\!" stretch, such as a psalm title,
// comes with its own "\!" pair, which would end the stretch early; that pair
// is removed so the stretch keeps one pair around it. Texts without U+FF44
// come back unchanged.
QString FormatStrongsNumbersInPsalmTitles(const QString& text);

// The font string of a font state: the footnote string inside a footnote,
// else that of state 1 (normal), 2 (footnote) or 3 (title); another state
// leaves `text` unchanged.
void HtStgFont(uint8_t fontState, bool inFootnote, QString& text);

// ---- Codec -----------------------------------------------------------------------
// One crush stream and one expand stream at a time through the shared work
// records: Crush_I (Expand_I) starts a stream, Crush_W (Expand_W) feeds it
// (DLLSqsh.h: crush, expandCrush). Counts are in and out as there. A count
// of 65536 or more is a range error: nothing is processed and the result is
// nullopt. Otherwise the codec's result.

void Crush_I();
std::optional<bool> Crush_W(const uint8_t* input, int32_t& inputCount, uint8_t* output, int32_t& outputCount,
                            bool final);
void Expand_I();
std::optional<bool> Expand_W(const uint8_t* input, int32_t& inputCount, uint8_t* output, int32_t& outputCount,
                             bool final);

// The codec's CRC-16 of up to 65535 bytes, continued from `start`; nullopt
// for a longer buffer.
std::optional<uint16_t> VBCRC(QByteArrayView bytes, uint16_t start);

// ---- CRC routines ------------------------------------------------------------

// CRC-16/ARC (reflected polynomial 0xA001, no final inversion) of `bytes`,
// continued from `start`; nothing gives `start`. The same value as the
// codec's crc, under the name the medium checks use.
uint16_t CrcRtn(QByteArrayView bytes, uint16_t start);

// `value` folded into a valid DOS file time, so that a CRC can stand in a
// file's time field: an hours field (bits 15..11) of 24 or more loses 16, a
// minutes field (bits 10..5) of 60 or more loses 32, a two-second field
// (bits 4..0) of 30 or more loses 16.
uint16_t FixCRC(uint16_t value);
