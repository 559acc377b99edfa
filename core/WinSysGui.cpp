#include "core/WinSysGui.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "core/WinSys.h"

namespace {

struct KeyPair {
  int virtualKey;
  Qt::Key key;
};
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},       {13, Qt::Key_Return}, {16, Qt::Key_Shift},
    {17, Qt::Key_Control},  {18, Qt::Key_Alt},      {27, Qt::Key_Escape}, {32, Qt::Key_Space},
    {33, Qt::Key_PageUp},   {34, Qt::Key_PageDown}, {35, Qt::Key_End},    {36, Qt::Key_Home},
    {37, Qt::Key_Left},     {38, Qt::Key_Up},       {39, Qt::Key_Right},  {40, Qt::Key_Down},
    {45, Qt::Key_Insert},   {46, Qt::Key_Delete},   {93, Qt::Key_Menu},   {187, Qt::Key_Plus},
    {189, Qt::Key_Minus},
};

QString KeyText(int key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return QString(QChar(key).toLower());
  if (key == Qt::Key_Return) return QStringLiteral("\r");
  if (key == Qt::Key_Space) return QStringLiteral(" ");
  if (key == Qt::Key_Tab) return QStringLiteral("\t");
  return QString();
}

}  // namespace

int QtKeyOf(int virtualKey) {
  for (const KeyPair& pair : kKeys) {
    if (pair.virtualKey == virtualKey) return pair.key;
  }
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) return virtualKey;
  if (virtualKey >= 112 && virtualKey <= 123) return Qt::Key_F1 + (virtualKey - 112);
  return 0;
}

int VirtualKeyOf(int qtKey) {
  if (qtKey == Qt::Key_Enter) return 13;  // the keypad's Enter
  // Qt reports Shift+Tab as a key of its own; the program's keys know it as
  // Tab with Shift held, which the modifiers still carry.
  if (qtKey == Qt::Key_Backtab) return 9;
  for (const KeyPair& pair : kKeys) {
    if (pair.key == qtKey) return pair.virtualKey;
  }
  if ((qtKey >= '0' && qtKey <= '9') || (qtKey >= 'A' && qtKey <= 'Z')) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  return 0;
}

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::ControlModifier) {
    // Ctrl+Insert copies as Ctrl+C does in every edit control.
    if (qtKey == Qt::Key_C || qtKey == Qt::Key_Insert) return 3;
    if (qtKey == Qt::Key_X) return 24;
  }
  return VirtualKeyOf(qtKey);
}

bool SysSendKeyCodeLater(QWidget* window, int virtualKey) {
  const int key = QtKeyOf(virtualKey);
  if (!window || key == 0) return false;
  const QString text = KeyText(key);
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
  return true;
}

void BeginUpdateEx(QWidget* window) {
  if (window) window->setUpdatesEnabled(false);
}

void EndUpdateEx(QWidget* window) {
  if (!window) return;
  window->setUpdatesEnabled(true);
  window->update();
  for (QWidget* child : window->findChildren<QWidget*>()) child->update();
}

bool SysBringWindowToTop(QWidget* window) {
  if (!window) return false;
  window->raise();
  window->activateWindow();
  window->setFocus(Qt::OtherFocusReason);
  return true;
}

namespace {
QString ClassNameOf(const QWidget* window) {
  return QString::fromLatin1(window->metaObject()->className());
}
}  // namespace

QWidget* SysFindWindow(const QString& className, const QString& caption) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!className.isEmpty() && ClassNameOf(window) != className) continue;
    if (!caption.isEmpty() && window->windowTitle() != caption) continue;
    return window;
  }
  return nullptr;
}

void GetWindowList(TWindowList& list) {
  list.clear();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    TWindowListItem item{ClassNameOf(window).left(255), window->windowTitle().left(255), window};
    const bool known = std::any_of(list.begin(), list.end(), [&](const TWindowListItem& other) {
      return other.className == item.className && other.caption == item.caption;
    });
    if (!known) list.push_back(item);
  }
}

bool SysSetWindowTheme(QWidget* window, bool keepTheme) {
  if (keepTheme) return true;
  ClearError();
  // One plain style for every window that asks, kept until the program ends.
  static QPointer<QStyle> plain;
  if (!plain) {
    plain = QStyleFactory::create(QStringLiteral("Windows"));
    if (plain) plain->setParent(qApp);
  }
  if (!window || !plain) {
    SetLastSystemError(1, QStringLiteral("Incorrect function."));
    ProcessWindowsErrorMessage(QStringLiteral("SetWindowTheme"));
    return false;
  }
  window->setStyle(plain);
  return true;
}

