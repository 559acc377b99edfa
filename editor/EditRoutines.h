#pragma once
// The note tools' text routines that the editor and its neighbours share:
// blanks in a line, the "$$" marks that prepare a text for paragraph
// numbering, loading a note or a text file for editing, and the markup
// clean-ups the editor runs before it saves (HTML codes to note codes, the
// common indent of a text). Headless: string lists in, string lists out;
// failures are reported through the message routines. GUI thread only (the
// note store and the catalogue are).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"
#include "editor/BasicEd.h"

// Removes trailing blanks and turns every run of blanks after the leading
// ones into one blank; the leading blanks stay. A text of blanks only (or
// an empty one) is left as it is.
void Edit_DeleteExtraneousSpaces(QString& text);

// The leading blanks of the text; empty for an empty text and for a text
// of blanks only.
QString Edit_StrIndent(const QString& text);

// Inserts a "$$" line before every paragraph of the lines that is to be
// numbered, walking up from the end of the text (or from its last "\="
// block) to the blank line at which `skipBlankLines` blank lines have been
// counted (the first blank line for 0 and 1). A paragraph is a line after
// a blank line, unless it begins "\!", or a line beginning with a capital or
// "\\" after a document flow control line. Nothing happens when the text
// already holds paragraph numbers.
void Edit_FormatParagraphNumbers(QStringList& lines, int32_t skipBlankLines);

// Fills `list` with a text file (isFile) or with one note for editing.
// A file that cannot be read is reported (message 94, with its name); a
// note is read by the note store, which reports its own failure; in a note
// every control character but CR and LF becomes "%", "***Possible Missing
// Codes" lines go and blank lines are tidied. Then, in both cases, a
// dictionary index is turned into its editable form and text tables into
// the editor's form. True when the file or note was read.
[[nodiscard]] bool Edit_FormLoadTextFile(QStringList& list, const QString& fileName, bool isFile,
                                         uint8_t noteType, TNotePtr module, int32_t noteNumber);

// Replaces HTML codes by note codes in every line holding "<": <i> and </i>
// italics, <b> bold, <u> underline, <h3> large font, <grk> Greek, <heb>
// Hebrew, <p> an empty line (the line is split), </p> nothing, <br>
// "\break", <ul> and <ol> an indented block "\=", </ul> and </ol> its end
// "\+". True when a line changed.
bool ReplaceHtmlCodesWithQELCodes(QStringList& lines);

// Removes the indent every non-empty line shares (the smallest number of
// leading blanks; nothing when a non-empty line has none).
void RemoveSpuriousIndent(QStringList& lines);

// ---- Paragraph reflow -------------------------------------------------------

// What the reflow needs of the units above the editor: the paragraph
// formatter itself, the library outline tidy-up, the sermon collection test
// and the editor's right margin. The program's start installs them; without
// a formatter Edit_FormFmt leaves the lines alone.
struct TParagraphReflowHooks {
  // Wraps one paragraph into `lines` at `insertIndex` (FormatParagraph,
  // converters/AutoFmtPara.h); False with `error` set for unbalanced codes.
  std::function<bool(const QString& paragraph, const QString& prefix, QStringList& lines,
                     qsizetype insertIndex, QString& error, int32_t width, TNotePtr associatedBible,
                     bool linkVerses, uint8_t noteType, TNotePtr module, int32_t noteNumber, int32_t indent)>
      formatParagraph;
  std::function<bool(QStringList& lines)> formatLibrary;
  std::function<bool(uint8_t noteType, TNotePtr module)> isSermon;
  std::function<int32_t()> rightMargin;
  // True when a line of a source file begins a verse (CheckVerse,
  // compiler/BMCheckVerses.h): a file's paragraph ends before it.
  std::function<bool(const QString& line)> isVerseStart;
};
TParagraphReflowHooks& ParagraphReflowHooks();

// Reflows the paragraph that begins at `startLine` of `lines` in place:
// its lines are joined (a word hyphenated at a line end is joined again),
// and wrapped to the editor's right margin with the paragraph's indent and
// the continuation indent its kind asks for (a braced paragraph, a block
// quotation, a hanging-indent list item). `paragraphKind` is the kind that
// holds before the start line (TParagraphKind). With `fromAutoFormat` the
// verse references are linked. A dictionary index is sorted instead.
// Unbalanced format codes are reported (message 159); the reflowed lines
// stay.
void Edit_FormFmt(const TWorkSpace& workSpace, QStringList& lines, int32_t startLine, uint8_t paragraphKind,
                  TNotePtr associatedBible, bool fromAutoFormat);

// ---- Following a link ---------------------------------------------------------

// Where a hypertext link written in a module's text leads. Edit_HyperText
// (editor/EditRoutinesGui.h) opens it.
enum class THyperTextAction : uint8_t {
  NotALink,    // the text does not parse as a link and holds no "#"
  Reported,    // a "#" reference that does not parse: told (message 100), nothing opened
  Nothing,     // a picture link: nothing is opened
  Note,        // a lexicon entry, topic or note: a notes window
  Passage,     // one verse: the default Bible at that verse
  VerseList,   // several verses: a cross-reference window
  MultiMedia,  // a media file: the media window
  Sound,       // a sound file: played
  Document,    // a document outside the program (a document or desktop link)
};

struct THyperTextTarget {
  THyperTextAction action = THyperTextAction::NotALink;
  QString text;                               // the link, trimmed
  THT item;                                   // the link as parsed
  TNotePtr module = kDefaultNotePtr;          // Note: the module the note is read from
  int32_t verse = 0;                          // Passage: the verse; VerseList: the verse the list is shown at
  TVerseListArray verses = EmptyVerseList();  // VerseList: the verses
  QString document;                           // Document: the file the link names
};

// Parses a link written in note `noteNumber` of the module (noteType,
// module) and says where it leads. A note link without a module of its own
// names one of the context's kind: the context module itself, else module
// 0. A list of verses is shown at the note's verse in a verse-notes set.
// A link that does not parse is reported (message 100, with the parser's
// text) when it holds "#"; otherwise it is no link.
THyperTextTarget Edit_HyperTextTarget(const QString& text, uint8_t noteType, TNotePtr module,
                                      int32_t noteNumber);
