#pragma once
// The folder pickers of the directory routines (the window half of IoLib).
// GUI thread only.

#include <QString>

class QWidget;

// Lets the user pick a folder starting at `folder`; a chosen folder becomes
// the current directory. On cancel or any error the folder becomes empty.
// True when a folder was chosen.
bool DialogueBrowseDirectories(QWidget* owner, QString& folder);

// Starts at the folder or, when it is missing, at its nearest existing
// parent (NearestExistingFolder), which becomes the current directory; True
// when the user chose a folder, which is returned in `folder`.
[[nodiscard]] bool DialogueBrowseInstallDirectories(QString& folder, QWidget* owner);
