/*
 * Holds the registry of open child windows and does whatever concerns them together: opening,
 * reusing, activating, refreshing, closing and scrolling in step. The list is ordered by last
 * activation, while GetChild walks the windows by SequenceNo, so the two orders differ unless
 * single-window tiling renumbers them. An opener stops any reading aloud, then takes over a
 * matching window or has MdiMake build one and fills it. Windows enter through AddChild and leave
 * through DeleteChild, which locks activation briefly so that the recency order survives the
 * closing. Links to the editor, the audio and the dictionary are hooks that may be empty.
 */
#include "display/MdiCTL.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/DispNote.h"
#include "display/DispXref.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "platform/Seams.h"

namespace {

// The open list, most recently active last. Entries are guarded: a window
// destroyed without its close reads as null and is skipped.
std::vector<QPointer<QWidget>> openList;

// Whether a window hidden by the registry was minimised then (a window
// property): it comes back in that state.
constexpr const char* kMinimisedWhenHidden = "qelMinimisedWhenHidden";

// The developer's answers to the locked-window question, per window.
struct TReuseAnswer {
  QPointer<QWidget> form;
  bool answer;
};
std::vector<TReuseAnswer> reuseAnswers;

// While this is set SetChildActive ignores its calls, so activations that follow a closing do not
// reorder the list. The timer clears it.
bool activateLock = false;
QTimer* activateLockTimer = nullptr;

bool mdiApplication = false;
// Null unless SetMdiApplication received a real QMdiArea; MdiMake tests it before placing a
// window.
QPointer<QMdiArea> mdiArea;

TEditorOpener editorOpener;
TShownFileDeleted shownFileDeleted;
TXrefSync xrefSync;
std::function<bool()> audioActive;
std::function<void(TMdiChild*)> returnToDictionary;
// Objects with static storage in one source file are initialised in the order written, so the
// hooks above already exist, empty, when these declarations receive them. Keep the declarations
// below the hooks.
const TSeamDeclaration editorSeam("MdiCTL.editorOpener", editorOpener);
const TSeamDeclaration shownFileSeam("MdiCTL.shownFileDeleted", shownFileDeleted);
const TSeamDeclaration audioSeam("MdiCTL.audioActive", audioActive);
const TSeamDeclaration xrefSyncSeam("MdiCTL.xrefSync", xrefSync);
const TSeamDeclaration dictionarySeam("MdiCTL.returnToDictionary", returnToDictionary);

// Text windows kept open in screen-reader mode.
constexpr size_t kScreenReaderWindowLimit = 11;
constexpr int kActivateLockInterval = 100;
// Module codes.
constexpr uint8_t kCodeBible = 0;
constexpr uint8_t kCodeNonStandardBible = 1;
constexpr uint8_t kCodeDictionary = 8;
constexpr uint8_t kCodeLibraryIndex = 19;
constexpr uint8_t kCodeMissing = 9;

// Returns the list's size when the form is absent, which callers test with >=. A null form would
// match an entry whose window has been destroyed, as such an entry reads as null too.
size_t IndexOf(const QWidget* form) {
  for (size_t i = 0; i < openList.size(); ++i) {
    if (openList[i].data() == form) return i;
  }
  return openList.size();
}

QString CaptionOf(const QWidget* form) {
  return form != nullptr ? form->windowTitle() : QString();
}

void DropDeadEntries() {
  openList.erase(
      std::remove_if(openList.begin(), openList.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
      openList.end());
}

QTimer* ActivateLockTimer() {
  if (activateLockTimer == nullptr) {
    activateLockTimer = new QTimer(qApp);
    activateLockTimer->setSingleShot(true);
    QObject::connect(activateLockTimer, &QTimer::timeout, [] {
      // The lock is released first, since an activation caused by bringing the window to the front
      // would otherwise be ignored by SetChildActive.
      activateLock = false;
      if (TMdiChild* active = GetActiveChild())
        ChildBringToFront(active, QStringLiteral("MdiCtl.ActivateLock"));
    });
    // The timer is a child of the application object and is deleted with it. Clearing the pointer
    // keeps a later call from using the deleted timer.
    QObject::connect(qApp, &QObject::destroyed, [] { activateLockTimer = nullptr; });
  }
  return activateLockTimer;
}

QWidget* MainWindow() {
  TMdiLink* main = MdiForm();
  return main != nullptr ? main->window : nullptr;
}

int TilingMode() {
  TMdiLink* main = MdiForm();
  // Without a main window the result is 8, which matches none of the modes this unit tests for (1,
  // 5, 6 and 7), so the general branches apply.
  return main != nullptr ? main->FTilingMode : 8;
}

bool OpenNewWindow() {
  TMdiLink* main = MdiForm();
  return main != nullptr && main->FOpenNewWindow;
}

bool Reuses() {
  return OpenerMayReuse(TilingMode(), OpenNewWindow());
}

void SetLastOpened(TMdiChild* window) {
  if (TMdiLink* main = MdiForm()) main->FLastOpenedWindow = window;
}

bool ParagraphModeOption() {
  TMdiLink* main = MdiForm();
  return main != nullptr && main->FParagraphMode;
}

bool IsMinimised(const QWidget* window) {
  // In MDI mode the minimised state belongs to the surrounding sub-window and not to the form, so
  // the frame is asked.
  return (ChildFrame(const_cast<QWidget*>(window))->windowState() & Qt::WindowMinimized) != 0;
}

// The tests run from cheap to costly, and IsWindowReusable has to stay last: for a locked window
// it may put a question to the reader, which should happen only when the window fits in all other
// respects. The limit of 16 keeps the note type within the bits of the set.
bool Matches(TMdiChild* w, TChildType kind1, TChildType kind2, TNoteTypeSet noteTypes) {
  return !IsMinimised(w) && (w->FormId == kind1 || w->FormId == kind2) && w->NoteType < 16 &&
         (noteTypes & NoteTypeBit(w->NoteType)) != 0 && IsWindowReusable(w);
}

// The window an opener takes over, or null when it makes a new one.
TMdiChild* ReusableWindow(TOpener opener) {
  if (!Reuses()) return nullptr;
  const TReuseQuery q = ReuseQueryFor(opener, TilingMode());
  // The search covers all windows and not just the active one. A locked window can therefore raise
  // its question here, before the opener has changed anything.
  return FindChild(q.kind1, q.kind2, q.noteTypes, true);
}

// A new window whose fill failed: null when it closes itself, else the
// window, created but unfilled.
TMdiChild* AfterFill(TMdiChild* window, bool filled) {
  if (filled || window == nullptr) return window;
  // A failed window that stays open is still returned, so a result other than null does not prove
  // that the fill worked.
  return window->Closed || window->CloseAfterInit ? nullptr : window;
}

}  // namespace

// ---- Modes and form kinds -----------------------------------------------------------

void SetMdiApplication(bool on, QWidget* area) {
  mdiApplication = on;
  // A widget that is no QMdiArea gives null; the mode is then still MDI, but MdiMake leaves out
  // the step that adds windows to the area.
  mdiArea = qobject_cast<QMdiArea*>(area);
}

bool IsMdiApplication() {
  return mdiApplication;
}

bool FormStyleChild(const QWidget* /*form*/) {
  return IsMdiApplication();
}

int FormType(const QWidget* form) {
  if (form == nullptr) return 0;
  // Editor windows share the list with the text windows and are told apart by this property, which
  // is tested before the class. The result is 1 for an editor, 2 for a text window and 0 for
  // anything else, including null.
  if (form->property("qelEditorWindow").toBool()) return 1;
  if (dynamic_cast<const TMdiChild*>(form) != nullptr) return 2;
  return 0;
}

bool IsMdiChild(const QWidget* form) {
  return FormType(form) == 2;
}

QString MdiCaption() {
  return IsMdiApplication() ? QStringLiteral(" (Mdi)") : QStringLiteral(" (non-MDI)");
}

int GetClientAreaLeft() {
  // MDI children are placed relative to the area, so their origin is 0. Free windows are placed on
  // the desktop and start where the area left for children starts.
  return IsMdiApplication() ? 0 : GetWindowChildSize().left();
}

int GetClientAreaTop() {
  return IsMdiApplication() ? 0 : GetWindowChildSize().top();
}

int ChildFormTopExternal(int top) {
  // Turns a desktop position into one relative to the child area, and ChildFormTopInternal turns
  // it back. With the area's top at 80, a window at 100 is 20 here, and 20 becomes 100 there.
  return IsMdiApplication() ? top : top - GetWindowChildSize().top();
}

int ChildFormTopInternal(int top) {
  return IsMdiApplication() ? top : top + GetWindowChildSize().top();
}

QWidget* ChildFrame(QWidget* form) {
  if (form == nullptr) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sub;
  return form;
}

// ---- The list and activation -------------------------------------------------------------

void AddChild(QWidget* form) {
  if (form == nullptr) return;
  DropDeadEntries();
  if (IndexOf(form) < openList.size()) {
    SignalContinue(QStringLiteral("MdiCtl.AddChild: Form already in list: ") + CaptionOf(form));
    return;
  }
  openList.emplace_back(form);
  if (!IsMdiApplication()) form->hide();
  if (!ScreenReader() || openList.size() <= kScreenReaderWindowLimit) return;
  // A screen reader follows few windows: the oldest text windows go.
  std::vector<TMdiChild*> surplus;
  // With 13 entries i takes 0 and 1, the two least recently active. An editor found there is
  // passed over and no newer window is closed in its place. The windows are gathered before any is
  // closed, because closing can change the list during the loop.
  for (size_t i = 0; i + kScreenReaderWindowLimit < openList.size(); ++i) {
    auto* child = dynamic_cast<TMdiChild*>(openList[i].data());
    if (child != nullptr && !child->Closed) surplus.push_back(child);
  }
  for (TMdiChild* child : surplus) {
    child->CloseQuietly = true;
    child->close();
  }
}

void DeleteChild(QWidget* form) {
  // Answers are dropped before the form is looked up, so that they go even when it is not in the
  // list. Entries of windows destroyed in the meantime are cleared on the same occasion.
  reuseAnswers.erase(
      std::remove_if(reuseAnswers.begin(), reuseAnswers.end(),
                     [form](const TReuseAnswer& a) { return a.form.isNull() || a.form == form; }),
      reuseAnswers.end());
  const size_t i = IndexOf(form);
  if (i >= openList.size()) {
    SignalContinue(QStringLiteral("MdiCtl.DeleteChild: Form not in list: ") + CaptionOf(form));
    return;
  }
  openList.erase(openList.begin() + static_cast<ptrdiff_t>(i));
  DropDeadEntries();
  if (openList.empty()) {
    if (TMdiLink* main = MdiForm()) main->BringFormToFront(1, true);
  } else {
    // Activations are ignored for a moment; when the timer fires it brings the window found by
    // GetActiveChild to the front. With the list empty there is nothing to choose and the main
    // window comes forward at once.
    SetActivateLock(true);
  }
}

// Unlike DeleteChild this changes the list alone: no message for an unknown form, no activation
// lock and no switch to the main window.
void ForgetChild(QWidget* form) {
  const size_t i = IndexOf(form);
  if (i < openList.size()) openList.erase(openList.begin() + static_cast<ptrdiff_t>(i));
  DropDeadEntries();
}

void SetChildActive(QWidget* form, const QString& /*caller*/) {
  if (activateLock || form == nullptr) return;
  const size_t i = IndexOf(form);
  if (i >= openList.size()) return;
  // The form moves to the end, the place of the most recently active window. Forms not in the list
  // are ignored above, so activation never registers a window.
  openList.erase(openList.begin() + static_cast<ptrdiff_t>(i));
  openList.emplace_back(form);
  if (TilingMode() != 6) return;
  // Single-window tiling walks the windows by recency.
  for (size_t k = 0; k < openList.size(); ++k) {
    // Numbers follow list positions, and an editor uses one up without storing it: text, editor,
    // text gives 1 and 3. The gap does no harm, since GetChild looks for the next larger number.
    if (auto* child = dynamic_cast<TMdiChild*>(openList[k].data()))
      child->SequenceNo = static_cast<int32_t>(k) + 1;
  }
}

void SetActivateLock(bool on) {
  if (on) {
    activateLock = true;
    // Starting a running timer restarts it, so with several closings in a row the lock ends 100 ms
    // after the last one.
    ActivateLockTimer()->start(kActivateLockInterval);
  } else {
    ActivateLockTimer()->stop();
    activateLock = false;
  }
}

bool IsActivateLocked() {
  return activateLock;
}

QWidget* ActiveChild() {
  for (auto it = openList.rbegin(); it != openList.rend(); ++it) {
    if (!it->isNull()) return it->data();
  }
  return nullptr;
}

QWidget* GetActiveForm() {
  return ActiveChild();
}

TMdiChild* GetActiveChild() {
  // The most recent entry may be an editor or a window already closing, and MdiCheck gives null
  // for both. In that case the window that holds the focus is looked for.
  if (TMdiChild* last = MdiCheck(ActiveChild())) return last;
  for (const QPointer<QWidget>& entry : openList) {
    if (entry.isNull()) continue;
    if (entry->isActiveWindow() || entry->hasFocus() || entry->isAncestorOf(QApplication::focusWidget())) {
      return MdiCheck(entry.data());
    }
  }
  return nullptr;
}

TMdiChild* ActiveMdiChildForm() {
  TMdiChild* child = GetActiveChild();
  // Stricter than GetActiveChild: the text box must exist and both it and its control record must
  // be enabled, otherwise there is no window to act on.
  if (child == nullptr || child->MWPBox == nullptr || !child->MWPBox->isEnabled() || !child->MwpCntrl.Enabled)
    return nullptr;
  return child;
}

// Compares addresses and does not look into the form. A pointer held while windows may have closed
// can therefore be tested here before it is used, as MdiRefresh does.
TMdiChild* MdiCheck(const QWidget* form) {
  if (form == nullptr) return nullptr;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window == form) return window;
  }
  return nullptr;
}

