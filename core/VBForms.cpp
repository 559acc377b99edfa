#include "core/VBForms.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/VB.h"
#include "core/WinSysGui.h"
#include "platform/KeyHandOver.h"
#include "platform/Seams.h"

namespace {

std::vector<QPointer<QWidget>> modalForms;
TShowFormHooks showFormHooks;
const TSeamDeclaration interruptAudioSeam("VBForms.interruptAudio", showFormHooks.interruptAudio);
const TSeamDeclaration hidePopUpsSeam("VBForms.hideAllFloatingWindows", showFormHooks.hideAllFloatingWindows);

QAbstractButton* ButtonNamed(QWidget* form, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
      if (button->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return button;
    }
  }
  return nullptr;
}

void DefaultFormKeyDown(QWidget* form, int& key, int shiftState) {
  VBFormKeyDown(ButtonNamed(form, {"CmdOK", "CmdYes"}), ButtonNamed(form, {"CmdExit", "CmdCancel", "CmdNo"}),
                ButtonNamed(form, {"CmdHelp"}), key, shiftState);
}

// Lets the dialog's key handler see every key pressed inside it first, as
// long as the dialog is the top modal form.
class KeyPreview : public QObject {
 public:
  explicit KeyPreview(QWidget* form) : form_(form) { qApp->installEventFilter(this); }
  ~KeyPreview() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event == seen_) {
      // A key the control leaves goes on to its parent, and past this filter
      // again as the same event, up to the dialog: the handler had it already.
      if (IsOnItsWayUp(watched, event)) {
        seenAt_ = static_cast<QWidget*>(watched);
        return false;
      }
      // Another event where that one was: it has been delivered.
      seen_ = nullptr;
    }
    // Every new key press is offered as a short cut first.
    if (event->type() == QEvent::ShortcutOverride) seen_ = nullptr;
    if (event->type() != QEvent::KeyPress || !form_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != form_ && !form_->isAncestorOf(widget))) return false;
    if (!modalForms.empty() && modalForms.back() != form_) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    seen_ = event;
    seenAt_ = widget;
    seenKey_ = keyEvent->key();
    seenModifiers_ = keyEvent->modifiers();
    seenTime_ = keyEvent->timestamp();
    // Shift+Tab arrives as Tab with Shift held (Ctrl+Shift+Tab turns back a page).
    int key = VirtualKeyOf(keyEvent->key());
    if (key == 0) return false;
    const int shift = ShiftStateOf(keyEvent->modifiers() & ~Qt::KeypadModifier);
    if (auto* typed = dynamic_cast<TForm*>(form_.data())) {
      typed->FormKeyDown(key, shift);
    } else {
      DefaultFormKeyDown(form_, key, shift);
    }
    if (key != 0) return false;
    seen_ = nullptr;
    return true;
  }

 private:
  bool IsOnItsWayUp(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress || !seenAt_ || seenAt_->isWindow()) return false;
    if (watched != seenAt_->parentWidget()) return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    return keyEvent->key() == seenKey_ && keyEvent->modifiers() == seenModifiers_ &&
           keyEvent->timestamp() == seenTime_;
  }

  QPointer<QWidget> form_;
  // The key press last handed to the handler and the widget it has reached.
  const QEvent* seen_ = nullptr;
  QPointer<QWidget> seenAt_;
  int seenKey_ = 0;
  Qt::KeyboardModifiers seenModifiers_;
  quint64 seenTime_ = 0;
};

void SetBorderIcons(QWidget* form, bool stayOnTop) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  const QString name = form->objectName();
  if (name == QLatin1String("ShowText")) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  } else if (name == QLatin1String("MultiMedia")) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
  }
  if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  form->setWindowFlags(flags);
}

