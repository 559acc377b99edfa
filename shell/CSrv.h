#pragma once
// The automation object: the request interpreter (shell/FServer.h) offered
// on the user's session bus (platform/AutomationBus.h), with its window side
// on the main window. GUI thread only.

#include "shell/FServer.h"

// How often a waiting "OpenServer" looks again whether the reader's dialogs
// have closed.
inline constexpr int kServerWindowsRetryMs = 200;

// The interpreter's window side on the program's main window (MdiFormWindow):
// ready once it is laid out; "OpenServer" closes the text windows, hides the
// Quick Study panel and minimises the main window, once no modal dialog is
// up and no long operation runs (a text window's own dialog would go with
// its window); the last "CloseServer"
// brings it back and shuts the program down after the reply, and the last
// client leaving the bus without closing brings the windows back;
// "ShowPassage" restores the minimised windows and moves the reusable Bible
// window.
TServerWindows MainWindowServerWindows();

// Installs the window side and offers the interpreter on the session bus.
// Without a session bus, or with the name taken, the program serves no
// automation clients and goes on; False then.
bool InitialAutomationServer();
// Gives the bus name up and removes the window side.
void FinalAutomationServer();
