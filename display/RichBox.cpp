#include "display/RichBox.h"

#include <QAccessible>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include "core/VBForms.h"
#include "core/WinSysGui.h"
#include "display/RichEdit.h"
#include "display/RichEditAccessible.h"

namespace {

QColor ToQColor(TColour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

TColour FromQColor(const QColor& colour) {
  return RgbColour(colour.red(), colour.green(), colour.blue());
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton) {
  TShiftState shift = static_cast<TShiftState>(ShiftStateOf(modifiers & ~Qt::KeypadModifier));
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return mbLeft;
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return std::nullopt;
  }
}

TCaretPosition PointerOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return TCaretPosition{p.x(), p.y(), -1};
}

const QString kSender = QStringLiteral("TRichBox");

}  // namespace

TRichBox::TRichBox(QWidget* owner)
    : QAbstractScrollArea(owner), TRichBoxModel(qtMetrics, *this), owner_(owner) {
  InstallRichBoxAccessibility();
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  SetSelectionColours(FromQColor(palette().color(QPalette::Highlight)),
                      FromQColor(palette().color(QPalette::HighlightedText)));
  paintTimer_.setSingleShot(true);
  connect(&paintTimer_, &QTimer::timeout, this, [this] { DebounceTimer(); });
  autoScrollTimer_.setSingleShot(true);
  connect(&autoScrollTimer_, &QTimer::timeout, this, [this] { AutoScrollStep(); });
  // The control scrolls by display lines itself: the bars only report what
  // the reader did, and a dragged thumb takes effect when it is released.
  QScrollBar* bar = verticalScrollBar();
  bar->setTracking(false);
  connect(bar, &QScrollBar::actionTriggered, this,
          [this, bar](int action) { ScrollBarAction(bar, action, false); });
  // Without tracking a dragged thumb reports no action, only its moves:
  // while it is dragged only the caption follows it.
  connect(bar, &QScrollBar::sliderMoved, this, [this](int position) { ScrollBarScroll(scTrack, position); });
  connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
    ScrollBarScroll(scPosition, bar->sliderPosition());
    ScrollBarScroll(scEndScroll, ScrollBarPosition());
  });
  extreme_.setTracking(false);
  extreme_.hide();
  connect(&extreme_, &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(&extreme_, action, true); });
  connect(&extreme_, &QScrollBar::sliderMoved, this,
          [this](int position) { ScrollBarExtremeScroll(scTrack, position); });
  connect(&extreme_, &QScrollBar::sliderReleased, this,
          [this] { ScrollBarExtremeScroll(scPosition, extreme_.sliderPosition()); });
  if (owner != nullptr) resize(owner->size());
  ResizeCanvas();
}

void TRichBox::ScrollBarAction(QScrollBar* bar, int action, bool extreme) {
  std::optional<TScrollCode> code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      code = scLineDown;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      code = scLineUp;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = scPageDown;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = scPageUp;
      break;
    case QAbstractSlider::SliderToMinimum:
      code = scTop;
      break;
    case QAbstractSlider::SliderToMaximum:
      code = scBottom;
      break;
    default:
      break;
  }
  // The bar stays where the control put it until the control moves it.
  bar->setSliderPosition(bar->value());
  if (!code) return;
  if (extreme) {
    ScrollBarExtremeScroll(*code, bar->value());
  } else {
    ScrollBarScroll(*code, bar->value());
  }
}

TRichBox::~TRichBox() {
  // The model must not reach this window once its parts are gone.
  if (IsRichBoxExists(this)) DestroyControl();
  EndCanvas();
}

QImage TRichBox::RenderToImage() {
  // Asked for from inside a paint (of this control or another), the image
  // is the canvas as it stands: the paint under way owns the canvas and the
  // layout until it returns.
  if (!IsAnyPaintInProgress()) {
    PaintRichBoxNow();
    EndCanvas();
  }
  QImage image = canvas_.copy();
  if (caretShown_ && !image.isNull()) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(caret_, Qt::white);
  }
  return image;
}

