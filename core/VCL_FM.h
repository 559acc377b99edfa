#pragma once
// One thin layer between the program and the toolkit's common dialogs: each
// routine disables the calling form while its dialog is open, passes the
// program's settings in and hands the answer back. GUI thread only.

#include <QString>

class QWidget;

// Disables the form (nullptr: nothing).
void DialogueBegin(QWidget* form);
// Brings the main window to the front and enables the form again.
void DialogueEnd(QWidget* form);

// Lets the user pick a folder, starting at `folder`; on confirmation the
// chosen folder is returned in it. The options (allow create, perform
// create, prompt) and the help context are accepted for the callers' sake.
[[nodiscard]] bool DialogueSelectDirectory(QWidget* form, QString& folder, int options = 0, int helpContext = 0);
