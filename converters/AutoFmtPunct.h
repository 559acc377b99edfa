#pragma once
// Punctuation and footnote clean-up of note text: what every formatter runs
// on a line or paragraph once its verse links are built. Punctuation that
// stands apart from its word is closed up, quotation marks and ellipses are
// put right, blanks inside brackets and beside format codes go, punctuation
// that follows a footnote moves in front of it, and a lone zero becomes the
// letter O. Plain text in, text out; no state.

#include <QString>
#include <QStringList>

// The nine codes that open and close a stretch of note text, in the order
// the formatters try them: link, italics, and the rest.
const QStringList& PairedFormatCodes();

// Closes up punctuation, fixes quotation marks and brackets, merges
// adjacent verse links and takes the blank away after a code that opens a
// stretch. Runs FormatZeros first. The result has no trailing blanks.
QString FormatOrphans(const QString& text);

// A verse link followed by a blank (or a semicolon and a blank) and another
// link becomes one link of both passages: "\\#Ge 1:1\\ \\#Ge 1:3\\" gives
// "\\#Ge 1:1 Ge 1:3\\". A stretch of another kind before a link (a bold
// "\\Note:\\") is left apart. A "\\" with no "\\" before it in the text
// is taken as the end of a link (a line of a link that began above).
QString MergeAdjacentLinks(const QString& text);

// Moves the punctuation that follows a footnote ("{...}") in front of it:
// "the word{1}." becomes "the word.{1}". A dash after a footnote is glued
// to its brace.
QString FormatFootnotes(const QString& text);

// A "0" standing alone between blanks becomes the letter "O" ("see 0 Lord"),
// except the number of a "$$$" header.
QString FormatZeros(const QString& text);

// Shows the status of a long formatting step (a text of more than 30000
// characters) on the system tools dialog when it is open.
void StatusForLongText(const QString& text, const QString& status);
