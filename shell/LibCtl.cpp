/*
 * Turns a library module's note into a tree and opens what the user picks there. ShowLibrary fills
 * the list and settles on one module; ShowLibraryForModule then takes that module's outline from
 * the shared cache, or has ReadOutline build it, and loads the tree. Tree items stand in the order
 * of the outline's lines, so one index serves both. Each item also carries its raw line, from
 * which LibraryExec later reads the link. LibraryExec works on the host's current list entry and
 * tree item, so a library has to be on show before it can open anything.
 */
#include "shell/LibCtl.h"

#include <QListWidget>
#include <QTreeWidget>

#include "core/StartupStatus.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "shell/HyperLinks.h"
#include "shell/LibraryOutline.h"

namespace {

constexpr uint8_t kAllLibraries = ntUndefined;
constexpr uint8_t kProgressLibrary = 17;
constexpr int kProgressEvery = 200;
// The list entry's data: the module's note pointer and index note.
constexpr int kModuleRole = kLibraryModuleRole;
constexpr int kNoteRole = kLibraryNoteRole;
// A tree item's data: its line of the outline.
constexpr int kLineRole = Qt::UserRole;

// An empty result means that the note did not open. A note that opens gives at least the title
// line, even when none of its own lines is kept, so the caller can use emptiness as its failure
// test.
QStringList ReadOutline(int32_t module, int32_t note, const QString& abbreviation) {
  QString stamp;
  if (!NoteOpen(TPC, module, note, stamp)) return {};
  ScopedProgressLevel progress(kProgressLibrary, abbreviation);
  QStringList lines;
  QString line;
  while (NoteGet(line, true)) {
    lines << line;
    if (lines.size() % kProgressEvery == 0)
      ProgressFormStatus(abbreviation + QLatin1Char(' ') + QString::number(lines.size()));
  }
  const bool system = IsSystemLibrary(TPC, module);
  // BuildLibraryOutline asks this only about linked lines, and only outside the system library.
  const auto installed = [](const QString& name) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(name);
  };
  return BuildLibraryOutline(BibleCtl->Title(TPC, module), lines, system, installed);
}

void LoadTree(QTreeWidget* tree, const QStringList& outline) {
  tree->clear();
  std::vector<QTreeWidgetItem*> parents;
  for (const QString& line : outline) {
    const int depth = OutlineDepth(line);
    // parents holds the chain of items above the current line, the title item first. Cutting it to
    // the line's depth leaves the parent at the back: after depths 0, 1, 2 a line of depth 1 keeps
    // one entry and hangs under the title. The minimum stops resize from adding null parents when
    // a depth skips a level; such a line hangs under the item before it.
    parents.resize(static_cast<size_t>(std::min<int>(depth, static_cast<int>(parents.size()))));
    auto* item = parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
    item->setText(0, OutlineTitle(line));
    item->setData(0, kLineRole, line);
    parents.push_back(item);
  }
}

// The items of the tree in order, each once.
std::vector<QTreeWidgetItem*> AllItems(const QTreeWidget* tree) {
  std::vector<QTreeWidgetItem*> items;
  // The iterator wants a tree that is not const, but nothing is changed here. It visits a parent
  // before its children, which is the order LoadTree added them in.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it != nullptr; ++it) items.push_back(*it);
  return items;
}

}  // namespace

// A tree already on show keeps its items, since they hold their own copies of the lines; the next
// show reads the note again.
void ClearLibraryOutlines() {
  LibraryOutlines().clear();
}

bool ShowLibraryForModule(uint8_t /*kind*/, int32_t module, int32_t note, TLibraryView& view) {
  if (!BibleCtl) return false;
  const QString abbreviation = BibleCtl->Name(TPC, module);
  if (abbreviation.isEmpty()) return false;
  const QString key = BuildKey(abbreviation, note);
  auto cached = LibraryOutlines().find(key);
  if (cached == LibraryOutlines().end()) {
    const QStringList outline = ReadOutline(module, note, abbreviation);
    // A failed read is not cached, so the next call tries the note again.
    if (outline.isEmpty()) {
      // Nothing shows for a library whose outline cannot be read: the tree
      // must not go on showing the library before, whose links would then
      // be followed as this one's.
      view.tree->clear();
      return false;
    }
    cached = LibraryOutlines().emplace(key, outline).first;
  }
  const QStringList& outline = cached->second;
  LoadTree(view.tree, outline);
  int target = 1;
  for (qsizetype i = 0; i < outline.size(); ++i) {
    if (outline[i].startsWith(QLatin1String("\t\t"))) {
      target = static_cast<int>(i);
      break;
    }
  }
  target = std::max(target, view.selected);
  const std::vector<QTreeWidgetItem*> items = AllItems(view.tree);
  // The target can lie past the end: an outline of the title alone has one item but a target of 1,
  // and the remembered selection may come from a longer tree.
  if (target >= 0 && target < static_cast<int>(items.size()))
    view.tree->scrollToItem(items[static_cast<size_t>(target)]);
  if (!items.empty()) view.tree->setCurrentItem(items.front());
  view.tree->setRootIsDecorated(true);
  QFont font = view.tree->font();
  SetFontForControl(font);
  view.tree->setFont(font);
  return true;
}

