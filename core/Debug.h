#pragma once
// Where the program writes its debugging files, and the copy of the start-up
// log that a problem report asks the user to send. DebugMode (whether the
// main window's debug flag is on) is in core/MdiLink.h.

#include <QString>

// The folder for debug files, with its trailing delimiter: the user data
// folder.
QString DebugPath();
// DebugPath() joined with the file name.
QString DebugPathAndFileName(const QString& fileName);

// Copies UDPath + "Startup.Log" to the user's desktop folder as
// "Startup.Log". True when the copy is there; otherwise, when problem is
// given, it gets why not, worded for a message ("the desktop folder <path>
// does not exist"). Shows nothing itself, and never creates the desktop.
bool CopyStartupLogFileToDesktop(QString* problem = nullptr);

// Start-up hook: deletes the previous run's "Debug.Log" in the debug folder.
void InitialDebug();