// Start with cursor 0 and call until the result is false; numbers must be 1 or more to be found.
// Each call scans for the smallest number above the cursor, so windows numbered 3, 1 and 5 come as
// 1, 3, 5. Nothing but a number is kept between calls, so the list may change during a walk.
// Editors and closed windows are skipped.
bool GetChild(int32_t& cursor, TMdiChild*& window) {
  window = nullptr;
  for (const QPointer<QWidget>& entry : openList) {
    if (entry.isNull() || FormType(entry.data()) == 1) continue;
    auto* child = dynamic_cast<TMdiChild*>(entry.data());
    if (child == nullptr || child->ChildTag != QLatin1String("MdiChild")) {
      Signal(QStringLiteral("MdiCtl:GetChild - Invalid MDI Child Pointer"));
    }
    if (child->Closed || child->SequenceNo <= cursor) continue;
    if (window == nullptr || child->SequenceNo < window->SequenceNo) window = child;
  }
  if (window == nullptr) return false;
  cursor = window->SequenceNo;
  return true;
}

QWidget* GetChildren(int index) {
  if (index < 0 || index >= static_cast<int>(openList.size())) return nullptr;
  QWidget* form = openList[static_cast<size_t>(index)].data();
  return FormType(form) == 1 ? nullptr : form;
}