bool ShowLibrary(uint8_t& kind, int32_t& module, int32_t& note, TLibraryView& view) {
  view.libraries->clear();
  if (!BibleCtl) return false;
  // On this path kind, module and note stay as the caller gave them.
  if (kind != kAllLibraries) {
    const QString title = BibleCtl->Title(TPC, module);
    if (BibleCtl->Name(TPC, module).isEmpty()) return false;
    auto* entry = new QListWidgetItem(title, view.libraries);
    entry->setData(kModuleRole, module);
    entry->setData(kNoteRole, note);
    view.libraries->setCurrentItem(entry);
    return ShowLibraryForModule(kind, module, note, view);
  }
  kind = TPC;
  QListWidgetItem* chosen = nullptr;
  const int32_t defaultLibrary = BibleCtl->DefaultLibrary();
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (int32_t n = 0; n < BibleCtl->ModuleTypeCount(TPC); ++n) {
      if (!BibleCtl->FindModuleType(TPC, n)) continue;
      if (!BibleCtl->GetModuleSelected() || BibleCtl->GetModuleCode() != mcLibraryIndex) continue;
      auto* entry = new QListWidgetItem(BibleCtl->Title(TPC, n), view.libraries);
      entry->setData(kModuleRole, n);
      entry->setData(kNoteRole, BibleCtl->GetModuleNoteIndex());
      // The first library found is taken for the time being and gives way when the default turns
      // up. With libraries 3, 5 and 8 and default 5, 3 is chosen, then 5, and 8 changes nothing.
      // If the default is not among those listed, the first stays.
      if (n == defaultLibrary || chosen == nullptr) {
        chosen = entry;
        module = n;
        note = BibleCtl->GetModuleNoteIndex();
      }
    }
  }
  // Having no library is not a failure: the tree is emptied, and module and note keep the caller's
  // values.
  if (chosen == nullptr) {
    view.tree->clear();
    return true;
  }
  view.libraries->setCurrentItem(chosen);
  // The result stays True even when the chosen outline cannot be read, because the list is filled
  // and another library can be picked from it.
  if (ShowLibraryForModule(kind, module, note, view) && view.tree->topLevelItemCount() > 0) {
    view.tree->setCurrentItem(view.tree->topLevelItem(0));
  }
  return true;
}

int LibraryItemIndex(const QTreeWidget* tree) {
  const QTreeWidgetItem* current = tree->currentItem();
  if (current == nullptr) return -1;
  const std::vector<QTreeWidgetItem*> items = AllItems(tree);
  const auto it = std::find(items.begin(), items.end(), current);
  return it != items.end() ? static_cast<int>(it - items.begin()) : -1;
}

bool LibraryExec(uint8_t& kind, int32_t& module, int32_t /*note*/, TLibraryView& view, QWidget* caller) {
  // Recorded before any return, so the next ShowLibraryForModule on this view scrolls at least
  // this far down.
  view.selected = LibraryItemIndex(view.tree);
  QTreeWidgetItem* item = view.tree->currentItem();
  const QListWidgetItem* library = view.libraries->currentItem();
  if (item == nullptr || library == nullptr) return false;
  const QString link = OutlineLink(item->data(0, kLineRole).toString());
  if (link.isEmpty()) {
    item->setExpanded(!item->isExpanded());
    return false;
  }
  // The module comes from the list entry, not from the parameter. kind and module are written only
  // once the link has been followed, so a False result leaves them untouched.
  const int32_t libraryModule = library->data(kModuleRole).toInt();
  if (!FollowHypertextLink(caller, link, TPC, libraryModule, TLinkedDocuments::ModuleFolders)) return false;
  kind = TPC;
  module = libraryModule;
  return true;
}
