#pragma once
// Text files as string lists: loading with the program's code-page rules,
// saving safely through a temporary file and a backup, raw 8-bit loading and
// saving, the registry of long-lived lists that reports lists never freed,
// line files read and written line by line, and the list utilities and
// orderings the program sorts by.
//
// On disk lines are separated by CR LF. A list is saved as UTF-8 with a
// byte-order mark when any line holds a character above 127, otherwise as
// plain ASCII. Line numbers and list indexes count from 0. GUI thread only.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// ---- Loading --------------------------------------------------------------

// Loads a text file: the encoding is found from its byte-order mark (UTF-8,
// UTF-16), else UTF-8 when the bytes are valid UTF-8, else the system code
// page (Windows-1252); a Ctrl-Z ending the last line is dropped; and unless
// the extension is ".Exp" or ".Txt" every line gets the program's typography
// (ExtendedAnsiToUnicode). The list is cleared first. False without a report
// when the file does not exist; an unreadable file is reported
// ("StrngLst.LoadFromFile: File not loaded: <name>") and gives False. `report`
// is kept for the callers that pass it; no failure before the open is left
// unreported or reported because of it.
[[nodiscard]] bool LoadFromFile(QStringList& list, const QString& fileName, bool report = false);
// The same load, not reported: when it fails, problem gives the reason
// (the system's, when the file could not be read), for the caller's one
// message.
[[nodiscard]] bool LoadFromFile(QStringList& list, const QString& fileName, QString& problem);

// As LoadFromFile without the Ctrl-Z and typography steps.
[[nodiscard]] bool LoadFromFileEx(QStringList& list, const QString& fileName);

// False, reported, when the list is empty although the file holds text;
// True otherwise.
[[nodiscard]] bool LoadFromFileCheck(const QStringList& list, const QString& fileName);

// The table LoadFromFileRaw maps characters through: 65536 entries.
using TCharacterTable = std::array<char16_t, 65536>;

// Loads without code-page conversion: every byte b becomes the character
// table[b] (the identity without a table), lines split at CR, LF and CR LF.
// A file that begins with the UTF-8 byte-order mark is loaded as UTF-8 and
// each character mapped through the table. False when the file cannot be
// opened (checked file layer).
[[nodiscard]] bool LoadFromFileRaw(QStringList& list, const QString& fileName);
[[nodiscard]] bool LoadFromFileRaw(QStringList& list, const QString& fileName, const TCharacterTable& table);

// LoadFromFileRaw, then ConvertAsciiToUnicode on the lines (DOS text).
[[nodiscard]] bool LoadFromFileAscii(QStringList& list, const QString& fileName);

// ---- Saving ---------------------------------------------------------------

// Saves the list safely and creates the folder when it is missing. The text
// goes to a temporary file beside the target (the file's name + "-" + the
// temporary counter + ".$$$"); a backup of the old file is kept under the
// name + ".Bak" while the temporary file takes the target's place in one
// atomic rename; then the backup is deleted. At every moment the target
// holds either the complete old or the complete new text. A list whose first
// line is "{\rtf\ansi" is written with RTF escapes, so the file stays 7-bit.
// A failed attempt is tried once more; when that fails too, the old file is
// left as it was and, with report, the failure is reported. True when the
// file holds the list.
[[nodiscard]] bool SaveToFile(const QStringList& list, const QString& fileName, bool report = true);
// The same save, never reported: when it fails, problem gets the system's
// reason in its own words ("Access is denied.", "There is not enough space
// on the disk.", "The system cannot find the path specified."), for the
// caller's message; empty when saved.
[[nodiscard]] bool SaveToFile(const QStringList& list, const QString& fileName, QString& problem);

// The same safe save of bytes as they stand (a binary file), never
// reported; problem as above.
[[nodiscard]] bool SaveBytesToFile(const QByteArray& bytes, const QString& fileName, QString& problem);

