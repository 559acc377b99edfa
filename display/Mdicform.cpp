#include "display/Mdicform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/DispNote.h"
#include "display/DispTxt.h"
#include "display/MdiCTL.h"
#include "display/PopRtns.h"
#include "display/RichBox.h"
#include "display/Select.h"
#include "display/SrchXref.h"
#include "display/TileDefault.h"
#include "display/Tiling.h"
#include "display/WindowIcons.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"
#include "modules/DictLib.h"
#include "platform/Seams.h"
#include "platform/WindowMessages.h"

namespace {

TImageFormInit imageFormInit = nullptr;
const TSeamDeclaration imageSeam("Mdicform.imageFormInit", imageFormInit);

// Sequence numbers when there is no main window to count them (tools, tests).
int32_t looseSequence = 0;

// The caller id of the window's version selection.
constexpr int32_t kFormInitCaller = 31;

// The repaint after a resize waits this long, so that a frame drag paints once.
constexpr int kRefreshInterval = 200;
constexpr int kSyncDebounce = 400;
constexpr int kSyncDebounceAfterKey = 600;

// The version attribute bits and the display flags they allow.
constexpr int32_t kAttrStrongs = 1 << 0;
constexpr int32_t kAttrFootnotes = 1 << 3;
constexpr int32_t kAttrVariants = 1 << 4;
constexpr int32_t kGreekCodePage = 4;

bool IsBible(int32_t version) {
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl && BibleCtl->FindModuleType(VSN, version);
}

uint8_t AvailableFlags(int32_t version) {
  if (!BibleCtl) return 0;
  const int32_t attributes = VrsAttr(VSN, version);
  uint8_t flags = 0;
  if (attributes & kAttrStrongs) flags |= dfStrongs;
  if (attributes & kAttrFootnotes) flags |= dfFootnotes;
  if (attributes & kAttrVariants) flags |= dfVariants;
  return flags;
}

// A window the reader resized sets the layout the tiling keeps: the
// program-style sizes, or the default layout's band height.
void TakeLayoutFromResizedWindow(TMdiChild* window) {
  TMdiLink* main = MdiForm();
  const QRect area = GetWindowChildSize();
  const QRect bounds = ChildBounds(window);
  const int w = bounds.width();
  const int h = bounds.height();
  TTileSizes& sizes = main->FTileSizes;
  if (main->FTilingMode == 5 && w <= area.width() && h <= area.height()) {
    // The band below holds the notes side only while a notes window is open.
    const TReuseQuery notesSide = ReuseQueryFor(TOpener::ProgramStyleResize, 5);
    const bool notes = FindChild(notesSide.kind1, notesSide.kind2, notesSide.noteTypes, true) != nullptr;
    const bool lower = h < area.height();
    switch (window->FormId) {
      case ctXRF:
      case ctSCH:
        if (notes && lower) sizes.FQelStyleHeight = h;
        sizes.FQelStyleWidth = UnScaleFormWidth(w);
        break;
      case ctVSN:
        if (notes && lower) sizes.FQelStyleHeight = h;
        sizes.FQelStyleWidth = UnScaleFormWidth(area.width() - w);
        break;
      case ctNTS:
        sizes.FQelStyleHeight = area.height() - h;
        if (window->NoteType == NTS)
          sizes.FQelStyleNoteWidth = UnScaleFormWidth(w);
        else
          sizes.FQelStyleNoteWidth = UnScaleFormWidth(area.width() - w);
        break;
      default:
        break;
    }
    if (sizes.FQelStyleHeight <= 0 || sizes.FQelStyleWidth < 0 || sizes.FQelStyleNoteWidth < 0)
      TileQELStyleInitial();
  } else if (main->FTilingMode == 7) {
    CustomCascadeUpdate(window, CustomCascadeLineOf(window));
  } else if (main->FTilingMode == 8 && h < area.height() && !DefaultBandIsGrid(window->FormId == ctNTS)) {
    // (In a band shared as a grid a window is a part of the band's height.)
    if (window->FormId <= ctVSN)
      sizes.FDefaultHeight = h;
    else if (window->FormId == ctNTS)
      sizes.FDefaultHeight = area.height() - h;
  }
}

}  // namespace

void SetImageFormInit(TImageFormInit init) {
  imageFormInit = init;
}

// ---- Creation -------------------------------------------------------------------------

