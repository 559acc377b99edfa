#pragma once
// Removing an installed module from the disk. The program's start installs
// DeleteModule as the start's module removal.

#include <QString>

// Moves the files of the active module `abbreviation` to the trash: a note
// set's numbered note folders (and its note map), a compiled module's
// folder. The catalogue entry then points at the program medium's copy
// when there is one and `keepRemoved` is False, else it is marked removed.
// The folder that held the module goes when it is left empty. False when
// no active module has the abbreviation. Uses the catalogue cursor and
// restores it.
[[nodiscard]] bool DeleteModule(const QString& abbreviation, bool keepRemoved);
