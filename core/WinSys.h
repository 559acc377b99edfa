#pragma once
// The program's view of the operating system: the start-up log, the one way
// a failed system call is reported, the operating system and its version,
// the user's rights, special folders, the registry, files and paths, window
// messages, processes and fonts. The machine itself is reached through the
// stand-ins in platform/; the window helpers that need widgets are in
// core/WinSysGui.h.
//
// The sections below are built in WinSys.cpp (start-up log to registry),
// WinSysFiles.cpp (paths and names to drives and folders),
// WinSysProcesses.cpp (window messages, processes, fonts) and
// WinSysDebugTexts.cpp.
//
// Paths keep the program's Windows spelling ("Bible\Kjv\Text.Dat") and are
// found on disk without regard to case (platform/PathResolver.h); the paths
// this unit builds use PathDelimiter.

#include <QFileInfo>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "platform/ProcessRunner.h"
#include "platform/Registry.h"
#include "platform/SystemProfile.h"
#include "platform/WindowMessages.h"

// ---- Start-up log -------------------------------------------------------
// Startup.Log in the log folder: one UTF-8 line per call (typographic
// marks in their ASCII forms), appended with the file opened and closed
// each time. Until the initialisation message is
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

// ---- Operating system and version -----------------------------------------

// The version record of the system (see platform/SystemProfile.h for the
// fixed profile the program runs under on Linux).
struct TOSVersionInfo {
  uint32_t size = 0;
  int majorVersion = 0;
  int minorVersion = 0;
  int buildNumber = 0;
  int platformId = 0;  // 1 the 95/98/ME family, 2 the NT family
  QString csdVersion;  // service pack text
};

// Zeroes the record, sets its size and fills it. Always succeeds here.
bool SysGetVersionEx(TOSVersionInfo& info);

// The version flags as the program's branches test them.
struct TVersionFlags {
  bool winNT = false;
  bool win2000 = false;          // 5.0
  bool winXP = false;            // 5.1 and up (XP, Server 2003)
  bool vista = false;            // 6.0
  bool windows7 = false;         // 6.1 and up within 6 (8 counts as 7)
  bool vistaOrLater = false;     // major 6 or more
  bool windows7OrLater = false;  // the same rule as windows7
  bool unsupported = false;      // major 7 or more with a minor other than 1
};

// The flags for a reported version. A reported 5.x is taken as 6.x when the
// public users' folder exists (a newer system running the program in a
// compatibility mode); the minor number stays as reported.
TVersionFlags VersionFlagsFor(const TOSVersionInfo& info, bool publicUsersFolderExists);

// Start-up hook (after the Unicode tables): computes the version flags and
// the administrator flag. They do not change afterwards.
void InitialWinSys();

// Computes the flags from SysGetVersionEx; True for the NT platform.
bool IsNTSystem();

// The flags of the table above, as computed by InitialWinSys (computed on
// first use when it has not run yet).
bool IsWinNT();
bool IsWin2000();
bool IsWinXP();
bool IsVista();
bool IsWindows7();
bool IsVistaOrLater();
bool IsWindows7OrLater();
bool IsUnsupportedWindows();

// The program takes no native-Linux branches: Linux is met through the
// compatibility branches (IsWine). Always False.
bool IsLinux();

// The administrator flag computed by InitialWinSys.
bool IsAdministrator();

// The administrator test: the super-user, or a user who can write into the
// program folder (ReadWriteAccess). `programFolder` empty means the folder
// of the running program. A user who cannot is logged and answers False;
// the test never stops the start. The program setting "LimitedUser" = "1"
// answers False for anyone.
bool Is_Administrator(const QString& programFolder = QString());

// "Administrator Account", else "Limited User Account" on XP and
// "Standard User Account" elsewhere.
QString SysGetAccountType();

// True unless the processor is a 386, 486 or 586; for those, Is64BitWindows.
bool Is64BitProcessor();
// True when the 32-bit program-files folder holds "(x86)" or the system
// itself is 64-bit (Linux has no separate 32-bit folder to tell by).
bool Is64BitWindows();

struct TSystemInfo {
  int processorType = 0;  // 386, 486, 586, 8664, or 0 for others
  int numberOfProcessors = 0;
};
void SysGetSystemInfo(TSystemInfo& info);
int SysNumberOfProcessors();

