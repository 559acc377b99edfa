#pragma once
// TMdiForm: the main window, the frame of the workstation. It carries the
// tool bar area, the status line and the menu, keeps the text windows it
// owns moving with it, receives the program's deferred requests as window
// messages (CM_InitializationMsg starts phase 2, CM_ShutDownMsg closes the
// program) and runs the ordered shutdown when it closes. There is one
// instance for the life of the process; MdiFormWindow() reaches it.
//
// Text windows are top-level windows owned by the main window (the
// program's non-MDI mode): the window manager stacks them above it, and a
// move of the main window moves them by the same offset. That needs a window
// system that lets a program place its windows: on a Wayland session the
// program runs through its X11 compatibility server (see shell/Qel.cpp).
//
// The fields keep the names other units address them by (the desktop keys
// save many of them). GUI thread only.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <vector>

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "display/Mdicform.h"
#include "shell/Colours.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"

class QMdiArea;
class QTimer;
class TMainMenu;
class TResources;
class TToolBarArea;
class QToolButton;
class TStaticText;
class TWindowMenu;

// One text window of a desktop, as its record in the desktop file gives it.
// The desktop loader hands each record to the text-window factory.
struct TDesktopWindowRecord {
  TChildType formId = ctNTS;
  QString noteLang;
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;
  int32_t noteNmbr = -1;
  int32_t noteLine = 0;
  int32_t noteChar = 0;
  int32_t versionId = -1;
  TAltVersion altVersionIds;
  uint8_t noteTypeImage = ntUndefined;
  int32_t notePtrImage = -1;
  uint8_t displayFlags = 0;
  bool minimized = false;
  int32_t top = 0, left = 0, height = 0, width = 0;
  bool paragraphMode = false;
  bool syncScroll = true;  // the window takes part in synchronised scrolling
  TVerseListArray verseList = EmptyVerseList();
  bool showHint = true;
  bool childWordWrap = true;
  bool debug = false;
  int32_t vertPosn = 0;  // notes windows: the scroll bar's position
  bool windowMaximized = false;
  int32_t childFontSize = 0;
  int32_t normalTop = 0, normalLeft = 0, normalHeight = 0, normalWidth = 0;
  int32_t callerForm = -1;  // position of the caller among the open windows
  bool lockedWindow = false;
  bool tskXrefs = false;
  QString verseListTitle;
  int32_t searchPtr = 0;
  QString searchText;
  int32_t xrefVerseNo = 0;
  std::vector<TState> noteStack;  // oldest first, as the window keeps it
  // The record's lines as the desktop held them, from "[MdiChild Form]" to
  // "[MdiChild End]"; a window of a module that is not installed is written
  // back from them, its module's name included.
  QStringList storedLines;
};

class TMdiForm : public QMainWindow, public TMdiLink, public TStartupWindow, public TShutdownWindow {
 public:
  // FormCreate: loads the user configuration, builds the window and either
  // posts CM_InitializationMsg to itself or, on the compatibility branches,
  // runs phase 2 from its first show. Without `start` (tests of the window
  // alone) phase 2 never runs.
  explicit TMdiForm(QWidget* parent = nullptr, bool start = true);
  ~TMdiForm() override;

  // ---- Start flags ----------------------------------------------------------------
  // FReady and FAllowMessagePump are fields of TMdiLink.
  bool FLayoutReady = false;  // laid out: resize, automation and the desktop save wait for it
  bool FStarted = false;      // phase 2 succeeded: rescaling and pending installs wait for it

  // ---- Geometry -------------------------------------------------------------------
  // Where the text windows last moved with this window: the client area's
  // top, and the left of the window with its frame.
  int FLastTop = 0, FLastLeft = 0;
  // The window's size when the remembered sizes (the editor's, the
  // program-style tile sizes) were last scaled to it.
  int FReferenceWidth = 0, FReferenceHeight = 0;
  // The program's own Maximise (Window > Maximise): whether the window
  // covers the work area, and the bounds it goes back to.
  struct TMainMaximize {
    bool FMaximized = false;
    int FRestoreLeft = 0, FRestoreTop = 0, FRestoreWidth = 0, FRestoreHeight = 0;
    QRect RestoreBounds() const { return QRect(FRestoreLeft, FRestoreTop, FRestoreWidth, FRestoreHeight); }
  };
  TMainMaximize FMaximize;
  // The tiling mode and the tile sizes are TMdiLink fields.

  // ---- Tool bar -------------------------------------------------------------------
  std::vector<TButtons> FButtons;
  int FButtonsPerRow = 6;
  bool FShowToolBar = true;
  bool FShowStatusLine = true;