int GetChildCount() {
  // Counts the list's entries, editors included, so it can exceed the number of windows that
  // GetChild delivers.
  return MdiForm() != nullptr ? static_cast<int>(openList.size()) : 0;
}

bool GetChildNextAndPrevious(const QWidget* form, QWidget*& next, QWidget*& previous) {
  next = previous = nullptr;
  const size_t i = IndexOf(form);
  const size_t n = openList.size();
  if (form == nullptr || i >= n) return false;
  next = openList[(i + 1) % n].data();
  // Adding n before subtracting keeps the unsigned index from dropping below zero: with three
  // entries and i = 0 the result is 2. In a list of one, both neighbours are the form itself. A
  // neighbour can be null if its window was destroyed.
  previous = openList[(i + n - 1) % n].data();
  return true;
}

int CallerFormToId(const QWidget* form) {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  for (int id = 0; GetChild(cursor, window); ++id) {
    if (window == form) return id;
  }
  return -1;
}

QWidget* IdToCallerForm(int id) {
  return id >= 0 && id < GetChildCount() ? GetChildren(id) : nullptr;
}

void BringChildrenToFront() {
  if (IsMdiApplication()) return;
  QWidget* active = ActiveChild();
  // A maximised window, or the one shown in single-window tiling, covers the rest, so it alone is
  // raised. Otherwise the loop below runs from the oldest to the newest, which leaves the active
  // window on top.
  if (active != nullptr && (active->isMaximized() || TilingMode() == 6)) {
    active->raise();
    return;
  }
  for (const QPointer<QWidget>& entry : openList) {
    if (!entry.isNull()) entry->raise();
  }
}

void FormMove(int dTop, int dLeft) {
  if (IsMdiApplication()) return;
  for (const QPointer<QWidget>& entry : openList) {
    if (entry.isNull()) continue;
    // translated takes the horizontal shift first, the reverse of this function's parameter order.
    ChildSetBounds(entry.data(), ChildBounds(entry.data()).translated(dLeft, dTop));
  }
}

bool SetChildrenVisible(bool visible) {
  // Showing and hiding can activate windows, and SetChildActive would then reorder the list being
  // walked. The loop uses a copy, which is put back afterwards so that the recency order is what
  // it was before.
  const std::vector<QPointer<QWidget>> order = openList;
  bool changed = false;
  for (const QPointer<QWidget>& entry : order) {
    if (!entry.isNull() && SetChildVisibleAttribute(entry.data(), visible)) changed = true;
  }
  openList = order;
  if (visible) {
    if (QWidget* active = ActiveChild()) SetChildActive(active, QStringLiteral("Tiling.SetChildrenVisible"));
  }
  return changed;
}