// Puts the form on the main window's monitor when it is on another.
void MoveToMainMonitor(QWidget* form) {
  TMdiLink* mdi = MdiForm();
  if (!mdi || !mdi->window || !mdi->window->screen()) return;
  const QRect area = mdi->window->screen()->availableGeometry();
  if (area.contains(form->frameGeometry().center())) return;
  form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

void RunModal(QWidget* form) {
  KeyPreview preview(form);
  // Keys typed on while the dialog opens reach it once it has the keyboard.
  const QPointer<QWidget> dialog(form);
  Platform::KeyHandOver handOver(
      [dialog]() -> QWindow* { return dialog ? dialog->windowHandle() : nullptr; });
  if (auto* dialog = qobject_cast<QDialog*>(form)) {
    dialog->exec();
    return;
  }
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!form->isVisible()) loop.quit();
  });
  poll.start(20);
  loop.exec();
}

}  // namespace

TForm::TForm(QWidget* parent) : QDialog(parent) {}

void TForm::FormKeyDown(int& key, int shiftState) {
  DefaultFormKeyDown(this, key, shiftState);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::AltModifier) state |= 2;
  if (modifiers & Qt::ControlModifier) state |= 4;
  return state;
}

void SetShowFormHooks(TShowFormHooks hooks) {
  showFormHooks = std::move(hooks);
}

bool IsModalForm() {
  return !modalForms.empty();
}

bool BringModalFormToFront() {
  while (!modalForms.empty() && !modalForms.back()) modalForms.pop_back();
  if (modalForms.empty()) return false;
  QWidget* top = modalForms.back();
  if (!top->isEnabled() || !top->isVisible()) return false;
  top->raise();
  top->activateWindow();
  return true;
}

void BringToFrontRtn(QTimer* timer) {
  if (timer) timer->stop();
  BringModalFormToFront();
  if (timer) {
    timer->setInterval(1000);
    timer->start();
  }
}

TBusyPointer::TBusyPointer() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}
TBusyPointer::~TBusyPointer() {
  QApplication::restoreOverrideCursor();
}

TControlsWait::TControlsWait(bool& working, std::initializer_list<QWidget*> controls) : working_(working) {
  working_ = true;
  for (QWidget* control : controls) {
    held_.emplace_back(control, control->isEnabled());
    control->setEnabled(false);
  }
}

TControlsWait::~TControlsWait() {
  for (const auto& [control, enabled] : held_) control->setEnabled(enabled);
  working_ = false;
}

namespace {

// In a parent that places its controls by hand (no layout) a list that grows
// pushes the controls right of it along by as much, so that it covers none;
// those wholly below it (a row of buttons under two lists) stay. True when
// it grew.
bool WidenHandPlaced(QAbstractItemView* view, int width) {
  QWidget* parent = view->parentWidget();
  const int grow = width - view->width();
  if (grow <= 0) return false;
  const QRect place = view->geometry();
  for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (sibling != view && !sibling->isWindow() && sibling->x() > place.right() &&
        sibling->y() <= place.bottom())
      sibling->move(sibling->x() + grow, sibling->y());
  }
  view->resize(width, view->height());
  return true;
}

// Where the page control will put its pages: it lays them out only once it
// is shown.
QRect PageArea(const QTabWidget* pages) {
  QStyleOptionTabWidgetFrame option;
  option.initFrom(pages);
  option.shape = pages->tabBar()->shape();
  option.lineWidth = pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages);
  const QSize bar = pages->tabBar()->sizeHint();
  option.tabBarSize = QSize(std::min(bar.width(), pages->width()), bar.height());
  return pages->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, pages);
}

// On a page, a group box or a panel placed by hand the list grows only into
// the room beside it: up to the holder's edge, less the margin it keeps on
// its left (at most 8 pixels), and short of a control right of it on its
// rows. The holder keeps its size, and a list that grew past it would be cut
// off and cover its neighbours.
void WidenWithinHolder(QAbstractItemView* view, int width) {
  const QWidget* holder = view->parentWidget();
  const QRect place = view->geometry();
  int limit = holder->width() - std::min(place.x(), 8);
  for (const QWidget* sibling : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (sibling != view && !sibling->isWindow() && !sibling->isHidden() && sibling->x() > place.right() &&
        sibling->y() <= place.bottom() && sibling->geometry().bottom() >= place.y())
      limit = std::min(limit, sibling->x() - 6);
  }
  const int grown = std::min(width, limit - place.x());
  if (grown > view->width()) view->resize(grown, view->height());
}

