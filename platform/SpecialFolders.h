#pragma once
// The system's special folders, named by their classic folder numbers, and
// the recycle bin. On Linux the folders are the XDG folders of the user:
//
//   0  desktop                     desktop folder (XDG_DESKTOP_DIR)
//   5  documents                   documents folder (XDG_DOCUMENTS_DIR)
//  20  fonts                       the user's font folder (~/.local/share/fonts)
//  23  all users' start-menu programs   the user's application entries
//                                  (~/.local/share/applications)
//  25  all users' desktop          the desktop folder (there is no common one)
//  26  application data            XDG data home (~/.local/share)
//  38  program files               /opt for the super-user, else XDG data home
//  40  the user's profile          the home folder
//  46  all users' documents        XDG data home: shared material lives there
//
// The Windows folder (36), its system folder (37) and the 32-bit program
// files (42) do not exist here and have no path. Every number can be set by
// the user: a string value named by the number (for example "5") under
// HKEY_CURRENT_USER "\Software\Qel\Folders" of the registry store replaces
// the answer above (an empty value removes the folder).

#include <QString>

namespace Platform {

// The folder key whose values override the answers above.
QString SpecialFolderOverrideKey();

// The folder's path without a trailing delimiter; empty when it has none.
QString SpecialFolderPath(int folderNumber);

// Moves a file or a folder (with its contents) to the user's trash
// (the freedesktop trash, so the desktop can restore it). True on success.
[[nodiscard]] bool MoveToRecycleBin(const QString& path);

}  // namespace Platform
