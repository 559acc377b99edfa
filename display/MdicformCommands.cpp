// The text window's commands: its pop-up menu items, the tool bar buttons
// that repeat them and the handlers the main window calls directly. Every
// command goes through PopMenuItemClick, which reports a failure once and
// lets the window go on.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/DialogBox.h"
#include "core/IoLib.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VBForms.h"
#include "core/WinSysGui.h"
#include "display/Common.h"
#include "display/DispNote.h"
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
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"

namespace {

// The virtual key and shift state of a short cut.
void ShortCutToKey(const QKeySequence& shortCut, uint16_t& key, TShiftState& shift) {
  // Callers read a key of 0 as "this item has no short cut", so both outputs are cleared before
  // the early return.
  key = 0;
  shift = 0;
  if (shortCut.isEmpty()) return;
  // A key sequence can hold several chords; the first one is taken and the others are ignored.
  const QKeyCombination combination = shortCut[0];
  key = static_cast<uint16_t>(VirtualKeyOf(combination.key()));
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
}

// Switches the main window's synchronised scrolling off for the life of the
// object and puts it back.
class SyncScrollingSuspended {
 public:
  // With no main window, or with scrolling already off, was_ stays false and the destructor then
  // changes nothing. Nested objects therefore work: the inner one finds scrolling off and leaves
  // it off for the outer one to restore.
  SyncScrollingSuspended() {
    if (TMdiLink* main = MdiForm()) {
      was_ = main->FSyncScrolling;
      main->SetSyncScrolling(false);
    }
  }
  // The main window is looked up again instead of being kept from the constructor, because the
  // code run in between may have closed it.
  ~SyncScrollingSuspended() {
    if (TMdiLink* main = MdiForm(); main != nullptr && was_) main->SetSyncScrolling(true);
  }
  // A copy would switch scrolling back on when it was destroyed, while the original still needed
  // it off.
  SyncScrollingSuspended(const SyncScrollingSuspended&) = delete;
  SyncScrollingSuspended& operator=(const SyncScrollingSuspended&) = delete;

 private:
  bool was_ = false;
};

// A service that was never installed counts as "no", so callers then treat the word processor as
// the target.
bool EditorIsClipboardTarget() {
  const TWindowServices& services = WindowServices();
  return services.editorIsClipboardTarget && services.editorIsClipboardTarget();
}

void PasteIntoWordProcessor() {
  const TWindowServices& services = WindowServices();
  if (services.pasteIntoWordProcessor) (void)services.pasteIntoWordProcessor();
}

// The note type and module of an active module's abbreviation.
bool ModuleOf(const QString& abbreviation, uint8_t& noteType, int32_t& module) {
  // The two getters take no argument and read the entry that FindActiveModule has just reached, so
  // they must follow a successful find. When nothing is found, noteType and module keep the
  // caller's values.
  if (!BibleCtl || abbreviation.isEmpty()) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  const bool found = BibleCtl->FindActiveModule(abbreviation);
  if (found) {
    noteType = BibleCtl->GetModuleNoteType();
    module = BibleCtl->GetModuleNotePtr();
  }
  return found;
}

int32_t ShortBookNamesStyle() {
  const TMdiLink* main = MdiForm();
  return main != nullptr ? main->FShortBookNames : 3;
}

}  // namespace

// ---- The dispatch -----------------------------------------------------------------------------

void TMdiChild::PopMenuItemClick(int item) {
  // The range test also covers the PopMenuItems lookup in the handler below, which uses the same
  // index to name the failed command.
  if (Closed || item < 0 || item >= kPopMenuItemCount) return;
  try {
    RunCommand(item);
  } catch (const SystemError&) {
    // Reported where it was raised.
  } catch (const std::exception& error) {
    SignalContinue(QStringLiteral("MdiChild.") + PopMenuItems[static_cast<size_t>(item)]->objectName() +
                   QStringLiteral(": ") + QString::fromUtf8(error.what()));
  }
}

