#include "modules/NoteMaps.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtlFormat.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NoteMapFormat.h"

namespace {

using NoteMapFormat::kCachedMapBytes;

struct TNoteMapEntry {
  bool used = false;
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = kDefaultNotePtr;
  int32_t extent = 0;  // bytes of the array that are bits of this map
  std::array<uint8_t, kCachedMapBytes> bits{};
};

// Most recently used first. Entries are allocated one by one and kept
// behind pointers, so swapping two places never copies a map.
std::vector<std::unique_ptr<TNoteMapEntry>> mapCache;

TNoteMapEntry* FirstEntry() {
  return mapCache.empty() ? nullptr : mapCache.front().get();
}

// The extent of a module's map: the plain map's fixed size, or the length of
// a compiled module's index file, bounded by the cache array.
int32_t MapExtent(const TNoteModule& module, TFileRec* file) {
  if (module.dbCode != 1) return NoteMapFormat::kPlainMapBytes;
  const int64_t length = FileLength(file->FileName);
  return static_cast<int32_t>(std::clamp<int64_t>(length, 0, kCachedMapBytes));
}

bool InsideMap(const TNoteMapEntry& entry, int32_t k) {
  return k >= 1 && NoteMapFormat::NoteBitByte(k) < entry.extent;
}

void ReportOutside(const QString& routine, uint8_t noteType, TNotePtr notePtr, int32_t k) {
  SignalContinue(QStringLiteral("DLLNotes:") + routine + QStringLiteral(" - Note number ") +
                 QString::number(k) + QStringLiteral(" lies outside the note map of module ") +
                 QString::number(noteType) + QLatin1Char('/') + QString::number(notePtr));
}

void ChangeBit(TNoteMapEntry& entry, int32_t k, bool clear) {
  uint8_t& byte = entry.bits[static_cast<size_t>(NoteMapFormat::NoteBitByte(k))];
  if (clear)
    byte = static_cast<uint8_t>(byte & ~NoteMapFormat::NoteBitMask(k));
  else
    byte = static_cast<uint8_t>(byte | NoteMapFormat::NoteBitMask(k));
}

// The notes the module's override files add or empty, over its compiled
// index just loaded into the entry.
void TakeInOverrides(TNoteMapEntry& entry, const TNoteModule& module) {
  for (const TNoteOverride& changed : NoteOverrides(module)) {
    if (InsideMap(entry, changed.number)) ChangeBit(entry, changed.number, !changed.holdsText);
  }
}

// The whole map file as it stands; nothing when it cannot be read
// (LastIOResult tells why).
std::optional<QByteArray> ReadMapFile(const QString& path) {
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenRead, file)) return std::nullopt;
  QByteArray bytes;
  std::array<char, kCachedMapBytes> block{};
  int32_t count = kCachedMapBytes;
  while (GetRec(block.data(), count, file)) {
    bytes.append(block.data(), count);
    count = kCachedMapBytes;
  }
  const bool failed = file->IOResultCode != 0;
  VBClose(file);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace

bool NoteMapp(uint8_t noteType, TNotePtr notePtr) {
  for (size_t i = 0; i < mapCache.size(); ++i) {
    const TNoteMapEntry& entry = *mapCache[i];
    if (entry.used && entry.noteType == noteType && entry.notePtr == notePtr) {
      std::swap(mapCache[0], mapCache[i]);
      return true;
    }
  }
  if (mapCache.empty() || mapCache.front()->used)
    mapCache.insert(mapCache.begin(), std::make_unique<TNoteMapEntry>());
  return false;
}

bool NoteMLd(TFileRec* file, uint8_t noteType, TNotePtr notePtr, int32_t extentBytes) {
  TNoteMapEntry* entry = FirstEntry();
  if (entry == nullptr) return false;
  if (entry->used) return true;
  entry->used = true;
  entry->noteType = noteType;
  entry->notePtr = notePtr;
  entry->extent = std::clamp(extentBytes, 0, kCachedMapBytes);
  entry->bits.fill(0);
  int32_t count = kCachedMapBytes;
  const bool read = GetRec(entry->bits.data(), count, file);
  if (read && count < kCachedMapBytes) std::fill(entry->bits.begin() + count, entry->bits.end(), uint8_t{0});
  // Bytes past the extent (the rebuild's block-size code, a module size
  // field) are no bits; keep them clear so no test can see them.
  std::fill(entry->bits.begin() + entry->extent, entry->bits.end(), uint8_t{0});
  return read && count > 0;
}

