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

// Gives the print jobs what a printed sermon gains (SetSermonPrintExtras,
// display/PrintJob.h). The start calls it.
void InstallSermonPrintExtras();
