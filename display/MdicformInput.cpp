// The input side of a text window: its keys, the mouse in its text
// control, its history (Esc, the history button and the Window List) and
// what a double click follows.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/VBForms.h"
#include "core/WinSysGui.h"
#include "display/DispNote.h"
#include "display/DispSrch.h"
#include "display/DispTxt.h"
#include "display/DispXref.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/PopMenus.h"
#include "display/RichBox.h"
#include "display/Select.h"
#include "display/SrchXref.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"

namespace {

// Turns a window's keys and mouse events into commands, title updates and steps through its
// history. Keys from the text control enter through MwpBoxKeyDown and a picture's through
// keyPressEvent; both lead to FormKeyDown, which offers them to one handler after another. The key
// code travels by reference, and a handler sets it to 0 to tell its callers that the key is used
// up. A left press records the selection and refreshes the title, and a double one goes on through
// TxtBox_DblClick to Vrs_DblClick. A command can close the window, so MWPBox or Closed is tested
// again after such calls.
constexpr uint16_t kKeyTab = 9;
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyEscape = 27;
// These are virtual-key codes as VirtualKeyOf delivers them, not Qt::Key values. Function keys
// count up from F1, so F4 is 112 + 3 = 115.
constexpr uint16_t kKeyF1 = 112;
constexpr uint16_t kKeyF4 = 115;
constexpr uint16_t kKeyF6 = 117;

// The first picture window that is open and not minimised, other than
// `except`.
TMdiChild* OpenPictureWindow(const TMdiChild* except) {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window != except && window->FormId == ctIMG && !window->isMinimized()) return window;
  }
  return nullptr;
}

// The kind's own key handler.
void KindKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift) {
  // Pictures have no handler of their own: their key comes back unchanged, and FormKeyDown passes
  // it on to VBFormKeyDown.
  switch (window.FormId) {
    case ctXRF:
    case ctSCH:
      SrchXref_FormKeyDown(window, key, shift);
      break;
    case ctVSN:
      DispTxt_FormKeyDown(window, key, shift);
      break;
    case ctNTS:
      DispNote_FormKeyDown(window, key, shift);
      break;
    default:
      break;
  }
}

// Alt and a letter open the main menu with that access key: a text window
// is a window of its own, which the menu bar's keys do not reach.
bool OpenMainMenuByKey(uint16_t& key, TShiftState shift) {
  // The shift state must be exactly Alt, so Ctrl+Alt or Shift+Alt with a letter is left for the
  // other handlers.
  if (shift != ssAlt || key < 'A' || key > 'Z') return false;
  TMdiLink* main = MdiForm();
  if (main == nullptr || !main->OpenMainMenu(QChar(key))) return false;
  key = 0;
  return true;
}

}  // namespace

// ---- Keys ------------------------------------------------------------------------------------

void TMdiChild::MwpBoxKeyDown(uint16_t& key, TShiftState shift) {
  if (MWPBox == nullptr) return;
  if (OpenMainMenuByKey(key, shift)) return;
  // A plain key stops this window reading aloud, and nothing more.
  if (Audio.ReadingAloud && SetAudioInterruptFlg(QStringLiteral("MdiChild.MwpBoxKeyDown"), key, shift))
    return;
  // KeyMoveCodes may rewrite the shift state as well as the key. Working on a copy keeps the
  // original state for KeyboardSelection and FormKeyDown below.
  TShiftState mapped = shift;
  (void)KeyMoveCodes(FormId, key, mapped);
  // A hover pop-up does not take the keys: Esc while one shows is meant for
  // it, not to go back or to close the window under it.
  const bool popUpShown = FloatingWindowsShown();
  // FloatingWindowsShown has to be asked before this call, because afterwards nothing tells that a
  // pop-up was showing.
  HideAllFloatingWindows();
  if (popUpShown && key == kKeyEscape && mapped == 0) {
    key = 0;
    return;
  }
  if (const TWindowServices& services = WindowServices(); services.keyboardFloatingWindow)
    services.keyboardFloatingWindow(*this, key, mapped);
  // A plain Enter is the window's (it follows what is under the caret).
  if (!(key == kKeyEnter && mapped == 0))
    MWPBox->HookKeyDown(QStringLiteral("MdiChild.MwpBoxKeyDown"), key, mapped);
  // The hook may have used up the key, hence the test for 0. FormKeyDown gets toControl = false
  // because the control has had its turn; true would run HookKeyDown a second time.
  if (key != 0 && MWPBox != nullptr && !KeyboardSelection(MWPBox, key, shift)) FormKeyDown(key, shift, false);
  if (MWPBox != nullptr) MWPBox->viewport()->update();
}

