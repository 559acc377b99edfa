// Feeds arbitrary text to the reference routines (book look-up, reference
// parsing, Roman numerals, Soundex) on a module of one of the three built-in
// canons: none may crash or throw, a placed reference must lie inside the
// canon and split back to the book, chapter and verse it was read as, and
// the selection must be left as it was. The first byte chooses the canon;
// the rest is taken as UTF-16.

#include <QString>
#include <cstdint>

#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "fuzz/FuzzCheck.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

using FuzzCheck::Require;

}  // namespace

int FuzzReferences(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int32_t codes[] = {mcBible, mcApocrypha, mcKoran};
  const int32_t code = codes[data[0] % 3];
  const TCanon& canon = *CanonOfModuleCode(code);
  QString text;
  for (size_t i = 1; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const TDBControl header = TestSupport::CanonHeader(code);
  const TDBControl bible = TestSupport::CanonHeader(mcBible);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  selection.Add(VSN, 1, &header);
  DefaultVersion = 0;
  selection.SetMdsPtr(VSN, 1, 0, 0);
  ScopedEngineSelection scoped(&selection);

  const int32_t book = GetBookIdInCurrentModule(text);
  Require(book >= -1 && book < static_cast<int32_t>(canon.rows.size()));
  const int32_t anyBook = GetBookId(text);
  Require(anyBook >= -1 && anyBook < 66);

  const int32_t verse = Ref2Vrs(text);
  if (verse == 0) {
    Require(CurrentRef.verse == -1);
  } else {
    Require(verse >= 1 && verse <= canon.totalVerses && CurrentRef.verse == verse);
    const auto split = SplitAbsoluteVerse(header, verse);
    Require(split && split->book == CurrentRef.book && split->chapter == CurrentRef.chapter &&
            split->verse == CurrentRef.verseInChapter);
  }
  Require(selection.current == &header && selection.stack.empty());

  const int32_t sound = Soundex(text);
  Require(sound >= 0 && sound < 27 * 512);
  if (IsRomanNumeral(text)) {
    const int value = RomanNumeralsToArabic(text).toInt();
    Require(ArabicToRomanNumerals(value) == CovertRomanNumeralToLowercase(text));
  } else {
    Require(RomanNumeralsToArabic(text) == text);
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzReferences(data, size);
}
#endif
