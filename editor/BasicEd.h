#pragma once
// The program's text editor (the editor window itself comes with its own
// window unit). Here: what other subsystems ask about a module's notes
// before they offer to edit them.

#include <QString>

// The consolidated note data file of a module: "<name>.dat" in the
// module's note-control folder, where the name is the module's
// abbreviation without the leading "_" of a user-compiled text module, or,
// when that file is not there, that name cut at its first "_". The file
// name (without folder) when it exists; empty otherwise and for a module
// the catalogue does not know. The catalogue's cursor is kept.
QString IsNoteConsolidated(const QString& moduleName);
