#include "converters/CnvtInt.h"

#include <optional>
#include <utility>

#include "converters/InterLin.h"
#include "core/Common.h"
#include "core/UniCode.h"
#include "core/IoLib.h"
#include "modules/NoteCatalogue.h"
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

TParsings HebrewParsingTexts;
TParsings GreekParsingTexts;

void AutoLoadParsings() {
  if (GreekParsingTexts.isEmpty())
    LoadParsings(QStringLiteral("_GrkEng"), kFirstGreekParsing, kLastGreekParsing, GreekParsingTexts);
  if (HebrewParsingTexts.isEmpty())
    LoadParsings(QStringLiteral("_HebEng"), kFirstHebrewParsing, kLastHebrewParsing, HebrewParsingTexts);
}

void ClearParsings() {
  HebrewParsingTexts.clear();
  GreekParsingTexts.clear();
}

void LoadParsings(const QString& abbreviation, int32_t firstCode, int32_t lastCode, TParsings& table) {
  table.clear();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module || module->header != 1) return;
  for (int32_t code = firstCode; code <= lastCode; ++code) {
    QStringList lines;
    QString stamp;
    QString text;
    if (NoteTextRead(module->noteType, module->notePtr, code, lines, stamp) && !lines.isEmpty()) text = lines.first();
    for (QChar& ch : text) {
      if (ch == u'\\' || ch == u'_' || IsNumber(ch)) ch = u' ';
    }
    const qsizetype count = text.indexOf(QLatin1String("Count"));
    if (count >= 0) text.truncate(count);
    text.truncate(100);
    if (module->noteType == GRK) {
      text = text.trimmed();
      const qsizetype blank = text.indexOf(u' ');
      text = blank < 0 ? QString() : text.mid(blank + 1);
    }
    text = text.simplified();
    text.replace(QLatin1String(" ,"), QLatin1String(","));
    if (text.endsWith(u',')) text.chop(1);
    table.append(text);
  }
}

QString AutoAddVerbParsings(const QString& line, bool hebrew) {
  const QStringList numbers = AutoFormatInterlinearGetStrongsNumber(line).split(u' ', Qt::SkipEmptyParts);
  bool ok = false;
  const int32_t code = numbers.size() > 1 ? numbers[1].toInt(&ok) : 0;
  if (!ok) return line;
  const int32_t first = hebrew ? kFirstHebrewParsing : kFirstGreekParsing;
  const TParsings& table = hebrew ? HebrewParsingTexts : GreekParsingTexts;
  if (code < first) return line;
  if (hebrew && code > kLastHebrewParsing) {
    SignalContinue(QStringLiteral("Invalid Hebrew Parsing <") + QString::number(code) + QStringLiteral("> ") + line);
    return line;
  }
  // A lexicon that is not installed leaves no text to add.
  if (code - first >= table.size()) return line;
  return line + QStringLiteral(" //") + table[code - first];
}
