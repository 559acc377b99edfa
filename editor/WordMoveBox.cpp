/*
 * Keeps one shared set of interlinear hooks, so what is assigned through the returned reference is
 * what later callers find.
 */
#include "editor/WordMoveBox.h"

#include "platform/Seams.h"

namespace {

// Defined before the table because the table's entries are built from its members in definition
// order.
TInterlinearEditing editing;
const TSeamDeclaration editingSeams[] = {
    {"WordMoveBox.editing isInterlinear", editing.isInterlinear},
    {"WordMoveBox.editing autoFormat", editing.autoFormat},
    {"WordMoveBox.editing mouseDown", editing.mouseDown},
    {"WordMoveBox.editing mouseUp", editing.mouseUp},
    {"WordMoveBox.editing keyDown", editing.keyDown},
    {"WordMoveBox.editing clear", editing.clear},
};

}  // namespace

TInterlinearEditing& InterlinearEditing() {
  return editing;
}
