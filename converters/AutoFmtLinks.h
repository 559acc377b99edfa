#pragma once
// Steps of the auto-formatter that prepare a note's links before its
// paragraphs are formatted: cross-reference lines ("#" lines) become one
// braced link at the end of the line above, a commentary note's bare verse
// links gain its book and chapter, verse links are unwrapped so that the
// reference recognition can build them again uniformly, "v." and "chap."
// are expanded in commentary notes, the note set's replacement list
// (Replace.Lst) is applied, and the two topic index note sets get their
// chain-reference links. GUI thread only (catalogue and engine).

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// The "#" lines that follow a line become " {\\#...\\}" at its end; "#"
// lines at the top of a note become a braced link on a line of its own.
void FormatVerseLinks(QStringList& lines);

// In a commentary note on a verse, "\\#5\\" becomes "\\#Ge 1:5\\" and
// "\\#3:5\\" "\\#Ge 3:5\\" (the note's book and chapter in the note set's
// numbering); only the verse before a "-" is completed.
void AddBookAndChapterToNoteHyperlinks(QStringList& lines, TNotePtr module, int32_t noteNumber);

// Every "\\#" is deleted together with the first "\\" after it.
QString StripVerseHyperLinks(const QString& text);

// The commentary abbreviations of a note on verse `noteNumber`: "v. 5" and
// "chap. 3" gain the note's book (and chapter), an abbreviation before a
// link is dropped, and every verse link is unwrapped.
QString ExpandCommentaryReferences(const QString& text, int32_t noteNumber);

// Applies the note set's replacement list to the text: each line of
// Replace.Lst holds a search text and its replacement (first and second
// token; quoted tokens may hold blanks). The list is applied in sorted
// order; a search text that begins (ends) with a blank also matches at the
// start (end) of a line; a line whose replacement holds its search text is
// skipped. Plain files (note type 15) use the user data folder's list. The
// list file is only read.
QString ReplaceStrings(const QString& text, uint8_t noteType, TNotePtr moduleIndex);

// The topic index note sets "_ThemeIndex" and "_Themes": numbered lines
// become the titles of the chain index (the file named by the setting
// "ChainIndexFile") with a link to the entry. Other note sets: nothing.
void FormatTopicalIndex(QStringList& lines, const QString& abbreviation);
