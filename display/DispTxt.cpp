/*
 * Shows running Bible text in a window and moves through it by verse, chapter or book. The
 * Disptxt_Tab functions only compute a target verse, or -1 when there is none, and
 * DispTxt_PositionToVerseNo does the move and ignores -1. NoteNmbr is the current verse, set by
 * DispTxt_FormTitle, while SrchIndexLow and SrchIndexHigh bound the loaded range. Moves made here
 * end with SyncScrollingDebounce, which passes the verse on for synchronised scrolling.
 */
#include "display/DispTxt.h"

#include <QAction>

#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "display/Common.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"

namespace {

constexpr uint16_t kKeyEscape = 27;
// The caller id the keys select the module with.
constexpr int32_t kKeyCaller = 101;

bool ParagraphMode(const TMdiChild& window) {
  const QAction* item = window.PopMenuItems[PopMenuParagraphMode];
  // The menu item's check mark is the only state read for this mode; without the item the mode is
  // off.
  return item != nullptr && item->isChecked();
}

// The list index of the top entry: the scroll position, or the first loaded
// verse while the control shows all it holds without a scroll bar.
int32_t ScrollPosition(const TMdiChild& window) {
  const int32_t position = window.MWPBox != nullptr ? window.MWPBox->GetScrollBarPosition() : 0;
  if (position >= 1) return position;
  // Before anything is loaded there is no low end either, and the current verse stands in.
  return window.SrchIndexLow >= 1 ? window.SrchIndexLow : window.NoteNmbr;
}

int32_t BookOf(const TMdiChild& window, int32_t verse) {
  return ReferenceToBookNumber(VSN, window.NotePtr, verse);
}

}  // namespace

void DispTxt_FormInit(TMdiChild& window) {
  if (window.MWPBox == nullptr) return;
  // A verse outside the version opens at its nearest end.
  window.NoteNmbr = std::clamp(window.NoteNmbr, 1, LastListIndex(window));
  window.SrchIndexPtr = window.NoteNmbr;
  window.SrchIndexLow = window.NoteNmbr;
  // High one below low marks an empty range: opening at verse 100 gives 100 and 99. It must be set
  // before SrchXref_LoadHigh extends the range upwards.
  window.SrchIndexHigh = window.NoteNmbr - 1;
  MWPBox_FormInit(*window.MWPBox, window.MwpCntrl, 0, window.VersionId, window.AltVersionId, window.NoteType,
                  window.WindowClass, ReverseTextFlg(window.NoteType, window.NotePtr) ? 1 : 0);
  HTXTBOX(window.NoteType, window.NotePtr, 0, Opt.fontSize, Opt.fixedFontSize, 0);
  SrchXref_LoadHigh(window);
  MWPBox_FormEnd(*window.MWPBox, window.MwpCntrl, window.WindowClass, window.NumberOfVersions(),
                 SetLowerLimitForExtremeScrollBar(window, 1), window.LastVerseNo);
  SrchXref_ProjectorMode(window);
  DispTxt_FormTitle(window, window.NoteNmbr);
  window.SyncScrollingDebounce(window.NoteNmbr);
}

int32_t DispTxt_FormLoadVerse(TMdiChild& window, uint16_t paragraph, int32_t index, int32_t module,
                              bool suppress) {
  // The text is read from `module`, not from the window's NotePtr; the note type, display flags
  // and alternates remain the window's.
  const int32_t verse = VerseIndexToVerseNo(window, index);
  // With alternate versions beside the main one, the tagged form of the verse number is used.
  const int32_t style = window.AltVersionId.empty() ? lsVerseNumber : lsVerseNumberTagged;
  QString text;
  const int32_t result = VerseTxt(window.NoteType, module, verse, window.ChildDisplayFlags, text, style,
                                  suppress, window.AltVersionId, false, false);
  // Nothing is inserted on failure and the caller gets 0. A text failure raises both messages, any
  // other result only the second.
  if (result != kVerseOk) {
    if (result == kVerseTextFailure) WinError(QStringLiteral("Passage Reference Display"));
    ErrMsgRtn(kErrorInvalidVerseReference);
    return 0;
  }
  if (ParagraphMode(window)) text = ConvertToParagraphMode(text, verse, true);
  MWPBox_ParaInsert(window.MwpCntrl, paragraph, text);
  return 1;
}

