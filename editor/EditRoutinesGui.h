#pragma once
// The note tools' routine that opens windows: following a link written in
// a module's text (the editor's double click; the library's titles and the
// tool bar's buttons through shell/HyperLinks.h). GUI thread only.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

class QWidget;
struct THyperTextTarget;

// Follows a hypertext link written in note `noteNumber` of the module
// (noteType, module), where Edit_HyperTextTarget (editor/EditRoutines.h)
// says it leads: lexicon entries, topics and notes open in a notes window,
// one verse in the default Bible, several in a cross-reference window
// (CurrentVerseList holds them); media links go to the media window or are
// played through the text windows' media services; a document link opens
// only as the text windows open one (LinkToDocument: an existing document
// of the module's or the program's folders, never a program or script, after
// asking), so nothing a link names is run. A picture link opens nothing.
// The media window is titled `caption` (the caller's title when empty).
// True when the link was handled, also when it was reported as faulty.
bool Edit_HyperText(const QString& text, uint8_t noteType, TNotePtr module, int32_t noteNumber,
                    QWidget* caller = nullptr, const QString& caption = QString());

// Opens what Edit_HyperTextTarget decided for a link written in the module
// (noteType, module), as Edit_HyperText does; for callers that open some
// kinds their own way first (the tool bar's buttons). False for no link.
bool OpenHyperTextTarget(const THyperTextTarget& target, uint8_t noteType, TNotePtr module, QWidget* caller,
                         const QString& caption = QString());
