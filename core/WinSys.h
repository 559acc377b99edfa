#pragma once
// The program's view of the operating system: the start-up log, the one way
// a failed system call is reported, and (growing) the operating system,
// folders, registry, files, processes and fonts.

#include <QString>
#include <cstdint>

// ---- Start-up log -------------------------------------------------------
// Startup.Log in the log folder: one 7-bit line per call, appended with the
// file opened and closed each time. Until the initialisation message is
// posted, each line begins with the time since start ("mm:ss:zzz ").

// Sets the log folder (with its trailing delimiter); empty stops logging.
void SetStartupLogPath(const QString& directory);
QString StartupLogPath();  // the folder, as set

// Appends one line; does nothing when the folder is empty or the file cannot
// be opened. Never buffers.
void StartupLog(const QString& text);

// "mm:ss:zzz" of now minus the start time (hours are not shown).
QString ElapsedTimeSinceStartup();

// "yyyy/mm/dd hh:mm" of now, with the regional date and time separators.
QString SysTimeStamp();

// Restarts the elapsed-time clock; called once when the program starts.
void ResetStartupClock();

// Whether the initialisation message has been posted (lines then lose their
// time prefix for good). The message poster sets it.
bool InitializationPosted();
void SetInitializationPosted(bool posted);

// The line exactly as StartupLog would write it, without the line end.
QString FormatStartupLogLine(const QString& text);

// ---- System error reporting ---------------------------------------------
// Our stand-in for the system's last-error value: wrappers set it when the
// call they wrap fails, with the system's text for the failure.
void ClearError();
void SetLastSystemError(int code, const QString& text);
int LastSystemError();

// When the last error is not 0: reports its text (at most 255 characters,
// no line breaks), plus " " + extra when given, as
// ProcessWindowsErrorMessageDisplay("WinSys." + apiName, ...), then clears it.
void ProcessWindowsErrorMessage(const QString& apiName, const QString& extra = QString());

// Logs "<stamp> Windows Error (<name>) <text>" and shows a plain system box
// captioned "Windows Error: <name>".
void ProcessWindowsErrorMessageDisplay(const QString& name, const QString& text);

// ---- Language and fonts ---------------------------------------------------
// The Windows language id of the user's language (primary id in the low 10
// bits), derived from the locale.
int SysGetLanguageId();

// Default proportional and fixed-pitch fonts of the system. `window` -1
// means no font list is available, so every font test fails.
QString DefaultSystemVariableFont(int window);
QString DefaultSystemFixedFont(int window);

// The Windows generation the program behaves as. On Linux the program takes
// the branches of no particular Windows version: not XP.
bool IsWinXP();

// ---- Files and paths ------------------------------------------------------
// Names are found case-insensitively (platform/PathResolver.h); a file that is
// created gets the spelling the program gives it.

// False for an empty name. A name holding "?" or "*" is a pattern: True when
// any file or folder matches. Otherwise True when the file exists (a folder
// is not a file).
bool File_Exists(const QString& name);

// Size in bytes of the file (or the first match of a pattern); -1 when none.
int64_t FileLength(const QString& name);

// True when the file does not exist or has been deleted; a failure is logged.
bool FileDelete(const QString& name);

// The path with each forbidden character of its file-name part
// (< > : " / \ | %) replaced by [ ] _ _ _ _ _ _. When that changes the path
// and a file of the old name exists, it is renamed to the new name; when the
// rename fails (or there is no such file) the path comes back as passed in.
QString CreateValidFileName(const QString& path);

// Gives the file exactly the spelling of the name: a file found under
// another letter case is renamed to it, a missing file is created empty.
void FileCreateCaseSensitiveFileName(const QString& name);

// Moves a file, replacing an existing target, copying across file systems,
// and flushing the result to disk. A failure is reported through
// ProcessWindowsErrorMessage under "MoveFileEx" with the detail
// "From: <from> To <to>". True on success.
bool SysMoveFileEx(const QString& from, const QString& to);

// Copies a file; True when the target holds a copy of the source. The target
// is replaced; a copy whose length differs from the source's is reported.
bool FileCopy(const QString& source, const QString& target);

// True when both files exist with the same length and, in date mode, the
// same modification time; otherwise the same bytes.
bool FileCompare(const QString& name1, const QString& name2, bool dateMode);
