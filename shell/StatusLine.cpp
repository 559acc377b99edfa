/*
 * Composes the status line text from the default module names and works out the default search
 * range of a Bible version. SetRng tries the stored range text first and FallbackRangeText's
 * answer second, then turns the two verse numbers found back into references for the main window.
 * The two text functions keep no state, while SetRng writes its results into the fields of the
 * object MdiForm() returns.
 */
#include "shell/StatusLine.h"

#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLSrch.h"

namespace {

// The reference style of the range text: the module's book abbreviations.
constexpr int32_t kRangeReferenceStyle = 1;

}  // namespace

QString StatusLineText(const TStatusModules& modules, bool syncScrolling, const QString& desktopTitle) {
  // Separators stay when a name is empty, so a missing topics module shows as a gap between two
  // bars and the other names keep their order.
  const QString text =
      QLatin1Char('(') + modules.bible + (syncScrolling ? QStringLiteral("* / ") : QStringLiteral(" / ")) +
      modules.notes + QStringLiteral(" | ") + modules.topics + QStringLiteral(" | ") + modules.greek +
      QStringLiteral(" | ") + modules.hebrew + QStringLiteral(")    [") + desktopTitle + QLatin1Char(']');
  return text.trimmed();
}

QString FallbackRangeText(const QString& abbreviation, const QString& text) {
  struct TFallback {
    const char* abbreviation;
    const char* range;
  };
  // A match here wins even over a text that is not empty, because the caller gets here once that
  // text has failed to parse.
  static const TFallback kFallbacks[] = {
      {"APC", "1es - 2ma"}, {"RAPC", "1es - 2ps"}, {"Koran", "su 1:1 - su 114:6"}};
  for (const TFallback& fallback : kFallbacks) {
    if (abbreviation.compare(QLatin1String(fallback.abbreviation), Qt::CaseInsensitive) == 0) {
      return QLatin1String(fallback.range);
    }
  }
  return text.isEmpty() ? QStringLiteral("ge - re") : text;
}

void SetRng(int32_t version, const QString& text) {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  const QString abbreviation = BibleCtl ? BibleCtl->Name(VSN, version) : QString();
  const QString keywords = GetMessage(kControlDefaultBibleRanges);
  ClearExcessMessageLines();
  // Both texts are emptied before parsing, so a failure leaves no range text of the previous
  // version. The low and high verses are written on success alone.
  main->FDefaultRange.clear();
  main->FSearchRangeText.clear();
  int32_t low = 0;
  int32_t high = 0;
  // An empty text goes straight to the fallback, so that a version with a
  // canon of its own (the Apocrypha) gets its own books, not "all".
  if ((text.isEmpty() || !SearchRg(VSN, version, text, keywords, low, high)) &&
      !SearchRg(VSN, version, FallbackRangeText(abbreviation, text), keywords, low, high)) {
    return;
  }
  main->FSearchRangeLow = low;
  main->FSearchRangeHigh = high;
  main->FDefaultRange = VrsToRef(VSN, version, low, kRangeReferenceStyle) + QStringLiteral(" - ") +
                        VrsToRef(VSN, version, high, kRangeReferenceStyle);
  main->FSearchRangeText = main->FDefaultRange;
}
