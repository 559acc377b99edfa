#pragma once
// The program start of QelSetup: run as "QelDel.Exe" (its file name holds
// "/qeldel", any case) it is the uninstaller, otherwise the installer.

#include "setup/SetupSys.h"

#include <QStringList>

// `arguments` without the program itself. The process exit code: 0 when the
// run did what it was asked (or the user cancelled the uninstall), 1 when
// it failed.
int SetupMain(const QString& ownPath, const QStringList& arguments, const SetupSys::TStarter& starter);