// Memory figures in bytes, 32 bits each (capped), load in percent, and the
// record's own length.
struct TMemoryStatus : Platform::MemoryStatus {
  uint32_t length = 0;
};
void SysGlobalMemoryStatus(TMemoryStatus& status);

// The computer name, "Computer" when there is none (reported).
QString SysGetComputerName();
// The user's login name, "User" when there is none (reported).
QString SysGetUserName();

// The Windows language id of the user's language (primary id in the low 10
// bits), derived from the locale.
int SysGetLanguageId();

// ---- Special folders --------------------------------------------------------
// Folder numbers and their Linux folders: platform/SpecialFolders.h. Each
// answer ends in PathDelimiter; empty when there is no such folder.

QString GetShellFolder(int folderNumber);
QString WindowsDeskTopDirectoryAllUsers();    // 25
QString WindowsDeskTopDirectoryLocalUser();   // 0
QString WindowsDirectory();                   // 36 (none here)
QString WindowsSystemDirectory();             // 37 (none here)
QString WindowsFontDirectory();               // 20
QString WindowsProgramFilesDirectory();       // 38
QString WindowsProgramFilesDirectory32Bit();  // 42, else 38

// The folder that stands for the handheld device (no handheld connection
// exists here: a mounted device or any folder the user named, the setting
// "PocketPCDeviceFolder" of User.Ini), with a trailing delimiter; empty when
// none is set. IsPocketPCExist: that folder is there.
QString PocketPCDeviceFolder();
bool IsPocketPCExist();
QString WindowsProgramLinkDirectory();               // 23
QString WindowsUserApplicationDataFilesDirectory();  // 26
QString WindowsUserDataFilesDirectory();             // 5
// 46; when that has no path, derived from the documents folder: its parent's
// parent + "Public" ("All Users" on XP) + the documents folder's own name
// (logged).
QString WindowsCommonDataFilesDirectory();

// The temporary-files folder; an empty answer is reported.
QString WindowsTempDirectory();

// Writes "<number> <path>" for every folder number 0 to 255 that has a path,
// as a plain text file (a diagnostics aid). False when it cannot be written.
bool WindowsFolders(const QString& fileName);

// ---- Registry -----------------------------------------------------------------
// String values in the registry store (platform/Registry.h). Keys are written
// with '\' separators.

using TRegistryRoot = Platform::RegistryRoot;
constexpr TRegistryRoot HKEY_CURRENT_USER = Platform::RegistryRoot::CurrentUser;
constexpr TRegistryRoot HKEY_LOCAL_MACHINE = Platform::RegistryRoot::LocalMachine;

// "\Software\Microsoft\Windows\CurrentVersion\Uninstall\LumveraBible".
QString RegistryQELPath();

// A value of the uninstall key: the current user's first, else the
// machine's. Empty when neither has it (each miss is logged).
QString RegistryRead(const QString& name);

// A value of any key; empty when the key or the value is missing, with a
// log line for each.
QString RegistryReadEx(const QString& name, const QString& key, TRegistryRoot root);

// HKEY_CURRENT_USER on NT for a user who is not an administrator, else
// HKEY_LOCAL_MACHINE.
TRegistryRoot RegistryRootKey();

// Writes a value of the uninstall key: under RegistryRootKey when machine
// wide, else under HKEY_CURRENT_USER.
bool RegistryWrite(const QString& name, const QString& value, bool machineWide);

// Writes a value (creating the key). Success is logged; a failure is shown
// in a system box captioned "RegistryWrite".
bool RegistryWriteEx(const QString& name, const QString& value, const QString& key, TRegistryRoot root);

// RegistryWriteEx under HKEY_CURRENT_USER (the compatibility settings).
bool RegistryWriteWine(const QString& name, const QString& value, const QString& key);

// Deletes the key (empty: the uninstall key) with everything below it,
// under HKEY_LOCAL_MACHINE when machine wide, else HKEY_CURRENT_USER. True
// when it is gone.
bool RegistryDelete(const QString& key, bool machineWide);

// The program folder of an earlier installation: "UninstallString" up to
// the first "QelDel.Exe" (any case); empty when there is none.
QString GetInstallPath();

