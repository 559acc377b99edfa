#pragma once
// The user's desktops as files: where they are, switching to another one,
// and the default desktop rebuilt from the template "Desktop.Idt" that ships
// in the program folder. (The Manage Desktop dialog belongs here too.) GUI
// thread only.

#include <QString>
#include <QStringList>

// UDPath + "Desktops" + delimiter + name, with ".Usr" appended unless the
// name is "Daily.DTP" or "*.Usr" or already ends in ".Usr" (any case).
QString GetDeskTopPath(const QString& name);
// ".Usr" files and "Desktop.Idt" (any case).
bool IsValidDeskTopFileName(const QString& name);
// Line 2 of the desktop file is "DeskTop=" + the name without extension.
bool IsDailyDesktop(const QString& name);
bool IsDesktopLoading();

// Switches to the named desktop: the current one is saved unless locked; a
// locked target is loaded only when the user agrees (query 319).
void LoadDesktop(const QString& name, bool merge);
// The load is complete: the main window shows its text windows again.
void LoadDesktopCompletion();

// Copies the template into the user data folder, fits it to this machine
// and the installed modules, saves it as the default desktop and loads it.
void RestoreDefaultDesktop(bool saveCurrent);

// The first line holding the text (plain substring); -1 when none. With
// required, a missing line raises SystemError ("Desktop:FindString.
// Corrupted Default Desktop: Keyword: <text> missing. Reinstall program.").
int FindString(const QStringList& lines, const QString& text, bool required);
// Fits the template's run number, title, first-time flag and window state.
void DefaultDesktopSettings(QStringList& lines);
// The editor takes the lower half of the text window area.
void DefaultEditorSize(QStringList& lines);
