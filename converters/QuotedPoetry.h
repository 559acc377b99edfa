#pragma once
// Quoted poetry: scanned and converted texts often quote a hymn or poem as a
// run of double-spaced lines between typographic quotation marks. Such a run
// becomes a poetry block of the note markup: a "\=" line, the verse lines
// indented by three blanks without the quotation marks, and a "\+" line.
//
// Pure text routines on a note's lines: any thread.

#include <QStringList>

// True for an index outside the list or a line that is blank after trimming.
bool IsLineBlank(const QStringList& lines, qsizetype index);

// Finds the quoted runs and rewrites the lines when there is at least one
// (every line is then right-trimmed); otherwise the lines stay as they are.
// A run starts at a line that begins (after blanks) with "“" and has blank
// lines before and after it; it goes on in pairs of a text line and a blank
// line and closes at a text line whose last token holds "”" with a blank
// line after it. A run broken by a missing or an extra blank line is no
// block.
void CreatePoetryFormat(QStringList& lines);

// Writes the block of lines first..last (its text lines; the blank lines
// between them are dropped) to the output: the blank line before it (the
// output's last line) becomes "\=", or "\=" is put first when the block
// starts the note; "\+" follows unless the block ends the note.
void FormatPoetry(const QStringList& lines, QStringList& output, qsizetype first, qsizetype last);
