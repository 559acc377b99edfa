#pragma once
// Message pumping and the small 1-based string helpers much of the program
// relies on. (The modal form stack and the dialogs' key handler are the
// window half of this unit, in core/VBForms.h.)

#include <QString>

// When the main window exists and allows it, lets the event loop process
// pending events in 25 passes; otherwise does nothing. Long operations call
// it to keep the windows alive; handlers may run inside it. GUI thread only.
void Doevents();

// The number of passes one Doevents makes.
constexpr int kDoeventsPasses = 25;

// True while a long operation lets pending events run (Doevents, or a
// dialog's own pump that holds a TLongOperationPump): a handler running now
// runs in the middle of that operation, which is still on the stack and
// still uses the engine, its windows and its files. GUI thread only.
bool LongOperationPumping();

// Marks the events processed during its lifetime as processed by a long
// operation (see LongOperationPumping). Nests.
class TLongOperationPump {
 public:
  TLongOperationPump();
  ~TLongOperationPump();
  TLongOperationPump(const TLongOperationPump&) = delete;
  TLongOperationPump& operator=(const TLongOperationPump&) = delete;
};

// The character at the 1-based position; a blank below 1 or beyond the text.
QChar Character(const QString& text, int position);

// True when the 1-based position lies outside the text.
bool StringRangeCheck(const QString& text, int position);

// The text from the 1-based position to its end (all of it for positions
// below 1, empty beyond the end).
QString VBMid(const QString& text, int position);

// The last n characters; the whole text when n is not smaller than its
// length; empty for n of 0 or less.
QString VBRight(const QString& text, int n);

// n blanks (empty for n of 0 or less).
QString Space(int n);

// The current directory, with a trailing delimiter. The drive number (0 =
// the current drive) has no meaning on this system and is ignored.
QString CurDir(int drive = 0);
