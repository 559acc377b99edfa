#include "display/SrchXref.h"

#include <algorithm>

#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "display/Common.h"
#include "display/DispNote.h"
#include "display/DispSrch.h"
#include "display/DispTxt.h"
#include "display/DispXref.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"

namespace {

constexpr uint16_t kKeyEscape = 27;
// The text control numbers the paragraphs it is handed from 1 to this.
constexpr int32_t kMaxParagraphs = 8096;

bool IsListWindow(const TMdiChild& window) {
  return window.FormId == ctXRF || window.FormId == ctSCH;
}

// Paragraphs of the document (between the header and the closing line).
int32_t ParagraphCount(const TMdiChild& window) {
  return std::max(0, window.MwpCntrl.LastLine - 1);
}

// Whether one more entry still fits the paragraphs the control can number.
bool RoomForAnEntry(const TMdiChild& window) {
  return ParagraphCount(window) + window.NumberOfVersions() <= kMaxParagraphs;
}

// One entry's load inside a load loop. A search window removes an entry
// that fails to load from its list; `shrunk` tells the loop so that it does
// not count the entry as loaded. An entry of the other kinds that fails
// gets an empty paragraph for each version, so that the loaded paragraphs
// still match the list indexes the control reports.
int32_t AddEntry(TMdiChild& window, uint16_t position, int32_t index, bool& shrunk) {
  const int32_t before = VerseListCount(window);
  const int32_t lines = window.MwpCntrl.LastLine;
  const int32_t result = SrchXref_VerseAdd(window, position, index);
  shrunk = IsListWindow(window) && VerseListCount(window) < before;
  if (result != 1 && !shrunk) {
    const int32_t n = window.NumberOfVersions();
    const int32_t first = RichBoxExPargraphToParagraphNo(position, n);
    for (int32_t i = window.MwpCntrl.LastLine - lines; i < n; ++i) {
      MWPBox_ParaInsert(window.MwpCntrl, first + i, QStringLiteral("\\par "));
    }
  }
  return result;
}

void HandOver(TMdiChild& window) {
  MWPBox_FormUpdtEnd(*window.MWPBox, window.MwpCntrl, window.WindowClass, window.NumberOfVersions(),
                     SetLowerLimitForExtremeScrollBar(window, 1), VerseListExtent(window));
}

QString ModuleAbbreviation(uint8_t noteType, int32_t notePtr) {
  QString name;
  if (BibleCtl) name = BibleCtl->Name(noteType, notePtr);
  return name.isEmpty() ? QStringLiteral("????") : name;
}

}  // namespace

// ---- Indexes, verses and paragraphs -----------------------------------------------------

int32_t VerseListCount(const TMdiChild& window) {
  const TVerseListArray& list = window.VerseList;
  if (list.empty()) return 0;
  // A count that does not fit the array (a damaged desktop record) reads
  // only the elements that are there.
  return std::clamp<int32_t>(list[0], 0, static_cast<int32_t>(list.size()) - 1);
}

int32_t VerseIndexToVerseNo(const TMdiChild& window, int32_t index) {
  switch (window.FormId) {
    case ctXRF:
    case ctSCH:
      // The entries end at the count: what follows in a search list is its
      // trailer, never a verse.
      if (index < 0 || index > VerseListCount(window)) return 0;
      return index == 0 ? VerseListCount(window) : window.VerseList[static_cast<size_t>(index)];
    default:
      return index < 1 ? window.LastVerseNo : index;
  }
}

int32_t VerseNoToVerseIndex(const TMdiChild& window, int32_t verse) {
  switch (window.FormId) {
    case ctXRF:
    case ctSCH: {
      const int32_t count = VerseListCount(window);
      for (int32_t i = 1; i <= count; ++i) {
        if (window.VerseList[static_cast<size_t>(i)] == verse) return i;
      }
      return -1;
    }
    case ctVSN:
      return verse;
    default:
      return -1;
  }
}

void SetVerseList(TMdiChild& window, int32_t index, int32_t value) {
  if (!IsListWindow(window) || index < 0 || index >= static_cast<int32_t>(window.VerseList.size())) return;
  window.VerseList[static_cast<size_t>(index)] = value;
}

int32_t RichBoxExPargraphToParagraphNo(int32_t position, int32_t versions) {
  return versions * (position - 1) + 1;
}

int32_t VerseListExtent(const TMdiChild& window) {
  return VerseIndexToVerseNo(window, 0);
}

