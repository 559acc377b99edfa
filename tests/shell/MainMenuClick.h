#pragma once
// An item of the main menu chosen with the pointer on a real X display: its
// menu opened from the menu bar (and its sub-menu), then the item clicked.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "tests/support/X11Session.h"

inline void ChooseFromMainMenu(TMdiForm& main, const QString& name) {
  QAction* item = main.MainMenu()->Item(name);
  ASSERT_NE(item, nullptr) << name.toStdString();
  QMenuBar* bar = main.menuBar();
  for (QAction* title : bar->actions()) {
    QMenu* menu = title->menu();
    if (menu == nullptr) continue;
    QMenu* sub = nullptr;
    QAction* subTitle = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->menu() != nullptr && action->menu()->actions().contains(item)) {
        subTitle = action;
        sub = action->menu();
      }
    }
    if (!menu->actions().contains(item) && sub == nullptr) continue;
    ASSERT_TRUE(X11::Click(bar, bar->actionGeometry(title).center()));
    ASSERT_TRUE(X11::WaitFor([menu] { return menu->isVisible(); })) << "the menu did not open";
    if (sub != nullptr) {
      ASSERT_TRUE(X11::Click(menu, menu->actionGeometry(subTitle).center()));
      ASSERT_TRUE(X11::WaitFor([sub] { return sub->isVisible(); })) << "the sub-menu did not open";
      menu = sub;
    }
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name.toStdString() << " is hidden or disabled";
    ASSERT_TRUE(X11::Click(menu, menu->actionGeometry(item).center()));
    return;
  }
  FAIL() << name.toStdString() << " is in no menu of the menu bar";
}
