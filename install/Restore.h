#pragma once
// What the Restore Backups dialog does, without the dialog: the archives a
// folder offers, restoring the chosen one into the module folders and
// registering what was restored in the module catalogue. GUI thread (it
// uses the catalogue); boxes go through the message routines.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "install/ArcReader.h"

// The first volumes of the archives in `folder` the dialog lists, sorted:
// files ending ".801" or ".101" whose names do not begin with "&"; below
// developer level not the installation archives ("install.801",
// "Common.801", "betaeng.801", names beginning "Lang"). When the program
// medium holds the current topics module, the older topic and lexicon
// archives are reported obsolete and left out.
QStringList RestorableArchives(const QString& folder, bool developer);

// Restores the archive whose first volume is `firstVolume` as the dialog
// does: a module the catalogue knows goes back where it is, any other into
// the shared data folder (note sets into the user data folder, where a
// restored note set found elsewhere is moved), then the module is
// registered, its fonts staged and the shared path file written again. A
// spelling archive goes back into its spelling folder and is not
// registered, and so is a bookkeeping client (an archive whose title begins
// with "$"), which goes back into the accounting folder (else the user data
// folder) as its name + ".acc". The user's diary ("QT_Diary") is never restored over an
// installed one (logged). `nextVolume` asks for the next disk; `volumes`
// receives the volumes read; `opened` is told each volume as it is read.
// True when the archive was restored.
[[nodiscard]] bool RestoreModuleArchive(const QString& firstVolume,
                                        const TArcReader::TNextVolumePrompt& nextVolume,
                                        QStringList* volumes = nullptr,
                                        const TArcReader::TVolumeOpened& opened = {});

// What restoring the archive whose first volume is `firstVolume` would
// replace (a module the catalogue knows by the archive's name, a spelling
// folder or a bookkeeping client folder that holds files), as the reader
// knows it: the catalogued module's "abbreviation - title", the archive's
// own title for a spelling or client folder; empty when it replaces nothing.
QString RestoreReplacedTitle(const QString& firstVolume);

// Registers the module `name` restored under `notePath` (the folder that
// holds its folder, trailing delimiter) in the catalogue and saves the
// catalogue: nothing for installation entries ("&...") and spelling
// archives; compiled modules from their header, note sets from their notes
// control file (the first dictionary becoming the default one), picture
// sets as such.
void RegisterRestoredModule(const QString& name, uint8_t noteType, const QString& notePath, bool installMode);
