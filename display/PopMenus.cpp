/*
 * Builds and refreshes the context menu of a text window. PopView starts from the table of items
 * per view, takes away what the module cannot offer, then fills the sub-menus for notes, history
 * and versions and hides a parent whose list came out empty. The sub-menu actions are made once,
 * kept in the window's TPopMenus and reused: each fill first resets the list and then sets
 * captions, checks and short cuts anew. PopMenuRefresh runs the set-up again for open windows, and
 * PopShiftF10 opens the menu from the keyboard.
 */
#include "display/PopMenus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "core/MdiLink.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"

namespace {

// Version attribute bits (VrsAttr).
constexpr int32_t kAttrStrongs = 1 << 0;
constexpr int32_t kAttrFootnotes = 1 << 3;
constexpr int32_t kAttrVariants = 1 << 4;

// Catalogue codes that PopView compares with CatalogueModuleCode, beside mcBible, when it decides
// on notes and cross references.
constexpr uint8_t kCodeNotes = 6;
constexpr uint8_t kCodeThemes = 21;

// False without a catalogue, for a negative version or for one not found, and `codePage` then
// keeps its old value. GetModuleCodePage takes no module, so it must follow the FindModuleType
// call that chose one.
bool VersionCodePage(int32_t version, uint8_t& codePage) {
  if (!BibleCtl || version < 0) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  const bool found = BibleCtl->FindModuleType(VSN, version);
  if (found) codePage = BibleCtl->GetModuleCodePage();
  return found;
}

QAction*& Item(TMdiChild& window, int item) {
  return window.PopMenuItems[static_cast<size_t>(item)];
}

// Visible and enabled are set together because later steps read either one: PopView asks the
// parents whether they are visible, FirstItemEnabled asks the sub-items whether they are enabled.
void Show(TMdiChild& window, int item, bool on) {
  QAction* action = Item(window, item);
  action->setVisible(on);
  action->setEnabled(on);
}

// The sub-menu of a list and its parent item.
int ParentOf(int list) {
  switch (list) {
    case pmlNotes:
      return PopMenuNote;
    case pmlVersions:
      return PopMenuVrsn;
    case pmlWindowList:
      return PopMenuWindowList;
    default:
      return PopMenuAltVrsn;
  }
}

// All items of a list unchecked, not the default, hidden, disabled and
// without short cut.
void ResetList(TMdiChild& window, int list) {
  // The actions stay in the list for the next fill. Their short cuts must go, because each fill
  // deals the digits out again from the first, and Qt triggers neither of two active actions that
  // share a key.
  for (QAction* action : window.TPopMenus[static_cast<size_t>(list)]) {
    action->setChecked(false);
    action->setVisible(false);
    action->setEnabled(false);
    action->setShortcut(QKeySequence());
  }
  if (QMenu* menu = Item(window, ParentOf(list))->menu()) menu->setDefaultAction(nullptr);
}

// The list's item at `index`, made when needed: owned by the window, in the
// sub-menu and among the window's actions (so that its short cut works while
// the window has the focus), its tag the position.
QAction* SubItem(TMdiChild& window, int list, int index) {
  // Asking for index 5 in a list of three makes items 3, 4 and 5. An item that exists already is
  // returned as it is, so its signals are connected only once however often the menu is filled.
  std::vector<QAction*>& items = window.TPopMenus[static_cast<size_t>(list)];
  while (static_cast<int>(items.size()) <= index) {
    auto* action = new QAction(&window);
    action->setCheckable(true);
    // The tag equals the position at creation; PopLoadWindowList overwrites it with an index into
    // the history.
    action->setData(static_cast<int>(items.size()));
    action->setShortcutContext(Qt::WindowShortcut);
    QMenu* menu = Item(window, ParentOf(list))->menu();
    if (menu != nullptr) menu->addAction(action);
    window.addAction(action);
    // The window is the context object of every connection below, so Qt drops them when the window
    // is destroyed.
    TMdiChild* owner = &window;
    // The command decides about the check itself (an alternate goes when it
    // was checked).
    QObject::connect(action, &QAction::triggered, owner, [action] {
      // Qt toggles a checkable action before it emits triggered. This slot is connected first and
      // so runs first: it puts the check back, and the click handler sees the state from before
      // the click. Window List items are not checkable and pass through untouched.
      if (action->isCheckable()) action->setChecked(!action->isChecked());
    });
    switch (list) {
      case pmlNotes:
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, action] { owner->PopMenuNoteClick(action); });
        break;
      case pmlVersions:
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, action] { owner->PopMenuVrsnClick(action); });
        break;
      case pmlWindowList:
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, action] { owner->PopMenuWindowListClick(action->data().toInt()); });
        break;
      default:
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, action] { owner->PopMenuAltVrsnClick(action); });
        break;
    }
    items.push_back(action);
  }
  return items[static_cast<size_t>(index)];
}

