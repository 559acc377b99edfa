#pragma once
// The program start of QelSetup: run as "QelDel.Exe" (its file name holds
// "/qeldel", any case) it is the uninstaller, otherwise the installer.

#include "setup/SetupSys.h"

#include <QStringList>

// `arguments` without the program itself. The process exit code.
int SetupMain(const QString& ownPath, const QStringList& arguments, const SetupSys::TStarter& starter);
