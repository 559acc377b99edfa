#pragma once
// The two spelling dictionary folders as archives: "SpellSys", the shared
// data folder's system dictionaries, and "SpellUsr", the user's own, each
// backed up and restored whole. Their sound-code files (".Ctl") are made
// again from the word lists, so they are never archived, and a restore
// removes the old ones. GUI thread (the folder globals).

#include <QString>

#include "editor/Spell.h"

// The folder of a spelling archive, with a trailing delimiter: SDPath +
// "SpellSys" for "SpellSys", UDPath + "SpellUsr" for "SpellUsr".
QString SpellingArchiveFolder(const QString& name);

// A sound-code file of a spelling folder (extension ".Ctl").
bool IsSoundCodeFile(const QString& name);