// The first item of a list shows and is enabled.
bool FirstItemEnabled(const TMdiChild& window, int list) {
  // Lists are filled from index 0 without gaps, so the first item tells whether the last fill
  // listed anything.
  const std::vector<QAction*>& items = window.TPopMenus[static_cast<size_t>(list)];
  return !items.empty() && items.front()->isEnabled();
}

// The attributes of the window's version and its alternates.
int32_t WindowAttributes(const TMdiChild& window) {
  // With no attributes, PopView hides the Strong's, footnote and variant items. Otherwise the bits
  // are joined, so it is enough that one of the versions shown side by side has the feature.
  if (window.NoteType != VSN) return 0;
  int32_t attributes = VrsAttr(VSN, window.VersionId);
  for (int32_t alternate : window.AltVersionId) attributes |= VrsAttr(VSN, alternate);
  return attributes;
}

bool AnyCodePage(const TMdiChild& window) {
  uint8_t codePage = 0;
  if (VersionCodePage(window.VersionId, codePage) && codePage != 0) return true;
  for (int32_t alternate : window.AltVersionId) {
    if (VersionCodePage(alternate, codePage) && codePage != 0) return true;
  }
  return false;
}

}  // namespace

QKeySequence PopDigitShortCut(TDigitShortCut kind, int n) {
  const QString text = PopDigitShortCutText(kind, n);
  return text.isEmpty() ? QKeySequence() : QKeySequence::fromString(text);
}