// A form placed by hand that the work area cannot hold whole (a netbook's
// screen less its task bar): its controls move onto a page that scrolls
// inside the form, so that the buttons at its foot stay within reach rather
// than under the panel. Returns the form's new size (the page with its
// scroll bars), or nothing when the form fits or arranges itself.
std::optional<QSize> ScrollWhenLargerThan(QWidget* form, QSize largest) {
  if (form->layout() != nullptr) return std::nullopt;
  const QRect controls = form->childrenRect();
  if (!controls.isValid()) return std::nullopt;
  const int margin = std::clamp(controls.left(), 10, 15);
  const QSize whole = form->size().expandedTo(
      QSize(controls.right() + 1 + std::max(controls.left(), 0), controls.bottom() + 1 + margin));
  if (whole.width() <= largest.width() && whole.height() <= largest.height()) return std::nullopt;
  auto* scroller = new QScrollArea(form);
  scroller->setObjectName(QStringLiteral("FormScroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  // The Tab order stays the form's own: the page scrolls to the control
  // that takes the focus.
  scroller->setFocusPolicy(Qt::NoFocus);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("FormPage"));
  page->resize(whole);
  for (QObject* child : form->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || control == scroller || control->isWindow()) continue;
    // A new parent hides a control; the ones the form shows show again.
    const bool hidden = control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->isHidden();
    control->setParent(page);
    control->setVisible(!hidden);
  }
  scroller->setWidget(page);
  // The form's own colour shows through.
  scroller->viewport()->setAutoFillBackground(false);
  page->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroller);
  const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return QSize(whole.width() + (whole.height() > largest.height() ? bar : 0),
               whole.height() + (whole.width() > largest.width() ? bar : 0));
}

// Makes the form at least as large as its contents need at the current
// font, never larger than the screen: its layout's preferred size (tab rows
// without scroll arrows, buttons with their whole captions), every list
// wide enough for its widest item, and the window wide enough for its
// title.
void FitFormToContents(QWidget* form) {
  if (form == nullptr) return;
  // A page takes its size only when the form is first shown: the lists
  // placed by hand on it are measured against the size it will have.
  if (QLayout* layout = form->layout()) layout->activate();
  for (QTabWidget* pages : form->findChildren<QTabWidget*>()) {
    const QSize area = PageArea(pages).size();
    for (int page = 0; page < pages->count(); ++page) {
      if (pages->widget(page)->layout() == nullptr) pages->widget(page)->resize(area);
    }
  }
  // A list shows its widest item whole: its width grows to the items' own.
  // Lists are taken left to right, so that one pushed along is measured
  // where it ends up.
  QList<QAbstractItemView*> views = form->findChildren<QAbstractItemView*>();
  std::stable_sort(views.begin(), views.end(), [form](const QWidget* a, const QWidget* b) {
    return a->mapTo(form, QPoint()).x() < b->mapTo(form, QPoint()).x();
  });
  bool pushed = false;
  for (QAbstractItemView* view : views) {
    if (view->isHidden() || view->model() == nullptr || view->model()->rowCount() == 0) continue;
    int items = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
      if (auto* header = view->findChild<QHeaderView*>();
          header != nullptr && header->isSectionHidden(column))
        continue;
      items += view->sizeHintForColumn(column);
    }
    const int needed = items + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() + 4;
    if (view->parentWidget() == form && form->layout() == nullptr) {
      pushed = WidenHandPlaced(view, std::min(needed, 900)) || pushed;
    } else if (view->parentWidget()->layout() == nullptr) {
      WidenWithinHolder(view, std::min(needed, 900));
    } else if (view->minimumWidth() < needed) {
      view->setMinimumWidth(std::min(needed, 900));
    }
  }
  QSize needed = form->size();
  // A form placed by hand keeps its margin right of the controls pushed along.
  if (pushed) {
    const QRect controls = form->childrenRect();
    if (controls.isValid()) needed.setWidth(std::max(needed.width(), controls.right() + 1 + controls.left()));
  }
  if (QLayout* layout = form->layout()) {
    layout->activate();
    needed = needed.expandedTo(layout->totalSizeHint());
  }
  // The title whole beside the frame's buttons.
  const int title = form->fontMetrics().horizontalAdvance(form->windowTitle()) + 160;
  needed.setWidth(std::max(needed.width(), title));
  // Never past the work area, the frame included.
  const QSize largest = LargestFormInside(form);
  if (const std::optional<QSize> scrolled = ScrollWhenLargerThan(form, largest)) needed = *scrolled;
  needed = needed.boundedTo(largest);
  if (needed == form->size()) return;
  // The size the common set-up keeps was measured before the form was laid
  // out and filled (a dialog with an owner has a stand-in 100 x 30 until
  // then): the fitted size is the one to keep.
  if (TMdiLink* mdi = MdiForm(); mdi != nullptr && mdi->FFixedSizeForm == form) {
    mdi->FFixedSizeWidth = needed.width();
    mdi->FFixedSizeHeight = needed.height();
  }
  form->resize(needed);
}

}  // namespace

