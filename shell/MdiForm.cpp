#include "shell/MdiForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "bookkeeping/BkExecForm.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkSelect.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/Fonts.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageDialog.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/ShowText.h"
#include "core/StartupStatus.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/Parser.h"
#include "display/RichBox.h"
#include "display/RichBoxModel.h"
#include "display/SrchXref.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "editor/BasicEdCheck.h"
#include "editor/BasicEdGui.h"
#include "editor/EditCheck.h"
#include "editor/Spell.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVrsn.h"
#include "modules/DictLib.h"
#include "platform/MediaPlayer.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Seams.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowMessages.h"
#include "shell/CDOption.h"
#include "shell/Configur.h"
#include "shell/ConfigureUserSystem.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/FServer.h"
#include "shell/MainMenu.h"
#include "shell/MenuActions.h"
#include "shell/Multinst.h"
#include "shell/Opening.h"
#include "shell/Resource.h"
#include "shell/Setup4.h"
#include "shell/SetupReadMe.h"
#include "shell/StatusLine.h"
#include "shell/ToolBarArea.h"
#include "shell/WindowMenu.h"
#include "shell/Wine.h"
#include "study/BibleLndRtns.h"
#include "study/MultiMed.h"

namespace {

TMdiForm* theMainWindow = nullptr;

// CM_SetChildrenVisibleMsg's parameter when the main window was restored
// (after a desktop load it is 0).
constexpr Platform::MessageParam kChildrenVisibleAfterRestore = 1;

// A start without anybody at the screen (the run script's picture): the
// start-up dialogs take their defaults.
bool Unattended() {
  return Platform::CurrentProgramEnvironment().Setting(QStringLiteral("Unattended")).has_value();
}
TTextWindowFactory textWindowFactory;
TAudioInterrupt audioInterrupt;
TCloseGuard closeGuard;
std::function<void(TMdiForm&)> readyHook;
const TSeamDeclaration factorySeam("MdiForm.textWindowFactory", textWindowFactory, TSeamUse::TestsOnly);
// The start's ready reports, when a setting asks for them.
const TSeamDeclaration readySeam("MdiForm.readyHook", readyHook, TSeamUse::OnDemand);
const TSeamDeclaration interruptSeam("MdiForm.audioInterrupt", audioInterrupt);
const TSeamDeclaration audioGuardSeam("MdiForm.closeGuard audioActive", closeGuard.audioActive);
const TSeamDeclaration editorGuardSeam("MdiForm.closeGuard editorOpen", closeGuard.editorOpen);
const TSeamDeclaration editorFrontSeam("MdiForm.closeGuard bringEditorToFront",
                                       closeGuard.bringEditorToFront);
const TSeamDeclaration editorCloseSeam("MdiForm.closeGuard closeEditors", closeGuard.closeEditors);

// The help topic of a failed install.
constexpr uint8_t kHelpInstallFailure = 51;

// Bits a pixel of the screen the program shows on.
int ColourDepth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->depth() : 32;
}

// The close timer after a damaged message file.
constexpr int kBringToFrontInterval = 1000;
constexpr int kBringToFrontChildInterval = 100;

// The maker's web address shown in the status area.
const QString kWebAddress = QStringLiteral("www.lumverabible.org");

}  // namespace

// A name the catalogue does not know was read as -1.
bool RecordModulesInstalled(const TDesktopWindowRecord& record) {
  switch (record.formId) {
    case ctXRF:
    case ctSCH:
    case ctVSN:
      return record.notePtr != -1 && record.versionId != -1;
    case ctNTS:
      return record.notePtr != -1;
    default:
      return true;
  }
}

TMdiForm* MdiFormWindow() {
  return theMainWindow;
}

void SetTextWindowFactory(TTextWindowFactory factory) {
  textWindowFactory = std::move(factory);
}

bool MakeTextWindow(const TDesktopWindowRecord& record, TMdiChild** made) {
  if (made != nullptr) *made = nullptr;
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr) return false;
  if (textWindowFactory) return textWindowFactory(*main, record);
  // A desktop may name a module that is not installed (any more): that
  // window is not made, and the rest of the desktop loads.
  if (!RecordModulesInstalled(record)) return false;
  const QRect bounds(ScaleFormLeft(record.left), ChildFormTopInternal(record.top),
                     ScaleFormWidth(record.width), record.height);
  // The window is placed against the main window where it is now; a later
  // move of the main window (its frame coming at start) takes it along.
  main->NoteOwnPlace();
  TMdiChild* window = MdiMake(main, record.formId, record.minimized ? wsMinimized : wsNormal, bounds,
                              record.noteType, record.notePtr);
  if (window == nullptr) return false;
  window->ChildDisplayFlags = record.displayFlags;
  window->XrefVerseNo = record.xrefVerseNo;
  window->TSKXrefs = record.tskXrefs;
  window->NoteStack = record.noteStack;
  for (TState& entry : window->NoteStack) entry.CreatedFromDictionary = false;
  window->OwnMaximize.WindowMaximized = record.windowMaximized;
  window->ShowHint = record.showHint;
  // The bounds to return to from the window's own maximise stay inside the
  // child area.
  const QRect area = GetWindowChildSize();
  window->OwnMaximize.NormalTop = record.normalTop;
  window->OwnMaximize.NormalLeft = record.normalLeft;
  window->OwnMaximize.NormalHeight = record.normalTop + record.normalHeight > area.height()
                                         ? area.height() - record.normalTop
                                         : record.normalHeight;
  window->OwnMaximize.NormalWidth = record.normalLeft + record.normalWidth > area.width()
                                        ? area.width() - record.normalLeft
                                        : record.normalWidth;
  window->ChildWordWrap = record.childWordWrap;
  window->SearchPtr = record.searchPtr;
  window->LockedWindow = record.lockedWindow;
  window->DebugFlg = false;
  window->ChildFontSize = record.childFontSize;
  window->VerseListTitle = record.verseListTitle;
  main->FVerseListTitle = record.verseListTitle;
  window->SearchText = record.searchText;
  if (!window->FormInit(record.formId, record.noteLang, record.noteType, record.notePtr, record.noteNmbr,
                        record.noteTypeImage, record.notePtrImage, record.versionId, record.altVersionIds,
                        record.verseList, record.noteLine, record.noteChar, false, record.paragraphMode,
                        QString())) {
    if (!window->Closed) window->close();
    return false;
  }
  if (window->Closed) return true;
  // A picture window fits itself to its picture in the middle of the area
  // as it opens; from a desktop it comes back where the reader left it. (It
  // is placed again outright: while hidden it still reads as placed where
  // it was made.)
  if (record.formId == ctIMG) {
    QRect place = bounds;
    AdjustDimensions(place);
    SysSetWindowRect(ChildFrame(window), place);
  }
  window->SetSyncScrolling(record.syncScroll);
  window->SyncExcluded = !record.syncScroll;
  if (record.formId == ctNTS && window->MWPBox != nullptr && record.vertPosn > 0) {
    window->MWPBox->SetScrollBarPosition(record.vertPosn);
  }
  // A list of verses opens at its first entry: the entry the reader had
  // reached comes back.
  if ((record.formId == ctSCH || record.formId == ctXRF) && record.noteNmbr != window->NoteNmbr) {
    const int32_t index = VerseNoToVerseIndex(*window, record.noteNmbr);
    if (index >= 1) SrchXref_ReloadAroundIndex(*window, index);
  }
  // Back at the place it was saved at is no move of the reader's: the
  // window's report of that place must not pull the other windows there.
  if (window->FormId <= ctVSN) window->LastSyncIndex = window->SrchIndexPtr;
  if (made != nullptr) *made = window;
  return true;
}