bool SetChildVisibleAttribute(QWidget* form, bool visible) {
  if (IsMdiApplication() || form == nullptr || form->isVisible() == visible) return false;
  if (!visible) {
    // Only windows hidden here carry the property. One that never was hidden has an invalid value,
    // which does not equal false, so its minimised state is respected when it is shown.
    form->setProperty(kMinimisedWhenHidden, form->isMinimized());
  } else if (form->isMinimized() && form->property(kMinimisedWhenHidden) == QVariant(false)) {
    // The window manager iconified it with the main window as it was being
    // hidden. Shown so, it would stay an icon, and some window managers
    // then iconify the main window again with it.
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
  }
  form->setVisible(visible);
  return true;
}

int PictureWindowCount() {
  int count = 0;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window->FormId == ctIMG) ++count;
  }
  return count;
}

// ---- Reuse ------------------------------------------------------------------------------

bool OpenerMayReuse(int tilingMode, bool openNewWindow) {
  // Mode 5 reuses windows even when the reader has asked for new ones; in the other modes that
  // option decides.
  return tilingMode == 5 || !openNewWindow;
}

TReuseQuery ReuseQueryFor(TOpener opener, int tilingMode) {
  const bool programStyle = tilingMode == 5;
  const TNoteTypeSet lexicons = NoteTypeBit(GRK) | NoteTypeBit(HEB) | NoteTypeBit(TPC);
  switch (opener) {
    case TOpener::Text:
      return {ctVSN, ctVSN, NoteTypeBit(VSN)};
    case TOpener::NoteNts:
      return {ctNTS, ctNTS, NoteTypeBit(NTS)};
    case TOpener::NoteOther:
      return {ctNTS, ctNTS, lexicons};
    case TOpener::Srch:
      // Outside mode 5 a search may take over a cross-reference window, but in mode 5 only another
      // search window. The cross-reference opener is the reverse: it accepts a search window only
      // in mode 5.
      return {ctSCH, programStyle ? ctSCH : ctXRF,
              static_cast<TNoteTypeSet>(lexicons | NoteTypeBit(NTS) | NoteTypeBit(VSN))};
    case TOpener::Xref:
      return {ctXRF, programStyle ? ctSCH : ctXRF, NoteTypeBit(VSN)};
    case TOpener::ProgramStyleResize:
      return {ctNTS, ctNTS, static_cast<TNoteTypeSet>(lexicons | NoteTypeBit(NTS))};
  }
  // An empty set of note types matches no window, because Matches requires a common bit.
  return {ctVSN, ctVSN, 0};
}

TMdiChild* FindChild(TChildType kind1, TChildType kind2, TNoteTypeSet noteTypes, bool searchAll) {
  TMdiChild* active = GetActiveChild();
  // The active window is preferred when it fits. The loop below leaves it out, as it has already
  // been turned down, and takes the others in SequenceNo order.
  if (active != nullptr && Matches(active, kind1, kind2, noteTypes)) return active;
  if (!searchAll) return nullptr;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window != active && Matches(window, kind1, kind2, noteTypes)) return window;
  }
  return nullptr;
}

bool IsWindowReusable(TMdiChild* window) {
  if (window == nullptr) return false;
  if (!window->LockedWindow) return true;
  // When the reader wants new windows a locked one is left alone without a question.
  if (OpenNewWindow()) return false;
  // The reader locked it to keep its text: whoever would show other text in
  // it asks first, once while the window stays open.
  return IsChildWindowReusable(window);
}

bool IsChildWindowReusable(TMdiChild* window) {
  for (const TReuseAnswer& answer : reuseAnswers) {
    if (answer.form == window) return answer.answer;
  }
  const bool answer = QueryMessage(kQueryUpdateLockedWindow, window->windowTitle());
  reuseAnswers.push_back({window, answer});
  return answer;
}

// ---- Making and opening ------------------------------------------------------------------

TMdiChild* MdiMake(QWidget* caller, TChildType kind, TWindowState state, const QRect& bounds,
                   uint8_t noteType, int32_t module) {
  TMdiLink* main = MdiForm();
  // A plain dialog that was active comes back when the new window closes.
  QWidget* candidate = QApplication::activeWindow();
  if (candidate != nullptr && (FormType(candidate) == 2 || candidate == MainWindow())) candidate = nullptr;
  const QRect area = GetWindowChildSize();
  QRect place = bounds;
  TWindowState windowState = state;
  // Single-window tiling gives a new window the whole child area, whatever bounds were asked for.
  // A request for a minimised window is respected.
  if (main != nullptr && main->FTileSingleWindow && state != wsMinimized) {
    windowState = wsNormal;
    place = area;
  }
  DropDeadEntries();
  // The first window gets the whole area when the main window is ready, except for pictures and in
  // modes 1 and 5. In mode 7 bounds stored for this kind and module take precedence if there are
  // any.
  if (openList.empty() && kind != ctIMG && main != nullptr && main->FReady && main->FTilingMode != 1 &&
      main->FTilingMode != 5) {
    place = area;
    if (main->FTilingMode == 7) {
      QRect stored;
      if (CustomCascadeGet(kind, noteType, module, stored)) {
        stored.setLeft(ScaleFormLeft(stored.left()));
        stored.setWidth(ScaleFormWidth(stored.width()));
        place = stored;
      }
    }
  }
  // Openers that leave the placing to this function pass an empty QRect, whose height is 0. Unless
  // one of the rules above has replaced it, it is passed on unadjusted.
  if (place.height() >= 1) AdjustDimensions(place);
  TChildRequest request;
  request.kind = kind;
  request.windowState = windowState;
  request.bounds = place;
  request.noteType = noteType;
  request.notePtr = module;
  TMdiChild* window = nullptr;
  try {
    QWidget* owner = IsMdiApplication() ? nullptr : MainWindow();
    window = new TMdiChild(owner, request);
    // MDI children show at once, as the area shows its windows. The area
    // sizes and places a window it takes in by its own rule: the window
    // keeps the bounds it was made with (stored, tiled or cascaded).
    if (IsMdiApplication() && mdiArea) {
      const QRect made = ChildBounds(window);
      QMdiSubWindow* frame = mdiArea->addSubWindow(window);
      frame->setGeometry(made);
      frame->show();
    }
    // Whether the new window scrolls in step is inherited from its opener. The exclusion is
    // recorded apart from the switch, so that MdiSyncAll can later pass over windows the reader
    // took out.
    const bool follows = SetSyncScrolling(caller);
    window->SetSyncScrolling(follows);
    window->SyncExcluded = !follows;
  } catch (const std::exception&) {
    // A window whose construction throws is reported to the opener as null, and the dialog that
    // was active is shown again.
    window = nullptr;
  }
  if (window != nullptr) {
    window->PreviousActiveForm = candidate;
  } else if (candidate != nullptr) {
    candidate->show();
  }
  return window;
}

