// The strip above a text window's text: the tab bar of the versions or note
// modules the reader can switch to with one click, and the tool bar whose
// buttons repeat the most used pop-up commands and show only while their
// command is offered. Also the layout of the three stacked areas.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "display/DispNote.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/PopMenus.h"
#include "display/RichBox.h"
#include "display/Select.h"
#include "display/SrchXref.h"
#include "display/WindowIcons.h"
#include "display/WindowServices.h"
#include "modules/Common.h"

namespace {

constexpr int kButtonSize = 20;

// The hints of message 294 when the message file has none: the tool bar,
// buttons 1 to 15, the plus and minus buttons, the pronounce hint, the lock
// button and the locked window's text.
const char* const kDefaultHints[21] = {
    "Window tool bar",
    "History of this window",
    "Strong's numbers",
    "Footnotes",
    "Paragraph mode",
    "Cross references",
    "Synchronise scrolling",
    "Search this window",
    "Annotate the verse",
    "Bookmark",
    "Copy to the clipboard",
    "Print the window",
    "Edit the note",
    "Read aloud",
    "Previous",
    "Next",
    "Larger text",
    "Smaller text",
    "Pronounce the word",
    "Lock this window",
    "This window is locked. Unlock it before you close it.",
};

// The pop-up item each button follows, by position 1 to 15 (the audio
// button's is chosen by the window kind).
constexpr int kFollowedItems[kToolBarButtonCount] = {
    PopMenuWindowList,
    PopMenuStrongs,
    PopMenuFootnotes,
    PopMenuParagraphMode,
    PopMenuXrefs,
    PopMenuSyncScroll,
    PopMenuSearch,
    PopMenuAnnotate,
    PopMenuBookMark,
    PopMenuCopyRTF,
    PopMenuPrintWindow,
    PopMenuEdit,
    PopMenuStartReadingFromCurrentVerse,
    PopMenuPrevious,
    PopMenuNext,
};

QStringList ToolBarHints() {
  QStringList hints;
  if (IsMessageFileLoaded()) {
    hints << GetMessage(kHintWindowToolBar);
    for (int i = 1; i < 21; ++i) hints << GetMessage(0);
  }
  for (int i = 0; i < 21; ++i) {
    if (i >= hints.size()) hints << QString();
    if (hints[i].isEmpty()) hints[i] = QLatin1String(kDefaultHints[i]);
  }
  return hints;
}

// "(short cut) " before a hint, when the item has a short cut.
QString ShortCutPrefix(const QAction* item) {
  const QString keys = item->shortcut().toString(QKeySequence::NativeText);
  return keys.isEmpty() ? QString() : QStringLiteral("(") + keys + QStringLiteral(") ");
}

// Tabs show where the main window's options want them and the window's
// kind keeps them (not topic notes, not pictures).
bool TabsShown(const TMdiChild& window) {
  const TMdiLink* main = MdiForm();
  if (main == nullptr || !main->FShowTabs || main->FWindowTabModules.isEmpty()) return false;
  if (window.FormId <= ctVSN) return true;
  return window.FormId == ctNTS &&
         (window.NoteType == GRK || window.NoteType == HEB || window.NoteType == NTS);
}

}  // namespace

