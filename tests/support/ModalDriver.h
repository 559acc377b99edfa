#pragma once
// Drives modal dialogs in GUI tests: an action queued with WhenModal runs
// inside the dialog's own event loop once the dialog is showing, so a test
// can press keys and buttons in a dialog that ShowForm or exec() shows.

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace TestSupport {

// Runs the action on the top modal widget as soon as there is one other
// than `except` (tried every 10 ms, for at most two seconds).
inline void WhenModal(std::function<void(QWidget*)> action, QWidget* except = nullptr, int triesLeft = 200) {
  QTimer::singleShot(10, qApp, [action = std::move(action), except, triesLeft]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != except) {
      action(modal);
    } else if (triesLeft > 0) {
      WhenModal(std::move(action), except, triesLeft - 1);
    }
  });
}

// Sends a key press to a widget (its focus widget when it has one).
inline void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = widget->focusWidget() ? widget->focusWidget() : widget;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(target, &release);
}

}  // namespace TestSupport
