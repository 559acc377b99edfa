/*
 * Fills a search results window from its verse list and drops entries whose displayed text holds
 * no hit. DispSrch_FormInit runs DispSrch_Eliminate and DispSrch_FormLoad twice, first for entry 1
 * so that a verse shows early, then for the whole list. SearchPtr, shared by the testing and
 * loading steps, is the next entry to test. Removals shorten VerseList in place, so an index or
 * count taken before one may no longer fit.
 */
#include "display/DispSrch.h"

#include <algorithm>

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VB.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"

namespace {

// Caller ids of the module selections.
constexpr int32_t kEliminationCaller = 8;
constexpr int32_t kOpeningCaller = 9;
constexpr int32_t kLoadCaller = 10;
// The caption shows the elimination's progress after this many tests.
constexpr int kTitleEvery = 10;

// The markup table's mode: Bible text, or notes and books.
uint8_t MarkupMode(const TMdiChild& window) {
  return window.NoteType == VSN ? 0 : 2;
}

void CloseItself(TMdiChild& window) {
  // The close is posted rather than made here, so the caller can still use the window and return
  // first.
  SysPostMessage(&window, CM_CloseFormRtn, 0, 0);
}

// Alternate versions are shown only beside Bibles, notes, cross references
// and themes.
bool AlternatesFit(int32_t moduleCode) {
  return moduleCode == mcBible || moduleCode == mcNotes || moduleCode == mcXrefs || moduleCode == mcThemes;
}

}  // namespace

bool DispSrch_HasTrailer(const TVerseListArray& list) {
  if (list.empty() || list[0] < 0) return false;
  const int64_t count = list[0];
  const auto size = static_cast<int64_t>(list.size());
  // The sums are 64-bit, so a huge count in a damaged list cannot overflow. With 2 entries and one
  // record, element 3 holds the length 9 and the list needs at least 2 + 2 + 9 = 13 elements.
  if (count + 2 >= size) return false;
  const int64_t length = list[static_cast<size_t>(count + 1)];
  return length >= 1 && (length - 1) % kTokenRecordSize == 0 && count + 2 + length <= size;
}

void DispSrch_VLstClr(TVerseListArray& list, int32_t index) {
  if (list.empty()) return;
  // Clamping to the real size keeps the erase inside the array even when the stored count is too
  // large.
  const int32_t count = std::clamp<int32_t>(list[0], 0, static_cast<int32_t>(list.size()) - 1);
  if (index < 1 || index > count) return;
  // Everything behind the entry, the trailer included, moves down by one.
  list.erase(list.begin() + index);
  // The trailer is found through this count, so it must fall together with the erase: {3, 10, 20,
  // 30, trailer} without entry 2 becomes {2, 10, 30, trailer}.
  list[0] = count - 1;
}

void DispSrch_Eliminate(TMdiChild& window, int32_t last) {
  // A list without its trailer (a verse list, a damaged desktop record) has
  // no hits to test: its verses are shown as they are. Nor has a result
  // whose verses the search found in their text as this window shows it.
  if (!DispSrch_HasTrailer(window.VerseList) || !DoElm(window.NoteType, window.NotePtr, 3) ||
      HitsChecked(window.VerseList, window.ChildDisplayFlags)) {
    // The index's hits always match the displayed text of this module.
    window.SearchPtr = VerseListCount(window) + 1;
    // With SearchPtr past the last entry, DispSrch_FormLoadVerse leaves out its own hit test too.
    return;
  }
  (void)SetMdsPtr(window.NoteType, window.NotePtr, window.ChildDisplayFlags, kEliminationCaller);
  int tests = 0;
  // `last` limits the list index, not the number of tests. With `last` 1 and no hit in the first
  // three verses, all three go, the fourth becomes entry 1 and passes, and SearchPtr stops at 2.
  while (window.SearchPtr <= VerseListCount(window) && window.SearchPtr <= last) {
    const int32_t verse = VerseIndexToVerseNo(window, window.SearchPtr);
    const int32_t result =
        VerseHit(window.NoteType, window.NotePtr, verse, window.ChildDisplayFlags, window.VerseList);
    if (result == 0) {
      ++window.SearchPtr;
    } else {
      // A verse that cannot be read is reported and then dropped like a miss. Each pass thus
      // either raises SearchPtr or lowers the count, which is what ends the loop.
      if (result == kVerseTextFailure) WinError(QStringLiteral("Search Elimination"));
      DispSrch_VLstClr(window.VerseList, window.SearchPtr);
    }
    // Dropped entries count as tests: ten tests from entry 1 with four drops leave SearchPtr at 7.
    if (++tests % kTitleEvery == 0) DispSrch_FormTitle(window, VerseIndexToVerseNo(window, window.SearchPtr));
  }
}

