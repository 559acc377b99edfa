#pragma once
// Whether a dialog opens large enough for what it shows at the current font:
// its layout's preferred size, every list's widest item, its title.

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "core/VBForms.h"
#include "tests/support/ModalDriver.h"

namespace TestSupport {

// What the form, as it stands, cuts: one text per finding, empty when none.
inline QStringList CutContents(QWidget* form) {
  QStringList cut;
  const QString size = QStringLiteral("%1x%2").arg(form->width()).arg(form->height());
  if (QLayout* layout = form->layout()) {
    QSize wanted = layout->totalSizeHint();
    // A dialog never grows beyond the screen.
    if (const QScreen* screen = form->screen()) wanted = wanted.boundedTo(screen->availableGeometry().size());
    if (form->width() < wanted.width() || form->height() < wanted.height())
      cut << QStringLiteral("%1 is %2, its layout wants %3x%4")
                 .arg(form->objectName(), size)
                 .arg(wanted.width())
                 .arg(wanted.height());
  }
  for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>()) {
    if (!view->isVisibleTo(form) || view->model() == nullptr || view->model()->rowCount() == 0) continue;
    const int widest = view->sizeHintForColumn(0);
    const int room = view->viewport()->width();  // without the scroll bar
    if (view->model()->columnCount() == 1 && room < widest)
      cut << QStringLiteral("%1's list %2 shows %3 of %4 pixels of its widest item")
                 .arg(form->objectName(), view->objectName())
                 .arg(room)
                 .arg(widest);
  }
  const int title = form->fontMetrics().horizontalAdvance(form->windowTitle());
  if (form->width() < title + 100)
    cut << QStringLiteral("%1 is %2 wide, its title \"%3\" needs %4")
               .arg(form->objectName())
               .arg(form->width())
               .arg(form->windowTitle())
               .arg(title + 100);
  return cut;
}

// Shows the form as the program does (ShowForm, which frees it) and returns
// what it cut once it was on the screen.
inline QStringList OpenAndMeasure(QWidget* form) {
  QStringList cut{QStringLiteral("the form never showed")};
  WhenModal([&cut](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    cut = CutContents(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  });
  (void)ShowForm(form);
  return cut;
}

}  // namespace TestSupport