void MdiPrefixRoutine(const QString& caller) {
  (void)SetAudioInterruptFlg(caller);
  // Cleared before the work begins, so that an opener that fails leaves no older window recorded.
  // TB_Srch and TB_Image do not set it and thus leave it null.
  SetLastOpened(nullptr);
}

void SetCreatedFromDictionary(TMdiChild* window, bool on) {
  if (window == nullptr) return;
  window->CreatedFromDictionary = on;
  if (!on) return;
  TMdiLink* main = MdiForm();
  if (main != nullptr && main->viewDictionaryForm != nullptr) main->viewDictionaryForm->close();
}

bool SetSyncScrolling(const QWidget* form) {
  // Not the main window's state: a window opened while synchronising is off
  // follows as soon as it is switched on, and its title must say so. A
  // search or cross-reference window is off without the reader's choice,
  // so a passage opened from one still follows.
  const auto* child = dynamic_cast<const TMdiChild*>(form);
  return child == nullptr || !child->SyncExcluded;
}

TMdiChild* TB_Text(QWidget* caller, int32_t verse, int32_t version, const TAltVersion& altVersions,
                   uint8_t displayFlags) {
  MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Text"));
  TMdiChild* window = ReusableWindow(TOpener::Text);
  if (window != nullptr) {
    // Must come before the assignments below, which overwrite the fields that describe the text
    // shown so far.
    DispNote_PushItem(*window);
    window->FormId = ctVSN;
    window->NoteType = VSN;
    window->NotePtr = version;
    window->SetVersionId(version);
    window->AltVersionId = altVersions;
    window->ChildDisplayFlags = displayFlags;
    window->FormRefresh(verse);
    window->PopMenuSetup();
    window->ShowTabs();
  } else {
    window = MdiMake(caller, ctVSN, wsNormal, QRect(), VSN, version);
    if (window == nullptr) return nullptr;
    // MdiMake noted a dialog to come back to when the window closes; a window made by this opener
    // does without that.
    window->PreviousActiveForm = nullptr;
    window->ChildDisplayFlags = displayFlags;
    window = AfterFill(
        window, window->FormInit(ctVSN, QString(), VSN, version, verse, ntUndefined, -1, version, altVersions,
                                 EmptyVerseList(), 0, 0, false, ParagraphModeOption(), QString()));
  }
  SetLastOpened(window);
  return window;
}

TMdiChild* TB_Note(QWidget* caller, const QString& noteLang, uint8_t noteType, int32_t module,
                   int32_t noteNmbr, const QString& positionText, bool fromDictionary) {
  MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Note"));
  // Index notes of dictionaries and libraries open in the View Dictionary window.
  std::optional<std::pair<uint8_t, int32_t>> codeAndIndexNote;
  {
    // The block limits how long the catalogue cursor is held: it is released before the note is
    // read or another window opened. An unknown module leaves the optional empty, and the note is
    // then opened as an ordinary one.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl && BibleCtl->FindModuleType(noteType, module))
      codeAndIndexNote.emplace(BibleCtl->GetModuleCode(), BibleCtl->GetModuleNoteIndex());
  }
  if (codeAndIndexNote) {
    const auto [code, indexNote] = *codeAndIndexNote;
    int mode = -1;
    // Mode 0 is a dictionary, 1 an index and -1 an ordinary note. The catalogue settles the case
    // when the note is the module's own index note; otherwise the note's first line decides.
    if ((code == kCodeDictionary || code == kCodeLibraryIndex) && noteNmbr == indexNote) {
      mode = code == kCodeDictionary ? 0 : 1;
    } else {
      QStringList lines;
      if (NoteRead(noteType, module, noteNmbr, lines) && !lines.isEmpty()) {
        if (IsDictionary(lines.first()))
          mode = 0;
        else if (IsIndex(lines.first()))
          mode = 1;
      }
    }
    if (mode >= 0) {
      if (TMdiLink* main = MdiForm()) main->ViewDictionary(noteType, module, noteNmbr, mode);
      // Null here does not mean failure: the note has been handed to the View Dictionary window,
      // and there is no text window to return.
      return nullptr;
    }
  }
  TMdiChild* window = ReusableWindow(noteType == NTS ? TOpener::NoteNts : TOpener::NoteOther);
  if (window != nullptr) {
    // The window taken over shows what a new one would: a commentary at a
    // verse it has no note on shows the section the verse is in, not an
    // empty note.
    if (const int32_t nearest = SmartNoteMTst(noteType, module, noteNmbr); nearest > 0) noteNmbr = nearest;
    // FormId needs no change in this branch, since both note queries accept only ctNTS windows.
    // The search and cross-reference openers can receive the other kind and therefore set it.
    DispNote_PushItem(*window);
    window->NoteLang = noteLang;
    window->NoteType = noteType;
    window->NotePtr = module;
    window->NoteNmbr = noteNmbr;
    window->MwpCntrl.SelStart = 0;
    window->MwpCntrl.SelLength = 0;
    window->PositionText = positionText;
    SetCreatedFromDictionary(window, fromDictionary);
    window->FormRefresh(noteNmbr);
  } else {
    window = MdiMake(caller, ctNTS, wsNormal, QRect(), noteType, module);
    if (window == nullptr) return nullptr;
    window->PreviousActiveForm = nullptr;
    SetCreatedFromDictionary(window, fromDictionary);
    window = AfterFill(
        window, window->FormInit(ctNTS, noteLang, noteType, module, noteNmbr, ntUndefined, -1, DefaultVersion,
                                 {}, EmptyVerseList(), 0, 0, false, ParagraphModeOption(), positionText));
  }
  SetLastOpened(window);
  return window;
}

