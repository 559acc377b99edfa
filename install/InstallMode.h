#pragma once
// Install mode: the workstation installing itself from a medium (SPPath, a
// folder holding "Common.801"). This unit keeps the install run's state and
// the steps around the dialogs: the check of the install set and of free
// space, the shortcuts, the list of files the installed program deletes at
// its first start ("Setup.Del") and the hand-over to the installed program.
// The dialogs themselves (language, folders, file copy) and the host window
// are in install/InstallForms.h. GUI thread only.
//
// Every wait and loop of an install run has an exit: a missing language or
// language archive ends the run (SetupOK false) instead of asking again.

#include "install/InstallRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

// True while the install run is sound; cleared by any failing step.
extern bool SetupOK;
// The user manuals (file names in the program folder); empty when none.
extern QString ManualFileName;
extern QString AdvancedManualFileName;

// What install mode asks of the program's start (installed by the shell);
// an empty hook is skipped (a message file then counts as loaded).
struct TSetupHooks {
  // The first user settings of a new installation (User.Ini keys).
  std::function<void()> writeFirstUserSettings;
  // The Wine detection, logged under the sender's name.
  std::function<void(const QString& sender)> detectWine;
  // Loads the message file of Opt.language; False when it cannot.
  std::function<bool()> loadMessages;
  // The font settings a finished installation leaves under Wine.
  std::function<void()> applyWineFonts;
};
TSetupHooks& SetupHooks();

// Notes a folder the current install run created (the record keeps it).
void NoteFolderMadeByInstall(const QString& folder);
// The record of the current run: the folders it made; the file copy adds
// its files.
TInstallRecord& CurrentInstallRecord();
// Archives installed in this run (a beta archive named twice is installed
// once); `key` names the archive and its target.
bool ArchiveInstalledInRun(const QString& key);
void NoteArchiveInstalled(const QString& key);
// Forgets the run's state (SetupOK, manuals, record, archives, a request
// to end).
void ResetInstallRun();

// A request from outside to end install mode (the session ending, a
// script's SIGTERM). Until the run prepares its folders nothing has been
// changed, so the run ends there and installs nothing. From then on it is
// committed: an old installation may already have been cleared away, so it
// finishes the file copy, which leaves a whole installation the
// uninstaller can take away, and only leaves out starting the installed
// program.
void RequestInstallEnd();
bool InstallEndRequested();
// The run begins to change folders (the folders' preparation calls it).
void CommitInstallRun();
bool InstallRunCommitted();

// The install set on the medium: "Install.Msg", "Common.801" and a
// "Lang*.*" file. Each missing one is shown ("Missing \"<path>\" File"),
// then "Damaged Install Disk, Install Aborted"; False then.
bool CheckInstallFiles();

// The not-enough-space text: text6 + " " + text7 + " " + missing + text8,
// the first "*" a blank and the character after it the path's first
// character.
QString DiskSpaceText(const QString& path, int32_t missingKB);
// True when the path's volume has `needKB` free; else the text is shown,
// SetupOK cleared, False.
bool CheckFreeSpace(const QString& path, int32_t needKB);

// The start-menu entries and the desktop shortcut (freedesktop entries);
// outcomes are logged. The shortcut paths are kept in the uninstall entry
// and in the install record.
void CreateGroup();

// The lines of "Setup.Del": what the installed program deletes at its first
// start. `runningFolder` is the folder of the running program.
QStringList SetupDelLines(const QString& runningFolder);

// After the dialogs: deletes the medium's leftovers from the program
// folder, writes UDPath + "Setup.Del", marks the catalogue for a rebuild.
void FinishInstallFolders(const QString& runningFolder);

// The program file install mode copies into the program folder: the
// running program unless another was set (a test's medium).
QString RunningProgramFile();
void SetRunningProgramFile(const QString& file);

// The installed program ("Qel.Exe" in the program folder).
QString InstalledProgram();

// Deletes the files matching the pattern (folder + mask with "*" and "?").
void DeleteFilesMatching(const QString& pattern);
