#pragma once
// The note checker: verifies the markup of the text an editor holds (a note,
// a note-set source file or a dictionary index entry) and stops at the first
// error. The error is reported through the message catalogue (in a box when
// the check is interactive) and its place is left in the work space
// (SelStart, SelLength 2) for the editor to select.
//
// Per paragraph (its lines, trailing blanks removed, joined by one blank):
// balanced brackets and curly quotes, the nine paired format codes, the
// characters of Greek, Hebrew and Latin runs, punctuation inside tokens
// (while the orphan check is on), hypertext references and, when the
// English grammar preference is on, three English style checks. Over the
// whole text: numbered paragraphs one blank line apart, footnote markers
// used exactly twice, and odd runs of hyphens (reported, the check goes on).
//
// The notes module builder runs the same check without boxes through
// StrictEditorCheck. The unit keeps one state for the whole program: a check
// is not re-entrant. GUI thread only. Positions inside a paragraph count
// from 1; editor offsets count a line break as two characters.

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct TWorkSpace;

// The orphan-check state after a line: 0 when the line contains "\-" (a
// fixed-font block begins, whose tokens are not checked), 1 when it contains
// "\+" or "\=", otherwise the state unchanged.
uint8_t SetOrphanCheck(uint8_t state, const QString& line);

// What the checker uses of the layers above it; the program's start installs
// each. Left empty: tokens are not stripped of their marks, the English
// checks and the library tidying do not run.
struct TCheckHooks {
  // The tokenizer's splitter: the piece becomes its word.
  std::function<bool(QString& piece, QString& leading, QString& trailing, QChar open, QChar close)> stripper;
  // The English checks: an empty message when the text passes, else the
  // message and the 1-based position of the offending word.
  std::function<void(const QString& text, int& position, QString& message)> grammarCheck;
  std::function<void(const QString& text, int& position, QString& message)> anACheck;
  // Tidies a library outline text; True when a line changed.
  std::function<bool(QStringList& lines)> formatLibrary;
  // The English grammar check preference.
  std::function<bool()> englishGrammarCheck;
  // Closes the notes windows that show the note (a dictionary index entry
  // being checked or sorted is rewritten under them).
  std::function<void(uint8_t noteType, int32_t module, int32_t noteNumber)> closeNoteWindows;
};
TCheckHooks& CheckHooks();

// Checks the work space; True when no error was reported. The work space's
// SelStart says where the check begins; afterwards it holds the error's
// offset (SelLength 2), or the first "???" of the text, or its end. Lines
// keep their text but lose trailing blanks; a dictionary index is rewritten
// in its external form with "ERR==>" on each line it cannot resolve.
bool Edit_FormCheck(TWorkSpace& workSpace, bool interactive);

// Checks a note's lines from the top without boxes; errorText gets the
// message of the error found (empty when there is none). The engine's
// module selection is kept.
bool StrictEditorCheck(QStringList& lines, uint8_t noteType, int32_t module, QString& errorText);

// One paragraph spanning lines firstLine..lastLine: the editor offset of its
// first error, or -1.
int Edit_CheckParagraph(TWorkSpace& workSpace, const QString& paragraph, int firstLine, int lastLine);
// Footnote markers ("{a}": up to three lower-case letters or digits in
// braces) must occur exactly twice: the offset of the first fault, or -1.
int Edit_FormCheckFootNotes(TWorkSpace& workSpace);
// True when the first line is a dictionary index header; the notes windows
// showing that note are closed then (closeNoteWindows).
bool Edit_DictionaryCheck(const TWorkSpace& workSpace);
// Numbered paragraphs from fromLine on are separated by exactly one blank
// line (a "\+" line counts as one); True when an error was reported, with
// SelStart on the paragraph before the gap.
bool IsBrokenParagraph(int fromLine, TWorkSpace& workSpace);

// Reports one error: a one-character detail gets its code appended
// (" (#$" hex ")"). text receives the message.
void ErrorMessageRoutine(int messageId, const QString& detail, bool log, QString& text);
// The message of the last error reported.
QString LastCheckError();

// Editor offsets of a place: a paragraph position counted from firstLine;
// the last occurrence of code in lines firstLine..lastLine (-1 none); an
// unmatched opening or closing string in the paragraph, or the first of
// them from `position` (>= 0) on.
int Edit_FindErrorPosition(const TWorkSpace& workSpace, int position, int firstLine);
int Edit_FindHypertextErrorPosition(const TWorkSpace& workSpace, const QString& code, int firstLine,
                                    int lastLine);
int Edit_FormCheckFind(const TWorkSpace& workSpace, int firstLine, int lastLine, const QString& open,
                       const QString& close, int position);

// The catalogue entry is Bible text (module codes 20, 22, 23 and 24).
bool IsBibleModule(uint8_t noteType, int32_t module);
// ")" for "(", ">" for "<", "]" for "[", "}" for "{"; any other unchanged.
QChar ClosingBracket(QChar ch);
