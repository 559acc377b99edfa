#pragma once
// The input form of the fuzz targets that read a compiled module: a header
// byte (bit 0 three-byte tokens, bit 1 16-bit tokens, bit 2 case-sensitive,
// bit 3 Strong's numbers, bit 4 compiler version 0, bit 5 more than 32767
// verses), then the six data files, each behind a two-byte little-endian
// length (cut to what is left): Text.Dat, TextNdx.Dat, Tokens.Dat, Xref.Dat,
// XrefNdx.Dat, XrefNdxs.Dat. The files are held in memory by an open module
// record that the target makes the engine's current module.

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "modules/DLLData.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"
#include "platform/Clipboard.h"

namespace FuzzInput {

inline constexpr uint8_t kModuleFiles[] = {dfText, dfTextNdx, dfTokens, dfXref, dfXrefNdx, dfXrefNdxs};

// The input form above from six files and the header bits.
inline QByteArray FrameCompiledModule(uint8_t flags, const std::array<QByteArray, 6>& files) {
  QByteArray framed(1, static_cast<char>(flags));
  for (const QByteArray& file : files) {
    const auto size = static_cast<uint16_t>(std::min<qsizetype>(file.size(), 0xFFFF));
    framed.append(static_cast<char>(size & 0xFF));
    framed.append(static_cast<char>(size >> 8));
    framed.append(file.left(size));
  }
  return framed;
}

// Fills the record's header from the header byte and its files from the
// rest of the input; the record is then open. `size` must be at least 1.
inline void LoadCompiledModule(TMds& record, const uint8_t* data, size_t size) {
  namespace VF = VersionFormat;
  const uint8_t flags = data[0];
  TDBControl& header = record.header;
  header.VersionClear();
  header.SetModuleCode(0);
  header.SetStdByte(VF::kLargeDataBase, flags & 1);
  header.SetStdByte(VF::kSixteenBitTokens, (flags >> 1) & 1);
  header.SetStdByte(VF::kCaseSensitive, (flags >> 2) & 1);
  header.SetStdByte(VF::kStrongsFlag, (flags >> 3) & 1);
  header.SetStdInt(VF::kStrongsBase, 23900);
  header.SetStdInt(VF::kCompilerVersion, (flags & 16) ? 0 : 1);
  header.SetStdInt(VF::kLowestHotSlot, 5);
  header.SetNumberOfVerses((flags & 32) ? 40000 : 31102);

  size_t at = 1;
  for (const uint8_t number : kModuleFiles) {
    size_t length = 0;
    if (at + 2 <= size) {
      length = data[at] | (size_t{data[at + 1]} << 8);
      at += 2;
    } else {
      at = size;
    }
    length = std::min(length, size - at);
    TDataFile& file = record.qel.files[number];
    file.open = true;
    file.inMemory = true;
    file.memory = QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length));
    at += length;
  }
  // Open as the module the selection below names, so that the engine's
  // own selection (SetMdsPtr) keeps it instead of looking it up.
  record.qel.noteType = VSN;
  record.qel.notePtr = 0;
  record.qel.opened = true;
}

// The fuzzed module as the engine's current module for its verse checks.
class TModuleSelection : public TEngineSelection {
 public:
  explicit TModuleSelection(const TVersification* header) : header_(header) {}
  const TVersification* CurrentHeader() override { return header_; }
  uint8_t CurrentNoteType() override { return VSN; }
  TNotePtr CurrentNotePtr() override { return 0; }
  bool SetMdsPtr(uint8_t, TNotePtr, uint8_t, int32_t) override { return true; }
  void MdsPtrPush() override {}
  void MdsPtrPop() override {}

 private:
  const TVersification* header_;
};

// The record as the engine's current module for the life of the object,
// with its token type found; damage reports go to a clipboard of this run.
class TCurrentModule {
 public:
  explicit TCurrentModule(TMds& record)
      : current_(&record), selection_(&record.header), engine_(&selection_) {
    (void)record.textNdx.DetermineTokensType(&record.qel.files[dfTokens].memory);
  }

 private:
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardSeam_{&clipboard_};
  TScopedMds current_;
  TModuleSelection selection_;
  ScopedEngineSelection engine_;
  TScopedOpenModuleSource source_;
};

// Runs a step of the target; damage reported the program's way ends it.
template <typename Fn>
void Guarded(Fn fn) {
  try {
    fn();
  } catch (const SystemError&) {
  }
}

}  // namespace FuzzInput
