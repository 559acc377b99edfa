#pragma once
// What the note store needs to know about a module, and where it gets it.
//
// The note routines address a module by (note type, note pointer) or by its
// abbreviation and ask the catalogue for a handful of its facts: where its
// files lie, how its notes are grouped into files and folders, whether it is
// plain or compiled, and the Bible version its verse notes follow. They ask
// through one interface, TNoteCatalogue, so that each question is a single
// call that leaves no catalogue cursor behind. The program installs the
// catalogue-backed implementation at start-up; tests install a table of
// modules. Without one installed no module is found.
//
// GUI thread only, like the catalogue itself.

#include <QString>
#include <cstdint>
#include <optional>

#include "core/QelTypes.h"

// The facts of one catalogue entry the note store reads. Names follow the
// catalogue's accessors (GetModulePath, GetModuleRadix, ...).
struct TNoteModule {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = kDefaultNotePtr;
  QString abbreviation;
  QString title;
  // The module's path with its folder prefix expanded, without a trailing
  // delimiter: the module folder of a compiled module, folder + abbreviation
  // of a plain note set.
  QString path;
  int32_t header = 1;  // 0 empty, 1 available, 2 on an absent CD
  int32_t moduleCode = 6;
  int32_t dbCode = 0;   // 0 plain note files, 1 compiled, 2 none, 3 virtual
  int32_t radix = 50;   // notes per note file (never 0)
  int32_t span = 3000;  // notes per numbered note folder
  int32_t codePage = 0;
  QString associatedBible;  // abbreviation of the Bible version, may be empty
  bool extension = false;   // registered from its own header or control file
  bool selected = false;
  bool reverseText = false;
  bool smartScrolling = false;
  // The bit map of existing notes (".Map" or "Index.Dat"); empty when the
  // module has none.
  QString indexPath;
  // The folder of the notes control file and override files, with a
  // trailing delimiter; empty when the module has none.
  QString noteControlPath;
};

class TNoteCatalogue {
 public:
  virtual ~TNoteCatalogue() = default;
  // The module at (note type, note pointer) when the catalogue's
  // FindModuleType finds it (available and of a defined module code).
  virtual std::optional<TNoteModule> FindModuleType(uint8_t noteType, TNotePtr notePtr) = 0;
  // The module whose abbreviation or alias is `abbreviation` (compared as
  // abbreviations are), whatever its header; callers that need an active
  // module test header == 1.
  virtual std::optional<TNoteModule> FindModule(const QString& abbreviation) = 0;
  // The Bible version (its note pointer among the Bible versions) that a
  // non-standard Bible is read against, or -1.
  virtual TNotePtr AssociatedNonStandardBibleVersion(const TNoteModule& module) {
    (void)module;
    return kDefaultNotePtr;
  }
  // The note pointers of the note type run 0 .. count - 1 (FindModuleType
  // finds the available ones among them).
  virtual TNotePtr ModuleTypeCount(uint8_t noteType) {
    (void)noteType;
    return 0;
  }
};

// Installs the catalogue (not owned; it must outlive its use); nullptr
// removes it.
void InstallNoteCatalogue(TNoteCatalogue* catalogue);
TNoteCatalogue* NoteCatalogue();

// Shorthands over the installed catalogue; nullopt when none is installed.
std::optional<TNoteModule> FindNoteModule(uint8_t noteType, TNotePtr notePtr);
std::optional<TNoteModule> FindNoteModule(const QString& abbreviation);
