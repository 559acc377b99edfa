#pragma once
// The ordered shutdown. Every way out of the workstation ends in the main
// window's close, which stops its timers and runs PShutdown: the windows
// first (editors, text windows, the desktop saved), then the keyboard
// histories and shared lists, the engine, the catalogue (saved, or deleted
// when a rebuild was asked for), and last the units' final routines in the
// reverse order of their start.
//
// Every step is guarded: a step that raises is reported (the first failure
// in a box, every failure in the start-up log) and the steps after it still
// run, so a fault in one never costs the catalogue its save. GUI thread only.

#include <QString>
#include <vector>

#include "shell/Initial.h"

// The main window's share of the shutdown (its windows, lists and timers).
class TShutdownWindow {
 public:
  virtual ~TShutdownWindow() = default;
  // Closes the editors and the text windows, saves the desktop when the
  // window is laid out, started and the desktop is not locked, frees the
  // window's lists. Called once, first.
  virtual void ShutdownWindows() = 0;
};

// The main window installs its share while it exists (not owned).
void InstallShutdownWindow(TShutdownWindow* window);

// The steps of the shutdown, in order.
std::vector<TOrderedStep> PShutdownSteps();

// Runs them; nothing happens when the catalogue does not exist. False when
// a step failed (it has been reported).
bool PShutdown();

// The message of a failed shutdown step.
inline constexpr char kShutdownFailure[] = "FormClose: Error closing program, forced Shutdown in Progress";