// ---- Qt events ---------------------------------------------------------------

void TRichBox::paintEvent(QPaintEvent* event) {
  EndCanvas();
  QPainter p(viewport());
  p.drawImage(event->rect().topLeft(), canvas_, event->rect());
  if (IsCaretDrawn()) {
    // A solid caret inverts what it covers, as a system caret does.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(caret_, Qt::white);
  }
}

void TRichBox::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && caretShown_) viewport()->update(caret_);
}

// A control places its caret again whenever it paints without one, also in
// a window that is not active (laid out anew when another window opens and
// the windows are tiled). The reader has one caret, where the keys go: a
// control in a window that is not active does not draw its own.
bool TRichBox::IsCaretDrawn() const {
  return caretShown_ && isActiveWindow();
}

void TRichBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const bool newCanvas = ResizeCanvas();
  // A control laid out while hidden hears its size again as it is shown:
  // the lines made for that size stand (laying them out again would cost as
  // much as the first time, for every window of a desktop).
  if (IsTextBoxLoaded() && LaidOutClientSize() == QSize(ClientWidth(), ClientHeight())) {
    if (newCanvas) DebouncePaintMessages(QStringLiteral("TRichBox.Resize"));
    PlaceExtremeScrollBar();
    return;
  }
  ResizeRichBox();
  // The new layout cleared the canvas and dropped any paint the viewport's
  // own resize asked for.
  if (IsTextBoxLoaded()) DebouncePaintMessages(QStringLiteral("TRichBox.Resize"));
  PlaceExtremeScrollBar();
}

bool TRichBox::viewportEvent(QEvent* event) {
  // The viewport narrows and widens as the model shows and drops its scroll
  // bar; the canvas follows, and what is loaded is painted again.
  if (event->type() == QEvent::Resize) {
    ResizeCanvas();
    if (IsTextBoxLoaded()) DebouncePaintMessages(QStringLiteral("TRichBox.Resize"));
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TRichBox::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  HookRichBoxSetFocus(QStringLiteral("TRichBox.FocusIn"));
}

void TRichBox::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  HookRichBoxKillFocus();
}

void TRichBox::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // The model scrolls by display lines; the bars only report.
}

// ---- Keys and mouse ------------------------------------------------------------

bool TRichBox::event(QEvent* event) {
  // The window's short cuts (Alt+digit for an alternate version, say) take
  // their key before it reaches keyPressEvent; Qt asks the focus widget
  // first, so the control learns that a key came after Alt.
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Alt && key != Qt::Key_AltGr && key != Qt::Key_Meta) KeyTakenByShortCut();
  }
  return QAbstractScrollArea::event(event);
}

void TRichBox::keyPressEvent(QKeyEvent* event) {
  uint16_t key = static_cast<uint16_t>(VirtualKeyOf(event->key(), event->modifiers()));
  const TShiftState shift = ShiftOf(event->modifiers());
  if (key == 0) {
    event->ignore();
    return;
  }
  if (handlers_.keyDown) {
    handlers_.keyDown(key, shift);
  } else {
    HookKeyDown(kSender, key, shift);
  }
  event->setAccepted(key == 0);
}

void TRichBox::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  uint16_t key = static_cast<uint16_t>(VirtualKeyOf(event->key()));
  const TShiftState shift = ShiftOf(event->modifiers());
  if (key == 0) {
    event->ignore();
    return;
  }
  if (handlers_.keyUp) {
    handlers_.keyUp(key, shift);
  } else {
    HookKeyUp(kSender, key, shift);
  }
  event->accept();
}

bool TRichBox::focusNextPrevChild(bool /*next*/) {
  // Tab belongs to the window: the control moves no focus itself.
  return false;
}

