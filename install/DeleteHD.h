#pragma once
// Delete from hard disk: installed material removed from the disk (to the
// trash): modules of every kind, the Bible picture stories and the audio
// Bible (study/Audio.h). A module
// that also lies on the program medium is switched back to the medium's
// copy in the catalogue instead of disappearing (DeleteModule,
// install/ModuleDelete.h). Headless; GUI thread only.

#include <QString>
#include <QStringList>

// What can be deleted, sorted: the title line of every catalogued module of
// the Bible, Greek, Hebrew, topics, notes and image kinds (and the reserved
// kind 14) that does not lie on the medium and is none of the installation
// entries ("&..."), the generated system library and dictionary, the
// annotations module or "Notes". A module in the program folder proper is
// offered only when that folder accepts new files; one outside the
// program, shared and user data folders shows " --> " and its path.
// `storiesItem` is added when the picture stories lie in the shared folder,
// `audioItem` (unless empty) when the audio Bible is on the disk.
QStringList DeleteHDItems(const QString& storiesItem, const QString& audioItem = QString());

// Deletes the item; True when it was deleted. The stories and the audio
// Bible are looked for anew afterwards.
bool DeleteHDItem(const QString& item, const QString& storiesItem, const QString& audioItem = QString());

// After deleting: the catalogue drops the entries of modules no longer
// available and the shared path file is written again.
void FinishHDDeletion();