void TMdiChild::keyPressEvent(QKeyEvent* event) {
  if (FormId == ctIMG && !Closed) {
    uint16_t key = static_cast<uint16_t>(VirtualKeyOf(event->key(), event->modifiers()));
    if (key != 0) {
      // The keypad flag is taken out before the shift state is made, while VirtualKeyOf above
      // still sees it and can tell keypad keys apart.
      FormKeyDown(key, static_cast<TShiftState>(ShiftStateOf(event->modifiers() & ~Qt::KeypadModifier)),
                  true);
      if (key == 0) {
        event->accept();
        return;
      }
    }
  }
  TForm::keyPressEvent(event);
}

bool TMdiChild::focusNextPrevChild(bool next) {
  // Returning false tells Qt that the focus did not move, so Tab arrives in keyPressEvent as an
  // ordinary key and FormKeyDown can use it to change windows.
  if (FormId == ctIMG) return false;
  return TForm::focusNextPrevChild(next);
}

void TMdiChild::MwpBoxKeyUp(uint16_t& key, TShiftState shift) {
  if (MWPBox != nullptr) MWPBox->HookKeyUp(QStringLiteral("MdiChild.MwpBoxKeyUp"), key, shift);
  // A key release never starts the wait, it just prolongs one that is running: a release 400 ms
  // after the start moves the timeout to 1000 ms after it.
  if (SyncScrollingDebounceTimer->isActive()) SyncScrollingDebounceTimer->start(600);
}

void TMdiChild::FormKeyDown(uint16_t& key, TShiftState shift, bool toControl) {
  // KeyMoveCodes changes `shift` below; the audio test, an open picture and VBFormKeyDown get the
  // state as it came in.
  const TShiftState unmapped = shift;
  if (OpenMainMenuByKey(key, shift)) return;
  (void)KeyMoveCodes(FormId, key, shift);
  HideAllFloatingWindows();
  if (toControl && FormId != ctIMG && MWPBox != nullptr) {
    MWPBox->HookKeyDown(QStringLiteral("MdiChild.FormKeyDown"), key, shift);
    if (key == 0) return;
  }
  // While the text control is disabled the commands below are out of reach, Esc and Tab included.
  // A picture does not depend on that control.
  if (!MwpCntrl.Enabled && FormId != ctIMG) return;
  if (Audio.ReadingAloud && SetAudioInterruptFlg(QStringLiteral("MdiChild.FormKeyDown"), key, unmapped))
    return;
  // An open picture takes the keys the text left.
  if (FormId != ctIMG) {
    // The text window's own commands are skipped while a picture is open, so Esc closes the
    // picture before it steps back in the text. The picture is itself ctIMG and does not pass the
    // key on again.
    if (TMdiChild* picture = OpenPictureWindow(this)) {
      picture->FormKeyDown(key, unmapped, false);
      return;
    }
  }
  // Ctrl+F4 becomes a plain Esc, so it goes back one step while NoteStack holds entries and closes
  // the window once the stack is empty.
  if (key == kKeyF4 && shift == ssCtrl) {
    key = kKeyEscape;
    shift = 0;
  }
  switch (key) {
    case kKeyTab: {
      QWidget* next = nullptr;
      QWidget* previous = nullptr;
      if (GetChildNextAndPrevious(this, next, previous)) {
        QWidget* target = shift & ssShift ? previous : next;
        if (target != nullptr) {
          ChildBringToFront(target, QStringLiteral("MdiChild.FormKeyDown"));
          // The text windows are windows of their own on the desktop: the
          // next one becomes the active window, so the keys follow it.
          (void)SysBringWindowToTop(ChildFrame(target));
          if (TMdiChild* window = MdiCheck(target))
            FormSetFocus(window, QStringLiteral("MdiChild.FormKeyDown"));
        }
      }
      // Tab is used up even if there is no other window to go to, so it never reaches the kind's
      // handler.
      key = 0;
      return;
    }
    case kKeyEnter:
      if (FormId != ctIMG && MWPBox != nullptr &&
          !MWPBox->GetWordAtCaret(std::nullopt, false).trimmed().isEmpty()) {
        // Enter on a word takes the same path as a double click at the caret, so the selection,
        // the title and the link are handled in one place.
        MWPBoxMouseDown(mbLeft, ssDouble, MWPBox->Caret());
        key = 0;
        return;
      }
      break;
    case kKeyEscape:
      // Without history Esc closes the window. The key is cleared first, so that the callers do
      // not offer it to anything else.
      if (NoteStack.empty()) {
        key = 0;
        close();
        return;
      }
      if (FormId != ctIMG) {
        key = 0;
        FormHistory();
        return;
      }
      break;
    case kKeyF1:
      if (shift == ssCtrl) {
        if (TMdiLink* main = MdiForm()) {
          // The main form takes an int by reference, so it gets a variable of its own and what it
          // does to that key is dropped.
          int first = kKeyF1;
          main->FormKeyDown(first, ssCtrl);
        }
      } else {
        TB_Help(PopMenuHelpId());
      }
      key = 0;
      return;
    case kKeyF6:
      if (shift == ssCtrl) {
        if (TMdiLink* main = MdiForm()) main->FocusResourcePanel();
        key = 0;
        return;
      }
      break;
    default:
      break;
  }
  PopShiftF10(*this, key, shift);
  if (key == 0) return;
  KindKeyDown(*this, key, shift);
  if (key == 0) return;
  // VBFormKeyDown works on an int; copying the value back lets the caller see whether the key was
  // used up.
  int dialogKey = key;
  VBFormKeyDown(nullptr, nullptr, nullptr, dialogKey, unmapped);
  key = static_cast<uint16_t>(dialogKey);
}