void TRichBox::MouseButtonEvent(QMouseEvent* event, const TMouseButtonHandler& handler,
                                TMouseButtonHook hook) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  if (!button) return;
  TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
  if (event->type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
  if (handler) {
    handler(*button, shift, PointerOf(event));
  } else if (hook != nullptr) {
    (this->*hook)(kSender, *button, shift, PointerOf(event));
  }
}

void TRichBox::mousePressEvent(QMouseEvent* event) {
  MouseButtonEvent(event, handlers_.mouseDown, &TRichBoxModel::HookMouseDown);
}

void TRichBox::mouseMoveEvent(QMouseEvent* event) {
  const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
  if (handlers_.mouseMove) {
    handlers_.mouseMove(shift, PointerOf(event));
  } else {
    HookMouseMove(kSender, shift, PointerOf(event));
  }
}

void TRichBox::mouseReleaseEvent(QMouseEvent* event) {
  MouseButtonEvent(event, handlers_.mouseUp, &TRichBoxModel::HookMouseUp);
}

void TRichBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // Without a handler of its own a double click is one more press.
  if (handlers_.doubleClick) {
    MouseButtonEvent(event, handlers_.doubleClick, nullptr);
  } else {
    mousePressEvent(event);
  }
}

void TRichBox::AutoScrollStep() {
  // A release over a menu that opened during the drag (a right press, for
  // one) never reaches the control: without the left button the drag ends
  // here, as that release would have ended it, and the text stops.
  if (IsMouseDown() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    const TCaretPosition pointer{p.x(), p.y(), -1};
    // Straight to the control: the window's own release would take a
    // selection-less end for a click on a link.
    HookMouseUp(kSender, mbLeft, ShiftOf(QGuiApplication::keyboardModifiers()), pointer);
    return;
  }
  AutoScrollTimer();
}

void TRichBox::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  const TShiftState shift = ShiftOf(event->modifiers());
  const QPoint point = event->position().toPoint();
  bool handled = false;
  if (handlers_.wheel) {
    handlers_.wheel(shift, delta, point, handled);
  } else {
    HookMouseWheel(shift, delta, point, handled);
  }
  event->setAccepted(handled);
}

// ---- The canvas ----------------------------------------------------------------

QPainter& TRichBox::Canvas() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&canvas_);
    painterFontSet_ = false;
  }
  return *painter_;
}

void TRichBox::EndCanvas() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

bool TRichBox::ResizeCanvas() {
  const QSize size = viewport()->size().expandedTo(QSize(1, 1));
  if (canvas_.size() == size) return false;
  EndCanvas();
  canvas_ = QImage(size, QImage::Format_RGB32);
  canvas_.fill(ToQColor(Color()));
  return true;
}

// ---- TRichBoxView ----------------------------------------------------------------

int TRichBox::ClientWidth() const {
  return width();
}

int TRichBox::ClientHeight() const {
  return height();
}

int TRichBox::ScrollBarWidth() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TRichBox::FillRect(const QRect& rect, TColour colour) {
  if (canvas_.isNull() || rect.isEmpty()) return;
  Canvas().fillRect(rect, ToQColor(colour));
  viewport()->update(rect);
}

void TRichBox::DrawText(int x, int y, const QString& text, const TFontControl& font, TColour colour) {
  if (canvas_.isNull()) return;
  QPainter& p = Canvas();
  if (!painterFontSet_ || !IsSameFont(painterFont_, font)) {
    p.setFont(RichBoxFont(font));
    painterFont_ = font;
    painterFontSet_ = true;
    const QFontMetrics metrics = p.fontMetrics();
    painterAscent_ = metrics.ascent();
    painterHeight_ = metrics.height();
  }
  p.setPen(ToQColor(colour));
  // Drawn from the top-left corner of the token, strictly left to right.
  p.drawText(QPoint(x, y + painterAscent_), LeftToRightRun(text));
  viewport()->update(QRect(x, y, canvas_.width() - x, painterHeight_));
}

