#pragma once
// The lowest layer every subsystem stands on: the program's error routines
// and its exception, the checked binary file layer, and the directory and
// file-name routines.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

// ---- The program's exception --------------------------------------------

// Raised by Signal (and so by every internal fault and fatal file error).
// Carries only its message text, which is the display form of the signalled
// text (see CopyMessageToClipboard).
class SystemError : public std::exception {
 public:
  explicit SystemError(const QString& message);
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// Damage found in a module's files, raised by SignalModuleDamage: the
// module is at fault, not what asked for its text (a desktop, a window).
class ModuleDamageError : public SystemError {
 public:
  using SystemError::SystemError;
};

// ---- The tool log seam ---------------------------------------------------
// While the system tools are running they are the log of every building and
// conversion tool, and the error routines write there too. The tool context
// installs its sink when it opens and removes it when it closes.
class ToolLogSink {
 public:
  virtual ~ToolLogSink() = default;
  // Level 0 Tools.Log, 1 both logs, 2 and 3 Tools.Err. A text beginning with
  // "~" is a status line, not a log line.
  virtual void SysLog(const QString& text, int level) = 0;
};

// Installs the sink (not owned); nullptr when the tool context closes.
void SetToolLogSink(ToolLogSink* sink);
ToolLogSink* CurrentToolLogSink();

// ---- Error routines -----------------------------------------------------
// Texts are fixed English texts that begin with the unit and routine name
// ("IoLib:GetRec - ..."); they are not catalogue messages.

// The dialog types of the program's message box; they choose the icon.
enum TMsgDlgType : uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Fatal: logs "<stamp> <text>" to the start-up log, appends the text to the
// clipboard and raises SystemError with the text's display form. The log line
// is written first, so a crash that follows still leaves it behind.
[[noreturn]] void Signal(const QString& text);

// Signal for damage found in a module's files: the text names the module
// and the file; raises ModuleDamageError.
[[noreturn]] void SignalModuleDamage(const QString& text);

// Non-fatal: logs "<stamp> <text>", writes the text to the tool log at level 3
// when a tool sink is installed, appends it to the clipboard and shows its
// display form in a box captioned "Error" with an OK button (through the box
// seam, platform/Boxes.h); returns when the box is closed. The dialog type
// chooses the icon (nearly every caller passes mtError).
void SignalContinue(const QString& text, uint8_t dialogType = mtError);

// SignalContinue(text, mtWarning).
void SignalContinueWarning(const QString& text);

// When flag is false: Signal("Fatal Error No. " + text).
void ErrChk(const QString& text, bool flag);

// ---- The checked file layer ---------------------------------------------
// Every data file of the program's own formats is opened here. A handle is a
// pointer to a TFileRec made by VBOpen and destroyed by VBClose; nullptr is
// "no file". A handle is valid exactly while it is in the table of open
// files; using any other is fatal (Signal). Reads and writes go straight to
// the system, unbuffered. Positions and counts are in bytes from 0. GUI
// thread only.
//
// I/O result codes: 0 success; the system's failures in the numbering of
// the file layer's texts (2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 6 invalid handle, 17 not the same device,
// 100 read error, 101 write error or disk full, ...). See IOResultMessage.

// Open modes of VBOpen.
constexpr uint8_t kOpenRead = 0;
constexpr uint8_t kOpenCreate = 1;
constexpr uint8_t kOpenUpdate = 2;

struct TFileRec {
  int Handle = -1;  // the system's file descriptor
  uint8_t Mode = kOpenRead;
  int32_t IOResultCode = 0;  // result of the last operation on this file
  QString FileName;          // the validated name it was opened under
  int32_t BytesWritten = 0;  // sum of the counts given to PutRec and PutWord
  uint8_t CheckLength = 0;   // 1 when opened with kOpenCreate
  // kOpenCreate writes to this temporary file beside the target; VBClose
  // puts it in the target's place once its length is checked, so the old
  // file stays whole until the new one is complete.
  QString WritePath;
};

// Opens the file; True when the handle refers to the open file. A handle
// that is already open is fatal ("IoLib:VBOpen - File Already Open <name>").
// Failure is silent: the handle is nullptr and LastIOResult holds the code.
//   kOpenRead: reading only. A folder is refused (code 5).
//   kOpenCreate: a new file; the old one, if any, is replaced at VBClose.
//   kOpenUpdate: reading and writing an existing file, from offset 0.
[[nodiscard]] bool VBOpen(const QString& fileName, uint8_t mode, TFileRec*& handle);

// Closes and destroys the file and sets the handle to nullptr; nullptr does
// nothing. For a created file the length written must equal the bytes given
// to PutRec/PutWord, or the new file is dropped (the old one stays) and the
// close is fatal ("IOLib.VBClose: System File directory length incorrect
// for ..."). Other close failures are reported ("VBClose").
void VBClose(TFileRec*& handle);

// Closes every open file, the most recent first, and releases the directory
// iterator's list.
void VBCloseAll();

// Reads up to count bytes; count becomes the number read. False with count 0
// at end of file (no report) or for a null handle (count unchanged); False
// with count 0 after a read failure, which is reported twice (the result
// text, then "IoLib:GetRec - I/O error reading file:...Clean media and
// retry.").
[[nodiscard]] bool GetRec(void* buffer, int32_t& count, TFileRec* handle);

// The next 16-bit little-endian word; 0 for a null handle, at end of file or
// with a single byte left (which is consumed). A read failure is reported as
// in GetRec and gives 0.
uint16_t GetWord(TFileRec* handle);

// Writes count bytes; True when all were written. A failure is reported
// ("PutRec"). A null handle (an open that failed) writes nothing and gives
// False. BytesWritten grows by count even when the write fails, so a created
// file whose writes failed also fails its length check at close.
[[nodiscard]] bool PutRec(const void* buffer, int32_t count, TFileRec* handle);

// As PutRec with the value's two bytes, little-endian ("PutWord").
[[nodiscard]] bool PutWord(uint16_t value, TFileRec* handle);

// Moves the position to the byte offset; a failure is reported ("IOSeek").
// False for a null handle.
[[nodiscard]] bool IOSeek(int64_t offset, TFileRec* handle);

// Fatal ("IoLib:TCheck3 - Invalid FP Pointer at <operation>") when the
// handle is not in the table of open files.
void TCheck(const TFileRec* handle, const QString& operation);

// Fetches and clears the pending I/O result of the file layer, stores it in
// LastIOResult and returns it.
int32_t TClear();
extern int32_t LastIOResult;

// The index of the handle in the table of open files, or -1.
int IsValidFileCB(const TFileRec* handle);

// The handles now open, in opening order.
const std::vector<TFileRec*>& OpenFileTable();

// The text of an I/O result code ("002 File not found", ...), or
// "Unknown IOResult Code: <code>".
QString IOResultMessage(int32_t code);

// Code 0: True. Otherwise SignalContinue("IOLib.<operation> <text> File:
// <file name>") and False.
bool IOResultMessageShow(int32_t code, const QString& operation, const QString& fileName);

// Start-up (phase 1, after the canon tables) and shut-down hooks.
void InitialIOLib();
void FinalIOLib();

// ---- Directories and file names -----------------------------------------

// Puts the folder's entries on the disk (a rename into it, a new file), so
// that a power cut cannot undo them: 0, or the system's error number. The
// folder is a local path (as the system spells it).
int SyncFolder(const QString& localFolder);

// Renames (moves) a file, replacing an existing file of the new name; a
// change of letter case only is a plain rename. When the move fails it is
// retried, then the file is copied and the old one deleted once the copy is
// complete. When everything failed: reported, and the old file is deleted
// only when the new name already holds exactly the same bytes. A missing
// old file gives False (reported at developer level).
[[nodiscard]] bool FileRename(const QString& oldName, const QString& newName);

// A new temporary file name without folder: [<base's file name>-]
// <process id>_[<run number>_]<counter>.$$$, with the main window's run
// number while it exists. The counter starts at 0 and grows by one per
// call; the process id keeps two processes writing beside each other from
// ever choosing the same name. A base whose name would make the whole longer
// than one name may be on the disk is cut short.
QString GetTempFileName(const QString& baseName = QString());

// Deletes the temporary files GetTempFileName named that a process which has
// ended left in the folder and its direct sub-folders (a kill in the middle
// of a save leaves them): only names of that form whose process id names no
// running process. Each deletion is logged. Returns how many were deleted.
int RemoveStaleTemporaryFiles(const QString& folder);

// Why files cannot be written in the folder, for a message: empty when the
// folder exists (or was made now), takes a file and its disk has room for
// bytesNeeded more; else "it cannot be created", "no file can be written in
// it (<reason>)" or "its disk is full (<n> KB free, <m> KB needed)". Shows
// nothing itself.
QString FolderWriteProblem(const QString& folder, int64_t bytesNeeded);

// Shows a name while a long folder operation works (a status label that is
// repainted at once); empty for none.
using TStatusLabel = std::function<void(const QString&)>;

// True when the folder exists; False for an empty name.
bool Directory_Exists(const QString& folder);

// True when the folder exists or was created with its parents and accepts
// files. A blank name is fatal ("MakeDir: Invalid Directory name <name>").
// A file of that name is left alone and the result is False. A failure is
// shown: the folder-creation sentence (installer text 12, or a built-in
// sentence before the installer texts are loaded) + " <folder>" when a
// created folder is not writable, + " <*folder*>" when it could not be made.
[[nodiscard]] bool MakeDir(const QString& folder);
[[nodiscard]] bool MakeDir4File(const QString& fileName);

// The folder trimmed and given a trailing delimiter.
void DirectoryName(QString& folder);

// True when the folder holds no entry (names beginning with "." aside).
bool DirectoryEmpty(const QString& folder);

// Removes an empty folder; True when it is gone (also when it never
// existed). With log, the outcome goes to the start-up log.
bool DirectoryDelete(const QString& folder, bool log);

// Deletes everything below the folder, hidden entries included, and with
// deleteRoot the folder itself. Symbolic links are removed, never followed.
// True when the folder no longer exists (so False without deleteRoot).
bool DirectoryDeleteTree(const QString& folder, bool deleteRoot);

// Copies the files matching the mask (names beginning with "_" left out),
// then the matching subfolders, from source into target, which is created.
// A failed file copy is logged and makes the result False; subfolders stop
// at the first failure.
[[nodiscard]] bool DirectoryCopyTree(const QString& source, const QString& target, const TStatusLabel& label,
                                     const QString& mask);

// Moves a folder. Across file systems it is copied and the old tree deleted
// (a failed copy is removed again). On one file system an existing tree of
// the new name is deleted first, unless it is the old folder itself.
[[nodiscard]] bool DirectoryRename(const QString& oldFolder, const QString& newFolder);

// Adds the full path of every file in the folder matching the mask (and,
// with recurse, of every subfolder matching it), then sorts the whole list.
void DirectoryTree(const QString& folder, const QString& mask, const TStatusLabel& label, QStringList& list,
                   bool recurse);
void DirectoryFiles(const QString& folder, QStringList& list, bool recurse);

// Appends the sorted names (without folder) of the entries matching the
// pattern ("<folder>/<mask>"): files and folders, or folders only.
void GetFileNames(const QString& pattern, QStringList& names);
void GetDirectoryNames(const QString& pattern, QStringList& names);

// A one-at-a-time iterator over the sorted names matching the pattern
// (folders included): with first it starts over and returns the first name,
// then each call the next; the empty string marks the end. The attribute is
// not used.
QString ReadDir(const QString& pattern, int attribute, bool first);

// Deletes every file matching the pattern, in sorted order, and stops at the
// first failure (then False).
[[nodiscard]] bool FilesDelete(const QString& pattern);

// The folder when it exists, else its nearest existing parent, walking up
// one level at a time; the walk stops at the root ("/", or "X:/" for a
// drive letter), which is returned even when it is missing. With a trailing
// delimiter.
QString NearestExistingFolder(const QString& folder);

// Makes the folder the current directory; False when that fails.
[[nodiscard]] bool SetPath(const QString& folder);

// The drive letters of `drives` whose drive is usable and holds
// letter + ":" + subPath, in order; only the first with firstOnly. Shows the
// progress level `progressId` while it looks.
QString FindDirectory(const QString& subPath, const QString& drives, bool firstOnly, uint8_t progressId);

// The file's attribute bits (read-only 1, hidden 2, directory 16, archive
// 32), 0 when they cannot be read.
uint32_t FileAttributes(const QString& fileName);

// The file's time stamp as "yyyymmdd", or "mmm. d, yyyy, hh.nn"; "00000000"
// when the file does not exist.
QString FileCreationDate(const QString& fileName);
QString FileCreationDateString(const QString& fileName);

// Names backups and copies leave out: ".Bak", ".UnDo", ".$$$" and the
// whole argument "Thumbs.DB", ignoring case.
bool IsBackupFileName(const QString& fileName);
// A file that runs something when the desktop opens it: one with execute
// permission, or with the extension of a program, script, installer or
// launcher of either system (ignoring case). Links never hand one to the
// desktop.
bool IsProgramFile(const QString& path);
// A path on the program's own medium: it contains "\qel\win32\" (either
// delimiter), ignoring case.
bool IsDVDPath(const QString& path);
bool IsWindowsPrinter(const QString& name);  // "PRN", ignoring case

// True when the program folder cannot be written.
bool IsUserAccountControlActive();
