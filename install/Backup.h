#pragma once
// What the Backup dialog does, without the dialog: the items it offers and
// writing one of them as a module archive (ArcWriter.h). Compiled modules
// are archived whole; modules kept as note files by a range of notes.
// GUI thread (it uses the catalogue); failures are reported through the
// message routines.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The formats of the dialog, as the main window remembers them.
enum TBackupFormat : int { bfCompressOn = 0, bfCompressOff = 1, bfInternet = 2 };

// The list texts (catalogue titles, "KJV - King James Version") of the
// modules that can be backed up, sorted. Unselected compiled modules are
// left out, except the language, installation and beta entries while the
// system tools are offered; with `textModulesOnly` only modules kept as
// note files are listed. The bookkeeping clients of the accounting and
// the user data folder are listed as "$" + the client folder's name without
// ".acc" + " - " + the client's title. The spelling folders' entries (list texts whose
// first word is "SpellSys" or "SpellUsr") are added while a system spelling
// dictionary is present.
QStringList BackupSelectModules(bool textModulesOnly, bool systemToolsVisible,
                                const QStringList& spellingEntries = {});

// The main window's default folder slot of the backup and restore dialogs.
constexpr int kBackupFolderSlot = 1;

// The folder the dialogs start in: the one remembered in the slot (when it
// does not depend on the current folder), else the user data folder's
// "Backups" folder (made when missing). A user data folder not known yet,
// relative or the root is replaced by the one the system gives the
// program folder (SystemUserDataFolder), so the folder is never "Backups/"
// of the current folder or of the root.
QString BackupDefaultFolder();

// True for the folders whose archives the next start installs and then
// removes (the user data and the program folder): a backup kept there
// would be gone, and installed over the module it was made from.
bool IsInstalledFromAtStart(const QString& folder);

struct TBackupRun {
  QString item;          // a list text; its first word is the module or spelling folder
  QString range;         // notes to back up; empty: all
  QString targetFolder;  // where the volumes go
  TBackupFormat format = bfCompressOff;
  // Asked when the disk has less than 32 KB free (see TArcWriterOptions).
  std::function<bool()> blankDisk;
  // Free bytes of the target's disk (tests stand in a small disk); by
  // default the file system's answer.
  std::function<int64_t(const QString& folder)> freeSpace;
  // Told the name of each file before it is stored, so that the dialog can
  // show how far the run is.
  std::function<void(const QString& file)> progress;
};

// True when the module chosen by `item` is kept as note files (its range
// can be chosen): a lexicon, topics or notes module of data-base code 0.
bool BackupTakesRange(const QString& item);

// Writes the archive of the run's item into its target folder. False when
// the item is unknown, the range is invalid (nothing is written then) or a
// file cannot be stored, each reported, or when the user gave up for want
// of a blank disk (not reported: the user knows). A backup not finished
// leaves no volumes behind: without its last one they are no archive.
// `volumes` receives the volumes written (removed again when it failed).
[[nodiscard]] bool RunBackup(const TBackupRun& run, QStringList* volumes = nullptr);
