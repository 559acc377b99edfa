#pragma once
// TMdiChild: the text window, the one window in which module text is read.
// Every Bible passage, search result list, cross-reference list, note,
// commentary, lexicon or topic entry and picture is shown in one. A window
// never fills itself: FormInit hands it, by its kind (FormId), to the
// display driver of that kind (SrchXref for the three verse-list kinds,
// DispNote for notes, a picture driver for pictures), and the drivers keep
// their state in the window's fields below.
//
// Windows are made only by the child window registry (display/MdiCTL.h),
// which creates, reuses and lists them. A text window is a top-level window
// owned by the main window (non-MDI mode) that moves along with it; in MDI
// mode it is a sub-window of the main window's QMdiArea.
//
// Menus, the tool bar and tabs, pop-up windows and printing of text windows
// hang on the hooks marked "seam" below; until they are built those do the
// least (the text control fills the window). GUI thread only.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "display/MwpCntrl.h"

class QAction;
class QTimer;
class TRichBox;

namespace Platform {
class MessageEvent;
}

// Window classes the text control is created and hit-tested with.
constexpr uint8_t wcPassageWindowClass = 0;
constexpr uint8_t wcSearchWindowClass = 1;
constexpr uint8_t wcXrefsWindowClass = 2;
constexpr uint8_t wcNoteWindowClass = 5;

// The state of a window as the registry asks for it.
enum TWindowState : uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// One history entry of a window (its NoteStack), oldest first in the stack.
struct TState {
  QString TopicCaption;
  TChildType TopicFormId = ctVSN;
  QString TopicLang;
  uint8_t TopicType = ntUndefined;
  int32_t TopicPtr = -1;
  int32_t TopicNmbr = 0;  // note or verse
  int32_t TopicLine = 0;  // character position of the first visible line
  int32_t SrchIndexLow = -1;
  int32_t SrchIndexHigh = -1;
  int32_t SrchIndexPtr = -1;
  QString SrchSearchText;
  bool CreatedFromDictionary = false;
  TVerseListArray SrchVerseList = EmptyVerseList();
  TAltVersion AltVersions;
};

// What the registry asks a new window to be before it is filled.
struct TChildRequest {
  TChildType kind = ctVSN;
  TWindowState windowState = wsNormal;
  QRect bounds;  // a height below 1 leaves the placement to the tiling
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;
};

// The number of command items of a text window's pop-up menu and the
// positions of those the window itself reads.
constexpr int kPopMenuItemCount = 42;
constexpr int kPopMenuSyncScroll = 25;
constexpr int kPopMenuParagraphMode = 37;

// The history limits the notes driver keeps (search windows keep more).
constexpr int kNoteStackLimit = 10;
constexpr int kSearchNoteStackLimit = 50;

class TMdiChild : public TForm {
 public:
  // FormCreate: builds the window for the request, adds it to the registry,
  // gives it its sequence number and places it. Owned by `owner` (the main
  // window; may be null in tests).
  TMdiChild(QWidget* owner, const TChildRequest& request);
  ~TMdiChild() override;

