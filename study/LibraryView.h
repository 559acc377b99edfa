#pragma once
// The library routines the dictionary viewer's library mode drives. They
// belong to the library tree of the shell, above the study tools: the
// program's start installs them (InstallLibraryRoutines); until then the
// viewer lists no library and is not shown in library mode. GUI thread only.

#include <Qt>
#include <cstdint>
#include <functional>

class QListWidget;
class QTreeWidget;
class QWidget;

// One host's views: the list of library module titles, the tree of the
// outline shown, and the item last opened (-1 none). Each entry of the list
// carries its module's note pointer (kLibraryModuleRole) and index note
// (kLibraryNoteRole).
struct TLibraryView {
  QListWidget* libraries = nullptr;
  QTreeWidget* tree = nullptr;
  int selected = -1;
};
constexpr int kLibraryModuleRole = Qt::UserRole;
constexpr int kLibraryNoteRole = Qt::UserRole + 1;

struct TLibraryRoutines {
  // Fills the list and shows a library (kind 15: every selected library,
  // the default one shown; kind, module and note are written back).
  std::function<bool(uint8_t& kind, int32_t& module, int32_t& note, TLibraryView& view)> show;
  // Shows the outline of the module's note in the tree.
  std::function<bool(uint8_t kind, int32_t module, int32_t note, TLibraryView& view)> showForModule;
  // Opens the chosen item: True when a link was followed (kind and module
  // those of the library); a heading opens or closes.
  std::function<bool(uint8_t& kind, int32_t& module, int32_t note, TLibraryView& view, QWidget* caller)> exec;
};

const TLibraryRoutines& LibraryRoutines();
void InstallLibraryRoutines(TLibraryRoutines routines);