int32_t LastListIndex(const TMdiChild& window) {
  const int32_t extent = VerseListExtent(window);
  return extent >= 1 ? extent : INT32_MAX;
}

int64_t DocumentTextSize(const TMdiChild& window) {
  return LengthOf(window.MwpCntrl.Lines);
}

int32_t CatalogueModuleCode(uint8_t noteType, int32_t notePtr) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl || !BibleCtl->FindModuleType(noteType, notePtr)) return -1;
  return BibleCtl->GetModuleCode();
}

int32_t VerseLabelStyle() {
  return MdiForm() != nullptr ? MdiForm()->FVerseLabelStyle : 1;
}

int32_t TitleReferenceStyle() {
  return MdiForm() != nullptr ? MdiForm()->FTitleReferenceStyle : 2;
}

void SetThreshHold(TMdiChild& window) {
  if (window.MWPBox == nullptr) return;
  QObject* owner = nullptr;
  if (IsListWindow(window)) {
    const int32_t count = VerseListCount(window);
    if (count > 0 && !(window.SrchIndexLow == 1 && window.SrchIndexHigh == count)) owner = &window;
  } else if (window.FormId == ctVSN) {
    owner = &window;
  }
  window.MWPBox->SetThreshHold(owner, window.SrchIndexLow, window.SrchIndexHigh, window.NumberOfVersions());
}

int32_t SetLowerLimitForExtremeScrollBar(const TMdiChild& window, int32_t value) {
  return window.FormId < ctNTS && !ViewProjectorMode() ? value : -1;
}

// ---- Loading ----------------------------------------------------------------------------

int32_t SrchXref_VerseAdd(TMdiChild& window, uint16_t position, int32_t index) {
  const auto loadPrimary = [&](uint16_t paragraph) -> int32_t {
    switch (window.FormId) {
      case ctXRF:
        return DispXref_FormLoadVerse(window, paragraph, index, window.NotePtr, true);
      case ctSCH:
        return DispSrch_FormLoadVerse(window, paragraph, index);
      case ctVSN:
        return DispTxt_FormLoadVerse(window, paragraph, index, window.NotePtr, true);
      default:
        return 0;
    }
  };
  if (window.AltVersionId.empty()) return loadPrimary(position);
  const int32_t n = window.NumberOfVersions();
  const auto p = static_cast<uint16_t>(RichBoxExPargraphToParagraphNo(position, n));
  int32_t result = loadPrimary(p);
  if (result != 1) return result;
  const auto alternates = static_cast<int32_t>(window.AltVersionId.size());
  for (int32_t i = 0; i < alternates; ++i) {
    const auto paragraph = static_cast<uint16_t>(p + i + 1);
    const bool suppress = i != alternates - 1;
    const int32_t module = window.AltVersionId[static_cast<size_t>(i)];
    // The alternates of a search window show their plain verse text.
    result = window.FormId == ctVSN ? DispTxt_FormLoadVerse(window, paragraph, index, module, suppress)
                                    : DispXref_FormLoadVerse(window, paragraph, index, module, suppress);
  }
  return result;
}

void SrchXref_VerseDelete(TMdiChild& window, int32_t position) {
  const int32_t n = window.NumberOfVersions();
  const int32_t p = RichBoxExPargraphToParagraphNo(position, n);
  for (int32_t i = 0; i < n; ++i) MWPBox_ParaDelete(window.MwpCntrl, p);
}

void SrchXref_LoadBoxLow(TMdiChild& window, int64_t limit) {
  // An empty list, or a passage window whose version is not known, has
  // nothing to load.
  const bool entries = VerseListExtent(window) >= 1;
  while (entries && DocumentTextSize(window) < limit && window.SrchIndexLow > 1 && RoomForAnEntry(window)) {
    --window.SrchIndexLow;
    bool shrunk = false;
    AddEntry(window, 1, window.SrchIndexLow, shrunk);
    if (shrunk) {
      // The entries after the removed one moved down by one.
      --window.SrchIndexHigh;
      --window.SrchIndexPtr;
    }
  }
}

void SrchXref_LoadBoxHigh(TMdiChild& window) {
  window.SrchIndexHigh = std::min(window.SrchIndexHigh, VerseListExtent(window));
  while (DocumentTextSize(window) < window.MwpCntrl.LoadLimitHigh &&
         window.SrchIndexHigh < VerseListExtent(window) && RoomForAnEntry(window)) {
    ++window.SrchIndexHigh;
    const int32_t n = window.NumberOfVersions();
    const int32_t position = n == 1 ? window.MwpCntrl.LastLine : (window.MwpCntrl.LastLine - 1) / n + 1;
    bool shrunk = false;
    AddEntry(window, static_cast<uint16_t>(position), window.SrchIndexHigh, shrunk);
    // The next entry now stands at the removed one's index.
    if (shrunk) --window.SrchIndexHigh;
  }
}