TMdiChild* TB_Srch(QWidget* caller, uint8_t noteType, int32_t module, uint8_t displayFlags,
                   bool useAltVersions) {
  MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Srch"));
  // Parallel versions make sense for Bible text alone; for other note types the request is
  // ignored.
  const TAltVersion alternates = noteType == VSN && useAltVersions ? AltVersions : TAltVersion{};
  TMdiChild* window = ReusableWindow(TOpener::Srch);
  if (window != nullptr) {
    DispNote_PushItem(*window);
    window->FormId = ctSCH;
    window->ChildDisplayFlags = displayFlags;
    window->NoteType = noteType;
    window->NotePtr = module;
    window->SetVersionId(DefaultVersion);
    window->AltVersionId = alternates;
    // The list comes from the global CurrentVerseList and not from a parameter, so the caller must
    // have filled it before this call.
    window->VerseList = CurrentVerseList;
    window->SearchPtr = 1;
    window->WindowClass = wcSearchWindowClass;
    (void)SrchXref_FormInit(*window);
    window->PopMenuSetup();
    window->ShowTabs();
    return window;
  }
  window = MdiMake(caller, ctSCH, wsNormal, QRect(), noteType, module);
  if (window == nullptr) return nullptr;
  window->PreviousActiveForm = nullptr;
  window->ChildDisplayFlags = displayFlags;
  int32_t version = DefaultVersion;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // The searched module serves as the window's version only if it is a standard Bible, code 0.
    // For lexicons, notes and other Bibles the default version is kept.
    if (noteType == VSN && BibleCtl && BibleCtl->FindModuleType(VSN, module) &&
        BibleCtl->GetModuleCode() == kCodeBible) {
      version = module;
    }
  }
  // This opener reports any failed fill as null, even if the window stays open; it does not go
  // through AfterFill.
  if (!window->FormInit(ctSCH, QString(), noteType, module, -1, ntUndefined, -1, version, alternates,
                        CurrentVerseList, 0, 0, false, ParagraphModeOption(), QString())) {
    return nullptr;
  }
  return window;
}

TMdiChild* TB_Xref(QWidget* caller, const TVerseListArray& verseList, int32_t version, int32_t verse,
                   uint8_t displayFlags, const TAltVersion& altVersions, bool tskXrefs, bool fromDictionary,
                   const QString& title) {
  MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Xref"));
  TMdiChild* window = ReusableWindow(TOpener::Xref);
  if (window != nullptr) {
    DispNote_PushItem(*window);
    window->FormId = ctXRF;
    window->NoteType = VSN;
    window->NotePtr = version;
    window->XrefVerseNo = verse;
    window->ChildDisplayFlags = displayFlags;
    window->SetVersionId(version);
    window->AltVersionId = altVersions;
    window->TSKXrefs = tskXrefs;
    SetCreatedFromDictionary(window, fromDictionary);
    window->VerseList = verseList;
    window->WindowClass = wcXrefsWindowClass;
    // The caption is made while the list loads: it names the new title.
    window->VerseListTitle = title;
    (void)SrchXref_FormInit(*window);
    window->PopMenuSetup();
    window->ShowTabs();
  } else {
    window = MdiMake(caller, ctXRF, wsNormal, QRect(), VSN, version);
    if (window == nullptr) return nullptr;
    window->PreviousActiveForm = nullptr;
    window->XrefVerseNo = verse;
    window->ChildDisplayFlags = displayFlags;
    window->TSKXrefs = tskXrefs;
    SetCreatedFromDictionary(window, fromDictionary);
    window->VerseListTitle = title;
    window = AfterFill(
        window, window->FormInit(ctXRF, QString(), VSN, version, verse, ntUndefined, -1, version, altVersions,
                                 verseList, 0, 0, false, ParagraphModeOption(), QString()));
  }
  SetLastOpened(window);
  return window;
}

TMdiChild* TB_Image(const QString& noteLang, int32_t module, int32_t noteNmbr, uint8_t sourceType,
                    int32_t sourceModule, bool fromDictionary) {
  MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Image"));
  const QRect area = GetWindowSize();
  constexpr int kPictureSize = 200;
  // Centres a square of 200 in the window area: 1000 by 800 gives the corner (400, 300). Pictures
  // always get a window of their own, as no reuse query covers them.
  const QRect bounds((area.width() - kPictureSize) / 2, (area.height() - kPictureSize) / 2, kPictureSize,
                     kPictureSize);
  TMdiChild* window = MdiMake(MainWindow(), ctIMG, wsNormal, bounds, IMG, module);
  if (window == nullptr) return nullptr;
  window->PreviousActiveForm = nullptr;
  SetCreatedFromDictionary(window, fromDictionary);
  if (!window->FormInit(ctIMG, noteLang, IMG, module, noteNmbr, sourceType, sourceModule, DefaultVersion, {},
                        EmptyVerseList(), 0, 0, false, ParagraphModeOption(), QString())) {
    return nullptr;
  }
  return window;
}