TDesktopWindowRecord RecordOfWindow(const TMdiChild& window) {
  TDesktopWindowRecord r;
  r.formId = window.FormId;
  r.noteLang = window.NoteLang;
  r.noteType = window.NoteType;
  r.notePtr = window.NotePtr;
  r.noteNmbr = window.NoteNmbr;
  r.noteLine = window.NoteLine;
  r.noteChar = window.NoteChar;
  r.versionId = window.VersionId;
  r.altVersionIds = window.AltVersionId;
  r.noteTypeImage = window.NoteTypeImage;
  r.notePtrImage = window.NotePtrImage;
  r.displayFlags = window.ChildDisplayFlags;
  r.showHint = window.ShowHint;
  r.childWordWrap = window.ChildWordWrap;
  r.debug = window.DebugFlg;
  // A window that is off only because it was opened while synchronising was
  // off comes back as one that follows; the reader's own exclusion stays.
  r.syncScroll = window.GetSyncScrolling() || !window.SyncExcluded;
  if (window.FormId == ctNTS && window.MWPBox != nullptr) r.vertPosn = window.MWPBox->GetScrollBarPosition();
  r.minimized = window.isMinimized();
  r.windowMaximized = window.OwnMaximize.WindowMaximized;
  r.childFontSize = window.ChildFontSize;
  // The bounds as the window registry places a window: with its frame.
  const QRect bounds = ChildBounds(const_cast<TMdiChild*>(&window));
  r.top = ChildFormTopExternal(bounds.top());
  r.left = UnScaleFormLeft(bounds.left());
  r.height = bounds.height();
  r.width = UnScaleFormWidth(bounds.width());
  r.normalTop = window.OwnMaximize.NormalTop;
  r.normalLeft = window.OwnMaximize.NormalLeft;
  r.normalHeight = window.OwnMaximize.NormalHeight;
  r.normalWidth = window.OwnMaximize.NormalWidth;
  r.callerForm = CallerFormToId(window.CallerForm.data());
  r.lockedWindow = window.LockedWindow;
  const QAction* paragraphMode = window.PopMenuItems[PopMenuParagraphMode];
  r.paragraphMode = paragraphMode != nullptr && paragraphMode->isChecked();
  r.tskXrefs = window.TSKXrefs;
  r.verseListTitle = window.VerseListTitle;
  r.verseList = window.VerseList;
  r.searchPtr = window.SearchPtr;
  r.searchText = window.SearchText;
  r.xrefVerseNo = window.XrefVerseNo;
  r.noteStack = window.NoteStack;
  return r;
}

void SetAudioInterrupt(TAudioInterrupt interrupt) {
  audioInterrupt = std::move(interrupt);
}

bool StopReadingAloud(const QString& caller) {
  // The text windows' own interrupt asks every window to stop and logs who
  // stopped a reading; the answer here is whether one was going on, so that
  // the key that stopped it is taken and any other key goes on.
  bool reading = false;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) reading = reading || window->Audio.ReadingAloud;
  (void)SetAudioInterruptFlg(caller);
  return reading;
}

void SetCloseGuard(TCloseGuard guard) {
  closeGuard = std::move(guard);
}

void SetMainWindowReadyHook(std::function<void(TMdiForm&)> hook) {
  readyHook = std::move(hook);
}

int FormResizeValue(int value, int limit) {
  return value < 0 || value > limit ? limit : value;
}

// ---- Creation ------------------------------------------------------------------------

TMdiForm::TMdiForm(QWidget* parent, bool start) : QMainWindow(parent) {
  theMainWindow = this;
  TMdiLink::window = this;
  messageWindow = this;
  setObjectName(QStringLiteral("MdiForm"));
  // The reader works in the text windows, which are windows of their own;
  // the tool bar's tips still show while one of them is the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The window may show while the start works (the configuration dialog
  // and the progress come first): it carries the program's caption from
  // the start.
  setWindowTitle(MainWindowCaption());

  // The MDI choice must be known before anything else is built. The Mac
  // edition of the compatibility layer places only MDI children well.
  LoadUserConfiguration();
  if (IsWineEmulatorForMac()) LegacyMdiApplication = true;
  SetWindowModeProvider(
      []() { return LegacyMdiApplication ? QStringLiteral(" (Mdi)") : QStringLiteral(" (non-MDI)"); });
  // The screen as support people need it: the work area, the font scaling
  // (the standard OK button is 75 pixels wide) and this window's place.
  SetScreenCharacteristicsProvider([this]() {
    return WindowToStr(ScreenWindow()) + QStringLiteral(" FS=") + QString::number(OkButtonWidth * 100 / 75) +
           QStringLiteral("% (T=") + QString::number(y()) + QStringLiteral(", L=") + QString::number(x()) +
           QStringLiteral(", W=") + QString::number(width()) + QStringLiteral(", H=") +
           QString::number(height()) + QLatin1Char(')');
  });

  // A module built while the workstation runs rebuilds the system dictionary
  // and library at once; during the start and a desktop load it waits.
  SetMainWindowShowsTextWindows(
      [this]() { return FStarted && FShowChildren && !IsDesktopLoading() && !isMinimized(); });
  SetFloatingWordLookupChecked([this]() { return FFloatingWordLookup; });
  // The note checker follows the English grammar preference; the editors
  // get its Check command.
  CheckHooks().englishGrammarCheck = [this]() { return FEditor.FEditorEnglishGrammarCheck; };
  SystemToolsHooks().englishGrammarPreferred = [this]() {
    return FVerseStyle == 0 && FEditor.FEditorEnglishGrammarCheck;
  };
  InstallEditorCheckCommands();
  // The text windows answer the engine and the dialogs, and a tool run
  // closes them first.
  InitialMdiCTL();
  SystemToolsHooks().closeTextWindows = MdiCloseAll;

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) AppOnActivate();
    if (state == Qt::ApplicationInactive) AppOnDeActivate();
  });

  QFont font = QApplication::font();
  font.setFamily(DefaultSystemVariableFont(0));
  QApplication::setFont(font);
  setFont(font);

  client_ = new QWidget(this);
  setCentralWidget(client_);
  SetFormColour(client_);
  toolBarArea_ = new QWidget(client_);
  toolBarArea_->setObjectName(QStringLiteral("ToolBarArea"));
  statusArea_ = new QWidget(client_);
  statusArea_->setObjectName(QStringLiteral("StatusArea"));
  statusLine_ = new TStaticText(statusArea_);
  statusLine_->setObjectName(QStringLiteral("StatusLine"));
  statusLine_->setAlignment(Qt::AlignCenter);
  webSite_ = new TStaticText(statusArea_);
  webSite_->setObjectName(QStringLiteral("WebSite"));
  webSite_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusArea_->hide();
  // In MDI mode the text windows live in an area between the tool bar and
  // the status line; otherwise they are top-level windows owned by this one.
  if (LegacyMdiApplication) {
    mdiArea_ = new QMdiArea(client_);
    mdiArea_->setObjectName(QStringLiteral("MdiClientArea"));
  }
  SetMdiApplication(LegacyMdiApplication, mdiArea_);

  mainMenu_ = new TMainMenu(menuBar(), [this](const QString& name) { RunMenuCommand(*this, name); });
  windowMenu_ = new TWindowMenu(mainMenu_->Menu(QStringLiteral("mnuWindow")),
                                [this](QWidget* target) { WindowListClick(target); });
  SetSyncScrolling(FSyncScrolling);
  SetNewWindowFlg(FOpenNewWindow);

  toolBar_ = new TToolBarArea(*this, toolBarArea_);
  resources_ = new TResources(*this, client_);
  qApp->installEventFilter(this);

  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &QWidget::close);
  bringToFrontTimer_ = new QTimer(this);
  connect(bringToFrontTimer_, &QTimer::timeout, this, [this]() { BringToFrontRtn(bringToFrontTimer_); });
  bringToFrontTimer_->start(kBringToFrontInterval);
  bringToFrontChildTimer_ = new QTimer(this);
  bringToFrontChildTimer_->setInterval(kBringToFrontChildInterval);

  // The work area of the screen, frame included.
  const QRect area(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  FMaximize.FRestoreLeft = area.left();
  FMaximize.FRestoreTop = area.top();
  FMaximize.FRestoreWidth = area.width();
  FMaximize.FRestoreHeight = area.height();
  SysSetWindowRect(this, area);

  InstallMdiLink(this);
  SetAudioInterrupt(StopReadingAloud);
  InstallStartupWindow(this);
  InstallShutdownWindow(this);
  SetMultiInstanceHandler([this]() { SignalMultiInstance(); });

  // On the compatibility branches phase 2 runs from the first show; on the
  // others the window stays empty until the posted message starts it.
  if (!start) return;
  startOnShow_ = startedOnShow_ = IsWine();
  if (!startOnShow_) (void)SysPostMessage(this, ::CM_InitializationMsg, 0, 0);
}

