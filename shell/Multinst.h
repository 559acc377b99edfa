#pragma once
// The single-instance rule: one workstation per user data folder. A start
// finds an earlier one through the instance name (the running title
// followed by the user data folder), signals it to come to the front and ends; the first
// runs its handler (the main window: restore, raise, look for queued module
// archives). Applied in phase 1 as soon as UDPath is known and before
// anything in the user data folder is read or written, so that two starts
// at the same moment never work on one folder. The lock and the signal are
// platform/SingleInstance.h.

#include <QString>
#include <functional>

// The application title: "LumveraBible" during phase 1, then the running
// title.
extern QString ApplicationTitle;
// "Lumvera Bible Unicode": the title the program runs under, and the one
// the instance name is made of.
QString RunningTitle();

// RunningTitle() + UDPath, with nothing between them; UDPath as the folder
// it leads to when it exists (links and ".." resolved).
QString InstanceName();

enum class TInstanceRule {
  First,               // this start owns the user data folder
  SecondSignalled,     // another start owns it and confirmed the signal
  SecondNotAnswering,  // another start owns it but did not answer, or did not end (reported)
  LockUnusable,        // the lock is damaged beyond repair (reported)
};

// Computes the instance name and applies the rule (InitInstance). Anything
// but First ends the start without a main window; the two last have told
// the user why, naming the folder or the lock file.
TInstanceRule InitialMultInst();

// The lock test and the branch to BroadcastFocusMessage or DoFirstInstance.
TInstanceRule InitInstance();
// Starts answering later starts.
void DoFirstInstance();
// The later start's signal; waits a few seconds at most for the answer.
// When the first answers that it is ending, the later start waits for it
// to end (a minute at most) and goes on as the first.
TInstanceRule BroadcastFocusMessage();

// The first instance has begun its shutdown: a later start no longer
// brings it to the front (it would be lost with it) but waits for it to end.
void MultInstEnding();

// What the first instance does when signalled: the installed handler (the
// main window's), nothing while none is installed.
void NewWndProc();
void SetMultiInstanceHandler(std::function<void()> handler);

// Gives the lock up (the program body, after the message loop).
void FinalizeMultInst();
