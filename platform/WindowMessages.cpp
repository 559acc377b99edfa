/*
 * Carries numbered messages between QObjects through Qt's event system. The message number is
 * mapped to an event type, then the event is either queued or delivered at once. Only delivery at
 * once can bring a result back to the caller.
 */
#include "platform/WindowMessages.h"

#include <QCoreApplication>

namespace Platform {

static_assert(kWmApp > QEvent::User && kWmAppLast < QEvent::MaxUser,
              "the program's messages must fit Qt's user event range");

MessageEvent::MessageEvent(unsigned message, MessageParam wParam, MessageParam lParam)
    : QEvent(MessageEventType(message)), message(message), wParam(wParam), lParam(lParam) {}

// Registered on the first call and kept, so sender and receiver compare the same type.
QEvent::Type SystemMessageEventType() {
  // Registered types are handed out from the top of the user range down, far
  // above the fixed numbers of the program's own messages.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QEvent::Type MessageEventType(unsigned message) {
  if (message >= kWmApp && message <= kWmAppLast) return static_cast<QEvent::Type>(message);
  return SystemMessageEventType();
}

bool PostWindowMessage(QObject* window, unsigned message, MessageParam wParam, MessageParam lParam) {
  if (!window) return false;
  // The event queue takes ownership of a posted event and deletes it, so it must come from the
  // heap.
  QCoreApplication::postEvent(window, new MessageEvent(message, wParam, lParam));
  return true;
}

std::optional<MessageParam> SendWindowMessage(QObject* window, unsigned message, MessageParam wParam,
                                              MessageParam lParam) {
  if (!window) return std::nullopt;
  MessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(window, &event);
  return event.result;
}

}  // namespace Platform
