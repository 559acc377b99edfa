#pragma once
// Installing archives without the restore dialog: the archives an
// installation or the start's queue (AutoLoad.Lst) names. The program's
// start installs InstallArchive as its archive installer.

#include <QString>

// Installs the archive whose first volume is `archive` (B.101 or B.801)
// into `targetFolder`: a whole-folder archive's files go into the folder
// (a few shared files to their fixed places), a note-style archive's note
// folders beside it (named after the archive). Nothing is registered in the
// catalogue (RegisterInstalledArchive does that once the module is in its
// place). Failures are logged by message name, never shown. False when the
// archive is missing, damaged or names a file outside its place; then
// nothing was replaced. Setup and Add CD install language, common and
// program archives this way too.
[[nodiscard]] bool InstallArchive(const QString& archive, const QString& targetFolder);

// What installing a queued module archive came to.
enum class TArchiveInstall {
  Installed,
  Refused,     // missing, damaged, names a file outside its place, or installs no module
  NotWritten,  // sound, but a file could not be written: the disk is full or will not take it
};

// InstallArchive for a module queued for the start: also refused when it is
// a Bible's archive without its module header, which installs nothing a
// reader could open.
[[nodiscard]] TArchiveInstall InstallModuleArchive(const QString& archive, const QString& targetFolder);

// Registers the module that `archive` installed into `folder` (the folder
// that holds the module's folder, trailing delimiter) in the catalogue, by
// the archive's kind, and saves the catalogue, so that the module is listed
// on disk as soon as it is installed. False when the archive cannot be read.
bool RegisterInstalledArchive(const QString& archive, const QString& folder);

// Queues the module archives of `folder` for installation at the start:
// moves HDPath + "AutoLoad.Lst" into the user data folder, then adds every
// first volume (".801" or ".101") of the folder that is not an installation
// archive and not yet listed to UDPath + "AutoLoad.Lst" (sorted; written
// only when not empty). With `log` each entry looked at is logged. The
// number of entries looked at.
int FindRestoreArchiveFiles(const QString& folder, bool log);
