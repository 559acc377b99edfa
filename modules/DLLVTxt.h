#pragma once
// Verse text: one verse of a compiled module as the markup text the text
// windows show. The verse's tokens (Getext, modules/DLLVrsn.h) become word
// units with their punctuation, spacing, case and replacement rules; search
// hits are marked, the verse label added, Greek and Hebrew runs marked, and
// the markup table turns the module markup into display markup (HTStr,
// modules/DLLCalls.h).
//
// Markup codes of the result before HTStr: "\!" ... "\!" a label or title,
// "\&" ... "\&" a right-to-left bracket, "\~" and "\^" Greek and Hebrew
// runs, "\_" ... "\_" a search hit, "||" the verse's ends. A Strong's number
// is "\!<" U+FF44 number ">\!" (U+FF44 marks it for the text control).
//
// Everything here works on the current module (MdsPtr) and the engine's work
// areas; GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// ---- Verse annotations -------------------------------------------------------------
// The reader's annotations of Bible verses are kept by the text windows'
// annotation unit; the engine asks it through this seam while it builds a
// verse. Without one installed no verse has annotations.
class TVerseAnnotations {
 public:
  virtual ~TVerseAnnotations() = default;
  // True when the verse of the module has annotation markup; `lines` gets
  // its lines.
  virtual bool IsMarkupOnText(uint8_t noteType, TNotePtr notePtr, int32_t verse, QStringList& lines) = 0;
  // The annotated verse text (label, lines, closing "||") as display text
  // for the display flags.
  virtual QString FormatMarkupVerseText(uint8_t noteType, TNotePtr notePtr, const QString& text,
                                        uint8_t displayFlags) = 0;
  // Stored colour codes back to "\cf".
  virtual QString ConvertAnnotatedTextToExternalRTFFormat(const QString& text) = 0;
};
// Installs the annotations (not owned); nullptr removes them.
void InstallVerseAnnotations(TVerseAnnotations* annotations);
// The installed annotations, or nullptr.
TVerseAnnotations* InstalledVerseAnnotations();

// ---- Verse text ------------------------------------------------------------------------

// Label styles of VerseTxt.
enum TLabelStyle : int32_t {
  lsVerseNumber = 0,         // the verse number within its chapter
  lsModuleAbbreviation = 1,  // "Ge 1:1" with the module's book abbreviations
  lsDefaultAbbreviation = 2,
  lsBookName = 3,  // "Genesis 1:1"
  lsNone = 4,
  lsPlain = 5,               // no label, and plain text: no markup at all
  lsVerseNumberTagged = 6,   // as 0, then the module's abbreviation
  lsAbbreviationTagged = 7,  // as 1, then the module's abbreviation
  lsAbbreviation = 8,        // as 1
  lsBookNameTagged = 9,      // as 3, then the module's abbreviation
  lsChapterVerse = 10,       // "1:1"
};

// Results of VerseTxt.
constexpr int32_t kVerseOk = 0;
constexpr int32_t kVerseInvalid = 1;
constexpr int32_t kVerseTextFailure = 999;

// Builds the display text of a verse of the module (noteType, notePtr) into
// `text`: selects the module with the display flags (caller id 27), reads
// and filters its tokens, adds the label of the style (paragraph sign where
// a paragraph starts, note highlight, the module's abbreviation for the
// tagged styles) and the words. A verse the module does not have gives
// kVerseInvalid, or the bare number + "\par " (kVerseOk) for verses 1 to
// 31,101. `suppressBrackets` leaves out the right-to-left brackets;
// `altVersions` (note pointers of Bible versions shown beside the module)
// decides them for other modules than the default Bible. With
// `annotationsOff` the reader's annotations are not merged. With `keepCodes`
// the module formatting codes stay in the text (RemoveFormattingCodes is
// skipped). Style lsPlain gives plain text; the other styles are passed
// through the markup table (HTStr). A failure while building gives
// kVerseTextFailure and an empty text; damage of the module's files raises
// SystemError.
int32_t VerseTxt(uint8_t noteType, TNotePtr notePtr, int32_t verse, uint8_t displayFlags, QString& text,
                 int32_t style, bool suppressBrackets, const TAltVersion& altVersions, bool annotationsOff,
                 bool keepCodes);

// The module's attribute bits: 1 Strong's numbers, 2 right-to-left display,
// 4 case-sensitive, 8 footnotes, 16 alternate readings; 0 when the module
// cannot be selected (silently, caller id -28).
int32_t VrsAttr(uint8_t noteType, TNotePtr notePtr);

// ---- The steps of a verse ------------------------------------------------------------

// Sets the current module's current word (and current token) to the text of
// a token: a Strong's number in its display form (marked in
// StrongsMarkTable), a hot token, a word from the token cache (with
// `useCache`) or from the word list, with the module's case rules.
void FindTok(int32_t token, bool useCache);
// The current word := the hot token's text (empty for 0..4), case rule
// applied.
void HotToken(int32_t token);

// Builds one word unit of TextArea.verseData from position `pos` (1-based)
// into `text` and moves `pos` past it (count + 1 at the end).
void BldToken(int32_t& pos, QString& text);

// Appends the verse's units to `text` after the label: "\&" brackets for
// right-to-left modules (unless suppressed), Greek and Hebrew runs, "||" at
// the end. Texts of modules that are not Bible texts get their Greek and
// Hebrew turned into Unicode. kVerseOk, or kVerseTextFailure (the text is
// then incomplete).
int32_t BldVerseBinary(QString& text, const QString& label, bool suppressBrackets,
                       const TAltVersion& altVersions);
// Appends the annotated text of a verse: the label, the markup lines, "||",
// through the annotations' FormatMarkupVerseText.
int32_t BldVerseMarkup(uint8_t noteType, TNotePtr notePtr, QString& text, const QString& label,
                       const QStringList& lines, uint8_t displayFlags);
// The annotated text when the verse has annotations and they are on, else
// the token text.
int32_t BldVerse(bool annotationsOff, uint8_t noteType, TNotePtr notePtr, int32_t verse, QString& text,
                 const QString& label, bool suppressBrackets, const TAltVersion& altVersions,
                 uint8_t displayFlags);
// Appends.
void BldText(QString& text, const QString& piece);

// The verse text for paragraph mode: a text beginning "\li" loses what
// comes before its first blank, any other gets a blank in front; "\par " is
// removed and runs of three blanks become two. Three blanks go in front
// where a paragraph starts at the verse, and "\par " (rtf) or CR LF is
// appended where one starts at the next verse.
QString ConvertToParagraphMode(const QString& text, int32_t verse, bool rtf);

// Operations on the Strong's numbers shown (StrongsMarkTable).
enum TExegesisOperation : int32_t {
  exNextHebrew = 0,  // next marked Hebrew number after the last one reported
  exNextGreek = 1,
  exClear = 2,       // clear every mark and forget the last numbers
  exMarkHebrew = 3,  // mark Hebrew number `number` (0..9000)
  exMarkGreek = 4,   // mark Greek number `number` (0..6000; larger ones are ignored)
};
// exNextHebrew and exNextGreek: True and the number when one is left (it
// becomes the last one reported), False when none. The others answer False.
bool Exegesis(int16_t& number, int32_t operation);

// The builder of compiled note text for the note store (SetCompiledNoteBuilder,
// modules/DLLNotes.h): a compiled note's tokens made into text with
// BldVerse. The start-up installs it.
void InstallCompiledNoteBuilder();
