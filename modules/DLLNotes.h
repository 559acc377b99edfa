#pragma once
// The note store: the note buffer through which plain note files are read
// and written, and note access for plain and compiled note modules.
//
// The note buffer holds one note file of a plain module at a time. Notes are
// found, read and written in it; it goes back to disk (a flush) before
// another file is loaded, when a caller asks, and at program end. An edit is
// never dropped: when a flush fails the buffer keeps its lines and its
// changed mark, stays on its file, and the failure is reported; loading
// another file then fails too, until a flush succeeds.
//
// Note access opens one note at a time and hands out its lines: from its
// note file (or override file) through a line file for a plain module, from
// the text the engine builds of its tokens for a compiled one, with a small
// cache of long compiled note texts.
//
// The number a verse-notes module is addressed with is, for the buffer
// routines, its verse note number (NoteFiles.h) except where a routine says
// it takes a verse. Line indexes count from 0. One note buffer and one open
// note for the whole process; GUI thread only, one note operation at a time.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

class TStrngLst;

namespace DLLNotes {

// The note buffer. (Not the notes control record of NotesCtl.)
struct TNoteControl {
  bool modified = false;           // the lines differ from the file
  uint8_t noteType = ntUndefined;  // module of the loaded file
  TNotePtr notePtr = kDefaultNotePtr;
  int32_t lastFound = -1;  // line of the last header found
  int32_t low = -1;        // note range of the file
  int32_t high = -2;
  int32_t searchPosition = -1;  // where the next header search starts
  QDateTime fileDate;           // the file's time when loaded (now for a new file)
  QDateTime diskTime;           // the file on the disk as the buffer last read or wrote it:
  int64_t diskSize = -1;        // its time and size, -1 when there was none
  QString fileName;             // full path; empty when none is loaded
  QStringList lines;            // as stored: body lines keep their leading blank
};

}  // namespace DLLNotes

// The buffer, for reading only (tests and diagnostics); change it through
// the routines below.
const DLLNotes::TNoteControl& NoteBuffer();

// ---- Note file lines --------------------------------------------------------------

// True when the line is a note header: at least 5 characters, not beginning
// with a blank, U+001B or U+001C, and either its first five characters form
// an integer (digits and "-" only) or the whole line is "@@@@@". A line of 5
// or more characters that begins with none of the three but is no header is
// repaired in place: a blank is put in front of it (it becomes a body line)
// and the result is False. Shorter lines and lines beginning with one of the
// three are left alone.
bool IsHeader(QString& line);

// The first five characters of a line: a header's key.
QString GetHeader(const QString& line);

// ---- The note buffer -------------------------------------------------------------

// Makes the buffer hold the file of note `number` (a verse note number for
// verse notes). True when it already does, when the file was loaded, or when
// it does not exist yet (an empty new file). False when the buffer's own
// changes could not be flushed (it stays as it is), when the module is
// unknown, or when the file exists but cannot be loaded (the buffer is then
// empty, so nothing incomplete can be saved over the file).
bool NoteTextLoad(uint8_t noteType, TNotePtr notePtr, int32_t number);

// The line of the note's header in the buffer, or -1.
int32_t NoteTextFind(int32_t number);

// Reads a note into `lines` (without the leading blanks) and its header's
// time stamp (or, when it has none, the file's time). `number` is a verse for
// verse notes. True when the file could be loaded, even when the note is not
// in it (then `lines` is empty). The generated dictionary's composite entry
// comes from memory (DictLib.h).
bool NoteTextRead(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines, QString& stamp);

// Writes one note: replaces its text by `lines`, or with `append` adds them
// after it; replacing by no lines deletes the note. `number` is a verse for
// verse notes. The header carries `headerText`, or the time of now when it
// is empty. The caller's lines are tidied in place. False when the file
// could not be loaded; else True, or the flush's result with `flush`.
bool NoteTextWrite(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                   const QString& headerText, bool append, bool flush);
// The same write without the flush, not reported: when the buffer cannot
// take the note's file (its own changes to another file cannot be written,
// or the file cannot be loaded), problem names the file and gives the reason
// ("<file> - Access is denied."), for the caller's one message. The buffer's
// unsaved changes stay in it for the next flush.
bool NoteTextWrite(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                   const QString& headerText, bool append, QString& problem);

// Writes the buffer back when it has changes (an empty buffer deletes its
// file) and, for verse notes, the module's bit map. True when there was
// nothing to write or everything was written; False, reported, when the
// notes could not be saved: the buffer keeps its lines and its mark.
bool NoteTextFlushNoteBuffer();
// The same flush, not reported: when it fails, problem names the file and
// gives the system's reason ("<file> - Access is denied."), for the
// caller's one message.
bool NoteTextFlushNoteBuffer(QString& problem);

// The flush, then, when it succeeded, NoteTextReset. The flush's result.
bool NoteTextFlushNoteBufferAndReset();

// Empties the buffer without writing it.
void NoteTextReset();

// Writes an edited note of a compiled module into its override file, which
// note access reads ahead of the compiled text: the note's header (carrying
// `headerText`, or the time of now when it is empty) and `lines` as body
// lines. `number` is a verse for verse notes. The caller's lines are tidied
// in place; no lines leave a header alone, so the note then reads as empty
// rather than as its compiled text again. False when the module is unknown,
// has no notes control folder, or the file cannot be saved.
bool NoteOverrideWrite(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                       const QString& headerText);

