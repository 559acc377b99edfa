#pragma once
// The concise whole-Bible commentary "_Dorvek": its source marks headings
// with asterisks and verse references as links. Before any other step of
// the auto-formatter its notes get bold headings and bold leading verse
// links, and references listed after a comma become braced links.
//
// ConvertDorvek and BlankLinePostion are text routines (any thread);
// IsDorvek reads the catalogue (GUI thread).

#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// True when the catalogue entry of that note type and module exists and its
// abbreviation is "_Dorvek" (ignoring case). The catalogue's cursor is kept.
bool IsDorvek(uint8_t noteType, TNotePtr module);

// Converts one note's lines in place:
// - a paragraph whose first line begins with "**" (or "*") becomes one bold
//   span "\!" ... "\!" without the asterisks, its lines trimmed; after one
//   asterisk the bold part ends before a footnote ("}\!" becomes "}", " {"
//   becomes "\! {"); a paragraph without a blank line after it is left;
// - a line that begins with a verse link ("\\#") after a blank line (or at
//   the top) has the link made bold;
// - "\\. " closes a link list as "\\} " and ", \\" opens one as ". {\\".
void ConvertDorvek(QStringList& lines);

// The index of the line before the first line, at or after start, that is
// blank after trimming; -1 when there is none.
int BlankLinePostion(const QStringList& lines, int start);
