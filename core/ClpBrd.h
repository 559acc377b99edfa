#pragma once
// The one place through which the program puts text on the clipboard: plain
// text, or RTF, either replacing what is there or appended to what the
// program put there before. Plain appends and RTF appends do not mix: an
// append of the other kind empties the clipboard first. GUI thread only;
// the clipboard itself is platform/Clipboard.h's seam.

#include <QString>
#include <cstdint>

// Empties the clipboard and the RTF gathered so far and forgets what was
// appended; False when the clipboard could not be emptied.
bool ClipClr();

// Appends the text (nothing for an empty one) to the clipboard's text after
// an empty line, or sets it when the clipboard holds no text. Marker
// characters of the display are removed; with rightToLeft 1 the Hebrew vowel
// points too.
void ClipAppend(const QString& text, uint8_t rightToLeft);

// Appends an RTF document (nothing for an empty one): marker characters (and
// with rightToLeft 1 the Hebrew vowel points) are removed and characters
// above 127 written as RTF Unicode escapes. Several documents are merged into
// one group, joined by two "\par ".
void ClipAppendRTF(const QString& text, uint8_t rightToLeft);

// ClipClr, then ClipAppend only when clearing worked.
void ClipPutText(const QString& text, uint8_t rightToLeft);
// ClipClr, then ClipAppendRTF.
void ClipPutRTF(const QString& text, uint8_t rightToLeft);
// One copy in both forms, as a paste elsewhere chooses: ClipClr, then the
// plain text as ClipAppend and the RTF as ClipAppendRTF put them.
void ClipPutTextAndRTF(const QString& text, const QString& rtf, uint8_t rightToLeft);
// The clipboard's text, empty when it holds none.
QString ClipGetText();

// The text without the Hebrew vowel points U+05B0..U+05BC.
QString FormatHebrewForClipBoard(const QString& text);
QString FormatRightToLeftText(const QString& text);

// Unit start and end: nothing gathered, nothing appended.
void InitialClpBrd();
void FinalClpBrd();