int ExecForm(QDialog* form) {
  modalForms.emplace_back(form);
  RunModal(form);
  modalForms.pop_back();
  BringModalFormToFront();
  return form->result();
}

QWidget* ShowForm(QWidget* form) {
  TMdiLink* mdi = MdiForm();
  if (mdi) {
    if (showFormHooks.interruptAudio) showFormHooks.interruptAudio(QStringLiteral("VB.ShowForm"));
    if (showFormHooks.hideAllFloatingWindows)
      showFormHooks.hideAllFloatingWindows(QStringLiteral("VB.FormShow"));
  }
  QWidget* result = form;
  if (form) {
    ProgressFormVisible(false);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool dictionary = mdi && form == mdi->viewDictionaryForm;
    if (dictionary && form->isVisible()) {
      // Shown further down the call stack: it only comes forward; its own
      // modal loop is still running.
      form->raise();
      form->activateWindow();
    } else {
      SetBorderIcons(form, !mdi);
      FitFormToContents(form);
      MoveToMainMonitor(form);
      // The kept viewer counts among the modal forms as well, so that the
      // bring-to-front timer lifts it again above the text windows that a
      // note closed under it re-tiles.
      modalForms.emplace_back(form);
      RunModal(form);
      modalForms.pop_back();
      if (!dictionary) {
        delete form;
        result = nullptr;
        if (mdi) mdi->ClearCurrentModalControl();
      }
    }
    ProgressFormVisible(true);
    QApplication::restoreOverrideCursor();
  }
  if (mdi && showFormHooks.hideAllFloatingWindows)
    showFormHooks.hideAllFloatingWindows(QStringLiteral("VB.ShowForm"));
  if (!BringModalFormToFront() && mdi) mdi->BringFormToFront(0, false);
  return result;
}

void VBFormKeyDown(QAbstractButton* ok, QAbstractButton* cancel, QAbstractButton* help, int& key,
                   int shiftState) {
  if (shiftState != 0) {
    TMdiLink* mdi = MdiForm();
    if (mdi && mdi->FReady) mdi->FormKeyDown(key, shiftState);
    return;
  }
  QAbstractButton* target = nullptr;
  switch (key) {
    case 13:
      target = ok;
      break;
    case 27:
      target = cancel;
      break;
    case 112:
      target = help;
      break;
    default:
      return;
  }
  if (target && target->isEnabled()) {
    target->click();
    key = 0;
  }
}

bool DisableThemes(QWidget* window) {
  if (IsWine()) return true;
  return SysSetWindowTheme(window, false);
}
