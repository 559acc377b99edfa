#pragma once
// Library outlines: a library module is a topic module whose index note
// lists the works it gives access to, one line per title, indented by
// blanks two to a level, each title optionally followed by a double
// backslash and a hypertext link. This unit reads such notes and builds the
// outline a library tree shows (shell/LibCtl.h). Headless.
//
// An outline line is the title preceded by one tab per level, the
// character U+001F, and the link (possibly empty). The first line is the
// module's title at level 0, without link.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The separator between a line's title and its link in a built outline.
constexpr QChar kOutlineLinkMark(0x001F);

// True when the first token of the note's first line (its second when the
// first is "\.") is "$Library", ignoring case.
bool IsLibrary(const QString& firstLine);

// Drops the first character of a line whose number of leading blanks is
// odd; any other line comes back unchanged.
QString FormatLibraryLine(const QString& line);
// When the first line is a library header, every other line through
// FormatLibraryLine; True when a line changed.
bool FormatLibrary(QStringList& lines);

// One line of a library note as NoteGet reads it (a body character first):
// its title, its link and its level (1 for a title without leading blanks).
// Empty for lines that are no outline lines: the header, and lines holding
// "\=" (unless as "\\=") or "\-".
struct TLibraryLine {
  QString title;
  QString link;
  int depth = 1;
};
std::optional<TLibraryLine> ParseLibraryLine(const QString& line);

// The outline of a library note. No line goes deeper than one level below
// the line before (the title line is level 0); lines without a title are
// skipped. Outside the system library a linked line is kept only when
// `installed` knows the module its link names (the link's second token).
// Empty headings are pruned.
QStringList BuildLibraryOutline(const QString& moduleTitle, const QStringList& noteLines, bool systemLibrary,
                                const std::function<bool(const QString& abbreviation)>& installed);

// Removes headings left without works: from the second-to-last line back
// to the second, a line without link goes when the next line has no link
// either and is not deeper. True when a line went. The first and last
// lines stay.
bool ShowLibraryPrune(QStringList& outline);

// The parts of an outline line.
int OutlineDepth(const QString& line);
QString OutlineTitle(const QString& line);
QString OutlineLink(const QString& line);
