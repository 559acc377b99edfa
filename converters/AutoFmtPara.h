#pragma once
// The paragraph formatter: one paragraph of note text, joined into a single
// line, becomes wrapped lines. It checks that the paired format codes are
// balanced, removes HTML-like tags, extra blanks, orphaned punctuation and
// blanks inside straight quotation marks, links verse references when asked,
// merges format codes that close and reopen around a blank, keeps
// footnotes, cross references and numbering markers from starting a line,
// and wraps to a width with an indent and a continuation prefix.
//
// The editor's Format command and the auto-formatter reach it through the
// editor's paragraph reflow (Edit_FormFmt); the HTML import calls it too.
// With linking on it reads the catalogue and the engine: GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// Wraps `paragraph` into lines of at most `width` characters (less the
// prefix; a longer word stands on a line of its own) and inserts them into
// `lines` from `insertIndex` on. Every line gets `indent` blanks in front;
// every line but the first also gets `continuationPrefix`. With
// `linkVerses` the references are linked against the associated Bible
// (HyperTextVerses, converters/AutoFmtRefs.h). False when a paired format
// code is unbalanced, with `errorText` the code, " <<", the paragraph and
// ">>"; the paragraph is wrapped either way.
[[nodiscard]] bool FormatParagraph(const QString& paragraph, const QString& continuationPrefix,
                                   QStringList& lines, int32_t indent, int32_t noteNumber,
                                   TNotePtr moduleIndex, uint8_t noteType, bool linkVerses,
                                   TNotePtr associatedBible, int32_t width, QString& errorText,
                                   qsizetype insertIndex);

// True when the code occurs an even number of times. The text is walked
// from backslash to backslash, moving on by the code's length each time.
bool CheckCode(const QString& text, const QString& code);
// Replaces every `first` + blank + `second` by one blank; True when any was.
bool DeleteDuplicateLineCodes(QString& text, const QString& first, const QString& second);
// Trimmed, with runs of blanks made one.
QString DeleteExtraBlanks(const QString& text);
// Deletes every "<" ... ">" span; a "<" without a later ">" stays.
QString DeleteInternetHyperlinks(const QString& text);
// With an even, non-zero number of straight double quotation marks: the
// blank just inside each pair goes (footnote levels counted apart).
QString FormatQuotes(const QString& text);
// Blanks at which no line may break (before a "#", a "{", a numbering
// marker) become U+0002; the wrapping turns them back.
void PreventLineBreaks(QString& text);