int PopLookup(uint8_t noteType, int32_t module, const std::vector<QAction*>& items) {
  const QString abbreviation = PopModuleAbbreviation(noteType, module);
  if (abbreviation.isEmpty()) return -1;
  for (size_t i = 0; i < items.size(); ++i) {
    // Only the first word of the caption counts. It is compared as it stands and then without "&",
    // the mnemonic mark of Qt menus, so that "&Abc Some Title" is still found under Abc.
    const QString first = items[i]->text().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (CompareModuleAbr(first, abbreviation) == 0 ||
        CompareModuleAbr(QString(first).remove(QLatin1Char('&')), abbreviation) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

int PopLookups(const std::vector<int32_t>& versions, const std::vector<QAction*>& items) {
  // An empty list leaves this at -1, the same answer as a missing version; callers for whom no
  // versions is a valid state must test for that first.
  int position = -1;
  for (int32_t version : versions) {
    position = PopLookup(VSN, version, items);
    if (position < 0) return -1;
  }
  return position;
}

// ---- Filling the menu ----------------------------------------------------------------------

bool PopLoadNotes(TMdiChild& window, uint8_t noteType, int32_t noteNmbr) {
  // The reset comes before the catalogue test, so without a catalogue the list ends up empty
  // instead of keeping its former items.
  ResetList(window, pmlNotes);
  if (!BibleCtl) return false;
  const int32_t defaultModule = BibleCtl->GetModuleDefault(noteType);
  QMenu* menu = Item(window, PopMenuNote)->menu();
  int listed = 0;
  int shortCuts = 0;
  // Module numbers run from 0, and the first one that does not exist ends the loop.
  for (int32_t module = 0; PopModuleExists(noteType, module); ++module) {
    const QString abbreviation = PopModuleAbbreviation(noteType, module);
    if (!PopModuleSelected(noteType, module) || IsInstallationModule(abbreviation)) continue;
    // `listed` is the place in the sub-menu, not the module number: if modules 0, 2 and 3 qualify
    // they take places 0, 1 and 2. Whoever handles a click cannot use the tag as a module number.
    QAction* action = SubItem(window, pmlNotes, listed++);
    // Digits are counted apart from the places: only modules with a window tab use one up, and
    // after ten the rest get none. If the first item has no tab and the second has, the second
    // gets digit number 0.
    if (IsWindowTabModule(abbreviation) >= 0 && shortCuts < 10)
      action->setShortcut(PopDigitShortCut(dsCtrl, shortCuts++));
    action->setText(BibleCtl->Title(noteType, module));
    // For NTS a note number of 0 or less is never looked up and counts as not held. The other
    // kinds are always asked.
    const bool holdsNote = noteType == NTS ? noteNmbr > 0 && SmartNoteMTst(NTS, module, noteNmbr) >= 0
                                           : NoteMTst(noteType, module, noteNmbr);
    action->setChecked(holdsNote);
    action->setVisible(true);
    action->setEnabled(true);
    if (module == defaultModule) {
      if (menu != nullptr) menu->setDefaultAction(action);
      // With no current note there is nothing to be held, so the check marks the default module
      // instead.
      if (noteNmbr <= 0) action->setChecked(true);
    }
  }
  return listed > 0;
}

void PopLoadVersions(TMdiChild& window, int32_t defaultVersion, int32_t version,
                     const TAltVersion& altVersions, bool alternates) {
  const int list = alternates ? pmlAltVersions : pmlVersions;
  // Only the chosen list is reset, so filling the alternates leaves the versions as they were, and
  // the other way round.
  ResetList(window, list);
  if (!BibleCtl) return;
  QMenu* menu = Item(window, alternates ? PopMenuAltVrsn : PopMenuVrsn)->menu();
  int listed = 0;
  int shortCuts = 0;
  for (int32_t j = 0; PopModuleExists(VSN, j); ++j) {
    if (!PopModuleSelected(VSN, j)) continue;
    // For alternates every version in `altVersions` is marked, so several may be checked. For
    // versions only `defaultVersion` is, and that item also becomes the default action of the
    // sub-menu.
    bool marked = false;
    if (alternates) {
      if (!PopAltVrsnCheck(j, version)) continue;
      marked = std::find(altVersions.begin(), altVersions.end(), j) != altVersions.end();
    } else {
      if (!PopVrsnCheck(j, version)) continue;
      marked = j == defaultVersion;
    }
    QAction* action = SubItem(window, list, listed++);
    if (IsWindowTabModule(PopModuleAbbreviation(VSN, j)) >= 0 && shortCuts < 10)
      action->setShortcut(PopDigitShortCut(alternates ? dsAlt : dsShift, shortCuts++));
    action->setVisible(true);
    action->setEnabled(true);
    action->setText(BibleCtl->Title(VSN, j));
    action->setChecked(marked);
    if (marked && !alternates && menu != nullptr) menu->setDefaultAction(action);
  }
}

bool PopLoadWindowList(TMdiChild& window) {
  ResetList(window, pmlWindowList);
  int listed = 0;
  // Runs from the top of the stack down, which puts the newest entry first.
  for (auto i = static_cast<int>(window.NoteStack.size()) - 1; i >= 0; --i) {
    const TState& entry = window.NoteStack[static_cast<size_t>(i)];
    if (entry.TopicCaption.isEmpty()) continue;
    QAction* action = SubItem(window, pmlWindowList, listed);
    // The click handler gets this tag, so it must be the place in NoteStack and not in the menu.
    // With four entries of which number 2 has no caption, the items carry the tags 3, 1 and 0
    // while their short cuts count 0, 1, 2.
    action->setData(i);
    action->setCheckable(false);
    if (listed < 10) action->setShortcut(PopDigitShortCut(dsCtrlShift, listed));
    action->setText(entry.TopicCaption);
    action->setVisible(true);
    action->setEnabled(true);
    ++listed;
  }
  return listed > 0;
}

// The order of the steps matters: the sub-menu steps fill a list only if its parent is still
// visible after the earlier ones, and step 10 depends on whether alternates were found in step 9.
// Window List in step 8 and the cross references in step 10 are set outright, whatever the table
// said.
void PopView(TMdiChild& window, int view) {
  // 1. The table, then what the version and the catalogue have.
  for (int item = 0; item < kPopMenuItemCount; ++item) {
    // Every item is set afresh here, so nothing that an earlier call hid stays hidden by accident.
    QAction* action = Item(window, item);
    action->setVisible(PopViewShows(item, view));
    action->setEnabled(PopViewShows(item, view));
  }
  const int32_t attributes = WindowAttributes(window);
  if (!(attributes & kAttrStrongs)) Show(window, PopMenuStrongs, false);
  if (!(attributes & kAttrFootnotes)) Show(window, PopMenuFootnotes, false);
  if (!(attributes & kAttrVariants)) Show(window, PopMenuVariants, false);
  if (!BibleCtl || BibleCtl->GetModuleThemes() < 0) Show(window, PopMenuThemes, false);

  // 2. Checks follow the window's display flags and word wrap.
  Item(window, PopMenuStrongs)->setChecked(window.ChildDisplayFlags & dfStrongs);
  Item(window, PopMenuFootnotes)->setChecked(window.ChildDisplayFlags & dfFootnotes);
  Item(window, PopMenuVariants)->setChecked(window.ChildDisplayFlags & dfVariants);
  Item(window, PopMenuWordWrap)->setChecked(window.ChildWordWrap);

  // 3. Plain text copies only of versions in the ordinary code page.
  if (view >= pvPassage && AnyCodePage(window)) {
    Show(window, PopMenuCopy, false);
    Show(window, PopMenuCopyAppend, false);
  }

  // 4. Separator and versions of search windows of other modules.
  const bool notesWindow = window.FormId == ctNTS;
  window.PopMenuSeparators[NotesBar]->setVisible(!notesWindow);
  // Taken from NotePtr, the window's module, not from VersionId; steps 6 and 10 both decide by it.
  const int32_t code = CatalogueModuleCode(window.NoteType, window.NotePtr);
  if (window.FormId == ctSCH && window.NoteType != VSN) {
    Show(window, PopMenuVrsn, false);
    Show(window, PopMenuAltVrsn, false);
  }

  // 6. Bibles other than the standard canon.
  if (window.NoteType == VSN && code != mcBible) {
    Show(window, PopMenuVerseList, false);
    Show(window, PopMenuNote, false);
    Show(window, PopMenuXrefs, false);
    if (code == mcNonStdBible) {
      // Hiding both parents here also makes step 9 skip loading their lists.
      Show(window, PopMenuVrsn, false);
      Show(window, PopMenuAltVrsn, false);
      Show(window, PopMenuRotateCarousel, false);
    }
  }

  // 7. Select Note lists the note modules (lexicons their own kind).
  if (Item(window, PopMenuNote)->isVisible()) {
    // A Greek or Hebrew lexicon window lists lexicons of its own kind; every other window lists
    // note sets.
    const uint8_t kind = window.NoteType == GRK || window.NoteType == HEB ? window.NoteType : uint8_t{NTS};
    if (!PopLoadNotes(window, kind, window.NoteNmbr)) Show(window, PopMenuNote, false);
  }

  // 8. Window List: the history.
  Show(window, PopMenuWindowList, PopLoadWindowList(window));

  // 9. The versions, kept only when they list one.
  if (Item(window, PopMenuAltVrsn)->isVisible()) {
    PopLoadVersions(window, DefaultVersion, window.VersionId, window.AltVersionId, true);
    // PopLoadVersions returns nothing, so the first sub-item is asked instead. The parent
    // disappears when no version may stand beside the current one.
    Show(window, PopMenuAltVrsn, FirstItemEnabled(window, pmlAltVersions));
  }
  if (Item(window, PopMenuVrsn)->isVisible()) {
    PopLoadVersions(window, DefaultVersion, window.VersionId, window.AltVersionId, false);
    Show(window, PopMenuVrsn, FirstItemEnabled(window, pmlVersions));
  }

  // 10. Beside alternates: notes and cross references only for Bibles,
  // notes and themes.
  if (Item(window, PopMenuAltVrsn)->isVisible()) {
    const bool noted = code == mcBible || code == kCodeNotes || code == kCodeThemes;
    if (!noted) Show(window, PopMenuNote, false);
    // Unlike the line above, this also switches the item on, even if an earlier step had hidden
    // it.
    Show(window, PopMenuXrefs, noted);
  }

  // 11. Appending is for plain left-to-right text the program copies itself.
  const TWindowServices& services = WindowServices();
  // The service is a callback that may not be installed; the first operand guards the call, and a
  // missing one counts as no.
  const bool editorTarget = services.editorIsClipboardTarget && services.editorIsClipboardTarget();
  // A module that is not found, like a missing catalogue, counts as left-to-right. The scoped
  // cursor lives only as long as this lambda runs.
  const bool rightToLeft = [&] {
    if (!BibleCtl) return false;
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindModuleType(window.NoteType, window.NotePtr) && BibleCtl->GetModuleReverseText();
  }();
  if (editorTarget || rightToLeft) {
    Show(window, PopMenuCopyWindow, false);
    Show(window, PopMenuCopyAppend, false);
    Show(window, PopMenuCopyAppendRTF, false);
  } else {
    window.PopMenuSeparators[N2]->setVisible(true);
  }
}

void PopMenuRefresh() {
  // GetChild moves this on from window to window and returns False when there are no more.
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    bool named = true;
    switch (window->FormId) {
      case ctXRF:
      case ctSCH:
      case ctVSN:
        // The empty test must come first, because PopLookups answers -1 for an empty list and a
        // window without alternates would then be passed over.
        named = PopLookup(VSN, window->VersionId, window->TPopMenus[pmlVersions]) >= 0 &&
                (window->AltVersionId.empty() ||
                 PopLookups(window->AltVersionId, window->TPopMenus[pmlAltVersions]) >= 0);
        break;
      case ctNTS:
        // Only windows on note sets are looked up. Those showing another kind, such as a lexicon,
        // are set up again in any case.
        named = window->NoteType != NTS || PopLookup(NTS, window->NotePtr, window->TPopMenus[pmlNotes]) >= 0;
        break;
      default:
        break;
    }
    if (named) window->PopMenuSetup();
  }
}

void PopShiftF10(TMdiChild& window, uint16_t& key, TShiftState shift) {
  constexpr uint16_t kF10 = 121;
  constexpr uint16_t kApplicationKey = 93;
  // F10 counts only with Shift as the sole modifier, while the menu key works with any shift
  // state. Returning here leaves `key` unchanged for the caller.
  if (!((key == kF10 && shift == ssShift) || key == kApplicationKey)) return;
  key = 0;
  // At the mouse pointer; a pointer outside the window would put the menu
  // far from where the reader works, so then at the text's corner.
  QPoint at = QCursor::pos();
  if (!window.frameGeometry().contains(at)) {
    // Without a text control the window itself serves as the anchor; the point lies 8 pixels in
    // from its top left corner.
    QWidget* text = window.MWPBox != nullptr ? static_cast<QWidget*>(window.MWPBox) : &window;
    at = text->mapToGlobal(QPoint(8, 8));
  }
  window.PopupAt(at);
}