void TMdiChild::CreateToolBar() {
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  TabControlPanel = new QWidget(this);
  TabControlPanel->setObjectName(QStringLiteral("TabControlPanel"));
  TabControlPanel->hide();
  TabControl = new QTabBar(TabControlPanel);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setExpanding(false);
  TabControl->setDrawBase(true);
  TabControl->setFocusPolicy(Qt::TabFocus);
  TabControl->installEventFilter(this);
  auto* tabLayout = new QHBoxLayout(TabControlPanel);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tabLayout->addWidget(TabControl);
  connect(TabControl, &QTabBar::currentChanged, this, [this](int index) {
    if (tabsUpdating_) return;
    TabControlChanging(lastTab_);
    lastTab_ = index;
    TabControlChange(index);
  });

  ToolBar = new QWidget(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setFixedHeight(kButtonSize);
  ToolBar->installEventFilter(this);
  layout->addWidget(TabControlPanel);
  layout->addWidget(ToolBar);
  const auto button = [this](const QString& name) {
    auto* b = new QToolButton(ToolBar);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(16, 16));
    return b;
  };
  const char* const names[kToolBarButtonCount] = {
      "TBHistory",    "TBStrongs", "TBFootnotes", "TBParagraphMode", "TBXrefs",
      "TBSyncScroll", "TBSearch",  "TBAnnotate",  "TBBookmark",      "TBCopy",
      "TBPrint",      "TBEdit",    "TBAudio",     "TBPrevious",      "TBNext"};
  for (int i = 0; i < kToolBarButtonCount; ++i) {
    QToolButton* b = button(QLatin1String(names[i]));
    ToolBarButtons[static_cast<size_t>(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] {
      TakeTheToolBarsClick();
      switch (i) {
        case TBHistory:
          TBHistoryClick();
          break;
        case TBAudio:
          PopMenuItemClick(FormId == ctNTS ? PopMenuPronounceWord : PopMenuReadContinuously);
          break;
        default:
          PopMenuItemClick(SetupWindowToolbarPopTypes(i + 1));
          break;
      }
    });
  }
  CmdLockWindow = button(QStringLiteral("CmdLockWindow"));
  CmdFontPlus = button(QStringLiteral("CmdFontPlus"));
  CmdFontMinus = button(QStringLiteral("CmdFontMinus"));
  CmdFontPlus->setText(QStringLiteral("+"));
  CmdFontMinus->setText(QStringLiteral("-"));
  connect(CmdLockWindow, &QToolButton::clicked, this, [this] {
    TakeTheToolBarsClick();
    CmdLockWindowClick();
  });
  connect(CmdFontPlus, &QToolButton::clicked, this, [this] {
    TakeTheToolBarsClick();
    CmdFontPlusClick();
  });
  connect(CmdFontMinus, &QToolButton::clicked, this, [this] {
    TakeTheToolBarsClick();
    CmdFontMinusClick();
  });
}

// A click on the tool bar, as one in the text, makes the window the one the
// reader works in: a link followed from it may have left another window the
// most recent, and a box or dialog the button opens gives the keys back to
// the most recent window when it closes.
void TMdiChild::TakeTheToolBarsClick() {
  SetChildActive(this, QStringLiteral("MdiChild.ToolBar"));
}

int TMdiChild::SetupWindowToolbarPopTypes(int position) const {
  if (position < 1 || position > kToolBarButtonCount) return -1;
  if (position == TBAudio + 1 && FormId == ctNTS) return PopMenuPronounceWord;
  return kFollowedItems[position - 1];
}