// Services are optional hooks, each tested before it is called, so a command whose service is not
// installed does nothing.
void TMdiChild::RunCommand(int item) {
  TWindowServices& services = WindowServices();
  switch (item) {
    case PopMenuNext:
      PopMenuNextClick();
      break;
    case PopMenuPrevious:
      PopMenuPreviousClick();
      break;
    case PopMenuNextBook:
    case PopMenuNextChapter:
    case PopMenuPreviousBook:
    case PopMenuPreviousChapter:
      PopMenuShortCutExec(item);
      break;
    case PopMenuMaximizeRestore:
      PopMenuMaximizeRestoreClick();
      break;
    case PopMenuLibrary:
      if (services.library) services.library();
      break;
    case PopMenuHelp:
      TB_Help(PopMenuHelpId());
      break;
    case PopMenuNote:
    case PopMenuVrsn:
    case PopMenuAltVrsn:
    case PopMenuWindowList:
      break;  // their sub-items carry the commands
    case PopMenuThemes:
      ThemesCommand(true);
      break;
    case PopMenuUser:
      UserNoteCommand();
      break;
    case PopMenuXrefs:
      PopMenuXrefsClick(true);
      break;
    case PopMenuContext:
      ContextCommand();
      break;
    case PopMenuEdit:
      EditCommand();
      break;
    case PopMenuRotateCarousel:
      RotateCarousel();
      break;
    case PopMenuShowPrimaryVersion:
      // Passing a null action makes PopMenuAltVrsnClick skip its list handling and just refresh,
      // which now shows the primary version alone.
      AltVersionId.clear();
      PopMenuAltVrsnClick(nullptr);
      break;
    case PopMenuStrongs:
      PopMenuStrongsClick(true);
      break;
    case PopMenuFootnotes:
      PopMenuFootnotesClick(true);
      break;
    case PopMenuVariants:
      PopMenuVariantsClick(true);
      break;
    case PopMenuParagraphMode: {
      QAction* mode = PopMenuItems[PopMenuParagraphMode];
      mode->setChecked(!mode->isChecked());
      FormRefresh(-1);
      break;
    }
    case PopMenuWordWrap:
      ChildWordWrap = !ChildWordWrap;
      PopMenuItems[PopMenuWordWrap]->setChecked(ChildWordWrap);
      FormRefresh(-1);
      break;
    case PopMenuSyncScroll: {
      SetSyncScrolling(!GetSyncScrolling());
      // The state is read back after the switch instead of being assumed, so SyncExcluded agrees
      // with what SetSyncScrolling really left.
      SyncExcluded = !GetSyncScrolling();
      TMdiLink* main = MdiForm();
      // Switching this window on also switches on the main window's setting if it was off, and
      // then brings the windows together. Switching this window off leaves the main setting alone,
      // so other windows go on scrolling together.
      if (GetSyncScrolling() && main != nullptr && !main->FSyncScrolling) {
        main->SetSyncScrolling(true);
        MdiSyncAll();
      }
      break;
    }
    case PopMenuCopy:
      (void)ClipClr();
      CopyAppend(true);
      // CopyAppend does its own paste when the editor is the target, so this paste covers just the
      // other case; without the test the text would go in twice.
      if (!EditorIsClipboardTarget()) PasteIntoWordProcessor();
      break;
    case PopMenuCopyAppend:
      CopyAppend(false);
      break;
    case PopMenuCopyRTF:
      (void)ClipClr();
      if (MWPBox != nullptr && MWPBox->GetSelLength() > 0)
        MWPBox->CopyToClipboardRTF();
      else
        CopyAppendRTF();
      if (!EditorIsClipboardTarget()) PasteIntoWordProcessor();
      break;
    case PopMenuCopyAppendRTF:
      CopyAppendRTF();
      break;
    case PopMenuCopyWindow:
      CopyWindowCommand();
      break;
    case PopMenuPaste:
      break;  // the text is read-only
    case PopMenuPrintWindow:
      if (services.print) services.print(*this);
      break;
    case PopMenuVerseList:
      VerseListCommand();
      break;
    case PopMenuBookMark:
      if (services.bookMark) services.bookMark(*this);
      break;
    case PopMenuAnnotate:
      if (services.annotate) {
        services.annotate(*this);
        // The refresh waits until the service has returned, so that the redrawn text reflects
        // whatever was changed.
        FormRefresh(-1);
      }
      break;
    case PopMenuWordCount:
      if (services.wordCount) services.wordCount(*this);
      break;
    case PopMenuSearch:
      NoteSearchCommand();
      break;
    case PopMenuReadCurrentVerse:
      PopMenuReadCurrentVerseClick();
      break;
    case PopMenuStartReadingFromCurrentVerse:
      PopMenuStartReadingFromCurrentVerseClick(true);
      break;
    case PopMenuReadContinuously:
      PopMenuStartReadingFromCurrentVerseClick(false);
      break;
    // ReadingAloud is the lock shared by the reading commands: a second request is dropped while
    // it is set. The early break leaves it untouched, since it belongs to the reading already in
    // progress.
    case PopMenuPronounceWord: {
      Audio.ReadFromStart = false;
      if (Audio.ReadingAloud || !Audio.AudioPresent) break;
      Audio.ReadingAloud = true;
      const QString recording = IsAudioItem(NoteType) && services.recordingPath
                                    ? services.recordingPath(NoteType, NotePtr, NoteNmbr)
                                    : QString();
      // A recording of the item itself comes first. The audio lexicon is asked only when there is
      // no recording or no player for it, and it gets 1 for HEB and 0 for the rest.
      if (!recording.isEmpty() && services.playRecording) {
        services.playRecording(recording, ChildCaption);
      } else if (services.pronounceWord && services.audioLexiconEnabled && services.audioLexiconEnabled()) {
        (void)services.pronounceWord(NoteType == HEB ? 1 : 0, NoteNmbr);
      }
      Audio.ReadingAloud = false;
      break;
    }
    default:
      break;
  }
}

// ---- Navigation ---------------------------------------------------------------------------------

void TMdiChild::PopMenuShortCutExec(int item) {
  // The command replays the item's own short cut as a key press, so menu and keyboard share one
  // path. An item whose short cut has been removed does nothing here.
  uint16_t key = 0;
  TShiftState shift = 0;
  ShortCutToKey(PopMenuItems[static_cast<size_t>(item)]->shortcut(), key, shift);
  if (key == 0) return;
  (void)KeyMoveCodes(FormId, key, shift);
  FormKeyDown(key, shift, true);
}

