#pragma once
// The token cache of a compiled module: the texts of up to 896 frequent word
// tokens, kept in the module folder's TextOpt.Dat so that the verse text
// builder can turn those token numbers into words without searching the
// word list. Opening a module creates one cache and loads it; the module
// compiler fills the slots directly and saves them. GUI thread only.

#include <QString>
#include <array>
#include <cstdint>

#include "modules/TextOptFormat.h"

// One cache slot.
struct TCacheSlot {
  int32_t tokenNumber = 0;  // word token number
  uint8_t caseByte = 0;     // the token's case flag as the word list gives it
  QString text;             // display text
};

class TTextOpt {
 public:
  // The highest slot in use, 128..1023; below 128 the cache is empty (the
  // compiler keeps it negated while it rebuilds the cache). Slots 128..
  // LastCode hold strictly ascending token numbers.
  int32_t LastCode = 0;
  // Slot s (128..1023) is Slots[s - 128]; see Slot().
  std::array<TCacheSlot, TextOptFormat::kSlotCount> Slots{};

  // Slot 128..1023; any other number throws std::out_of_range.
  TCacheSlot& Slot(int32_t slot);
  const TCacheSlot& Slot(int32_t slot) const;

  // Reads the folder's TextOpt.Dat. False when it cannot be opened
  // (reported), when its length is neither of the two the format has
  // (reported as damage; nothing is read), or when the last code is outside
  // 128..1023 (silently; the module then opens without the cache). The
  // cache is cleared first.
  [[nodiscard]] bool LoadCache(const QString& dir);

  // Writes TextOpt.Dat into the folder: the 8-bit form (13,444 bytes) when
  // every text of slots 128..LastCode is ASCII, else the Unicode form
  // (21,508 bytes). Texts are cut to 9 characters; slots above LastCode are
  // written as zero. False, reported, when the file cannot be written.
  [[nodiscard]] bool SaveCache(const QString& dir) const;

  // Binary search of slots 128..LastCode for the token number. On a hit the
  // text (through TranslateLegacyTokens, for the current module) and case
  // byte are set and the result is True; otherwise they are left alone.
  [[nodiscard]] bool FindCacheToken(int32_t tokenNumber, uint8_t& caseByte, QString& text) const;

  // Every slot empty and LastCode 0.
  void Clear();
};
