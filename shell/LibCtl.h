#pragma once
// Library trees: the outline of a library module (shell/LibraryOutline.h)
// shown in a tree view, the library modules listed beside it, and the
// chosen item opened. Two hosts show libraries: the Quick Study panel's
// Library page and the dictionary viewer in library mode. Built outlines are
// kept per module and note with the loaded indexes (LibraryOutlines,
// modules/DictCtl.h) until that note's index is unloaded or the cache is
// cleared. GUI thread only.

#include <QString>
#include <cstdint>

#include "study/LibraryView.h"

class QTreeWidget;
class QWidget;

// The views of a host (study/LibraryView.h): the panel's list of library
// titles is hidden and sorted.

// Fills the list and shows a library. Kind 15: every selected library
// module (module code 19) is listed and the catalogue's default library (else
// the first) is shown, its kind, module and note written back. Another kind:
// that topic module alone; False when it does not exist.
bool ShowLibrary(uint8_t& kind, int32_t& module, int32_t& note, TLibraryView& view);
// Builds (or takes from the cache) the module's outline and loads the
// tree; False when the module does not exist or its note does not open.
bool ShowLibraryForModule(uint8_t kind, int32_t module, int32_t note, TLibraryView& view);
// The selected item's index counted over the whole tree in order; -1 none.
int LibraryItemIndex(const QTreeWidget* tree);
// Opens the selected item: a linked item is followed in the library's
// context (True, with kind and module those of the library); a heading
// opens or closes (False).
bool LibraryExec(uint8_t& kind, int32_t& module, int32_t note, TLibraryView& view, QWidget* caller);
// Forgets every built outline.
void ClearLibraryOutlines();
