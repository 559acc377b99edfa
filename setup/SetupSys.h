#pragma once
// The setup program's own small system layer. QelSetup links against none
// of the workstation's libraries: it reaches the registry, the special
// folders, the recycle bin and the compressed files of the medium through
// the platform stand-ins (platform/), and keeps here the few routines it
// needs on top of them. Boxes go through the box seam (platform/Boxes.h),
// which the program's start fills with real message boxes.
//
// Paths use '/' and end in '/' where a folder is meant.

#include <QString>
#include <QStringList>
#include <functional>

namespace SetupSys {

// "Software\Microsoft\Windows\CurrentVersion\Uninstall\LumveraBible".
QString UninstallKey();
// The "RunOnce" key of the machine.
QString RunOnceKey();
// The fonts key (the registry entries of installed fonts).
QString FontsRegistryKey();

// Appends '/' unless the path ends in one; an empty path stays empty.
QString MakePath(const QString& path);
// Without a trailing '/'.
QString UnMakePath(const QString& path);
// The path as it is spelled on disk (names compared ignoring case).
QString Resolve(const QString& path);
// A file of that name in any case.
bool FileExists(const QString& path);
bool IsDirectory(const QString& path);
// Write permission restored, then deleted; True when the file is gone.
bool FileDelete(const QString& path);
// A test file "$$$.$$$" can be made, written and deleted in the folder
// (the folder is not created).
bool ReadWriteAccess(const QString& folder);
// The n-th blank-separated token (n from 1); a token beginning with '"'
// runs to the next '"' (the quotes not included). Empty when missing.
QString Token(const QString& text, int n);
// '<' '>' ':' '"' '/' '\' '|' '%' in the file name become "[]______".
QString CreateValidFileName(const QString& path);

// A value of the uninstall key: the current user's first, else the
// machine's; empty when neither has it.
QString RegistryRead(const QString& name);
// Deletes the key under the current user's root, then the machine's.
bool RegistryDeleteBoth(const QString& key);
// Writes "cmd.exe /c \"<command>\"" as a value of the machine's RunOnce
// key; a failure is shown ("Registry Write Failed for Key: ...").
bool RegistryWriteRunOnce(const QString& name, const QString& command);

// The program folder of the installation: "UninstallString" up to
// "QelDel.Exe" (any case); empty when there is none.
QString GetInstallPath();
// The user data folder: token 4 of "UninstallString" after the program
// folder's length.
QString GetUninstallDataPath();

// The desktop folder and the start-menu programs folder, with '/'.
QString DesktopDirectory();
QString ProgramLinkDirectory();
// The temporary folder with '/'; "/tmp/" when there is none.
QString TempDirectory();

// Loads a text file (CR LF or LF lines); trailing Ctrl-Z CR LF cut. False
// when it cannot be read.
bool LoadTextFile(QStringList& lines, const QString& file);
// Saves the lines, each ended by CR LF, under a valid file name. False when
// it cannot be written.
bool SaveListToFile(const QStringList& lines, const QString& file);

// Moves a file or folder to the recycle bin (trailing '/' dropped).
bool SendToRecycleBin(const QString& path);

// True while a process of this user runs the program file.
bool IsProgramRunning(const QString& programFile);

// The expanding copy of a medium file (compressed files are expanded);
// failures are shown, captioned "CopyFile". The target becomes executable
// when the source name ends in ".Ex_" or ".Exe".
bool CopyFile(const QString& source, const QString& target);

// A plain message box with OK (or OK and Cancel); True for OK.
bool ShowMessageBox(const QString& text, const QString& caption, bool okCancel = false);

// How programs are started: the installer starts the workstation and ends;
// the uninstaller waits for the workstation's "/unregserver" run. Tests
// pass their own.
struct TStarter {
  // Starts without waiting; a result of 32 or more is success, below 32 a
  // system error number (2: file not found).
  std::function<int(const QString& program, const QStringList& arguments, const QString& workingFolder)>
      start;
  // Runs and waits (at most ten minutes); False when it could not start.
  std::function<bool(const QString& program, const QStringList& arguments)> runAndWait;
  // Set for a run with nobody at the screen: install mode is run to its end
  // instead of being started, so that the setup's exit status tells a
  // script whether the installation succeeded. Gives install mode's exit
  // status, or a start result below 32 (never 0) negated when it could not
  // start. A request to end the setup while it waits (SIGTERM, SIGINT,
  // SIGHUP) is passed on to install mode, and its status still given.
  // Needs the application object.
  std::function<int(const QString& program, const QStringList& arguments, const QString& workingFolder)>
      runInstallMode;
};
// With `waitForInstallMode` the starter has runInstallMode.
TStarter SystemStarter(bool waitForInstallMode = false);

}  // namespace SetupSys
