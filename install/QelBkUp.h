#pragma once
// Mirroring two folder trees. The comparison walks both trees and writes the
// copies, folder creations and removals that bring them into step as a
// command file (UDPath + "Backup.Bat"), which the user may read and edit
// before RunBackupCommands carries it out. A file that only one tree holds is
// copied into the other; of a file both hold, the newer copy replaces the
// older. Headless: progress goes to the status callback.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Shows a progress text; called between files, so the caller may let window
// messages run.
using TMirrorStatus = std::function<void(const QString&)>;

// The command file of the mirror, in the user data folder.
QString DirectoryBackupCommandFile();

// One file of a tree listing: "\"path\" yyyy/MM/dd-hh:mm:ss 000000123".
QString MirrorListingLine(const QString& path, const QString& time, int64_t size);

// The listing of the tree under `folder` (a closing delimiter optional),
// sorted by relative name without regard to case: one line per file that is
// mirrored. Adds an "Rd" command for every folder of the tree with nothing
// listable in it. Names holding a character a file name may not hold are
// renamed on disk to their valid form first.
QStringList QelDirectory(QStringList& commands, const QString& folder, const TMirrorStatus& status = {});

// Compares the two trees and saves the sorted commands as `commandFile`.
// With `quick`, files of equal time and size are not compared byte by byte.
// False when the command file could not be written.
bool QelBackup(const QString& source, const QString& target, const QString& commandFile, bool quick,
               const TMirrorStatus& status = {});

// Carries out the command lines, sorted again first (an edited file too):
// copies, recycle-bin moves and folder creations. Each failing line is
// reported through the message routines and the run goes on; the number of
// failed lines is returned.
int RunBackupCommands(QStringList lines, const TMirrorStatus& status = {});

// A command file left by an earlier run is never carried out: the start
// deletes it.
void InitialDirectoryBackup();
