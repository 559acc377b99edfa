#pragma once
// The file copy of install mode and the uninstall registration. One pass
// (RunFileCopy) removes obsolete files, installs the language, beta, common
// and diary archives, copies the installer texts, the program and the
// uninstaller, the read-me and the manuals, writes the uninstall entry,
// queues the medium's module archives for the first start, checks the
// installed set, moves desktops into the user data folder, creates the
// shortcuts and records what the installation made. GUI thread only.
//
// The system temporary folder is never emptied: the clean-up only counts
// and logs what it would have offered to remove.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The fixed names of the file copy: 0-13 obsolete files, 14-22 the required
// installed set ("~" keeps a file before copying, "???" stands for the
// language code), 23-26 name prefixes the temporary clean-up keeps, 27
// "Install", 28-33 the built-in desktop names.
extern const std::array<QString, 34> SetupFileTable;

// The uninstall entry's key below the registry root.
QString UninstallKey();
// "<text 14> 12.28" for ProgramVersion "4.28".
QString UninstallDisplayName();
// HDPath + "QelDel.Exe" "ProductName" "ProductName" "UDPath" "SDPath".
QString UninstallString();

// Where the pass reports its progress (the form's gauge and path texts).
struct TFileCopyView {
  std::function<void(int percent)> gauge;
  std::function<void(const QString& source, const QString& target)> paths;
};

// The whole pass; SetupOK tells the outcome.
void RunFileCopy(const TFileCopyView& view);

// Installs SPPath + name + ".101" (or ".801") into `target`: logged; the
// archive's files are deleted from a medium that is not the DVD layout.
// Failure: boxes and log, SetupOK cleared, False. An archive installed
// once in a run is not installed again.
bool InstallSetupArchive(const QString& name, const QString& target);

// A copy that writes the merged installer texts for "Install.Msg"; failure
// clears SetupOK with a box and a log line.
bool InstallFileCopy(const QString& source, const QString& target);
bool InstallFileRename(const QString& source, const QString& target);

// The expanding copy: a compressed (SZDD) source is expanded, any other
// copied; failures are shown ("Error opening source file ...", "Error
// copying file ...") and the target is not left half written.
bool CopyFile(const QString& source, const QString& target);

// The uninstall entry: old shortcuts deleted, the key rewritten.
void RegisterLumveraBible();

// The manuals among the candidates (paths of "??????.PD_" files): the
// language's own ("Man"/"Adv" + code) over the English ones.
struct TManualChoice {
  QString manual;
  QString advanced;
};
TManualChoice ChooseManuals(const QStringList& candidates, const QString& code);

// The program medium mounted apart from the install folder: the first
// mounted volume holding a "Qel" folder, that folder with a trailing
// delimiter (also kept as CDPath); empty when the user's "ScanForQelCD" is
// off or no volume holds one.
QString GetStartupCdPath();

// The required installed set is present (SetupOK cleared and shown when
// not); the program's and user's loose fonts are removed.
void CheckInstalledFiles();
// Desktops of older versions move from the program folder into UDPath; a
// desktop of a built-in name makes way for the program's own default
// desktop and is kept under another name (SetDesktopAside).
void CopyDeskTops();
// The user's desktop `name` (in `desktops`, any case) renamed to "<name>
// (before setup)", or "<name> (before setup 2)" and on when that is taken,
// its title with it: the windows, searches and bookmarks the reader kept on
// it stay loadable. The new title; empty when there was no such desktop or
// it could not be moved.
QString SetDesktopAside(const QString& desktops, const QString& name);
// Counts and logs the leftovers of the folder; removes nothing.
int CleanupDirectory(const QString& folder);
