#pragma once
// Links that leave the program: a tool bar button (or a library entry)
// whose hypertext names a web page or a document. Such a link is opened
// only when it is a web address (http, https) or an existing document
// that is no program or script, and only after the user agreed; anything
// else is refused with a message. Opening goes through the desktop's URL
// opener, never through a command line. GUI thread only.

#include <QString>
#include <QUrl>

enum class TOutsideLinkKind { Web, Document, Refused };

struct TOutsideLink {
  TOutsideLinkKind kind = TOutsideLinkKind::Refused;
  QUrl url;      // what would be opened
  QString shown; // the address or path as the question names it
};

// What a link text names. A document is looked for as LinkToDocument looks
// (a "?:" volume prefix, case-insensitive paths); it must be a file, not a
// folder, without execute permission and without the extension of a
// program, script, installer or launcher.
TOutsideLink ClassifyOutsideLink(const QString& text);

// True for a file name whose extension marks something that runs.
bool IsRunnableFileName(const QString& name);

// Asks whether to open the link and opens it when the user agrees; a
// refused link is reported. True when it was opened.
bool OpenOutsideLink(const QString& text);
