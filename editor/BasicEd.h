#pragma once
// The program's text editor, its engine half: what the editor window
// (editor/BasicEdGui.h) does to its text, as plain functions over the text's
// lines, and what other subsystems ask about a module's notes before they
// offer to edit them.
//
// Offsets count the characters of the text in which every line ends with
// CR LF (editor/MBCntrl.h); rows count from 0, columns from 1. GUI thread
// only where the catalogue or the user data folder is read.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// ---- Items and their return ---------------------------------------------------------

// What happens when an editor closes: the dialog that handed it its file
// is opened again (edit-and-return).
enum TEditorReturnMode : uint8_t {
  rmNone = 0,
  rmDictionary = 1,       // a dictionary entry from the dictionary viewer
  rmBookkeeping = 2,      // a bookkeeping file
  rmDirectoryBackup = 3,  // the directory backup command list
  rmVerseList = 4,        // the notes of a verse list, one after another
};

// The item being edited and the caret, as the editor hands it to the
// checker and the paragraph formatter.
struct TWorkSpace {
  bool IsFile = false;    // the item is a file
  int32_t Line = 0;       // 1-based line to go to, 0 none
  int32_t Column = 0;     // 1-based column; a negative value carries minus an offset
  uint8_t NoteType = 15;  // ntUndefined
  int32_t Module = -1;    // note pointer
  int32_t NoteNumber = -1;
  QString FileName;
  QString FindText;
  int32_t AssociatedBible = -1;
  int32_t CaretRow = 0;     // 0-based
  int32_t CaretColumn = 0;  // 1-based
  int32_t TopLine = 0;      // first visible line
  QStringList* Lines = nullptr;
  int32_t SelStart = 0;
  int32_t SelLength = 0;
  int32_t BibleVersion = -1;
};
// Back to an empty item; the associated Bible is the default Bible.
void InializeStdWS(TWorkSpace& workSpace);

// The consolidated note data file of a module: "<name>.dat" in the
// module's note-control folder, where the name is the module's
// abbreviation without the leading "_" of a user-compiled text module, or,
// when that file is not there, that name cut at its first "_". The file
// name (without folder) when it exists; empty otherwise and for a module
// the catalogue does not know. The catalogue's cursor is kept.
QString IsNoteConsolidated(const QString& moduleName);

// ---- The queue of places (AutoEdit.Lst) -------------------------------------------
// One place a line, taken from the top: the note number, a line number and
// a text in double quotes. A text holding U+FFFF is a find text (the mark
// removed); otherwise a line above 0 carries a message to show there and
// line 0 asks for the note's check.

// UDPath + "AutoEdit.Lst".
QString AutoEditListPath();

struct TAutoEditPlace {
  int32_t noteNumber = 0;
  int32_t line = 0;
  QString text;       // the find text or the message, quotes and mark removed
  bool find = false;  // the text is a find text
};
// The place a line names; nothing for a line without a note number.
std::optional<TAutoEditPlace> ParseAutoEditLine(const QString& line);
// The line of a find place: "nnnnn lllll \"" U+FFFF find text "\"".
QString AutoEditFindLine(int32_t noteNumber, int32_t line, const QString& findText);

// ---- Placing the caret ----------------------------------------------------------------

// The column of a line counted without the two-character format codes: the
// character column that `column` visible characters reach, each backslash
// taking its next character along.
int32_t ColumnOutsideFormatCodes(const QString& line, int32_t column);

// The caret of a text window carried into the editor's text of the same
// note. `position` indexes the window's control text `windowText` (its
// marker characters counted, TRichBoxModel::AdjustSelStartForControlCharacters);
// with n the letters and ASCII digits of that text up to and including the
// position, the result is the offset of the n-th letter or digit of the
// CR LF `source` (its first one for n = 0; its last one when it has fewer),
// 0 when it has none. Counting only letters and digits skips what the
// window shows differently: format codes, markers, blanks and line breaks.
int32_t RichBoxSelStartToMemoSelStart(const QString& windowText, int32_t position, const QString& source);

// The caption's status: " <selStart,selLength,row/lines,column percent%>"
// for the place selStart + selLength; 100% for an empty text.
QString EditorCaptionStatus(const QStringList& lines, int32_t selStart, int32_t selLength);

// ---- Markers of pasted text --------------------------------------------------------------

// Before a note is formatted or checked: when a line holds the mark "$$",
// the paragraphs of the lines are numbered (BMParaNo.h; at most once, the
// marks are gone then), and the hyphen mark "~!~" becomes "-". True when a
// line changed.
bool RemoveHypenAndParagraphMarkers(QStringList& lines);

// ---- Find and replace ------------------------------------------------------------------