bool NoteMInt(uint8_t noteType, TNotePtr notePtr, bool forWriting, TFileRec*& file) {
  file = nullptr;
  if (!forWriting && NoteMapp(noteType, notePtr)) return true;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module || module->indexPath.isEmpty()) return false;
  if (forWriting) {
    if (!VBOpen(module->indexPath, kOpenUpdate, file)) return false;
    if (NoteMapp(noteType, notePtr)) return true;
    return NoteMLd(file, noteType, notePtr, MapExtent(*module, file));
  }
  if (!VBOpen(module->indexPath, kOpenRead, file)) return false;
  const bool loaded = NoteMLd(file, noteType, notePtr, MapExtent(*module, file));
  VBClose(file);
  if (loaded && module->dbCode == BibleCtlFormat::kDbCompiled) TakeInOverrides(*FirstEntry(), *module);
  return loaded;
}

bool NoteMBit(int32_t k) {
  const TNoteMapEntry* entry = FirstEntry();
  if (entry == nullptr || !entry->used || !InsideMap(*entry, k)) return false;
  return (entry->bits[static_cast<size_t>(NoteMapFormat::NoteBitByte(k))] & NoteMapFormat::NoteBitMask(k)) !=
         0;
}

bool NoteMSet(uint8_t noteType, TNotePtr notePtr, int32_t k, bool clear) {
  TFileRec* file = nullptr;
  if (!NoteMInt(noteType, notePtr, true, file)) {
    VBClose(file);
    return false;
  }
  TNoteMapEntry& entry = *FirstEntry();
  if (!InsideMap(entry, k)) {
    VBClose(file);
    ReportOutside(QStringLiteral("NoteMSet"), noteType, notePtr, k);
    return false;
  }
  ChangeBit(entry, k, clear);
  const int32_t offset = NoteMapFormat::NoteBitByte(k);
  const bool written = IOSeek(offset, file) && PutRec(&entry.bits[static_cast<size_t>(offset)], 1, file);
  VBClose(file);
  return written;
}

bool NoteUpdateBitMapInMemory(uint8_t noteType, TNotePtr notePtr, int32_t k, bool clear) {
  if (!NoteMapp(noteType, notePtr)) return NoteMSet(noteType, notePtr, k, clear);
  TNoteMapEntry& entry = *FirstEntry();
  if (!InsideMap(entry, k)) {
    ReportOutside(QStringLiteral("NoteUpdateBitMapInMemory"), noteType, notePtr, k);
    return false;
  }
  ChangeBit(entry, k, clear);
  return true;
}

bool NoteMapWriteBack(uint8_t noteType, TNotePtr notePtr, QString& problem) {
  problem.clear();
  // Only a map that is cached is written: writing a map that was never
  // loaded would put a cleared map over the file.
  if (!NoteMapp(noteType, notePtr)) return true;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module || module->indexPath.isEmpty()) return false;
  // A compiled module's index belongs to the module builder.
  if (module->dbCode != 0) return true;
  std::optional<QByteArray> bytes = ReadMapFile(module->indexPath);
  if (!bytes) {
    problem = IOResultMessage(LastIOResult);
    return false;
  }
  // A new file takes the map's place whole: written over in place, a crash
  // half way would leave bits of two versions under the map's name. What
  // trails the bits (the rebuild's block-size code) is kept byte for byte.
  if (bytes->size() < NoteMapFormat::kPlainMapBytes) bytes->resize(NoteMapFormat::kPlainMapBytes);
  std::copy_n(FirstEntry()->bits.begin(), NoteMapFormat::kPlainMapBytes, bytes->begin());
  return SaveBytesToFile(*bytes, module->indexPath, problem);
}

void NoteMapOverrideWritten(uint8_t noteType, TNotePtr notePtr, int32_t k, bool holdsText) {
  if (!NoteMapp(noteType, notePtr)) return;
  TNoteMapEntry& entry = *FirstEntry();
  if (InsideMap(entry, k)) ChangeBit(entry, k, !holdsText);
}

void NoteMapClear() {
  mapCache.clear();
}