void DispTxt_FormTitle(TMdiChild& window, int32_t verse) {
  // More than a caption: the arrow keys step from NoteNmbr, so without this call they would count
  // from the verse shown before.
  window.NoteNmbr = verse;
  QString text = AddVersionNames(window.NoteType, window.NotePtr, window.AltVersionId, -1) +
                 QStringLiteral(" <") + VrsToRef(VSN, window.NotePtr, verse, TitleReferenceStyle()) +
                 QLatin1Char('>');
  if (DebugMode() && window.MWPBox != nullptr) {
    const TRichBox& box = *window.MWPBox;
    text += QStringLiteral(" [*%1-%2-%3 (%4,%5)]<<%6,%7>>")
                .arg(window.SrchIndexLow)
                .arg(verse)
                .arg(window.SrchIndexHigh)
                .arg(box.CaretRow())
                .arg(box.CaretColumn())
                .arg(box.LineNumberToSelStart(box.GetFirstVisibleLineNumber()))
                .arg(box.GetSelStart());
  }
  window.FormCaptionSet(AddWindowName(window.FormId, window.NoteType, text));
}

void DispTxt_PositionToVerseNo(TMdiChild& window, int32_t verse, int direction) {
  if (verse == -1 || window.MWPBox == nullptr) return;
  // Scrolling is tried first, and the text is reloaded only when the control refuses the verse. In
  // projector mode the reload follows even after a successful scroll.
  if (!window.MWPBox->SetScrollBarPositionEx(verse, direction) || ViewProjectorMode()) {
    SrchXref_ReLoadTextBox(window, verse, direction);
  }
  // The caret goes with the reader to the verse now at the top.
  window.MWPBox->PositionCaretToFirstLineOnScreen();
  window.SyncScrollingDebounce(verse);
}

int32_t Disptxt_TabChapterUp(TMdiChild& window) {
  // The top of the window decides whether there is anything above, but the search itself starts
  // from the current verse.
  if (ScrollPosition(window) <= 1) return -1;
  // Starting one verse back makes the first press go to the start of the current chapter and the
  // next one to the chapter before. If a chapter starts at verse 32, verse 35 leads to 32, and 32
  // to the start of the previous chapter.
  for (int32_t verse = window.NoteNmbr - 1; verse >= 1; --verse) {
    if (ReferenceToVerseNumber(VSN, window.NotePtr, verse) == 1) return verse;
  }
  return -1;
}

int32_t Disptxt_TabChapterDown(TMdiChild& window) {
  // Starts one past the top verse, since a chapter start already at the top would otherwise be
  // found again and nothing would move.
  for (int32_t verse = ScrollPosition(window) + 1; verse <= window.LastVerseNo; ++verse) {
    if (ReferenceToVerseNumber(VSN, window.NotePtr, verse) == 1) return verse;
  }
  return -1;
}

int32_t Disptxt_TabBookUp(TMdiChild& window) {
  // Goes to the start of the previous book, never to that of the current one. With books at verses
  // 1-50, 51-80 and 81 onwards and verse 90 at the top, the first loop stops at 80, the second at
  // 50, and 51 is returned.
  int32_t verse = ScrollPosition(window);
  const int32_t book = BookOf(window, verse);
  while (verse > 0 && BookOf(window, verse) == book) --verse;
  // The top verse is in the first book, so there is no earlier one.
  if (verse <= 0) return -1;
  const int32_t previous = BookOf(window, verse);
  while (verse > 0 && BookOf(window, verse) == previous) --verse;
  // When the previous book is the first, the loop runs down to 0 and this gives verse 1.
  return verse + 1;
}