// Why the last SaveToFile could not write, in the system's words and in
// brackets with a blank after them ("(There is not enough space on the
// disk.) "), for the failure's report; empty when it saved.
QString SaveFailureReason();

// Converts every line with UnicodeToExtentedAnsi (the list itself changes)
// and writes one byte per character with CR LF after every line, through the
// checked file layer. Refuses (reported: "StrngLst.SaveToFileAnsi: File
// contains unicode characters: <name>") a text that still holds a character
// above 255, writing nothing. True when the file was written.
[[nodiscard]] bool SaveToFileRaw(QStringList& list, const QString& fileName);

// The steps of a safe save, for tests that interrupt it. A hook installed
// with SetSafeSaveHook is asked before each step; it can let the step run,
// make it fail as the system would, or stop the save dead there as a crash
// would (the save then returns False at once and cleans nothing up).
// SyncFolder puts the rename itself on the disk; its failure is logged and
// the save stands.
enum class TSaveStep { WriteTemporary, MakeBackup, RenameNew, SyncFolder, DeleteBackup, Done };
enum class TSaveStepAction { Run, Fail, Crash };
using TSafeSaveHook = std::function<TSaveStepAction(TSaveStep)>;
void SetSafeSaveHook(TSafeSaveHook hook);  // an empty hook removes it

// ---- Tracked string lists ---------------------------------------------------
// Long-lived lists are created under a caption and freed through the
// registry, which reports every list still registered at shut-down.

// A new empty list, registered under the caption; freed with
// TStringListFreeAndNil.
QStringList* TStringListCreate(const QString& caption);
void TStringListSetCaption(QStringList* list, const QString& caption);

// Unregisters and frees the list and sets the variable to nullptr; nullptr
// does nothing. A heap list that was never registered is freed too, and then
// the call is fatal ("StrngList.StringListFree String list free that was not
// in the list").
void TStringListFreeAndNil(QStringList*& list);

// The number of registered lists.
int TStringListCount();

// Start-up hook (the first of all) and shut-down hook: FinalStngLst frees
// each list still registered, last first, reporting "StrngLst.FinalStrngLst
// Stringlist not freed: <caption>", then closes every line file.
void InitialStrngLst();
void FinalStngLst();

// ---- List utilities ---------------------------------------------------------

// Removes CR and LF inside lines; False when any line held one.
bool TStringListVerify(QStringList& list);

// The line, empty when the index is outside the list.
QString GetLineInStringList(const QStringList& list, int index);

// The size of the list as a file: all characters plus 2 per line.
int64_t LengthOf(const QStringList& list);

// Appends the line, doubling the list's capacity first when it is full.
void AddStringToHugeStringList(QStringList& list, const QString& text);
void GrowStringList(QStringList& list);

void DeleteBlankLines(QStringList& list);  // lines empty after trimming
void DeleteDuplicates(QStringList& list);  // sorts, then drops repeats

// Tidies a note text: lines right-trimmed; leading empty lines dropped;
// trailing empty lines and trailing document flow-control lines without a
// second word dropped; inside the text, an empty line dropped before another
// empty line or a flow-control line, and right after a flow-control line.
void DeleteExtraneousLines(QStringList& list);

// Sorts by StringCompare (or StringCompareText) and checks the order and the
// total size afterwards, reporting any fault. Always True.
bool SortAndCheckStringList(QStringList& list);
bool SortAndCheckStringListText(QStringList& list);

int SortCompare(const QStringList& list, int index1, int index2);
int SortCompareText(const QStringList& list, int index1, int index2);

// Ordinal comparison by 16-bit character codes, a missing character counting
// as 0: the difference of the first two differing characters, 0 when equal.
int StringCompare(const QString& a, const QString& b);
int StringCompare(QStringView a, QStringView b);
// StringCompare of both texts upper-cased through the program's case table.
int StringCompareText(const QString& a, const QString& b);

// ---- Line files -------------------------------------------------------------
// A line file is read or written line by line but held whole in memory:
// input is loaded at open, output written at close through the safe save. A
// temporary line file never touches the disk: closed after output it stays
// in memory, and opening its name for input reads it back.