void SetEditorOpener(TEditorOpener opener) {
  editorOpener = std::move(opener);
}

bool EditorOpenerInstalled() {
  return static_cast<bool>(editorOpener);
}

QWidget* TB_Edit(QWidget* /*caller*/, int32_t /*spare*/, uint8_t noteType, int32_t module, int32_t noteNmbr,
                 const QString& fileName, const QString& findText, int32_t line, int32_t column,
                 int32_t mode) {
  // The editor is reached through the hook alone; as long as none is installed the result is null.
  return editorOpener ? editorOpener(noteType, module, noteNmbr, fileName, findText, line, column, mode)
                      : nullptr;
}

void SetShownFileDeleted(TShownFileDeleted told) {
  shownFileDeleted = std::move(told);
}

void DeleteShownFile(const QString& fileName) {
  (void)FileDelete(fileName);
  // The listener is told whatever the result of the deletion.
  if (shownFileDeleted) shownFileDeleted(fileName);
}

// ---- The whole set ---------------------------------------------------------------------------

void MdiCloseAll() {
  TMdiLink* main = MdiForm();
  if (main != nullptr && main->viewDictionaryForm != nullptr) {
    main->viewDictionaryForm->close();
    main->viewDictionaryForm = nullptr;
  }
  // A copy is walked because closing a window removes its entry from the list. The order is newest
  // first, and entries that are no TMdiChild stay open.
  const std::vector<QPointer<QWidget>> entries = openList;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    auto* child = dynamic_cast<TMdiChild*>(it->data());
    if (child == nullptr) continue;
    child->LockedWindow = false;
    SetChildVisibleAttribute(child, false);
    if (child->Closed) continue;
    child->CloseQuietly = true;
    child->close();
  }
  // Closed windows leave at the next turn of the event loop.
  for (int pass = 0; pass < 100; ++pass) {
    // Processes events until no unclosed window is left. The limit of 100 passes keeps a window
    // that refuses to close from holding the program here.
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    if (!GetChild(cursor, window)) break;
    Doevents();
  }
}

void MdiUpdateChildren() {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window->NoteType == VSN && BibleCtl) {
      bool selected = false;
      {
        // This cursor is the catalogue's and hides the walk's counter of the same name. The inner
        // block ends it before the window is changed. A module that is missing or no longer
        // selected sends its window to the default version.
        ScopedCatalogueCursor cursor(BibleCtl.get());
        selected = BibleCtl->FindModuleType(VSN, window->NotePtr) && BibleCtl->GetModuleSelected();
      }
      if (!selected) {
        window->SetVersionId(DefaultVersion);
        window->NotePtr = DefaultVersion;
      }
    }
    window->PopMenuSetup();
    window->ShowTabs();
    window->SetupWindowToolbarResize();
  }
}

void InitialMdiCTL() {
  SetXrefSync(DispXref_FormSync);
  SetNoteWindowsRefresh([](int windowMask) { MdiRefresh(static_cast<uint8_t>(windowMask)); });
  // The first hook stops reading aloud and the second hides the floating windows; FinalMdiCTL
  // replaces all three links set here by empty ones.
  SetShowFormHooks({[](const QString& caller) { (void)SetAudioInterruptFlg(caller); },
                    [](const QString&) { HideAllFloatingWindows(); }});
}

void FinalMdiCTL() {
  SetXrefSync({});
  SetNoteWindowsRefresh({});
  SetShowFormHooks({});
}

void MdiRefresh(uint8_t kinds) {
  // Bit n stands for form kind n. Zero means the four text kinds, so pictures are redrawn only
  // when their bit is given.
  if (kinds == 0) kinds = (1u << ctXRF) | (1u << ctSCH) | (1u << ctVSN) | (1u << ctNTS);
  TMdiChild* active = GetActiveChild();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if ((kinds & (1u << window->FormId)) == 0) continue;
    // A class beyond the table of font sizes leaves the window's size as it is.
    if (window->CascadeClass < Opt.windowFontSize.size()) {
      window->ChildFontSize = Opt.windowFontSize[window->CascadeClass];
    }
    window->FormRedraw();
  }
  // Redrawing may have closed the window that was active, so it is looked up again before being
  // brought forward.
  if (active != nullptr && MdiCheck(active) != nullptr)
    ChildBringToFront(active, QStringLiteral("MdiCtl.MdiRefresh"));
}

// ---- Synchronised scrolling ------------------------------------------------------------------

TSyncFamily SyncFamilyOf(uint8_t noteType, int32_t module) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // The undefined type and code 9 form a family of their own, so a window whose module is gone
  // does not join one that has a module.
  if (!BibleCtl || !BibleCtl->FindModuleType(noteType, module)) return {ntUndefined, kCodeMissing};
  const uint8_t code = BibleCtl->GetModuleCode();
  // Notes modules are put in the family of the standard Bibles whatever their own code, which is
  // how they and a Bible can follow each other.
  if (noteType == NTS) return {VSN, kCodeBible};
  return {noteType, code};
}

bool SyncFollows(TChildType followerKind, const TSyncFamily& follower, uint8_t followerNoteType,
                 int32_t followerModule, const TSyncFamily& source, uint8_t sourceNoteType,
                 int32_t sourceModule) {
  if (follower.noteType != source.noteType) return false;
  switch (followerKind) {
    case ctVSN:
      // Bibles follow sources with the same module code, so a Bible with code 1 does not follow
      // one with code 0.
      return follower.moduleCode == source.moduleCode;
    case ctNTS:
      if (followerNoteType == sourceNoteType && followerModule == sourceModule) return false;
      // A notes window already showing the source's own module has been turned away above. When
      // the source is a Bible it must be a standard one; a source of another note type needs only
      // the same family.
      return sourceNoteType != VSN || source.moduleCode == kCodeBible;
    default:
      return false;
  }
}

void SetXrefSync(TXrefSync sync) {
  xrefSync = std::move(sync);
}

