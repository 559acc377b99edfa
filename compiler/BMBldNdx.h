#pragma once
// "CreateIndexEntriesFromList" (tool 21): every capitalised word of a
// paragraph of a book or commentary note set that is a key of the set's
// topic index list (Index.Dat in its note control folder, the first word of
// each line) gets an index entry line " &&& key - " at the end of that
// paragraph, unless the paragraph has one for it already. A paragraph that
// holds an index line gets none. The note files are changed in place. GUI
// thread only (the tool logs to the shown SystemTools).

#include <QString>
#include <QStringList>

// The position of `text` in the sorted list, or -1.
int IsInList(const QStringList& sortedList, const QString& text);
// A paragraph starts at a line that is a paragraph number (alone, as
// numbering writes it before the text) or, from the third line on, at a
// note header.
bool IsStartOfParagraph(const QStringList& lines, int index);
// Adds the entry lines to one note file's lines; True when a line was added.
bool ProcessNoteSet(QStringList& lines, const QStringList& sortedKeys);

// Tool 21 on the note set named by the source path; False when it names no
// module.
[[nodiscard]] bool InsertIndexEntriesFromListIntoNoteset();

// Registers tool 21 with the tool catalogue.
void InitialBMBldNdx();
