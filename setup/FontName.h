#pragma once
// The full name of a TrueType font, as the font registry entries name it:
// the 'name' table's record for platform 3, language 0x0409 and name id 4
// (UTF-16 big-endian). All numbers in the file are big-endian.

#include <QString>

// Empty when the file cannot be read or has no such record.
QString GetTrueTypeFontName(const QString& file);
