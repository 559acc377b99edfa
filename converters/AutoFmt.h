#pragma once
// The auto-formatter: the plain text of a note, as a user typed, pasted or
// scanned it, becomes the program's note markup in one fixed order of
// steps: cross-reference lines become braced links, the replacement list is
// applied, verse texts, headers and index lines get their layout, every
// paragraph is rewrapped with its references linked, punctuation and
// capitals are tidied and pronouns cased.
//
// `AutoFormat` formats the note being edited (the editor's Auto Format
// command); `AutoFormatNoteSet` formats every note of a note set (the system
// tool "Autoformat Noteset"). Steps that belong to other converters (the
// concise commentary, the sermon collection, HTML notes, quoted poetry, the
// weather diary, the interlinear note set) are reached through
// AutoFormatSteps(); a step not installed does nothing.
//
// Reads the catalogue, the engine and the note store and may ask the user:
// GUI thread only. No state is kept between calls.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"
#include "editor/BasicEd.h"

struct TAutoFormatSteps {
  std::function<bool(uint8_t noteType, TNotePtr module)> isConciseCommentary;
  std::function<void(QStringList& lines)> convertConciseCommentary;
  // The sermon collection before the paragraphs are formatted (its sermon
  // layout and verse numbers) and after (hyphens and scanning errors).
  std::function<void(QStringList& lines)> formatSermonBefore;
  std::function<void(QStringList& lines)> formatSermonAfter;
  std::function<bool(const QStringList& lines)> isHtml;
  std::function<void(QStringList& lines, QStringList& problems, TNotePtr associatedBible)> convertHtml;
  std::function<void(QStringList& lines)> createPoetryFormat;
  // The weather diary ("Diary"): True when it converted a report.
  std::function<bool(QStringList& lines)> formatWeather;
  std::function<bool(uint8_t noteType, TNotePtr module)> isInterlinear;
};
TAutoFormatSteps& AutoFormatSteps();

// Formats the lines of the work space (`Lines`) from row `Line` down (the
// rows above are set aside and kept as they are). `problems` is cleared and
// receives the problems found. False only when the note holds a footnote
// block followed by more text and the user declines to go on (question
// 321); the lines are then unchanged.
[[nodiscard]] bool AutoFormat(TWorkSpace& workSpace, QStringList& problems);

// Formats every note of the note set and writes back the notes that
// changed. Problems and notes that cannot be written are logged on the
// system tools dialog when it is open; a failed write ends the run. True
// when the last note formatted left problems; False when the note set or
// the Bible it names is not installed (a note set that names none is read
// against the default Bible).
bool AutoFormatNoteSet(const QString& noteSetAbbreviation);

// Warns (message 347) that references to the apocrypha cannot be linked
// when no apocrypha module is active (GetAssociatedApocrypha); once per run
// of the program.
void AutoFormatApocryphaCheck();
// The warning may come once more (a test's fresh start).
void ForgetApocryphaNotice();

// Registers the system tool "Autoformat Noteset", which formats the note
// set named in the tools dialog's source path box. The start calls it.
void InitialAutoFmt();

// The lines up to the last document flow control line move to `header`
// (every line when it is one of the last two, or there is none).
void HeaderExtract(QStringList& lines, QStringList& header);
// `lines` becomes `header` followed by `lines`.
void HeaderRestore(QStringList& lines, const QStringList& header);

// True when a footnote block ("{" lines after a blank line) is followed by
// more text; `firstFootnote` is the first footnote line.
bool CheckForImbeddedFootNotes(const QStringList& lines, QString& firstFootnote);
