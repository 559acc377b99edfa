// Reads arbitrary bytes as the six data files of a compiled module through
// the engine's reader: the index headers, the verse index and the token
// streams of every verse, the word list with its groups, the word search,
// and the verse lists of words and Strong's numbers. Damage may be reported
// through SystemError; nothing may crash or read out of bounds. What the
// readers promise is checked: a decoded verse list holds no more than its
// room and only verses the module has, and a list refused (5: a verse the
// module lacks or a code cut short, 6: more verses than it may hold) is
// marked empty; the word search answers a token within the word list or
// one past it, and a word it finds exactly reads back as that word.
//
// Input: a compiled module in the form of fuzz/CompiledModuleInput.h.

#include <QString>
#include <vector>

#include "core/StrngLst.h"
#include "fuzz/CompiledModuleInput.h"
#include "fuzz/FuzzCheck.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "platform/Clipboard.h"

using FuzzCheck::Require;
using FuzzInput::Guarded;

namespace {

// One coded verse list of Xref.Dat decoded into `list`, with its checks.
void DecodeVerseList(std::vector<int32_t>& list, const QByteArray& coded) {
  const auto room = static_cast<int32_t>(list.size());
  const int32_t result = ListXref(list.data(), room, reinterpret_cast<const uint8_t*>(coded.constData()),
                                  static_cast<int32_t>(coded.size()));
  Require(result == 0 || result == 5 || result == 6);
  if (result != 0) {
    Require(list[0] == -1);
    return;
  }
  Require(list[0] >= 0 && list[0] < room);
  for (int32_t i = 1; i <= list[0]; ++i) Require(VerseChk(list[static_cast<size_t>(i)]));
}

}  // namespace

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
      DecodeVerseList(list, OpenModuleSource().ReadXref(WordEntry.xrefOffset, WordEntry.xrefLength));
    });
  }
  for (const QString& word :
       {QStringLiteral("God"), QStringLiteral(" +,"), QStringLiteral("zzz"), QString()}) {
    Guarded([&] {
      bool exact = false;
      const int32_t token = Find(word, exact);
      const int32_t words = std::max(OpenModuleSource().WordCount(), 0);
      Require(token >= 257 && token <= 257 + words);
      if (exact) {
        TSearchWord entry;
        Require(token < 257 + words &&
                StringCompare(word, OpenModuleSource().ReadFil(token - 257, entry)) == 0);
      }
      (void)HotList(word);
    });
  }
  for (const int32_t number : {0, 1, 430, 8850, 8853, 9000}) {
    Guarded([&] {
      int32_t offset = 0;
      int32_t length = 0;
      if (!OpenModuleSource().StrongsList(number, offset, length)) return;
      DecodeVerseList(list, OpenModuleSource().ReadXref(offset, length));
    });
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCompiledModule(data, size);
}
#endif