void SrchXref_LoadAll(TMdiChild& window, int32_t mode) {
  MWPBox_FormInit(*window.MWPBox, window.MwpCntrl, 0, window.VersionId, window.AltVersionId, window.NoteType,
                  window.WindowClass, ReverseTextFlg(window.NoteType, window.NotePtr) ? 1 : 0);
  const int32_t k = window.SrchIndexPtr;
  window.SrchIndexLow = k;
  window.SrchIndexHigh = k - 1;
  const TMwpCntrl& document = window.MwpCntrl;
  SrchXref_LoadBoxLow(window,
                      mode == 1 ? document.LoadLimitHigh - document.LoadLimitLow : document.LoadLimitLow);
  // Entries removed above the current one moved it.
  const int32_t current = window.SrchIndexPtr;
  SrchXref_LoadBoxHigh(window);
  MWPBox_FormEnd(*window.MWPBox, window.MwpCntrl, window.WindowClass, window.NumberOfVersions(),
                 SetLowerLimitForExtremeScrollBar(window, 1), VerseListExtent(window));
  SetThreshHold(window);
  window.SrchIndexPtr = current;
  window.MWPBox->SetScrollBarPosition(current);
}

void SrchXref_LoadHigh(TMdiChild& window) {
  if (window.SrchIndexHigh >= VerseListExtent(window)) return;
  MWPBox_FormUpdtBegin(*window.MWPBox);
  while (DocumentTextSize(window) > 2LL * window.MwpCntrl.LoadLimitLow &&
         window.SrchIndexPtr != window.SrchIndexLow && window.SrchIndexLow < window.SrchIndexHigh) {
    SrchXref_VerseDelete(window, 1);
    ++window.SrchIndexLow;
  }
  SrchXref_LoadBoxHigh(window);
  HandOver(window);
  SetThreshHold(window);
}

void SrchXref_LoadLow(TMdiChild& window) {
  if (window.SrchIndexLow <= 1) return;
  MWPBox_FormUpdtBegin(*window.MWPBox);
  const int32_t n = window.NumberOfVersions();
  while (DocumentTextSize(window) > window.MwpCntrl.LoadLimitHigh - 2LL * window.MwpCntrl.LoadLimitLow) {
    const int32_t last = (window.MwpCntrl.LastLine - 1) / n;
    // The stretch keeps at least one entry, however large.
    if (last <= 1) {
      SignalContinueWarning(
          QStringLiteral("SrchXref.LoadLow:  Breakup verses in module that are larger than ") +
          QString::number(window.MwpCntrl.LoadLimitLow) + QStringLiteral(" for Module: ") +
          ModuleAbbreviation(window.NoteType, window.NotePtr));
      break;
    }
    SrchXref_VerseDelete(window, last);
    --window.SrchIndexHigh;
  }
  SrchXref_LoadBoxLow(window, window.MwpCntrl.LoadLimitHigh);
  HandOver(window);
  SetThreshHold(window);
}

void SrchXref_ProjectorMode(TMdiChild& window) {
  if (!ViewProjectorMode() || window.MWPBox == nullptr) return;
  MWPBox_FormUpdtBegin(*window.MWPBox);
  while (window.MwpCntrl.LastLine > 1) SrchXref_VerseDelete(window, 1);
  window.SrchIndexLow = window.SrchIndexPtr;
  window.SrchIndexHigh = window.SrchIndexPtr;
  bool shrunk = false;
  AddEntry(window, 1, window.SrchIndexPtr, shrunk);
  HandOver(window);
  window.MWPBox->SetThreshHold(&window, window.SrchIndexLow, window.SrchIndexHigh, window.NumberOfVersions());
}