void TMdiChild::PopMenuNextClick() {
  PopMenuShortCutExec(PopMenuNext);
  FormSetFocus(this, QStringLiteral("MdiChild.PopMenuNextClick"));
  SetupWindowToolBarAudioButton();
}

// Unlike the next command, this one hands the key to MwpBoxKeyDown and does not ask for the focus.
// Without a short cut it returns before the audio button is set up again.
void TMdiChild::PopMenuPreviousClick() {
  uint16_t key = 0;
  TShiftState shift = 0;
  ShortCutToKey(PopMenuItems[PopMenuPrevious]->shortcut(), key, shift);
  if (key == 0) return;
  (void)KeyMoveCodes(FormId, key, shift);
  MwpBoxKeyDown(key, shift);
  SetupWindowToolBarAudioButton();
}

void TMdiChild::PopMenuMaximizeRestoreClick() {
  // MwpCntrl is disabled while the bounds change and gets back its earlier value, not simply 1,
  // before Form_Resize runs. A window that was disabled on entry thus stays so.
  const int32_t enabled = MwpCntrl.Enabled;
  MwpCntrl.Enabled = 0;
  if (!OwnMaximize.WindowMaximized) {
    // The normal bounds have to be recorded before ChildSetBounds enlarges the window; restoring
    // relies on these four numbers.
    const QRect bounds = ChildBounds(this);
    OwnMaximize.NormalLeft = bounds.left();
    OwnMaximize.NormalTop = bounds.top();
    OwnMaximize.NormalWidth = bounds.width();
    OwnMaximize.NormalHeight = bounds.height();
    OwnMaximize.WindowMaximized = true;
    ChildSetBounds(this, GetWindowChildSize());
  } else {
    OwnMaximize.WindowMaximized = false;
    ChildSetBounds(this, OwnMaximize.NormalBounds());
  }
  MwpCntrl.Enabled = enabled;
  Form_Resize();
  ChildBringToFront(this, QStringLiteral("MdiChild.PopMenuMaximizeRestoreClick"));
}

// ---- Modules and versions -----------------------------------------------------------------------

bool TMdiChild::SubMenuCaption(QAction* item, QString& caption) {
  // The caption comes from the menu item or, when item is null, from the tab now selected. A false
  // result tells the caller to do nothing further.
  if (item != nullptr) {
    caption = item->text();
    return true;
  }
  caption = TabControl->tabText(TabControl->currentIndex());
  // The tab of the note being edited leaves the tab bar where it was.
  if (EditorIsClipboardTarget() && caption == PopMenuItems[PopMenuEdit]->text()) {
    // Tab 0 is never chosen here: an OwnTabIndex of -1 or 0 gives tab 1, while 4 gives tab 4.
    TabControl->setCurrentIndex(std::max(1, OwnTabIndex));
    return false;
  }
  return true;
}

void TMdiChild::PopMenuVrsnClick(QAction* item) {
  // A null item means that a tab was clicked. The distinction is passed on because a tab changes
  // this window, while a menu item may open a new one.
  const bool fromMenu = item != nullptr;
  QString caption;
  if (!SubMenuCaption(item, caption)) return;
  const int32_t version = PopNotePtr(caption);
  if (version < 0) return;
  VersionCommand(version, fromMenu);
}

void TMdiChild::VersionCommand(int32_t version, bool fromMenu) {
  AddWindowTabModule(PopModuleAbbreviation(VSN, version), true);
  // The work is done on a copy, so that this window keeps its own alternates if the result goes to
  // a new window.
  TAltVersion alternates = AltVersionId;
  // The chosen version is taken out of the alternates, or it would appear twice. With alternates
  // 2, 4 and 7, choosing 4 leaves 2 and 7.
  alternates.erase(std::remove(alternates.begin(), alternates.end(), version), alternates.end());
  ::ScreenAlternateVersions(version, alternates);
  TMdiLink* main = MdiForm();
  if (main != nullptr && main->FOpenNewWindow && fromMenu) {
    if (FormId == ctXRF || FormId == ctSCH)
      (void)TB_Xref(this, VerseList, version, CurrentVerse(), ChildDisplayFlags, alternates, TSKXrefs, false,
                    QString());
    else if (FormId == ctVSN)
      (void)TB_Text(this, CurrentVerse(), version, alternates, ChildDisplayFlags);
    return;
  }
  // In a version window NotePtr repeats the version, so it must change together with VersionId.
  // The refresh at NoteNmbr keeps the reader's place.
  AltVersionId = alternates;
  SetVersionId(version);
  NotePtr = version;
  FormRefresh(NoteNmbr);
}

void TMdiChild::PopMenuAltVrsnClick(QAction* item) {
  if (item != nullptr) {
    const int32_t version = PopNotePtr(item->text());
    if (version < 0) return;
    if (item->isChecked()) {
      AltVersionId.erase(std::remove(AltVersionId.begin(), AltVersionId.end(), version), AltVersionId.end());
    } else {
      AddWindowTabModule(PopModuleAbbreviation(VSN, version), true);
      AltVersionId.push_back(version);
      // The menu's default action is set when the list goes from empty to one entry; alternates
      // added later do not replace it.
      if (QMenu* menu = PopMenuItems[PopMenuAltVrsn]->menu(); menu != nullptr && AltVersionId.size() == 1)
        menu->setDefaultAction(item);
    }
    for (QAction* other : TPopMenus[pmlAltVersions]) other->setChecked(false);
  }
  FormRefresh(NoteNmbr);
}

