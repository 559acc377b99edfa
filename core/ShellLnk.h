#pragma once
// Shortcuts to the program and its documents. A shortcut is a freedesktop
// desktop entry (".desktop" file): a program gets an Application entry that
// starts it directly, a folder or document a Link entry that the desktop
// opens with its viewer. GUI thread only.

#include <QString>

// Start-up and shutdown hooks; the desktop entries need no set-up.
void InitialShellLnk();
void FinalShellLnk();

// The file a shortcut is written to: a name ending in ".lnk" gets ".desktop"
// in its place, any other name without ".desktop" gets it appended.
QString DesktopEntryFileName(const QString& shortcutFile);

// Writes the desktop entry for `target` (its name: the shortcut's file name
// without extension). Every character of the target is kept as data: it is
// quoted and escaped so that nothing in it is taken as a further command or
// a field code. True when the file was written; otherwise reported
// ("ShellLnk.CreateLink: Unable to create link. ObjectPath(...)
// PathLinkFile(...)") and False.
bool CreateLink(const QString& target, const QString& shortcutFile);

// The text of that desktop entry (for tests and the installer's checks).
QString DesktopEntryText(const QString& target, const QString& name);
