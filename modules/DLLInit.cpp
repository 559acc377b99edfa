/*
 * Brings the text engine's shared state up in two phases and takes it down again. InitialDLLInit
 * blanks the work areas and then hands core the hooks it calls back through; QelInit afterwards
 * loads the paragraph map and sets the starting reference and search range. At the end QelEnd
 * closes the modules before it clears the work arrays, and FinalDLLInit unhooks core last.
 */
#include "modules/DLLInit.h"

#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLNotes.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "modules/NoteMaps.h"

void InitialDLLInit() {
  // No placeholder record: a record that is not open must never look like
  // the record of a catalogue entry, so nothing is current until the first
  // selection.
  MdsPtr = nullptr;
  CurrentRef = TRef{};
  WordEntry = TWordEntry{};
  SearchState = TSearch{};
  TextArea = TTextArea{};
  HTClr();
  StrongsMarkTable = TStrongsMarkTable{};
  // Set after SearchState is replaced above, which would otherwise wipe the mark.
  SearchState.hitMarkersChanged = 1;
  ListInit();
  ParagraphMap.reset();
  SearchState.parseError.clear();

  InstallEngineSelection(&EngineSelectionOfDLL());
  // Searches and the search windows' hit marks read the selected module.
  InstallSearchSource(&OpenModuleSource());
  SetMdsUseCountReader([](const TMds* record) -> int64_t { return record->useCount; });
  // Without the builder and the selection, NoteOpen fails for a compiled note that is not cached.
  InstallCompiledNoteBuilder();
}

void FinalDLLInit() {
  InstallEngineSelection(nullptr);
  InstallSearchSource(nullptr);
  SetMdsUseCountReader({});
  SetCompiledNoteBuilder({});
}

void ParaMInt() {
  ParagraphMap.reset();
  TFileRec* file = nullptr;
  if (!VBOpen(HDPath + QStringLiteral("Paragrap.Map"), kOpenRead, file)) return;
  std::array<uint8_t, kParagraphMapSize> map{};
  int32_t count = kParagraphMapSize;
  const bool read = GetRec(map.data(), count, file);
  VBClose(file);
  // The map is taken over only after a successful read, so a failed one leaves it unset, as a
  // missing file does.
  if (read) ParagraphMap = map;
}

int32_t QelInit() {
  ResetElapsedTime();
  ParaMInt();
  SearchState.listPointer = kSearchListsStart;
  SearchState.rangeLow = 1;
  SearchState.parseError.clear();
  CurrentRef.book = 0;
  CurrentRef.chapter = 1;
  CurrentRef.verseInChapter = 1;
  CurrentRef.verse = 1;
  // The starting position is already set when 301 is returned.
  if (!BibleCtl) return 301;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(VSN, 0) ? 0 : 301;
}

void ShutDownAllDatabases() {
  if (BibleCtl) {
    // The oldest module is asked for afresh after each close, so the loop ends only once the
    // catalogue reports none open.
    for (TModuleHandle oldest = BibleCtl->GetModuleOldest(); oldest != kNoModuleHandle;
         oldest = BibleCtl->GetModuleOldest())
      QelCls(oldest);
  }
  MdsPtr = nullptr;
  (void)NoteTextFlushNoteBufferAndReset();
  // The flush comes before the maps are cleared because writing changed verse notes also writes
  // their note map back.
  NoteCacheClear();
  NoteMapClear();
  NoteCls();
}

void QelEnd() {
  ShutDownAllDatabases();
  ParagraphMap.reset();
  StrongsMarkTable = TStrongsMarkTable{};
  TextArea.verseData.assign(kTextAreaSize, 0);
  TextArea.verseMarkers.assign(kTextAreaSize, 0);
}