// ---- Note access ----------------------------------------------------------------

// How the text engine builds the text of a compiled note: called with the
// module selected; the text with its lines separated by U+001F, or nullopt
// when it cannot be built. The engine installs it; without one compiled
// notes cannot be opened.
using TCompiledNoteBuilder =
    std::function<std::optional<QString>(uint8_t noteType, TNotePtr notePtr, int32_t number)>;
void SetCompiledNoteBuilder(TCompiledNoteBuilder builder);

namespace DLLNotes {

// Opens a note for NoteGet (`number` is a verse for verse notes): the
// override file when there is one, else the note file of a plain module
// (with the retries of NoteRetry), else the compiled note text. True when
// the note is open and its first line can be read; `stamp` is then the
// header's time stamp of a plain note. Closes the previous note first.
bool NoteOpen(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& stamp);

// Closes the open note.
void NoteCls();

}  // namespace DLLNotes

// Reads the line file up to the header of the current note (CurrentNote's
// key); True and the header's stamp when found, False at its end.
bool NoteFind(TStrngLst* file, QString& stamp);

// The next line of the open note: trailing blanks cut (an empty line becomes
// one blank); a compiled line gets a leading blank.
bool NoteGetLine(QString& line, TStrngLst* file);

// The next line of the open note, with its leading blank; False at the end
// of the note (the next header or the end), which closes it. Unless `raw`
// the line is converted for display (NoteFmt).
bool NoteGet(QString& line, bool raw);

// Another path to try for a note file that did not open: below the CD path,
// the language suffix of the eight-letter folder is dropped; and the user's
// language code in the module's own folder name becomes "Eng". True when the
// path was changed.
bool NoteRetry(QString& path);

// Reads a whole note into `lines` (`number` is a verse for verse notes):
// compiled lines keep their leading blank, plain ones do not. True when the
// note exists and has a line. A failure to read is reported.
bool NoteRead(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines);

// Reads the item's note (its note type, module and number) and lets every
// line holding "#" add its passages to the item's verse list (SetRange).
// True when the note was read. When it cannot be and the item is a verse
// note, the verse list becomes the item's number alone; False.
bool NoteCxref(THT& item);

// The cache of long compiled note texts (above 2048 characters, at most 21,
// most recently used first).
void NoteCacheAdd(uint8_t noteType, TNotePtr notePtr, int32_t number, const QString& text);
bool NoteCacheLookup(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& text);
// Empties the cache (the engine closes every module).
void NoteCacheClear();

// The user's own verse notes ("Notes") mark verses that have a note: the
// text wrapped in the markup's highlight toggle, two backslashes on each
// side, when the verse has one.
QString NoteHighLight(const QString& text, int32_t verse);
bool IsNoteHightlightModule(const QString& abbreviation);
bool IsNoteHightlightModule(uint8_t noteType, TNotePtr notePtr);

// When the module is the highlight module, asks the text windows to refresh
// (window mask 7) so the marks follow an edited note. The window registry
// installs the refresh.
void NoteHighLightForms(uint8_t noteType, TNotePtr notePtr);
void SetNoteWindowsRefresh(std::function<void(int windowMask)> refresh);

// Converts a note line to display text through the markup table (HTStr).
// A "]" that does not close the outermost open "[" (a stray one, or one
// inside nested brackets) is kept out of the conversion and stays "]".
void NoteFmt(QString& text);
// Every line becomes NoteFmt of "||" + line + "||".
void NoteInsertFormatCodes(QStringList& lines);

// One step: up: 0 after the maximum, else number + 1; down: the maximum
// before 0, else number - 1.
int32_t NoteIncr(int32_t number, bool up, int32_t maximum);

// Deletes every note file of the module, the notes control file aside; True
// when every deletion succeeded.
bool NoteErase(const QString& abbreviation);

// Cuts a compiled note's tokens down to the lines around its search hits:
// tokens[0] is the count n, tokens[1..n] the tokens, flags[1..n] 1 for a hit;
// `lineBreak` is the module's line-break token. At most four lines, each led
// by a line break, at most 300 tokens; both arrays are cut to the new count.
void NoteSearchExtract(std::vector<int32_t>& tokens, std::vector<uint8_t>& flags, int32_t lineBreak);

// The links of a search extract ("\\...\\") as the words a reader follows:
// the result list shows them as plain text, so the passage mark "#" that
// opens a reference and the file or document after " @@ " are taken out.
QString SearchExtractLinksAsWords(const QString& text);

// A note's line as the notes window shows it: what follows " @@ " in a link
// (the file, recording or second text it opens), up to the link's end ("\\"
// or "}"), is not shown. NoteLinkWithTarget finds it again for the link
// that is followed.
QString NoteLineWithoutLinkTargets(const QString& line);

// The whole text of the link of `lines` that shows as `shown` (its words,
// without braces), the part after " @@ " included; `shown` when no link with
// such a part shows so.
QString NoteLinkWithTarget(const QStringList& lines, const QString& shown);

// ---- Start and end -----------------------------------------------------------------

// Start-up: no open note, an empty buffer, an empty note text cache.
void InitialDLLNotes();
// End: flushes the buffer (changes reach the disk) and closes the open note.
void FinalDLLNotes();