TMdiForm::~TMdiForm() {
  SetMultiInstanceHandler(nullptr);
  InstallShutdownWindow(nullptr);
  InstallStartupWindow(nullptr);
  if (MdiForm() == this) InstallMdiLink(nullptr);
  if (theMainWindow == this) {
    theMainWindow = nullptr;
    FinalMdiCTL();
    ForgetUnopenedWindowRecords();
    SystemToolsHooks().closeTextWindows = {};
    SetAudioInterrupt(nullptr);
    SetScreenCharacteristicsProvider(nullptr);
    SetWindowModeProvider(nullptr);
    SetMainWindowShowsTextWindows(nullptr);
    SetFloatingWordLookupChecked(nullptr);
    CheckHooks().englishGrammarCheck = {};
    SystemToolsHooks().englishGrammarPreferred = {};
    RemoveEditorCheckCommands();
    SetMdiApplication(false, nullptr);
  }
}

// ---- Layout ---------------------------------------------------------------------------

void TMdiForm::FormResize() {
  if (!FLayoutReady) return;
  const int clientWidth = client_->width();
  const int barHeight = toolBar_->Layout(clientWidth);
  const int statusHeight = FShowStatusLine ? 21 : 0;
  statusArea_->setVisible(FShowStatusLine);
  statusArea_->setGeometry(0, client_->height() - statusHeight, clientWidth, statusHeight);
  statusLine_->setGeometry(0, 0, clientWidth, statusHeight);
  webSite_->setGeometry(clientWidth - 159, 0, 159, statusHeight);
  // The Quick Study panel follows the area; the windows go right of it.
  resources_->TrackParentForm();
  if (mdiArea_ != nullptr) {
    const int panel = QuickStudyWidth();
    mdiArea_->setGeometry(panel, barHeight, std::max(0, clientWidth - panel),
                          std::max(0, client_->height() - barHeight - statusHeight));
  }
  FMaximize.FMaximized = false;
  if (FStarted) {
    if (width() != FReferenceWidth || height() != FReferenceHeight) {
      if (FReferenceWidth > 0 && FReferenceHeight > 0) {
        FEditor.FEditorWidth =
            width() * FormResizeValue(FEditor.FEditorWidth, FReferenceWidth) / FReferenceWidth;
        FTileSizes.FQelStyleWidth =
            width() * FormResizeValue(FTileSizes.FQelStyleWidth, FReferenceWidth) / FReferenceWidth;
        FTileSizes.FQelStyleNoteWidth =
            width() * FormResizeValue(FTileSizes.FQelStyleNoteWidth, FReferenceWidth) / FReferenceWidth;
        FEditor.FEditorHeight =
            height() * FormResizeValue(FEditor.FEditorHeight, FReferenceHeight) / FReferenceHeight;
        FTileSizes.FQelStyleHeight =
            height() * FormResizeValue(FTileSizes.FQelStyleHeight, FReferenceHeight) / FReferenceHeight;
      }
      FReferenceWidth = width();
      FReferenceHeight = height();
    }
  }
  statusLine_->update();
}

void TMdiForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
  if (IsReaderResize(*event)) RetileAfterReaderResize();
}

bool TMdiForm::IsReaderResize(const QResizeEvent& event) const {
  // The window system's own events are the reader's; the program sizes the
  // window through setGeometry, whose event is not spontaneous. A size the
  // window manager gives a placement that waits for its frame is the
  // program's too.
  if (!event.spontaneous() || event.size() == event.oldSize()) return false;
  return FReady && FStarted && !inStart_ && !IsDesktopLoading() && !isMinimized() &&
         !SysWindowPlacementPending(this);
}

void TMdiForm::RetileAfterReaderResize() {
  if (retilePending_) return;
  retilePending_ = true;
  // Later: the window system takes no new bounds for the text windows
  // inside the main window's own resize. A load begun meanwhile places them
  // itself.
  QMetaObject::invokeMethod(
      this,
      [this] {
        retilePending_ = false;
        if (FReady && !IsDesktopLoading() && !isMinimized()) TileWindow();
      },
      Qt::QueuedConnection);
}

void TMdiForm::TileTemplateWindowsWhenPlaced() {
  templateTilePending_ = true;
  TileTemplateWindowsIfPlaced();
}

void TMdiForm::TileTemplateWindowsIfPlaced() {
  // The end of the start asks again.
  if (!templateTilePending_ || shutDown_ || !FReady || IsDesktopLoading()) return;
  // Tiled before the window manager has framed the main window, the
  // windows would keep the area of the unframed window: its frame's resize
  // is the program's own and tiles nothing.
  if (SysWindowPlacementPending(this)) {
    QTimer::singleShot(50, this, [this] { TileTemplateWindowsIfPlaced(); });
    return;
  }
  templateTilePending_ = false;
  if (isMinimized()) return;
  // The template keeps no band height: the passage window's height, as the
  // template's was fitted to this screen, becomes it, and only its width
  // changes.
  const QRect area = GetWindowChildSize();
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (FTilingMode == 8 && FTileSizes.FDefaultHeight == 0 && GetChild(cursor, window)) {
    const int height = ChildBounds(window).height();
    if (window->FormId <= ctVSN && window->WindowStateIsNormal() && height < area.height())
      FTileSizes.FDefaultHeight = height;
  }
  TileWindow();
}

QRect TMdiForm::ChildArea() const {
  // MDI children are placed in the area's own coordinates; the tiling
  // takes the size and puts the origin at 0, 0.
  if (mdiArea_ != nullptr) {
    const QWidget* viewport = mdiArea_->viewport();
    return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
  }
  // The tiling keeps a margin of 5 pixels above the status line.
  constexpr int kHeightAdjustment = 5;
  const QRect area = ResourceArea();
  const int panel = QuickStudyWidth();
  return QRect(client_->mapToGlobal(area.topLeft() + QPoint(panel, 0)),
               QSize(std::max(0, area.width() - panel), std::max(0, area.height() - kHeightAdjustment)));
}