// ---- History ---------------------------------------------------------------------------------

void TMdiChild::FormHistory() {
  // Esc goes straight to the kind's handler. Sending it through FormKeyDown would lead back to
  // this method.
  uint16_t key = kKeyEscape;
  KindKeyDown(*this, key, 0);
  FormSetFocus(this, QStringLiteral("MdiChild.FormHistory"));
}

void TMdiChild::TBHistoryClick() {
  // With an empty stack the Esc sent below would close the window instead of going back.
  if (NoteStack.empty()) return;
  uint16_t key = kKeyEscape;
  FormKeyDown(key, 0, true);
  if (!Closed) SetupWindowToolbarResize();
}

void TMdiChild::PopMenuWindowListClick(int index) {
  if (index < 0 || index >= static_cast<int>(NoteStack.size())) return;
  // The chosen entry goes to the top; the item shown now becomes history.
  const TState chosen = NoteStack[static_cast<size_t>(index)];
  // `chosen` is a copy because this erase destroys the stacked entry. With A, B, C stacked, D
  // shown and index 1, the stack becomes A, C, then D is saved and B goes on top for FormHistory
  // to take.
  NoteStack.erase(NoteStack.begin() + index);
  DispNote_PushItem(*this);
  NoteStack.push_back(chosen);
  FormHistory();
}

// ---- Mouse -----------------------------------------------------------------------------------

void TMdiChild::MWPBoxMouseDown(TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
  HideAllFloatingWindows();
  SetChildActive(this, QStringLiteral("MdiChild.MWPBoxMouseDown"));
  if (!MwpCntrl.Enabled || MWPBox == nullptr) return;
  // The control handles the press first, so that the selection read below is the one the press
  // leaves behind.
  MWPBox->HookMouseDown(QStringLiteral("MdiChild.MWPBoxMouseDown"), button, shift, pointer);
  if (button == mbLeft) {
    (void)SetAudioInterruptFlg(QStringLiteral("MdiChild.MWPBoxMouseDown"));
    MwpCntrl.SelStart = MWPBox->GetSelStart();
    MwpCntrl.SelLength = MWPBox->GetSelLength();
    TxtBoxClick();
    if (shift & ssDouble) (void)TxtBox_DblClick();
  }
  if (!Closed) FormCaptionSet(ChildCaption);
}

void TMdiChild::MWPBoxMouseMove(TShiftState shift, const TCaretPosition& pointer) {
  if (!MwpCntrl.Enabled || MWPBox == nullptr) return;
  MWPBox->HookMouseMove(QStringLiteral("MdiChild.MWPBoxMouseMove"), shift, pointer);
  if (const TWindowServices& services = WindowServices(); services.mouseMove)
    services.mouseMove(*this, shift, pointer);
}

void TMdiChild::MWPBoxMouseUp(TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
  if (MWPBox == nullptr) return;
  MWPBox->HookMouseUp(QStringLiteral("MdiChild.MWPBoxMouseUp"), button, shift, pointer);
  HideAllFloatingWindows();
  // A release that ends a selection is not a click on a link, so it stops here.
  if (button != mbLeft || !MwpCntrl.Enabled || MWPBox->GetSelLength() > 0 || MWPBox->Caret().z < 0) return;
  // Without the double-click preference one click follows a link.
  TMdiLink* main = MdiForm();
  if (main == nullptr || main->FDoubleClickHyperlinks) return;
  const int selStart = MWPBox->GetSelStart();
  // The attempt may have moved the selection; when it reports that nothing was followed, the start
  // is put back.
  if (!TxtBox_DblClick() && MWPBox != nullptr) MWPBox->SetSelStart(selStart);
}

