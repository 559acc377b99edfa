#pragma once
// Finding the bookkeeping clients: the accounting folder (a folder holding
// client folders), the client folders in it and in the user data folder,
// and the years and months for which a client has book files. The
// selection dialog (BkSelectForm.h), the main window's menu and the backup
// dialog ask here. Headless (QtCore only), GUI thread.
//
// A client folder is an entry whose name ends in ".acc" holding a readable
// Books.Ttl; its title is the first line of Books.Ttl from column 3.

#include <QString>
#include <QStringList>

// The folder found by the last SetAccountingPath (trailing delimiter), or
// empty.
extern QString AccountingPath;
// Whether bookkeeping is offered: set from IsAccountingSystem when the main
// window is made.
extern bool BookkeepingEnabled;

// The folders the accounting folder is looked for from, in order (the user
// data folder is tried last). A setting; by default the user's home folder.
QStringList& AccountingStartFolders();

// From `start` upwards, the first folder holding an entry "*.acc" (trailing
// delimiter), or empty.
QString FindAccountingPath(const QString& start);
// AccountingPath := the first folder found from the start folders, then
// from the user data folder.
void SetAccountingPath();
// Adds the clients of `folder` (sorted by folder name) to the parallel
// lists, leaving out a client whose path and title are both listed already
// (ignoring case). A folder that cannot be read adds nothing.
void GetAccountClients(const QString& folder, QStringList& folders, QStringList& titles);
// Finds the accounting folder and tells whether it or the user data folder
// holds a client.
bool IsAccountingSystem();
// The text equals an entry of the list, ignoring case.
bool IsEntryExist(const QStringList& list, const QString& text);

// The four-digit years of the book files "Books??.???" of a client folder,
// newest first.
QStringList BookYears(const QString& clientFolder);
// The month names of the book files of one year, newest first.
QStringList BookMonths(const QString& clientFolder, const QString& year);