// ---- Paths and names ----------------------------------------------------------

// The delimiter this unit puts into paths. Paths read from the program's
// files may hold '\' instead; both count as delimiters wherever a routine
// looks for one.
inline constexpr QChar PathDelimiter{u'/'};

// The trimmed path with a trailing delimiter; an empty path stays empty.
QString MakePath(const QString& path);
// The path without its trailing delimiter (the root "/" stays).
QString UnMakePath(const QString& path);
// The trimmed folder, a delimiter when it has none, and the trimmed name;
// with an empty folder the name exactly as given.
QString PathCombine(const QString& folder, const QString& name);

// Compares file names without regard to case (negative, 0, positive).
int CompareFileName(const QString& name1, const QString& name2);

// The characters a file name may not hold: < > : " / \ | %.
bool IsValidFileName(const QString& path);
// The path with each forbidden character of its file-name part replaced by
// the one at the same place in "[]______"; the folder part and every other
// character stay. Nothing on disk is touched.
QString CreateValidFileName(const QString& path);

// The file name without folder and extension.
QString ExtractFilePrefix(const QString& path);
// True when the path starts with two delimiters (a network path).
bool IsUNCNetworkPath(const QString& path);
// Linux has no short names: the path itself when it exists; empty, with the
// error reported, when it does not.
QString GetShortDirectoryName(const QString& path);

// ---- Existence, size, dates, attributes ---------------------------------------
// A name holding "?" or "*" in its last part is a pattern (Windows rules:
// "*.*" matches every name); the pattern's folder and the names it matches
// are found without regard to case.

// False for an empty name; a pattern is True when a file or folder matches;
// otherwise True when the file exists (a folder is not a file).
bool File_Exists(const QString& name);
// The files and folders matching the pattern (a plain name matches only
// itself), sorted by name.
QFileInfoList MatchingEntries(const QString& pattern);
// Size in bytes of the first matching file; -1 when there is none.
int64_t FileLength(const QString& name);

// The DOS date-time of the file (date in the high 16 bits, time in the low,
// local time, two-second steps); 0 when it cannot be read.
uint32_t GetFileAge(const QString& name);
// GetFileAge with its halves swapped (time in the high half), the form the
// module tools store.
uint32_t GetFDT(const QString& name);
// Sets the file's date-time from the swapped form, creating the file empty
// when it is missing. True on success.
bool SetFDT(const QString& name, uint32_t swappedDateTime);
uint32_t SwapWords(uint32_t value);

// Read-only means no write permission. FileReadOnlyClr gives the owner read
// and write permission back; FileReadOnlySet takes every write permission
// away. True on success.
bool FileReadOnlyClr(const QString& name);
bool FileReadOnlySet(const QString& name);
// Makes the file writable before it is deleted or rewritten. True on success
// or when access is denied; any other failure is reported and gives False.
bool FileSetArchived(const QString& name);
// True when the file exists and is read-only.
bool IsFileReadOnly(const QString& name);
// Gives the file exactly the letter case of the name: a file found under
// another spelling is renamed, a missing file is created empty. True when
// the file exists under that name afterwards.
bool FileCreateCaseSensitiveFileName(const QString& name);

// ---- Delete, copy, compare, move --------------------------------------------

// True when the file does not exist or has been deleted. A failed delete is
// retried once (Windows 7 branch) and logged.
bool FileDelete(const QString& name);
// True when the target holds a copy of the source (unchanged when it already
// matches in size, date-time and attributes). The copy gets the source's
// date-time; a copy whose length differs from the source is reported and
// answers False.
bool FileCopy(const QString& source, const QString& target);
// True when both exist with the same read-only state, size and date-time.
bool FileCompareEx(const QString& name1, const QString& name2);
// True when both exist with the same length and, in date mode, the same
// date-time, otherwise the same bytes.
bool FileCompare(const QString& name1, const QString& name2, bool dateMode);
// Moves (or renames) a file or folder, replacing a file at the target and
// copying across file systems. Failures are reported under "MoveFileEx".
bool SysMoveFileEx(const QString& from, const QString& to);
// Moves a file or folder to the user's trash, silently. True on success.
bool SysSendToRecycleBin(const QString& path);

