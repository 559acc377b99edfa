// Decodes the verses of a compiled module made of arbitrary bytes into the
// text the text windows show: the verse's tokens become words with their
// punctuation, case, footnote and variant brackets, labels and markup, for
// several label styles and display flags. Damage may be reported through
// SystemError; nothing may crash or read out of bounds. What the decoder
// promises is checked: its result is one of the three it names, a verse
// before the first is refused as invalid, a refusal or failure leaves no
// text, and the same verse decoded twice gives the same text.
//
// Input: a display-flags byte, then a compiled module in the form of
// fuzz/CompiledModuleInput.h.

#include <QString>

#include "fuzz/CompiledModuleInput.h"
#include "fuzz/FuzzCheck.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "platform/Clipboard.h"

using FuzzCheck::Require;

namespace {

// One verse decoded, with the decoder's promises checked.
void DecodeVerse(int32_t verse, uint8_t displayFlags, int32_t style, bool suppressBrackets, bool keepCodes) {
  const TAltVersion noAltVersions{};
  QString text;
  const int32_t result =
      VerseTxt(VSN, 0, verse, displayFlags, text, style, suppressBrackets, noAltVersions, true, keepCodes);
  Require(result == kVerseOk || result == kVerseInvalid || result == kVerseTextFailure);
  if (verse < 1) Require(result == kVerseInvalid);
  if (result != kVerseOk) Require(text.isEmpty());
  QString again;
  Require(VerseTxt(VSN, 0, verse, displayFlags, again, style, suppressBrackets, noAltVersions, true,
                   keepCodes) == result &&
          again == text);
}

}  // namespace

int FuzzVerseText(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t displayFlags = data[0];
  TMds record;
  FuzzInput::LoadCompiledModule(record, data + 1, size - 1);

  const FuzzInput::TCurrentModule current(record);
  // As the module's opening does: the verse index's record size comes from
  // its header.
  FuzzInput::Guarded([] {
    ReadTextIndexHeader();
    ReadWordIndexHeader();
  });

  for (int32_t verse = -1; verse <= 40; ++verse) {
    for (const int32_t style : {lsVerseNumber, lsBookName, lsPlain, lsChapterVerse}) {
      FuzzInput::Guarded(
          [&] { DecodeVerse(verse, displayFlags, style, (verse & 1) != 0, style == lsPlain); });
    }
  }
  FuzzInput::Guarded([&] { DecodeVerse(31101, displayFlags, lsBookName, false, false); });
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzVerseText(data, size);
}
#endif
