#include "core/EngineSeam.h"

TRef CurrentRef;

namespace {
TEngineSelection* installedSelection = nullptr;
}

void InstallEngineSelection(TEngineSelection* selection) { installedSelection = selection; }

TEngineSelection* EngineSelection() { return installedSelection; }

const TVersification* CurrentVersification() {
  return installedSelection ? installedSelection->CurrentHeader() : nullptr;
}

ScopedEngineSelection::ScopedEngineSelection(TEngineSelection* selection)
    : previous_(installedSelection) {
  installedSelection = selection;
}

ScopedEngineSelection::~ScopedEngineSelection() { installedSelection = previous_; }
