#pragma once
// Verse annotations: the reader colours and styles words of Bible verses.
//
// Store: one notes module of the user data folder, "SysMrk" (its catalogue
// entry is made at the first start), keeps every Bible module's
// annotations. Its note of a verse (note number = absolute verse) holds one
// section per annotated module: a header line "&*& " + the module's
// abbreviation, then the annotated text of the verse as one line. A line is
// a header by its first four characters alone. In the stored line every
// "\cf" colour code is written U+FFFF "cf" (older notes used "~cf"); a
// module's section moves to the end of the note when it is written again.
//
// Display: while the engine builds a verse that has an annotation, it takes
// the annotation in place of the module's text (TVerseAnnotations,
// modules/DLLVTxt.h) and FormatMarkupVerseText drops what the display flags
// hide (Strong's groups, footnotes, variants) and marks the verse with
// " {*}".
//
// Editing: the annotation dialog works on the text in an internal form in
// which eight multi-character codes are single control characters, and
// MarkText puts a style or colour around a selection, closing it before
// and opening it again after every code inside, so that a colour never
// spans a Strong's group or a footnote brace.
//
// Positions in the editing routines are 1-based, as the algorithms count
// them; 0 means before the first character. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

inline const QString kAnnotationsModule = QStringLiteral("SysMrk");
inline const QString kAnnotationsTitle = QStringLiteral("System Annotated Text Control File");

// ---- The store ------------------------------------------------------------------------------

// The note pointer of the annotations module, or -1 when the catalogue has
// none.
TNotePtr AnnotationsModulePtr();
// True for the annotations module itself (kept out of module lists).
bool IsSystemMarkup(uint8_t noteType, TNotePtr notePtr);
// Bible modules only: True when the verse has an annotation for the
// module; `lines` (may be null) gets it. The current-module selection is
// kept.
bool IsMarkupOnText(uint8_t noteType, TNotePtr notePtr, int32_t verse, QStringList* lines);
// The module's section of the verse's note, its lines converted by
// ConvertMarkupToUnicode; True when it holds a line.
bool ReadAnnotatedText(uint8_t noteType, TNotePtr notePtr, int32_t verse, QStringList& lines);
// Replaces the module's section by the text joined into one line (an empty
// text removes it; the other modules' sections stay). The note store's
// result; False when the module or the annotations module is not found.
bool WriteAnnotatedText(uint8_t noteType, TNotePtr notePtr, int32_t verse, const QStringList& text);

// ---- Conversions ----------------------------------------------------------------------------

// Stored text as the display reads it: "~cf" -> U+FFFF "cf", and the
// Strong's marker U+FF44 after "\!<" and "\!(" (never doubled).
QString ConvertMarkupToUnicode(const QString& text);
void ConvertMarkupToUnicode(QStringList& lines);
// U+FFFF "cf" -> "\cf", and back.
QString ConvertAnnotatedTextToExternalRTFFormat(const QString& text);
QString ConvertAnnotatedTextToInternalRTFFormat(const QString& text);

// The annotated verse (its label, the lines, "||") for the display flags
// (bit 0 Strong's numbers, bit 1 footnotes, bit 2 variants) and the
// module's attributes (VrsAttr: 1 Strong's numbers, 8 footnotes, 16
// variants); the verse is marked " {*}" before its closing "||".
QString FormatMarkupText(const QString& text, int32_t attributes, uint8_t displayFlags);
// The same with the module's own attributes.
QString FormatMarkupVerseText(uint8_t noteType, TNotePtr notePtr, const QString& text, uint8_t displayFlags);

// ---- Editing --------------------------------------------------------------------------------

// The 29 annotation codes: 0..10 the styles (the order of the style list),
// 11..26 the colours "\cf1 " .. "\cf16 ", 27 "\cf17 " (the text colour), 28
// "\.".
QString AnnotationCode(int index);
constexpr int kAnnotationStyleCount = 11;
constexpr int kAnnotationColourCount = 16;

// The editing form and back: "\." U+0018, "{" U+0019, "}" U+001A,
// "\!<" U+FF44 U+001B, ">\!" U+001C, "\!(" U+FF44 U+001D, ")\!" U+001E,
// "\\II\\" U+001F.
QString ConvertToInternalFormat(const QString& text);
QString ConvertToExternalFormat(const QString& text);

// The length of the annotation code at the position, -1 when none.
int RtfCodeSize(const QString& text, int position);
// The position of the n-th shown character of an internal-form text.
int GetSelStart(const QString& text, int shown);
// The position of the next character after `position` that is text;
// length + 1 at the end.
int GetNextTextCharacter(const QString& text, int position);
int FindTextBeforeInsert(const QString& text, int from, int to);
// The position of the n-th character that is not a marker (U+FF40..U+FF44).
int AdjustInsertionPoint(const QString& text, int n);
// True inside a bold ("\\") or highlighted ("\_") run.
bool IsTextBolded(const QString& text, int position);

// The external-form text with the shown selection (start and length in
// shown characters, from 0) put in a style (style 0..10, colour -1) or a
// colour (colour 0..15).
QString MarkText(const QString& text, int selStart, int selLength, int style, int colour);

// ---- The engine's seam ----------------------------------------------------------------------

// Puts the annotations into the engine's verse building (the program's
// start does it).
void InstallAnnotations();
