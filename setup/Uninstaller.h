#pragma once
// The uninstaller: QelSetup copied into the program folder as "QelDel.Exe"
// and run with the uninstall entry's arguments (group name, display name,
// user data folder, shared folder). After a confirmation it runs the
// workstation's "/unregserver", removes the shortcuts and fonts, and moves
// the program, shared and user data folders to the recycle bin, then
// deletes the uninstall entry. It removes only what the installation made,
// as its record in the program folder ("Installed.Lst") lists it: a
// recorded folder goes whole; from a folder that was there before, only the
// recorded files. A failed removal is shown and counted; any failure keeps
// the uninstall entry so the run can be repeated.

#include "setup/SetupSys.h"

#include <QString>
#include <QStringList>

namespace Uninstaller {

// What the installation made (the record's two kinds of lines).
struct TRecord {
  QStringList folders;
  QStringList files;
  bool Covers(const QString& path) const;
};
TRecord LoadRecord(const QString& programFolder);

// One font-list line: "\"<font name>\" \"<file>\"".
QStringList BuildFontList(const QString& fontsFolder);

class TUninstall {
 public:
  TUninstall(const QString& ownPath, const SetupSys::TStarter& starter);

  // False exactly when a removal failed (also when the user cancelled:
  // nothing was removed then, and `Cancelled` tells it).
  bool Run(const QString& groupName, const QString& displayName, const QString& userDataFolder,
           const QString& sharedFolder);

  bool Cancelled() const { return cancelled_; }
  int ErrorCount() const { return errors_; }
  // The closing text shown at the end.
  QString ClosingText() const { return closing_; }

  bool RemoveShortCuts(const QString& groupName, const QString& displayName);
  bool RemoveFonts(const QString& fontsFolder);
  // Removes what the record covers in the folder (the folder itself when
  // it is recorded); nothing of a folder the record does not know.
  bool RemoveDirectoryTree(const QString& folder);
  bool DeleteDirectory(const QString& folder);
  bool RecycleFile(const QString& file);

 private:
  bool RemoveWholeTree(const QString& folder);

  QString programFolder_;
  SetupSys::TStarter starter_;
  TRecord record_;
  int errors_ = 0;
  bool cancelled_ = false;
  QString closing_;
};

}  // namespace Uninstaller
