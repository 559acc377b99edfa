#pragma once
// The interlinear lexicons: a literal-translation lexicon ("_LitHeb" for
// Hebrew, "_LitGrk" for Greek) gives each Strong's number the renderings of
// the interlinear text; under its entry the reader also sees the entry of
// the English lexicon of that language ("HebEng", "GrkEng").
//
// The routines read the catalogue and the note store: GUI thread only.

#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// When the module is "_LitHeb" (or "_LitGrk"), appends a line "\+" and the
// lines of note `number` of "HebEng" (or "GrkEng"). Nothing for any other
// module, or when the English lexicon or its note is missing. The
// catalogue's cursor is kept.
void AppendEnglishLexicons(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines);