// Smart case: a find text with a letter but no capital finds every case.
bool IsSmartCaseFind(const QString& findText);
// Looks for the find text in the CR LF text: forward from `offset`, or
// backward among the occurrences that lie wholly in the first offset +
// length(find text) characters. Found: True and `offset` the occurrence's
// start; else False and `offset` unchanged.
bool FindNext(const QString& text, const QString& findText, int32_t& offset, bool backward);
// Occurrences of the find text (smart case), overlapping ones counted.
int32_t CountOccurrences(const QString& text, const QString& findText);
// Whether the find text (smart case) stands in the text at the offset.
bool IsFindTextAt(const QString& text, const QString& findText, int32_t offset);
// Replaces length(find text) characters at the offset by the replacement,
// whose first letter is raised when the find text has no capital and the
// replaced text begins with one. The offset just after the inserted text.
int32_t ReplaceAt(QStringList& lines, int32_t offset, const QString& findText, const QString& replacement);
// Replaces every occurrence from the start, each search going on after the
// text just inserted (a replacement holding the find text cannot loop). The
// number replaced.
int32_t ReplaceAll(QStringList& lines, const QString& findText, const QString& replacement);

// ---- Typing ------------------------------------------------------------------------------

// The leading blanks of a line (empty for an empty line or one of blanks).
QString SmartIndent(const QString& line);

// After Enter split the line at `enterSelStart` (the caret before the key):
// the new line takes the indent of the line above. With insertMode, an
// unindented line keeps the text box's split; else the new line is the
// indent, the split-off text and a blank. Without insertMode a blank line
// with the indent is added after a last line, or the next line is padded
// to the indent. True when the lines changed or the caret is to move
// (`caret` then holds the offset).
bool NewLineAfterEnter(QStringList& lines, int32_t enterSelStart, bool insertMode, int32_t& caret);

// A blank typed at `selStart` in a line reaching the right margin: the last
// word that begins after the margin (or, inside the line, the rest after
// the caret) moves to a new line with the line's indent. True when it did
// (the blank is then not typed) with `caret` the new offset.
bool WrapAtMargin(QStringList& lines, int32_t selStart, int32_t margin, int32_t& caret);

// Tab (backward for Shift+Tab) at the caret with the tab size: tab
// characters leave the line and the caret goes to the next (previous) tab
// column, blanks being added in insert mode. False (nothing done) for a tab
// size below 1.
bool TabStop(QStringList& lines, int32_t selStart, int32_t tabSize, bool backward, bool insertMode,
             int32_t& caret);

// ---- Pasting --------------------------------------------------------------------------

// Text from the clipboard as the editor takes it in. Every line break of
// another system (CR LF, CR, LF, NEL, U+2028, U+2029, vertical tab, form
// feed) becomes one "\n", so that a line the reader saw broken is a line
// of the note; NUL, the byte-order mark and the other control characters
// (tab kept) are dropped: they show as boxes or nothing, and some of them
// stand for the program's own marks in a note's display.
QString TextForPasting(const QString& text);

// ---- Format codes --------------------------------------------------------------------

// The format buttons, in the order of their kinds.
enum TFormatKind : uint8_t {
  fcBold = 0,
  fcUnderline,
  fcItalics,
  fcSmallFont,
  fcLargeFont,
  fcHebrew,
  fcGreek,
  fcLatin
};
// The note code a kind puts before and after its stretch.
QString FormatCodeOfKind(TFormatKind kind);
// The stretch a format button wraps: from the selection out to the blanks,
// hyphens, line ends or em dashes around it (for Hebrew, Greek and Latin to
// the first character of another script); italics leave out the
// punctuation at either end. [start, end) in the CR LF text.
void FormatCodeStretch(const QString& text, int32_t selStart, int32_t selLength, TFormatKind kind,
                       int32_t& start, int32_t& end);
// Wraps the stretch in the kind's code; the start of the stretch (where the
// caret goes). selLength 0 takes one character.
int32_t InsertFormatCodes(QStringList& lines, int32_t selStart, int32_t selLength, TFormatKind kind);

// ---- Checkpoints ------------------------------------------------------------------------

struct TCheckPoint {
  bool autoFormatEnabled = true;
  bool updateOldEnglishEnabled = true;
  QString text;
  int32_t topLine = 0;
  int32_t selStart = 0;
  int32_t selLength = 0;
};

// The undo checkpoints, oldest first, at most 21.
class TCheckPoints {
 public:
  static constexpr size_t kLimit = 21;
  // A new checkpoint, unless the newest holds the same text: then only its
  // place is updated. The oldest goes when the limit is reached.
  void Do(const TCheckPoint& point);
  // The newest, removed; nothing when there is none.
  std::optional<TCheckPoint> Undo();
  // The newest takes the selection (a mouse click ended).
  void UpdateSelection(int32_t selStart, int32_t selLength);
  size_t Count() const { return points_.size(); }

 private:
  std::vector<TCheckPoint> points_;
};

// ---- Text under the caret or the pointer ----------------------------------------------------

// The word (letters and digits) around the offset.
QString WordAtOffset(const QString& text, int32_t offset);
// Whether the offset lies inside a stretch of a paired format code (an odd
// count of the nearest code before it) or inside braces.
bool IsTextAtOffsetHighLighted(const QString& text, int32_t offset);
// The stretch of a paired code or braces around the offset, without its
// codes unless keepCodes; line breaks become blanks; empty when the offset
// is not inside one or the stretch does not end.
QString HypertextAtOffset(const QString& text, int32_t offset, bool keepCodes);
// Whether the row lies in text the paragraph formatter may reflow: the
// last "\-", "\=" or "\+" line at or above it decides ("\+" or none yes).
bool IsInFormattedText(const QStringList& lines, int32_t row);
