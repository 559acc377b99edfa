#pragma once
// The main menu worked with the pointer on a real X display: menus opened
// from the menu bar down with real clicks, and an item chosen from them.
#include <gtest/gtest.h>
#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>

#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "tests/support/X11Session.h"

// Opens the menus of `path`, a menu of the bar first and each next one a
// sub-menu of the one before, each click waited for; false when one does
// not open.
inline bool OpenMenus(QMenuBar& bar, const QList<QMenu*>& path) {
  for (int i = 0; i < path.size(); ++i) {
    QMenu* menu = path[i];
    const bool clicked =
        i == 0 ? X11::Click(&bar, bar.actionGeometry(menu->menuAction()).center())
               : X11::Click(path[i - 1], path[i - 1]->actionGeometry(menu->menuAction()).center());
    if (!clicked || !X11::WaitFor([menu] { return menu->isVisible(); }, 10000)) return false;
  }
  return true;
}

// The menus from `menu` down to the one that holds `item` (`menu` first);
// empty when `item` is not under `menu`.
inline QList<QMenu*> MenuPathTo(QMenu* menu, const QAction* item) {
  if (menu->actions().contains(item)) return {menu};
  for (QAction* action : menu->actions()) {
    if (action->menu() == nullptr) continue;
    QList<QMenu*> below = MenuPathTo(action->menu(), item);
    if (below.isEmpty()) continue;
    below.prepend(menu);
    return below;
  }
  return {};
}

// An item of the main menu chosen with the pointer: its menu opened from
// the menu bar and each sub-menu down to it, then the item clicked.
inline void ChooseFromMainMenu(TMdiForm& main, const QString& name) {
  QAction* item = main.MainMenu()->Item(name);
  ASSERT_NE(item, nullptr) << name.toStdString();
  QMenuBar* bar = main.menuBar();
  for (QAction* title : bar->actions()) {
    QMenu* menu = title->menu();
    if (menu == nullptr) continue;
    const QList<QMenu*> path = MenuPathTo(menu, item);
    if (path.isEmpty()) continue;
    ASSERT_TRUE(OpenMenus(*bar, path)) << "the menu of " << name.toStdString() << " did not open";
    QMenu* own = path.last();
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name.toStdString() << " is hidden or disabled";
    ASSERT_TRUE(X11::Click(own, own->actionGeometry(item).center()));
    return;
  }
  FAIL() << name.toStdString() << " is in no menu of the menu bar";
}
