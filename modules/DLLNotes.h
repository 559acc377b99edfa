#pragma once
// The note store: note files of header and body lines. Here so far: the
// header test that the note readers and the module compiler share.

#include <QString>

// True when the line is a note header: at least 5 characters, not beginning
// with a blank, U+001B or U+001C, and either its first five characters form
// an integer (digits and "-" only) or the whole line is "@@@@@". A line of 5
// or more characters that begins with none of the three but is no header is
// repaired in place: a blank is put in front of it (it becomes a body line)
// and the result is False. Shorter lines and lines beginning with one of the
// three are left alone.
bool IsHeader(QString& line);

// The first five characters of a line: a header's key.
QString GetHeader(const QString& line);
