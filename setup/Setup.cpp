/*
 * Chooses between the two halves of the setup by the program's own path and turns their outcome
 * into an exit code.
 */
#include "setup/Setup.h"

#include "setup/Installer.h"
#include "setup/Uninstaller.h"

int SetupMain(const QString& ownPath, const QStringList& arguments, const SetupSys::TStarter& starter) {
  // Counts from 1; an argument that was not given is empty.
  const auto argument = [&arguments](int n) { return n <= arguments.size() ? arguments[n - 1] : QString(); };
  if (ownPath.toLower().contains(QStringLiteral("/qeldel"))) {
    Uninstaller::TUninstall uninstall(ownPath, starter);
    return uninstall.Run(argument(1), argument(2), argument(3), argument(4)) || uninstall.Cancelled() ? 0 : 1;
  }
  return Installer::InstallProgram(ownPath, argument(1), starter) ? 0 : 1;
}
