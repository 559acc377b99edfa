#pragma once
// A request from outside to end the program (SIGTERM from a session or a
// script, SIGINT from a terminal, SIGHUP when the terminal goes away)
// arrives as a call on the GUI thread's event loop, so the program can shut
// down in order instead of dying mid-way. The signal handler itself only
// writes one byte to a pipe; everything else runs in the event loop.

#include <functional>

namespace Platform {

// Installs the handlers for SIGTERM, SIGINT and SIGHUP; `request` runs on
// the event loop for each signal received. Needs the application object.
// Installing again replaces the request, forgets a request heard before
// and sets the handlers again.
void InstallTerminationRequest(std::function<void()> request);

// True once a termination signal arrived (after InstallTerminationRequest):
// for the parts of the start that run before the event loop does, and for
// waits that must not outlast a request to end.
bool TerminationRequested();

// The request could not be carried out without losing what the user has
// not saved (the program reported why and stays): from here on the program
// runs as if none had come, until the next signal.
void ForgetTerminationRequest();

}  // namespace Platform
