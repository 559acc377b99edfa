#include "converters/CnvtInt.h"

#include <optional>
#include <utility>

#include "core/Common.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"

namespace {

// The literal-translation lexicons and the English lexicon of each.
constexpr std::pair<const char*, const char*> kEnglishLexicons[] = {{"_LitHeb", "HebEng"}, {"_LitGrk", "GrkEng"}};

struct TModule {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
};

// The English lexicon for the catalogue entry, when it is a literal one.
std::optional<TModule> EnglishLexiconFor(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(noteType, notePtr)) return std::nullopt;
  const QString abbreviation = BibleCtl->GetModuleAbr();
  for (const auto& [literal, english] : kEnglishLexicons) {
    if (CompareModuleAbr(abbreviation, QLatin1String(literal)) != 0) continue;
    if (!BibleCtl->FindModule(QLatin1String(english))) return std::nullopt;
    return TModule{BibleCtl->GetModuleNoteType(), BibleCtl->GetModuleNotePtr()};
  }
  return std::nullopt;
}

}  // namespace

void AppendEnglishLexicons(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines) {
  const std::optional<TModule> english = EnglishLexiconFor(noteType, notePtr);
  if (!english) return;
  QStringList entry;
  if (!NoteRead(english->noteType, english->notePtr, number, entry)) return;
  lines.append(QStringLiteral("\\+"));
  lines.append(entry);
}
