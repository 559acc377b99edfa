#pragma once
// Start and stop of the text engine: its work areas, the paragraph map, the
// engine's current-module selection as core sees it, and closing every open
// module. GUI thread only.

#include <cstdint>

// Phase 1 of the start-up: no module is current; the work areas, the
// reference last converted, the search state and the markup table are
// cleared; the paragraph map is forgotten. Installs the engine's selection
// for core (core/EngineSeam.h), the use counts that choose the module to
// close when resources run short, and the builder of compiled note text.
void InitialDLLInit();

// Takes down what InitialDLLInit installed: core is left with no engine
// selection, searches with no source, the catalogue with no use counts and
// the note store with no compiled-note builder. For after QelEnd.
void FinalDLLInit();

// Phase 2: the elapsed-time base, the paragraph map (ParaMInt), the search
// range from verse 1, CurrentRef at chapter 1 verse 1 of the first book.
// 0 when a Bible version (VSN, note pointer 0) is installed, else 301.
int32_t QelInit();

// Loads Paragrap.Map from the program folder (HDPath): up to 3,888 bytes,
// the rest zero. A missing file leaves no map (no paragraph marks).
void ParaMInt();

// Shutdown: every module closed (ShutDownAllDatabases), the paragraph map
// and the Strong's marks forgotten, the verse work arrays emptied.
void QelEnd();

// Closes every open module, least used first, then writes the note buffer
// back and empties it (it stays when it cannot be written), forgets the
// note text cache and the note bit maps and closes the open note. Callers
// that change module folders (installation, removal, backup, the compiler)
// call it first so that no module file is held open.
void ShutDownAllDatabases();