QRect TMdiForm::ResourceArea() const {
  const int bar = FShowToolBar ? toolBarArea_->height() : 0;
  const int status = FShowStatusLine ? statusArea_->height() : 0;
  return QRect(0, bar, client_->width(), std::max(0, client_->height() - bar - status));
}

int TMdiForm::ToolBarAndStatusLineHeight() const {
  return (FShowToolBar ? toolBarArea_->height() : 0) + (FShowStatusLine ? statusArea_->height() : 0);
}

int TMdiForm::QuickStudyWidth() const {
  // The panel's own state, not whether it shows yet: a desktop loads before
  // the panel is shown (at start and while a load holds the window back),
  // and its windows must be placed beside the panel they were saved with.
  return resources_ != nullptr ? resources_->LaidOutWidth() : 0;
}

void TMdiForm::ActivateResourcePanel() {
  resources_->ActivateResourcePanel();
}

int TMdiForm::ClientWidth() const {
  return client_->width();
}

void TMdiForm::MoveOwnedWindows(int dy, int dx) {
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || !widget->isWindow()) continue;
    // Dialogs stay where they were shown; text windows (dialogs by their
    // base) move along, also while a start or a load still holds them back.
    const bool textWindow = widget->property("qelTextWindow").toBool();
    if (!widget->isVisible() && !textWindow) continue;
    if (qobject_cast<QDialog*>(widget) != nullptr && !textWindow) continue;
    // Through the frame-aware placement: a window the window manager has
    // not framed yet still ends where it should.
    SysSetWindowRect(widget, SysGetWindowRect(widget).translated(dx, dy));
  }
}

void TMdiForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (LegacyMdiApplication || !FReady) return;
  if (isMinimized() || isMaximized()) return;
  FollowOwnPlace(true);
}

void TMdiForm::FollowOwnPlace(bool acrossToo) {
  // A desktop keeps a text window's top below the tool bar and its left as
  // it was on the screen. When the window manager frames the main window
  // after the start placed them, the client area moves down by the title
  // bar and the windows move with it; it moves right by the frame's border
  // too, but the window itself stays where it was, and so do they: followed
  // by the client's left, every start left them a border further right.
  // A move of the main window moves both alike, and they go along.
  const int top = geometry().top();
  const int left = SysGetWindowRect(this).left();
  if (top == FLastTop && left == FLastLeft) return;
  MoveOwnedWindows(top - FLastTop, acrossToo ? left - FLastLeft : 0);
  FLastTop = top;
  FLastLeft = left;
}

void TMdiForm::NoteOwnPlace() {
  FLastTop = geometry().top();
  FLastLeft = SysGetWindowRect(this).left();
}

void TMdiForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Minimising hides the editors and the text windows with the main window;
  // restoring shows them again where they were.
  const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
  if (isMinimized()) {
    BasicEditorMinimizeRestore(false);
    // Text windows are dialogs by their base: the registry hides them.
    (void)SetChildrenVisible(false);
    for (QObject* child : children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget != nullptr && widget->isWindow() && qobject_cast<QDialog*>(widget) == nullptr)
        widget->hide();
    }
  } else if (wasMinimized) {
    // Once this window has its place again; the editors come back over the
    // text windows and the reader goes on where the keys were.
    (void)SysPostMessage(this, CM_SetChildrenVisibleMsg, kChildrenVisibleAfterRestore, 0);
  }
  NoteOwnPlace();
}

// ---- Messages --------------------------------------------------------------------------

bool TMdiForm::ShutDownWaitsForALoop() {
  // A modal window's loop or a pop-up menu's is still on the stack (a
  // request from outside found a dialog, a message box or a menu open): the
  // code that opened it goes on once it returns, so the shutdown must not
  // run under it. The innermost one is cancelled and the request comes
  // back until every such loop has returned. A window still there after
  // its cancel (a dialog busy with its work refuses it, or asks a question
  // that keeps it) is hidden, which ends its loop all the same.
  // A long operation that lets events run (a search, a compile, a print)
  // is on the stack as well: it goes on with the engine and its files once
  // this request returns, so the shutdown waits for it without a limit, as
  // its work comes to an end. The start is the exception: its close is
  // noted at once (closeEvent), so that it stops short of Ready.
  const bool operationRunning = LongOperationPumping() && !inStart_;
  QWidget* popup = QApplication::activePopupWidget();
  QWidget* modal = QApplication::activeModalWidget();
  if (!operationRunning && popup == nullptr && modal == nullptr && !IsModalForm()) {
    shutDownDeferrals_ = 0;
    cancelledModals_.clear();
    return false;
  }
  // At most this often: a loop that never returns does not keep the
  // program from ending.
  constexpr int kShutDownDeferralsMax = 200;
  if (!operationRunning && ++shutDownDeferrals_ > kShutDownDeferralsMax) {
    StartupLog(QStringLiteral("Shutdown: a modal window did not return; the program ends under it"));
    return false;
  }
  if (popup != nullptr) {
    popup->close();
  } else if (modal != nullptr &&
             std::find(cancelledModals_.begin(), cancelledModals_.end(), modal) != cancelledModals_.end()) {
    modal->hide();
  } else if (modal != nullptr) {
    cancelledModals_.emplace_back(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
  return true;
}

bool TMdiForm::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  const QEvent::Type type = event->type();
  if (type == Platform::MessageEventType(::CM_InitializationMsg)) {
    CM_InitializationMsg();
    return true;
  }
  if (type == Platform::MessageEventType(CM_ShutDownMsg)) {
    if (ShutDownWaitsForALoop()) {
      AskToShutDownAgain();
      return true;
    }
    close();
    return true;
  }
  if (type == Platform::MessageEventType(CM_SetChildrenVisibleMsg)) {
    // Windows placed while this window was still taking its place (its
    // frame comes from the window manager) are fitted into their area first.
    int32_t cursor = 0;
    TMdiChild* child = nullptr;
    while (GetChild(cursor, child)) {
      if (child->WindowStateIsNormal()) AdjustFormDimensions(child);
    }
    (void)SetChildrenVisible(true);
    if (static_cast<Platform::MessageEvent*>(event)->wParam == kChildrenVisibleAfterRestore) {
      BasicEditorMinimizeRestore(true);
      BringFormToFront(0, true);
    }
    return true;
  }
  // The reopen requests run the command that opens their dialog again.
  if (type == Platform::MessageEventType(CM_ExecuteDictionaryMsg)) {
    RunCommand(QStringLiteral("ViewDictionary"));
    return true;
  }
  if (type == Platform::MessageEventType(CM_ExecuteBackupMsg)) {
    RunCommand(QStringLiteral("ToolsDirectoryBackup"));
    return true;
  }
  if (type == Platform::MessageEventType(CM_ExecuteVerseListMsg)) {
    RunCommand(QStringLiteral("EditVerseList"));
    return true;
  }
  // The editor the Process Books dialog gave way to has closed: the dialog
  // comes back for the same client.
  if (type == Platform::MessageEventType(CM_ExecuteAccountingMsg)) {
    if (BookkeepingEnabled && BooksCtl) (void)ShowForm(new TBooksProcess(this));
    return true;
  }
  return handled;
}

void TMdiForm::AskToShutDownAgain() {
  constexpr int kShutDownDeferralMs = 25;
  QTimer::singleShot(kShutDownDeferralMs, this,
                     [this]() { (void)SysPostMessage(this, CM_ShutDownMsg, 0, 0); });
}

void TMdiForm::StopBringToFrontTimer() {
  bringToFrontTimer_->stop();
}

void TMdiForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!startOnShow_) return;
  startOnShow_ = false;
  // Run from the event loop rather than inside the show, so that the window
  // is on the screen while phase 2 works.
  QTimer::singleShot(0, this, [this]() { FormShowRtn(); });
}