void SrchXref_VerseLoad(TMdiChild& window, int32_t kind) {
  if (window.MWPBox == nullptr) return;
  const int32_t savedSize = Opt.fontSize;
  if (window.ChildFontSize > 0) Opt.fontSize = window.ChildFontSize;
  window.NoteNmbr = VerseIndexToVerseNo(window, window.SrchIndexPtr);
  const uint8_t mode = window.FormId == ctSCH && window.NoteType != VSN ? 2 : 0;
  HTXTBOX(window.NoteType, window.NotePtr, mode, Opt.fontSize, Opt.fixedFontSize, 0);
  window.UpdateBegin();
  if (kind == 1) {
    SrchXref_LoadLow(window);
  } else if (kind == 2) {
    SrchXref_LoadHigh(window);
  } else {
    window.MWPBox->SetSelStart(-1);
    SrchXref_LoadAll(window, 2);
  }
  window.UpdateEnd();
  SrchXref_ProjectorMode(window);
  window.MWPBox->SetScrollBarPosition(window.SrchIndexPtr);
  Opt.fontSize = savedSize;
}

bool SrchXref_ReLoadTextBox(TMdiChild& window, int32_t index, int direction) {
  // A control without a scroll bar reports position 0: the list's ends
  // bound what is loaded.
  index = std::clamp(index, 1, LastListIndex(window));
  window.SrchIndexPtr = index;
  const bool loaded = index >= window.SrchIndexLow && index <= window.SrchIndexHigh;
  SrchXref_VerseLoad(window, loaded ? direction : 3);
  return SrchXref_FormTitle(window);
}

// ---- The window's operations ------------------------------------------------------------

bool SrchXref_FormInit(TMdiChild& window) {
  bool result = false;
  switch (window.FormId) {
    case ctXRF:
      result = DispXref_FormInit(window);
      break;
    case ctSCH:
      result = DispSrch_FormInit(window);
      break;
    case ctVSN:
      DispTxt_FormInit(window);
      result = true;
      break;
    default:
      return false;
  }
  const int32_t verse = VerseIndexToVerseNo(window, window.SrchIndexPtr);
  // Reading aloud goes on from the verse before when the list continues
  // with the next verse.
  window.Audio.AudioVerse =
      VerseIndexToVerseNo(window, window.SrchIndexPtr + 1) == verse + 1 ? verse - 1 : -1;
  return result;
}

void SrchXref_FormRefresh(TMdiChild& window) {
  window.SrchIndexLow = -1;
  window.SrchIndexHigh = -1;
  if (window.FormId == ctVSN) {
    window.SrchIndexPtr = std::clamp(window.NoteNmbr, 1, LastListIndex(window));
  } else if (window.SrchIndexPtr == -1) {
    int32_t index = VerseNoToVerseIndex(window, window.NoteNmbr);
    if (index < 1) {
      index = 1;
      window.NoteNmbr = VerseIndexToVerseNo(window, 1);
    }
    window.SrchIndexPtr = index;
  }
  SrchXref_VerseLoad(window, 3);
  SrchXref_FormTitle(window);
  if (window.MWPBox != nullptr) window.MWPBox->SetScrollBarPosition(window.SrchIndexPtr);
}

bool SrchXref_FormTitle(TMdiChild& window) {
  const int32_t verse = VerseIndexToVerseNo(window, window.SrchIndexPtr);
  switch (window.FormId) {
    case ctXRF:
      DispXref_FormTitle(window, verse);
      return true;
    case ctSCH:
      DispSrch_FormTitle(window, verse);
      return true;
    case ctVSN:
      DispTxt_FormTitle(window, verse);
      return true;
    default:
      return false;
  }
}

void SrchXref_ReloadAroundIndex(TMdiChild& window, int32_t index) {
  if (window.FormId == ctVSN) {
    window.FormRefresh(index);
    return;
  }
  if (!IsListWindow(window) || index < 1 || index > VerseListCount(window)) return;
  window.SrchIndexPtr = index;
  window.FormRefresh(VerseIndexToVerseNo(window, index));
}

void SrchXref_FormSyncToVerseNo(TMdiChild& window, int32_t verse) {
  if (window.FormId == ctVSN) {
    const int32_t position = window.MWPBox != nullptr ? window.MWPBox->GetScrollBarPosition() : 0;
    DispTxt_PositionToVerseNo(window, verse, verse < position ? 1 : 2);
  } else {
    SrchXref_PositionToVerseNo(window, verse);
  }
}

void SrchXref_PositionToVerseNo(TMdiChild& window, int32_t verse) {
  const int32_t index = VerseNoToVerseIndex(window, verse);
  if (index < 1 || window.MWPBox == nullptr) return;
  const int direction = index < window.MWPBox->GetScrollBarPosition() ? 1 : 2;
  if (!window.MWPBox->SetScrollBarPositionEx(index, direction) || ViewProjectorMode()) {
    window.MWPBox->SetSelStart(-1);
    SrchXref_ReLoadTextBox(window, index, direction);
  }
  // The caret goes with the reader to the entry now at the top.
  window.MWPBox->PositionCaretToFirstLineOnScreen();
  window.SyncScrollingDebounce(verse);
}