// ---- Raw file handles -----------------------------------------------------------
// Handles are the system's file descriptors; -1 is the invalid handle.

constexpr int kInvalidFileHandle = -1;

// Mode 0 reads; 1 writes and 2 reads and writes, both after
// FileCreateCaseSensitiveFileName (so the file exists, empty when it was
// missing). Other modes open with the access of their low two bits and do
// not create. Sharing is not enforced here. Returns -1 on failure.
int F_Open(const QString& name, int mode);
bool F_IsValidFileHandle(int handle);
// Reads up to `count` bytes; the rest of the buffer is zeroed. Returns the
// number read (0 at the end of the file), -1 on an error.
int F_Read(int handle, void* buffer, int count);
// True when all `count` bytes were written.
bool F_Write(int handle, const void* buffer, int count);
// Moves the file position (origin 0 start, 1 current, 2 end); the new
// position, or -1 on an error.
int64_t F_Seek(int handle, int64_t offset, int origin);
void F_Close(int handle);

// ---- Drives and folders ---------------------------------------------------------

// True when the drive letter names a usable drive (cached for the run).
// Linux has no drive letters, so this is False unless a file matches
// "<letter>:/*.*" (relative to the current folder).
bool SysGetDriveType(QChar letter);
// True when a test file "$$$.$$$" can be created, written (7 bytes) and
// deleted in the folder, which is created when missing. A folder with a
// drive letter must be on a usable drive.
bool ReadWriteAccess(const QString& folder);

// ---- Window messages --------------------------------------------------------------
// The program's own messages, WM_APP + 1001 to 1022 (platform/WindowMessages.h
// delivers them as Qt events of the same number).

constexpr unsigned CM_ChildTRichEditWideCaretShow = Platform::kWmApp + 1001;
constexpr unsigned CM_ChildTMemoWideCaretShow = Platform::kWmApp + 1002;
constexpr unsigned CM_ExecuteDictionaryMsg = Platform::kWmApp + 1003;
constexpr unsigned CM_ExecuteAccountingMsg = Platform::kWmApp + 1004;
constexpr unsigned CM_ExecuteBackupMsg = Platform::kWmApp + 1005;
constexpr unsigned CM_ExecuteVerseListMsg = Platform::kWmApp + 1006;
constexpr unsigned CM_ShutDownMsg = Platform::kWmApp + 1007;
constexpr unsigned CM_ExecuteSelLengthCheckMsg = Platform::kWmApp + 1008;
constexpr unsigned CM_ExecuteSpellCheckMsg = Platform::kWmApp + 1009;
constexpr unsigned CM_ExecuteNoteEditMsg = Platform::kWmApp + 1010;
constexpr unsigned CM_InitializationMsg = Platform::kWmApp + 1011;
constexpr unsigned CM_EditorResize = Platform::kWmApp + 1012;  // has no handler
constexpr unsigned CM_BasicEditorFocusMsg = Platform::kWmApp + 1013;
constexpr unsigned CM_BasicEditorMwpBoxFocusMsg = Platform::kWmApp + 1014;
constexpr unsigned CM_BasicEditorCheckMsg = Platform::kWmApp + 1015;
constexpr unsigned CM_RichBoxReloadThreshholdLoad = Platform::kWmApp + 1016;
constexpr unsigned CM_RichBoxUpdateTitle = Platform::kWmApp + 1017;
constexpr unsigned CM_RichBoxSyncScroll = Platform::kWmApp + 1018;
constexpr unsigned CM_RichBoxAdjustThreshHold = Platform::kWmApp + 1019;
constexpr unsigned CM_SetChildFocus = Platform::kWmApp + 1020;
constexpr unsigned CM_SetChildrenVisibleMsg = Platform::kWmApp + 1021;
constexpr unsigned CM_CloseFormRtn = Platform::kWmApp + 1022;

// Posting CM_InitializationMsg first ends the start-up log's time prefix
// (even when the post fails). A null window fails; the failure is reported
// under "PostMessage". Returns success.
bool SysPostMessage(QObject* window, unsigned message, Platform::MessageParam wParam,
                    Platform::MessageParam lParam);

