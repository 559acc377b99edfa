#pragma once
// The general text, list and sort routines shared by every subsystem, and the
// small caret and point helpers of the text windows.
//
// Character positions at this interface count from 1, as the callers' texts
// do; list and array indexes count from 0. Comparisons are case-sensitive
// unless a routine says otherwise; "ignoring case" means through the
// program's own case table (UniCode.h), never the machine's locale.
//
// Sorting: lists that are searched with LocateString must be sorted with
// StringCompareText (StrngLst.h), the order LocateString searches in. The
// list sorts here (SortStrings and the list-box sorts) use the pinned
// collation of SysCompareText, as a sorted string list does.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "core/QelTypes.h"

// ---- Blanks ---------------------------------------------------------------------
// Trimming as the class library does it: every character up to U+0020 goes
// (a no-break space stays).
QString Trim(const QString& text);
QString TrimLeft(const QString& text);
QString TrimRight(const QString& text);

// ---- Replacement and blanks -------------------------------------------------------
// Every occurrence of find, left to right without overlap, replaced
// (case-sensitive). An empty find returns the text unchanged; an empty
// replacement deletes.
QString ReplaceString(const QString& text, const QString& find, const QString& replacement);
QString ReplaceString(const QString& text, QChar ch, QChar newCh);
// ReplaceString; then, when find begins with a lower-case letter, its
// capitalised form is replaced by the capitalised replacement too. A
// replacement of exactly the two characters "\n" is a line break ("\n").
QString ReplaceStringWithCase(const QString& text, const QString& find, const QString& replacement);
// Every run of blanks shortened to one.
QString DeleteSpaces(const QString& text);
// Trimmed, then every run of blanks shortened to one.
QString RemoveExcessBlanks(const QString& text);
// Every " \" becomes "\" (document and Explorer links).
QString FixHyperlinkPath(const QString& text);
// The module formatting codes of verse text for the label styles of the
// verse text builder: styles 0 to 3, 6 and 7 keep the text as it is; style 5
// (plain text) loses all thirteen codes ("\-", "\+", "\=", "\\", "\$", "\&",
// "\_", "\%", "[", "]", "\@", "\;", "\!"), the other styles the first six.
// Runs of blanks then become one blank, except the blank that ends a colour
// code "\cf<n>" (written "\cf" or U+FFFF "cf"), and the text is trimmed.
QString RemoveFormattingCodes(const QString& text, int labelStyle);
// Title case: every letter after a letter lower-cased ("#" does not count as
// a letter here), and "’S " after such a change becomes "’s ".
QString DeCapitaliseText(const QString& text);

// ---- Searching and comparing --------------------------------------------------------
// Where the needle first stands in the text from `from` on, case-sensitive;
// -1 when it does not (QString::indexOf's answer). It looks for the needle's
// first character and compares there: for the short markup codes of verse
// texts that is several times faster than the general search.
qsizetype IndexOfText(QStringView text, QStringView needle, qsizetype from = 0);
// The 1-based position of the piece in the text ignoring case; 0 when absent
// (also for an empty piece).
int PosText(const QString& piece, const QString& text);
// With offset 0 as above. With offset n > 0 the search starts after position
// n; the result is the position in the whole text, or -1 when the piece does
// not occur there.
int PosText(const QString& piece, const QString& text, int offset);
// -1, 0 or 1 comparing ignoring case (SysCompareText); a pattern ending in
// "*" compares only the pattern's length minus one characters of both.
int CompareString(const QString& text, const QString& pattern);
// 0 when they match: "?" in either matches any character, "*" in either ends
// the comparison with a match, and positions past the end of the shorter
// count as blanks; otherwise the first difference (text minus pattern).
int WildStringCompare(const QString& text, const QString& pattern);
int WildStringCompareText(const QString& text, const QString& pattern);  // both lower-cased
// The template with every "?" replaced by the source's character at the same
// place (a blank past the end of the source).
QString WildStringCopy(const QString& templateText, const QString& source);
// True when the text equals one of the elements 0..lastIndex.
bool IsItemInList(const QString& text, const QStringList& items, int lastIndex);
bool IsItemInListText(const QString& text, const QStringList& items, int lastIndex);  // SysSameText

// The index of the nearest line at or above index that does not begin with a
// blank (the header line of a note entry); index itself when there is none.
int LocateItem(const QStringList& list, int index);
// Binary search for key among the header lines of a sorted note list,
// ignoring case. The result is the index of the header line of the first
// matching entry, or minus the index where the search stopped; 0 for an empty
// list or key (and for a one-line list, whether or not it matches), so callers
// that must know compare the line at the result with the key. The generated
// system dictionary's lines are compared by their headword only.
int LocateString(uint8_t noteType, TNotePtr notePtr, const QStringList& list, const QString& key);
// The same with the reduction of a header line given directly (identity when
// empty).
int LocateString(const QStringList& list, const QString& key,
                 const std::function<QString(const QString&)>& entryOf);

