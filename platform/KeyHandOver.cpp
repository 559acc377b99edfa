#include "platform/KeyHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <algorithm>
#include <vector>

#include <xcb/xcb.h>

namespace Platform {

class KeyHandOver::Filter : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Filter(std::function<QWindow*()> dialog) : dialog_(std::move(dialog)) {
    auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    // Two filters holding keys at once would each send theirs again in
    // their own order; the one that waits already holds every key.
    if (std::any_of(Live().begin(), Live().end(), [](const Filter* other) { return !other->handedOver_; }))
      return;
    connection_ = x11->connection();
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    Live().push_back(this);
    qGuiApp->installNativeEventFilter(this);
    qGuiApp->installEventFilter(this);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { SendHeld(); });
  }
  ~Filter() override {
    if (connection_ == nullptr) return;
    qGuiApp->removeNativeEventFilter(this);
    qGuiApp->removeEventFilter(this);
    std::erase(Live(), this);
  }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  // The keys as the X server sends them.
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
    Hold(*reinterpret_cast<const xcb_key_press_event_t*>(event));
    return true;
  }

  // The keys the program had read before the hand-over began, on their way
  // to a window other than the one that is to take them.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (handedOver_) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
      // Taken as the window's own key, so that no shortcut takes it before
      // it is held.
      if (Receiver() != nullptr) return false;
      event->accept();
      return true;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType() ||
        !event->spontaneous())
      return false;
    auto* window = static_cast<QWindow*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->nativeScanCode() == 0 || window == dialog_() || window == QGuiApplication::modalWindow())
      return false;
    Hold(NativeKey(*key));
    return true;
  }

 private:
  static std::vector<Filter*>& Live() {
    static std::vector<Filter*> live;
    return live;
  }

  // The window that takes the keys now: the dialog once it has the
  // keyboard, or a box opened over everything meanwhile; null while the
  // keyboard is still with a window the dialog blocks.
  QWindow* Receiver() const {
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus == nullptr) return nullptr;
    return focus == dialog_() || focus == QGuiApplication::modalWindow() ? focus : nullptr;
  }

  // A key as the X server sent it, rebuilt from what the program made of it.
  xcb_key_press_event_t NativeKey(const QKeyEvent& key) const {
    xcb_key_press_event_t native{};
    native.response_type = key.type() == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    native.detail = static_cast<xcb_keycode_t>(key.nativeScanCode());
    native.time = static_cast<xcb_timestamp_t>(key.timestamp());
    native.root = root_;
    native.state = static_cast<uint16_t>(key.nativeModifiers());
    native.same_screen = 1;
    return native;
  }

  void Hold(const xcb_key_press_event_t& key) {
    held_.push_back(key);
    SendHeld();
  }

  // The held keys to the receiver once there is one; those typed while they
  // travel wait behind them.
  void SendHeld() {
    QWindow* receiver = Receiver();
    if (inFlight_ > 0 || receiver == nullptr) return;
    handedOver_ = handedOver_ || receiver == dialog_();
    if (held_.empty()) return;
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
  xcb_window_t root_ = XCB_NONE;
  std::vector<xcb_key_press_event_t> held_;
  int inFlight_ = 0;
  bool handedOver_ = false;
};

KeyHandOver::KeyHandOver(std::function<QWindow*()> dialog)
    : filter_(std::make_unique<Filter>(std::move(dialog))) {}

KeyHandOver::~KeyHandOver() = default;

}  // namespace Platform
