// Feeds arbitrary text to the passage and link parsers (SetRange, HTGet,
// HTExtrct, GetRange) on a Bible of the standard canon, with a second Bible
// "XYZ" that "/XYZ" switches to. None may crash or throw; every verse list
// must be sound (a count, then verses of the canon, module switches and 0
// marks standing between a lower and a higher verse); a failed range must
// answer -1 and -2; the selection must be left as it was.
//
// Input: byte 0 chooses the note type of the link's context (0..5) and the
// verse it stands in; the rest is taken as UTF-16.

#include <QString>
#include <cstdint>

#include "core/EngineSeam.h"
#include "fuzz/FuzzCheck.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLHT.h"
#include "modules/NoteCatalogue.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

using FuzzCheck::Require;

class OneBibleCatalogue : public TNoteCatalogue {
 public:
  std::optional<TNoteModule> FindModuleType(uint8_t noteType, TNotePtr notePtr) override {
    return noteType == VSN && notePtr == 3 ? FindModule(QStringLiteral("XYZ")) : std::nullopt;
  }
  std::optional<TNoteModule> FindModule(const QString& abbreviation) override {
    if (CompareModuleAbr(abbreviation, QStringLiteral("XYZ")) != 0) return std::nullopt;
    TNoteModule module;
    module.abbreviation = QStringLiteral("XYZ");
    module.noteType = VSN;
    module.notePtr = 3;
    return module;
  }
};

void RequireSoundList(const TVerseListArray& list) {
  Require(!list.empty() && list[0] == static_cast<int32_t>(list.size()) - 1);
  for (size_t i = 1; i < list.size(); ++i) {
    const int32_t v = list[i];
    if (v == 0) {
      Require(i > 1 && i + 1 < list.size());
      Require(list[i - 1] >= 1 && list[i - 1] <= 31102 && list[i + 1] > list[i - 1] && list[i + 1] <= 31102);
    } else {
      Require((v >= 1 && v <= 31102) || v == kModuleSwitchBase + 3);
    }
  }
}

}  // namespace

int FuzzHypertext(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t context = data[0] % 6;
  const int32_t verse = 1 + (data[0] * 131) % 31102;
  QString text;
  for (size_t i = 1; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const TDBControl bible = TestSupport::CanonHeader(mcBible);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  selection.Add(VSN, 3, &bible);
  DefaultVersion = 0;
  selection.SetMdsPtr(VSN, 0, 0, 0);
  ScopedEngineSelection scoped(&selection);
  OneBibleCatalogue catalogue;
  InstallNoteCatalogue(&catalogue);
  CurrentRef = TRef{};
  CurrentRef.verse = verse;

  THT range;
  const int32_t result = SetRange(text, range);
  Require(result >= 0 && result <= 4);
  RequireSoundList(range.verseList);

  THT link;
  if (HTGet(text, link, context, 0, verse)) {
    Require(link.noteType <= ntUndefined && link.linkedNoteType <= ntUndefined);
    if (link.linkKind == 2) RequireSoundList(link.verseList);
  }
  QString cleaned = text;
  HTExtrct(cleaned);
  Require(cleaned.size() <= text.size() + 2);

  int32_t low = 0;
  int32_t high = 0;
  if (GetRange(context, 0, text, low, high) == 0) {
    Require(low <= high);
  } else {
    Require(low == -1 && high == -2);
  }
  Require(selection.stack.empty());
  InstallNoteCatalogue(nullptr);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzHypertext(data, size);
}
#endif