TMdiChild::TMdiChild(QWidget* owner, const TChildRequest& request) : TForm(owner) {
  // A window of its own with the usual frame buttons, owned by the main
  // window: the window system keeps it above its owner (the dialog type is
  // what makes a window manager know the owner) and hides it with it.
  // Pictures have no maximise button.
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint |
                 (request.kind == ctIMG ? Qt::WindowFlags() : Qt::WindowFlags(Qt::WindowMaximizeButtonHint)));
  setObjectName(QStringLiteral("MdiChild"));
  setProperty("FormType", 2);
  // The main window finds its text windows by this mark.
  setProperty("qelTextWindow", true);
  setAttribute(Qt::WA_DeleteOnClose, true);
  resize(695, 477);

  EditFocusTimer = new QTimer(this);
  EditFocusTimer->setSingleShot(true);
  connect(EditFocusTimer, &QTimer::timeout, this, [this] {
    EditFocusTimer->stop();
    if (MWPBox != nullptr) MWPBox->setFocus();
  });
  RefreshTimer = new QTimer(this);
  RefreshTimer->setSingleShot(true);
  connect(RefreshTimer, &QTimer::timeout, this, [this] { RefreshTimerTimer(true); });
  SyncScrollingDebounceTimer = new QTimer(this);
  SyncScrollingDebounceTimer->setSingleShot(true);
  connect(SyncScrollingDebounceTimer, &QTimer::timeout, this, [this] { SyncScrollingDebounceTimerTimer(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The tiling may make a window smaller than its controls would like.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  CreatePopMenus();
  CreateToolBar();
  Image = new QWidget(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->hide();
  Image->setEnabled(false);

  FormCreate(request);
}

TMdiChild::~TMdiChild() {
  // A window destroyed without its close (its owner went first) still
  // leaves the registry.
  if (!Closed) {
    Closed = true;
    ForgetChild(this);
  }
}

void TMdiChild::FormCreate(const TChildRequest& request) {
  TMdiLink* main = MdiForm();
  setEnabled(false);
  CallerForm = ActiveChild();
  AddChild(this);
  Initialised = false;
  FormId = request.kind;
  if (FormId != ctIMG) SetMWPBoxCreateDefaults();
  UpdateBegin();
  MwpCntrl.Owner = this;
  SetFormDefaults(this);

  SequenceNo = main != nullptr ? ++main->FTextWindowSequence : ++looseSequence;
  if (main != nullptr) main->WindowListAdd(this, QString());
  MwpCntrl.Enabled = 0;
  setWindowTitle(QString());

  DebugFlg = main != nullptr && main->FDebugFlag;
  SetVersionId(DefaultVersion);
  AltVersionId = AltVersions;
  ChildDisplayFlags = DisplayFlags;
  ChildWordWrap = main == nullptr || main->FWordWrap;
  SetupWindowToolbarInit();

  // The default layout gives the new window its band's height at once.
  if (main != nullptr && main->FTilingMode == 8) {
    if (FormId <= ctVSN && main->FTileSizes.FDefaultHeight > 0)
      resize(width(), main->FTileSizes.FDefaultHeight);
    if (FormId == ctNTS && main->ChildArea().height() - main->FTileSizes.FDefaultHeight > 0)
      resize(width(), main->ChildArea().height() - main->FTileSizes.FDefaultHeight);
  }
  NoteType = request.noteType;
  NotePtr = request.notePtr;
  ShowKindIcon();
  // The class is known now, so that a new window of the custom cascade is
  // placed by its class (the fill sets it again).
  CascadeClass = CustomCascadeType(FormId, NoteType, NotePtr);
  if (request.bounds.height() < 1) {
    TileWindowNew(this, INT_MAX);
  } else {
    // Stored bounds are kept inside the area for text windows: below the
    // main window's menu, tool bar and Quick Study panel.
    QRect bounds = request.bounds;
    if (main != nullptr) AdjustDimensions(bounds);
    SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
  }
  if (request.windowState == wsMinimized) setWindowState(Qt::WindowMinimized);

  SearchPtr = 1;
  TabRowHeight = 3 * 8 + 20;
  NoteStack.clear();
  FormControls_Resize();
  PendingNoteNmbr = -1;
  setEnabled(true);
}

void TMdiChild::SetMWPBoxCreateDefaults() {
  MWPBox = new TRichBox(this);
  MWPBox->setObjectName(QStringLiteral("MWPBox"));
  static_cast<QVBoxLayout*>(layout())->addWidget(MWPBox, 1);
  MWPBox_ControlInit(*MWPBox);
  TRichBoxInputHandlers handlers;
  // Every key of the window reaches the window first (MwpBoxKeyDown gives
  // it to the text control and then takes what the control left).
  handlers.keyDown = [this](uint16_t& key, TShiftState shift) { MwpBoxKeyDown(key, shift); };
  handlers.keyUp = [this](uint16_t& key, TShiftState shift) { MwpBoxKeyUp(key, shift); };
  handlers.mouseDown = [this](TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
    MWPBoxMouseDown(button, shift, pointer);
  };
  handlers.doubleClick = handlers.mouseDown;
  handlers.mouseMove = [this](TShiftState shift, const TCaretPosition& pointer) {
    MWPBoxMouseMove(shift, pointer);
  };
  handlers.mouseUp = [this](TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
    MWPBoxMouseUp(button, shift, pointer);
  };
  // The wheel scrolls the text (its modifiers left out), and the verse-list
  // windows then let the others follow.
  handlers.wheel = [this](TShiftState /*shift*/, int wheelDelta, const QPoint& point, bool& handled) {
    HideAllFloatingWindows();
    MWPBox->HookMouseWheel(0, wheelDelta, point, handled);
    if (handled && FormId <= ctVSN) SyncScrollingDebounce(VerseIndexToVerseNo(*this, SrchIndexPtr));
  };
  MWPBox->SetInputHandlers(std::move(handlers));
  MWPBox->installEventFilter(this);
}

// ---- Filling ----------------------------------------------------------------------------

bool TMdiChild::FormInit(TChildType kind, const QString& noteLang, uint8_t noteType, int32_t notePtr,
                         int32_t noteNmbr, uint8_t noteTypeImage, int32_t notePtrImage, int32_t version,
                         const TAltVersion& altVersions, const TVerseListArray& verseList, int32_t noteLine,
                         int32_t noteChar, bool exactNote, bool paragraphMode, const QString& positionText) {
  TMdiLink* main = MdiForm();
  SetChildVisibleAttribute(this, false);
  PopMenuItems[PopMenuParagraphMode]->setChecked(paragraphMode);
  PositionText = positionText;
  QElapsedTimer elapsed;
  elapsed.start();
  AltVersionId = altVersions;
  if (!Opt.fontName.isEmpty()) {
    QFont windowFont = font();
    windowFont.setFamily(Opt.fontName);
    setFont(windowFont);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);

  CloseQuietly = false;
  Initialising = true;
  Closed = false;
  FormId = kind;
  NoteLang = noteLang;
  NoteType = noteType;
  NotePtr = notePtr;
  NoteNmbr = noteNmbr;
  SetupWindowToolbarInit();
  NoteLine = noteLine;
  NoteChar = noteChar;
  CascadeClass = CustomCascadeType(kind, noteType, notePtr);
  NoteTypeImage = noteTypeImage;
  NotePtrImage = notePtrImage;

  bool isDefault = false;
  NoteVersionId = BibleCtl ? GetAssociatedBibleVersion(noteType, notePtr, isDefault) : DefaultVersion;
  SetVersionId(kind == ctNTS ? NoteVersionId : version);
  SetChildDisplayFlagsForVersion();

  TEngineSelection* engine = EngineSelection();
  LastVerseNo = 0;
  if (engine != nullptr && VersionId >= 0 &&
      engine->SetMdsPtr(VSN, VersionId, ChildDisplayFlags, kFormInitCaller)) {
    if (const TVersification* header = engine->CurrentHeader()) LastVerseNo = header->NumberOfVerses();
  }
  if (MWPBox != nullptr) MWPBox_ControlInit(*MWPBox);
  MwpCntrl.Lines.clear();
  VerseList = verseList.empty() ? EmptyVerseList() : verseList;
  ScreenAlternateVersions();

  // A window's own text size stands in for the global one while it fills.
  const int32_t globalFontSize = Opt.fontSize;
  if (ChildFontSize == 0) {
    if (BibleCtl && IsCompositeDictionaryEntry(noteType, notePtr, noteNmbr)) {
      // The composite dictionary entry gathers many entries in small print.
      ChildFontSize = std::max(8, globalFontSize * 2 / 3);
    } else if (CascadeClass < Opt.windowFontSize.size()) {
      ChildFontSize = Opt.windowFontSize[CascadeClass];
    }
  }
  if (ChildFontSize != 0) Opt.fontSize = ChildFontSize;
  ChildFontSize = Opt.fontSize;

  bool filled = true;
  switch (FormId) {
    case ctXRF:
      WindowClass = wcXrefsWindowClass;
      if (!SrchXref_FormInit(*this))
        filled = false;
      else
        SetSyncScrolling(false);
      break;
    case ctSCH:
      WindowClass = wcSearchWindowClass;
      if (!SrchXref_FormInit(*this))
        filled = false;
      else
        SetSyncScrolling(false);
      break;
    case ctVSN:
      WindowClass = wcPassageWindowClass;
      (void)SrchXref_FormInit(*this);
      break;
    case ctNTS:
      WindowClass = wcNoteWindowClass;
      DispNote_FormInit(*this, exactNote);
      break;
    case ctIMG:
      if (imageFormInit == nullptr || !imageFormInit(*this))
        CloseAfterInit = true;
      else
        FormCaptionSet(windowTitle());
      break;
  }
  Opt.fontSize = globalFontSize;
  QApplication::restoreOverrideCursor();
  if (!filled && !CloseAfterInit) {
    Initialising = false;
    UpdateEnd();
    return false;
  }
  if (CloseAfterInit) {
    Initialising = false;
    UpdateEnd();
    (void)Platform::PostWindowMessage(this, CM_CloseFormRtn, 0, 0);
    return false;
  }

  MwpCntrl.Enabled = 1;
  PopMenuSetup();
  SetupWindowToolbarResize();
  ShowTabs();
  Form_Resize();
  ChildBringToFront(this, QStringLiteral("MdiChild.FormInit"));
  LastHeight = height();
  LastWidth = width();
  Initialising = false;

  if (MWPBox != nullptr) {
    MWPBox->setFocus();
    PositionToText(PositionText, 0, TextLength());
  }
  NoteLine = 0;
  NoteChar = 0;
  PositionText.clear();
  if (DebugFlg)
    setWindowTitle(windowTitle() + QStringLiteral(" {") + QString::number(elapsed.elapsed()) + '}');
  UpdateEnd();
  if (main == nullptr || main->FShowChildren) SetChildVisibleAttribute(this, true);
  Initialised = true;
  return true;
}

void TMdiChild::SetChildDisplayFlagsForVersion() {
  if (NoteType != VSN) {
    ChildDisplayFlags &= static_cast<uint8_t>(~(dfStrongs | dfFootnotes | dfVariants));
    return;
  }
  TMdiLink* main = MdiForm();
  bool greek = false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl && BibleCtl->FindModuleType(VSN, VersionId))
      greek = BibleCtl->GetModuleCodePage() == kGreekCodePage;
  }
  // A Greek version after the start shows what it has, whatever the
  // default flags; a search window keeps them.
  const bool showAll = main != nullptr && main->FReady && greek && FormId != ctSCH;
  uint8_t available = AvailableFlags(VersionId);
  if (showAll) ChildDisplayFlags |= dfStrongs | dfFootnotes | dfVariants;
  for (int32_t alternate : AltVersionId) {
    available |= AvailableFlags(alternate);
    if (showAll) ChildDisplayFlags |= dfStrongs | dfFootnotes | dfVariants;
  }
  ChildDisplayFlags &= static_cast<uint8_t>(available | ~(dfStrongs | dfFootnotes | dfVariants));
}

void TMdiChild::ScreenAlternateVersions() {
  ::ScreenAlternateVersions(VersionId, AltVersionId);
}

int32_t TMdiChild::TextLength() const {
  int32_t length = 0;
  for (const QString& line : MwpCntrl.Lines) length += static_cast<int32_t>(line.size());
  return length;
}

void TMdiChild::FormRefresh(int32_t noteNmbr) {
  UpdateBegin();
  const int32_t globalFontSize = Opt.fontSize;
  if (ChildFontSize != 0) Opt.fontSize = ChildFontSize;
  if (noteNmbr != -1) NoteNmbr = noteNmbr;
  LastSyncIndex = 0;
  ScreenAlternateVersions();
  SetVersionAttributes();
  switch (FormId) {
    case ctNTS:
      DispNote_FormRefresh(*this);
      break;
    case ctXRF:
    case ctSCH:
      SetVersionId(NotePtr);
      SrchXref_FormRefresh(*this);
      break;
    case ctVSN:
      SrchXref_FormRefresh(*this);
      break;
    case ctIMG:
      break;
  }
  PopMenuSetup();
  SetupWindowToolbarResize();
  ShowTabs();
  PositionToText(PositionText, 0, TextLength());
  Opt.fontSize = globalFontSize;
  if (MWPBox != nullptr) MWPBox->viewport()->update();
  FormSetFocus(this, QStringLiteral("TMdiChild.FormRefresh"));
  UpdateEnd();
}

void TMdiChild::FormRedraw() {
  const QScopedValueRollback<bool> following(following_, true);
  FormRefresh(NoteNmbr);
  // The place reported again after the redraw is the one it was at.
  if (FormId <= ctVSN) LastSyncIndex = SrchIndexPtr;
  SyncScrollingDebounceTimer->stop();
}

void TMdiChild::FormSetFocus(TMdiChild* child, const QString& caller) {
  if (child == nullptr || child->Closed) return;
  ChildBringToFront(child, caller);
  if (child->MWPBox != nullptr) child->MWPBox->setFocus();
}

void TMdiChild::PositionToText(QString& text, int32_t start, int32_t /*length*/) {
  MwpCntrl.SelLength = 0;
  if (text.trimmed().isEmpty()) {
    text.clear();
    return;
  }
  // Backslash escapes are the markup's, never text to find.
  QString plain;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    plain += text[i];
  }
  int32_t position = -1;
  static const QString kSelStart = QStringLiteral("SelStart=");
  if (!plain.startsWith(kSelStart)) {
    if (MWPBox != nullptr) {
      position = MWPBox->FindText(plain, start);
      const QStringList tokens = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (position < 0 && tokens.size() > 1) {
        plain = tokens[0];
        position = MWPBox->FindText(plain, start);
      }
    }
  } else {
    bool ok = false;
    position = plain.mid(kSelStart.size()).trimmed().toInt(&ok);
    if (!ok) position = 0;
    plain = QStringLiteral(" ");
  }
  if (position < 0) {
    MwpCntrl.SelStart = 0;
  } else {
    MwpCntrl.SelStart = position;
    MwpCntrl.SelLength = static_cast<int32_t>(plain.size());
    if (MWPBox != nullptr) {
      MWPBox->SetSelStart(position);
      MWPBox->SetSelLength(MwpCntrl.SelLength);
    }
  }
  text.clear();
}

