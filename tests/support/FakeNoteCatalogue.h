#pragma once
// The catalogue as the note store sees it, for tests: a table of modules.
// FindModuleType finds available entries only, FindModule any entry.
// Header-only; users link qel_modules.

#include <algorithm>
#include <vector>

#include "modules/BibleCtl.h"
#include "modules/NoteCatalogue.h"

namespace TestSupport {

class FakeNoteCatalogue : public TNoteCatalogue {
 public:
  std::optional<TNoteModule> FindModuleType(uint8_t noteType, TNotePtr notePtr) override {
    for (const TNoteModule& module : modules)
      if (module.noteType == noteType && module.notePtr == notePtr && module.header == 1) return module;
    return std::nullopt;
  }
  std::optional<TNoteModule> FindModule(const QString& abbreviation) override {
    for (const TNoteModule& module : modules)
      if (CompareModuleAbr(module.abbreviation, abbreviation) == 0) return module;
    return std::nullopt;
  }
  TNotePtr ModuleTypeCount(uint8_t noteType) override {
    ++typeCounts;
    TNotePtr count = 0;
    for (const TNoteModule& module : modules)
      if (module.noteType == noteType) count = std::max(count, module.notePtr + 1);
    return count;
  }
  std::vector<TNoteModule> modules;
  int typeCounts = 0;  // ModuleTypeCount calls: a walk over one note type
};

// Installs a catalogue for the lifetime of the object.
class ScopedNoteCatalogue {
 public:
  explicit ScopedNoteCatalogue(TNoteCatalogue* catalogue) { InstallNoteCatalogue(catalogue); }
  ~ScopedNoteCatalogue() { InstallNoteCatalogue(nullptr); }
  ScopedNoteCatalogue(const ScopedNoteCatalogue&) = delete;
  ScopedNoteCatalogue& operator=(const ScopedNoteCatalogue&) = delete;
};

}  // namespace TestSupport
