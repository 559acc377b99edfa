/*
 * Fills and captions a text window from a list of verses. The first fill strips leading module
 * entries from the list, picks the current entry, loads the verses and then sets the caption.
 * Synchronised scrolling looks up a new list for a verse, swaps it into the window and runs that
 * same first fill again. The window's verse list, with its count in element 0, and its current
 * index are the state these steps share.
 */
#include "display/DispXref.h"

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "display/DispNote.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"

bool DispXref_FormInit(TMdiChild& window) {
  if (VerseListCount(window) == 0) {
    // The close is posted rather than done here, so the caller still holds a live window when it
    // gets false.
    SysPostMessage(&window, CM_CloseFormRtn, 0, 0);
    return false;
  }
  // Leading module entries name the Bible the list is shown in.
  while (VerseListCount(window) > 0 && window.VerseList[1] >= kXrefModuleEntry) {
    // An element of 31105 gives module index 2. With several leading entries the last one decides,
    // as each pass overwrites NotePtr.
    window.NotePtr = window.VerseList[1] - kXrefModuleEntry;
    window.SetVersionId(window.NotePtr);
    window.VerseList.erase(window.VerseList.begin() + 1);
    // Element 0 is the count, so it must drop with each erased entry.
    --window.VerseList[0];
    if (VerseListCount(window) == 0) {
      SysPostMessage(&window, CM_CloseFormRtn, 0, 0);
      return false;
    }
  }
  // A verse that is not in the list gives an index below 1, and the first entry becomes current.
  const int32_t current = VerseNoToVerseIndex(window, window.XrefVerseNo);
  window.SrchIndexPtr = current < 1 ? 1 : current;
  HTXTBOX(window.NoteType, window.NotePtr, 0, Opt.fontSize, Opt.fixedFontSize, 0);
  SrchXref_LoadAll(window, 1);
  SrchXref_ProjectorMode(window);
  window.NoteNmbr = VerseIndexToVerseNo(window, 1);
  DispXref_FormTitle(window, VerseIndexToVerseNo(window, window.SrchIndexPtr));
  return true;
}

int32_t DispXref_FormLoadVerse(TMdiChild& window, uint16_t paragraph, int32_t index, int32_t module,
                               bool suppress) {
  const int32_t verse = VerseIndexToVerseNo(window, index);
  // A module entry further down the list is skipped without a message.
  if (verse >= kXrefModuleEntry) return 0;
  int32_t style = VerseLabelStyle();
  // With alternates each label carries its version's tag.
  if (!window.AltVersionId.empty() && style >= lsModuleAbbreviation && style <= lsBookName) {
    // Adding the distance between the two ranges keeps the style's place, so the tagged styles
    // must stand in the same order as the plain ones.
    style += lsAbbreviationTagged - lsModuleAbbreviation;
  }
  QString text;
  const int32_t result = VerseTxt(window.NoteType, module, verse, window.ChildDisplayFlags, text, style,
                                  suppress, window.AltVersionId, false, false);
  if (result != kVerseOk) {
    if (result == kVerseTextFailure) WinError(QStringLiteral("Cross Reference Display"));
    ErrMsgRtn(kErrorInvalidVerseCrossReference);
    return 0;
  }
  MWPBox_ParaInsert(window.MwpCntrl, paragraph, text);
  return 1;
}

void DispXref_FormTitle(TMdiChild& window, int32_t verse) {
  // The current index is tried first, so a verse listed twice keeps its own position; it also
  // stays when the search finds nothing.
  int32_t k = window.SrchIndexPtr;
  if (VerseIndexToVerseNo(window, k) != verse) {
    const int32_t loaded = window.SrchIndexHigh - window.SrchIndexLow + 1;
    for (int32_t i = 1; i <= loaded; ++i) {
      if (VerseIndexToVerseNo(window, i) == verse) {
        k = i;
        break;
      }
    }
  }
  QString reference = window.VerseListTitle.isEmpty()
                          ? VrsToRef(VSN, window.NotePtr, window.XrefVerseNo, TitleReferenceStyle())
                          : window.VerseListTitle;
  if (!reference.isEmpty()) reference = QStringLiteral(" <") + reference + QLatin1Char('>');
  QString text = AddVersionNames(window.NoteType, window.NotePtr, window.AltVersionId, verse) + reference +
                 QStringLiteral(" (%1/%2)").arg(k).arg(VerseListCount(window));
  if (DebugMode()) {
    text += QStringLiteral(" [%1,%2 %3]")
                .arg(window.SrchIndexLow)
                .arg(window.SrchIndexHigh)
                .arg(DocumentTextSize(window));
  }
  window.FormCaptionSet(AddWindowName(window.FormId, window.NoteType, text));
}

bool DispXref_CrossReferences(const TMdiChild& window, int32_t verse, THT& item) {
  // The entry is the cross-reference module's note of the verse.
  item.noteType = NTS;
  item.modulePtr = BibleCtl ? BibleCtl->GetModuleTSK() : -1;
  item.noteNumber = verse;
  if (item.modulePtr < 0) {
    item.verseList = EmptyVerseList();
    return false;
  }
  return GetCXref(window.VersionId, window.ChildDisplayFlags, item);
}

void DispXref_FormSync(TMdiChild& window, int32_t verse) {
  THT item;
  if (!DispXref_CrossReferences(window, verse, item)) return;
  TVerseListArray list = EmptyVerseList();
  HTCOPY(list, item);
  if (list.empty() || list[0] < 1) return;
  // The old list must be pushed before the next lines overwrite it; the checks above leave the
  // window untouched when there is nothing to show.
  DispNote_PushItem(window);
  window.VerseList = list;
  window.XrefVerseNo = verse;
  // Without a title the caption falls back to the reference of XrefVerseNo.
  window.VerseListTitle.clear();
  (void)DispXref_FormInit(window);
}