  // ---- The text editor --------------------------------------------------------------
  // What a desktop keeps for the editor: its window's bounds (the top as
  // ChildFormTopExternal gives it) and its options.
  struct TEditorSettings {
    int FEditorTop = 0, FEditorLeft = 0, FEditorWidth = 0, FEditorHeight = 0;
    int FEditorRightMargin = 70;
    bool FEditorShowRightMargin = false;
    bool FEditorWrapText = true;  // the editor wraps lines at its right margin
    bool FEditorEnglishGrammarCheck = false;
  };
  TEditorSettings FEditor;

  // ---- Desktop and run-time settings ------------------------------------------------
  // The system palette on palette displays (Colours.h).
  TSavedPalette FSavedPalette;
  bool FCopyRTFMode = true;
  bool FAutomaticPaste = true;
  // Settings a desktop keeps for the windows and dialogs that use them.
  bool FSockets = false;
  bool FReverseHebrewText = false;
  bool FShowWindowsToolBar = true;
  bool FCopyIncludeVerseNumbers = false;
  bool FAdvancedShowPassageStyle = false;
  bool FSmartMouseMove = true;
  int FBackupCompression = 0;  // 0 on, 1 off, 2 for sending over the Internet
  QString FAstroCalendarSettings;
  bool FIgnoreNumbersFilenamesInternetAddresses = true;
  int FStandardMenuCaptions = 1;  // 1 plain, 2 standard, 3 long cross-reference captions
  int FVerseStyle = 0;            // verse numbers written 0 plain, 1 French, 2 German style
  int FQuickStudyWidth = 0;
  QString FDailyDesktopFile;
  // FCustomCascadeLines, FWindowTabModules and FAddedModules are TMdiLink fields.
  QStringList FBookMarks;
  // The maps-and-charts topic module and its note (View > Maps & Charts);
  // -1 when the module is not installed.
  int32_t FMapsModule = -1;
  int32_t FMapsNote = 0;
  // The title of the verse-list window (View > Verse List).
  QString FVerseListTitle;
  // The Open New Window setting parked while program-style tiling is on.
  bool FSavedNewWindowFlg = false;

  // The pending View Dictionary request of a text window (a dictionary or
  // library index note): note type 15 when there is none. The dictionary
  // viewer takes it up when it runs.
  struct TDictionaryRequest {
    uint8_t noteType = ntUndefined;
    int32_t notePtr = -1;
    int32_t noteNmbr = -1;
    int mode = 0;  // 0 dictionary, 1 library
  };
  TDictionaryRequest FDictionaryRequest;

  // The text-window records of the current desktop, as loaded; the desktop
  // writes them back as they are.
  std::vector<TDesktopWindowRecord> FWindowRecords;
  // Desktop files this run could not read: never written over, so that what
  // they hold is not replaced by whatever is open instead.
  QStringList FUnreadDesktops;

  // ---- Operations ------------------------------------------------------------------

  // Lays the tool bar and the status line out and rescales the remembered
  // sizes; nothing while FLayoutReady is False.
  void FormResize();
  // Phase 2 on the main window (the start-up sequence proper).
  void FormShowRtn();
  // The handler of CM_InitializationMsg.
  void CM_InitializationMsg();
  // Gives the focus to the passage window, else the first open text window.
  void SetFocusForStartup();
  // The default desktop's windows, made from its template, are tiled for
  // this screen once the main window has its final size: the template's
  // places are not the reader's. While the start runs the tiling waits for
  // its end; the window manager may frame the main window after that.
  void TileTemplateWindowsWhenPlaced();
  // A desktop loaded after the start places its own windows: a tiling still
  // waiting for the template's windows would move them.
  void CancelTemplateTiling() { templateTilePending_ = false; }
  // True while the template's windows wait for that tiling, the last step
  // of a first start.
  bool TemplateTilingPending() const { return templateTilePending_; }
  // A later start signalled this instance: restore, raise, and look for
  // queued module archives.
  void SignalMultiInstance();
  // When UDPath + "AutoLoad.Lst" exists once the start has completed:
  // warning 346 and close, so that the next start installs the archives.
  // Acts once per run.
  void AutoLoadModules();
  // The program becomes the active one again: the text window used last
  // takes the keys when the main window was chosen, a queued installation
  // closes the program, and an open modal dialog comes to the front.
  void AppOnActivate();
  // Another program becomes the active one: the floating pop-ups close.
  void AppOnDeActivate();
  // The menu bar's items (FMenuItems) and the Window menu's list of open
  // windows.
  TMainMenu* MainMenu() const { return mainMenu_; }
  TWindowMenu* WindowMenu() const { return windowMenu_; }
  // Runs a menu command as a click of its item (the reopen messages, the
  // tool bar).
  void RunCommand(const QString& itemName);
  // The Quick Study panel; turning it off when it is on (whether it was on).
  TResources* Resources() const { return resources_; }
  bool ResourcesHide();
  // Where the Quick Study panel goes: the client area below the tool bar
  // and above the status line, in client coordinates.
  QRect ResourceArea() const;
  // The area that holds the text windows in MDI mode; nullptr otherwise.
  QMdiArea* MdiClientArea() const { return mdiArea_; }
  // A chosen entry of the Window menu's list: the window comes back to its
  // normal state, its text takes the focus and it becomes the active one.
  void WindowListClick(QWidget* window);
  // The tool bar: its panel, and its buttons with their commands.
  QWidget* ToolBarArea() const { return toolBarArea_; }
  TToolBarArea* ToolBar() const { return toolBar_; }
  TStaticText* StatusLine() const { return statusLine_; }
  QWidget* StatusArea() const { return statusArea_; }