void TMdiChild::FormCaptionSet(const QString& text) {
  ChildCaption = text.trimmed();
  QString caption = ChildCaption;
  const bool follows = NoteType == GRK || NoteType == HEB || NoteType == NTS || NoteType == VSN;
  // "~" marks a window that does not follow synchronised scrolling.
  if (!GetSyncScrolling() && follows && FormId != ctSCH) caption += QLatin1Char('~');
  if (windowTitle() != caption) setWindowTitle(caption);
  ShowKindIcon();
  if (TMdiLink* main = MdiForm()) main->WindowListUpdate(this, ChildCaption);
}

void TMdiChild::ShowKindIcon() {
  const std::pair<uint8_t, uint8_t> shown{FormId, NoteType};
  if (shown == iconShown_) return;
  iconShown_ = shown;
  LoadChildFormIcon(this, FormId, NoteType);
}

QStringList TMdiChild::Paragraphs() const {
  if (MwpCntrl.Lines.size() < 2) return {};
  return MwpCntrl.Lines.mid(1, MwpCntrl.Lines.size() - 2);
}

// ---- Verses and versions --------------------------------------------------------------

int32_t TMdiChild::AltNumber(int32_t paragraph) const {
  if (AltVersionId.empty()) return paragraph;
  return (paragraph - 1) / NumberOfVersions() + 1;
}

