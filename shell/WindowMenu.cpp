/*
 * Keeps a list of window entries at the end of a menu and reports the window whose entry is
 * chosen. The constructor finds the fixed items by object name, Add and Delete change the list and
 * the separator's visibility together, and Update only rewrites a caption. Menu and entries_ must
 * change together.
 */
#include "shell/WindowMenu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

// Captions reach the menu as they are: an ampersand in a module title is no
// accelerator.
QString MenuText(const QString& caption) {
  QString text = caption;
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TWindowMenu::TWindowMenu(QMenu* menu, std::function<void(QWidget*)> onEntry)
    : QObject(menu), menu_(menu), onEntry_(std::move(onEntry)) {
  for (QAction* item : menu_->actions()) {
    if (item->objectName() == QLatin1String("WindowOpenNewWindow")) openNewWindow_ = item;
    if (item->objectName() == QLatin1String("WindowSynchroniseScrolling")) synchroniseScrolling_ = item;
    // The menu must be filled before this object is made: the items are looked up only here, and
    // Add and Delete rely on the separator.
    if (item->objectName() == QLatin1String("WindowBar2")) listBar_ = item;
  }
}

void TWindowMenu::Add(QWidget* window, const QString& caption) {
  if (window == nullptr) return;
  QAction* entry = menu_->addAction(MenuText(caption));
  entries_.emplace_back(window, entry);
  listBar_->setVisible(true);
  // The guarded pointer turns null when the window is destroyed, so choosing a leftover entry does
  // nothing.
  QPointer<QWidget> target(window);
  connect(entry, &QAction::triggered, this, [this, target]() {
    if (!target.isNull() && onEntry_) onEntry_(target.data());
  });
}

QAction* TWindowMenu::EntryOf(const QWidget* window) const {
  if (window == nullptr) return nullptr;
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [window](const auto& entry) { return entry.first.data() == window; });
  return it != entries_.end() ? it->second : nullptr;
}

void TWindowMenu::Delete(QWidget* window) {
  if (window == nullptr) return;
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [window](const auto& entry) { return entry.first.data() == window; });
  if (it == entries_.end()) return;
  QAction* entry = it->second;
  entries_.erase(it);
  menu_->removeAction(entry);
  // Deletion waits for the event loop, since the window may be closing from inside this action's
  // own triggered signal.
  entry->deleteLater();
  if (entries_.empty()) listBar_->setVisible(false);
}

void TWindowMenu::Update(QWidget* window, const QString& caption) {
  if (QAction* entry = EntryOf(window)) entry->setText(MenuText(caption));
}
