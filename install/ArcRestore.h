#pragma once
// Restores a module archive (ArcReader.h) into folders: a whole-folder
// archive (compiled modules, spelling dictionaries, bookkeeping clients)
// into one folder, a note-style archive (lexicons, topics, notes, images)
// into the numbered note folders of its module.
//
// Nothing installed is touched until the whole archive has been read and
// checked: every entry is first written into a staging folder beside the
// targets, and only when every name was acceptable and every check word
// matched are the files moved into place, replacing their namesakes; when
// one cannot be moved into place, those already replaced are put back. An
// entry whose name has a folder part, a drive or ".." fails the whole
// archive, so a crafted archive cannot write outside its target.
//
// Headless: failures are reported through the program's message routines
// (or only logged, for installs), and the next disk is asked for through
// the prompt of the options.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "install/ArcReader.h"

struct TRestoreOptions {
  // Where a whole-folder archive goes (with or without trailing delimiter).
  QString folder;
  // The folder that holds a note-style module's note folders (trailing
  // delimiter); the archive's base name and the folder number are added.
  QString notePath;
  // The installer's redirections of a few files: pictures of the "common"
  // and "betaeng" archives into folder + "Icons", "Internet.Lst" into the
  // shared data folder, "Latin" into the program folder.
  bool install = false;
  // Failures are logged only, by message name, instead of shown.
  bool errorsByName = false;
  // Asked for a missing next volume (see TArcReader).
  TArcReader::TNextVolumePrompt nextVolume;
  // Told each volume as it is opened (see TArcReader).
  TArcReader::TVolumeOpened volumeOpened;
};

struct TRestoreResult {
  bool ok = false;
  uint8_t noteType = 0;     // the archive's kind (TNoteType)
  QString title;            // from the title record
  QStringList files;        // the restored files, full local paths
  QStringList volumes;      // the volumes read, first to last (local paths)
  bool notWritten = false;  // failed because a file could not be written (a full or read-only disk)
};

// Restores the archive whose first volume is `firstVolume`. A note-style
// archive's notes control file whose first line does not begin with five
// digits (an older file) is written again in the program's line format.
TRestoreResult RestoreArchive(const QString& firstVolume, const TRestoreOptions& options);

// The folder of a note file of a note-style archive, relative to the note
// path: the archive name and a two-digit folder number from the file's
// number and the span ("StrongsG03"). The first entry, when it is the
// notes control file ("g03000", "h03000", "t03000", "v03000"), and files
// beginning with "i" or "m" (except in image archives) go to folder 00.
QString NoteFolderName(const QString& archiveName, int span, const QString& fileName, bool firstEntry,
                       uint8_t noteType);

// The span of the note folders of a note-style archive: 3000 for lexicons
// and notes, 200 for images; topics take the catalogued module's span, else
// 1000 for an archive named "4tp..." and 3000 for others.
int NoteSpan(uint8_t noteType, const QString& archiveName);
