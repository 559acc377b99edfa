#pragma once
// The list of open text windows at the end of the main window's Window menu:
// one entry per window, below the separator WindowBar2, which is hidden
// while the list is empty. The menu's other items come from the main menu
// (shell/MainMenu.h); this object finds the two checks it offers by name.
// The entries hold the windows they stand for and never own them. GUI
// thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class TWindowMenu : public QObject {
 public:
  // Keeps the list of `menu` (not owned), which holds the items
  // WindowOpenNewWindow, WindowSynchroniseScrolling and WindowBar2.
  // `onEntry` runs when the reader chooses a list entry, with its window.
  TWindowMenu(QMenu* menu, std::function<void(QWidget*)> onEntry);

  QAction* OpenNewWindowItem() const { return openNewWindow_; }
  QAction* SynchroniseScrollingItem() const { return synchroniseScrolling_; }
  QAction* ListSeparator() const { return listBar_; }

  // WindowListAdd: appends an entry for the window.
  void Add(QWidget* window, const QString& caption);
  // WindowListDelete: removes the first entry of the window; nothing when
  // it has none.
  void Delete(QWidget* window);
  // WindowListUpdate: the first entry of the window takes the caption.
  void Update(QWidget* window, const QString& caption);
  // The number of list entries (FWindowMenuCount).
  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry of the window, or nullptr.
  QAction* EntryOf(const QWidget* window) const;

 private:
  QMenu* menu_;
  std::function<void(QWidget*)> onEntry_;
  QAction* openNewWindow_ = nullptr;
  QAction* synchroniseScrolling_ = nullptr;
  QAction* listBar_ = nullptr;
  // The entries in menu order; a window that went away without a delete
  // leaves a null pointer that no window matches.
  std::vector<std::pair<QPointer<QWidget>, QAction*>> entries_;
};