bool TMdiForm::eventFilter(QObject* watched, QEvent* event) {
  // The main window sees the keys of its own controls first (the tool bar,
  // the panels); the dialogs and text windows have their own handlers.
  // A press of the left button on the main window's own controls stops
  // reading aloud.
  if (event->type() == QEvent::MouseButtonPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && audioInterrupt) {
      (void)audioInterrupt(QStringLiteral("TMdiForm.FormMouseDown"));
    }
  }
  // The mouse on the main window's own area closes the hover pop-ups (a
  // hover still waiting is left to the next move).
  if (event->type() == QEvent::Enter) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this && IsFloatingWindow()) HideAllFloatingWindows();
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key a control leaves goes on to its parents; it is looked at once,
    // where it arrives: at the control with the focus.
    QWidget* focus = QApplication::focusWidget();
    if (widget != nullptr && widget->window() == this &&
        (widget == focus || (focus == nullptr && widget == this))) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = VirtualKeyOf(keyEvent->key());
      if (key != 0) {
        FormKeyDown(key, ShiftStateOf(keyEvent->modifiers()));
        if (key == 0) return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMdiForm::FormKeyDown(int& key, int shiftState) {
  constexpr int kF1 = 112;
  constexpr int kCtrl = 4;
  if (shiftState == 0) {
    // A plain key stops reading aloud; it is taken only when a reading
    // really stopped, so that it still reaches the control otherwise.
    if (audioInterrupt && audioInterrupt(QStringLiteral("TMdiForm.FormKeyDown"))) key = 0;
    return;
  }
  // Ctrl+F1 runs the first button; the keys of hypertext buttons from the
  // thirteenth on work here too (the others are menu short cuts).
  if (shiftState == kCtrl && key == kF1) {
    toolBar_->Button(0)->click();
    key = 0;
    return;
  }
  const TShortCut pressed = static_cast<TShortCut>(
      key | (shiftState & 1 ? scShift : 0) | (shiftState & 4 ? scCtrl : 0) | (shiftState & 2 ? scAlt : 0));
  for (int index = 12; index < static_cast<int>(FButtons.size()); ++index) {
    if (FButtons[static_cast<size_t>(index)].shortCut != pressed) continue;
    if (FButtons[static_cast<size_t>(index)].command == miHypertext) {
      toolBar_->FXClick(index);
      key = 0;
    }
    return;
  }
}

// ---- Window menu -----------------------------------------------------------------------

void TMdiForm::SetNewWindowFlg(bool on) {
  FOpenNewWindow = on;
  windowMenu_->OpenNewWindowItem()->setEnabled(true);
  windowMenu_->OpenNewWindowItem()->setChecked(on);
}

void TMdiForm::SetSyncScrolling(bool on) {
  FSyncScrolling = on;
  windowMenu_->SynchroniseScrollingItem()->setChecked(on);
}

void TMdiForm::RunCommand(const QString& itemName) {
  RunMenuCommand(*this, itemName);
}

bool TMdiForm::ResourcesHide() {
  return resources_->ResourcesHide();
}

void TMdiForm::StatusUpDt() {
  TStatusModules modules;
  if (BibleCtl) {
    modules.bible = BibleCtl->Name(VSN, DefaultVersion);
    modules.notes = BibleCtl->Name(NTS, BibleCtl->GetModuleDefault(NTS));
    modules.topics = BibleCtl->Name(TPC, BibleCtl->GetModuleDefault(TPC));
    modules.greek = BibleCtl->Name(GRK, BibleCtl->GetModuleDefault(GRK));
    modules.hebrew = BibleCtl->Name(HEB, BibleCtl->GetModuleDefault(HEB));
  }
  mainMenu_->Item(QStringLiteral("OptionsStrongs"))->setChecked(DisplayFlags & dfStrongs);
  mainMenu_->Item(QStringLiteral("OptionsFootNotes"))->setChecked(DisplayFlags & dfFootnotes);
  mainMenu_->Item(QStringLiteral("OptionsVariants"))->setChecked(DisplayFlags & dfVariants);
  SetCaptionForLabel(statusLine_, StatusLineText(modules, FSyncScrolling, FDesktopTitle));
  statusLine_->update();
}

void TMdiForm::WindowListAdd(QWidget* window, const QString& caption) {
  windowMenu_->Add(window, caption);
}

void TMdiForm::WindowListDelete(QWidget* window) {
  windowMenu_->Delete(window);
}

void TMdiForm::WindowListUpdate(QWidget* window, const QString& caption) {
  windowMenu_->Update(window, caption);
}

void TMdiForm::WindowListClick(QWidget* window) {
  auto* child = dynamic_cast<TMdiChild*>(window);
  if (child == nullptr || child->Closed) return;
  QWidget* frame = ChildFrame(child);
  if (frame->isMinimized()) frame->showNormal();
  // The chosen window comes to the front and takes the keyboard.
  frame->raise();
  frame->activateWindow();
  if (child->MWPBox != nullptr) child->MWPBox->setFocus();
  SetChildActive(child, QStringLiteral("MdiForm.WindowListClick"));
}

void TMdiForm::EditCopyClick() {
  TMdiChild* window = GetActiveChild();
  if (window == nullptr || window->MWPBox == nullptr || !window->MWPBox->IsTextBoxLoaded()) return;
  if (FCopyRTFMode) {
    window->MWPBox->CopyToClipboardTextAndRTF();
  } else {
    window->MWPBox->CopyToClipboard();
  }
  window->MWPBox->SetSelLength(0);
}

void TMdiForm::SetFocusOnMainMenuBar() {
  // Alt alone comes from a text window, a window of its own: the focus
  // reaches the bar only once the main window is the active one. Inside a
  // dialog the keys stay where they are.
  if (QApplication::activeModalWidget() != nullptr) return;
  raise();
  activateWindow();
  if (FShowToolBar && toolBarArea_->isVisible())
    toolBarArea_->setFocus();
  else
    setFocus();
}

void TMdiForm::FocusResourcePanel() {
  // Ctrl+F6 comes from a text window; inside a dialog the keys stay there.
  if (QApplication::activeModalWidget() != nullptr || resources_ == nullptr) return;
  resources_->TakeTheKeys();
}

bool TMdiForm::OpenMainMenu(QChar letter) {
  for (QAction* title : menuBar()->actions()) {
    if (!title->isVisible() || !title->isEnabled() || title->menu() == nullptr) continue;
    const QString text = title->text();
    const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    if (amp < 0 || text.at(amp + 1).toUpper() != letter.toUpper()) continue;
    menuBar()->setActiveAction(title);
    // The menu bar opens a menu from outside as a click does, with no item
    // chosen, and the reader's Enter would be spent on choosing the first
    // one; its own access keys choose that item at once. Down chooses it as
    // they do: a sub-menu item is chosen without its sub-menu opening.
    if (title->menu()->isVisible() && title->menu()->activeAction() == nullptr) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QCoreApplication::sendEvent(title->menu(), &down);
    }
    return true;
  }
  return false;
}

