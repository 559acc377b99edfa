// Reads arbitrary bytes as the six data files of a compiled module through
// the engine's reader: the index headers, the verse index and the token
// streams of every verse, the word list with its groups, the word search,
// and the verse lists of words and Strong's numbers. Damage may be reported
// through SystemError; nothing may crash or read out of bounds.
//
// Input: a compiled module in the form of fuzz/CompiledModuleInput.h.

#include <QString>
#include <vector>

#include "fuzz/CompiledModuleInput.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "platform/Clipboard.h"

using FuzzInput::Guarded;

int FuzzCompiledModule(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TMds record;
  FuzzInput::LoadCompiledModule(record, data, size);

  const FuzzInput::TCurrentModule current(record);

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
