#pragma once
// The display going away under the workstation: the X server ends or drops
// the connection. The toolkit then says so on its message channel and ends
// the process at once from inside the message loop (exit): no window
// closes, no question can be asked and the ordered shutdown never runs.
// The watch hears that message and, before the process ends, keeps what
// the ordered shutdown would have saved: the unsaved text of every editor
// for the next start (editor/EditRecovery.h), the note buffer, the desktop
// (with the reader's verse list, bookmarks and keyboard histories) and the
// catalogue. From then on boxes are written to the error output and no
// progress window opens, since no window can be shown. GUI thread only.

#include <QString>

// Installs the watch on the toolkit's messages; the program's start calls
// it once, before the main window exists.
void InstallDisplayLossWatch();

// True for the toolkit's message that the display connection is lost.
bool IsDisplayLostMessage(const QString& message);

// Keeps the work as described above; runs once per process, later calls do
// nothing. Each part is tried even when one before it failed.
void KeepWorkWhenTheDisplayIsLost();