void TMdiForm::ViewDictionary(uint8_t noteType, int32_t notePtr, int32_t noteNmbr, int mode) {
  FDictionaryRequest = {noteType, notePtr, noteNmbr, mode};
  DoClick(0);
}

void TMdiForm::ModulesSelectionChanged(bool defaultBibleChanged) {
  if (Resources() != nullptr) Resources()->ResourcesRefresh();
  if (defaultBibleChanged) SetRng(DefaultVersion, QStringLiteral("ge - re"));
}

void TMdiForm::StartCloseTimer(int milliseconds) {
  TMdiLink::StartCloseTimer(milliseconds);
  timer_->start(milliseconds);
}

void TMdiForm::BringFormToFront(int /*callerCode*/, bool preferEditor) {
  if (!FReady) return;
  raise();
  activateWindow();
  // The reader goes on where the keys were: in the editor when it is asked
  // for and open, else in the active text window (one a dialog just
  // opened, say).
  if (preferEditor) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (FormType(window) == 1 && window->isVisible() && !window->isMinimized()) {
        window->raise();
        window->activateWindow();
        return;
      }
    }
  }
  // An editor the reader was in last gets the keys back (a box it raised has
  // closed over it); the main window would otherwise keep them.
  QWidget* newest = ActiveChild();
  if (FormType(newest) == 1 && newest->isVisible() && !newest->isMinimized()) {
    newest->raise();
    newest->activateWindow();
    return;
  }
  TMdiChild* child = GetActiveChild();
  if (child == nullptr || child->Closed || !child->isVisible() || ChildFrame(child)->isMinimized()) return;
  ChildBringToFront(child, QStringLiteral("MdiForm.BringFormToFront"));
  (void)SysBringWindowToTop(ChildFrame(child));
  if (child->MWPBox != nullptr) child->MWPBox->setFocus();
}

// ---- Single instance and queued modules -------------------------------------------------

void TMdiForm::SignalMultiInstance() {
  StartupLog(QStringLiteral("MultInst: Brought to the front by a later start"));
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  AutoLoadModules();
}

void TMdiForm::AppOnActivate() {
  // Back from another program through the main window, the reader goes on
  // in the text window used last; a text window or dialog the reader chose
  // keeps the keys.
  (void)SetWinColours(FSavedPalette);
  // Which window was chosen is known once the activation has settled.
  QTimer::singleShot(0, this, [this] {
    // An editor used last comes back to the front with its text.
    if (FReady && QApplication::activeWindow() == this && QApplication::activeModalWidget() == nullptr &&
        FormType(ActiveChild()) == 1 && closeGuard.bringEditorToFront) {
      closeGuard.bringEditorToFront();
      return;
    }
    TMdiChild* child = GetActiveChild();
    if (FReady && QApplication::activeWindow() == this && QApplication::activeModalWidget() == nullptr &&
        child != nullptr && !child->Closed && child->isVisible() && !ChildFrame(child)->isMinimized()) {
      ChildBringToFront(child, QStringLiteral("MdiForm.AppOnActivate"));
      (void)SysBringWindowToTop(ChildFrame(child));
      if (child->MWPBox != nullptr) child->MWPBox->setFocus();
    }
  });
  AutoLoadModules();
  (void)BringModalFormToFront();
}

void TMdiForm::AppOnDeActivate() {
  // Pop-ups do not stay above the program the reader went to.
  HideAllFloatingWindows();
  (void)GetWinColours(FSavedPalette, ColourDepth());
}

void TMdiForm::AutoLoadModules() {
  if (autoLoadChecked_ || !FStarted) return;
  if (!File_Exists(UDPath + QStringLiteral("AutoLoad.Lst"))) return;
  autoLoadChecked_ = true;
  (void)ErrMsgRtn(kWarningAddNewModules);
  close();
}

// ---- Phase 2 ----------------------------------------------------------------------------

void TMdiForm::SetStartValues() {
  FIconSize = 22;
  FReferenceWidth = width();
  FReferenceHeight = height();
  FEditor.FEditorRightMargin = 70;
  FEditor.FEditorShowRightMargin = false;
  // A desktop that names them replaces these; a first run has none.
  Opt.editorTabSize = 8;
  Opt.editorMaximumMemoLines = 200;
  FButtonCaptions[bcOK] = QStringLiteral("OK");
  FButtonCaptions[bcErrorCaption] = QStringLiteral("Error");
  FButtonCaptions[bcQueryCaption] = QStringLiteral("Confirm");
  FAutomaticPaste = true;
  AltVersions.clear();
  FLayoutReady = false;
  FWordWrap = true;
  FStandardMenuCaptions = 1;
  FShortBookNames = 3;
  SetBibleLandPath();
  FQuickStudyWidth = -client_->width() / 5;
  FToolBarRows = 2;
  FButtonsPerRow = 6;
  FShowHints = true;
  SetScreenReader(false);
  FShowToolBar = true;
  FTextWindowSequence = 0;
  FCopyRTFMode = true;
  FFloatingWordLookup = true;
  ReconfigureAtShutdown = false;
}