void TMdiChild::SetupWindowToolbarInit() {
  if (ToolBar == nullptr) return;
  const QStringList hints = ToolBarHints();
  TMdiLink* main = MdiForm();
  const bool showHints = main == nullptr || main->FShowHints;
  ToolBar->setToolTip(showHints ? FmtHint(hints[0]) : QString());
  ToolBar->setFixedHeight(kButtonSize);
  for (int i = 0; i < kToolBarButtonCount; ++i) {
    QToolButton* b = ToolBarButtons[static_cast<size_t>(i)];
    const int item = SetupWindowToolbarPopTypes(i + 1);
    const QString prefix =
        i == TBHistory ? QStringLiteral("(Esc) ") : ShortCutPrefix(PopMenuItems[static_cast<size_t>(item)]);
    const QString hint = i == TBAudio && FormId == ctNTS ? hints[18] : hints[i + 1];
    b->setToolTip(showHints ? FmtHint(prefix + hint) : QString());
    // The picture buttons are named for readers, hints shown or not.
    b->setAccessibleName(HintAsName(prefix + hint));
    b->setProperty("hint", b->toolTip());
    b->setGeometry(b->x(), 0, kButtonSize, kButtonSize);
    b->setIcon(LoadWindowToolbarIcon(i + 1));
  }
  CmdFontPlus->setToolTip(showHints ? FmtHint(hints[16]) : QString());
  CmdFontMinus->setToolTip(showHints ? FmtHint(hints[17]) : QString());
  CmdLockWindow->setToolTip(showHints ? FmtHint(hints[19]) : QString());
  CmdFontPlus->setAccessibleName(HintAsName(hints[16]));
  CmdFontMinus->setAccessibleName(HintAsName(hints[17]));
  CmdLockWindow->setAccessibleName(HintAsName(hints[19]));
  LockedWindowText = hints[20];
  for (QToolButton* b : {CmdLockWindow, CmdFontPlus, CmdFontMinus}) b->resize(kButtonSize, kButtonSize);
  QFont caption = CmdFontPlus->font();
  caption.setPointSize(13);
  caption.setBold(true);
  CmdFontPlus->setFont(caption);
  CmdFontMinus->setFont(caption);
  // Program-style tiling locks no window.
  const bool lockable = main == nullptr || main->FTilingMode != 5;
  CmdLockWindow->setVisible(lockable);
  CmdLockWindow->setEnabled(lockable);
  ToolBarButtons[TBHistory]->move(0, 0);
  ToolBarButtons[TBHistory]->show();
}

void TMdiChild::SetupWindowToolbarResize() {
  if (ToolBar == nullptr || Popup == nullptr) return;
  QToolButton* history = ToolBarButtons[TBHistory];
  history->setEnabled(!NoteStack.empty());
  int x = history->x() + history->width();
  const int width = kButtonSize * 6 / 5;
  for (int i = 1; i < kToolBarButtonCount; ++i) {
    QToolButton* b = ToolBarButtons[static_cast<size_t>(i)];
    const QAction* item = PopMenuItems[static_cast<size_t>(SetupWindowToolbarPopTypes(i + 1))];
    const bool audio = i == TBAudio && FormId == ctNTS && IsAudioItem(NoteType);
    const bool shown = (item->isVisible() && i != TBSyncScroll) || audio;
    b->setVisible(shown);
    // A button repeats its item: disabled with the item, and saying why.
    b->setEnabled(shown && (item->isEnabled() || audio));
    // The item's tool tip is not asked: without a reason it repeats the
    // item's caption.
    const QString reason = CommandWaitingReason(SetupWindowToolbarPopTypes(i + 1));
    b->setToolTip(reason.isEmpty() ? b->property("hint").toString()
                                   : b->property("hint").toString() + QStringLiteral(" - ") + reason);
    if (!shown) continue;
    b->setGeometry(x, 0, width, kButtonSize);
    x += width;
  }
  SetupWindowToolBarAudioButton();
  const int right = ToolBar->width();
  CmdFontMinus->move(right - CmdFontMinus->width(), 0);
  CmdFontPlus->move(CmdFontMinus->x() - CmdFontPlus->width(), 0);
  CmdLockWindow->move(CmdFontPlus->x() - CmdLockWindow->width(), 0);
  CmdLockWindow->setIcon(LoadSmallLockedWindowIcon(LockedWindow));
  // The lock and text-size buttons keep the right end. In a window too
  // narrow for the whole row, a button that would run under them is left
  // out; each repeats an item of the window's pop-up menu, which keeps it.
  if (right <= 0) return;  // not laid out yet
  const int end = CmdLockWindow->isHidden() ? CmdFontPlus->x() : CmdLockWindow->x();
  for (int i = 1; i < kToolBarButtonCount; ++i) {
    QToolButton* b = ToolBarButtons[static_cast<size_t>(i)];
    if (!b->isHidden() && b->geometry().right() >= end) b->setVisible(false);
  }
}

