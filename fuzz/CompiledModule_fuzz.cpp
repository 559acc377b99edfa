// Reads arbitrary bytes as the six data files of a compiled module through
// the engine's reader: the index headers, the verse index and the token
// streams of every verse, the word list with its groups, the word search,
// and the verse lists of words and Strong's numbers. Damage may be reported
// through SystemError; nothing may crash or read out of bounds.
//
// Input: a header byte (bit 0 three-byte tokens, bit 1 16-bit tokens, bit 2
// case-sensitive, bit 3 Strong's numbers, bit 4 compiler version 0, bit 5
// more than 32767 verses), then the six files, each behind a two-byte
// little-endian length (cut to what is left): Text.Dat, TextNdx.Dat,
// Tokens.Dat, Xref.Dat, XrefNdx.Dat, XrefNdxs.Dat.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"
#include "platform/Clipboard.h"

namespace {

namespace VF = VersionFormat;

constexpr uint8_t kFiles[] = {dfText, dfTextNdx, dfTokens, dfXref, dfXrefNdx, dfXrefNdxs};

// The reader's current module for the engine's verse checks.
class TFuzzSelection : public TEngineSelection {
 public:
  explicit TFuzzSelection(const TVersification* header) : header_(header) {}
  const TVersification* CurrentHeader() override { return header_; }
  uint8_t CurrentNoteType() override { return VSN; }
  TNotePtr CurrentNotePtr() override { return 0; }
  bool SetMdsPtr(uint8_t, TNotePtr, uint8_t, int32_t) override { return true; }
  void MdsPtrPush() override {}
  void MdsPtrPop() override {}

 private:
  const TVersification* header_;
};

template <typename Fn>
void Guarded(Fn fn) {
  try {
    fn();
  } catch (const SystemError&) {
    // Damage reported the program's way.
  }
}

}  // namespace

// The input form above from six files and the header bits.
QByteArray FrameCompiledModule(uint8_t flags, const std::array<QByteArray, 6>& files) {
  QByteArray framed(1, static_cast<char>(flags));
  for (const QByteArray& file : files) {
    const auto size = static_cast<uint16_t>(std::min<qsizetype>(file.size(), 0xFFFF));
    framed.append(static_cast<char>(size & 0xFF));
    framed.append(static_cast<char>(size >> 8));
    framed.append(file.left(size));
  }
  return framed;
}

int FuzzCompiledModule(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  TMds record;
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
  for (const uint8_t number : kFiles) {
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
  record.qel.opened = true;

  // The damage reports go to a clipboard of this run only.
  Platform::MemoryClipboard clipboard;
  const Platform::ScopedClipboardSeam clipboardSeam(&clipboard);
  const TScopedMds current(&record);
  TFuzzSelection selection(&header);
  const ScopedEngineSelection engine(&selection);
  const TScopedOpenModuleSource source;
  (void)record.textNdx.DetermineTokensType(&record.qel.files[dfTokens].memory);

  Guarded([&] {
    ReadTextIndexHeader();
    ReadWordIndexHeader();
    ReadStrongsIndexHeader();
  });

  for (int32_t verse = 0; verse <= 70; ++verse) Guarded([&] { (void)VerseTokens(verse); });
  Guarded([&] { (void)VerseTokens(31102); });

  std::vector<int32_t> list(31103);
  const int32_t words = std::min(record.qel.wordCount, 100);
  for (int32_t word = -1; word <= words; ++word) {
    Guarded([&] {
      ReadFil(word);
      const QByteArray coded = OpenModuleSource().ReadXref(WordEntry.xrefOffset, WordEntry.xrefLength);
      (void)ListXref(list.data(), static_cast<int32_t>(list.size()),
                     reinterpret_cast<const uint8_t*>(coded.constData()), static_cast<int32_t>(coded.size()));
    });
  }
  for (const QString& word : {QStringLiteral("God"), QStringLiteral(" +,"), QStringLiteral("zzz"), QString()}) {
    Guarded([&] {
      bool exact = false;
      (void)Find(word, exact);
      (void)HotList(word);
    });
  }
  for (const int32_t number : {0, 1, 430, 8850, 8853, 9000}) {
    Guarded([&] {
      int32_t offset = 0;
      int32_t length = 0;
      if (!OpenModuleSource().StrongsList(number, offset, length)) return;
      const QByteArray coded = OpenModuleSource().ReadXref(offset, length);
      (void)ListXref(list.data(), static_cast<int32_t>(list.size()),
                     reinterpret_cast<const uint8_t*>(coded.constData()), static_cast<int32_t>(coded.size()));
    });
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzCompiledModule(data, size); }
#endif