void TMdiForm::FormShowRtn() {
  // Closed before the event loop came round to the start: nothing to start.
  if (shutDown_) return;
  inStart_ = true;
  // Text windows made during the start wait hidden until the main window is
  // ready; the desktop's completion shows them.
  FShowChildren = false;
  FStartupAborted = false;
  (void)FileDelete(UDPath + QStringLiteral("AutoEdit.Lst"));
  FBookMarks.clear();
  FSearchDialog.FSearchModules.clear();
  FCustomCascadeLines.clear();
  FPrinter.FPrinterModules.clear();
  NtsInit();
  (void)GetWinColours(FSavedPalette, ColourDepth());
  SetStartValues();
  ApplyEarlyMenuRules(*this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  (void)mainMenu_->MenuInit(MenuCommandHasAction);

  const int result = PStartUp();
  QApplication::restoreOverrideCursor();
  const bool closeAsked = closeDeferred_;
  if (FConfigureCancelled || closeAsked) {
    inStart_ = false;
    close();
  } else if (result != kStartupOk) {
    inStart_ = false;
    FailurePath();
  } else {
    SuccessPath();
    inStart_ = false;
    if (closeDeferred_) close();
  }
}

void TMdiForm::FailurePath() {
  // The program closes after the box, which asks for a restart: a start
  // made while it shows waits for this one to end.
  MultInstEnding();
  if (!FStartupAborted) {
    TB_Help(kHelpInstallFailure);
    (void)MessageBox(
        QStringLiteral("FormShow: Initialisation failed; Restart Program <") + HDPath + QStringLiteral(">"),
        mtError, 0, FButtonCaptions[bcErrorCaption]);
    StartupLog(QStringLiteral("Initialisation Failed; Restart Program"));
  }
  if (BibleCtl) {
    BibleWinLog(UDPath + QStringLiteral("BibleCtl File"));
    if (!IsDebugMode()) {
      BibleCtl->DeleteControlFile();
      DeleteBibleCtlFiles(UDPath);
    }
  }
  for (const char* key :
       {"ScanForAudioCD", "ScanForQelCD", "RebuildSystemLibrary", "RebuildSystemDictionary"}) {
    IniRegistryWrite(QLatin1String(key), QStringLiteral("1"));
  }
  close();
}

void TMdiForm::SuccessPath() {
  ApplyStartMenuRules(*this);
  // Without its captions the menu cannot be shown: the program is closing.
  if (!mainMenu_->MenuTitleLoad()) return;
  InitaliseParsingsCodes();
  CreateAnnotatedTextControlSet();
  FTilingMode = 7;
  NtsInit();
  FLayoutReady = true;
  SetSyncScrolling(false);
  TRichBoxModel::SetFocusEnabled(true);
  DefaultFontNames.fill(QString());
  DefaultFontNames[0] = Opt.fontName;
  DefaultFontNames[4] = GreekFont();
  DefaultFontNames[5] = HebrewFont();
  DefaultFontNames[11] = QStringLiteral("BrowalliaUPC");
  TileQELStyleInitial();
  FormResize();

  // The default Bible: the language's own, else the first Bible installed.
  // One that cannot be opened (a file damaged or missing) is named, and the
  // workstation starts with the next Bible that opens.
  std::vector<int32_t> candidates;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!LanguageDefaultVersion.isEmpty() && BibleCtl->FindActiveModule(LanguageDefaultVersion) &&
        BibleCtl->GetModuleNoteType() == VSN) {
      candidates.push_back(BibleCtl->GetModuleNotePtr());
    }
    for (int32_t n = 0; BibleCtl->FindModuleType(VSN, n); ++n) {
      if (BibleCtl->GetModuleCode() == mcBible &&
          std::find(candidates.begin(), candidates.end(), n) == candidates.end())
        candidates.push_back(n);
    }
  }
  // Without an engine to select with, a Bible in the catalogue is enough.
  TEngineSelection* engine = EngineSelection();
  DefaultVersion = -1;
  QStringList unopened;
  for (const int32_t candidate : candidates) {
    DefaultVersion = candidate;
    if (engine == nullptr || engine->SetMdsPtr(VSN, candidate, DisplayFlags, -50)) break;
    unopened << (BibleCtl ? BibleCtl->Name(VSN, candidate) : QString()) + QStringLiteral(": ") +
                    ModuleOpenFailure();
    DefaultVersion = -1;
  }
  const bool selected = DefaultVersion >= 0;
  if (selected && !unopened.isEmpty()) {
    SignalContinue(QStringLiteral("These Bibles cannot be opened, the workstation starts without them: ") +
                   unopened.join(QStringLiteral("; ")));
  }
  if (!selected) {
    MultInstEnding();
    // A damaged or incomplete default Bible is named; the message's own
    // text covers a Bible that is not there at all.
    (void)ErrMsgRtn(kErrorInsertCDRestartProgram,
                    unopened.isEmpty() ? QString() : unopened.join(QStringLiteral("; ")));
    if (BibleCtl) BibleCtl->DeleteControlFile();
    IniRegistryWrite(QStringLiteral("ScanForAudioCD"), QStringLiteral("1"));
    IniRegistryWrite(QStringLiteral("ScanForQelCD"), QStringLiteral("1"));
    close();
    return;
  }
  SetRng(DefaultVersion, FDefaultRange);
  StatusUpDt();
  SetButtons();
  toolBar_->LoadHints();
  BookkeepingEnabled = IsAccountingSystem();
  mainMenu_->CustomInit(BookkeepingEnabled, !AccountingPath.isEmpty());
  statusLine_->setAutoFillBackground(true);
  webSite_->setAutoFillBackground(true);

  FDesktopTitle = StartupDeskTop();
  if (IniRegistryRead(QStringLiteral("LoadDefaultDesktop")) == QLatin1String("1")) {
    ::RestoreDefaultDesktop(false);
    IniRegistryWrite(QStringLiteral("LoadDefaultDesktop"), QStringLiteral("0"));
  } else {
    EnvDeskTopSetUp(true);
  }
  resources_->ResourceFormCreate();

  // A desktop's windows noted the place they were made against; without
  // any, this is the place.
  int32_t cursor = 0;
  TMdiChild* first = nullptr;
  if (!GetChild(cursor, first)) NoteOwnPlace();
  FStarted = true;
  FAllowMessagePump = true;
  Doevents();
  (void)resources_->CreateResourcesForm();
  AudioEnableMenu(*this);
  mainMenu_->StandardShortCuts();
  if (!ObsoleteVersionDirectories.isEmpty())
    (void)ErrMsgRtn(kWarningObsoleteNonUnicodeVersions, ObsoleteVersionDirectories);
  if (ShowTutorialMenu()) RunCommand(QStringLiteral("HelpGettingStartedTutorial"));
  // The automation server is always on the session bus; the old socket
  // preference only clears what an older version left.
  if (FSockets) (void)OpenServerTransportLayer();
  SaveUserConfiguration();
  FormResize();
  (void)ProvideShippedDictionary(HDPath + QStringLiteral("English.Dct"));
  (void)UpdateSystemDictionaries();
  (void)LoadDefaultDictionary();
  LoadReplaceList(GetSystemSpellDictionaryPath(), FSpellingReplaceList);
  ProgressFormEnd(19);
  ShowUndefinedModules();
  // Started from the first show: the message finishes the start.
  if (startedOnShow_) (void)SysPostMessage(this, ::CM_InitializationMsg, 0, 0);
}

void TMdiForm::CM_InitializationMsg() {
  if (!startedOnShow_) {
    hide();
    FormShowRtn();
  }
  // A request to end that came during the start has shut the workstation
  // down already: the start's completion would save the desktop again
  // without its windows and its catalogue.
  if (!FStarted || shutDown_) return;
  // An automation client that opened the server during the start keeps the
  // program minimised: it is not brought forward and takes no focus.
  const bool serverOpen = IsServerOpen();
  // The window manager may have framed this window while the start ran,
  // after the desktop's windows were placed: they follow before they are
  // saved again or shown. Only down: a desktop keeps a window's top below
  // the tool bar, but its left as it was on the screen.
  if (!isMinimized() && !isMaximized()) FollowOwnPlace(false);
  if (!serverOpen) {
    if (IsWine()) SaveAndReloadDesktop();
    if (FShowOldModuleMessage) ShowOldModuleMessage();
    SetFocusForStartup();
  }
  FontLoadIntoWindows();
  FReady = true;
  FShowChildren = true;
  if (serverOpen) {
    showMinimized();
  } else {
    show();
    BringFormToFront(0, false);
  }
  LoadDesktopCompletion();
  TileTemplateWindowsIfPlaced();
  // Changes kept when the program was last asked to end come back in
  // editors over the text windows.
  ReopenRecoveredEdits();
  if (Userlevel(1) && !IsDebugModeTextBox())
    (void)ProgramMessageBox(QStringLiteral("System Tools Activated."), ProductName, 0, mtInformation, 0);
  if (readyHook) readyHook(*this);
}

void TMdiForm::SetFocusForStartup() {
  // The active window when it shows a Bible passage or a Bible's cross
  // references, else the first text window, in their order, that is not
  // minimised.
  TMdiChild* target = GetActiveChild();
  if (target != nullptr && !(target->FormId == ctVSN && target->NoteType == VSN)) {
    target = FindChild(ctXRF, ctXRF, NoteTypeBit(VSN), false);
  }
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (target == nullptr && GetChild(cursor, window)) {
    if (!window->isMinimized()) target = window;
  }
  if (target != nullptr) (void)SysPostMessage(target, CM_SetChildFocus, 0, 0);
}