constexpr uint8_t kLineFileTemporary = 1;
constexpr uint8_t kLineFileDisk = 2;

constexpr uint8_t kLineInput = 1;
constexpr uint8_t kLineRawInput = 2;  // no code-page conversion
constexpr uint8_t kLineOutput = 3;
constexpr uint8_t kLineRawOutput = 4;  // 8-bit
constexpr uint8_t kLineAppend = 5;

constexpr int32_t kLineOutputPosition = 0x3FFFFFFF;

class TStrngLst {
 public:
  TStrngLst();
  ~TStrngLst();
  TStrngLst(const TStrngLst&) = delete;
  TStrngLst& operator=(const TStrngLst&) = delete;

  uint8_t Kind = kLineFileDisk;
  QStringList Lines;
  uint8_t Mode = kLineInput;
  QString FileName;          // made valid at open
  int32_t LinesWritten = 0;  // counted by PutLine
  int32_t CurrentLine = -1;  // -1 before the first input line
  QString Id;                // "1", "2", ... in opening order

  int GetCount() const { return Lines.size(); }
  int64_t GetSize() const { return LengthOf(Lines); }
  void SetCapacity(int lines) { Lines.reserve(lines); }
  // "File: <name> Line: <current line + 1>", for error messages.
  QString Location() const;
};

// Opens a line file; True when f refers to it. An input mode first looks for
// an open temporary line file of that name and rewinds it. A missing file
// gives False for input and an empty list for append. Output does not touch
// the file on disk until the close.
[[nodiscard]] bool OpenList(const QString& fileName, uint8_t mode, TStrngLst*& f,
                            uint8_t kind = kLineFileDisk);

// Closes the line file: disk output is written (raw output with
// SaveToFileRaw, the others with SaveToFile) and the line file freed; input
// is freed; a temporary output file stays open in memory (f still refers to
// it). nullptr does nothing; a line file that is not open is fatal
// ("StrngLst.Close: Invalid StrngLst Pointer <name>").
void CloseList(TStrngLst*& f);

// The next line; False and an empty text after the last.
bool GetLine(QString& text, TStrngLst* f);

// Appends the line and counts it. Always True.
bool PutLine(const QString& text, TStrngLst* f);

// Rewinds the line file and turns it into input, so its lines can be read
// again.
void CloseListForRereading(TStrngLst* f);

// Renames a disk line file's file (reported when that fails); the stored
// name becomes the new name in any case.
void RenameStrngLstPath(const QString& newName, TStrngLst* f);

// The open temporary line file of that name (ignoring case), or nullptr.
TStrngLst* FastInputOpen(const QString& fileName);

// LengthOf the open temporary line file of that name, 0 when none.
int64_t ListFileSize(const QString& fileName);

bool IsInputFile(uint8_t mode);

// Closes a line file when the scope ends, also when a fault is raised on
// the way out.
class TLineFileCloser {
 public:
  explicit TLineFileCloser(TStrngLst*& f) : f_(f) {}
  ~TLineFileCloser() { CloseList(f_); }
  TLineFileCloser(const TLineFileCloser&) = delete;
  TLineFileCloser& operator=(const TLineFileCloser&) = delete;

 private:
  TStrngLst*& f_;
};

// Closes every temporary line file (freeing it).
void CloseAllTemporaryLists();

// CloseAllTemporaryLists, then closes every other line file, last first.
void CloseAllLists();

// Frees the line file, clears f and removes entry `index` of the table of
// open line files.
void DisposeOfStrngList(TStrngLst*& f, int index);

// The open line files; order is not kept across closes.
const std::vector<TStrngLst*>& OpenLineFiles();

// Where a disk output line file named "PRN" goes: the print code installs a
// sink; without one the lines are dropped and a line is logged.
void SetPrinterLineSink(std::function<void(const QStringList&)> sink);