void TRichBox::StartPaintTimer(int milliseconds) {
  paintTimer_.start(milliseconds);
}

void TRichBox::StopPaintTimer() {
  paintTimer_.stop();
}

void TRichBox::ShowCaret(bool shown, const QRect& rect) {
  if (caretShown_) viewport()->update(caret_);
  caretShown_ = shown;
  if (shown) {
    caret_ = rect;
    viewport()->update(caret_);
  }
}

void TRichBox::ScrollBarShow(bool shown) {
  setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  PlaceExtremeScrollBar();
}

void TRichBox::PlaceExtremeScrollBar() {
  // Over the vertical bar, whose place stays reserved beside the text.
  if (extreme_.isHidden()) return;
  if (QWidget* container = verticalScrollBar()->parentWidget(); container != nullptr && container != this) {
    extreme_.setGeometry(container->geometry());
  } else {
    const int w = ScrollBarWidth();
    extreme_.setGeometry(width() - w, 0, w, height());
  }
  extreme_.raise();
}

void TRichBox::ExtremeScrollBarShow(bool shown, int minimum, int maximum) {
  if (!shown) {
    extreme_.hide();
    return;
  }
  {
    const QSignalBlocker quiet(&extreme_);
    extreme_.setRange(minimum, maximum);
    extreme_.setSingleStep(1);
    extreme_.setPageStep(10);
  }
  extreme_.show();
  PlaceExtremeScrollBar();
}

void TRichBox::ExtremeScrollBarSetPosition(int position) {
  const QSignalBlocker quiet(&extreme_);
  extreme_.setValue(position);
}

void TRichBox::ScrollBarSetLimits(int maximum, int pageStep, int singleStep) {
  QScrollBar* bar = verticalScrollBar();
  const QSignalBlocker quiet(bar);
  bar->setRange(0, maximum);
  bar->setPageStep(pageStep);
  bar->setSingleStep(singleStep);
}

void TRichBox::ScrollBarSetPosition(int position) {
  QScrollBar* bar = verticalScrollBar();
  const QSignalBlocker quiet(bar);
  bar->setValue(position);
}

void TRichBox::TakeFocus() {
  if (window() != nullptr) window()->raise();
  setFocus(Qt::OtherFocusReason);
}

QObject* TRichBox::ParentWindow() {
  return owner_.data();
}

void TRichBox::StartAutoScrollTimer(int milliseconds) {
  autoScrollTimer_.start(milliseconds);
}

void TRichBox::StopAutoScrollTimer() {
  autoScrollTimer_.stop();
}

void TRichBox::ReaderCaretMoved() {
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent event(this, ReaderText(*this).OffsetOf(CaretToSelStartAbsolute(Caret())));
  QAccessible::updateAccessibility(&event);
}

void TRichBox::ReaderSelectionChanged() {
  if (!QAccessible::isActive()) return;
  const TReaderText reader = ReaderText(*this);
  const int start = GetSelStart();
  QAccessibleTextSelectionEvent event(this, reader.OffsetOf(start),
                                      reader.OffsetOf(start + SelLengthVariable()));
  QAccessible::updateAccessibility(&event);
}

void TRichBox::ReaderTextChanged() {
  if (!QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent update(this, 0, QString(), ReaderText(*this).text);
  QAccessible::updateAccessibility(&update);
}

void TRichBox::ResizeParent(int width, int height) {
  QWidget* parent = parentWidget();
  if (parent == nullptr) {
    resize(width < 0 ? this->width() : width, height < 0 ? this->height() : height);
    return;
  }
  const QMargins margins = parent->contentsMargins();
  parent->resize(width < 0 ? parent->width() : width + margins.left() + margins.right(),
                 height < 0 ? parent->height() : height + margins.top() + margins.bottom());
  resize(parent->contentsRect().size());
}