void DispSrch_FormLoad(TMdiChild& window, int32_t last) {
  if (window.MWPBox == nullptr) return;
  MWPBox_FormInit(*window.MWPBox, window.MwpCntrl, 0, window.VersionId, window.AltVersionId, window.NoteType,
                  window.WindowClass, ReverseTextFlg(window.NoteType, window.NotePtr) ? 1 : 0);
  HTXTBOX(window.NoteType, window.NotePtr, MarkupMode(window), Opt.fontSize, Opt.fixedFontSize, 0);
  for (int32_t i = 1; i <= VerseListCount(window);) {
    if (SrchXref_VerseAdd(window, static_cast<uint16_t>(i), i) != 1) break;
    window.SrchIndexHigh = i;
    ++i;
    // Both limits are checked after the insert, so one verse gets in even if it alone exceeds the
    // load limit. `i` is already the next index here: with `last` 1 it is 2 and the loop ends.
    if (DocumentTextSize(window) > window.MwpCntrl.LoadLimitHigh || i > last) break;
  }
  MWPBox_FormEnd(*window.MWPBox, window.MwpCntrl, window.WindowClass, window.NumberOfVersions(),
                 SetLowerLimitForExtremeScrollBar(window, 1), VerseListCount(window));
}

int32_t DispSrch_FormLoadVerse(TMdiChild& window, uint16_t paragraph, int32_t index) {
  (void)SetMdsPtr(window.NoteType, window.NotePtr, window.ChildDisplayFlags, kLoadCaller);
  const int32_t count = VerseListCount(window);
  const int32_t style = VerseLabelStyle();
  QString text;
  // An index outside the list keeps this value and takes the failure path below, where the removal
  // ignores it and 0 is returned.
  int32_t result = 1;
  if (index >= 1 && index <= count && !DispSrch_HasTrailer(window.VerseList)) {
    result = VerseTxt(window.NoteType, window.NotePtr, VerseIndexToVerseNo(window, index),
                      window.ChildDisplayFlags, text, style, true, window.AltVersionId, true, false);
  } else if (index >= 1 && index <= count) {
    // As long as SearchPtr has not passed the end of the list, VerseHit decides first, and only
    // its 0 leads on to VerseSch, which builds the text with the hits.
    const int32_t verse = VerseIndexToVerseNo(window, index);
    // Until elimination has passed the entry its hit is tested first.
    result = count >= window.SearchPtr ? VerseHit(window.NoteType, window.NotePtr, verse,
                                                  window.ChildDisplayFlags, window.VerseList)
                                       : 0;
    if (result == 0) {
      result = VerseSch(window.NoteType, window.NotePtr, verse, window.ChildDisplayFlags, text,
                        window.VerseList, style, true, true);
    }
    // Either call can give 2; the verse is then kept and shown through VerseTxt, without the hit
    // list.
    if (result == 2) {
      result = VerseTxt(window.NoteType, window.NotePtr, verse, window.ChildDisplayFlags, text, style, true,
                        window.AltVersionId, true, false);
    }
  }
  if (result == 0) {
    // The maximum keeps the mark from falling back when an earlier entry is loaded again.
    window.SearchPtr = std::max(window.SearchPtr, index);
    MWPBox_ParaInsert(window.MwpCntrl, paragraph, text);
    return 1;
  }
  if (result == kVerseTextFailure) WinError(QStringLiteral("Search Display"));
  // The following verse now has this index, so a caller that goes on must not step past it.
  DispSrch_VLstClr(window.VerseList, index);
  return 0;
}

