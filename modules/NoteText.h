#pragma once
// Note text analysis: how the author's layout is carried by plain note
// lines (leading blanks, list markers, blank lines, quotation paragraphs,
// cross-reference lines and the layout codes "\-", "\+", "\=", "\&",
// "\break", "++++"), read by the note checks, the notes module builder, the
// text formatter and note printing.
//
// Lines are a note's body lines; a line's first character is its lead
// character (normally the body blank) and is not counted as indentation.
// Line indexes count from 0.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

// The verse lists attached to a note's lines, one per line, in step with
// them. The passes below that take one keep it in step: a removed line's
// list goes with it, an inserted line gets an empty one, and lines joined
// into one join their lists (ConcatenateVerseList). A shorter vector is
// first filled up with empty lists.
using TLineVerseLists = std::vector<TVerseListArray>;

// Paragraph kinds IsParagraph keeps while it walks a note.
enum TParagraphKind : uint8_t {
  pkBraces = 0,      // a paragraph whose first token is braced
  pkEqualBlock = 1,  // a line of a "\=" block, each line a paragraph of its own
  pkProse = 2,
  pkQuotation = 3,
  pkFixedBlock = 4,  // a line of a "\-" block
  pkCrossReferences = 5,
};

// The blanks directly after the first character (0 for lines shorter than
// two characters; all the rest when it is all blanks).
int LeadingSpaces(const QString& line);

// The last line of the paragraph that starts at `start`: the line before
// the first line from `start` on that is empty after trimming or is a
// document flow control line, but not before `start`; the last line when
// there is none.
int LastLineOfParagraph(const QStringList& lines, int start);

// A list marker: "•", "-", "(a)", digits and an alternating run of small
// letters and digits ending in ")" or "." ('1.', '12)', 'a.', '1a2.'; not
// '123.', 'A.', 'ab.'), or a Roman numeral "I." to "XII.".
bool NoteHangingIndentCheck(const QString& token);
// A list marker that ends in ")" or "." (it starts a hanging indent).
bool NoteHangingIndent(const QString& token, const QStringList& lines, int index);

// True when a quotation paragraph starts at `index`: its first token opens
// with "“", the paragraph holds one "“" and one "”", ends with "”", and the
// line before is absent, empty or "\+".
bool IsBlockQuoteParagraph(const QStringList& lines, int index);

// True when the line at `index` starts a new paragraph. `lineCount` is the
// number of lines of the current paragraph examined so far, this one
// included (1 for the first line of a walk; callers count from 1 again at
// each paragraph start). `state` carries the paragraph kind between calls;
// `stateBefore` is a copy of it taken before the call. `rightMargin` is the
// editor's right margin (the main window's setting, 70 by default): a last
// line shorter than it ends a paragraph of its own.
bool IsParagraph(const QStringList& lines, int lineCount, int index, uint8_t& state, uint8_t stateBefore,
                 int rightMargin = 70);

// Tidies a note text in place (what a note write does to the caller's
// lines): trailing blanks cut from every line, lines blank after that
// removed from the end, empty lines removed from the start, then a last and
// a first line that are "\+" (after trimming) removed.
void FormatDeleteExtraneousBlankLines(QStringList& lines, TLineVerseLists* verseLists = nullptr);

// The layout of the prose paragraph that starts at `index`, from the leading
// blanks of its first line (L) and of the next line (N, = L for the last
// line); differences below 2 count as none and an L above 10 makes N = L.
// 0: a block indented by L; 1: the first line starts `spaces` blanks further
// in than `indent`; 2: a hanging indent, the first line at `indent`, the rest
// `extraIndent` blanks further in. Measures in blanks (80 twips each in the
// display RTF).
int NoteFormatType(const QStringList& lines, int index, int& extraIndent, int& indent, int& spaces);

// Removes the footnote index entries: a line whose first token is "&&&" and
// the lines after it up to one whose first token is empty, ">>" or a
// document flow code (which stays). A line of an entry that begins with
// three blanks ends the entry unexpectedly: it stays, and the runaway marker
// is reported (SignalContinue) with `noteName` and its 1-based line number.
// Lines are trimmed at their end on the way. True when a remaining line does
// not begin with a blank (the caller then puts one in front of every line).
// Without any "&&&" the lines are left as they are.
bool FormatDeleteFootNoteIndexEntries(QStringList& lines, const QString& noteName,
                                      TLineVerseLists* verseLists = nullptr);

// Marks stretches of deeply indented lines (8 blanks or more) that follow an
// empty line as "\=" ... "\+" blocks, so that each line stays a display line
// of its own. Nothing changes in a text that holds "\=", "\-" or "\page".
// An empty line is added at the end.
void FormatTemporaryPoetryMode(QStringList& lines, TLineVerseLists* verseLists = nullptr);

// Joins runs of cross-reference lines (first non-blank character "#") into
// one line whose "#" stands at column 9; a line holding "*" takes nothing in.
void FormatCombineCrossReferences(QStringList& lines, TLineVerseLists* verseLists = nullptr);

// Tidies format codes and punctuation (21 fixed replacements), closes "# "
// and pulls orphan format codes onto the word before them. Lines shorter
// than four characters are left alone. Used by the notes module builder and the note import.
void FixOrphanFormatCodes(QString& line);