// ---- TStartupWindow -----------------------------------------------------------------------

int TMdiForm::ChooseLanguage(const QStringList& languages) {
  if (Unattended()) return 0;
  auto* form = new TForm(this);
  form->setWindowTitle(QStringLiteral("Language"));
  auto* list = new QListWidget(form);
  list->addItems(languages);
  list->setCurrentRow(0);
  auto* ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setObjectName(QStringLiteral("CmdOK"));
  auto* layout = new QVBoxLayout(form);
  layout->addWidget(list);
  layout->addWidget(ok);
  int chosen = -1;
  connect(ok, &QPushButton::clicked, form, [&chosen, list, form]() {
    chosen = list->currentRow();
    form->close();
  });
  (void)ShowForm(form);
  return chosen;
}

// Nobody at the screen (an unattended start) sees no screen: the agreement
// counts as given and every dialog takes its defaults.
bool TMdiForm::ShowAgreement() {
  return Unattended() || TOpenscr::Run(this);
}

void TMdiForm::ShowScreenReaderReadMe() {
  if (!Unattended()) (void)ShowForm(new TVIForm(this));
}

void TMdiForm::ShowCDOptions() {
  if (Unattended()) {
    TStartupWindow::ShowCDOptions();
  } else {
    TCDOption::Run(this);
  }
}

void TMdiForm::ShowSetupReadMe() {
  if (!Unattended()) (void)ShowForm(new TSetupReadMe(this));
}

bool TMdiForm::ConfigureUserSystem() {
  FConfigureCancelled =
      Unattended() ? !TStartupWindow::ConfigureUserSystem() : !TConfigureUserSystem::Run(this);
  return !FConfigureCancelled;
}

void TMdiForm::ShowText(const QString& title, const QStringList& lines) {
  auto* viewer = new TShowText(this);
  viewer->setWindowTitle(title);
  viewer->SetLines(lines);
  (void)ShowForm(viewer);
}

void TMdiForm::EnvDeskTopSetUpEarly() {
  EnvDeskTopSetUp(false);
}

void TMdiForm::RestoreDefaultDesktop(bool saveCurrent) {
  ::RestoreDefaultDesktop(saveCurrent);
}

// ---- Shutdown --------------------------------------------------------------------------------

void TMdiForm::closeEvent(QCloseEvent* event) {
  if (shutDown_) {
    event->accept();
    return;
  }
  // A close asked for while phase 2 works (a message box pumps messages)
  // waits until phase 2 has returned: the catalogue it works on must not go
  // away under it.
  if (inStart_) {
    closeDeferred_ = true;
    event->ignore();
    return;
  }
  // A close that comes while a long operation lets events run (the window
  // manager's close, the reader's Alt+F4) would free the engine and the
  // windows that operation still works on: it is asked again until the
  // operation has returned, and then takes the ordinary way out.
  if (LongOperationPumping()) {
    event->ignore();
    AskToShutDownAgain();
    return;
  }
  if (audioInterrupt) (void)audioInterrupt(QStringLiteral("TMdiForm.FormClose"));
  // The close guard: the first close while audio plays or an editor is open
  // is refused; a second close goes through (the shutdown closes editors).
  // Asked to end from outside, nobody may be there to close again: the
  // editors keep their changes for the next start instead (BasicEdGui.h).
  const bool audioActive = closeGuard.audioActive && closeGuard.audioActive();
  const bool editorOpen = closeGuard.editorOpen && closeGuard.editorOpen();
  if (closeGuard_ && !Platform::TerminationRequested() && (audioActive || editorOpen)) {
    if (editorOpen) {
      (void)ErrMsgRtn(kErrorShutDownEditor);
      if (closeGuard.bringEditorToFront) closeGuard.bringEditorToFront();
    }
    closeGuard_ = false;
    event->ignore();
    return;
  }
  if (closeGuard.closeEditors && !closeGuard.closeEditors()) {
    // An editor could not keep its text (it said why): the program stays,
    // and goes on asking and guarding as before the request.
    if (Platform::TerminationRequested()) {
      StartupLog(QStringLiteral(
          "Shutdown: asked to end, but an editor's text could not be kept; the program goes on"));
      Platform::ForgetTerminationRequest();
    }
    event->ignore();
    return;
  }
  // Favourites ticked but not saved are offered before the desktop and the
  // catalogue are written, as switching pages offers them. Asked to end
  // from outside, nobody may be there to answer.
  if (Resources() != nullptr && !Platform::TerminationRequested()) Resources()->OfferUnsavedFavourites();
  // A verse or word still playing ends now, so that the play's own wait
  // returns into a program that is going away.
  if (Platform::MediaPlayer* player = Platform::CurrentMediaPlayer()) player->Stop();
  // No timer may run into the shutdown.
  timer_->stop();
  bringToFrontTimer_->stop();
  bringToFrontChildTimer_->stop();
  // A start made from here on waits for this one to end instead of bringing
  // it to the front.
  MultInstEnding();
  (void)PShutdown();
  FBookMarks.clear();
  FCustomCascadeLines.clear();
  FPrinter.FPrinterModules.clear();
  FSearchDialog.FSearchModules.clear();
  FWindowTabModules.clear();
  shutDown_ = true;
  event->accept();
  // Owned by this window, so that a quit still waiting when the window goes
  // away does not end the next event loop.
  QTimer::singleShot(0, this, &QCoreApplication::quit);
}

void TMdiForm::SaveCurrentDesktop() {
  if (FStarted && !FDesktopTitle.isEmpty()) EnvDeskTopSave(GetDeskTopPath(FDesktopTitle));
}

bool TMdiForm::CreateNewDesktop() {
  return ::CreateNewDesktop();
}

void TMdiForm::ShutdownWindows() {
  if (FLayoutReady) {
    FLayoutReady = false;
    const QString path = GetDeskTopPath(FDesktopTitle);
    if (FStarted && !IsFileReadOnly(path)) EnvDeskTopSave(path);
    // The text windows close before the engine stops.
    MdiCloseAll();
  }
  MultiMediaClose();
  FWindowRecords.clear();
  CloseServerTransportLayer();
  if (MdiForm() == this) InstallMdiLink(nullptr);
}

// ---- The title and tool bar --------------------------------------------------------------

QString MainWindowCaption() {
  QString caption = InstallMessages[15].isEmpty() ? ProductName : InstallMessages[15];
  caption += QLatin1Char(' ') + ProgramVersion + QLatin1Char(' ');
  // The screen-reader mark needs the message file; before it is loaded the
  // caption goes without it.
  if (ScreenReader() && !IsJawsScreenReader() && IsMessageFileLoaded())
    caption += GetMessage(kControlVisualImpairedOptionActive) + QLatin1Char(' ');
  ClearExcessMessageLines();
  // The compatibility branches are the program's own business: the caption
  // does not name them.
  return caption.trimmed();
}

void SetButtons() {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr) return;
  main->ToolBar()->RefreshButtons();
  main->setWindowTitle(MainWindowCaption());
  main->StatusArea()->findChild<TStaticText*>(QStringLiteral("WebSite"))->setText(kWebAddress);
}

void TMdiForm::SetTabWindowEnabled(bool on) {
  if (QToolButton* button = toolBar_->FixedButton(QStringLiteral("CmdTabWindow"))) button->setEnabled(on);
}

void TMdiForm::ApplyShowToolBar() {
  // The layout shows or hides the tool bar area by the option.
  FormResize();
}