namespace {

// Makes the entry current and moves there.
void GoToEntry(TMdiChild& window, int32_t index) {
  window.SrchIndexPtr = index;
  window.NoteNmbr = VerseIndexToVerseNo(window, index);
  SrchXref_FormSyncToVerseNo(window, window.NoteNmbr);
}

}  // namespace

void SrchXref_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift) {
  const bool ctrl = shift == ssCtrl;
  const int32_t count = VerseListCount(window);
  switch (key) {
    case kKeyEscape:
      if (!window.NoteStack.empty()) {
        SrchXref_PopHistory(window, QStringLiteral("SrchXref_FormKeyDown"));
        key = 0;
      }
      break;
    case vkEnd:
      if (ctrl) {
        if (window.SrchIndexPtr < count) GoToEntry(window, count);
        key = 0;
      }
      break;
    case vkHome:
      if (ctrl && window.SrchIndexPtr > 1) {
        key = 0;
        GoToEntry(window, 1);
      }
      break;
    case vkLeft:
    case vkUp:
      if (ctrl && window.SrchIndexPtr > 1) {
        key = 0;
        GoToEntry(window, window.SrchIndexPtr - 1);
      }
      break;
    case vkRight:
    case vkDown:
      if (ctrl) {
        (void)SetMdsPtr(window.NoteType, window.NotePtr, window.ChildDisplayFlags, 101);
        if (window.SrchIndexPtr < count) {
          key = 0;
          GoToEntry(window, window.SrchIndexPtr + 1);
        }
      }
      break;
    case vkDelete:
      if (shift == 0 && window.FormId != ctVSN) SrchXref_DeleteCurrentEntry(window);
      break;
    default:
      break;
  }
}

bool SrchXref_PopHistory(TMdiChild& window, const QString& caller) {
  int32_t position = 0;
  int32_t version = 0;
  if (!DispNote_PopItemIntoWindow(window, position, version)) return false;
  // A passage window's module is its version. The entry may be of another
  // Bible than the one shown now (a deuterocanon left for the Bible it was
  // opened from): kept at the current version, the window would read the
  // entry's verse in that version's versification and land elsewhere.
  if (window.FormId == ctVSN && window.NoteType == VSN) version = window.NotePtr;
  window.SetVersionId(version);
  window.FormRefresh(window.NoteNmbr);
  ChildBringToFront(&window, caller);
  window.SyncScrollingDebounce(window.NoteNmbr);
  return true;
}

namespace {

// While the whole list is on the screen the current entry is the one at the
// caret (there is no scroll position to say it): the caret goes to the
// entry's first line, and the mouse anchor with it.
void PutCaretOnCurrentEntry(TMdiChild& window) {
  TRichBox* box = window.MWPBox;
  if (box == nullptr || !box->IsTextBoxLoaded()) return;
  const int32_t paragraph = RichBoxExPargraphToParagraphNo(window.SrchIndexPtr - window.SrchIndexLow + 1,
                                                           window.NumberOfVersions());
  box->SetSelStart(box->LineTextToSelStart(box->ExternalParagraphNoToLineControlPtr(paragraph)));
  box->PositionCaretToSelStart();
  box->MouseCarets().anchor = box->Caret();
  box->MouseCaretsToAnchor();
}

}  // namespace

void SrchXref_DeleteCurrentEntry(TMdiChild& window) {
  const int32_t count = VerseListCount(window);
  if (count < 2) {
    // The last entry goes with the window.
    SysPostMessage(&window, CM_CloseFormRtn, 0, 0);
    return;
  }
  int32_t index = VerseNoToVerseIndex(window, window.CurrentVerse());
  if (index < 1) index = 1;
  if (window.FormId == ctSCH) {
    DispSrch_VLstClr(window.VerseList, index);
  } else {
    window.VerseList.erase(window.VerseList.begin() + index);
    window.VerseList[0] = count - 1;
  }
  window.SrchIndexPtr = std::min(index, count - 1);
  window.NoteNmbr = VerseIndexToVerseNo(window, window.SrchIndexPtr);
  CurrentVerseList.assign(window.VerseList.begin(), window.VerseList.begin() + count);
  SrchXref_FormRefresh(window);
  PutCaretOnCurrentEntry(window);
  MdiSync(&window, window.NoteNmbr, window.GetSyncScrolling(), window.NoteType, window.NotePtr);
}
