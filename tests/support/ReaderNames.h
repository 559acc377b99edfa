#pragma once
// What a reader working by the keyboard alone, or listening to a screen
// reader, meets in a window: the controls Tab stops at, in Tab's order, and
// the name a screen reader speaks for each (its accessible name, else the
// caption of the label whose buddy it is).

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace TestSupport {

// "ClassName objectName" for messages.
inline QString Describe(const QWidget* w) {
  return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// The name a screen reader speaks for the control: its own, else that of
// the label it is labelled by (on this desktop an editable list's own name
// is its text, and the label comes through the relation).
inline QString SpokenName(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  if (accessible == nullptr) return QString();
  for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
    const QString name = label->text(QAccessible::Name).trimmed();
    if (!name.isEmpty()) return name;
  }
  return accessible->text(QAccessible::Name).trimmed();
}

// True for a shown, enabled control that Tab stops at.
inline bool IsTabStop(const QWidget& window, const QWidget* control) {
  return control != &window && control->isVisibleTo(&window) && control->isEnabled() &&
         (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->focusProxy() == nullptr;
}

// The window's tab stops in Tab's order.
inline QList<QWidget*> TabStops(QWidget& window) {
  QList<QWidget*> stops;
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
    if (w->window() == &window && IsTabStop(window, w)) stops << w;
  }
  return stops;
}

// Where Tab goes back up a column: "B after A" for each stop B that Tab
// reaches after a stop A lined up above it (the same left edge in the
// window), as a reader going down a column of check boxes expects the next.
inline QStringList TabStepsBackUp(QWidget& window) {
  QStringList backwards;
  const QList<QWidget*> stops = TabStops(window);
  for (qsizetype later = 0; later < stops.size(); ++later) {
    const QPoint at = stops[later]->mapTo(&window, QPoint());
    for (qsizetype earlier = 0; earlier < later; ++earlier) {
      const QPoint before = stops[earlier]->mapTo(&window, QPoint());
      if (before.x() == at.x() && before.y() > at.y()) {
        backwards << Describe(stops[later]) + QStringLiteral(" after ") + Describe(stops[earlier]);
        break;
      }
    }
  }
  return backwards;
}

// A control a reader works with: buttons, edit fields, lists and the like
// (not labels, frames or scroll bars).
inline bool IsWorkingControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QComboBox*>(w) != nullptr ||
         qobject_cast<const QAbstractItemView*>(w) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

}  // namespace TestSupport