// ---- Titles and double clicks ----------------------------------------------------------------

void TMdiChild::TxtBoxClick() {
  switch (FormId) {
    case ctXRF:
      DispXref_FormTitle(*this, CurrentVerse());
      break;
    case ctSCH:
      DispSrch_FormTitle(*this, CurrentVerse());
      break;
    case ctVSN:
      DispTxt_FormTitle(*this, CurrentVerse());
      break;
    case ctNTS:
      DispNote_TxtBoxClick(*this);
      break;
    default:
      break;
  }
}

bool TMdiChild::TxtBox_DblClick() {
  // A click the notes driver has taken is answered with false as well, so after a single click
  // MWPBoxMouseUp restores the selection start.
  if (FormId == ctNTS && DispNote_TxtBoxDblClick(*this)) return false;
  if (FormId == ctIMG) return false;
  return Vrs_DblClick();
}

bool TMdiChild::Vrs_DblClick() {
  if (MWPBox == nullptr) return false;
  // 1. A verse mark: the verse's note, or its text in the editor.
  const QString hypertext = MWPBox->GetHypertextAtCaret(std::nullopt, true);
  if (IsVerseId(hypertext)) {
    if (FormId == ctSCH) {
      PopMenuItemClick(PopMenuContext);
      return true;
    }
    if (FormId == ctNTS || FormId == ctIMG || !BibleCtl) return false;
    // If the verse has a note in the default notes module, or that module has no text that can be
    // edited, the note window opens. Otherwise the editor opens on the verse.
    const int32_t verse = CurrentVerse();
    const int32_t notes = BibleCtl->GetModuleDefault(NTS);
    uint8_t textType = ntUndefined;
    int32_t textModule = -1;
    if (NoteMTst(NTS, notes, verse) || !FindTextModuleForBinaryModule(NTS, notes, textType, textModule))
      (void)TB_Note(this, NoteLang, NTS, notes, verse, QString(), false);
    else
      (void)TB_Edit(this, 0, textType, textModule, verse, QString(), QString(), 0, 0, 0);
    return true;
  }
  // 2. A new-item mark of a search list, or a link the notes driver follows.
  const QString word = MWPBox->GetWordAtCaret(std::nullopt, true);
  if (!IsStrongsId(word)) {
    if (FormId == ctSCH && IsNewItem(word)) {
      PopMenuItemClick(PopMenuContext);
      return true;
    }
    // A notes window is left out because TxtBox_DblClick has asked the driver for it already.
    if (FormId != ctNTS && DispNote_TxtBoxDblClick(*this)) return true;
  }
  // 3. Any other word: its definition.
  const QString plain = MWPBox->GetWordAtCaret(std::nullopt, false).trimmed();
  if (plain.isEmpty()) return false;
  THT item;
  if (!HTPARSE(QStringLiteral("see definition ") + plain, item, NoteType, NotePtr, CurrentVerse()))
    return false;
  if (item.modulePtr == -1 && BibleCtl) item.modulePtr = BibleCtl->GetModuleDefault(item.noteType);
  TMdiLink* main = MdiForm();
  // Tiling mode 5 reuses a notes window even when the reader has asked for new ones.
  const bool mayReuse = main != nullptr && (main->FTilingMode == 5 || !main->FOpenNewWindow);
  TMdiChild* notes = mayReuse ? FindChild(ctNTS, ctNTS, NoteTypeBit(item.noteType), true) : nullptr;
  if (notes != nullptr) {
    // The item on show must be saved before the fields below are overwritten, or the history would
    // receive the new item instead.
    DispNote_PushItem(*notes);
    notes->NoteLang = plain;
    notes->NoteType = item.noteType;
    notes->NotePtr = item.modulePtr;
    notes->NoteNmbr = item.noteNumber;
    notes->NoteLine = 0;
    DispNote_FormLoad(*notes, plain, item.noteType, item.modulePtr, item.noteNumber, false);
    notes->ShowTabs();
    if (notes->MWPBox != nullptr) notes->MWPBox->setFocus();
  } else {
    (void)TB_Note(this, plain, item.noteType, item.modulePtr, item.noteNumber, plain, false);
  }
  return true;
}

// ---- The pop-up menu -----------------------------------------------------------------------------

void TMdiChild::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  PopupAt(event->globalPos());
}
