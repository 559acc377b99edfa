#pragma once
// The window half of the system layer: what the program asks of its own
// windows through the window system. Windows are QWidgets; another
// program's windows cannot be seen from here, so the finders look only at
// this program's top-level windows.

#include <qnamespace.h>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

// Posts a key press and then its release (a Windows virtual-key code: 13
// Enter, 27 Escape, 33 to 40 the paging and arrow keys, 112 to 123 F1 to
// F12, letters and digits by their capitals), so the window handles the key
// after the current event. False when the window is null or the key has no
// equivalent.
bool SysSendKeyCodeLater(QWidget* window, int virtualKey);

// The Windows virtual-key code of a Qt key (the inverse of the keys above),
// 0 for a key without one.
int VirtualKeyOf(int qtKey);
// The same for a key pressed with modifiers, except that Ctrl+C (and
// Ctrl+Insert) and Ctrl+X give the control codes 3 and 24, on which the text
// controls copy.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a Windows virtual-key code (F1 to F12, letters, digits and
// the keys above), or 0.
int QtKeyOf(int virtualKey);

// Stops the window from drawing itself; EndUpdateEx lets it draw again and
// redraws it with all its children.
void BeginUpdateEx(QWidget* window);
void EndUpdateEx(QWidget* window);

// Raises and activates the window and gives it the keyboard focus. False
// for a null window.
bool SysBringWindowToTop(QWidget* window);

// The top-level window whose class name (its Qt class) and caption match;
// an empty class name or caption matches any. Null when there is none.
QWidget* SysFindWindow(const QString& className, const QString& caption);

struct TWindowListItem {
  QString className;  // at most 255 characters
  QString caption;    // at most 255 characters
  QWidget* window = nullptr;
};
using TWindowList = std::vector<TWindowListItem>;

// Every top-level window, one item per distinct (class name, caption).
void GetWindowList(TWindowList& list);

// With keepTheme False, gives the window the plain style without the
// desktop's theme; True on success or when the theme is kept.
bool SysSetWindowTheme(QWidget* window, bool keepTheme);

// The screen-reader query (action 70): 1 when an assistive technology is
// listening, else 0. Other actions are not answered: 0, reported under
// "SystemParametersInfo".
constexpr int SPI_GETSCREENREADER = 70;
int GetSystemParametersInfo(int action);

// The width of a vertical scroll bar in pixels.
int SysGetScrollBarWidth();

// The mouse position in screen coordinates.
QPoint SysGetCursorPos();

// ---- Window rectangles with their frames ---------------------------------------
// Windows places and reads a top-level window by its outer rectangle, frame
// included; on X11 the window manager draws the frame after the program has
// placed the window. These give the program the Windows view. A window
// inside another (an MDI sub-window) has no frame of its own here: its
// rectangle is its geometry in the parent.

// The frame around a top-level window as the window manager draws it: its
// own once it is framed, else the frame the program's windows got last
// (zeros while none has been framed).
QMargins SysGetWindowFrame(const QWidget* window);

// The window's outer rectangle (screen coordinates for a top-level window).
QRect SysGetWindowRect(const QWidget* window);

// Places the window so that its outer rectangle is `outer`. Before the
// window manager has framed a top-level window its frame stands in as
// SysGetWindowFrame gives it, and the window is placed again once its own
// frame is known (the window reads back `outer` meanwhile).
void SysSetWindowRect(QWidget* window, const QRect& outer);

// True while a placement by SysSetWindowRect still waits for the window
// manager's frame: size changes meanwhile are the program's own.
bool SysWindowPlacementPending(const QWidget* window);

// The display is lost: from now on each window's frame is the one it was
// last read with (the dead connection would read none, and a rectangle
// saved then would lose the title bar). For the program's last save only;
// false reads the frames again.
void SysKeepWindowFrames(bool keep = true);
