#pragma once
// What the core services ask of the main window. The shell's main window
// owns these settings; it installs a link to itself once it exists, and
// until then (and in tools and tests) there is no main window: MdiForm()
// returns nullptr and every core routine takes its "no main window" branch.
//
// The link holds the plain settings as fields (named as the main window
// names them) and the main window's few actions as virtual functions whose
// defaults do nothing, so a test can install a TMdiLink as it stands.

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

#include "core/QelTypes.h"

class QObject;
class QWidget;

constexpr int kButtonCaptionCount = 12;
// Indexes of the standard captions (lines 2 to 13 of message 10).
enum TButtonCaption : int {
  bcOK,
  bcCancel,
  bcHelp,
  bcExit,
  bcYes,
  bcNo,
  bcBrowse,
  bcApply,
  bcQueryCaption,
  bcErrorCaption,
  bcInformationCaption,
  bcSpare,
};

// The printer options dialog's choices, kept between uses (the desktop
// saves them under their names without the "F").
struct TPrinterChoices {
  int FPrinterOutput = 0;  // 0 the printer, 1 the clipboard, 2 a file
  bool FPrinterDoubleSpace = false;
  bool FPrinterTwoColumns = false;
  int FPrinterCopies = 1;
  QString FPrinterOutputFile;
  QStringList FPrinterModules;  // the versions to print (abbreviations)
};

// What the search dialog keeps between its uses (the desktop saves them
// under their names without the "F"): the search mode of the tool bar's
// search (words, else a phrase), the modules checked at the last search and
// the dialog's options.
struct TSearchDialogChoices {
  bool FSearchForWords = true;
  QStringList FSearchModules;
  bool FShowAlternateVersions = true;
  bool FSearchUserVerseList = false;
  bool FShowBiblesOnly = false;
};

// The sizes the tilings place text windows by, in pixels: the top band of
// the default layout (0 until the first tiling sets it) and the
// program-style layout's height and widths (kept unscaled for the Quick
// Study panel).
struct TTileSizes {
  int FDefaultHeight = 0;
  int FQelStyleHeight = 0, FQelStyleWidth = 0, FQelStyleNoteWidth = 0;
};

class TMdiLink {
 public:
  virtual ~TMdiLink() = default;

  // The main window itself (for placement on its monitor and as dialog
  // parent); may be null in tests that need no window.
  QWidget* window = nullptr;
  // The same window as the receiver of the program's window messages
  // (CM_ShutDownMsg and the others); may be null in tests.
  QObject* messageWindow = nullptr;

  bool FReady = false;             // phase 2 of the start-up has finished
  bool FAllowMessagePump = false;  // long operations may process messages
  bool FDebugFlag = false;         // Window > Debug Flag (developer level)
  bool FShowHints = true;
  int FToolBarRows = 2;          // 1 icon tool bar, 2 text captions
  bool FDesktopLoading = false;  // a desktop is being loaded
  int FRunNumber = 0;            // the desktop's run count, used in temporary file names
  int FIconSize = 22;            // tool bar icon size in pixels (16 chooses the small icons)
  // The folders remembered by slot (SaveDefaultDirectory), each with a
  // trailing delimiter.
  std::map<int, QString> FDefaultDirectory;
  // The standard captions; "OK" and built-in texts until the message file
  // is loaded.
  std::array<QString, kButtonCaptionCount> FButtonCaptions = {
      QStringLiteral("OK"),     QStringLiteral("Cancel"),      QStringLiteral("Help"),
      QStringLiteral("Exit"),   QStringLiteral("Yes"),         QStringLiteral("No"),
      QStringLiteral("Browse"), QStringLiteral("Apply"),       QStringLiteral("Question"),
      QStringLiteral("Error"),  QStringLiteral("Information"), QString()};

  // The dialog that keeps its designed size (SetFormDefaults records the
  // plain dialog set up last) and that size.
  QWidget* FFixedSizeForm = nullptr;
  int FFixedSizeWidth = 0;
  int FFixedSizeHeight = 0;

  // Abbreviations of the modules shown as tabs in text windows.
  QStringList FWindowTabModules;
  // Abbreviations of the modules added during this run (supplementary
  // material, and Bibles and note sets a catalogue rebuild found new to the
  // reader); every desktop loaded selects them and gives them a tab.
  QStringList FAddedModules;
  // The modules whose missing Bible was reported in this run.
  QStringList FAssociatedBibleReports;
  // The spelling replacement list (Replace.Lst of the spelling dictionary
  // folder), applied to verse words when the US spellings option is on.
  TReplaceList FSpellingReplaceList;
  // The window kind the markup table was last prepared for (HTXTBOX, HTPRT).
  uint8_t FHyperTextKind = 0;
  // The reference style of window titles (Vrs2Ref's styles: 2 the default
  // book abbreviations; else the verse label style, 1 the module's book
  // abbreviations or 3 full book names); set by the options dialog.
  int32_t FTitleReferenceStyle = 2;

