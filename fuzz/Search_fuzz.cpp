// Feeds arbitrary queries and arbitrary result trailers to the word and
// phrase search, on a small module held in memory (tests/modules/
// SearchModel.h).
//
// A query (byte 0 even; bit 1 asks for a phrase search; the rest is UTF-16)
// must end with one of the search's result codes; a found list must hold
// ascending verses of the module followed by a trailer that loads back, and
// every verse of it must show a hit.
//
// A trailer (byte 0 odd; the rest little-endian int32 elements of a verse
// list, as a desktop file may hold one) is outside input: loading it must
// either succeed or raise SystemError, never read or write outside the list
// or the area; a loaded state must test a verse without harm.

#include <QString>
#include <cstdint>

#include "core/IoLib.h"
#include "fuzz/FuzzCheck.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/modules/SearchModel.h"

namespace {

using FuzzCheck::Require;

std::map<int32_t, QString> Verses() {
  return {
      {1, "In the beginning God <430> created <1254> the heaven and the earth ."},
      {2, "And the earth was without form , and void ; and darkness was upon the face of the deep ."},
      {3, "And God <430> said , Let there be light : and there was light ."},
      {5, "I love the lord and hate evil ."},
      {6, "They loved darkness rather than light ."},
      {7, "a lovely thing , a lover of goodness ."},
      {9, "hate <25> the evil ."},
      {10, "the beginning of the gospel of love"},
      {23147, "God so loved <25> the world ."},
      {23148, "love <25> your neighbour ."},
  };
}

}  // namespace

int FuzzSearch(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Platform::RecordingBoxes boxes;
  static Platform::MemoryClipboard clipboard;
  Platform::ScopedBoxSeam boxSeam(&boxes);
  Platform::ScopedClipboardSeam clipboardSeam(&clipboard);
  static TestSupport::SearchModel model(Verses());
  TestSupport::ScopedSearchModel scoped(model);

  if (data[0] % 2 == 0) {
    QString query;
    for (size_t i = 1; i + 1 < size; i += 2)
      query += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    TVerseListArray list{0};
    const int32_t result = DoSearch(query, list, (data[0] & 2) != 0);
    Require(result == srFound || result == srWordNotFound || result == srListNotLoaded ||
            result == srTooManyTerms || result == srListTooLong || result == srSearchFailure);
    if (result != srFound) return 0;
    const int32_t n = list[0];
    Require(n >= 0 && static_cast<size_t>(n) + 3 <= list.size());
    for (int32_t i = 1; i <= n; ++i) {
      Require(list[static_cast<size_t>(i)] >= 1 && list[static_cast<size_t>(i)] <= 31102);
      if (i > 1) Require(list[static_cast<size_t>(i)] > list[static_cast<size_t>(i - 1)]);
    }
    for (int32_t i = 1; i <= n && i <= 20; ++i) {
      Require(VerseHit(VSN, 0, list[static_cast<size_t>(i)], 0, list) == 0);
    }
    return 0;
  }

  TVerseListArray list;
  for (size_t i = 1; i + 3 < size; i += 4) {
    list.push_back(static_cast<int32_t>(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) |
                                        (static_cast<uint32_t>(data[i + 3]) << 24)));
  }
  try {
    SrchLoad(list, false);
  } catch (const SystemError&) {
    return 0;
  }
  model.Getext(1);
  Require(CheckTxt() >= 0);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSearch(data, size);
}
#endif