void TMdiChild::SetupWindowToolBarAudioButton() {
  if (ToolBar == nullptr || Popup == nullptr) return;
  QAction* pronounce = PopMenuItems[PopMenuPronounceWord];
  QToolButton* audio = ToolBarButtons[TBAudio];
  if (IsAudioItem(NoteType)) {
    const TWindowServices& services = WindowServices();
    Audio.AudioPresent =
        services.recordingPath && !services.recordingPath(NoteType, NotePtr, NoteNmbr).isEmpty();
    audio->setIcon(LoadWindowToolbarIcon(Audio.AudioPresent ? 13 : 16));
    pronounce->setEnabled(Audio.AudioPresent);
    if (FormId == ctNTS) audio->setVisible(true);
  } else {
    Audio.AudioPresent = pronounce->isEnabled();
  }
}

// ---- Tabs ----------------------------------------------------------------------------------

int TMdiChild::TabControlAdd(int& count, const QString& name, bool force) {
  TMdiLink* main = MdiForm();
  const bool listEmpty = main == nullptr || main->FWindowTabModules.isEmpty();
  const bool anyKind = NoteType != NTS && NoteType != VSN;
  if (!(listEmpty || anyKind || force || IsWindowTabModule(name) >= 0)) return -1;
  for (int i = 0; i <= count && i < TabControl->count(); ++i) {
    if (TabControl->tabText(i) == name) {
      ++count;
      return i;
    }
  }
  const int at = count;
  if (at < TabControl->count()) {
    TabControl->setTabText(at, name);
    TabControl->setTabData(at, QVariant());
  } else {
    TabControl->addTab(name);
  }
  ++count;
  return at;
}

void TMdiChild::TabControlDelete(int count) {
  while (TabControl->count() > count) TabControl->removeTab(TabControl->count() - 1);
}

void TMdiChild::ShowTabs() {
  if (TabControl == nullptr || Popup == nullptr) return;
  tabsUpdating_ = true;
  if (TabsShown(*this)) {
    int count = 0;
    OwnTabIndex = -1;
    const QString own =
        FormId == ctNTS ? PopModuleAbbreviation(NoteType, NotePtr) : PopModuleAbbreviation(VSN, VersionId);
    const auto firstWord = [](const QAction* action) {
      return action->text().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    };
    if (FormId <= ctVSN && PopMenuItems[PopMenuVrsn]->isVisible() && !own.isEmpty()) {
      OwnTabIndex = TabControlAdd(count, own, true);
      for (const QAction* action : TPopMenus[pmlVersions]) {
        if (!action->isVisible()) continue;
        const QString name = firstWord(action);
        if (name != own) (void)TabControlAdd(count, name, false);
      }
      // Sorted, the own tab followed.
      QStringList names;
      for (int i = 0; i < count; ++i) names << TabControl->tabText(i);
      std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
      });
      for (int i = 0; i < count; ++i) TabControl->setTabText(i, names[i]);
      OwnTabIndex = static_cast<int>(names.indexOf(own));
    } else if (FormId == ctNTS && (NoteType == GRK || NoteType == HEB || NoteType == NTS)) {
      const bool lexicon = NoteType == GRK || NoteType == HEB;
      for (const QAction* action : TPopMenus[pmlNotes]) {
        if (!action->isVisible()) continue;
        const QString name = firstWord(action);
        if (action->isChecked() || lexicon || name == own) {
          const int at = TabControlAdd(count, name, name == own);
          if (name == own) OwnTabIndex = at;
        }
      }
      if (OwnTabIndex < 0 && !own.isEmpty()) OwnTabIndex = TabControlAdd(count, own, true);
    }
    TabControlDelete(count);
    if (OwnTabIndex >= 0 && OwnTabIndex < TabControl->count()) TabControl->setCurrentIndex(OwnTabIndex);
    lastTab_ = TabControl->currentIndex();
  }
  tabsUpdating_ = false;
  (void)FormControls_Resize();
}