int32_t TMdiChild::EntryAtParagraph(int32_t paragraph) const {
  if (AltVersionId.empty()) return paragraph;
  // The control numbers the versions of one entry together and keeps one
  // number spare after them (ExternalTextRowToLineParagraphNo); counting a
  // number per version would put the caret's verse some verses on.
  return (paragraph - 1) / (NumberOfVersions() + 1) + 1;
}

int32_t TMdiChild::CurrentVerse() const {
  return VerseAtParagraph(MWPBox != nullptr ? MWPBox->GetCurrentParagraphNo() : 1);
}

int32_t TMdiChild::CurrentBibleVerse() const {
  // A lexicon's Strong's number or a topic's number read as a verse would
  // name some unrelated verse.
  if (NoteType != VSN && NoteType != NTS) return -1;
  return CurrentVerse();
}

int32_t TMdiChild::VerseAtParagraph(int32_t paragraph) const {
  switch (FormId) {
    case ctXRF:
    case ctSCH:
    case ctVSN: {
      const int32_t index = EntryAtParagraph(paragraph) + SrchIndexLow - 1;
      return FormId == ctVSN ? index : VerseIndexToVerseNo(*this, index);
    }
    case ctNTS:
      return NoteNmbr;
    default:
      return 0;
  }
}

int32_t TMdiChild::CurrentVersion() const {
  if (AltVersionId.empty()) return NotePtr;
  const int32_t paragraph = MWPBox != nullptr ? MWPBox->GetCurrentParagraphNo() : 1;
  const int32_t k = (paragraph - 1) % NumberOfVersions();
  return k == 0 ? NotePtr : AltVersionId[static_cast<size_t>(k - 1)];
}

