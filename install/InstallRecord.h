#pragma once
// What an installation made, kept in the program folder as "Installed.Lst"
// (doc/formats/InstallRecord.md): the folders it created and the files it
// wrote into folders that were there before. A later installation clears,
// and the uninstaller removes, only what is recorded here, so a folder the
// user pointed the setup at keeps everything else that lies in it.

#include <QString>
#include <QStringList>

struct TInstallRecord {
  QStringList folders;  // created by an installation; with trailing delimiter
  QStringList files;    // full paths

  // True when the path is a recorded file or folder or lies in a recorded
  // folder (file-name comparison, ignoring case).
  bool Covers(const QString& path) const;
  void AddFolder(const QString& folder);
  void AddFile(const QString& file);
};

QString InstallRecordFile(const QString& programFolder);

// The record of the program folder; empty when there is none or it cannot
// be read.
TInstallRecord LoadInstallRecord(const QString& programFolder);

// Saves the record as programFolder + "Installed.Lst" (safe save).
[[nodiscard]] bool SaveInstallRecord(const QString& programFolder, const TInstallRecord& record);
