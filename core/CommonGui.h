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
// Opens a document with the program the desktop associates with it. A path
// beginning "?:" is looked for below the root of every mounted volume. The
// path is handed over as one file address; nothing in it is run as a
// command. A missing file is ignored.
void LinkToDocument(const QString& path);
// Opens a folder, file or web address (http, https) with the desktop; other
// kinds of address are refused.
void LinkToWindowsExplorer(const QString& path);

// caption + " " + the free MB of the path's volume + " MB" in the label;
// returns the MB.
int32_t ShowFreeSpace(TStaticText* label, const QString& caption, const QString& path);
