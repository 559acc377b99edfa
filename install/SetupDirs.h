#pragma once
// The folders of an installation: proposing, checking and preparing the
// program folder (HDPath), the user data folder (UDPath) and the shared
// data folder (SDPath) for install mode, and the "Go.Bat" files that lead
// from one to the next. The directory dialog (install/SetupDirsForm.h) is a
// thin window over these routines. GUI thread only; boxes go through the
// program's message routines, captioned ProductName.
//
// Preparing a program folder moves compiled modules into the shared folder
// and clears the rest, but only what an earlier installation made: files it
// recorded (install/InstallRecord.h) and, when it made the folder itself,
// everything in it. Anything else there is left in place, except empty
// folders. Moves go to the recycle bin, never straight to deletion, unless
// the recycle bin refuses a file an installation recorded.

#include <QString>
#include <functional>

// The folders the dialog proposes (without trailing delimiters).
struct TInstallFolders {
  QString program;
  QString data;
  QString shared;
};

// Set Default: the folder of an earlier installation (its uninstall
// entry), else the program files folder + "Bible"; the user data folder
// that belongs to it; the shared folder of the installation.
TInstallFolders DefaultInstallFolders();

// The user data folder the dialog shows for a program folder: the user's
// data folder + the program folder's last name.
QString DataFolderFor(const QString& programFolder);

// A memory-stick installation keeps both data folders beside the program.
TInstallFolders MemoryStickFolders(const QString& programFolder);

// At least 5 characters, beginning with a drive ("C:\") or a network share
// ("\\server\share") or, on this system, "/"; the folder is created when
// missing and must take a new file.
bool IsValidPath(const QString& path);

// The medium's program folder: the path holds "\Qel\Win32" (either
// delimiter, ignoring case).
bool IsCDRomPath(const QString& path);

// The program-date check. installed: folder + "Qel.Exe" (missing passes);
// otherwise the medium's folder + "Win32" + delimiter + "Qel.Ex_" (missing
// fails). A file passes when created after 2005-01-01. A failing installed
// program is moved to the recycle bin when the setup runs from the
// medium's program folder; otherwise install text 27 (or 28) is shown.
bool CheckPrerequisites(const QString& folder, bool installed);

enum class TFolderChoice { Stay, Accepted, ExitSetup };

// Continue: checks the entered folders in the dialog's order (each refusal
// shown, leaving the dialog open), sets HDPath, UDPath and SDPath, moves an
// earlier data folder `defaultDataPath` to a newly named one, and prepares
// the folders (PrepareInstallFolders). ExitSetup when the installed program
// is too old.
TFolderChoice AcceptInstallFolders(const TInstallFolders& entered, const QString& defaultDataPath,
                                   const std::function<void(const QString&)>& status);

// The preparation after the folders were accepted: old names, logs moved
// into the user folder, the folders cleared and recorded, the shared path
// file, the first user settings and the Go.Bat files.
void PrepareInstallFolders(const std::function<void(const QString&)>& status);

// Old names in the program folder: "$Abr.Bat"/"_Abr.Bat" switched by
// whether the module folder exists; numbered note folders "Notes.012" ->
// "Notes01"; "-" -> "_" in folder names.
void PrepareDirectory();

void PrepareHDPathForInstallation(const std::function<void(const QString&)>& status);
void PrepareSDPathForInstallation();
void PrepareUDPathForInstallation(const std::function<void(const QString&)>& status);

// Renames `source` to `target` (refused when `target` exists); logged.
bool MoveDirectoryToSharedDirectory(const QString& source, const QString& target);

// Writes the three "Go.Bat" files (program -> user data -> shared ->
// program): the drive ("" here) and "cd \"<folder>\"".
void MakeBatchFiles();
