#pragma once
// Whether a dialog opens large enough for what it shows at the current font:
// its layout's preferred size, every list's widest item, its title.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "core/FormDefaults.h"
#include "core/VBForms.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/ModalDriver.h"

namespace TestSupport {

// What the form, as it stands, cuts: one text per finding, empty when none.
inline QStringList CutContents(QWidget* form) {
  QStringList cut;
  const QString size = QStringLiteral("%1x%2").arg(form->width()).arg(form->height());
  if (QLayout* layout = form->layout()) {
    QSize wanted = layout->totalSizeHint();
    // A dialog never grows beyond the work area, its frame included: the
    // frame it was sized for before it was shown, which a test platform may
    // draw narrower once it shows.
    wanted = wanted.boundedTo(LargestFormInside(nullptr));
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

namespace DialogFitDetail {

// A widget whose children are the dialog's controls (the form, a page, a
// group box, a panel, a plain container), not the parts of one control.
inline bool HoldsControls(const QWidget* widget) {
  if (widget->parentWidget() != nullptr && qobject_cast<QAbstractScrollArea*>(widget->parentWidget()))
    return false;  // a scroll area's viewport: its contents scroll
  const QLatin1String name(widget->metaObject()->className());
  return qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QStackedWidget*>(widget) ||
         qobject_cast<const QTabWidget*>(widget) || name == QLatin1String("QWidget") ||
         name == QLatin1String("QFrame") || name == QLatin1String("TPanel");
}

inline QString Describe(const QWidget* widget) {
  QString text;
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (auto* box = qobject_cast<const QGroupBox*>(widget)) text = box->title();
  QString described = QLatin1String(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) described += QLatin1Char(' ') + widget->objectName();
  if (!text.isEmpty()) described += QStringLiteral(" \"") + text.left(30) + QLatin1Char('"');
  return described;
}

}  // namespace DialogFitDetail

// The shown controls of the form that reach past the page, group box or
// panel that holds them, or past the form's client area: one text each.
inline QStringList ControlsPastTheirPage(const QWidget& form) {
  using namespace DialogFitDetail;
  QStringList past;
  for (QWidget* control : form.findChildren<QWidget*>()) {
    if (control->isWindow() || !control->isVisibleTo(&form) || control->geometry().isEmpty()) continue;
    bool onPage = true;
    for (QWidget* holder = control->parentWidget(); holder != &form; holder = holder->parentWidget()) {
      if (holder == nullptr || !HoldsControls(holder)) {
        onPage = false;
        break;
      }
    }
    if (!onPage) continue;
    const QWidget* holder = control->parentWidget();
    const QRect place = control->geometry();
    const QRect onForm(control->mapTo(&form, QPoint()), control->size());
    if (!holder->rect().contains(place))
      past << QStringLiteral("%1 at %2,%3 %4x%5 reaches past %6 (%7x%8)")
                  .arg(Describe(control))
                  .arg(place.x())
                  .arg(place.y())
                  .arg(place.width())
                  .arg(place.height())
                  .arg(holder == &form ? QStringLiteral("the form") : Describe(holder))
                  .arg(holder->width())
                  .arg(holder->height());
    else if (!form.rect().contains(onForm))
      past << QStringLiteral("%1 reaches past the form's client area").arg(Describe(control));
  }
  return past;
}

// The shown labels of the form whose line of text stands apart from the box
// they name: neither beside it nor right above it ("Copies:" halfway down to
// its box, where a page with room to spare grew the label instead of
// leaving the room below its controls). One text each.
inline QStringList LabelsApartFromTheirBoxes(const QWidget& form) {
  QStringList apart;
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    const QWidget* box = label->buddy();
    if (box == nullptr || !label->isVisibleTo(&form) || !box->isVisibleTo(&form)) continue;
    // Where the label's line of text stands, as its alignment puts it.
    const QRect line = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                           QSize(1, label->fontMetrics().height()), label->contentsRect());
    const int textTop = label->mapTo(&form, line.topLeft()).y();
    const int textBottom = textTop + line.height();
    const int boxTop = box->mapTo(&form, QPoint()).y();
    const int boxBottom = boxTop + box->height();
    const bool beside = textBottom > boxTop && textTop < boxBottom;
    const bool above = textBottom <= boxTop && boxTop - textBottom <= 12;
    if (!beside && !above)
      apart << QStringLiteral("%1 stands %2 pixels from its box %3")
                   .arg(DialogFitDetail::Describe(label))
                   .arg(textBottom <= boxTop ? boxTop - textBottom : textTop - boxBottom)
                   .arg(DialogFitDetail::Describe(box));
  }
  return apart;
}

// Access keys that two shown, enabled controls of the form answer to at
// once: buttons, check boxes, group boxes, and labels, whose key is their
// buddy's. "Alt+R: Search &range:, Set &Range".
inline QStringList SharedAccessKeys(const QWidget& form) {
  return ClashingAccessKeys(form, true);
}

// Both checks for every page the form shows: each page of each of its page
// controls in turn, the rest of the form beside it; "Page: finding".
inline QStringList PageFindings(QWidget& form) {
  QStringList findings;
  const auto check = [&](const QString& page) {
    const QString lead =
        page.isEmpty() ? QString() : QString(page).remove(QLatin1Char('&')) + QStringLiteral(": ");
    for (const QString& finding : ControlsPastTheirPage(form)) findings << lead + finding;
    for (const QString& finding : SharedAccessKeys(form)) findings << lead + finding;
    for (const QString& finding : LabelsApartFromTheirBoxes(form)) findings << lead + finding;
  };
  // A tab row of its own shows its pages in the same controls.
  QList<QTabBar*> pageControls;
  for (QTabBar* tabs : form.findChildren<QTabBar*>()) {
    if (tabs->isVisibleTo(&form)) pageControls << tabs;
  }
  if (pageControls.isEmpty()) check(QString());
  for (QTabBar* tabs : pageControls) {
    auto* pages = qobject_cast<QTabWidget*>(tabs->parentWidget());
    const int shown = tabs->currentIndex();
    for (int page = 0; page < tabs->count(); ++page) {
      if (!tabs->isTabVisible(page) || !tabs->isTabEnabled(page)) continue;
      if (pages != nullptr)
        pages->setCurrentIndex(page);
      else
        tabs->setCurrentIndex(page);
      QApplication::processEvents();
      check(tabs->tabText(page));
    }
    if (pages != nullptr)
      pages->setCurrentIndex(shown);
    else
      tabs->setCurrentIndex(shown);
  }
  findings.removeDuplicates();
  return findings;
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
