#pragma once
// "Convert Ascii Noteset to Ansi" (tool 15): every note file of a note set
// gets typographic double quotes for its straight ones and the ellipsis
// character for written-out ellipses. A note whose straight quotes do not
// pair is left as it is, logged with its key and put on the editor's error
// list. Headless; the tool logs to the shown SystemTools. GUI thread only.

#include <QString>
#include <QStringList>
#include <functional>

// ". . ." becomes U+2026, the blanks on either side of an ellipsis go, and
// an ellipsis starting a line (after a line feed) keeps one blank in front.
QString ConvertDittoToUnicode(const QString& text);

// Takes the lines of the first note off the front of a note file's lines:
// the first line and the lines after it up to the next note header. Empty
// when the list is empty.
QStringList ExtractNote(QStringList& lines);

// The straight double quotes of one note become opening and closing quotes
// in turn; `count` grows by the number changed. False, with the note left
// alone, when their number is odd.
[[nodiscard]] bool TypographicQuotes(QStringList& note, int& count);

// One note file's lines converted note by note (quotes, then ellipses);
// `unmatched` is called with the key of each note whose quotes do not pair.
// The result has as many lines as the input.
QStringList ConvertNoteFileText(QStringList lines, int& count,
                                const std::function<void(const QString& key)>& unmatched);

// Tool 15 on the note set named by the source path. False when the set is
// unknown or compiled, its control file cannot be read, or any note file
// could not be read, converted whole or written; every note file is tried.
[[nodiscard]] bool ConvertToUniocde();

// Registers tool 15 with the tool catalogue.
void InitialBMAscii();
