#pragma once
// The interlinear note set ("_Interlinear"): one note per verse, one line per
// Hebrew (Old Testament) or Greek (New Testament) word. A line holds the
// word between "\^" codes (Greek "\~"), optionally behind one mark character
// glued to the opening code ("-\^", "+\^", "!\^", "@\^"), its English
// rendering and its Strong's numbers (the word number, then for a verb its
// parsing code). "$" glued to an English word marks it as supplied, "*" a
// tense-sensitive word, "\&" an empty line, lines beginning "»" list the
// meanings already used for the note's numbers, and a line "\&\&" ends the
// interlinear lines: below it stands the verse's literal translation.
//
// The editor's Auto Format runs AutoFormatInterlinear on a copy of such a
// note. The first run annotates (parsing texts, tense marks, meaning lines
// from the developer work folder's "Lex.Txt"); the next run removes the
// annotations, italicises supplied words, moves the numbers to the end of
// each line, composes the literal translation and lists the Strong's
// numbers of the verse's "_AV" text that the note leaves unused.
//
// Reads the catalogue, the note store and files: GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"
#include "editor/WordMoveBox.h"

// True when the module is the interlinear note set (the abbreviation
// "_Interlinear" in any case).
bool IsInterlinear(uint8_t noteType, TNotePtr module);

// Formats a note of the interlinear note set in place; `verse` is the
// note's absolute verse number (1-31102), Hebrew below 23146. A note with a
// "\&\&" line is finished: only its lines above it get the "the" marks and
// "\&" for blank lines. A note without any non-blank line stays as it is.
// Always True.
bool AutoFormatInterlinear(QStringList& lines, int32_t verse);

// True when the verse lies in an Aramaic passage (Ezra 4:8-6:18,
// Ezra 7:12-26, Jeremiah 10:11, Daniel 2:4-7:28).
bool IsAramaic(int32_t verse);

// ---- The steps, for the converter and the tests ----

// The line's number text: from its first digit over digits, blanks and "*"
// to the last digit, without the "*", left-padded with "0" to 4 characters
// (9 when longer than 4): "430" gives "0430", "430 8804*" "0430 8804".
// Empty when the line holds no digit.
QString AutoFormatInterlinearGetStrongsNumber(const QString& line);
// The count between the first "(" and the next ")" ("0001" without one),
// left-padded with "0" to 4 characters, and a blank.
QString AutoFormatInterlinearStrongsNumberCount(const QString& text);
// The renderings that the sorted lexicon list gives for a number text, the
// most frequent first, each behind its count, separated by "; " and broken
// into lines of at most 65 characters at a ";" (each further line begins
// "» "). A rendering too long to break gets "***Format Error for meaning of
// number " and the key. Empty when the lexicon has no entry.
QString AutoFormatInterlinearGetStrongsNumberMeaning(const QString& numberText, const QStringList& lexicon);
// The 1-based position in the text of the first Hebrew imperfect parsing
// code found (codes in their fixed order); 0 when none occurs.
int32_t AutoFormatInterlinearIsImperfect(const QString& text);
// Marks the first " the " of the line as supplied ("$the") when the line's
// Hebrew word carries no article: the prefix ":h" (Aramaic: the emphatic
// ending "\^a:").
QString AutoFormatInterlinearTagTheWord_THE(const QString& line, bool aramaic);
// "$word" becomes "\@word\@"; "a", "an", "oh" and "O" become italic "a",
// "an", "oh"; neighbouring italic spans are joined.
QString AutoFormatInterlinearItalics(const QString& line);
// Appends the line "»" and, for each number text of the note, its meaning
// line; for each verb's word number its renderings, one a line. Nothing
// when "Lex.Txt" cannot be read.
void AutoFormatInterlinearInsertMeanings(QStringList& lines);
// Cuts every line at its first "//", drops the "»" lines and empty lines.
void AutoFormatInterlinearRemoveMeanings(QStringList& lines);
// "=" and the character after it become that character as an italic
// Hebrew letter ("\@\^x\^\@").
void AutoFormatInterlinearAcrostic(QStringList& lines);

// ---- Word moving ------------------------------------------------------------
// While an interlinear note is edited (and in other texts while the reader's
// smart mouse move preference is on) a word is moved with two clicks: drag
// over a word, or click on a number (a number with its parsing code is taken
// whole), then left-click where it should go; with Ctrl held it is copied.
// The editor forwards its text box's mouse and key events to the routines
// below; one editor at a time. The pending word is kept as offsets into the
// box's text (lines joined by CR LF), both -1 when none is pending.

extern int32_t InterlinearSelStart;
extern int32_t InterlinearSelEnd;
// The caret offset at the last mouse-down: the editor stores it before it
// calls InterlinearMwpBoxMouseDown.
extern int32_t InterlinearMouseDownPos;

// A letter, an ASCII digit or one of \ @ % [ ] ( ) { } “ ”.
bool IsMouseMoveTokenCharacter(QChar ch);
// Two characters that stand for the italic code "\@" while word limits are
// found: the highest word character at or below U+FF00, twice.
QString ItalicCodePlaceholder();
// Forgets the pending word. (The editor clears its pop-ups' key state
// itself, EditorKeyDownStatus, display/Float.h.)
void InterlinearMwpBoxMouseClear();
// True (the key is used) when a word was pending; it is forgotten.
bool InterLinearMwpBoxKeyDown();
// True when the pending word was moved (or copied, `ctrl`) to
// InterlinearMouseDownPos.
bool InterlinearMwpBoxMouseDown(TWordMoveBox& box, TWordMoveButton button, bool interlinear, bool ctrl);
// True when a word is pending after the mouse-up: the box's selection, or
// the number around the caret.
bool InterlinearMwpBoxMouseUp(TWordMoveBox& box, TWordMoveButton button);
// The move itself: the pending word to `clickOffset`. False when the click
// fell inside the pending word (nothing moves); True otherwise, also when
// the place lies past the text's end (nothing changes then). The moved word
// goes to the clipboard as well.
bool InterLinearMwpBoxMousePasteText(TWordMoveBox& box, int32_t clickOffset, bool ctrl, bool interlinear);

// Installs the interlinear auto-format and word moving into the editor
// (InterlinearEditing, editor/WordMoveBox.h). The start calls it.
void InstallInterlinearEditing();
