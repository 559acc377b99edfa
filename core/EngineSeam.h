#pragma once
// The seam through which core routines reach the text engine. The engine
// lives in modules/, above core; core's reference routines (book look-up,
// reference parsing) need its current module all the same. The engine
// installs a TEngineSelection at start-up and core asks it; core never
// includes a modules/ header. GUI thread only, like the engine itself.

#include <QString>
#include <cstdint>
#include <span>

#include "core/QelTypes.h"

// The reference last converted or parsed. Book is the 0-based book index of
// the current module; chapter and verse in chapter count from 1 (from 0 for
// the chapter of book modules, which have a chapter 0).
struct TRef {
  int32_t verse = 0;  // absolute verse number, -1 after a failed parse
  int32_t book = 0;
  int32_t chapter = 0;
  int32_t verseInChapter = 0;
  QString text;  // the formatted reference
};
extern TRef CurrentRef;

// The versification queries of one module header. Book numbers are 0-based;
// chapter indexes are 1-based positions in the module's verses-per-chapter
// table. An index outside a table throws std::out_of_range.
class TVersification {
 public:
  virtual ~TVersification() = default;
  virtual int32_t ModuleCode() const = 0;
  virtual int32_t NumberOfBooks() const = 0;
  virtual QString GetBooks(int32_t book) const = 0;
  virtual QString GetBookAbr(int32_t book) const = 0;
  // First absolute verse of the book; entry NumberOfBooks is total + 1.
  virtual int32_t GetBookIndex(int32_t book) const = 0;
  // Position of the book's first chapter; entry NumberOfBooks is chapters + 1.
  virtual int32_t GetBookChapterIndex(int32_t book) const = 0;
  virtual int32_t GetVersesPerChapter(int32_t chapterIndex) const = 0;
  // The whole verses-per-chapter table GetVersesPerChapter reads (its entry
  // i is chapter index i + 1), for walking many chapters at once; empty when
  // the header keeps none. Valid while the header is not changed.
  virtual std::span<const int32_t> VersesPerChapterTable() const { return {}; }
  // The book's standard abbreviation: the built-in canon's for canon modules.
  virtual QString DefaultBookAbbreviation(int32_t book) const = 0;
  // The header's code page (index into the code-page table): 0 English,
  // 4 the program's Greek encoding, 5 its Hebrew encoding.
  virtual int32_t CodePage() const { return 0; }
  // The module's verse count, and the absolute verse of its first New
  // Testament verse (Matthew 1:1, 23146 in the standard canon; 1 for
  // modules without one). Verse notes are numbered from these two.
  virtual int32_t NumberOfVerses() const { return GetBookIndex(NumberOfBooks()) - 1; }
  virtual int32_t FirstNTVerse() const { return 1; }
};

// The engine's current-module selection.
class TEngineSelection {
 public:
  virtual ~TEngineSelection() = default;
  // The header of the current module; nullptr when none is selected.
  virtual const TVersification* CurrentHeader() = 0;
  // The note type and note pointer under which the current module was selected.
  virtual uint8_t CurrentNoteType() = 0;
  virtual TNotePtr CurrentNotePtr() = 0;
  // Makes (noteType, notePtr) current; (15, -1) keeps the current module.
  // A caller id of 0 or less makes a failed selection silent.
  virtual bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId) = 0;
  // Saves and restores the selection; every push is paired with a pop.
  virtual void MdsPtrPush() = 0;
  virtual void MdsPtrPop() = 0;
};

// Installs the engine's selection (not owned; it must outlive its use).
// nullptr leaves core with no current module: the reference routines then
// find nothing.
void InstallEngineSelection(TEngineSelection* selection);
TEngineSelection* EngineSelection();

// The current module's header, nullptr when no selection is installed or no
// module is current.
const TVersification* CurrentVersification();

// Installs a selection for the lifetime of the object, then restores the
// previous one.
class ScopedEngineSelection {
 public:
  explicit ScopedEngineSelection(TEngineSelection* selection);
  ~ScopedEngineSelection();
  ScopedEngineSelection(const ScopedEngineSelection&) = delete;
  ScopedEngineSelection& operator=(const ScopedEngineSelection&) = delete;

 private:
  TEngineSelection* previous_;
};

// Pairs MdsPtrPush with MdsPtrPop on every path out of a scope.
class MdsPtrSaver {
 public:
  explicit MdsPtrSaver(TEngineSelection& selection) : selection_(selection) { selection_.MdsPtrPush(); }
  ~MdsPtrSaver() { selection_.MdsPtrPop(); }
  MdsPtrSaver(const MdsPtrSaver&) = delete;
  MdsPtrSaver& operator=(const MdsPtrSaver&) = delete;

 private:
  TEngineSelection& selection_;
};