void TMdiChild::PopMenuNoteClick(QAction* item) {
  const bool fromMenu = item != nullptr;
  QString caption;
  if (!SubMenuCaption(item, caption)) return;
  const QString abbreviation = PopNoteName(caption);
  uint8_t noteType = ntUndefined;
  int32_t module = -1;
  if (!ModuleOf(abbreviation, noteType, module)) return;
  AddWindowTabModule(abbreviation, !(noteType == GRK || noteType == HEB));
  // An earlier switch may have had to open a neighbouring note because the module had none at the
  // number wanted. Going back to the remembered number stops the place from drifting with repeated
  // switches: after 120 was answered with 118, the next module is again asked for 120. A value of
  // -1 means nothing is remembered.
  if (PendingNoteNmbr != -1) {
    NoteNmbr = PendingNoteNmbr;
    PendingNoteNmbr = -1;
  }
  TMdiLink* main = MdiForm();
  // A window that does not show notes cannot switch module in place, so it always goes through
  // TB_Note. A note window does so here only for a menu choice with the new window option on.
  if (FormId != ctNTS || (main != nullptr && main->FOpenNewWindow && fromMenu)) {
    (void)TB_Note(this, NoteLang, noteType, module, CurrentVerse(), QString(), false);
    return;
  }
  // A negative result or the same number keeps this window and just changes its module. Any other
  // number is a different note, which is opened through TB_Note further down.
  const int32_t found = SmartNoteMTst(noteType, module, NoteNmbr);
  if (found < 0 || found == NoteNmbr) {
    NoteType = noteType;
    NotePtr = module;
    // The old selection is an offset into the previous module's text and would mean nothing in the
    // new one.
    MwpCntrl.SelStart = 0;
    MwpCntrl.SelLength = 0;
    // A tab can carry the caret offset for its module. A stored 57 becomes "SelStart=57", set
    // before the refresh; a tab without data leaves PositionText as it was.
    if (NoteType == NTS && !fromMenu) {
      const QVariant stored = TabControl->tabData(TabControl->currentIndex());
      if (stored.isValid()) PositionText = QStringLiteral("SelStart=") + QString::number(stored.toInt());
    }
    FormRefresh(-1);
    return;
  }
  PendingNoteNmbr = NoteNmbr;
  {
    // The inner block ends the suspension as soon as TB_Note returns, so the other windows do not
    // follow to the substitute note number.
    SyncScrollingSuspended suspended;
    (void)TB_Note(this, NoteLang, noteType, module, found, QString(), false);
  }
  // The click has already moved the tab bar to the other module, so the bar is put back on this
  // window's own tab.
  if (!fromMenu && OwnTabIndex >= 0) TabControl->setCurrentIndex(OwnTabIndex);
}

void TMdiChild::ThemesCommand(bool fromMenu) {
  if (!BibleCtl) return;
  const int32_t themes = BibleCtl->GetModuleThemes();
  if (themes < 0) return;
  AddWindowTabModule(PopModuleAbbreviation(NTS, themes), true);
  (void)TB_Note(this, NoteLang, NTS, themes, fromMenu ? CurrentVerse() : NoteNmbr, QString(), false);
}

void TMdiChild::UserNoteCommand() {
  // A negative UserNotePtr means there is no user module, and an equal one means it is the module
  // already shown.
  if (UserNotePtr < 0 || UserNotePtr == NotePtr) return;
  (void)TB_Note(this, NoteLang, NoteType, UserNotePtr, CurrentVerse(), QString(), false);
}

void TMdiChild::PopMenuXrefsClick(bool fromMenu) {
  // A menu choice follows the caret, while the call made by scrolling follows the note number the
  // window stands on.
  const int32_t verse = fromMenu ? CurrentVerse() : NoteNmbr;
  THT item;
  if (!DispXref_CrossReferences(*this, verse, item)) {
    (void)ErrMsgRtn(kErrorCrossReferences);
    return;
  }
  // Element 0 of a verse list holds the count and the verses start at element 1, so a first
  // element below 1 is an empty list. That is not an error, and no window opens.
  if (item.verseList.empty() || item.verseList[0] < 1) return;
  CurrentVerseList = EmptyVerseList();
  HTCOPY(CurrentVerseList, item);
  // Synchronised scrolling updates the cross-reference window there is.
  TMdiLink* main = MdiForm();
  // The option is saved, switched off for calls that do not come from the menu, and restored after
  // TB_Xref. Otherwise scrolling would open another window at each verse.
  const bool openNew = main != nullptr && main->FOpenNewWindow;
  if (main != nullptr && !fromMenu) main->FOpenNewWindow = false;
  (void)TB_Xref(this, CurrentVerseList, VersionId, verse, ChildDisplayFlags, AltVersionId, true, false,
                QString());
  if (main != nullptr) main->FOpenNewWindow = openNew;
}

