/*
 * Keeps the one pointer through which core asks the engine for its current module. Installing and
 * scoped replacement write the same unowned pointer, and null is a normal state meaning no module.
 */
#include "core/EngineSeam.h"

#include "platform/Seams.h"

TRef CurrentRef;

namespace {
TEngineSelection* installedSelection = nullptr;
const TSeamDeclaration selectionSeam("EngineSeam.selection", installedSelection);
}  // namespace

void InstallEngineSelection(TEngineSelection* selection) {
  installedSelection = selection;
}

TEngineSelection* EngineSelection() {
  return installedSelection;
}

const TVersification* CurrentVersification() {
  return installedSelection ? installedSelection->CurrentHeader() : nullptr;
}

ScopedEngineSelection::ScopedEngineSelection(TEngineSelection* selection) : previous_(installedSelection) {
  installedSelection = selection;
}

ScopedEngineSelection::~ScopedEngineSelection() {
  // Nested scopes must end in reverse order, since each puts back the pointer it found.
  installedSelection = previous_;
}
