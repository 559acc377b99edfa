#pragma once
// Window messages between the program's own windows, as Qt events. A
// "window" is any QObject that handles them (a form, a text control, a test
// object). A message carries its number and two parameters; a sent message
// also carries back the receiver's result, which stays 0 when nobody handles
// it (as a window that does not know a message answers 0).
//
// The program's own messages (WM_APP and above, up to 0xBFFF) travel as Qt
// event types of the same number, inside Qt's user range, so a receiver can
// switch on event->type(). Every other message number travels as the one
// event type SystemMessageEventType() with the number inside the event.
//
// Only the GUI thread posts, sends or receives.

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <optional>

namespace Platform {

// The standard message numbers the program sends or names.
constexpr unsigned kWmNull = 0x0000;
constexpr unsigned kWmSetRedraw = 0x000B;
constexpr unsigned kWmGetText = 0x000D;
constexpr unsigned kWmGetTextLength = 0x000E;
constexpr unsigned kWmFontChange = 0x001D;
constexpr unsigned kWmGetObject = 0x003D;
constexpr unsigned kEmGetSel = 0x00B0;
constexpr unsigned kEmSetSel = 0x00B1;
constexpr unsigned kEmScrollCaret = 0x00B7;
constexpr unsigned kEmLineIndex = 0x00BB;
constexpr unsigned kEmLineLength = 0x00C1;
constexpr unsigned kEmGetLine = 0x00C4;
constexpr unsigned kEmLineFromChar = 0x00C9;
constexpr unsigned kEmGetFirstVisibleLine = 0x00CE;
constexpr unsigned kEmPosFromChar = 0x00D6;
constexpr unsigned kEmCharFromPos = 0x00D7;
// The rich edit control's numbers of these three.
constexpr unsigned kEmScrollCaretRich = 0x0431;
constexpr unsigned kEmGetCharFormat = 0x043A;
constexpr unsigned kEmGetParaFormat = 0x043D;
constexpr unsigned kWmKeyDown = 0x0100;
constexpr unsigned kWmKeyUp = 0x0101;
constexpr unsigned kWmSysCommand = 0x0112;
constexpr unsigned kWmVScroll = 0x0115;
constexpr unsigned kWmApp = 0x8000;
constexpr unsigned kWmAppLast = 0xBFFF;

using MessageParam = intptr_t;

class MessageEvent : public QEvent {
 public:
  MessageEvent(unsigned message, MessageParam wParam, MessageParam lParam);
  unsigned message;
  MessageParam wParam;
  MessageParam lParam;
  MessageParam result = 0;  // set by the receiver of a sent message
};

// The event type a message number travels as.
QEvent::Type MessageEventType(unsigned message);
QEvent::Type SystemMessageEventType();

// Queues the message for the window; it is handled after the current event.
// False (nothing queued) when the window is null. A message queued for a
// window that is destroyed before it is handled is dropped.
[[nodiscard]] bool PostWindowMessage(QObject* window, unsigned message, MessageParam wParam,
                                     MessageParam lParam);

// Delivers the message at once and returns the receiver's result; nullopt
// when the window is null.
std::optional<MessageParam> SendWindowMessage(QObject* window, unsigned message, MessageParam wParam,
                                              MessageParam lParam);

}  // namespace Platform