  // Stops bringing the dialogs and windows forward (a word processor the
  // clipboard is pasted into keeps the focus); the next dialog starts it again.
  void StopBringToFrontTimer();

  // ---- TMdiLink ---------------------------------------------------------------------
  void StartCloseTimer(int milliseconds) override;
  void BringFormToFront(int callerCode, bool preferEditor) override;
  void FormKeyDown(int& key, int shiftState) override;
  // Where text windows go: the client area below the tool bar and above
  // the status line, in screen coordinates.
  QRect ChildArea() const override;
  int ClientWidth() const override;
  // The Quick Study panel's width while it is shown (the text windows go
  // right of it), else 0; showing it when it is hidden.
  int QuickStudyWidth() const override;
  // The place the owned windows are placed against: noted when they are
  // placed, followed when this window has moved since.
  void NoteOwnPlace();
  int ToolBarAndStatusLineHeight() const override;
  void ActivateResourcePanel() override;
  // The Window menu's checks hold these two settings.
  void SetNewWindowFlg(bool on) override;
  void SetSyncScrolling(bool on) override;
  void WindowListAdd(QWidget* window, const QString& caption) override;
  void WindowListDelete(QWidget* window) override;
  void WindowListUpdate(QWidget* window, const QString& caption) override;
  // Records the request in FDictionaryRequest and has View Dictionary run
  // once the caller has returned (CM_ExecuteDictionaryMsg).
  void ViewDictionary(uint8_t noteType, int32_t notePtr, int32_t noteNmbr, int mode) override;
  void ModulesSelectionChanged(bool defaultBibleChanged) override;
  // The menu key in a text window: the tool bar area takes the focus when
  // it is shown, else the main window.
  void SetFocusOnMainMenuBar() override;
  bool OpenMainMenu(QChar letter) override;
  void FocusResourcePanel() override;
  // The Tab Window button (single-window tiling only) and the Show Tool
  // Bar option.
  void SetTabWindowEnabled(bool on) override;
  void ApplyShowToolBar() override;
  void StatusUpDt() override;
  // Edit > Copy, and the copy keys of the text controls: the active text
  // window's selection goes to the clipboard as plain text and, in RTF copy
  // mode, as RTF beside it; the selection is then cleared.
  void EditCopyClick() override;
  bool DesktopIsCurrent() const override { return !FDesktopTitle.isEmpty(); }
  void SaveCurrentDesktop() override;
  bool CreateNewDesktop() override;
  // Closes through the window message, so that a caller deep in a routine
  // returns before the shutdown runs.
  void Close() override { ShutDownProgram(); }

  // ---- TStartupWindow ----------------------------------------------------------------
  int ChooseLanguage(const QStringList& languages) override;
  bool ShowAgreement() override;
  bool ConfigureUserSystem() override;
  void ShowScreenReaderReadMe() override;
  void ShowCDOptions() override;
  void ShowSetupReadMe() override;
  void ShowText(const QString& title, const QStringList& lines) override;
  void EnvDeskTopSetUpEarly() override;
  void RestoreDefaultDesktop(bool saveCurrent) override;
  void ClearLastSearchText() override { FSearchText.clear(); }

  // ---- TShutdownWindow ----------------------------------------------------------------
  void ShutdownWindows() override;

