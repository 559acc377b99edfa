#pragma once
// The installer of QelSetup. It decides from the installed workstation's
// uninstall entry whether to install: for an install it makes the
// workstation runnable (expanding "Qel.Ex_" into the temporary folder when
// the medium holds it compressed) and starts it with the medium folder as
// its argument, which puts the workstation into install mode; for a medium
// of modules only it lists the medium's module archives in "AutoLoad.Lst"
// (last line "Setup 2.0") for the installed workstation and starts that.
// Every failure is a message box; the installer writes no registry value.

#include "setup/SetupSys.h"

#include <QString>
#include <QStringList>

namespace Installer {

// "Qel.Ex_" or "Qel.Exe", "RApi.Dl_" or "RApi.Dll", "Install.Msg",
// "Common.801" and a "Lang*.*" file, all in the folder.
bool HasInstallFiles(const QString& folder);

// The digits of the display name, "00" appended while at most 6: "Lumvera
// Bible 12.28" gives 12280000.
int VersionNumber(const QString& displayName);

// The medium's module archives: entries whose name holds "801" or "101",
// not beginning "." and not an installation archive ("install.801",
// "common*", "betaeng.801", "lang*"), each as folder + name, in folder order.
QStringList ModuleArchives(const QString& folder);

// True to install; False after handing the modules over or reporting.
bool CheckInstalledVersion(const QString& mediumFolder, const SetupSys::TStarter& starter);

// False unless `argument` is "autorun" and the installed program is newer
// than the medium's program file.
bool IsInstalledProgramNewer(const QString& mediumProgram, const QString& argument);

// The box "<text>. Download latest program from <addresses> and
// reinstall.", captioned "Check Startup".
void ShowSetupError(const QString& text);

// The text for a start result below 32 (captioned "WinExec").
QString StartErrorText(int result, const QString& program);

// The whole installer run. False when it failed (a box said why): a script
// that installs can tell from the exit status. Handing modules over, or
// leaving a newer installed program alone, is no failure.
bool InstallProgram(const QString& ownPath, const QString& argument, const SetupSys::TStarter& starter);

}  // namespace Installer
