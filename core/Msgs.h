#pragma once
// The message catalogue: every text the user sees, by message id, from the
// message file of the user's language.

#include <QString>

// Appends a line break and the text to the clipboard and returns the text's
// display form: the text, a line break and " <" + installer text 31 + ">",
// with every "\n" written in the text (backslash, n) turned into a line
// break. Line breaks are "\n".
QString CopyMessageToClipboard(const QString& text);
