#pragma once
// Note conversion to display RTF: a note's lines become paragraphs of the
// display RTF the text control, the clipboard and printing take. Prose lines
// are joined into paragraphs with their indents chosen from the leading
// blanks and list markers; "\-" (fixed font) and "\=" stretches and notes
// shown without word wrap go line by line. Each paragraph is then handed to
// the note hypertext conversion (NoteFmt), which expands the remaining
// markup codes through the markup table.
//
// GUI thread only (the markup table and the progress window are shared).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"
#include "modules/NoteText.h"

// Converts the lines in place: afterwards one entry per display paragraph.
// `wordWrap` joins prose lines into paragraphs; without it every line is a
// paragraph of its own, indented by its leading blanks. The module and note
// number name the note in reports. One blank of indentation is 80 twips.
void NoteConvertToRTF(QStringList& lines, bool wordWrap, uint8_t noteType, TNotePtr notePtr,
                      int32_t noteNumber);

// The same for lines that carry verse lists (`verseLists`, one per line; a
// shorter vector counts as empty lists for the rest): afterwards it holds
// one list per display paragraph, the verses of the lines the paragraph was
// made of, joined.
void NoteConvertToRTF(QStringList& lines, TLineVerseLists& verseLists, bool wordWrap, uint8_t noteType,
                      TNotePtr notePtr, int32_t noteNumber);

// When the paragraph is not empty: converted for display (NoteFmt), its
// U+0001 placeholders turned into backslashes, added to `output`; then
// emptied. With `outputVerseLists` (parallel to `output`) the new entry gets
// `verseList` when it holds verses, which is then emptied, else an empty list.
void NoteFmtParagraph(QString& paragraph, QStringList& output, TVerseListArray& verseList,
                      TLineVerseLists* outputVerseLists);

// How the conversion switches the markup table between the text font and
// the fixed font (mode 1 for a "\-" stretch, mode 0 back) for the note's
// module. The display installs it (HTStrings with sizes -1, -1); without one
// the table stays as it is.
using TNoteMarkupModeSwitch = std::function<void(uint8_t mode, uint8_t noteType, TNotePtr notePtr)>;
void SetNoteMarkupModeSwitch(TNoteMarkupModeSwitch handler);
