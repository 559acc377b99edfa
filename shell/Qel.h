#pragma once
// The program body of the workstation: the window system's stand-ins, phase
// 1 (InitialQEL), the single-instance rule, the main window and the message
// loop. main.cpp only calls RunWorkstation.

#include <functional>

class QApplication;
class QElapsedTimer;

// What the study dialogs answer in the text windows (a reference typed into
// a passage window opens Go to Passage); the start installs it with the
// window system's seams.
void InstallStudyCommands();

// The text editor: TB_Edit opens it, copied text goes to it while one is
// open, and the main window's close waits until its editors have closed,
// each asking about unsaved changes.
void InstallEditor();

// A request to end from outside (SIGTERM, SIGINT, SIGHUP) takes the ordered
// way out once the main window exists, also from inside a modal dialog or
// message box; before it exists the start ends, and install mode ends its
// run in order (install/InstallForm.h). The start installs it with the
// window system's seams.
void InstallOrderedEndOnRequest();

// The window system's seams the program's body installs before phase 1:
// the screen, the system clipboard, the boxes (unless nobody is at the
// screen), printing, the editor, the study commands, the hover pop-ups and
// the other services the windows call on.
void InstallWindowSystemSeams();

// Chooses the window system before the application object exists: on a
// Wayland session the program runs through the session's X11 server, where
// a program may place its own windows (the text windows move with the main
// window). A choice the user made (QT_QPA_PLATFORM) stands.
void ChooseWindowSystem();

// Runs the workstation; the process exit code. `sinceStart` was started when
// the process began (the ready report counts from it).
int QelMain(QApplication& app, const QElapsedTimer& sinceStart);

// What a caller adds to the executable's start; the workstation itself adds
// nothing. A probe of the tests installs fault hooks and watchers here.
struct TWorkstationStart {
  // Runs once the application object exists, before QelMain. Objects it
  // creates for the whole run are best parented to the application.
  std::function<void(QApplication&)> withApplication;
};

// The executable's whole run: the crash report first (so that nothing fails
// unrecorded), the start-up clock, the window system, the application
// object, then QelMain; the process exit code.
int RunWorkstation(int argc, char** argv, const TWorkstationStart& start = {});