void DispSrch_FormTitle(TMdiChild& window, int32_t verse) {
  const int32_t count = VerseListCount(window);
  int32_t k = VerseNoToVerseIndex(window, verse);
  // A verse not in the list is shown as the last entry, so 12 entries give (12/12); an empty list
  // gives (1/0).
  if (k < 1) k = count > 0 ? count : 1;
  QString text = AddVersionNames(window.NoteType, window.NotePtr, window.AltVersionId, verse) +
                 QStringLiteral(" (%1/%2) <").arg(k).arg(count) + window.SearchText + QLatin1Char('>');
  if (DebugMode()) {
    text += QStringLiteral(" [%1,%2 %3]")
                .arg(window.SrchIndexLow)
                .arg(window.SrchIndexHigh)
                .arg(DocumentTextSize(window));
  }
  window.FormCaptionSet(AddWindowName(window.FormId, window.NoteType, text));
}

bool DispSrch_FormInit(TMdiChild& window) {
  if (!window.AltVersionId.empty() && !AlternatesFit(CatalogueModuleCode(window.NoteType, window.NotePtr))) {
    window.AltVersionId.clear();
  }
  if (VerseListCount(window) == 0) {
    if (SrchXref_PopHistory(window, QStringLiteral("DispSrch_FormInit"))) return true;
    // Nothing to show and nothing to go back to.
    CloseItself(window);
    return false;
  }
  // Set before the elimination, whose progress caption already contains the search text.
  if (MdiForm() != nullptr) window.SearchText = MdiForm()->FSearchText;
  DispSrch_Eliminate(window, 1);
  if (VerseListCount(window) > 0) DispSrch_FormLoad(window, 1);
  if (window.SrchIndexHigh > 0 && window.MWPBox != nullptr) {
    // The first verse shows while the rest is tested.
    window.MWPBox->SetVisible(true);
    // Messages are handled here, so the user may close the window or another window may select its
    // module. That is why the module is selected again and Closed is tested next.
    Doevents();
    (void)SetMdsPtr(window.NoteType, window.NotePtr, window.ChildDisplayFlags, kOpeningCaller);
  }
  if (window.Closed) {
    CloseItself(window);
    return false;
  }
  if (VerseListCount(window) == 0) {
    window.FormCaptionSet(QString());
    // During a search over several modules one without verses stays silent.
    if (MdiForm() == nullptr || !MdiForm()->FMultiDataBaseSearch) ErrMsgRtn(kErrorVersesNotFoundInSearch);
    if (SrchXref_PopHistory(window, QStringLiteral("DispSrch_FormInit"))) return true;
    CloseItself(window);
    return false;
  }
  // Continues at the SearchPtr the first round left, so entries that passed are not tested twice.
  DispSrch_Eliminate(window, VerseListCount(window));
  window.SrchIndexLow = 1;
  // Builds the document anew from entry 1, replacing the early view of one verse.
  DispSrch_FormLoad(window, VerseListCount(window));
  SetThreshHold(window);
  window.MwpCntrl.SelStart = 0;
  window.SrchIndexPtr = 1;
  SrchXref_ProjectorMode(window);
  window.NoteNmbr = VerseIndexToVerseNo(window, 1);
  const int32_t count = VerseListCount(window);
  if (count > 0 &&
      (window.NoteType == NTS || CatalogueModuleCode(window.NoteType, window.NotePtr) == mcBible)) {
    // Taken only now, when elimination and loading have removed their entries.
    CurrentVerseList = window.VerseList;
  }
  DispSrch_FormTitle(window, VerseIndexToVerseNo(window, window.SrchIndexPtr));
  return true;
}
