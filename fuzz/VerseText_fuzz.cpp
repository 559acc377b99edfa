// Decodes the verses of a compiled module made of arbitrary bytes into the
// text the text windows show: the verse's tokens become words with their
// punctuation, case, footnote and variant brackets, labels and markup, for
// several label styles and display flags. Damage may be reported through
// SystemError; nothing may crash or read out of bounds.
//
// Input: a display-flags byte, then a compiled module in the form of
// fuzz/CompiledModuleInput.h.

#include <QString>

#include "fuzz/CompiledModuleInput.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "platform/Clipboard.h"

int FuzzVerseText(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t displayFlags = data[0];
  TMds record;
  FuzzInput::LoadCompiledModule(record, data + 1, size - 1);

  const FuzzInput::TCurrentModule current(record);

  const TAltVersion noAltVersions{};
  for (int32_t verse = -1; verse <= 40; ++verse) {
    for (const int32_t style : {lsVerseNumber, lsBookName, lsPlain, lsChapterVerse}) {
      FuzzInput::Guarded([&] {
        QString text;
        (void)VerseTxt(VSN, 0, verse, displayFlags, text, style, (verse & 1) != 0, noAltVersions, true,
                       style == lsPlain);
      });
    }
  }
  FuzzInput::Guarded([&] {
    QString text;
    (void)VerseTxt(VSN, 0, 31101, displayFlags, text, lsBookName, false, noAltVersions, true, false);
  });
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzVerseText(data, size); }
#endif