  // Whether the close guard refused a close already (it refuses only once).
  bool CloseGuardSpent() const { return !closeGuard_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // FormClose
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FailurePath();
  void SuccessPath();
  void SetStartValues();
  void MoveOwnedWindows(int dy, int dx);
  void FollowOwnPlace(bool acrossToo);
  // A size change the reader made (through the window manager) once the
  // start has finished and while no desktop loads. The program's own
  // resizes (a desktop's saved size, the Window menu's maximise, projector
  // mode) leave the text windows where the desktop put them.
  bool IsReaderResize(const QResizeEvent& event) const;
  // The text windows are tiled into the new area once the resize has been
  // handled; several resizes of one drag make one tiling.
  void RetileAfterReaderResize();
  // The tiling TileTemplateWindowsWhenPlaced asked for, once the start has
  // ended and the main window's placement no longer waits for its frame.
  void TileTemplateWindowsIfPlaced();
  // True while a request to end must wait for a modal window's or a pop-up
  // menu's loop to return; the innermost such window is put away.
  bool ShutDownWaitsForALoop();
  // Posts the request to end again after a short wait.
  void AskToShutDownAgain();

  QWidget* client_ = nullptr;
  QMdiArea* mdiArea_ = nullptr;
  TMainMenu* mainMenu_ = nullptr;
  TWindowMenu* windowMenu_ = nullptr;
  QWidget* toolBarArea_ = nullptr;
  QWidget* statusArea_ = nullptr;
  TStaticText* statusLine_ = nullptr;
  TStaticText* webSite_ = nullptr;
  TToolBarArea* toolBar_ = nullptr;
  TResources* resources_ = nullptr;
  QTimer* timer_ = nullptr;
  QTimer* bringToFrontTimer_ = nullptr;
  QTimer* bringToFrontChildTimer_ = nullptr;
  bool startOnShow_ = false;    // the compatibility branches run phase 2 from the first show
  bool startedOnShow_ = false;  // ... and this run did so
  bool closeGuard_ = true;
  bool autoLoadChecked_ = false;
  bool shutDown_ = false;
  bool inStart_ = false;              // phase 2 is running
  bool closeDeferred_ = false;        // a close asked for while it ran
  bool retilePending_ = false;        // RetileAfterReaderResize has asked
  bool templateTilePending_ = false;  // TileTemplateWindowsWhenPlaced has asked
  // A request to end that waits for modal loops: how often it came back,
  // and the modal windows it cancelled.
  int shutDownDeferrals_ = 0;
  std::vector<QPointer<QWidget>> cancelledModals_;
};

// The one main window; null before it is created and after the shutdown.
TMdiForm* MdiFormWindow();

// A value below 0 or above the limit becomes the limit.
int FormResizeValue(int value, int limit);

// The main window's title and tool bar captions: the caption; the buttons'
// captions and hints; the web address.
void SetButtons();
// The main window's caption: the product name, the version and the
// screen-reader mark.
QString MainWindowCaption();

// Makes the text window of a desktop record, owned by the main window, and
// shows it; True when it was made (the passage windows, so far). A factory
// installed here takes the place of the text windows (tests); nullptr
// restores them.
using TTextWindowFactory = std::function<bool(TMdiForm& main, const TDesktopWindowRecord& record)>;
void SetTextWindowFactory(TTextWindowFactory factory);
// The window made is handed back through `made` (null from a factory).
bool MakeTextWindow(const TDesktopWindowRecord& record, TMdiChild** made = nullptr);
// Whether the modules a record shows are installed: its module and, for the
// passage, search and cross-reference windows, its Bible version.
bool RecordModulesInstalled(const TDesktopWindowRecord& record);
// The record that brings the window back as it is now: its module, its
// verse or note, its place and its history. Top is relative to the child
// area, left and width without the Quick Study panel's scaling.
TDesktopWindowRecord RecordOfWindow(const TMdiChild& window);

// Stops reading aloud in every text window; True when a reading was going
// on and has stopped. The main window installs StopReadingAloud; the caller
// names who asked (for the log).
using TAudioInterrupt = std::function<bool(const QString& caller)>;
void SetAudioInterrupt(TAudioInterrupt interrupt);
// The text windows' interrupt: every window is asked to stop reading aloud;
// True when one of them was reading.
bool StopReadingAloud(const QString& caller);

// What holds the first close of the program back: audio playing or a text
// editor open. The audio player and the editor install their answers.
// Once the close goes ahead, the editors close first, each asking about
// unsaved changes; when one stays open (its save failed) the program does
// not close. Under a request to end from outside the guard refuses nothing
// and the editors keep their changes for the next start without asking.
struct TCloseGuard {
  std::function<bool()> audioActive;
  std::function<bool()> editorOpen;
  std::function<void()> bringEditorToFront;
  std::function<bool()> closeEditors;
};
void SetCloseGuard(TCloseGuard guard);

// Hooks for the program body and its tests: called once the main window is
// ready (FReady set and shown), and once the shutdown has finished.
void SetMainWindowReadyHook(std::function<void(TMdiForm&)> hook);