void TMdiChild::TabControlChanging(int leaving) {
  if (MWPBox == nullptr || leaving < 0 || leaving >= TabControl->count()) return;
  TabControl->setTabData(leaving, MWPBox->LineNumberToSelStart(MWPBox_GetFirstVisibleLine(*MWPBox)));
}

void TMdiChild::TabControlChange(int index) {
  if (index < 0) return;
  if (FormId == ctXRF || FormId == ctSCH) NoteNmbr = VerseIndexToVerseNo(*this, SrchIndexPtr);
  if (FormId <= ctVSN)
    PopMenuVrsnClick(nullptr);
  else if (FormId == ctNTS)
    PopMenuNoteClick(nullptr);
  OwnTabIndex = TabControl->currentIndex();
}

bool TMdiChild::TabControlExit() {
  if (!ScreenReader() || !Initialised || TabControl->count() == 0) return false;
  const int leaving = TabControl->currentIndex();
  TabControlChanging(leaving);
  tabsUpdating_ = true;
  const int next = leaving + 1 < TabControl->count() ? leaving + 1 : 0;
  TabControl->setCurrentIndex(next);
  lastTab_ = next;
  tabsUpdating_ = false;
  TabControlChange(next);
  if (next != 0) TabControl->setFocus();
  return next != 0;
}

bool TMdiChild::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl with Left or Right is the text's own step by one character where
  // the window exchanges plain and Ctrl arrows (plain arrows move by
  // verse): the Next and Previous items, whose short cuts they also are,
  // must not take the key before the text has it, or the caret could never
  // reach a link inside a verse.
  if (watched == MWPBox && event->type() == QEvent::ShortcutOverride) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if ((keyEvent->key() == Qt::Key_Left || keyEvent->key() == Qt::Key_Right) &&
        (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
      TShiftState shift = ssCtrl;
      (void)KeyMoveCodes(FormId, keyEvent->key() == Qt::Key_Left ? vkLeft : vkRight, shift);
      if (shift == 0) {
        event->accept();
        return true;
      }
    }
  }
  if (watched == TabControl && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && ScreenReader()) {
    (void)TabControlExit();
    return true;
  }
  if ((watched == TabControl || watched == ToolBar) && event->type() == QEvent::Enter)
    HideAllFloatingWindows();
  // The buttons at the right end follow the tool bar's width.
  if (watched == ToolBar && event->type() == QEvent::Resize && MwpCntrl.Enabled) SetupWindowToolbarResize();
  return TForm::eventFilter(watched, event);
}

// ---- Layout --------------------------------------------------------------------------------

bool TMdiChild::FormControls_Resize() {
  if (ToolBar == nullptr) return false;
  TMdiLink* main = MdiForm();
  const QRect before = MWPBox != nullptr ? MWPBox->geometry() : QRect();
  const bool tabsWanted = TabsShown(*this) && TabControl->count() > 0;
  TabRowHeight = TabControl->sizeHint().height();
  const int panelHeight = tabsWanted ? TabRowHeight : 0;
  TabControlPanel->setFixedHeight(panelHeight);
  TabControlPanel->setVisible(panelHeight != 0);
  TabControlPanel->setEnabled(panelHeight != 0);
  const bool toolBarShown =
      FormId != ctIMG && MWPBox != nullptr && (main == nullptr || main->FShowWindowToolBar);
  ToolBar->setVisible(toolBarShown);
  ToolBar->setEnabled(toolBarShown);
  if (FormId == ctIMG && MWPBox == nullptr) Image->setGeometry(rect());
  if (QLayout* layout = this->layout()) layout->activate();
  SetupWindowToolbarResize();
  return MWPBox != nullptr && MWPBox->geometry() != before;
}
