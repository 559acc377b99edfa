/*
 * Gives the engine's shared state its storage and starting values, with no module selected, and
 * turns data file numbers into names through a switch that touches none of that state.
 */
#include "modules/DLLData.h"

#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"

TTextArea TextArea;
TSearch SearchState;
// 31103 + 4 * 31103 = 155515 elements, each starting at 32639 rather than zero.
std::vector<int32_t> SearchListArea(kSearchListAreaSize, 32639);

TMds* MdsPtr = nullptr;
TWordEntry WordEntry;
TStrongsMarkTable StrongsMarkTable;
std::optional<std::array<uint8_t, kParagraphMapSize>> ParagraphMap;
QString VerseText;

QString DataFileName(uint8_t fileNumber) {
  namespace CMF = CompiledModuleFormat;
  switch (fileNumber) {
    case dfText:
      return QLatin1String(CMF::kTextFile);
    case dfTextNdx:
      return QLatin1String(CMF::kTextIndexFile);
    case dfTokens:
      return QLatin1String(CMF::kTokensFile);
    case dfVersion:
      return QLatin1String(VersionFormat::kVersionStdFile);
    case dfXref:
      return QLatin1String(CMF::kXrefFile);
    case dfXrefNdx:
      return QLatin1String(CMF::kWordIndexFile);
    case dfXrefNdxs:
      return QLatin1String(CMF::kStrongsIndexFile);
    default:
      // A number above 6 names no file and gives a null string, which isEmpty() detects.
      return QString();
  }
}
