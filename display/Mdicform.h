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
// Above the text sit the tab bar (the versions or note modules to switch to)
// and the window's tool bar; a right click, Shift+F10 or the menu key opens
// its pop-up menu of 42 commands, of which the window shows those that fit
// its kind and module (display/PopRtns.h). Tools that other parts of the
// program provide (printing, bookmarks, annotations, word count, audio) are
// reached through display/WindowTools.h. GUI thread only.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/MwpCntrl.h"

class QAction;
class QMenu;
class QTabBar;
class QTimer;
class QToolButton;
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
  // A cross-reference list belongs to its verse: going back to a list must
  // bring back the verse and title its caption names, not those of the list
  // left. 0 for an entry that does not know it (one read from a desktop).
  int32_t XrefVerseNo = 0;
  QString VerseListTitle;
};

// What the registry asks a new window to be before it is filled.
struct TChildRequest {
  TChildType kind = ctVSN;
  TWindowState windowState = wsNormal;
  QRect bounds;  // a height below 1 leaves the placement to the tiling
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;
};

// The command items of a text window's pop-up menu, in their fixed order
// (the order of their caption lines in the message file). The tool bar
// buttons repeat some of them; the main window calls a few directly.
enum TPopMenuItem : int {
  PopMenuNext,
  PopMenuPrevious,
  PopMenuNote,
  PopMenuContext,
  PopMenuVerseList,
  PopMenuXrefs,
  PopMenuThemes,
  PopMenuCopy,
  PopMenuVrsn,
  PopMenuStrongs,
  PopMenuCopyAppend,
  PopMenuHelp,
  PopMenuFootnotes,
  PopMenuVariants,
  PopMenuUser,
  PopMenuCopyWindow,
  PopMenuPaste,
  PopMenuPrintWindow,
  PopMenuEdit,
  PopMenuWordWrap,
  PopMenuCopyRTF,
  PopMenuRotateCarousel,
  PopMenuAltVrsn,
  PopMenuSearch,
  PopMenuMaximizeRestore,
  PopMenuSyncScroll,
  PopMenuCopyAppendRTF,
  PopMenuReadCurrentVerse,
  PopMenuStartReadingFromCurrentVerse,
  PopMenuPronounceWord,
  PopMenuBookMark,
  PopMenuWordCount,
  PopMenuShowPrimaryVersion,
  PopMenuNextBook,
  PopMenuNextChapter,
  PopMenuPreviousBook,
  PopMenuPreviousChapter,
  PopMenuParagraphMode,
  PopMenuReadContinuously,
  PopMenuWindowList,
  PopMenuAnnotate,
  PopMenuLibrary,
};
constexpr int kPopMenuItemCount = 42;
// The sub-item lists of TPopMenus.
enum TPopMenuList : int { pmlNotes = 0, pmlVersions = 1, pmlWindowList = 2, pmlAltVersions = 3 };
// The separators of the pop-up menu.
enum TPopMenuSeparator : int { NotesBar, N1, N2, N3, N4 };
// The picture menu's items.
enum TPopImgItem : int { PopImgCopy, PopImgPrint, PopImgPrintAsIs, PopImgHelp };
// The tool bar buttons, left to right; each repeats the command of a
// pop-up item (TBSyncScroll is never shown).
enum TToolBarButton : int {
  TBHistory,
  TBStrongs,
  TBFootnotes,
  TBParagraphMode,
  TBXrefs,
  TBSyncScroll,
  TBSearch,
  TBAnnotate,
  TBBookmark,
  TBCopy,
  TBPrint,
  TBEdit,
  TBAudio,
  TBPrevious,
  TBNext,
};
constexpr int kToolBarButtonCount = 15;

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

  // ---- What the window shows ------------------------------------------------
  // The fields keep the names the desktop records and the drivers use.
  TChildType FormId = ctVSN;
  uint8_t WindowClass = 0;  // wcPassageWindowClass, wcSearchWindowClass, ...
  int32_t SequenceNo = 0;   // creation order; unique
  QString ChildTag = QStringLiteral("MdiChild");
  QString ChildCaption;  // the plain caption
  QString NoteLang;
  uint8_t NoteType = ntUndefined;
  int32_t NotePtr = -1;
  int32_t NoteNmbr = -1;       // note number, or absolute verse number
  int32_t VersionId = -1;      // the Bible version (module index of kind VSN)
  int32_t NoteVersionId = -1;  // the Bible of the window's module
  TAltVersion AltVersionId;
  uint8_t ChildDisplayFlags = 0;  // dfStrongs, dfFootnotes, dfVariants
  int32_t LastVerseNo = 0;        // of the version, from its module header
  // The module whose text referred to the picture of a picture window
  // (ntUndefined and -1 when the picture is a note of a picture module).
  uint8_t NoteTypeImage = ntUndefined;
  int32_t NotePtrImage = -1;
  TRichBox* MWPBox = nullptr;  // the text control; null in picture windows and after close
  TMwpCntrl MwpCntrl;          // the text control's document
  // The picture of a picture window (hidden until one is loaded).
  QWidget* Image = nullptr;

  // ---- Filling and closing --------------------------------------------------
  bool Initialising = false;             // FormInit is running
  bool Initialised = false;              // FormInit completed
  bool CloseAfterInit = false;           // a driver found nothing to show
  QString PositionText;                  // text, or "SelStart=" and a number, to select once filled
  bool Closed = false;                   // the close was accepted (cleared only by FormInit)
  bool CloseQuietly = false;             // the close neither reactivates CallerForm nor re-tiles
  QPointer<QWidget> CallerForm;          // the window active when this one was made (not owned)
  QPointer<QWidget> PreviousActiveForm;  // a dialog shown again when the window closes
  bool DebugFlg = false;
  int32_t UpdateCount = 0;

  // ---- What the reader chose for the window (kept by the desktop) -----------
  int32_t ChildFontSize = 0;  // points, 8..100; 0 = not chosen yet
  bool ChildWordWrap = true;
  bool ShowHint = true;  // the window's hints
  bool LockedWindow = false;
  uint8_t CascadeClass = 0;  // the custom-cascade class of its kind and module

  // ---- Size ------------------------------------------------------------------
  int32_t LastHeight = 0, LastWidth = 0;  // at the last resize handled
  // The window's own Maximize/Restore command (not the window system's):
  // whether it enlarged the window to the child area, and the bounds to go
  // back to.
  struct TOwnMaximize {
    bool WindowMaximized = false;
    int32_t NormalHeight = 0, NormalWidth = 0, NormalLeft = 0, NormalTop = 0;
    QRect NormalBounds() const { return QRect(NormalLeft, NormalTop, NormalWidth, NormalHeight); }
  };
  TOwnMaximize OwnMaximize;

  // ---- What the notes driver keeps -------------------------------------------
  int32_t NoteLine = 0;  // line and character to restore when filled
  int32_t NoteChar = 0;
  int32_t NoteLineCount = 0;
  QString NoteTitle;             // without its line counter
  QString NoteSearchText;        // Note Search's last pattern; Context's look-up word
  int32_t PendingNoteNmbr = -1;  // note number kept across a tab change
  bool CreatedFromDictionary = false;
  std::vector<TState> NoteStack;  // the history, oldest first

  // ---- What the verse-list drivers keep --------------------------------------
  // List indexes (from 1) of the first and last loaded entries and of the
  // current entry.
  int32_t SrchIndexLow = -1, SrchIndexHigh = -1, SrchIndexPtr = -1;
  int32_t SearchPtr = 1;
  QString SearchText;
  bool TSKXrefs = false;  // opened from the cross-reference module
  int32_t XrefVerseNo = 0;
  TVerseListArray VerseList = EmptyVerseList();
  QString VerseListTitle;

  // ---- Reading aloud -----------------------------------------------------------
  struct TAudio {
    bool AudioPresent = false;    // a recording exists for the shown item
    bool ReadingAloud = false;    // a read-aloud command of this window runs
    bool AudioInterrupt = false;  // continuous reading is asked to stop
    bool ReadFromStart = false;   // continuous reading may wrap to the first entry
    int32_t AudioVerse = -1;      // the verse read last, -1 none
  };
  TAudio Audio;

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
  // Shows the window again where it is (a new font or colour, a note
  // saved): no move of the reader's, so no other window follows it.
  void FormRedraw();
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
  // The verse at the caret of a window whose numbers are verses (a Bible or
  // notes on verses); -1 for a lexicon, topic or picture window.
  int32_t CurrentBibleVerse() const;
  // The verse (or note number) of an internal paragraph number of the control.
  int32_t VerseAtParagraph(int32_t paragraph) const;
  int32_t CurrentVersion() const;
  int32_t AltNumber(int32_t paragraph) const;
  // The entry (1-based) of an internal paragraph number of the control.
  int32_t EntryAtParagraph(int32_t paragraph) const;
  int32_t NumberOfVersions() const { return static_cast<int32_t>(AltVersionId.size()) + 1; }

  // ---- Synchronised scrolling (the registry runs the rounds) --------------
  // The reader switched the window's own synchronised scrolling off (its
  // pop-up menu or tool bar, or a desktop that kept it so): switching the
  // main window's on leaves it alone.
  bool SyncExcluded = false;
  int32_t SyncVerseNo = 0;    // verse waiting in the debounce
  int32_t LastSyncIndex = 0;  // list index last reported by CM_RichBoxSyncScroll
  QTimer* SyncScrollingDebounceTimer = nullptr;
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
  QTimer* RefreshTimer = nullptr;    // the deferred repaint
  QTimer* EditFocusTimer = nullptr;  // hands the focus to the text control
  void FormResize();
  void Form_Resize();
  // Moves and sizes the window by its outer rectangle, frame included;
  // nothing (not even a repaint) when the bounds are the current ones.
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

  // ---- The pop-up menus (MdicformMenu.cpp) ---------------------------------
  // Popup holds the 42 command items, the separators and the debug item
  // Save Window RTF Text; PopImg the picture items. The items are made at
  // creation with their captions and short cuts from the message file; the
  // context menus decide which are shown (display/PopRtns.h).
  QMenu* Popup = nullptr;
  QMenu* PopImg = nullptr;
  std::array<QAction*, kPopMenuItemCount> PopMenuItems{};
  std::array<QAction*, 4> PopImgItems{};
  std::array<QAction*, 5> PopMenuSeparators{};
  QAction* PopMenuSaveRTFText = nullptr;
  // The sub-items of Select Note, Version, Window List and Alternate Version.
  std::array<std::vector<QAction*>, 4> TPopMenus;
  // Select Note's caption in lexicon windows and in the others.
  QString LexiconNoteCaption;
  QString NoteMenuCaption;
  int32_t UserNotePtr = -1;  // the notes module User Note offers; -1 none
  // Sets the whole menu, the tool bar's buttons and the tabs follow it.
  void PopMenuSetup();
  // Strong's, Footnotes and Variants as the version and its alternates
  // allow; LastVerseNo from the version.
  void SetVersionAttributes();
  // The menu is about to open (a right click, Shift+F10 or the menu key).
  void PopupPopup();
  // Shows the menu at the screen position (the mouse pointer for keys).
  void PopupAt(const QPoint& globalPosition);
  // The main window's power-user option changed: Word Wrap, Note Search,
  // Append to Clipboard (RTF), Word Count and Show Primary Version Only
  // show only for power users.
  void PopMenuSetPowerUserOptions();
  // The help topic of the window's kind (17 pictures .. 21 cross references).
  uint8_t PopMenuHelpId() const;
  // The one dispatch of the command items, the tool bar and the short cuts.
  void PopMenuItemClick(int item);

  // ---- Keys, mouse and history (MdicformInput.cpp) ---------------------------
  // Every key of a text window comes here first (the text control hands it
  // over): the text control gets it with the arrow keys' modifiers swapped,
  // then the window's own keys and the kind's.
  void MwpBoxKeyDown(uint16_t& key, TShiftState shift);
  void MwpBoxKeyUp(uint16_t& key, TShiftState shift);
  // The window's keys (Tab, Enter, Esc, F1, Ctrl+F6, the menu keys) and then
  // the kind's key handler. `toControl` gives the key to the text control
  // first (False from the text control's own key path).
  void FormKeyDown(uint16_t& key, TShiftState shift, bool toControl);
  void MWPBoxMouseDown(TMouseButton button, TShiftState shift, const TCaretPosition& pointer);
  void MWPBoxMouseMove(TShiftState shift, const TCaretPosition& pointer);
  void MWPBoxMouseUp(TMouseButton button, TShiftState shift, const TCaretPosition& pointer);
  // Back one history entry (the kind's Esc), then the window takes focus.
  void FormHistory();
  void TBHistoryClick();
  void TakeTheToolBarsClick();
  // Window List entry `index` (TPopMenus order): the window shows it and
  // keeps the item it showed as its newest history entry.
  void PopMenuWindowListClick(int index);
  // The caption for the caret's place (the kind's title routine).
  void TxtBoxClick();
  // Follows what the caret is on; True when something was opened.
  bool TxtBox_DblClick();
  bool Vrs_DblClick();

  // ---- Tool bar, tabs and layout (MdicformToolBar.cpp) ------------------------
  QWidget* ToolBar = nullptr;
  std::array<QToolButton*, kToolBarButtonCount> ToolBarButtons{};
  QToolButton* CmdLockWindow = nullptr;
  QToolButton* CmdFontPlus = nullptr;
  QToolButton* CmdFontMinus = nullptr;
  QWidget* TabControlPanel = nullptr;
  QTabBar* TabControl = nullptr;
  int32_t TabRowHeight = 0;
  int32_t OwnTabIndex = -1;  // the tab of the window's own module; -1 none
  QString LockedWindowText;  // what a locked window says when asked to close
  void SetupWindowToolbarInit();
  void SetupWindowToolbarResize();
  void SetupWindowToolBarAudioButton();
  // The pop-up item button `position` (1 to 15) follows.
  int SetupWindowToolbarPopTypes(int position) const;
  // The tabs of the versions or note modules the reader can switch to.
  void ShowTabs();
  // True when the text control moved or changed size.
  bool FormControls_Resize();
  // The tab bar's events: leaving a tab stores its first visible line,
  // choosing one switches the version or note module in place.
  void TabControlChanging(int leaving);
  void TabControlChange(int index);
  // Screen-reader mode: Tab on the tab bar walks through the tabs.
  bool TabControlExit();

  // ---- Commands (MdicformCommands.cpp) --------------------------------------
  // Those the main window calls directly; `fromMenu` False stands for a
  // call without sender (the main window, tool bar or tab bar).
  void PopMenuNextClick();
  void PopMenuPreviousClick();
  void PopMenuStrongsClick(bool fromMenu);
  void PopMenuFootnotesClick(bool fromMenu);
  void PopMenuVariantsClick(bool fromMenu);
  void PopMenuReadCurrentVerseClick();
  void PopMenuStartReadingFromCurrentVerseClick(bool fromMenu);
  // The sub-menu commands; a null item comes from the tab bar.
  void PopMenuVrsnClick(QAction* item);
  void PopMenuAltVrsnClick(QAction* item);
  void PopMenuNoteClick(QAction* item);
  void PopMenuXrefsClick(bool fromMenu);
  void CmdFontPlusClick();
  void CmdFontMinusClick();
  void CmdLockWindowClick();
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
  // A picture window has no text control to take its keys: the keys its
  // picture leaves (the arrows scroll it), Tab among them, are the window's.
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  // A right click or the keyboard's menu request opens the pop-up menu.
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleEvent(QEvent* event);
  void FormCreate(const TChildRequest& request);
  void FormClose();
  void ScreenAlternateVersions();
  void SetChildDisplayFlagsForVersion();
  int32_t TextLength() const;
  // The title bar's icon for the kind of list or note shown now: a window
  // reused for another kind, or gone back to an earlier one, changes it.
  void ShowKindIcon();
  std::pair<uint8_t, uint8_t> iconShown_{UINT8_MAX, UINT8_MAX};  // FormId, NoteType

  // Menu, tool bar and command helpers (MdicformMenu.cpp, MdicformToolBar.cpp,
  // MdicformCommands.cpp).
  void CreatePopMenus();
  void CreateToolBar();
  void ApplyPopView(int column);
  // The steps of PopMenuSetup, in its order: the view of the window's kind,
  // the items every window sets alike, Edit Note, reading aloud, User Note,
  // the check that every item the reader can choose runs something, the
  // items that follow the program's state, and the commands still waiting
  // for their tool.
  void PopMenuShowKindView();
  void PopMenuSetCommonItems();
  void PopMenuSetEditNote();
  void PopMenuSetReadingAloud();
  void PopMenuSetUserNote();
  void PopMenuCheckHandlers();
  void PopMenuSetStateItems();
  void PopMenuMarkWaitingCommands();
  // Shows and enables the command item, or hides and disables it.
  void ShowPopMenuItem(int item, bool on);
  void PopMenuShortCutExec(int item);
  void SetDisplayFlag(int item, uint8_t flag, bool fromMenu);
  // Adds a tab (or finds it among the first ones); its index, -1 when the
  // tab module list leaves it out.
  int TabControlAdd(int& count, const QString& name, bool force);
  void TabControlDelete(int count);
  void ChangeFontSize(int step);
  void RunCommand(int item);
  // The caption of a sub-menu item, or of the selected tab without one;
  // False when the tab bar's editor tab took the click.
  bool SubMenuCaption(QAction* item, QString& caption);
  void VersionCommand(int32_t version, bool fromMenu);
  void NoteCommand(int32_t module, bool fromMenu);
  void ContextCommand();
  void EditCommand();
  // The reader's own note set ("Notes"), which Edit Note opens from a
  // passage window; -1 when there is none.
  static int32_t ReaderNotesModule();
  void RotateCarousel();
  void CopyAppend(bool plainOnly);
  void CopyAppendRTF();
  // The current verse's paragraphs as the window shows them, one per
  // version, each followed by CR LF (display RTF without its header).
  QString CurrentParagraphsRtf() const;
  void CopyWindowCommand();
  void SaveRTFTextCommand();
  void VerseListCommand();
  void NoteSearchCommand();
  void ThemesCommand(bool fromMenu);
  void UserNoteCommand();
  void ReadContinuously();

  std::vector<bool> handled_;  // a command item has a click handler
  bool tabsUpdating_ = false;  // the tabs are being rebuilt: no tab change runs
  int lastTab_ = -1;           // the tab selected before the current one

  bool following_ = false;  // FormSync is moving the window after a leader
};

// The picture driver's first fill of a picture window; the picture windows
// install it. Without one a picture window shows nothing and closes.
using TImageFormInit = bool (*)(TMdiChild& window);
void SetImageFormInit(TImageFormInit init);
