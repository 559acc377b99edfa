#pragma once
// The sermon collection: one preacher's sermons kept as the note set
// "_Sermonix_Sermons", with companion note sets it refers to: the hymnal
// "_Sermonix_Hymnal" (its hymns as topics, by hymn number) and
// "_Sermonix_SermonTexts" (verse notes listing the sermons preached on each
// verse). A stored sermon keeps only the references; printing it brings in
// what they name. A companion that is not installed, or a note it lacks,
// leaves the lines as they are.
//
// The routines read the catalogue and the note store: GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// True for the collection's own note set (the abbreviation compared as the
// catalogue compares them).
bool IsSermonixSermon(const QString& abbreviation);
// The same for a catalogue entry; False when there is none.
bool IsSermonixSermon(uint8_t noteType, TNotePtr module);

// Appends the text of every hymn the sermon names: a line holding
// "Sermonix_Hymnal" names a hymn by the number that ends its link
// ({\\See Sermonix_Hymnal “Title” 123\\}); text from " @@ " on is no part of
// it. A hymn the hymnal lacks is skipped.
void AppendHymnsToSermon(QStringList& lines);

// Replaces the reference line after each "\!For other sermons on this
// text:\!" line by the list of sermons on that verse (its note in
// "_Sermonix_SermonTexts" from the second line on, indented by three
// blanks). A reference the default Bible does not know, or a verse without
// a note, keeps its line.
void InsertOtherSermonInformationIntoSermon(QStringList& lines);

// ---- Clean-up of the scanned text (SermonixText.cpp) ------------------------
// A "*" written directly behind a replaced text marks it for proof-reading.
// The steps change nothing on an empty list.

// True when the first line holds "\$" (the formatter writes the title
// between two of them).
bool IsSermonixSermonFormatted(const QStringList& lines);

// Quotation marks and dashes (" ‘tis " and the like, "__" as "—"); then,
// unless the sermon is formatted and `force` is False, the fixed spelling
// table and the reader's hyphen list "Hypens.Lst" of the user data folder.
// Each hyphenated word of the text that the list does not hold yet is
// proposed in it as "~word \"word without hyphen\"": the "~" keeps the entry
// from acting until an editor removes it. An entry without a replacement is
// reported ("Missing replacement word for: ...") and not applied. Longer
// texts of the table act before shorter ones that begin them.
void FormatSermonixHyphens(QStringList& lines, bool force);

// Doubled punctuation of the scanner (",;" gives ";*" and so on) and
// italic codes around a single word removed, except on paragraph-number
// lines.
void FormatSermonixSermonsOCR(QStringList& lines);

// A hyphen before an opening quotation mark becomes a dash ("said - “Come"
// and "said -" at a line end before "“Come" both give "said —“Come"), in a
// sermon that is not formatted yet.
void FormatSermonixQuotes(QStringList& lines);

// ---- The sermon formatter (SermonixFormat.cpp) ----------------------------------
// A sermon as read from print (title; a "NO. " line and the header lines
// after it; the scripture text in quotation marks with its reference; the
// body with main points after blank lines; an exposition after a line
// beginning "EXPOSITION") comes into the collection's layout: "\$" title
// "\$", a proof-reading notice, the header in "\!" codes with its date
// behind "Delivered", the scripture text in bold codes with its reference in
// brackets, Roman-numbered main points, and the exposition heading with its
// passage and verse paragraphs in codes. A formatted sermon is left alone;
// a sermon without a number line, a quotation mark after it or the blank
// line that ends its scripture text gets only the hyphen step and loses the
// leading blanks of its lines. Reads the catalogue for the verse texts of
// "AV" (GUI thread).
void FormatSermonixSermon(QStringList& lines);
// "… Delivered at the Chapel, Elmfield, On Sunday Morning, May 1, 1870."
// becomes "… Delivered On Sunday Morning, May 1, 1870, at the Chapel,
// Elmfield." (the header inside its "\!" codes); "Newington " gains a full
// stop.
QString FormatSermonixSermonHeaderDate(const QString& header);
// The exposition heading (on none of the last two lines) and its verse
// paragraphs: "\Verse 12\" as "\12\", "\@12\@ text" as "\12\ \@ text", and
// "\@4\@ + Ps 23:4" filled in with the text of that verse in "AV".
void FormatSermonixSermonExposition(QStringList& lines);
// Roman numbers ("\\I.\\ ") in front of the main points: the first line
// after a blank line (lines 10 up to two before the exposition) whose text,
// with the next line's, holds a word of three or more capitals. Points
// beyond 150 get their number in digits.
void FormatSermonixSermonPoints(QStringList& lines);
// Exposition paragraphs after an empty line that begin "12." or "12, 13."
// get the number in bold codes.
void FormatSermonixSermonsVerseNumbers(QStringList& lines);
// The last line from line 1 on that begins "\$Exposition" or
// "\\Exposition" (ignoring case); the last line's index when none does.
int StartOfExposition(const QStringList& lines);
bool IsExposition(const QStringList& lines);

// ---- Hymns and links (Sermonix.cpp) ---------------------------------------------
// Fills in the hymnal's title of every hymn a line names (hymn n is line n
// of "Titles.Txt" in the hymnal's note folder; a number outside the titles
// appends " <<Hymn Number out of range.>>") and tidies the exposition
// heading and verse headings. True when the sermon names a hymn; False
// without a change when "Titles.Txt" cannot be read.
bool AddHymnTitlesToSermon(QStringList& lines);
// The number at the caret (a character offset of the editor's text)
// becomes a link to that sermon of the collection's "SermonixIndex.Txt"
// (searched near its number); a number from 10001 on makes the whole line
// the chain-reference entry of topic number - 10000 of
// "KeldarChainIndex.txt", with the note number in at least four digits.
// Anything else changes nothing.
void CreateSermonLink(QStringList& lines, int32_t caretOffset, int32_t noteNumber);

// Gives the print jobs what a printed sermon gains (SetSermonPrintExtras,
// display/PrintJob.h). The start calls it.
void InstallSermonPrintExtras();