void TMdiChild::ContextCommand() {
  if (NoteSearchText.isEmpty()) NoteSearchText = KeyPop(0);
  // A window without alternates of its own passes on the general list.
  const TAltVersion alternates = AltVersionId.empty() ? AltVersions : AltVersionId;
  switch (FormId) {
    case ctXRF:
    case ctNTS:
      (void)TB_Text(this, CurrentVerse(), VersionId, alternates, ChildDisplayFlags);
      break;
    case ctSCH:
      // For these three types the item number is one less than the number CurrentVerse gives, so
      // 25 opens item 24. NTS notes are numbered by verse and take the number unchanged. In the
      // remaining case NotePtr is the version that was searched.
      if (NoteType == GRK || NoteType == HEB || NoteType == TPC)
        (void)TB_Note(this, NoteLang, NoteType, NotePtr, CurrentVerse() - 1, NoteSearchText, false);
      else if (NoteType == NTS)
        (void)TB_Note(this, NoteLang, NoteType, NotePtr, CurrentVerse(), NoteSearchText, false);
      else
        (void)TB_Text(this, CurrentVerse(), NotePtr, alternates, ChildDisplayFlags);
      break;
    default:
      break;
  }
}

void TMdiChild::EditCommand() {
  SetChildActive(this, QStringLiteral("MdiChild.PopMenuEditClick"));
  if (MWPBox != nullptr) MwpCntrl.SelStart = MWPBox->GetSelStart();
  NoteLine = 0;
  NoteChar = -MwpCntrl.SelStart;
  if (NoteType == VSN) {
    // A reading window never opens the Bible's own text for editing: the
    // reader's note of the verse at the caret opens.
    const int32_t notes = ReaderNotesModule();
    // With no reader's notes module nothing opens; the command does not fall back to the version's
    // text.
    if (notes < 0) return;
    AddWindowTabModule(PopModuleAbbreviation(NTS, notes), false);
    (void)TB_Edit(this, 0, NTS, notes, CurrentVerse(), QString(), QString(), 0, 0, 0);
    return;
  }
  uint8_t textType = ntUndefined;
  int32_t textModule = -1;
  // The module shown and the text it is edited from are different modules, so the text module must
  // be found first. If there is none, the command ends silently.
  if (!FindTextModuleForBinaryModule(NoteType, NotePtr, textType, textModule)) return;
  // The word at the caret is passed as search text so that the editor can find the place. A caret
  // at 0 passes an empty string.
  const QString findText =
      MWPBox != nullptr && MwpCntrl.SelStart > 0 ? MWPBox->GetWordAtCaret(std::nullopt, false) : QString();
  AddWindowTabModule(PopModuleAbbreviation(textType, textModule), false);
  int32_t note = CurrentVerse();
  // Outside a note window these item numbers are one less than the caret's number, as in
  // ContextCommand: 25 becomes 24. In a note window the number is used as it stands.
  if (NoteType != NTS && NoteType != VSN && FormId != ctNTS) --note;
  (void)TB_Edit(this, 0, textType, textModule, note, QString(), findText, NoteLine, NoteChar, 0);
}

int32_t TMdiChild::ReaderNotesModule() {
  if (!BibleCtl) return -1;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // The module must be active under exactly this abbreviation and be of type NTS; a module of
  // another type with that name also gives -1.
  return BibleCtl->FindActiveModule(QStringLiteral("Notes")) && BibleCtl->GetModuleNoteType() == NTS
             ? BibleCtl->GetModuleNotePtr()
             : -1;
}

void TMdiChild::RotateCarousel() {
  // The next selected module of the kind that qualifies, wrapping round.
  const auto rotate = [this](uint8_t kind, int32_t current, int32_t note) {
    // Returning the current module means "no other one qualifies", and the callers compare against
    // that.
    const int32_t count = BibleCtl ? BibleCtl->ModuleTypeCount(kind) : 0;
    if (count <= 0) return current;
    // The steps wrap by modulo: from module 3 of 5 the order is 4, 0, 1, 2, and reaching 3 again
    // ends the search. Unselected modules are passed over, and so are NTS modules without a note
    // at this number.
    for (int32_t step = 1; step <= count; ++step) {
      const int32_t j = (current + step) % count;
      if (j == current) break;
      if (!PopModuleSelected(kind, j)) continue;
      if (kind == NTS && !NoteMTst(NTS, j, note)) continue;
      if (kind == TPC && CatalogueModuleCode(TPC, current) != mcBook) continue;
      return j;
    }
    return current;
  };
  if (FormId <= ctVSN) {
    // Another version with as many verses as this one.
    const int32_t start = VersionId;
    // The verse count is saved first because SetVersionAttributes overwrites LastVerseNo as the
    // loop tries versions.
    const int32_t verses = LastVerseNo;
    int32_t version = start;
    do {
      version = rotate(VSN, version, NoteNmbr);
      if (version == start) return;
      SetVersionId(version);
      // This must run before the loop's test, which reads the LastVerseNo of the version just set.
      SetVersionAttributes();
    } while (LastVerseNo != verses);
    NotePtr = VersionId;
    FormRefresh(NoteNmbr);
    return;
  }
  if (FormId != ctNTS || !(NoteType == GRK || NoteType == HEB || NoteType == TPC || NoteType == NTS)) return;
  const int32_t next = rotate(NoteType, NotePtr, NoteNmbr);
  if (next == NotePtr) return;
  NotePtr = next;
  // The caret offset belonged to the previous module's text, so the new text starts at its
  // beginning.
  MwpCntrl.SelStart = 0;
  AddWindowTabModule(PopModuleAbbreviation(NoteType, NotePtr), false);
  FormRefresh(-1);
}

