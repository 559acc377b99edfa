#pragma once
// What the HTML import asks of the auto-formatter: linking the verse
// references of a paragraph, writing a passage as a link, tidying
// punctuation, the reader's replacement list and wrapping a paragraph.
// Until the auto-formatter's own routines stand, these do the plain part of
// the work: references stay as written, passages are linked as given, and
// paragraphs are wrapped at blanks.
//
// Pure text routines: any thread.

#include <QString>
#include <QStringList>

#include "core/QelTypes.h"

// The paragraph with its verse references linked for the Bible.
QString LinkVerses(const QString& text, TNotePtr associatedBible);

// The passage as the target of a link ("#" + passage); empty when it names
// none.
QString PassageLink(const QString& passage, TNotePtr associatedBible);

// Warns when no Apocrypha is installed for the references of a run.
void CheckApocrypha();

// The reader's replacement list of the user data folder, applied to the
// text.
void ApplyReplacementList(QStringList& lines);

// Punctuation closed up to its word.
QString TidyPunctuation(const QString& text);

// Appends the paragraph to `lines` wrapped at `width` characters: every
// line but the first begins with the continuation prefix, each line with
// `indent` blanks; blank runs are reduced and, with `linkVerses`, the
// references linked. False when one of the paired format codes ("\\", "\@",
// "\%", "\_", "\~", "\^", "\;", "\!", "\$") is unbalanced; `errorText` is
// then the code, " <<", the paragraph and ">>". The paragraph is wrapped
// either way.
bool WrapParagraph(const QString& paragraph, const QString& continuationPrefix, QStringList& lines, int indent,
                   bool linkVerses, TNotePtr associatedBible, int width, QString& errorText);