  // ---- The window's data (named as the desktop records name them) ---------
  bool CaretShown = false;
  int32_t TabRowHeight = 0;
  int32_t VersionId = -1;    // the Bible version (module index of kind VSN)
  bool Initialised = false;  // FormInit completed
  QString LockedWindowText;
  QString LexiconNoteCaption;
  QString NoteMenuCaption;
  int32_t MenuIndex = 0;
  int32_t SyncVerseNo = 0;  // verse waiting in the synchronised-scrolling debounce
  bool ReadFromStart = false;
  int32_t PendingNoteNmbr = -1;
  bool AudioPresent = false;
  int32_t OwnTabIndex = -1;
  int32_t UserNotePtr = -1;
  bool NCResizing = false;
  bool SystemClose = false;
  TRichBox* MWPBox = nullptr;  // the text control; null in picture windows and after close
  int32_t NoteVersionId = -1;
  uint8_t NoteVersionCode = 0;
  QPointer<QWidget> CallerForm;  // the window active when this one was made (not owned)
  int32_t LastHeight = 0, LastWidth = 0;
  uint8_t CascadeClass = 0;
  int32_t CascadeLeft = 0, CascadeWidth = 0;
  int32_t ChildFontSize = 0;  // points, 8..100; 0 = not chosen yet
  bool LockedWindow = false;
  QString ChildTag = QStringLiteral("MdiChild");
  bool Clicked = false;
  bool Closed = false;  // the close was accepted (cleared only by FormInit)
  int32_t AudioVerse = -1;
  bool WindowMaximized = false;  // enlarged by the window's own Maximize/Restore
  int32_t NormalHeight = 0, NormalWidth = 0, NormalLeft = 0, NormalTop = 0;
  uint8_t WindowClass = 0;  // wcPassageWindowClass, wcSearchWindowClass, ...
  int32_t UpdateCount = 0;
  bool CloseAfterInit = false;  // a driver found nothing to show
  QString PositionText;         // text, or "SelStart=" and a number, to select once filled
  int32_t NoteLine = 0;
  int32_t NoteLineCount = 0;
  int32_t NoteChar = 0;
  QString NoteSearchText;
  QString NoteTitle;
  bool CreatedFromDictionary = false;
  std::vector<TState> NoteStack;  // the history, oldest first
  bool ChildWordWrap = true;
  int32_t LastVerseNo = 0;
  bool ReadingAloud = false;
  bool AudioInterrupt = false;
  int32_t LastSyncIndex = 0;  // list index last reported by CM_RichBoxSyncScroll
  // List indexes (from 1) of the first and last loaded entries and of the
  // current entry; the verse-list drivers keep them.
  int32_t SrchIndexLow = -1, SrchIndexHigh = -1, SrchIndexPtr = -1;
  int32_t SearchPtr = 1;
  QString SearchText;
  bool TSKXrefs = false;
  int32_t XrefVerseNo = 0;
  TVerseListArray VerseList = EmptyVerseList();
  QString VerseListTitle;
  uint8_t NoteTypeImage = ntUndefined;
  int32_t NotePtrImage = -1;
  TMwpCntrl MwpCntrl;    // the text control's document
  QString ChildCaption;  // the plain caption
  TChildType FormId = ctVSN;
  QString NoteLang;
  uint8_t NoteType = ntUndefined;
  int32_t NotePtr = -1;
  int32_t NoteNmbr = -1;  // note number, or absolute verse number
  TAltVersion AltVersionId;
  uint8_t ChildDisplayFlags = 0;  // dfStrongs, dfFootnotes, dfVariants
  Qt::CursorShape ChildCursor = Qt::ArrowCursor;
  bool Initialising = false;
  int32_t SequenceNo = 0;  // creation order; unique
  bool DebugFlg = false;
  bool CloseQuietly = false;  // the close neither reactivates CallerForm nor re-tiles
  // The sub-items of Select Note, Version, Window List and Alternate Version.
  std::array<std::vector<QAction*>, 4> TPopMenus;
  std::array<QAction*, kPopMenuItemCount> PopMenuItems{};
  std::array<QAction*, 4> PopImgItems{};
  QPointer<QWidget> PreviousActiveForm;  // a dialog shown again when the window closes

  QTimer* EditFocusTimer = nullptr;
  QTimer* RefreshTimer = nullptr;
  QTimer* SyncScrollingDebounceTimer = nullptr;
  // The picture of a picture window (hidden until one is loaded).
  QWidget* Image = nullptr;

  // ---- Filling -------------------------------------------------------------
  // Fills the window for its kind; True when it was filled and shown.
  // `noteNmbr` is -1 for a new search window; `noteTypeImage` and
  // `notePtrImage` are ntUndefined and -1 outside picture windows; notes
  // windows ignore `version` and take their module's Bible.
  bool FormInit(TChildType kind, const QString& noteLang, uint8_t noteType, int32_t notePtr, int32_t noteNmbr,
                uint8_t noteTypeImage, int32_t notePtrImage, int32_t version, const TAltVersion& altVersions,
                const TVerseListArray& verseList, int32_t noteLine, int32_t noteChar, bool exactNote,
                bool paragraphMode, const QString& positionText);
  // Shows the window again, at a new note or verse unless -1.
  void FormRefresh(int32_t noteNmbr);
  // Brings the window to front and focuses its text control.
  static void FormSetFocus(TMdiChild* child, const QString& caller);
  // Sets the caption (with the mark of a window that does not follow
  // synchronised scrolling) and the Window menu entry.
  void FormCaptionSet(const QString& text);
  // True when the close may go on; a locked window says why and refuses.
  bool AllowWindowClose();

