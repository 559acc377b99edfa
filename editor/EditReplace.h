#pragma once
// Find and replace over every note of the note set whose note an editor
// holds, working on the note files directly.
//
// A preview pass changes nothing on disk: it reports what would change and
// appends to the file list each file that would. The replace pass that
// follows works on exactly those files; before it rewrites a file it keeps
// a copy of it as the file's name + ".UnDo", and only then saves the new
// text (safely), so the original is never lost. Edit_ReplaceInNoteSetUndo
// puts the copies back or discards them. The note being edited is never
// touched here: the editor changes it itself.
//
// The report lists, note by note in note order, each note header once, then
// per changed line three blanks, its line number within the note (padded to
// 4) and the line as it was, followed by "     ->" and the new line (and,
// when a replacement ran over a line break, the two lines after it).
//
// A replacement equal to kFindOnly (the single character U+FFFF) only finds:
// hits are reported without their new lines and no file is written, even
// in a replace pass. GUI thread only.

#include <QString>
#include <QStringList>

#include "core/IoLib.h"
#include "core/QelTypes.h"

struct TWorkSpace;

inline constexpr QChar kFindOnly{u'\uFFFF'};

// The number of changed lines (0 for a work space that holds a file). The
// report and the results are emptied first; results get one entry per note
// with a hit (note number, line within the note, the line as it was). When
// fileNames is empty the note set's files are searched (its notes control
// file left out); otherwise exactly the files named. `status` shows the
// progress and at the end the count; it may be empty.
int Edit_ReplaceInNoteSet(const TWorkSpace& workSpace, const TStatusLabel& status, bool preview,
                          const QString& findText, const QString& replaceText, QStringList& report,
                          TNoteFindResults& results, TFileNames& fileNames);

// Mode 0 deletes every ".UnDo" copy of the note set, mode 1 puts every copy
// back over its note file. True when at least one copy was handled; nothing
// for a work space that holds a file.
bool Edit_ReplaceInNoteSetUndo(const TWorkSpace& workSpace, const TStatusLabel& status, int mode);
