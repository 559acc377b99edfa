#pragma once
// The companion of a non-standard Bible note set: a Bible with the set's own
// versification, against which the text engine shows and searches the
// set's notes. It is the catalogue entry "~NonStdBible" (module code 1, its
// title the compiled name of the set it serves) in the user data folder's
// "~NonStdBible" folder, holding copies of the default Bible's compiled
// files and a header made from the set's definition file (the compiled name
// + ".Def" in the set's note control folder). Only one exists at a time: a
// request for another set builds it again in the same folder. The module
// build and the shutdown remove it.
//
// Works on the catalogue (BibleCtl); GUI thread only.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

inline constexpr const char* kNonStdBibleName = "~NonStdBible";

// The catalogue entry is a non-standard Bible (module code 1 or 22); False
// when it is missing.
bool IsNonStandardBibleModule(const QString& abbreviation);
bool IsNonStandardBibleModule(uint8_t noteType, TNotePtr index);

// The companion exists and serves the entry (its title is the entry's
// compiled name).
bool IsAssociatedNonStdBibleExist(uint8_t noteType, TNotePtr index);

// For a non-standard Bible note set (NTS) the note pointer of its companion,
// built first when needed (a failure is reported); for a compiled one (VSN)
// the index itself; -1 for anything else.
TNotePtr GetAssociatedNonStandardBibleVersion(uint8_t noteType, TNotePtr index);

// Builds the companion for the NTS entry `index` in `folder`; False with the
// first problem in `errorText`.
[[nodiscard]] bool CreateAssociatedNonStdBible(TNotePtr index, QString& errorText, const QString& folder);

// Provides the default Bible's compiled files in `folder` (True at once when
// its XrefNdx.Dat is there); False with the cause in `cause`.
[[nodiscard]] bool CreateNonStdBible(const QString& folder, QString* cause = nullptr);

// Removes the companion's catalogue entry and its folder; False when there
// is none.
bool DeleteAssociatedNonStandardBibleModule();
