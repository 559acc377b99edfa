#pragma once
// Desktop files: the saved state of the workstation under a name (the main
// window's geometry and options, the options record, the module choices and
// defaults, the keyboard histories, bookmarks and one record per text
// window), written and read as key=value lines. This unit holds the value
// conversions, the writer (EnvDeskTopSave), the reader (EnvDeskTopLoad) and
// the choice of the desktop to load at start (EnvDeskTopSetUp).
//
// Line syntax: the keyword of a line is its text up to and including the
// first "="; the value is everything after it. Keyed lines are recognised by
// their keyword, flag lines only as the whole fixed line ("ShowToolBar=F"),
// section lines begin with "[". Comparisons are exact and case-sensitive.
// A line no rule accepts is reported and skipped.
//
// The reader applies the global lines the program keeps and accepts the
// others of the format as they come (they belong to windows and dialogs with
// their own settings). Text-window records are handed to the main window's
// text-window factory. GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"

// The most text windows a desktop load opens; the records beyond stay in the
// desktop unopened, and the reader is told. So do the windows of modules
// that are not installed (except in the default desktop), written back as
// the file held them.
inline constexpr int kMostWindowsOnLoad = 32;

// Drops the records a load left unopened: they belong to the main window
// that loaded them and go with it.
void ForgetUnopenedWindowRecords();

// ---- Value conversions -------------------------------------------------------------

QString GetKeyWord(const QString& line);
QString GetModifier(const QString& line);
// The value as a decimal number; the line is consumed. A value that is no
// number raises SystemError (the load then abandons the file).
int32_t EnvNumber(QString& line);

// A "NoteType=" value: a name, or an old number (0..4 as they are; 5, 6, 7
// give 5; others 15). The line is consumed.
uint8_t StrToNoteTypeInternal(QString& line);
// "ctXRF", "ctSCH", "ctVSN", "ctNTS", "ctIMG".
QString FormIdToStr(uint8_t kind);
// A "FormId=" value: a name, or an old number 3..7 (3 gives 4, 4 gives 3,
// 5 gives 2, 6 gives 0, 7 gives 1); anything else raises SystemError.
uint8_t StrToFormId(QString& line);

// The abbreviation of the available module at (note type, pointer), "-1"
// when there is none.
QString NotePtrToStr(uint8_t noteType, int32_t notePtr);
// "Greek", "Hebrew" and "Topics" are the old names of "GrkEng", "HebEng"
// and "TpcEng".
QString RemoveAliasNames(const QString& name);
// A module value: marks a known entry's domain selected; an available
// module gives its note pointer and is marked selected; a number is taken
// as a note pointer of the note type when a module is there. -1 otherwise.
// The line is consumed.
int32_t StrToNotePtr(uint8_t noteType, QString& line);
// As StrToNotePtr, after recording a known abbreviation in the catalogue's
// default-note list for the note type.
int32_t DefaultStrToNotePtr(uint8_t noteType, QString& line);

// All elements (the count first) separated by single blanks; "0" for a list
// of fewer than two elements.
QString VerseListToStr(const TVerseListArray& list);
// The count n, then the elements, all of which are kept; a count beyond the
// elements that follow is cut to them. A token that is no number raises
// SystemError.
void StrToVerseList(const QString& text, TVerseListArray& list);

// A colour array as the desktop writes it: the ten colours in their text
// form (shell/Colours.h), separated by blanks.
QString EnvPutColours(const std::array<int32_t, kWindowClassCount>& colours);
// At least ten tokens, else nothing changes; elements 0 to 7 take tokens 1
// to 8. The line is consumed. False when the value is not empty and holds
// fewer colours or one that is no colour (a name): nothing changes and
// `notUnderstood` is that colour (or the value).
[[nodiscard]] bool EnvGetColours(std::array<int32_t, kWindowClassCount>& colours, QString& line,
                                 QString& notUnderstood);

// ---- Titles ------------------------------------------------------------------------

// ProductName up to its first "-", trimmed, + " DeskTop".
QString EnvDeskTopDefaults();
bool IsDefaultDesktop(const QString& title);
// The run number of line 1 ("RunNumber=" n) and the file's title (its name
// without extension); -1, reported as a damaged desktop, when line 1 holds
// no number; -1 and an empty title for a name that is no desktop file.
int32_t EnvDeskTopTitle(const QString& path, QString& title);
// Rewrites line 2 as "DeskTop=" + title. A file that cannot be read, holds
// fewer than two lines or cannot be written back is reported
// ("Env:EnvDeskTopSetTitle - Desktop not renamed <path>") and gives False.
[[nodiscard]] bool EnvDeskTopSetTitle(const QString& path, const QString& title);

// ---- Writing and reading ---------------------------------------------------------------

struct TDesktopWindowRecord;

// How far the assembly of a desktop's lines came; a save that fails on the
// way names the step in its report ("Status(n)").
constexpr int32_t kDesktopSaveRunNumber = 1;       // the run number raised
constexpr int32_t kDesktopSaveGlobalPart = 2;      // the settings written
constexpr int32_t kDesktopSaveTextWindow = 3;      // a text window's record being written
constexpr int32_t kDesktopSaveTextWindows = 4;     // every text window written
constexpr int32_t kDesktopSavePictureWindows = 5;  // the picture windows being written
constexpr int32_t kDesktopSaveAssembled = 6;       // every line there

// The desktop's lines as EnvDeskTopSave writes them (the run number raised),
// with one record for every open text window. `status`, when given, follows
// the steps above, so that after a fault it holds the step that failed.
QStringList EnvSysSave(int32_t* status = nullptr);
// For tests: called as the assembly reaches each step; a throw stands for a
// fault at that step. Empty: nothing.
using TDesktopSaveObserver = std::function<void(int32_t status)>;
void SetDesktopSaveObserver(TDesktopSaveObserver observer);
// The lines of one text window's record.
QStringList EnvChildSave(const TDesktopWindowRecord& record);
// Saves the current desktop into the path, unless the file is locked
// (read-only: message 67) or its folder cannot be written. The file is
// replaced safely. False when nothing was written (the reason is already
// told or logged); callers that go on either way may ignore it.
bool EnvDeskTopSave(const QString& path);

// The keys the desktop's key table reads and writes: keywords ("IconSize=")
// and the whole lines of flags ("ShowToolBar=F"), in the order written.
QStringList DesktopKeyLines();

// Developer desktops name the old tools drive "r:\zz\": every line gets
// "r:\aa\" in its place.
void FixPaths(QStringList& lines);

// Loads a desktop file; with merge the open windows, the title and the tool
// folders stay. A file that cannot be read rebuilds the default desktop; a
// file that does not parse is reported, set aside in the trash and left.
void EnvDeskTopLoad(const QString& path, bool merge);
// The reader proper; False when it stopped early (a window record that could
// not be made). Raises SystemError on a value that does not convert.
bool EnvLoad(const QStringList& lines, bool merge, const QString& path);

// Chooses the desktop to load at start (the desktop of the day when daily,
// else the current title when it is listed, else the last used) and loads
// it (EnvConfig).
void EnvDeskTopSetUp(bool daily);
void EnvConfig(bool apply);
// The default dictionary, library, topics module and Bible of the catalogue.
void EnvConfigDefaults();
