#pragma once
// Following the hypertext links of tool bar buttons and library entries.
// A link names a picture, a passage or verse list, a note or lexicon entry
// (opened in text windows), or something outside the program: a web page
// or a document. An outside link is opened only when it is a web address
// (http, https) or an existing document that is no program or script, and
// only after the user agreed; anything else is refused with a message.
// Opening goes through the desktop's URL opener, never through a command
// line. GUI thread only.

#include <QString>
#include <QUrl>
#include <cstdint>

class QWidget;

enum class TOutsideLinkKind { Web, Document, Refused };

struct TOutsideLink {
  TOutsideLinkKind kind = TOutsideLinkKind::Refused;
  QUrl url;       // what would be opened
  QString shown;  // the address or path as the question names it
};

// What a link text names. A document is looked for as LinkToDocument looks
// (a "?:" volume prefix, case-insensitive paths); it must be a file, not a
// folder, without execute permission and without the extension of a
// program, script, installer or launcher.
TOutsideLink ClassifyOutsideLink(const QString& text);

// Asks whether to open the link and opens it when the user agrees; a
// refused link is reported. True when it was opened.
bool OpenOutsideLink(const QString& text);

// Where a document a followed link names may lie: anywhere (the links of
// the reader's own tool bar buttons), or only in the folder of the module
// whose link it is and the program's folders (a module's own links, which
// come with the module: LinkToDocument).
enum class TLinkedDocuments { Anywhere, ModuleFolders };

// Follows a link in the context of a module (a library's links name their
// works; a button's are read in the default Bible's). Where it leads is
// decided and opened as for a link in a note (Edit_HyperTextTarget,
// OpenHyperTextTarget in editor/): notes and lexicon entries, passages
// (one verse opens a passage window, several a cross-reference window) and
// media; a faulty "#" reference is told. Here a plain web address opens as
// OpenOutsideLink opens it, a picture link opens a picture window, and a
// document opens from the folders `documents` allows (anywhere: as
// OpenOutsideLink opens it). False when the link does not parse.
bool FollowHypertextLink(QWidget* caller, const QString& link, uint8_t noteType, int32_t module,
                         TLinkedDocuments documents = TLinkedDocuments::Anywhere);