// ---- Display -----------------------------------------------------------------------------------

void TMdiChild::SetDisplayFlag(int item, uint8_t flag, bool fromMenu) {
  QAction* action = PopMenuItems[static_cast<size_t>(item)];
  // An item hidden from the menu does not apply to this window, so neither the menu nor another
  // window can change its flag.
  if (!action->isVisible()) return;
  uint8_t flags = ChildDisplayFlags;
  // The menu flips the flag; a call from elsewhere copies that one bit from the shared
  // DisplayFlags and keeps the others. With flags 5, flag 4 and DisplayFlags 0 the second way
  // gives 1.
  if (fromMenu)
    flags ^= flag;
  else
    flags = static_cast<uint8_t>((flags & ~flag) | (DisplayFlags & flag));
  if (flags == ChildDisplayFlags) return;
  // The first verse shown stays the first one.
  if (MWPBox != nullptr) {
    // A click is simulated at the top left corner while the old text is still on display. It has
    // to precede the refresh, which positions by NoteNmbr and would otherwise go to the verse last
    // chosen.
    TCaretPosition corner;
    corner.x = 1;
    corner.y = 1;
    MWPBoxMouseDown(mbLeft, 0, corner);
  }
  // It lives to the end of the function, so the refresh is covered as well and does not drag other
  // windows along.
  SyncScrollingSuspended suspended;
  ChildDisplayFlags = flags;
  action->setChecked(flags & flag);
  if (MWPBox != nullptr) MWPBox->setFocus();
  FormRefresh(NoteNmbr);
}

void TMdiChild::PopMenuStrongsClick(bool fromMenu) {
  SetDisplayFlag(PopMenuStrongs, dfStrongs, fromMenu);
}

void TMdiChild::PopMenuFootnotesClick(bool fromMenu) {
  SetDisplayFlag(PopMenuFootnotes, dfFootnotes, fromMenu);
}

void TMdiChild::PopMenuVariantsClick(bool fromMenu) {
  SetDisplayFlag(PopMenuVariants, dfVariants, fromMenu);
}

void TMdiChild::ChangeFontSize(int step) {
  const bool sync = GetSyncScrolling();
  SetSyncScrolling(false);
  // A ChildFontSize of 0 means the window has no size of its own and follows the general option.
  // The first change turns it into an explicit size.
  const int32_t size = ChildFontSize == 0 ? Opt.fontSize : ChildFontSize;
  // At either limit a further step leaves the size unchanged, though the refresh still runs.
  ChildFontSize = std::clamp(size + step, kTextSizeMinimum, kTextSizeMaximum);
  // The size is also kept for windows of the same class; the test guards against a class with no
  // entry in the table.
  if (CascadeClass < Opt.windowFontSize.size()) Opt.windowFontSize[CascadeClass] = ChildFontSize;
  FormRefresh(-1);
  // Unlike update(), repaint() draws at once, so the new size is on screen before synchronised
  // scrolling returns.
  if (MWPBox != nullptr) MWPBox->viewport()->repaint();
  SetSyncScrolling(sync);
}

void TMdiChild::CmdFontPlusClick() {
  ChangeFontSize(1);
}

void TMdiChild::CmdFontMinusClick() {
  ChangeFontSize(-1);
}

void TMdiChild::CmdLockWindowClick() {
  // Unlocking happens at once, while locking asks first; a refusal leaves LockedWindow false.
  if (LockedWindow) {
    LockedWindow = false;
  } else {
    constexpr uint8_t kQuestion = 3;
    constexpr uint16_t kYesNo = 12;
    LockedWindow = MessageBox(CmdLockWindow->toolTip() + QLatin1Char('?'), kQuestion, kYesNo, windowTitle());
  }
  SetupWindowToolbarResize();
}

// ---- Clipboard and output ----------------------------------------------------------------------

void TMdiChild::CopyAppend(bool /*plainOnly*/) {
  HTPRT(NoteType, NotePtr);
  const uint8_t rightToLeft = PopModuleReverseText(NoteType, NotePtr) ? 1 : 0;
  QString selected;
  // The source is chosen in order: selected text, the hits of a search, the verse in its versions,
  // the stored note. If the selected text cannot be fetched, the later choices are tried.
  if (MWPBox != nullptr && MWPBox->GetSelLength() > 0 && MWPBox_MGetSelText(*MWPBox, selected)) {
    ClipAppend(selected, rightToLeft);
  } else if (FormId == ctSCH && NoteType != VSN) {
    // A search of a commentary or a dictionary shows its notes' text at the
    // hits; that is what is copied, not the Bible verse of the hit's number.
    const QString header = MwpCntrl.Lines.isEmpty() ? QString() : MwpCntrl.Lines.first();
    const QString shown = PlainTextOfRtf(header + CurrentParagraphsRtf() + QLatin1Char('}'));
    ClipAppend(DeleteSpaces(shown.trimmed()), rightToLeft);
  } else if (FormId <= ctVSN) {
    // The verse with its reference, then the same verse in each alternate.
    const int32_t verse = CurrentVerse();
    std::vector<int32_t> versions{VersionId};
    versions.insert(versions.end(), AltVersionId.begin(), AltVersionId.end());
    for (int32_t version : versions) {
      QString text;
      // A version that does not have the verse is left out, and the remaining ones are still
      // copied.
      if (VerseTxt(VSN, version, verse, ChildDisplayFlags, text, lsPlain, false, {}, false, false) != 0)
        continue;
      // Versions are appended one at a time because the right-to-left flag may differ between
      // them.
      ClipAppend(DeleteSpaces(VrsToRef(VSN, version, verse, ShortBookNamesStyle()) + QLatin1Char(' ') + text),
                 PopModuleReverseText(VSN, version) ? 1 : 0);
    }
  } else if (FormId == ctNTS) {
    // The note as it is stored, its format codes in the printer's form, so
    // that a word processor or the editor keeps its look.
    QStringList lines;
    if (NoteRead(NoteType, NotePtr, CurrentVerse(), lines)) {
      NoteInsertFormatCodes(lines);
      ClipAppend(lines.join(QStringLiteral("\r\n")), rightToLeft);
    }
  }
  // This runs even if nothing was appended. PopMenuCopy counts on it and does not paste again when
  // the editor is the target.
  if (EditorIsClipboardTarget()) PasteIntoWordProcessor();
}

