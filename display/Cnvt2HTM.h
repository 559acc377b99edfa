#pragma once
// Notes as HTML: the lines of one note in the notes markup become a small
// HTML document, and several such documents written to one file become one.
//
// The markup's two-character codes ("\\" bold, "\@" italic, "\%" underline,
// "\_" bold underline, "\;" italic, "\!" small, "\$" big bold) switch their
// style on and off; braces enclose small text; "\=" starts poetry, whose
// lines keep their indentation, and "\+" or "\-" ends it; an empty line ends
// a paragraph. The note's own text is escaped, so "<" and "&" in a note are
// text, and the tags always nest: a style switched off inside another closes
// the inner one and opens it again, and every line closes what it opened.

#include <QString>
#include <QStringList>

// Converts one note in place into "<html>" ... "</html>". Uses the current
// module selection for the book names of links (ExpandBookAbbreviations).
void ConvertToHtml(QStringList& lines);

// A poetry line with its leading blanks as "&nbsp;" and "<br>" in front; a
// line already holding "<br>" is unchanged.
QString FormatPoetryLine(const QString& line);

// Several converted notes in one file: every "</html>" followed by an
// "<html>" line goes, so that one document remains.
void DeleteHtmlHeaders(QStringList& lines);