  // The verse at the caret, the version of the caret's paragraph, the entry
  // of a paragraph when alternates are shown (1-based), and versions shown.
  int32_t CurrentVerse() const;
  int32_t CurrentVersion() const;
  int32_t AltNumber(int32_t paragraph) const;
  int32_t NumberOfVersions() const { return static_cast<int32_t>(AltVersionId.size()) + 1; }

  // ---- Synchronised scrolling (the registry runs the rounds) --------------
  bool GetSyncScrolling() const;
  void SetSyncScrolling(bool on);
  // Starts (or restarts) the debounce for the verse; 400 ms, at once while
  // the window reads aloud.
  void SyncScrollingDebounce(int32_t verse);
  // Follows a leader to the verse (only when the window's own
  // synchronisation is on).
  void FormSync(int32_t verse);
  // The debounce's end: the registry's synchronisation round.
  void SyncScrollingDebounceTimerTimer();

  // ---- Version, selection, update bracket ----------------------------------
  // Stores the version; an index that names no Bible is reported and the
  // default Bible is used.
  void SetVersionId(int32_t version);
  bool WindowStateIsNormal() const;
  // Selects `text` in the text control from `start` on, or the position of
  // "SelStart=<n>"; empties `text`.
  void PositionToText(QString& text, int32_t start, int32_t length);
  void SetMWPBoxCreateDefaults();
  void UpdateBegin() { ++UpdateCount; }
  void UpdateEnd() { UpdateCount = std::max(0, UpdateCount - 1); }
  void SetCaret() {}

  // ---- Resizing, messages, timers ------------------------------------------
  void FormResize();
  void Form_Resize();
  // Moves and sizes the window; nothing (not even a repaint) when the
  // bounds are the current ones.
  void SetBounds(int left, int top, int width, int height);
  // Requests the deferred repaint (`fromTimer` False) or runs it.
  void RefreshTimerTimer(bool fromTimer);
  void FormActivate();
  void FormDeactivate();
  // The handlers of the text control's messages, public for the message
  // dispatch and tests: each takes wParam and lParam.
  void CM_RichBoxReloadThreshholdLoad(intptr_t wParam, intptr_t lParam);
  void CM_RichBoxUpdateTitle(intptr_t wParam, intptr_t lParam);
  void CM_RichBoxSyncScroll(intptr_t wParam);
  void CM_RichBoxAdjustThreshHold(intptr_t wParam);
  void CM_SetChildFocus();
  void CM_ChildTRichEditWideCaretShow();

  // ---- Seams for the menus, tool bar, tabs and pop-up windows --------------
  // Each does the least until its part is built.
  void PopMenuSetup();
  void SetVersionAttributes();
  void SetupWindowToolbarInit();
  void SetupWindowToolbarResize();
  void ShowTabs();
  bool FormControls_Resize();
  // The window's own Maximize/Restore command: enlarge to the child area,
  // or back to the bounds before.
  void PopMenuMaximizeRestoreClick();

  // The paragraphs of the document (without the header and closing line).
  QStringList Paragraphs() const;

 protected:
  // The window messages of its text control and of the program
  // (CM_SetChildFocus brings it to front with the text control focused).
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // FormClose
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool HandleEvent(QEvent* event);
  void FormCreate(const TChildRequest& request);
  void FormClose();
  void ScreenAlternateVersions();
  void SetChildDisplayFlagsForVersion();
  int32_t TextLength() const;

  QWidget* toolBar_ = nullptr;
  QWidget* tabControlPanel_ = nullptr;
};

// The picture driver's first fill of a picture window; the picture windows
// install it. Without one a picture window shows nothing and closes.
using TImageFormInit = bool (*)(TMdiChild& window);
void SetImageFormInit(TImageFormInit init);

// ScreenAlternateVersions: removes, from the last entry to the first, every
// alternate that may not stand beside `version`. The test is installed by
// the context menus (it checks code pages and directions); until then every
// alternate other than the version itself and -1 stays.
using TAltVersionCheck = bool (*)(int32_t alternate, int32_t version);
void SetAltVersionCheck(TAltVersionCheck check);
void ScreenAlternateVersions(int32_t version, TAltVersion& altVersions);
