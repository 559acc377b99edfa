#pragma once
// Conversions between the program's 8-bit typewriter text (Windows-1252 with
// straight quotes, "--" and "...") and Unicode.

#include <QString>
#include <QStringList>

// Typographic characters back to their 8-bit ASCII forms; the C1 controls
// U+0080..U+009F are dropped; characters from U+00A0 up stay.
QString UnicodeToExtentedAnsi(const QString& text);
QStringList UnicodeToExtentedAnsi(const QStringList& list);

// The character the low character table gives for a code 0..159: the
// identity except TAB -> blank, apostrophe -> U+2019, grave -> U+2018 and
// 128..159 -> Windows-1252 (150 -> hyphen; undefined codes stay).
QChar LowCharacterTable(int code);
