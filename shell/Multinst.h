#pragma once
// The single-instance rule: one workstation per user data folder. A second
// start finds the first through the instance name (the application title
// followed by UDPath), signals it to come to the front and ends; the first
// runs its handler (the main window: restore, raise, look for queued module
// archives). Applied by the program body after phase 1, because the name
// needs UDPath. The lock and the signal are platform/SingleInstance.h.

#include <QString>
#include <functional>

// The application title the program body sets before the rule is applied
// ("Lumvera Bible Unicode"), and during phase 1 ("LumveraBible").
extern QString ApplicationTitle;

// ApplicationTitle + UDPath, with nothing between them.
QString InstanceName();

// Computes the instance name and applies the rule (InitInstance). True when
// this is the first instance; False when another one runs under the name
// and has been signalled: the program then ends without a main window.
bool InitialMultInst();

// The lock test and the branch to BroadcastFocusMessage or DoFirstInstance.
bool InitInstance();
// Holds the lock and starts listening for later starts.
void DoFirstInstance();
// The second instance's signal; never waits for an answer beyond a few
// seconds.
void BroadcastFocusMessage();

// What the first instance does when signalled: the installed handler (the
// main window's), nothing while none is installed.
void NewWndProc();
void SetMultiInstanceHandler(std::function<void()> handler);

// Gives the lock up (the program body, after the message loop).
void FinalizeMultInst();