void SyncXrefWindow(TMdiChild* window, int32_t verse) {
  if (window == nullptr) return;
  if (xrefSync) {
    xrefSync(*window, verse);
  } else {
    // Without the hook the verse is merely recorded and nothing is loaded.
    window->XrefVerseNo = verse;
  }
}

void MdiSyncAll() {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    // Search and cross-reference windows are not switched on here, nor are windows marked as
    // excluded. Those already on are left alone.
    if ((window->FormId == ctVSN || window->FormId == ctNTS) && !window->SyncExcluded &&
        !window->GetSyncScrolling())
      window->SetSyncScrolling(true);
  }
}

void MdiSync(TMdiChild* window, int32_t verse, bool syncOn, uint8_t noteType, int32_t module) {
  TMdiLink* main = MdiForm();
  if (main == nullptr || !main->FSyncScrolling || !syncOn) return;
  ScopedDesktopUpdate bracket;
  // The followers must not start rounds of their own.
  main->SetSyncScrolling(false);
  TRichBoxModel::SetFocusEnabled(false);
  const TSyncFamily source = SyncFamilyOf(noteType, module);
  bool readingAloud = false;
  TMdiChild* candidate = nullptr;
  // A source in a Bible with code 1 moves no other window, and no cross-reference candidate is
  // looked for either.
  if (source.moduleCode != kCodeNonStandardBible) {
    int32_t cursor = 0;
    TMdiChild* other = nullptr;
    // Followers are gathered first and moved after the walk. Moving one can destroy another, so
    // they are held by guarded pointers and tested again before use.
    std::vector<QPointer<TMdiChild>> followers;
    while (GetChild(cursor, other)) {
      if (other == window) continue;
      readingAloud = readingAloud || other->Audio.ReadingAloud;
      const TSyncFamily family = SyncFamilyOf(other->NoteType, other->NotePtr);
      if (family.noteType != source.noteType) continue;
      switch (other->FormId) {
        case ctVSN:
          if (SyncFollows(ctVSN, family, other->NoteType, other->NotePtr, source, noteType, module) &&
              verse != other->SrchIndexPtr) {
            followers.emplace_back(other);
          }
          break;
        case ctNTS: {
          if (!SyncFollows(ctNTS, family, other->NoteType, other->NotePtr, source, noteType, module)) break;
          // A window already at the verse is left out. The value compared depends on the source: a
          // Bible gives a verse, matched with SrchIndexPtr, while another module gives a note
          // number.
          const bool moved = noteType == VSN ? verse != other->SrchIndexPtr : verse != other->NoteNmbr;
          if (moved) followers.emplace_back(other);
          break;
        }
        case ctXRF:
          // One cross-reference window at most follows per round. The first one found is kept
          // until one with TSKXrefs turns up, and a later one of that sort replaces it.
          if (source.moduleCode == kCodeBible && verse != other->XrefVerseNo &&
              (candidate == nullptr || other->TSKXrefs)) {
            candidate = other;
          }
          break;
        default:
          break;
      }
    }
    for (const QPointer<TMdiChild>& follower : followers) {
      if (!follower.isNull() && !follower->Closed) follower->FormSync(verse);
    }
  }
  // The candidate's own switch is consulted only now, after the choice; if it is off, no other
  // cross-reference window is tried instead.
  if (candidate != nullptr && window != nullptr && candidate->GetSyncScrolling()) {
    const TSyncFamily xrefVersion = SyncFamilyOf(VSN, candidate->VersionId);
    if (xrefVersion.noteType == VSN && xrefVersion.moduleCode == kCodeBible) {
      // The opener's audio stop must not end the source's continuous reading.
      const bool sourceInterrupt = window->Audio.AudioInterrupt;
      const bool locked = candidate->LockedWindow;
      // IsWindowReusable accepts an unlocked window without asking, so lifting the lock for this
      // call keeps a question from interrupting the scrolling. The lock is put back right after.
      candidate->LockedWindow = false;
      candidate->FormSync(verse);
      candidate->LockedWindow = locked;
      if (candidate->MWPBox != nullptr) candidate->MWPBox->viewport()->update();
      window->Audio.AudioInterrupt = sourceInterrupt;
    }
  }
  TRichBoxModel::SetFocusEnabled(true);
  main->SetSyncScrolling(true);
  // repaint draws at once, while update waits for the event loop. During reading aloud the moved
  // windows should not have to wait for it.
  if (readingAloud) {
    int32_t cursor = 0;
    TMdiChild* other = nullptr;
    while (GetChild(cursor, other)) {
      if (other->MWPBox != nullptr) other->MWPBox->viewport()->repaint();
    }
  }
}

// ---- Reading aloud -------------------------------------------------------------------------------

bool SetAudioInterruptFlg(const QString& caller, uint16_t& key, uint8_t shift) {
  // A key pressed together with a modifier does not stop the reading: nothing is changed and the
  // key goes on to its usual handling.
  if (shift != 0) return false;
  bool reading = false;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    // The flag is set in all open text windows, whether or not they are reading. The log line is
    // written only when one of them was.
    window->Audio.AudioInterrupt = true;
    reading = reading || window->Audio.ReadingAloud;
  }
  if (reading) StartupLog(QStringLiteral("Audio Terminated by ") + caller);
  // Tells the caller that the key has been used up.
  key = 0;
  return true;
}

bool SetAudioInterruptFlg(const QString& caller) {
  // Callers without a keystroke pass a dummy key and no modifier, so the interruption always takes
  // place.
  uint16_t key = 0;
  return SetAudioInterruptFlg(caller, key, 0);
}

void SetAudioActive(std::function<bool()> active) {
  audioActive = std::move(active);
}

bool AudioActive() {
  // Without a hook installed the answer is false.
  return audioActive && audioActive();
}

void SetReturnToDictionary(std::function<void(TMdiChild*)> hook) {
  returnToDictionary = std::move(hook);
}

void ReturnToDictionary(TMdiChild* window) {
  if (returnToDictionary) returnToDictionary(window);
}
