#pragma once
// Dictionary and library index notes. Here so far: the test that a note
// line is the header of an index note.

#include <QString>

// True when the line's first token, or its second when the first is "\.",
// is "$Index" (a dictionary) or, for IsIndex, also "$Library" (a library);
// compared ignoring case.
bool IsDictionary(const QString& line);
bool IsIndex(const QString& line);