// The next book is the one after the book at the top of the window, also
// when the top verse is the last of its book.
int32_t Disptxt_TabBookDown(TMdiChild& window) {
  const int32_t top = ScrollPosition(window);
  const int32_t book = BookOf(window, top);
  for (int32_t verse = top + 1; verse <= window.LastVerseNo; ++verse) {
    // Verses are scanned in ascending order, so the first one with another book number is the
    // start of the next book.
    if (BookOf(window, verse) != book) return verse;
  }
  return -1;
}

namespace {

// Letters and digits: the virtual keys whose codes are their characters.
bool IsReferenceKey(uint16_t key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

}  // namespace

void DispTxt_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift) {
  // Shift states are compared whole, so Ctrl+Shift or Ctrl+Alt counts as neither Ctrl nor Alt.
  const bool ctrl = shift == ssCtrl;
  const bool alt = shift == ssAlt;
  switch (key) {
    case kKeyEscape:
      if (!window.NoteStack.empty()) SrchXref_PopHistory(window, QStringLiteral("DispTxt_FormKeyDown"));
      break;
    case vkPrior:
      // A result of -1 needs no test here because DispTxt_PositionToVerseNo returns at once for
      // it. The last argument is the direction, 1 for up and 2 for down.
      if (ctrl) DispTxt_PositionToVerseNo(window, Disptxt_TabChapterUp(window), 1);
      if (alt) DispTxt_PositionToVerseNo(window, Disptxt_TabBookUp(window), 1);
      break;
    case vkNext:
      if (ctrl) DispTxt_PositionToVerseNo(window, Disptxt_TabChapterDown(window), 2);
      if (alt) DispTxt_PositionToVerseNo(window, Disptxt_TabBookDown(window), 2);
      break;
    case vkLeft:
    case vkUp:
      if (ctrl && window.NoteNmbr > 1) {
        SrchXref_FormSyncToVerseNo(window, window.NoteNmbr - 1);
        // NoteNmbr is read again after the move, so the verse passed on is the one the window now
        // holds.
        window.SyncScrollingDebounce(window.NoteNmbr);
      }
      break;
    case vkRight:
    case vkDown:
      if (ctrl) {
        (void)SetMdsPtr(window.NoteType, window.NotePtr, window.ChildDisplayFlags, kKeyCaller);
        const TVersification* header = CurrentVersification();
        // The upper limit comes from the versification of the module just selected; without one
        // the key does nothing.
        if (header != nullptr && window.NoteNmbr < header->NumberOfVerses()) {
          SrchXref_FormSyncToVerseNo(window, window.NoteNmbr + 1);
          window.SyncScrollingDebounce(window.NoteNmbr);
        }
      }
      break;
    default:
      // A reference typed into a passage window goes to Go to Passage.
      if ((shift == 0 || shift == ssShift) && IsReferenceKey(key)) {
        // The service is optional; when none is set the typed character is dropped.
        if (const TWindowServices& services = WindowServices(); services.goToPassage) {
          const QChar typed(key);
          // Key codes of letters are capitals, so J without Shift is passed as j. Digits are the
          // same either way.
          services.goToPassage(window, shift == ssShift ? typed : typed.toLower());
        }
      }
      break;
  }
  // Every branch ends here, so keys that had no effect are used up as well.
  key = 0;
}

// Returns the first match in GetChild's order, or null when no Bible window is open.
TMdiChild* DispTxt_FindBibleVersionWindow() {
  int32_t cursor = 0;
  TMdiChild* child = nullptr;
  while (GetChild(cursor, child)) {
    // The note type alone does not decide; the catalogue must also class the module as a Bible.
    if (child->NoteType == VSN && CatalogueModuleCode(VSN, child->NotePtr) == mcBible) return child;
  }
  return nullptr;
}
