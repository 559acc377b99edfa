#pragma once
// Fixed-width fields and joining lists into one line and back.

#include <QString>
#include <QStringList>

// Blanks in front up to the width, then cut to the width keeping the first
// characters ("abcdef" at 3 is "abc").
QString PadL(const QString& text, int width);
// Blanks behind up to the width, then cut to the width.
QString PadR(const QString& text, int width);

// The lines joined with "\" between them; inside each line every "\" first
// becomes "/" and trailing blanks go. An empty list gives the empty string.
QString StringsToStr(const QStringList& list);
// Trims the text; when anything is left, appends to the list (which is not
// cleared) every piece up to each separator, empty pieces included, and the
// piece after the last separator.
void StrToStrings(const QString& text, QStringList& list, const QString& separator);
