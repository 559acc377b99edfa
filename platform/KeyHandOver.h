#pragma once
// Keys typed while a dialog opens. A reader who types into a window whose
// first key opens a dialog (a reference typed into a passage window opens Go
// to Passage) goes on typing before the window manager has given the dialog
// the keyboard. The X server sends those keys to the window that still has
// it, which the dialog's modality blocks, so they were lost. While a
// KeyHandOver lives and its dialog has not yet had the keyboard, every key
// the X server sends the program is held back; as soon as the dialog has the
// keyboard the held keys are sent to it again, in the order they were typed,
// ahead of any typed later.
//
// A hand-over may begin before its dialog is built, at the key that asks for
// it: on a slow machine the keys typed after that one may already have been
// read with it, and are then on their way to the window typed into. While
// the hand-over waits, those reach no window either: they are held with the
// others. The dialog is then best built once control is back in the event
// loop, so that they have all gone by.
//
// While one hand-over waits for its dialog, another begun meanwhile (the
// dialog's own, as it is shown) leaves the keys to it. Without an X11
// display it does nothing. GUI thread only.

#include <QWindow>
#include <functional>
#include <memory>

namespace Platform {

class KeyHandOver {
 public:
  // `dialog` gives the dialog's top-level window (null while it has none).
  explicit KeyHandOver(std::function<QWindow*()> dialog);
  ~KeyHandOver();
  KeyHandOver(const KeyHandOver&) = delete;
  KeyHandOver& operator=(const KeyHandOver&) = delete;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace Platform