  // ---- Text windows ---------------------------------------------------------------
  // What the child window registry, the text windows and the tiling read
  // and set.
  int FTilingMode = 8;  // 1 cascade, 2 horizontal, 3 vertical, 4 both, 5 program style,
                        // 6 single window, 7 custom cascade, 8 default layout
  TTileSizes FTileSizes;
  int FTextWindowSequence = 0;     // the last SequenceNo given to a text window
  int FDesktopUpdateCount = 0;     // depth of the desktop update brackets
  bool FOpenNewWindow = false;     // Window > Open New Window
  bool FSyncScrolling = false;     // Window > Synchronise Scrolling
  bool FTileSingleWindow = false;  // Window > Tile Single Window is checked
  bool FShowChildren = true;       // off during the start-up and while a desktop loads
  bool FShowTabs = true;           // Show Window Tabs
  bool FShowWindowToolBar = true;  // Show Window Tool Bar
  bool FMultiLineTabs = false;
  bool FWordWrap = true;        // word-wrap default of notes windows
  bool FParagraphMode = false;  // Options > Paragraph Mode
  bool FDoubleClickHyperlinks = true;
  bool FPowerUser = false;  // Options > Power User: the extra text-window commands
  int FShortBookNames = 3;  // reference style of copied verses (1 short, 3 full book names)
  TPrinterChoices FPrinter;
  QWidget* FLastOpenedWindow = nullptr;  // the text window an opener returned last
  // Options > Floating Window Lookup and Floating Window Word Lookup (both
  // on by default): resting the mouse on an item opens its pop-up, and
  // plain words are looked up too.
  bool FFloatingWindowLookup = true;
  bool FFloatingWordLookup = true;
  // The height of the tool bar area and the status line together (pixels);
  // pop-ups keep half of it, at least 20 pixels, from the main window's
  // right and bottom edges.
  virtual int ToolBarAndStatusLineHeight() const { return FToolBarAndStatusLineHeight; }
  int FToolBarAndStatusLineHeight = 0;
  // Custom-cascade lines, sorted (saved with the desktop).
  QStringList FCustomCascadeLines;

  // The child area: where text windows are placed, in screen coordinates
  // (the main window's client area below the tool bar, above the status
  // line and right of the Quick Study panel). The default is the field,
  // which tests set.
  virtual QRect ChildArea() const { return FChildArea; }
  QRect FChildArea = QRect(0, 0, 1000, 700);
  // The width of the Quick Study panel while it is shown, else 0, and the
  // main window's client width (the base of the panel's scaling).
  virtual int QuickStudyWidth() const { return 0; }
  virtual int ClientWidth() const { return FChildArea.width(); }
  // Shows the Quick Study panel when it is hidden.
  virtual void ActivateResourcePanel() { FResourcePanelShown = true; }
  bool FResourcePanelShown = false;
  // Sets the Open New Window check (and the setting).
  virtual void SetNewWindowFlg(bool on) { FOpenNewWindow = on; }
  // Checks or unchecks Window > Synchronise Scrolling.
  virtual void SetSyncScrolling(bool on) { FSyncScrolling = on; }
  // The Window menu's list of text windows.
  virtual void WindowListAdd(QWidget* /*window*/, const QString& /*caption*/) {}
  virtual void WindowListDelete(QWidget* /*window*/) {}
  virtual void WindowListUpdate(QWidget* /*window*/, const QString& /*caption*/) {}
  // Runs View Dictionary for the pending dictionary request.
  virtual void ViewDictionary(uint8_t /*noteType*/, int32_t /*notePtr*/, int32_t /*noteNmbr*/, int /*mode*/) {
  }

  // The View Dictionary window, which ShowForm shows but never frees.
  QWidget* viewDictionaryForm = nullptr;

  // What the one-line prompt (TDialogBox) leaves behind: the search pattern
  // (message 265), the replacement pattern (266) and the text entered last.
  QString FSearchPattern;
  QString FReplacePattern;
  QString FDialogResultText;