// Sends the message and returns the receiver's result (0 when nobody
// handles it or the window is null). A result counts as success when:
// WM_FONTCHANGE, EM_SCROLLCARET, EM_POSFROMCHAR, WM_APP + 1016 to 1018:
// always; EM_GETFIRSTVISIBLELINE, WM_APP + 1001, 1002: 0 or more;
// WM_KEYDOWN, WM_KEYUP, WM_VSCROLL: 0; any other message: never. A result
// that is not a success reports the last system error, if any, under
// "SendMessage(<message name>)".
Platform::MessageParam SysSendMessage(QObject* window, unsigned message, Platform::MessageParam wParam,
                                      Platform::MessageParam lParam);

// Critical-error boxes: Linux shows none for absent drives, so this only
// keeps the saved mode as the pairs expect (True saves and sets, False
// restores; not nested). Returns the previous mode.
unsigned SysSetErrorMode(bool failCriticalErrors);

// Milliseconds since the system started, wrapping at 2^32.
uint32_t SysGetTickCount();

// ---- Processes ---------------------------------------------------------------------
// Programs are started from a path and an argument list, never through a
// shell (platform/ProcessRunner.h). `hidden` has no effect on Linux, where a
// started program gets no console window either way.

// Starts the program. Failure is reported under "CreateProcess <command
// line>" and gives null.
std::unique_ptr<Platform::ChildProcess> SysCreateProcess(const QString& program, const QStringList& arguments,
                                                         const QString& workingFolder = QString());

constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_TIMEOUT = 258;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
constexpr int INFINITE = Platform::kWaitInfinite;

// Waits for the program to end. A wait of INFINITE (or longer than
// `limitMs`) ends at `limitMs`: the program is ended and the time-out is
// reported under "WaitForSingleObject <text>". A shorter wait that runs out
// answers WAIT_TIMEOUT quietly. No program: WAIT_FAILED, reported.
uint32_t SysWaitForSingleObject(Platform::ChildProcess* process, int milliseconds, const QString& text,
                                int limitMs = Platform::kProcessWaitLimitMs);

// Starts the program; with `wait`, waits for it to end, at most `limitMs`.
// A program that cannot be started is logged ("WinExecWait failed with
// error: <number> <command line>") and gives False; a program that is still
// running at the limit is ended, reported, and gives False. True otherwise.
bool SysWinExec(const QString& program, const QStringList& arguments, bool hidden, bool wait,
                int limitMs = Platform::kProcessWaitLimitMs);

// ---- Fonts ----------------------------------------------------------------------------
// A `window` of -1 means no window exists yet (as at start-up): then no font
// list is available and every font test fails.

// The sorted font family names (each at most 32 characters).
QStringList SysEnumFonts(int window);
// True when a font of that name (any case) is installed.
bool IsFontInSystem(int window, const QString& fontName);

// The default proportional and fixed-pitch fonts. On the compatibility
// branches (always on Linux): "Times New Roman", else "Liberation Sans",
// else "Tahoma"; fixed "Liberation Mono", else "Courier New", else
// "Courier". On XP "Verdana" (else "Tahoma") and elsewhere "Segoe UI";
// fixed "Courier New".
QString DefaultSystemVariableFont(int window);
QString DefaultSystemFixedFont(int window);

// ---- Debugging texts ---------------------------------------------------------------

// "WM_PAINT $000F", "EM_GetFirstVisibleLine $CE", "CM_ShutDown", "$1234".
QString WindowsMessageToString(unsigned message);
// For WM_SYSCOMMAND "WM_SysCommand: Unknown Command <wParam>", else the number.
QString WindowMessageWParamToStr(unsigned message, Platform::MessageParam wParam);
// "ENTER", "F5", "Left Arrow" ..., else "$" and four hexadecimal digits.
QString WindowsKeyCodeToString(uint16_t keyCode);

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
QString WindowsMouseButtonToString(TMouseButton button);

// Shift-state flags as the keyboard and mouse handlers pass them.
enum TShiftStateFlag : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = uint8_t;
// "<ssShift ssCtrl>" (the set flags in the order above).
QString WindowsShiftStateToString(TShiftState state);

// A rectangle (left, top, width, height) as " top,left widthxheight".
QString WindowToStr(const QRect& rect);
