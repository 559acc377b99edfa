#pragma once
// The notes window's driver: one note of a lexicon, topic book, dictionary,
// picture caption module or commentary in a text window (kind ctNTS). It
// reads the note, turns it into display RTF and hands the paragraphs to the
// window's text control; keeps the title, the keys for the previous and
// next note, the window's history (NoteStack, oldest first: at most 10
// entries, 50 in a search window), the double click on hypertext and the
// following of synchronised scrolling. A note that turns out to be a
// dictionary or library index is handed to the View Dictionary dialog
// (TMdiLink::ViewDictionary) instead. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/WinSys.h"

class TMdiChild;

// First fill of a new notes window; without `exactNote` the window moves to
// the nearest note that exists (synchronised scrolling stays off for it).
void DispNote_FormInit(TMdiChild& window, bool exactNote);
// Fills the window with its note (NoteType, NotePtr, NoteNmbr); the other
// arguments are the window's own values. Greek, Hebrew and verse-notes
// windows then start synchronised scrolling to the note unless `noSync`.
void DispNote_FormLoad(TMdiChild& window, const QString& noteLang, uint8_t noteType, int32_t notePtr,
                       int32_t noteNmbr, bool noSync);
// Reloads the same note, keeping the selection start.
void DispNote_FormRefresh(TMdiChild& window);
// Follows a synchronised-scrolling leader to the note of the verse.
void DispNote_FormSync(TMdiChild& window, int32_t verse);
// The notes window's keys (Esc, Ctrl+arrows, Ctrl/Alt+Page Up/Down in
// verse notes); a used key becomes 0.
void DispNote_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift);
// The caption: NoteTitle + " (line/lines)".
void DispNote_ShowTitle(TMdiChild& window, int32_t currentLine);
// NoteLine and NoteChar := the caret's line and column.
void DispNote_TxtBoxClick(TMdiChild& window);
// Follows the hypertext under the mouse; False when what was double-
// clicked is no hypertext item.
bool DispNote_TxtBoxDblClick(TMdiChild& window);

// ---- History ----------------------------------------------------------------------------

// Pushes the current item (an equal newest entry is kept, older equal ones
// are dropped, and the oldest goes when the history is full).
void DispNote_PushItem(TMdiChild& window);
// Takes the newest entry off: its note text, note type, note pointer, note
// number and position, and the window's own version; the window's kind,
// list, list indexes, search text, caption and alternates are restored from
// it. False for an empty history.
bool DispNote_PopItem(TMdiChild& window, QString& noteLang, uint8_t& noteType, int32_t& notePtr,
                      int32_t& noteNmbr, int32_t& position, int32_t& version);
// DispNote_PopItem, the window taking the entry's note text, note type,
// note pointer and note number; False (nothing changed) for an empty
// history.
bool DispNote_PopItemIntoWindow(TMdiChild& window, int32_t& position, int32_t& version);
// The index of the entry equal to the current item, -1 when none.
int32_t DispNote_FindItem(const TMdiChild& window);
// Removes history entry `index` (0 the oldest); the later ones move down.
void DispNote_DeleteItem(TMdiChild& window, int32_t index);
// The most entries the window's history keeps.
int32_t DispNote_HistoryLimit(const TMdiChild& window);

// ---- Index notes and lexicons -------------------------------------------------------------

// True when the line is an index header and the note was handed to the
// View Dictionary dialog (the window closes after its initialisation when
// it was not filled yet).
bool DispNote_Dictionary(TMdiChild& window, const QString& firstLine);
// For a Greek or Hebrew note type, the note from the first lexicon of that
// type (note pointers 0, 1, ...) that has it; False for other types or when
// none has it.
bool DispNote_GetGreekHebrewVerbParsings(uint8_t noteType, int32_t noteNmbr, QStringList& lines);