void TMdiChild::SetVersionId(int32_t version) {
  VersionId = version;
  if (!BibleCtl || IsBible(version)) return;
  if (version != DefaultVersion) {
    SignalContinue(QStringLiteral("MdiCform.ValidateVersionId: Invalid Version Pointer=") +
                   QString::number(version));
  }
  VersionId = DefaultVersion;
}

bool TMdiChild::WindowStateIsNormal() const {
  return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
         !OwnMaximize.WindowMaximized;
}

// ---- Synchronised scrolling -----------------------------------------------------------

bool TMdiChild::GetSyncScrolling() const {
  return PopMenuItems[PopMenuSyncScroll]->isChecked();
}

void TMdiChild::SetSyncScrolling(bool on) {
  QAction* item = PopMenuItems[PopMenuSyncScroll];
  if (!item->isEnabled()) on = false;
  item->setChecked(on);
  FormCaptionSet(ChildCaption);
}

void TMdiChild::SyncScrollingDebounce(int32_t verse) {
  TMdiLink* main = MdiForm();
  if (main == nullptr || !main->FSyncScrolling || !GetSyncScrolling()) return;
  SyncVerseNo = verse;
  if (Audio.ReadingAloud) {
    SyncScrollingDebounceTimer->stop();
    SyncScrollingDebounceTimerTimer();
    return;
  }
  SyncScrollingDebounceTimer->start(kSyncDebounce);
}

