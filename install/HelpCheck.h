#pragma once
// The developer's checks behind the Test Help Messages dialog: the topics a
// tester marked as failed, kept in Help.Err in the user data folder, and the
// obsolete check, which reads the program's own source files for help topics
// and messages that nothing uses any more.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/Msgs.h"  // kHelpTopicCount

// The folder of the program's source files (the developer setting
// "HelpTestSourceFolder" of User.Ini); empty when it is not set.
QString HelpTestSourceFolder();
// True when the folder holds this program's sources (its top CMakeLists.txt
// and the message unit).
bool IsProgramSourceFolder(const QString& folder);

// Saves the failed topics' names as Help.Err, or deletes an older Help.Err
// when there are none. False when the file could not be written.
bool SaveDefectiveHelps(const QStringList& names);

// Names of help topics 1-149 whose lower-cased name occurs nowhere in the
// sources, then names of messages (all but 10, ControlCmdButtons) that occur
// nowhere as a whole word. The message unit, which holds the name tables, is
// not read. `progress` gets counts such as "12/149" while it works.
QStringList UnusedHelpAndMessageNames(const QString& sourceFolder,
                                      const std::function<void(const QString&)>& progress = {});
