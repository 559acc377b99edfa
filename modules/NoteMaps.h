#pragma once
// The bit maps of existing notes, kept in memory.
//
// Windows and menus ask many times a second whether a module has a note for
// a number. The answer comes from the module's bit map (".Map" of a plain
// module, "Index.Dat" of a compiled one; layout in NoteMapFormat.h), which is
// loaded once into a cache and then tested without touching the disk. The
// cache holds one entry per module whose map was ever needed, most recently
// used first, for the life of the process; the first entry is the one the
// bit operations below work on, and every operation that brings a map into
// use first makes it the first entry.
//
// Bounds: a map holds bits for notes 1 .. 8 * its extent, the extent being
// 3888 bytes for a plain module's ".Map" (whatever trails the bits in the
// file is no part of them) and the length of a compiled module's
// "Index.Dat" (at most 12500 bytes). A note number outside 1 .. 8 * extent
// tests False; changing its bit changes nothing, is reported and gives False.
//
// GUI thread only.

#include <cstdint>

#include "core/IoLib.h"
#include "core/QelTypes.h"

// The find step: True when the module's map is cached; it is then swapped
// into the first place. False when it is not: the cache then has a free
// first entry (added, or the free one already there), which matches no
// module and which NoteMLd fills.
bool NoteMapp(uint8_t noteType, TNotePtr notePtr);

// The load step after NoteMapp gave False: True at once when the first
// entry is in use. Otherwise the first entry becomes the module's map: its
// bits are cleared and up to 12500 bytes read from the open file, of which
// the first `extentBytes` count as bits. False when the file is empty or a
// read failed (reported by the file layer); the entry stays cached either way.
bool NoteMLd(TFileRec* file, uint8_t noteType, TNotePtr notePtr, int32_t extentBytes);

// Brings the module's map into the first entry. For reading: True when it is
// cached (no file touched), else the map file is opened read-only and loaded
// (False when it does not open: nothing is cached) and closed again. For
// writing: the map file is opened for reading and writing (False when that
// fails) and stays open in `file` for the caller to close; the map is loaded
// when it is not cached yet.
bool NoteMInt(uint8_t noteType, TNotePtr notePtr, bool forWriting, TFileRec*& file);

// The bit of note k in the first entry; False outside the map.
bool NoteMBit(int32_t k);

// Sets (clear False) or clears the bit of note k, in memory and at once in
// the map file (that one byte). The result is that of the write.
bool NoteMSet(uint8_t noteType, TNotePtr notePtr, int32_t k, bool clear);

// As NoteMSet when the map is not cached yet; when it is, only the bit in
// memory changes (True), and the map reaches the disk when the note buffer
// is flushed (NoteMapWriteBack).
bool NoteUpdateBitMapInMemory(uint8_t noteType, TNotePtr notePtr, int32_t k, bool clear);

// Writes a cached map of a plain module back whole: the 3888 bytes of bits
// from offset 0 of its ".Map", which must exist, the rest of the file as it
// was, through the safe save (the old map stays whole until the new one is
// on the disk). Nothing happens when the module's map is not cached; False
// when it could not be written, with the system's reason in `problem`.
bool NoteMapWriteBack(uint8_t noteType, TNotePtr notePtr, QString& problem);

// A compiled module's index is the builder's and is never written: a note
// changed by an override file (modules/NoteFiles.h) counts as there when
// the file holds text and as gone when it does not. A compiled map takes
// the module's overrides in when it is loaded; this keeps a cached map in
// step with an override written since (nothing when it is not cached).
void NoteMapOverrideWritten(uint8_t noteType, TNotePtr notePtr, int32_t k, bool holdsText);

// Forgets every cached map (for a module store that is closed, and tests).
void NoteMapClear();