// How the modules library tells core which note list is the generated system
// dictionary and how its lines reduce to their headwords. Installed at start-
// up (not owned); without it no list is the system dictionary.
class TSystemDictionarySeam {
 public:
  virtual ~TSystemDictionarySeam() = default;
  virtual bool IsSystemDictionary(uint8_t noteType, TNotePtr notePtr) = 0;
  virtual QString SystemDictionaryEntry(const QString& line) = 0;
};
void InstallSystemDictionarySeam(TSystemDictionarySeam* seam);

// The last token of the text (Token); empty when it has none.
QString GetLastTokenOnLine(const QString& text);
// The word around the 1-based offset: from the last non-word character at or
// before it (IsTokenCharacter) to the next non-word character after it.
QString GetTokenAtOffset(const QString& text, int offset);

// ---- Tests on source lines ---------------------------------------------------------
bool IsBatchSeparator(const QString& line);       // first token "$$$"
bool IsNoteIndexMarker(const QString& line);      // first token "&&&"
bool IsGoTo(const QString& line);                 // ends with "==>"
bool IsDocumentFlowControl(const QString& line);  // "\-", "\+", "\=", "\page" or "\&..."
// The characters at the 1-based position and the one before, or at the
// position and the one after, form a formatting code: a backslash and one of
// "!$%&+-;=@\^_~".
bool IsFormattingCode(const QString& text, int position);
bool IsFloppyDrive(const QString& path);  // drive A or B
// True when both carets have the same x and y; the token index is not compared.
bool IsSameCaret(const TCaretPosition& a, const TCaretPosition& b);
bool IsSamePoint(const QPoint& a, const QPoint& b);
bool QualityCheck(int number);  // below 11

// ---- Lines and lists -----------------------------------------------------------------
// Where to cut the text into a line of about count characters: the length of
// a text not longer than count; else before the run of blanks nearest count
// going left, or at a blank going right up to limit; else count.
int BufBreak(const QString& text, int count, int limit);
// Cuts the first line off the text at BufBreak and returns it; when that piece
// holds a carriage return the line ends at (and includes) the first one.
QString BufChop(QString& text, int count, int limit);
// Joins lines into paragraphs: a line that begins with a blank (or is empty)
// starts a new paragraph, any other line is appended after one blank; a line
// that is empty after trimming also leaves an empty line.
void WrapLines(QStringList& list);
QStringList ToStringList(const QStringList& items);

// Sorts the list (SysCompareText, equal lines keep their order) and returns
// the new index of the line that was at selected (the first equal line), or
// -1 when selected was not a line of the list.
int SortStrings(QStringList& strings, int selected);
// A list box's items sorted without repainting in between; the selected item
// stays selected and keeps its distance from the top line. itemIndex and
// topIndex are the list box's, in and out. The window holding the list box
// passes its items through here.
void SortListBox(QStringList& items, int& itemIndex, int& topIndex);
// As SortListBox, each item's check mark going with its item; returns the new
// selected index.
int SortCheckListBox(QStringList& items, std::vector<bool>& checked, int& itemIndex, int& topIndex);
// Trailing blanks trimmed, sorted (SysCompareStr), adjacent duplicates removed.
void SortStringArray(QStringList& items);
// Sorted ignoring case (SysCompareText).
void SortFileNames(QStringList& names);

// The elements after index move down one and the array shrinks by one; an
// index past the end only drops the last element; a negative index or an
// empty array changes nothing.
void DeleteArrayItem(TInt32DynArray& items, int index);
// An empty array gets the length; any other grows by one element.
void GrowArray(TInt32DynArray& items, int length);
void Exchange(int32_t& a, int32_t& b);

// ---- Program services ------------------------------------------------------------

// Free space of the volume holding the path, in KB (bytes / 1024, rounded
// down). A path that does not exist is judged by its nearest existing
// folder; a volume that cannot be read gives 0; more than fits a signed
// 32-bit number gives 2147483647.
int32_t FreeHardDriveSpace(const QString& path);
// The KB figure of a byte count as FreeHardDriveSpace gives it (-1 for a
// volume that cannot be read).
int32_t FreeSpaceInKB(int64_t bytes);

// Asks the main window, when there is one, to shut the program down in
// order (posts it CM_ShutDownMsg).
void ShutDownProgram();

// Moves the file or folder to the user's trash. When that fails and it is
// still there, error 152 is shown and logged. True on success.
bool SendToRecycleBin(const QString& path);

// The main window remembers a folder per slot: the folder with a trailing
// delimiter (not for the floppy drives A and B). Nothing without a main
// window. SetDefaultDirectory makes the slot's folder the current folder.
void SaveDefaultDirectory(const QString& folder, int slot);
void SetDefaultDirectory(int slot);

// HDPath + "Icons" + delimiter + name (one trailing "_" removed) + extension;
// when that file is missing, name + "_" + extension. With a main window whose
// icons are 16 pixels the "_" file is taken whenever it exists.
QString GetIconPath(const QString& name, const QString& extension);