void TMdiChild::CopyAppendRTF() {
  const bool editor = EditorIsClipboardTarget();
  const uint8_t rightToLeft = PopModuleReverseText(NoteType, NotePtr) ? 1 : 0;
  if (FormId == ctNTS) {
    QString selected;
    if (MWPBox != nullptr && MWPBox->GetSelLength() > 0 && MWPBox_MGetSelText(*MWPBox, selected)) {
      ClipAppend(selected, rightToLeft);
    } else if (editor && MWPBox != nullptr) {
      // The editor takes plain text, so the formatted form is used only when the word processor is
      // the target.
      ClipAppend(MWPBox->GetPlainTextForClipBoard(), rightToLeft);
      PasteIntoWordProcessor();
    } else if (!MwpCntrl.Lines.isEmpty()) {
      // Lines already includes header and closing brace, so joining them gives the whole note as
      // one document.
      ClipAppendRTF(MwpCntrl.Lines.join(QString()), rightToLeft);
    }
    return;
  }
  // The verse as the window shows it (hits of a search marked), one
  // paragraph per version.
  const QString body = CurrentParagraphsRtf();
  if (editor) {
    QString plain = body;
    if (MWPBox != nullptr) plain = MWPBox->GetPlainTextForClipBoard();
    ClipAppend(plain, rightToLeft);
    PasteIntoWordProcessor();
    return;
  }
  // The header and the closing brace are the first and last parts of the window's document; the
  // paragraphs between them need both to be valid RTF.
  const QString header = MwpCntrl.Lines.isEmpty() ? QString() : MwpCntrl.Lines.first();
  ClipAppendRTF(header + body + QLatin1Char('}'), rightToLeft);
}

QString TMdiChild::CurrentParagraphsRtf() const {
  const int32_t index = EntryAtParagraph(MWPBox != nullptr ? MWPBox->GetCurrentParagraphNo() : 1);
  const int32_t first = (index - 1) * NumberOfVersions() + 1;
  QString body;
  // The limit of size() - 1 keeps out the last line, which closes the document; callers add their
  // own brace.
  for (int32_t p = first; p < first + NumberOfVersions() && p < MwpCntrl.Lines.size() - 1; ++p)
    body += MwpCntrl.Lines.at(p) + QStringLiteral("\r\n");
  return body;
}

void TMdiChild::CopyWindowCommand() {
  if (MWPBox == nullptr) return;
  // The caret is saved because the copy needs the whole text selected. Just its position comes
  // back: an earlier selection is not restored.
  const int start = MWPBox->GetSelStart();
  MWPBox->SetSelStart(0);
  MWPBox->SetSelLength(MWPBox->TextLength());
  MWPBox->CopyToClipboardRTF();
  MWPBox->SetSelLength(0);
  MWPBox->SetSelStart(start);
  PasteIntoWordProcessor();
}

void TMdiChild::SaveRTFTextCommand() {
  const QStringList lines = ConvertStringsToUniCodeRTF(MwpCntrl.Lines);
  (void)SaveToFile(lines, UDPath + QStringLiteral("Window.Rtf"));
}

void TMdiChild::VerseListCommand() {
  if (MWPBox == nullptr) return;
  // Start and end are both taken from the selection, so they must be read before it is cleared
  // below.
  const int32_t start = CurrentVerse();
  const int end = MWPBox->GetSelStart() + MWPBox->GetSelLength();
  const int32_t endIndex = MWPBox->LineControlToExternalParagraphNo(MWPBox->SelStartToLineControlPtr(end));
  // In a version window the paragraph number is itself the verse number; elsewhere it is a
  // position in a list and has to be translated.
  int32_t last = FormId == ctVSN ? endIndex : VerseIndexToVerseNo(*this, endIndex);
  MWPBox->SetSelLength(0);
  // An end that lies before the start is reduced to the start verse alone.
  if (last < start) last = start;
  // The count in element 0 must exist before anything is appended.
  if (UserVerseList.empty()) UserVerseList = EmptyVerseList();
  // The count is kept in step with the vector: appending 12 to {2, 10, 11} gives {3, 10, 11, 12}.
  const auto append = [](int32_t verse) {
    UserVerseList.push_back(verse);
    UserVerseList[0] = static_cast<int32_t>(UserVerseList.size()) - 1;
  };
  if (FormId == ctVSN) {
    for (int32_t verse = start; verse <= last; ++verse) append(verse);
  } else {
    const int32_t count = VerseListCount(*this);
    // The list is followed in its own order, which need not be numeric. With entries 5, 40 and 12,
    // a start of 5 and a last of 12 copies all three. If the last verse does not occur after the
    // start, copying runs to the end of the list.
    bool copying = false;
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t verse = VerseList[static_cast<size_t>(i)];
      if (verse == start) copying = true;
      if (!copying) continue;
      append(verse);
      if (verse == last) break;
    }
  }
  // UserVerseList is not cleared here, so repeated commands add to it; CurrentVerseList receives
  // the accumulated list.
  CurrentVerseList = UserVerseList;
}

