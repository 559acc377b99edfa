/*
 * Looks a module up in the catalogue, then reads its word list entry by entry and sorts the words
 * by the class of their first character into two lists held in memory. Both lists are saved only
 * after the last word has been read. A failed lookup ends the run before anything is read or
 * written, and the caller learns the reason from the log.
 */
#include "compiler/BMTokDmp.h"

#include <QStringList>

#include "compiler/SystemTools.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLCalls.h"

namespace {

constexpr uint8_t kHebrewCodePage = 5;

// The compiled module's place in the catalogue, or why there is none.
struct TWordListModule {
  uint8_t noteType = 0;
  TNotePtr notePtr = kDefaultNotePtr;
  bool hebrew = false;
};

// The catalogue getters are read while the found module is current and their values returned in a
// struct, so the caller reads words without touching the catalogue selection.
std::optional<TWordListModule> FindCompiledModule(const QString& name) {
  TSystemTools& tools = *SystemTools;
  if (!BibleCtl) {
    tools.SysLog(QStringLiteral("Note Module not defined: ") + name, 3);
    return std::nullopt;
  }
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindActiveModule(name)) {
    tools.SysLog(QStringLiteral("Note Module not defined: ") + name, 3);
    return std::nullopt;
  }
  if (BibleCtl->GetModuleDBCode() != BibleCtlFormat::kDbCompiled) {
    tools.SysLog(QStringLiteral("Module not in compiled format ") + name, 3);
    return std::nullopt;
  }
  return TWordListModule{BibleCtl->GetModuleNoteType(), BibleCtl->GetModuleNotePtr(),
                         BibleCtl->GetModuleCodePage() == kHebrewCodePage};
}

}  // namespace

bool CreateUniqueWordList() {
  TSystemTools& tools = *SystemTools;
  tools.SysLog(QStringLiteral("Create Unique Word List - Started"), 0);
  QString name = tools.SourceFolder;
  // One trailing slash goes, so "Abc/" gives "Abc", which is both the catalogue key and the base
  // name of the two files.
  if (name.endsWith(QLatin1Char('/'))) name.chop(1);
  const std::optional<TWordListModule> module = FindCompiledModule(name);
  if (!module) return false;

  QStringList upper;
  QStringList lower;
  QString word;
  // Only a False from ReadTokenFile ends the list; an empty word is skipped and the numbering goes
  // on.
  for (int32_t n = 0; ReadTokenFile(module->noteType, module->notePtr, n, word); ++n) {
    if (word.isEmpty()) continue;
    // Reversing comes before the case test, which therefore looks at the first character of the
    // reversed word.
    if (module->hebrew) word = ReverseString(word);
    if (IsUpper(word.at(0))) {
      upper << word;
    } else if (IsLower(word.at(0))) {
      lower << word;
    }
  }
  tools.SysLog(QStringLiteral("Lowercase Word Count: ") + QString::number(lower.size()), 0);
  tools.SysLog(QStringLiteral("Uppercase Word Count: ") + QString::number(upper.size()), 0);
  const QString base = MakePath(tools.DestinationFolder) + name;
  // The || stops at the first failure: when the .Upr file cannot be saved, the .Lwr file is not
  // tried.
  if (!SaveToFile(upper, base + QStringLiteral(".Upr"), false) ||
      !SaveToFile(lower, base + QStringLiteral(".Lwr"), false))
    tools.SysLog(QStringLiteral("Unable to Open Path <") + base + QStringLiteral(".Upr"), 3);
  tools.SysLog(QStringLiteral("Create Unique Word List - Ended"), 0);
  return true;
}

void InitialBMTokDmp() {
  RegisterToolRoutine(kToolUniqueWordList, [] { (void)CreateUniqueWordList(); });
}
