// Feeds arbitrary source lines to the module compiler's line preparation and
// piece splitting: the Chinese and Thai breaks, the mixed-case joins,
// FormatLine, the variant groups and Stripper. None may crash or throw; the
// FormatLine placeholder never survives; Stripper's marks and word put back
// together give the piece again, each mark string beginning with its kind;
// and only the join mark makes Stripper answer False. The first byte chooses
// the code page and the mixed-case option; the rest is taken as UTF-16.

#include <QString>
#include <cstdint>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/DLLMisc.h"
#include "fuzz/FuzzCheck.h"
#include "modules/VersionFormat.h"

namespace {

using FuzzCheck::Require;

bool HasKind(const QString& marks, bool leading) {
  if (marks.isEmpty()) return true;
  if (marks.size() < 3) return false;
  const QString kind = marks.left(2);
  return leading ? (kind == QLatin1String(" +") || kind == QLatin1String(" -"))
                 : (kind == QLatin1String(" +") || kind == QLatin1String("  "));
}

}  // namespace

int FuzzSourceLine(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint8_t codePages[] = {0, 3, 4, 5, 11};
  TBuildTarget& target = BuildTarget();
  target.header.VersionClear();
  target.header.SetStdByte(VersionFormat::kCodePage, codePages[data[0] % 5]);
  TSystemTools tools;
  tools.ModuleOptions = (data[0] & 0x80) ? kOptionMixedCaseTokens : 0;
  SystemTools = &tools;  // the line preparation reads the option from it

  QString text;
  for (size_t i = 1; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  QString line = FormatLine(ProcessMixedCaseTokens(InsertSpaces(text)));
  if (!text.contains(QChar(kFormatPlaceholder))) Require(!line.contains(QChar(kFormatPlaceholder)));
  QString pending;
  int count = 0;
  line = FormatVariantLine(line, pending, count);
  Require(count >= 0 && count < 3);

  qsizetype from = 0;
  for (;;) {
    const TTokenSpan span = FindToken(line, 1, TTokenSeparators::Engine, from);
    if (!span.found || span.length == 0) break;
    from = span.start + span.length + 1;
    const QString piece = line.mid(span.start, span.length);
    QString word = piece;
    QString leading;
    QString trailing;
    const bool result = Stripper(word, leading, trailing, QLatin1Char('{'), QLatin1Char('}'));
    Require(result == (piece != QString(QChar(kJoinMark))));
    Require(HasKind(leading, true) && HasKind(trailing, false));
    // The word of a piece holding "\&" keeps character 3 for "&".
    QString rebuilt = leading.mid(2) + word + trailing.mid(2);
    QString original = piece;
    rebuilt.replace(QChar(kAmpersandPlaceholder), QLatin1Char('&'));
    original.replace(QChar(kAmpersandPlaceholder), QLatin1Char('&'));
    Require(rebuilt == original);
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSourceLine(data, size);
}
#endif
