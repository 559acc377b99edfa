#include "platform/KeyHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <vector>

#include <xcb/xcb.h>

namespace Platform {

class KeyHandOver::Filter : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Filter(std::function<QWindow*()> dialog) : dialog_(std::move(dialog)) {
    auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    connection_ = x11->connection();
    qGuiApp->installNativeEventFilter(this);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { SendHeld(); });
  }
  ~Filter() override {
    if (connection_ != nullptr) qGuiApp->removeNativeEventFilter(this);
  }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7F;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    if ((event->response_type & 0x80) != 0) {
      // One of the keys sent again, back from the server: it goes through.
      if (inFlight_ > 0 && --inFlight_ == 0) SendHeld();
      return false;
    }
    if (held_.empty() && inFlight_ == 0 && (handedOver_ || Receiver() != nullptr)) {
      handedOver_ = handedOver_ || Receiver() == dialog_();
      return false;
    }
    held_.push_back(*reinterpret_cast<const xcb_key_press_event_t*>(event));
    SendHeld();
    return true;
  }

 private:
  // The window that takes the keys now: the dialog once it has the
  // keyboard, or a box opened over everything meanwhile; null while the
  // keyboard is still with a window the dialog blocks.
  QWindow* Receiver() const {
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus == nullptr) return nullptr;
    return focus == dialog_() || focus == QGuiApplication::modalWindow() ? focus : nullptr;
  }

  // The held keys to the receiver once there is one; those typed while they
  // travel wait behind them.
  void SendHeld() {
    QWindow* receiver = Receiver();
    if (held_.empty() || inFlight_ > 0 || receiver == nullptr) return;
    handedOver_ = handedOver_ || receiver == dialog_();
    const auto target = static_cast<xcb_window_t>(receiver->winId());
    for (xcb_key_press_event_t key : held_) {
      key.event = target;
      key.child = XCB_NONE;
      // No event mask: the server gives it to the window's own client.
      xcb_send_event(connection_, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
      ++inFlight_;
    }
    held_.clear();
    xcb_flush(connection_);
  }

  std::function<QWindow*()> dialog_;
  xcb_connection_t* connection_ = nullptr;
  std::vector<xcb_key_press_event_t> held_;
  int inFlight_ = 0;
  bool handedOver_ = false;
};

KeyHandOver::KeyHandOver(std::function<QWindow*()> dialog)
    : filter_(std::make_unique<Filter>(std::move(dialog))) {}

KeyHandOver::~KeyHandOver() = default;

}  // namespace Platform
