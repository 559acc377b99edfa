#pragma once
// "Extract Footnotes From Noteset" (tool 23): the footnotes of every note of
// a note set (text between "{" and "}", running over line ends) collected
// into Footnote.Dat in the set's note control folder, one line each:
//
//   footnote text  place  [marker]
//
// The place is " note:line within the note/line within the merged text".
// Numbers in a footnote are padded to three digits. A footnote "{*...}"
// cites references and is sorted by a key made from them (title, the l.,
// c. and s./v./fr./ext./int. parts, a bracketed part and the reference);
// "{?...}" is kept with " ?" at its end. A reference footnote without any
// ":" is marked "*** ERROR-1", a plain footnote that holds a ":" "*** ERROR-2",
// and a line whose reference goes back within its group " ??? ". Malformed
// footnotes and cross references are logged. GUI thread only.

#include <QString>
#include <QStringList>
#include <functional>

// A run of one digit gets "00" in front of it, a run of two digits "0".
QString FixNumbers(const QString& text);
// Footnote markers such as "{A12}": at least four characters, the second
// A, E, K or L and the characters from the third to the second-last digits.
bool SkipFootnote(const QString& text);
// The sort key of a reference footnote's text (without its "{*"), ending in
// "$$" and the flags.
QString GetSortKey(const QString& text);
// Appends " ??? " to each line whose reference word goes back against the
// previous line of the same head (the text up to its second comma).
void FootNoteSortCheck(QStringList& lines);

// The sorted Footnote.Dat lines of merged note lines; problems go to `log`
// (text, level).
QStringList ExtractFootnotes(const QStringList& lines, const std::function<void(const QString&, int)>& log);

// Tool 23 on the note set named by the source path; False when the set is
// unknown or the file cannot be written.
[[nodiscard]] bool ExtractFootnotesFromNoteSet();

// Registers tool 23 with the tool catalogue.
void InitialBMExFtnt();
