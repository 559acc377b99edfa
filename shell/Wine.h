#pragma once
// Whether the program runs on its compatibility branches. The program was
// written for a system that sometimes hosted it through a compatibility
// layer; the layer was told from the real system by the standard controls in
// the system folder. Linux has no such folder, so the test always finds the
// layer and the program takes the branches written for it (no audio, web
// help, the main window started from its first show, font handling). The
// answer is decided once in phase 1 and kept in IsWine (core/ShellServices.h).

#include <QString>
#include <QStringList>

// Start-up: deletes UDPath + "MyFiles.Lst" and decides the flag. The sender
// names the caller in the diagnostic lines.
void InitialWine(const QString& sender);

// The test itself: fewer than four of the five standard controls in the
// system folder, or one of the two markers there, means the layer.
bool IsWineInSystem(const QString& sender);

// The test on a given folder's listing (for tests and the diagnostics): the
// names present in the system folder, compared without regard to case.
bool IsWineByFiles(const QStringList& systemFolderFiles);

// The layer's Mac edition: the flag and its marker file in the system's
// Windows folder.
bool IsWineEmulatorForMac();

// Under the layer: the font smoothing values of the current user's
// "\Control Panel\Desktop" key in the registry store.
void WineFontsParameters();

// Copies the program's Greek and Hebrew fonts (HDPath + "PocketLumveraBible")
// into the font staging folder; the next start installs them.
void WineInstallGreekHebrewFont();

// The diagnostic listing: appends the files of the folder (with its
// sub-folders), of the system folder and of the font folder to
// UDPath + "MyFiles.Lst" and copies the lines into the start-up log.
void LogDirectoryFiles(const QString& folder);

// The diagnostic switch (off): with it on the detection logs its steps and
// writes the listing.
void SetWineDiagnostics(bool on);
