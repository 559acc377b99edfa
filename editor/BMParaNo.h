#pragma once
// Numbered paragraphs of notes and book texts. An author marks a paragraph
// to be numbered by starting its first line with the token "$$"; numbering
// replaces every mark and every number already present by a running number
// in the note markup:
//
//   "\!\@" + number + "." + "\@\!" [+ "*"] + " " + paragraph text
//
// ("\!" small font, "\@" italics; the star is kept from the token it
// replaces). With the indent option the line starts with one more blank.
// Plain functions over string lists; no state.

#include <QString>
#include <QStringList>
#include <cstdint>

// The number of a paragraph-number token: "9999" when the text's first
// blank-separated token is "$$"; else, when the text holds "\!\@" and is
// nothing but digits once the characters \ ! @ . * are blanked and the ends
// trimmed, those digits; else empty. A whole numbered line with text after
// its number token gives empty; its first token gives the number.
QString IsParagraphNumber(const QString& text);

// True when any line, taken whole, is a paragraph-number token.
bool IsModuleContainParagraphNumbers(const QStringList& lines);

// Numbers every line whose first token is a paragraph-number token or a
// "$$" mark, continuing from `counter` (which ends at the last number
// given). The paragraph text keeps everything after the token, trimmed.
// True when any line was rewritten.
bool AddParagraphNumbers(QStringList& lines, int32_t& counter, bool indent);

// The "Number the Paragraphs of a Book" system tool: numbers the paragraphs
// of every note text file of a module with one counter running over all of
// them, indented, and saves each file that changed. `module` is the module's
// abbreviation (a note set the catalogue knows) or its folder; the note type
// is the catalogued module's, topics when it is not catalogued. What it did
// goes to the tool log. False when no note file was found.
bool CreateParagraphNumbers(const QString& module);
