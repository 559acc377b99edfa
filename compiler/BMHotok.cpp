/*
 * Cuts the token text out of each sorted candidate line and gives the leading ones to the header
 * as hot tokens and the next ones to the token cache, which is then saved. Both are filled from
 * one list, slotTexts, where position plus the first hot slot is the slot number. The lines must
 * already stand in falling order of count, since their order alone decides which token gets a
 * slot. On the way the counts are added up to log how much of the text each slot range covers.
 */
#include "compiler/BMHotok.h"

#include <algorithm>
#include <array>
#include <limits>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/TextOptFormat.h"
#include "modules/VersionFormat.h"

namespace {

namespace VF = VersionFormat;

constexpr int kSlotTextStart = 6;
constexpr int kSlotTextWidth = 10;
constexpr int kLastCandidateSlot = 2047;
// Upper ends of the five ranges whose share of the text is logged.
constexpr std::array<int, 5> kRangeEnds = {127, 255, 511, 1023, 2047};
constexpr int32_t kCandidateBase = 1048576;

// The count of a candidate line from its six hexadecimal digits.
int32_t CandidateCount(const QString& line) {
  const QString digits = line.left(kSlotTextStart);
  const int32_t value = HexToInt(digits);
  if (value == std::numeric_limits<int32_t>::min()) {
    ToolsLog(QStringLiteral("Invalid Hex Number - ") + digits, 3);
    return 0;
  }
  // The line holds the base less the count, so "0FFFFB" (1048571) gives back a count of 5.
  return kCandidateBase - value;
}

int RangeOf(int slot) {
  // The slot must not exceed 2047, the last range end, or the loop would run past the array;
  // HotTokens breaks off before that.
  int range = 0;
  while (slot > kRangeEnds[range]) ++range;
  return range;
}

}  // namespace

bool TokenCase(const QString& slotText) {
  if (slotText.isEmpty()) return false;
  return slotText.back() != QLatin1Char(' ') || slotText.front() == QLatin1Char(' ');
}

QString TokenValue(const QString& slotText) {
  QString value = slotText.left(slotText.size() - 1);
  while (value.endsWith(QLatin1Char(' '))) value.chop(1);
  if (value.isEmpty()) return slotText.left(kSlotTextWidth - 1);
  return value;
}

bool HotTokens() {
  TSystemTools& tools = *SystemTools;
  TBuildTarget& target = BuildTarget();
  ToolsStatus(QStringLiteral("HotTokens Starting"));

  std::array<int64_t, kRangeEnds.size()> totals{};
  totals[0] = tools.WordRecordCount / 200 - 1;
  QStringList slotTexts;  // slot 5 first
  for (const QString& line : target.hotTokenCandidates) {
    const int slot = VF::kFirstHotSlot + static_cast<int>(slotTexts.size());
    if (slot > kLastCandidateSlot) break;
    slotTexts << line.mid(kSlotTextStart, kSlotTextWidth);
    totals[static_cast<size_t>(RangeOf(slot))] += CandidateCount(line);
  }

  // Each range takes in the ones below it, so the logged ratios are cumulative.
  for (size_t range = 1; range < totals.size(); ++range) totals[range] += totals[range - 1];
  for (size_t range = 0; range < totals.size(); ++range) {
    const int64_t ratio = tools.WordRecordCount > 0 ? 100 * totals[range] / tools.WordRecordCount : 0;
    ToolsLog(QStringLiteral("Hot Tokens Hit Ratio at %1: ").arg(kRangeEnds[range], 4) +
                 QString::number(ratio) + QLatin1Char('%'),
             0);
  }

  const int given = static_cast<int>(slotTexts.size());  // slots 5 .. 4 + given
  const int highestHot = std::min(VF::kFirstHotSlot + given - 1, VF::kLastHotSlot);
  QStringList hot = slotTexts.mid(0, std::max(highestHot - VF::kFirstHotSlot + 1, 0));
  // Sorts a copy: slotTexts keeps its order by count, which the cache slots below rely on.
  SortAndCheckStringList(hot);
  for (int slot = VF::kFirstHotSlot; slot <= highestHot; ++slot) {
    const QString& text = hot[slot - VF::kFirstHotSlot];
    target.header.SetHotTokens(slot, TokenValue(text));
    target.header.SetHotTokensCase(slot, TokenCase(text));
  }

  TTextOpt& cache = target.tokenCache;
  cache.Clear();
  // With fewer than 124 candidates this stays below the first cache slot, the loop does not run
  // and the cache is saved without entries.
  const int highestCached = std::min(VF::kFirstHotSlot + given - 1, TextOptFormat::kLastSlot);
  cache.LastCode = std::max(highestCached, 0);
  for (int slot = TextOptFormat::kFirstSlot; slot <= highestCached; ++slot) {
    const QString& text = slotTexts[slot - VF::kFirstHotSlot];
    TCacheSlot& entry = cache.Slot(slot);
    entry.caseByte = TokenCase(text) ? 1 : 0;
    entry.text = TokenValue(text);
    entry.tokenNumber = 0;
  }

  if (!cache.SaveCache(tools.DestinationFolder)) {
    ToolsLog(QStringLiteral("Unable to Save File ") + tools.DestinationFolder + QStringLiteral("TextOpt.Dat"),
             3);
    return false;
  }
  ToolsStatus(QStringLiteral("HotTokens Ended"));
  return true;
}