// Reports a failure while a window message was handled: text + ": Error
// processing message: " + the message's name + " WParam: " + wParam in words
// + " LParam: " + lParam. The first report of each (message, wParam,
// lParam) is shown (SignalContinue); repeats only go to the start-up log.
void ErrorProcessingMessage(const QString& text, unsigned message, intptr_t wParam, intptr_t lParam);
// The same with the failure that was caught: damage found in a module's files
// (ModuleDamageError, as when the medium that holds the module was taken
// out) is reported by its own text, which names the module and the file,
// once per text; any other failure as above.
void ErrorProcessingMessage(const QString& text, unsigned message, intptr_t wParam, intptr_t lParam,
                            const std::exception& failure);
// Forgets the messages already reported (the unit's finalisation).
void ClearReportedMessages();

// ---- Note set folders and files -----------------------------------------------------
// A note set keeps its notes in folders named after it with two digits
// ("Study00", "Study03", ...); folder 00 also holds the notes control file,
// the note type's letter and "03000" ("t03000").

// The abbreviation and the two digits of k + 100 ("Study" and 3 give
// "Study03"); k = -1 gives the abbreviation alone.
QString CreateNoteDirectory(const QString& abbreviation, int k);
// CreateNoteDirectory(abbreviation, 0).
QString CreateNoteControlDirectory(const QString& abbreviation);

// Walks the note files of a set over its numbered folders base + "00" to
// base + "99" (base is the set's folder and abbreviation, "/notes/Study").
// `first` starts the walk (and is cleared); `counter` belongs to the caller.
// Each True gives the next matching name of the folders in order, as base +
// two digits + "/" + name; the notes control file of folder 00 ends that
// folder. False when no file is left.
[[nodiscard]] bool GetNextFileName(bool& first, const QString& pattern, QString& name, const QString& base,
                                   int& counter);

// True for a name of six characters: the note type's letter (g Greek, h
// Hebrew, t topics, i images, v verse notes; compared ignoring case) and
// five digits.
bool IsNoteTextFile(const QString& fileName, uint8_t noteType);

// "_" + the abbreviation unless it begins with "_" already: the name of a
// user's note set compiled.
QString CreateUserCompiledTextModuleName(const QString& abbreviation);
bool IsUserCompiledTextModuleName(const QString& abbreviation);
// The other form of a module name that a user's compiling gives: a name
// beginning with "_" loses it, any other gets "_" appended ("KJV" gives
// "KJV_", "_KJV" gives "KJV").
QString UserCompiledModuleName(const QString& name);

// ---- Note text helpers -------------------------------------------------------------

// Deletes every line whose first token is "&&&".
void DeleteNoteIndexMarkers(QStringList& lines);

// True for "{" + inner + "}" with at least one character inside and only
// lower-case letters and digits there: a footnote marker.
bool IsFootNoteMarkerInNote(const QString& text);

// ---- Verse lists -------------------------------------------------------------------

void AssignAltVersion(TAltVersion& target, const TAltVersion& source);

// Appends the verses of `more` (after its count) to `list` and adds the
// counts. Both lists hold their count in element 0; counts larger than the
// elements a list holds are taken as the elements there are.
void ConcatenateVerseList(TVerseListArray& list, const TVerseListArray& more);

// ---- Window names ---------------------------------------------------------------------
// text + " [" + the window name + "]". The names are the lines of message 35
// counted from 0; a line with several words names the variants of a window:
// word variant + 2 is then the name.
QString AddWindowName(uint8_t index, uint8_t variant, const QString& text);

// ---- Hypertext verse lists ---------------------------------------------------------
// Appends the verses of a parsed hypertext item to a verse list: each verse
// of the item's list, and for a 0 (a range mark between two verses) every
// verse strictly between its neighbours. The list's count grows with each
// verse. A range mark at either end of the item's list, or a count larger
// than the elements the item's list holds, is never read past. An item
// without verses changes nothing.
void HTCOPY(TVerseListArray& list, const THT& item);

// ---- Carets, points and edit boxes ------------------------------------------------
QPoint CaretToScreenPoint(const TCaretPosition& caret);
TCaretPosition XYToCaret(int32_t x, int32_t y);  // z is -1 (not known)
QPoint XYToPoint(int32_t x, int32_t y);
QString GetEditBoxText(const QString& text);  // trimmed
// "Genesis - 12" gives "Genesis" and 12; a text without "-" gives itself
// trimmed and 0; a part after "-" that is no number gives 0.
QString SetLineNumber(const QString& text, int32_t& number);

// Where a form of the given size goes, as its top-left corner:
// CentreFormPosition puts its middle at half the width and 9/20 of the
// height of the reference (the main window once it is ready, else the
// screen's work area at 0,0); CentreChildPosition centres it in the
// child-window area; BottomRightChildPosition puts it in that area's
// bottom-right corner.
QPoint CentreFormPosition(const QSize& form, const QRect& reference);
QPoint CentreChildPosition(const QSize& form, const QRect& childArea);
QPoint BottomRightChildPosition(const QSize& form, const QRect& childArea);

// Asks the main window to run its dictionary command for the menu item
// (posts CM_ExecuteDictionaryMsg); nothing without a main window.
void DoClick(uint8_t menuItem);