void TMdiChild::NoteSearchCommand() {
  auto* prompt = new TDialogBox(this);
  prompt->FormInit(NoteSearchText, kFormSetSearchPattern);
  (void)ShowForm(prompt);
  // The dialog leaves its answer in the main window. An empty answer replaces the old text and
  // ends the command, so no search is made.
  if (TMdiLink* main = MdiForm()) NoteSearchText = main->FDialogResultText;
  if (NoteSearchText.isEmpty() || MWPBox == nullptr) return;
  QString text = NoteSearchText;
  // The search begins at the end of the selection, so that a hit still selected is not found
  // again.
  PositionToText(text, MWPBox->GetSelStart() + MWPBox->GetSelLength(), MWPBox->TextLength());
}

// ---- Reading aloud -----------------------------------------------------------------------------

void TMdiChild::PopMenuReadCurrentVerseClick() {
  Audio.ReadFromStart = false;
  const TWindowServices& services = WindowServices();
  if (Audio.ReadingAloud || !services.readVerse) return;
  Audio.ReadingAloud = true;
  // Other note types have no verse to read, so they just set and release the lock.
  if (NoteType == VSN) {
    Audio.AudioVerse = -1;
    (void)services.readVerse(CurrentVerse(), Audio.AudioVerse);
  }
  Audio.ReadingAloud = false;
}

void TMdiChild::PopMenuStartReadingFromCurrentVerseClick(bool fromMenu) {
  // ReadFromStart is set before the lock is tested, and the reading loop looks at it on each pass,
  // so a request made during a reading can still affect it.
  Audio.ReadFromStart = !fromMenu;
  if (Audio.ReadingAloud) return;
  Audio.ReadingAloud = true;
  if (NoteType == VSN && FormId <= ctVSN) ReadContinuously();
  Audio.ReadingAloud = false;
}

void TMdiChild::ReadContinuously() {
  const TWindowServices& services = WindowServices();
  if (!services.readVerse || MWPBox == nullptr) return;
  const QString who =
      QStringLiteral("Audio Terminated by TMdiChild.PopMenuStartReadingFromCurrentVerseClick: ");
  // An interrupt left over from an earlier reading would stop this one before its first verse.
  Audio.AudioInterrupt = false;
  // The paragraph gives an entry counted from 1 within the part shown, and SrchIndexLow shifts it
  // to the whole list: entry 4 with a low index of 21 is 24.
  int32_t index = EntryAtParagraph(MWPBox->GetCurrentParagraphNo()) + SrchIndexLow - 1;
  while (!Audio.AudioInterrupt && !Closed) {
    // A version window has no list to measure against; its end is tested against LastVerseNo after
    // the verse is read.
    if (FormId != ctVSN && index > VerseListCount(*this)) {
      StartupLog(who + QStringLiteral("Verse out of range."));
      break;
    }
    int32_t verse = VerseIndexToVerseNo(*this, index);
    // When the position yields no verse, continuous reading starts over at entry 1, while reading
    // from the current verse stops below with a log entry.
    if (verse == 0 && Audio.ReadFromStart) {
      index = 1;
      verse = VerseIndexToVerseNo(*this, index);
    }
    if (verse == 0) {
      StartupLog(who + QStringLiteral("Verse no. is zero."));
      break;
    }
    if (FormId == ctVSN)
      SrchXref_FormSyncToVerseNo(*this, verse);
    else
      SrchXref_PositionToVerseNo(*this, verse);
    // The control is tested again because events handled during the loop may have changed the
    // window since the first test.
    if (MWPBox != nullptr) MWPBox->setFocus();
    ChildBringToFront(this, QStringLiteral("MdiChild.PopMenuStartReadingFromCurrentVerseClick"));
    // Events are handled here so that the window can show the verse and a stop or close request
    // can arrive. The flags are tested directly afterwards, before a verse is started that nobody
    // wants.
    QApplication::processEvents();
    if (Audio.AudioInterrupt || Closed) break;
    // A verse that did not play (the reason was given) ends the reading
    // rather than failing again at every verse that follows.
    if (!services.readVerse(verse, Audio.AudioVerse)) {
      StartupLog(who + QStringLiteral("Verse not played."));
      break;
    }
    if (FormId == ctVSN && verse >= LastVerseNo) {
      StartupLog(who + QStringLiteral("Last verse in Bible read."));
      break;
    }
    // A stop requested while the verse was playing is picked up here and ends the loop at its
    // condition.
    QApplication::processEvents();
    ++index;
  }
}