void TMdiChild::SyncScrollingDebounceTimerTimer() {
  SyncScrollingDebounceTimer->stop();
  MdiSync(this, SyncVerseNo, GetSyncScrolling(), NoteType, NotePtr);
}

void TMdiChild::FormSync(int32_t verse) {
  if (!GetSyncScrolling() || Closed) return;
  // The moves made here follow the leader; they start no round of their own,
  // and a round this window had pending is stale now.
  const QScopedValueRollback<bool> following(following_, true);
  SyncScrollingDebounceTimer->stop();
  // The history keeps the place a follower leaves. A window already at the
  // verse (one just sent there) leaves none: an entry for the place shown
  // would make the reader's next Esc seem to do nothing.
  const bool moves =
      verse != NoteNmbr || (FormId == ctVSN && MWPBox != nullptr && MWPBox->GetScrollBarPosition() != verse);
  switch (FormId) {
    case ctXRF:
      SyncXrefWindow(this, verse);
      break;
    case ctVSN:
      if (moves) DispNote_PushItem(*this);
      SrchXref_FormSyncToVerseNo(*this, verse);
      break;
    case ctNTS:
      if (moves) DispNote_PushItem(*this);
      DispNote_FormSync(*this, verse);
      break;
    default:
      return;
  }
  PopMenuSetup();
  SetupWindowToolbarResize();
  ShowTabs();
  LastSyncIndex = SrchIndexPtr;
}

// ---- Close ------------------------------------------------------------------------------

bool TMdiChild::AllowWindowClose() {
  if (AudioActive()) return false;
  if (!LockedWindow) return true;
  (void)MessageBox(LockedWindowText, mtInformation, 4, windowTitle());
  return false;
}

void TMdiChild::closeEvent(QCloseEvent* event) {
  if (!AllowWindowClose()) {
    event->ignore();
    return;
  }
  event->accept();
  FormClose();
}

namespace {

// The window system gives the keys of a closed window to one of its own
// choosing, often the main window, and Ctrl+F4 then stops closing text
// windows: the one that is active now takes them once the closed one is gone.
void HandTheKeysToTheActiveWindow() {
  QTimer::singleShot(0, qApp, [] {
    TMdiChild* next = GetActiveChild();
    if (next == nullptr || next->Closed || !ChildFrame(next)->isVisible()) return;
    (void)SysBringWindowToTop(ChildFrame(next));
    TMdiChild::FormSetFocus(next, QStringLiteral("MdiChild.FormClose"));
  });
}

}  // namespace

void TMdiChild::FormClose() {
  if (Closed) return;
  Closed = true;
  const bool hadTheKeys = isActiveWindow();
  // A closed window goes at the next turn of the event loop; until then the
  // main window no longer counts it among its text windows.
  setProperty("qelTextWindow", false);
  EditFocusTimer->stop();
  RefreshTimer->stop();
  SyncScrollingDebounceTimer->stop();
  if (MWPBox != nullptr) {
    // The close may come from inside one of the control's own handlers.
    MWPBox->hide();
    MWPBox->deleteLater();
    MWPBox = nullptr;
  }
  VerseList = EmptyVerseList();
  if (PreviousActiveForm) PreviousActiveForm->show();
  MwpCntrl.Lines.clear();
  for (auto& items : TPopMenus) items.clear();
  AltVersionId.clear();
  for (auto i = static_cast<int32_t>(NoteStack.size()) - 1; i >= 0; --i) DispNote_DeleteItem(*this, i);
  if (CreatedFromDictionary) {
    ReturnToDictionary(this);
    CreatedFromDictionary = false;
  }
  DeleteChild(this);
  // In MDI mode the sub-window that carries the window goes with it.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->deleteLater();
  TMdiLink* main = MdiForm();
  if (main != nullptr) main->WindowListDelete(this);
  // The custom cascade remembers where a window of the class was.
  if (main != nullptr && main->FTilingMode == 7 && !OwnMaximize.WindowMaximized)
    CustomCascadeUpdate(this, CustomCascadeLineOf(this));
  if (!CloseQuietly) {
    // The window it was opened from becomes the active one; the lock that
    // the removal set keeps only the window system's own activations out.
    if (CallerForm) {
      const bool locked = IsActivateLocked();
      SetActivateLock(false);
      SetChildActive(CallerForm, QStringLiteral("MdiChild.FormClose"));
      if (locked) SetActivateLock(true);
    }
    TileWindow();
    if (hadTheKeys) HandTheKeysToTheActiveWindow();
  }
}