  // ---- What the verse-list and notes windows read --------------------------------
  // The verse label style of search and cross-reference windows (1 the
  // module's book abbreviations, 3 full book names); set by the options
  // dialog.
  int32_t FVerseLabelStyle = 1;
  // The search text of the last search and whether it ran over several
  // modules (the search dialog stores both when a search starts).
  QString FSearchText;
  bool FMultiDataBaseSearch = false;
  // The default search range of the default Bible (SetRng, shell/StatusLine.h):
  // its text ("Ge 1:1 - Re 22:21"), the range text the search dialog shows,
  // and its first and last verse; empty texts and 0 when no range is set.
  QString FDefaultRange;
  QString FSearchRangeText;
  int32_t FSearchRangeLow = 0;
  int32_t FSearchRangeHigh = 0;
  // Rebuilds the status line (the default modules, synchronised scrolling
  // and the desktop) and the check marks of the display options.
  virtual void StatusUpDt() {}
  // The modules offered or the defaults changed (Select Notes): the Quick
  // Study panel is filled again and, when the default Bible changed, the
  // default search range follows it.
  virtual void ModulesSelectionChanged(bool /*defaultBibleChanged*/) {}
  // Whether a desktop is current, and saving it into its file.
  virtual bool DesktopIsCurrent() const { return false; }
  virtual void SaveCurrentDesktop() {}
  // On the default desktop, offers to keep changed settings in a new
  // desktop (the Manage Desktop dialog on its Create page); True when the
  // reader took it.
  virtual bool CreateNewDesktop() { return false; }

  // Starts the close timer: when it fires the main window closes and the
  // program ends (a damaged message file).
  virtual void StartCloseTimer(int milliseconds) { closeTimerInterval = milliseconds; }
  int closeTimerInterval = 0;

  // Brings the main window, then the active text window, to the front.
  virtual void BringFormToFront(int /*callerCode*/, bool /*preferEditor*/) {}

  // The main window's key handler for keys with a modifier (tool bar short
  // cuts); clears key when it used it.
  virtual void FormKeyDown(int& /*key*/, int /*shiftState*/) {}

  // Forgets the main window's current modal control (after a dialog closed).
  virtual void ClearCurrentModalControl() {}

  // Closes the main window, which starts the ordered shutdown.
  virtual void Close() {}

  // The Edit > Copy command: copies the selection of the active text window
  // (or editor) to the clipboard. Text controls run it for Ctrl+C and Ctrl+X.
  virtual void EditCopyClick() {}

  // Gives the keyboard focus to the main window's tool bar area (else to the
  // main window); a text control asks for it when Alt is pressed alone.
  virtual void SetFocusOnMainMenuBar() {}

  // Opens the main menu whose access key is `letter` (Alt and the letter
  // pressed in a text window, a window of its own); False when no shown
  // menu has that key.
  virtual bool OpenMainMenu(QChar /*letter*/) { return false; }

  // Gives the keyboard focus to the Quick Study panel when it is shown
  // (Ctrl+F6 in a text window).
  virtual void FocusResourcePanel() {}

  // The Tab Window button works in single-window tiling only.
  virtual void SetTabWindowEnabled(bool /*on*/) {}
  // Shows or hides the user tool bar as the Show Tool Bar option says and
  // lays the main window out again.
  virtual void ApplyShowToolBar() {}

  // ---- The search and Go to Passage dialogs -------------------------------------
  // What they keep between their uses: the search dialog's choices, and
  // whether Go to Passage shows the verse's note beside the passage (and
  // the passage beside a note; saved as "OpenAssociatedResources").
  TSearchDialogChoices FSearchDialog;
  bool FOpenAssociatedResources = false;
};

// The installed main window link, or nullptr while there is no main window.
TMdiLink* MdiForm();

// Installs the link (not owned); nullptr when the main window goes away.
void InstallMdiLink(TMdiLink* link);

// True when the main window exists and its debug mode is on.
bool DebugMode();

// Brackets a series of window changes (a desktop load, a tiling, a round of
// synchronised scrolling) on the main window's counter; nests. Nothing
// without a main window.
void DesktopBeginUpdate();
void DesktopEndUpdate();
class ScopedDesktopUpdate {
 public:
  ScopedDesktopUpdate() { DesktopBeginUpdate(); }
  ~ScopedDesktopUpdate() { DesktopEndUpdate(); }
  ScopedDesktopUpdate(const ScopedDesktopUpdate&) = delete;
  ScopedDesktopUpdate& operator=(const ScopedDesktopUpdate&) = delete;
};

// Sets ReconfigureAtShutdown, so that shutdown deletes the catalogue files
// and the next start rebuilds them, and closes the main window when it
// exists and has finished starting (before that the flag alone is set and
// the start goes on).
void ForceReconfigureAndShutDown();
