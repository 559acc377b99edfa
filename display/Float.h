#pragma once
// Hover pop-ups. Resting the mouse on a hypertext item of a text window (a
// verse reference, a Strong's number, a footnote marker, a dictionary word,
// a Latin word ...) arms the hover timer; when it fires, a small frameless
// window opens at that spot and shows what the item points to (FloatExt.h
// decides what lies under the mouse and what the pop-up shows). A click on
// an item inside a pop-up opens another pop-up on top of it: the pop-ups
// form a stack, and a pop-up always closes before the one it was opened
// from.
//
// Pop-ups are tool windows without a frame that show without taking the
// focus and never grab the mouse or the keyboard: the reader goes on moving
// the mouse and typing in the text window. A click inside a pop-up gives it
// the focus (Esc then closes it, Ctrl+C copies).
//
// States: idle (timer off) -> armed (MouseMoveRtn found an item: the timer
// runs, the hand cursor shows) -> open (FloatTimerExpired pushed a pop-up;
// timer off) -> nested -> idle after CloseAllFloatingWindows. A mouse move
// that finds no item disarms the timer.
//
// InstallFloatingWindows puts the hover routines into the text windows'
// services (WindowServices.h); the program's start calls it. GUI thread
// only.

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "display/MwpCntrl.h"

class QMenu;
class QTimer;
class TMdiChild;
class TRichBox;
struct TFloatingSource;

class TFloatingWindow : public QWidget {
 public:
  // `owner` is the text window or pop-up the item was found in; the pop-up
  // stays above it.
  explicit TFloatingWindow(QWidget* owner);
  ~TFloatingWindow() override;

  TRichBox* MWPBox = nullptr;  // owned (a child widget)
  // The place of a picture: disabled and hidden unless the pop-up shows
  // one (the text control is hidden then).
  QWidget* Image = nullptr;  // owned (a child widget)
  TMwpCntrl MwpCntrl;
  int Index = -1;  // place in the stack, 0 the oldest
  // The item that opened the pop-up.
  uint8_t NoteType = ntUndefined;
  int32_t NotePtr = -1;
  int32_t NoteNmbr = -1;

  // The pop-up menu's commands: Copy puts the selection (or the whole text)
  // on the clipboard alone, Append adds it to what the clipboard holds. A
  // picture pop-up's Copy puts its picture there.
  void CopyClick();
  void AppendClick();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The keys a picture leaves (a click on it gives it the keyboard) are the
  // pop-up's, as those of its text control are: Esc closes it, F1 helps,
  // Ctrl+C copies the picture.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void KeyDown(uint16_t& key, TShiftState shift);
  void MouseMove(TShiftState shift, const TCaretPosition& pointer);
  void MouseUp(TMouseButton button, TShiftState shift, const TCaretPosition& pointer);
  QMenu* popup_ = nullptr;
};

// ---- Hovering ---------------------------------------------------------------------------

// A mouse move over a text window's control (delay 1000 ms) or the keyboard
// look-up (100 ms): stops a pending hover; arms the timer when the look-up
// is on, no shift key is held and an item lies at (x, y) of the control's
// viewport. `window` is the text window, or null for a pop-up's control
// (the window's note type, pointer and number are the pop-up's item's).
bool MouseMoveRtn(TRichBox& control, QWidget* window, TShiftState shift, int x, int y, uint8_t noteType,
                  int32_t notePtr, int32_t noteNmbr, int delay);
// A mouse move over a basic editor's text box (delay 1000 ms): stops a
// pending hover; arms the timer when the look-up is on, no shift key is
// held and the editor's classifiers (ClassifyEditorItem) find an item in
// `source`, which the editor fills from what lies under the mouse. `at` is
// the mouse point in `box`; the pop-up opens there. The editor owns the
// pop-ups, gets the keys back when the last one closes, and its font size
// (points) is the base of the pop-up's text size.
bool EditorMouseMoveRtn(QWidget& editor, QWidget& box, TShiftState shift, QPoint at,
                        const TFloatingSource& source, int32_t fontSize, int delay);
// Opens the pop-up for the armed item; nothing when the hover is not armed.
void FloatTimerExpired();
// Stops a pending hover and puts the cursor back.
void FloatTimerDisable();
// True while a hover is armed (the timer runs).
bool IsFloatTimerArmed();
// The armed hover's delay in milliseconds; 0 when none is armed.
int FloatTimerDelay();

// Closes every pop-up, newest first, and stops the hover.
void CloseAllFloatingWindows();
// Closes the pop-ups above `popup`, newest first (all of them for null).
void DeleteFloatingWindows(const TFloatingWindow* popup);
bool IsFloatingWindow();
int FloatingWindowCount();
// The pop-up at a place of the stack (0 the oldest), or null.
TFloatingWindow* FloatingWindowAt(int index);

// The editor's key-down flag: while set, the timer opens nothing.
bool EditorKeyDownStatus(bool flag);

// The keyboard look-up: Ctrl+Enter opens the pop-up for the item at the
// control's caret after 100 ms, with both look-up options on for the
// moment; the key is then used (0).
void KeyBoardFloatingWindow(TRichBox& control, QWidget* window, uint16_t& key, TShiftState shift,
                            uint8_t noteType, int32_t notePtr, int32_t noteNmbr);

// The pop-up's text size for a content factor (1, or 3 for original-language
// text): in projector mode factor x 2 x the floating window font size; else
// 6/10 of the pop-up owner's font size (a text window's, an editor's; the
// display text size without one),
// held between the floating window font size and twice that, times the
// factor.
int32_t GetFloatingWindowFontSize(int factor);
// A pop-up's width: in projector mode at least 60 % of the screen's width.
int SetWidth(int width);
// name + " " + (open pop-ups - 1), trimmed: the caption of a pop-up's lists.
QString FloatID(const QString& name);

// The main window's look-up options (both on without a main window).
bool FloatingLookupOn();
bool FloatingWordLookupOn();

// Where a pop-up of the size opens for the screen point: at the point,
// moved inside the main window by the margin where it would pass its right
// or bottom edge.
QPoint FloatingWindowPlace(const QPoint& at, const QSize& size);

// Puts the hover routines into the text windows' services.
void InstallFloatingWindows();
