#pragma once
// Access keys (the underlined letters of "&" captions) that more than one
// control of a window answers to. Qt only moves the focus between such
// controls, so a reader using the keyboard cannot press the buttons among
// them with Alt+letter.

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace TestSupport {

// "Alt+R: Search &range:, Set &Range" for every key held by more than one
// caption.
inline QStringList KeysHeldTwice(const QMap<QString, QStringList>& captionsByKey) {
  QStringList clashes;
  for (auto it = captionsByKey.cbegin(); it != captionsByKey.cend(); ++it) {
    if (it.value().size() > 1)
      clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
  }
  return clashes;
}

// Every letter taken twice among the window's shown buttons, check boxes,
// group boxes and labels that lead to a control (a label without a buddy
// takes no key). A label that shares its own buddy's key clashes too: Qt
// finds two shortcuts for the key and only moves the focus to the buddy,
// which then no longer clicks by its key. With `enabledOnly` a disabled
// control takes no key either, and a label's key counts as its buddy's.
inline QStringList ClashingAccessKeys(const QWidget& window, bool enabledOnly = false) {
  QMap<QString, QStringList> captionsByKey;
  const auto note = [&](const QWidget* control, const QString& caption) {
    // A hidden control (another mode's, another page's) takes no keys.
    if (!control->isVisibleTo(&window) || (enabledOnly && !control->isEnabled())) return;
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty()) captionsByKey[key.toString()] << caption;
  };
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) note(button, button->text());
  for (const QGroupBox* box : window.findChildren<QGroupBox*>()) note(box, box->title());
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->buddy() == nullptr) continue;
    if (!enabledOnly)
      note(label, label->text());
    else if (label->isVisibleTo(&window))
      note(label->buddy(), label->text());
  }
  return KeysHeldTwice(captionsByKey);
}

// The same for the shown items of a menu: Qt only moves the highlight
// between items that share a letter, so none of them runs by its key.
inline QStringList ClashingAccessKeys(const QMenu& menu) {
  QMap<QString, QStringList> captionsByKey;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    if (!key.isEmpty()) captionsByKey[key.toString()] << action->text();
  }
  return KeysHeldTwice(captionsByKey);
}

}  // namespace TestSupport