// ---- Resizing, messages, timers -------------------------------------------------------

void TMdiChild::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  FormResize();
}

void TMdiChild::FormResize() {
  if (!MwpCntrl.Enabled || !isEnabled()) return;
  AdjustFormDimensions(this);
  ScopedDesktopUpdate bracket;
  UpdateBegin();
  if (FormId <= ctNTS) Form_Resize();
  SetupWindowToolbarResize();
  UpdateEnd();
}

void TMdiChild::Form_Resize() {
  if (!MwpCntrl.Enabled) return;
  (void)FormControls_Resize();
  if (height() != LastHeight || width() != LastWidth) {
    LastHeight = height();
    LastWidth = width();
    TMdiLink* main = MdiForm();
    if (!WindowStateIsNormal()) {
      if (OwnMaximize.WindowMaximized) {
        const QRect area = GetWindowChildSize();
        ChildSetBounds(this, area);
      }
    } else if (main != nullptr && main->FReady && !IsTileWindowRunning()) {
      // Sized by the tiling (one that fits a smaller main window, say), the
      // window gives no layout back: the stored sizes are the reader's.
      TakeLayoutFromResizedWindow(this);
      TileWindowLater();
    }
  }
  RefreshTimerTimer(false);
}

void TMdiChild::SetBounds(int left, int top, int width, int height) {
  const QRect bounds(left, top, width, height);
  if (SysGetWindowRect(this) == bounds) return;
  SysSetWindowRect(this, bounds);
  if (MWPBox != nullptr) RefreshTimerTimer(false);
}

void TMdiChild::RefreshTimerTimer(bool fromTimer) {
  if (FormId <= ctNTS) {
    RefreshTimer->stop();
    if (!fromTimer) {
      RefreshTimer->start(kRefreshInterval);
      return;
    }
    if (MWPBox != nullptr) MWPBox->viewport()->update();
    return;
  }
  ChildBringToFront(this, QStringLiteral("MdiChild.RefreshTimerTimer"));
  RefreshTimer->stop();
}

void TMdiChild::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    // Windows are enlarged by the program (over the child area), never by
    // the window system: a maximise from the frame runs the window's own
    // Maximize/Restore, and a minimised window ignores it.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (windowState() & Qt::WindowMaximized) {
      setWindowState(windowState() & ~Qt::WindowMaximized);
      if (change->oldState() & Qt::WindowMinimized) return;
      SetChildActive(this, QStringLiteral("MdiChild.WndProc"));
      PopMenuMaximizeRestoreClick();
    }
    return;
  }
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    FormActivate();
  else
    FormDeactivate();
}

void TMdiChild::FormActivate() {
  TMdiLink* main = MdiForm();
  if (main == nullptr || !main->FReady || Closed) return;
  SetChildActive(this, QStringLiteral("MdiChild.FormActivate"));
  if (FormId <= ctNTS && MWPBox != nullptr) {
    try {
      MWPBox->HookRichBoxActivate(QStringLiteral("MdiChild.FormActivate"));
    } catch (const std::exception&) {
      SignalContinue(QStringLiteral("MdiChild.FormActivate: Richbox Activate Error"));
    }
  }
}

void TMdiChild::FormDeactivate() {
  if (MWPBox != nullptr) MWPBox->HookRichBoxDeactivate();
  if (FormId == ctIMG && !Closed && PictureWindowCount() == 1) RefreshTimer->start(kRefreshInterval);
}

void TMdiChild::keyReleaseEvent(QKeyEvent* event) {
  if (SyncScrollingDebounceTimer->isActive()) SyncScrollingDebounceTimer->start(kSyncDebounceAfterKey);
  TForm::keyReleaseEvent(event);
}

bool TMdiChild::event(QEvent* event) {
  // A failure inside a handler is reported and the window goes on.
  try {
    return HandleEvent(event);
  } catch (const std::exception& failure) {
    const auto type = event->type();
    const bool isMessage = type >= QEvent::User && type <= QEvent::MaxUser;
    const auto* message = isMessage ? static_cast<Platform::MessageEvent*>(event) : nullptr;
    ErrorProcessingMessage(
        QStringLiteral("MdiCForm.WndProc <Child.Caption(") + windowTitle() + QStringLiteral(")>"),
        message != nullptr ? message->message : static_cast<unsigned>(type),
        message != nullptr ? message->wParam : 0, message != nullptr ? message->lParam : 0, failure);
    return true;
  }
}