int GetSystemParametersInfo(int action) {
  ClearError();
  if (action == SPI_GETSCREENREADER) return QAccessible::isActive() ? 1 : 0;
  SetLastSystemError(1, QStringLiteral("Incorrect function."));
  ProcessWindowsErrorMessage(QStringLiteral("SystemParametersInfo"));
  return 0;
}

int SysGetScrollBarWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QPoint SysGetCursorPos() {
  return QCursor::pos();
}

// ---- Window rectangles with their frames ---------------------------------------

namespace {

QMargins lastFrame;       // the frame the window manager drew last around one of our windows
bool framesKept = false;  // the display is gone: frames read now read as none

// Where a window keeps the frame it was last seen with.
constexpr char kKeptFrame[] = "qelKeptFrame";

// The window's own frame; zeros until it is shown and framed. Once the
// display is gone it is the frame the window last had: the connection
// answers no more, and the desktop saved then must still hold the places
// the reader saw, frame included, or each start would open the window a
// title bar lower.
QMargins OwnFrame(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (handle == nullptr || !window->isVisible()) return {};
  if (framesKept) return window->property(kKeptFrame).value<QMargins>();
  const QMargins frame = handle->frameMargins();
  if (!frame.isNull()) {
    lastFrame = frame;
    if (window->property(kKeptFrame).value<QMargins>() != frame)
      const_cast<QWidget*>(window)->setProperty(kKeptFrame, QVariant::fromValue(frame));
  }
  return frame;
}

// A placement that waits for the window manager's frame. It lives with its
// window and acts while a placement is pending: at each show and, while the
// window shows, every 50 ms for at most 10 s (a window manager may draw no
// frame at all).
class FramePlacement : public QObject {
 public:
  explicit FramePlacement(QWidget* window) : QObject(window), window_(window) {
    timer_.setInterval(kInterval);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fit(); });
    window->installEventFilter(this);
  }

  // The window's placement; null when it has none yet.
  static FramePlacement* Find(const QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* placement = dynamic_cast<FramePlacement*>(child)) return placement;
    }
    return nullptr;
  }
  static FramePlacement* Of(QWidget* window) {
    FramePlacement* placement = Find(window);
    return placement != nullptr ? placement : new FramePlacement(window);
  }

  bool Pending() const { return pending_; }
  QRect Outer() const { return outer_; }

  void Place(const QRect& outer) {
    outer_ = outer;
    pending_ = true;
    placed_ = QRect();
    ticks_ = 0;
    Fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || !pending_ || event->type() != QEvent::Show) return false;
    // Placed by other means while it was hidden: that placement stands.
    // (Once it shows, the window manager moves it as it frames it.)
    if (!placed_.isNull() && window_->geometry() != placed_) {
      pending_ = false;
      return false;
    }
    ticks_ = 0;
    QTimer::singleShot(0, this, [this] { Fit(); });
    return false;
  }

 private:
  static constexpr int kInterval = 50;
  static constexpr int kTicks = 200;

  void Fit() {
    if (!pending_) return;
    const QMargins own = OwnFrame(window_);
    const QRect client = outer_.marginsRemoved(own.isNull() ? lastFrame : own);
    if (window_->geometry() != client) window_->setGeometry(client);
    placed_ = client;
    if (!own.isNull() || (window_->isVisible() && ++ticks_ > kTicks)) {
      pending_ = false;
      timer_.stop();
    } else if (window_->isVisible()) {
      timer_.start();
    } else {
      timer_.stop();  // the next show goes on
    }
  }

  QWidget* window_;
  QTimer timer_;
  QRect outer_;
  QRect placed_;  // the client rectangle this placement gave the window
  bool pending_ = false;
  int ticks_ = 0;
};

}  // namespace

QMargins SysGetWindowFrame(const QWidget* window) {
  if (window == nullptr || !window->isWindow()) return {};
  const QMargins own = OwnFrame(window);
  return own.isNull() ? lastFrame : own;
}

QRect SysGetWindowRect(const QWidget* window) {
  if (window == nullptr) return {};
  if (!window->isWindow()) return window->geometry();
  if (const FramePlacement* placement = FramePlacement::Find(window);
      placement != nullptr && placement->Pending())
    return placement->Outer();
  return window->geometry().marginsAdded(OwnFrame(window));
}

void SysKeepWindowFrames(bool keep) {
  framesKept = keep;
}

bool SysWindowPlacementPending(const QWidget* window) {
  if (window == nullptr || !window->isWindow()) return false;
  const FramePlacement* placement = FramePlacement::Find(window);
  return placement != nullptr && placement->Pending();
}

void SysSetWindowRect(QWidget* window, const QRect& outer) {
  if (window == nullptr) return;
  if (!window->isWindow()) {
    window->setGeometry(outer);
    return;
  }
  FramePlacement::Of(window)->Place(outer);
}
