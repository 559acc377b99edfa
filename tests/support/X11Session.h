#pragma once
// Helpers for tests that run on a real X server with a window manager
// (scripts/with-x11.sh; suites declared with qel_add_x11_test_suite). They
// drive the program with real X events (xdotool through the XTEST
// extension) and read what only a real display shows: stacking, the active
// window, frames and the clipboard. Every call keeps the Qt event loop
// turning while it waits, so the program under test can answer the X server
// (a clipboard read, for one, waits on the program that owns the selection).

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace X11 {

// True when the suite runs on an X server (QT_QPA_PLATFORM=xcb, DISPLAY set).
bool Available();

// Runs an outside program to its end, turning the event loop meanwhile.
// Returns its standard output; `ok` tells whether it ran and exited with 0.
QByteArray Run(const QString& program, const QStringList& arguments, bool* ok = nullptr,
               int timeoutMs = 20000);

// Turns the event loop until `done` answers true or `timeoutMs` has passed.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000);

// Real pointer and key events through the X server.
bool MoveTo(const QWidget* widget, QPoint local);
bool Click(const QWidget* widget, QPoint local, int button = 1);
// A click at a place of the screen (global coordinates): on a window
// manager's frame, for one.
bool ClickAt(QPoint global, int button = 1);
// The left button pressed at one place of the screen, moved in a few steps
// to another and released there (a frame edge dragged, for one).
bool DragAt(QPoint from, QPoint to);
bool DoubleClick(const QWidget* widget, QPoint local);
bool Key(const QString& keys);  // xdotool key names: "ctrl+c", "Return", "alt+F4"
bool TypeText(const QString& text);

// Window manager views of the screen. Window ids are the programs' own
// client windows (QWidget::winId()), not the frames around them.
QList<quint64> StackingOrder();  // bottom first
quint64 ActiveWindow();          // 0 when none
bool IsAbove(const QWidget* upper, const QWidget* lower);
// The frame the window manager draws around a top-level window: left, right,
// top, bottom in pixels (all 0 when it draws none or has not yet).
QList<int> FrameExtents(const QWidget* widget);
// The rectangle of the window with that frame, in screen coordinates, as
// the window manager has placed it; waits until the window is framed.
// Empty when it never is.
QRect FramedGeometry(const QWidget* widget);
// Asks the window manager to close the window as its title bar's close
// button does (_NET_CLOSE_WINDOW, through wmctrl).
bool CloseByWindowManager(const QWidget* widget);

// The clipboard as another program sees it (xclip), in one of its formats:
// "text/plain", "text/rtf", ...; empty when the owner offers nothing.
QByteArray Clipboard(const QString& target = QStringLiteral("UTF8_STRING"));

// A task bar for the length of a test: a dock window along the bottom edge
// of the screen that reserves its strip (_NET_WM_STRUT_PARTIAL), so that the
// window manager shrinks the work area by it, as a reader's desktop panel
// does. Ready() tells whether the work area has shrunk; the strip is given
// back when the panel goes.
class Panel {
 public:
  explicit Panel(int height);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;
  bool Ready() const { return ready_; }
  // The screen's work area as the window manager now gives it.
  static QRect WorkArea();

 private:
  QWidget* window_;
  bool ready_ = false;
};

}  // namespace X11

// Skips the current test when no X server is there (the suite started
// outside scripts/with-x11.sh).
#define QEL_REQUIRE_X11()                                                                  \
  do {                                                                                     \
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh"; \
  } while (0)