bool TMdiChild::HandleEvent(QEvent* event) {
  const auto type = event->type();
  if (type < QEvent::User || type > QEvent::MaxUser) return TForm::event(event);
  auto* message = static_cast<Platform::MessageEvent*>(event);
  if (type == Platform::MessageEventType(::CM_RichBoxReloadThreshholdLoad)) {
    CM_RichBoxReloadThreshholdLoad(message->wParam, message->lParam);
  } else if (type == Platform::MessageEventType(::CM_RichBoxUpdateTitle)) {
    CM_RichBoxUpdateTitle(message->wParam, message->lParam);
  } else if (type == Platform::MessageEventType(::CM_RichBoxSyncScroll)) {
    CM_RichBoxSyncScroll(message->wParam);
  } else if (type == Platform::MessageEventType(::CM_RichBoxAdjustThreshHold)) {
    CM_RichBoxAdjustThreshHold(message->wParam);
  } else if (type == Platform::MessageEventType(::CM_SetChildFocus)) {
    CM_SetChildFocus();
  } else if (type == Platform::MessageEventType(::CM_ChildTRichEditWideCaretShow)) {
    CM_ChildTRichEditWideCaretShow();
  } else if (type == Platform::MessageEventType(::CM_CloseFormRtn)) {
    close();
  } else {
    return TForm::event(event);
  }
  return true;
}

void TMdiChild::CM_ChildTRichEditWideCaretShow() {
  TMdiLink* main = MdiForm();
  if (main == nullptr || !main->FReady || Closed || MWPBox == nullptr || !MWPBox->isEnabled()) return;
  if (MwpCntrl.Lines.isEmpty()) return;
  MWPBox->RestoreCaret();
}

void TMdiChild::CM_RichBoxReloadThreshholdLoad(intptr_t wParam, intptr_t lParam) {
  if (FormId >= ctNTS || ViewProjectorMode()) return;
  UpdateBegin();
  if ((wParam & 0xFF) == kReloadAround) {
    // lParam is the list index the control reached: a verse only in a
    // passage window.
    const auto index = static_cast<int32_t>(lParam);
    DispNote_PushItem(*this);
    SrchXref_ReloadAroundIndex(*this, index);
    ChildBringToFront(this, QStringLiteral("MdiChild.CM_RichBoxReloadThreshholdLoad"));
    if (FormId == ctVSN) FormSync(index);
  } else if (wParam == kReloadUp || wParam == kReloadDown) {
    const int32_t position = MWPBox != nullptr ? MWPBox->GetScrollBarPosition() : SrchIndexPtr;
    (void)SrchXref_ReLoadTextBox(*this, position, static_cast<int>(wParam));
  }
  UpdateEnd();
}

void TMdiChild::CM_RichBoxUpdateTitle(intptr_t wParam, intptr_t lParam) {
  SrchIndexPtr = static_cast<int32_t>(wParam);
  if (!SrchXref_FormTitle(*this) && FormId == ctNTS) DispNote_ShowTitle(*this, static_cast<int32_t>(lParam));
  // Every move of the top entry lets the other windows follow, whichever key,
  // bar or wheel made it; a window that is following another does not lead.
  if (!following_ && !Initialising)
    CM_RichBoxSyncScroll(wParam);
  else if (FormId <= ctVSN)
    LastSyncIndex = static_cast<int32_t>(wParam);
}

void TMdiChild::CM_RichBoxSyncScroll(intptr_t wParam) {
  if (FormId > ctVSN) return;
  // The place is remembered while nobody follows too: a repaint that reports
  // the same place once synchronising is on (after a new window has re-tiled
  // this one, say) is no move, and must not pull the others back to it.
  const auto index = static_cast<int32_t>(wParam);
  const bool moved = index != LastSyncIndex;
  LastSyncIndex = index;
  TMdiLink* main = MdiForm();
  if (main == nullptr || !main->FSyncScrolling) return;
  SrchIndexPtr = index;
  if (moved) SyncScrollingDebounce(VerseIndexToVerseNo(*this, index));
}

void TMdiChild::CM_RichBoxAdjustThreshHold(intptr_t wParam) {
  // A control that reports no width asks for nothing (and divides nothing).
  if (wParam <= 0) return;
  const qint64 n = TextLength();
  MwpCntrl.LoadLimitHigh = std::max<int32_t>(MwpCntrl.LoadLimitHigh, static_cast<int32_t>(800 * n / wParam));
  MwpCntrl.LoadLimitLow = std::max<int32_t>(MwpCntrl.LoadLimitLow, static_cast<int32_t>(200 * n / wParam));
}

void TMdiChild::CM_SetChildFocus() {
  if (MWPBox == nullptr) return;
  activateWindow();
  FormSetFocus(this, QStringLiteral("Env"));
  MWPBox->PositionCaretToSelStartVerse();
}
