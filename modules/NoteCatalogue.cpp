/*
 * Holds the one catalogue pointer that both lookups read afresh on each call, so a newly installed
 * catalogue answers from the next lookup on.
 */
#include "modules/NoteCatalogue.h"

#include "platform/Seams.h"

namespace {
TNoteCatalogue* installedCatalogue = nullptr;
const TSeamDeclaration catalogueSeam("NoteCatalogue.catalogue", installedCatalogue);
}  // namespace

void InstallNoteCatalogue(TNoteCatalogue* catalogue) {
  // The catalogue installed before is let go without being deleted.
  installedCatalogue = catalogue;
}

TNoteCatalogue* NoteCatalogue() {
  return installedCatalogue;
}

std::optional<TNoteModule> FindNoteModule(uint8_t noteType, TNotePtr notePtr) {
  if (installedCatalogue == nullptr) return std::nullopt;
  return installedCatalogue->FindModuleType(noteType, notePtr);
}

std::optional<TNoteModule> FindNoteModule(const QString& abbreviation) {
  if (installedCatalogue == nullptr) return std::nullopt;
  // The module comes back by value, so it stays usable after another catalogue is installed.
  return installedCatalogue->FindModule(abbreviation);
}
