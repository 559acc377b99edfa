#pragma once
// The program services of the common unit that reach the desktop or the
// windows: documents and folders opened with the desktop, and the
// free-space label. (Its headless services are in core/Common.h, its form
// look in core/FormDefaults.h; what needs the module catalogue is in
// modules/Common.h and modules/CommonGui.h.) GUI thread only.

#include <QString>
#include <cstdint>

class TStaticText;

// The local path of a document link: a path beginning "?:" is looked for
// below the root of every mounted volume; names match ignoring case.
QString ResolveDocumentPath(const QString& path);
// Opens the document a DOC or WE link names with the program the desktop
// associates with it, once the reader agreed to (a Yes/No box). A relative
// path is taken from the module's folder (else the program folder); a path
// beginning "?:" is looked for below the root of every mounted volume. Only
// a document inside the module's folder or the program, shared or user data
// folder is opened, and never a program or script: anything else, and a
// missing file, is told in a box naming the file. The path is handed over
// as one file address; nothing in it is run as a command.
void LinkToDocument(const QString& path, const QString& moduleFolder = QString());
// Opens a folder, file or web address (http, https) with the desktop; other
// kinds of address are refused. An address nothing opened is told in a box.
void LinkToWindowsExplorer(const QString& path);

// caption + " " + the free MB of the path's volume + " MB" in the label;
// returns the MB.
int32_t ShowFreeSpace(TStaticText* label, const QString& caption, const QString& path);
