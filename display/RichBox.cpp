#include "display/RichBox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

namespace {

QColor ToQColor(TColour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

TColour FromQColor(const QColor& colour) { return RgbColour(colour.red(), colour.green(), colour.blue()); }

}  // namespace

TRichBox::TRichBox(QWidget* owner)
    : QAbstractScrollArea(owner), TRichBoxModel(qtMetrics, *this) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  SetSelectionColours(FromQColor(palette().color(QPalette::Highlight)),
                      FromQColor(palette().color(QPalette::HighlightedText)));
  paintTimer_.setSingleShot(true);
  connect(&paintTimer_, &QTimer::timeout, this, [this] { DebounceTimer(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int line) { PositionToLineNo(line); });
  if (owner != nullptr) resize(owner->size());
  ResizeCanvas();
}

TRichBox::~TRichBox() {
  // The model must not reach this window once its parts are gone.
  if (IsRichBoxExists(this)) DestroyControl();
  EndCanvas();
}

QImage TRichBox::RenderToImage() {
  PaintRichBoxNow();
  EndCanvas();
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
  if (caretShown_) {
    // A solid caret inverts what it covers, as a system caret does.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(caret_, Qt::white);
  }
}

void TRichBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ResizeCanvas();
  ResizeRichBox();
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
  // The model scrolls by display lines through the scroll bar's value.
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

void TRichBox::ResizeCanvas() {
  const QSize size = viewport()->size().expandedTo(QSize(1, 1));
  if (canvas_.size() == size) return;
  EndCanvas();
  canvas_ = QImage(size, QImage::Format_RGB32);
  canvas_.fill(ToQColor(Color()));
}

// ---- TRichBoxView ----------------------------------------------------------------

int TRichBox::ClientWidth() const { return width(); }

int TRichBox::ClientHeight() const { return height(); }

int TRichBox::ScrollBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void TRichBox::FillRect(const QRect& rect, TColour colour) {
  if (canvas_.isNull() || rect.isEmpty()) return;
  Canvas().fillRect(rect, ToQColor(colour));
  viewport()->update(rect);
}

void TRichBox::DrawText(int x, int y, const QString& text, const TFontControl& font,
                        TColour colour) {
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

void TRichBox::StartPaintTimer(int milliseconds) { paintTimer_.start(milliseconds); }

void TRichBox::StopPaintTimer() { paintTimer_.stop(); }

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
