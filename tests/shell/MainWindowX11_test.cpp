// The started workstation on a real X server with a window manager, driven
// by real keys and clicks as a new user would: every menu of the menu bar
// opens from Alt and its letter, and every tool bar button does what its
// tool tip says, by a click and by the key the tip names.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "core/FormDefaults.h"
#include "core/QelTypes.h"
#include "core/WinSysGui.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"
#include "shell/Env.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Resource.h"
#include "shell/ToolBarArea.h"
#include "shell/WindowCommands.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/X11Session.h"

namespace {
// What a command visibly did: the boxes it showed, the dialogs it opened
// (closed again at once), and the Quick Study panel's page.
struct TOutcome {
  QStringList boxes;
  QStringList dialogs;
  int panelPage = -1;  // -1 while the panel is hidden
  bool Empty() const { return boxes.isEmpty() && dialogs.isEmpty() && panelPage < 0; }
  bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TOutcome& outcome) {
  return out << "boxes [" << outcome.boxes.join(QStringLiteral(" | ")).toStdString() << "] dialogs ["
             << outcome.dialogs.join(QStringLiteral(" | ")).toStdString() << "] page " << outcome.panelPage;
}

// "Ctrl+F1" as xdotool names the keys.
QString XdotoolKeys(const QString& shortCut) {
  QString keys = shortCut;
  for (const char* modifier : {"Ctrl", "Shift", "Alt"}) {
    keys.replace(QLatin1String(modifier) + QLatin1Char('+'),
                 QString::fromLatin1(modifier).toLower() + QLatin1Char('+'));
  }
  return keys;
}

// Counts the tool tip requests a widget gets.
class ToolTipRequests : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) ++count;
    return false;
  }
  int count = 0;
};

// A command's boxes are refused unseen and kept as part of what it did.
class MainWindowX11 : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    boxes_.unaskedAreFaults = false;
    ASSERT_NE(Begin(), nullptr) << "the workstation did not start";
    // A dialog a command opens is recorded and closed, so that the walk
    // goes on.
    dialogs_.emplace();
  }
  void TearDown() override {
    dialogs_.reset();
    Journey::TearDown();
  }

  TOutcome Observed() const {
    TOutcome outcome;
    for (const Platform::BoxRequest& box : boxes_.refused) outcome.boxes << box.text;
    outcome.dialogs = dialogs_->titles;
    TResources* panel = main_->Resources();
    if (panel->IsResourceFormVisible()) outcome.panelPage = panel->PageControl()->currentIndex();
    return outcome;
  }
  void ClearOutcome() {
    boxes_.refused.clear();
    dialogs_->titles.clear();
    (void)main_->ResourcesHide();
    QApplication::processEvents();
  }
  // What `act` does, once it has shown all that `like` shows, or anything
  // when `like` shows nothing (a command that shows nothing, or not the
  // same, is given a few seconds). A command run from the menu's item or
  // the button's own signal has done all it does when either returns.
  TOutcome OutcomeOf(const std::function<void()>& act, const TOutcome& like = {}) {
    ClearOutcome();
    act();
    X11::WaitFor(
        [&] {
          const TOutcome now = Observed();
          return !now.Empty() && (like.Empty() || now == like);
        },
        3000);
    return Observed();
  }

  // The one text window the default desktop opens, once it shows.
  TMdiChild* TheDefaultPassageWindow() {
    QList<TMdiChild*> windows;
    if (!X11::WaitFor([&] {
          windows = ShownTextWindows();
          return windows.size() == 1;
        }))
      return nullptr;
    return windows.first();
  }

  std::optional<DialogCloser> dialogs_;
};

TEST_F(MainWindowX11, EveryMenuOpensFromAltAndItsLetter) {
  QSet<QChar> letters;
  int menus = 0;

  for (QAction* title : main_->menuBar()->actions()) {
    if (title->menu() == nullptr || !title->isVisible()) continue;
    const QRegularExpressionMatch mnemonic =
        QRegularExpression(QStringLiteral("&([^&])")).match(title->text());
    ASSERT_TRUE(mnemonic.hasMatch()) << title->text().toStdString() << " has no access letter";
    const QChar letter = mnemonic.captured(1).at(0).toLower();
    EXPECT_FALSE(letters.contains(letter)) << "two menus share the letter " << QString(letter).toStdString();
    letters << letter;

    ASSERT_TRUE(ActivateMainWindow());
    ASSERT_TRUE(X11::Key(QStringLiteral("alt+") + letter));
    EXPECT_TRUE(X11::WaitFor([title] { return title->menu()->isVisible(); }, 5000))
        << "Alt+" << QString(letter).toStdString() << " did not open " << title->text().toStdString();
    ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
    ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
    EXPECT_TRUE(X11::WaitFor([title] { return !title->menu()->isVisible(); }, 5000));
    ++menus;
  }
  EXPECT_GE(menus, 7) << "File, Edit, View, Library, Tools, Window and Help at least";
}

// A text window hands Alt and a letter on to the menu bar. The menu must open
// as the menu bar's own keys open it, at its first item, so that Enter runs
// that item at once and is not spent on choosing it.
TEST_F(MainWindowX11, AltAndALetterInATextWindowOpenTheMenuAtItsFirstItemForEnter) {
  TMdiChild* passage = TextWindow(ctVSN);
  ASSERT_NE(passage, nullptr);
  for (QAction* title : main_->menuBar()->actions()) {
    QMenu* menu = title->menu();
    if (menu == nullptr || !title->isVisible() || !title->isEnabled()) continue;
    const QRegularExpressionMatch mnemonic =
        QRegularExpression(QStringLiteral("&([^&])")).match(title->text());
    ASSERT_TRUE(mnemonic.hasMatch());
    QAction* first = nullptr;
    for (QAction* item : menu->actions()) {
      if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
        first = item;
        break;
      }
    }
    ClickInto(*passage);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(X11::Key(QStringLiteral("alt+") + mnemonic.captured(1).toLower()));
    ASSERT_TRUE(X11::WaitFor([menu] { return menu->isVisible(); }, 5000)) << title->text().toStdString();
    EXPECT_EQ(menu->activeAction(), first) << title->text().toStdString() << " opened at no item";
    ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
    ASSERT_TRUE(X11::WaitFor([menu] { return !menu->isVisible(); }, 5000));
  }

  ClickInto(*passage);
  ASSERT_FALSE(HasFatalFailure());
  const TOutcome outcome = OutcomeOf([] {
    ASSERT_TRUE(X11::Key(QStringLiteral("alt+t")));
    ASSERT_TRUE(X11::Key(QStringLiteral("Return")));
  });
  EXPECT_TRUE(outcome.dialogs.contains(QStringLiteral("Customise"))) << outcome;
}

// Alt pressed and let go alone in a text window takes the reader to the
// main window's bar, as Alt does in a window with a menu of its own; Tab
// then walks its buttons.
TEST_F(MainWindowX11, AltAloneInATextWindowGivesTheKeysToTheMainWindowsBar) {
  TMdiChild* passage = TextWindow(ctVSN);
  ASSERT_NE(passage, nullptr);
  const QWidget* bar = main_->findChild<QWidget*>(QStringLiteral("ToolBarArea"));
  ASSERT_NE(bar, nullptr);
  ClickInto(*passage);
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(X11::Key(QStringLiteral("alt")));
  const auto keysOnTheBar = [&] {
    const QWidget* focus = QApplication::focusWidget();
    return X11::ActiveWindow() == main_->winId() && focus != nullptr &&
           (focus == bar || bar->isAncestorOf(focus));
  };
  EXPECT_TRUE(X11::WaitFor(keysOnTheBar, 5000)) << "Alt alone left the keys in the text window";
  ASSERT_TRUE(X11::Key(QStringLiteral("Tab")));
  EXPECT_TRUE(X11::WaitFor(
      [&] { return keysOnTheBar() && qobject_cast<QToolButton*>(QApplication::focusWidget()) != nullptr; },
      5000))
      << "Tab reached no button of the bar";
}

TEST_F(MainWindowX11, EveryUserButtonRunsTheCommandItsTipNamesByClickAndByKey) {
  TToolBarArea& bar = *main_->ToolBar();
  TMainMenu& menu = *main_->MainMenu();
  ASSERT_GE(bar.ButtonCount(), 12);
  for (int index = 0; index < 12; ++index) {
    QToolButton* button = bar.Button(index);
    const uint8_t command = main_->FButtons[static_cast<size_t>(index)].command;
    SCOPED_TRACE(button->toolTip().toStdString());
    // "Ctrl+F1 <Go to Passage>": the key and the name of the button's command.
    const QRegularExpressionMatch tip =
        QRegularExpression(QStringLiteral("^(\\S+) <(.+)>$")).match(button->toolTip());
    ASSERT_TRUE(tip.hasMatch());
    ASSERT_EQ(tip.captured(2), menu.ButtonCommands().NameOf(command));
    QAction* item = menu.Item(command);
    ASSERT_NE(item, nullptr);

    ASSERT_TRUE(ActivateMainWindow());
    const TOutcome byMenu = OutcomeOf([item] { item->trigger(); });
    ASSERT_TRUE(ActivateMainWindow());
    const TOutcome byClick =
        OutcomeOf([button] { ASSERT_TRUE(X11::Click(button, button->rect().center())); }, byMenu);
    // A click does what the button does (the search buttons open the search
    // dialog with the tool bar's own choice of word or phrase search), and
    // every other button what its menu item does.
    ASSERT_TRUE(ActivateMainWindow());
    const TOutcome bySignal = OutcomeOf([button] { button->click(); });
    EXPECT_EQ(byClick, bySignal) << "a real click reaches the button";
    if (command != miSearchForPhrase && command != miSearchForWord) {
      EXPECT_EQ(byClick, byMenu);
    }
    EXPECT_EQ(byMenu.Empty(), !item->isEnabled()) << "only a disabled command does nothing";
    ASSERT_TRUE(ActivateMainWindow());
    const TOutcome byKey = OutcomeOf([&tip] { ASSERT_TRUE(X11::Key(XdotoolKeys(tip.captured(1)))); }, byMenu);
    EXPECT_EQ(byKey, byMenu) << "the key the tip names does the same";
  }
}

TEST_F(MainWindowX11, TheFixedButtonsDoWhatTheirTipsSay) {
  TToolBarArea& bar = *main_->ToolBar();
  auto click = [](QToolButton* button) { ASSERT_TRUE(X11::Click(button, button->rect().center())); };
  TMdiChild* passage = TheDefaultPassageWindow();
  ASSERT_NE(passage, nullptr) << "the default desktop's passage window";

  // Larger and smaller text: the window on the screen takes the size.
  QToolButton* larger = bar.FixedButton(QStringLiteral("CmdFontPlus"));
  QToolButton* smaller = bar.FixedButton(QStringLiteral("CmdFontMinus"));
  EXPECT_EQ(larger->toolTip(), QStringLiteral("Larger text"));
  EXPECT_EQ(smaller->toolTip(), QStringLiteral("Smaller text"));
  const int size = Opt.fontSize;
  ASSERT_TRUE(ActivateMainWindow());
  click(larger);
  EXPECT_TRUE(
      X11::WaitFor([&] { return Opt.fontSize == size + 1 && passage->ChildFontSize == size + 1; }, 5000));
  click(smaller);
  EXPECT_TRUE(X11::WaitFor([&] { return Opt.fontSize == size && passage->ChildFontSize == size; }, 5000));

  // Customise: what the menu's Customise does.
  QToolButton* customise = bar.FixedButton(QStringLiteral("CmdCustomise"));
  EXPECT_EQ(customise->toolTip(), QStringLiteral("Customise the program"));
  QAction* customiseItem = main_->MainMenu()->Item(QStringLiteral("ToolsCustomise"));
  ASSERT_TRUE(ActivateMainWindow());
  const TOutcome byMenu = OutcomeOf([customiseItem] { customiseItem->trigger(); });
  EXPECT_FALSE(byMenu.Empty());
  EXPECT_EQ(OutcomeOf([&] { click(customise); }, byMenu), byMenu);

  // Reset asks first; No keeps everything.
  QToolButton* reset = bar.FixedButton(QStringLiteral("CmdResetProgram"));
  EXPECT_EQ(reset->toolTip(), QStringLiteral("Reset the program"));
  const TOutcome asked = OutcomeOf([&] { click(reset); });
  ASSERT_EQ(asked.boxes.size(), 1);
  EXPECT_EQ(boxes_.refused.back().buttons, Platform::kBoxYesNo);
  EXPECT_FALSE(ReconfigureAtShutdown);
  EXPECT_TRUE(main_->isVisible());

  // The default desktop comes back in place of the one loaded.
  QToolButton* defaults = bar.FixedButton(QStringLiteral("CmdDefault"));
  EXPECT_EQ(defaults->toolTip(), QStringLiteral("Load the default desktop"));
  const QString defaultTitle = main_->FDesktopTitle;
  main_->FDesktopTitle = QStringLiteral("Study");
  click(defaults);
  EXPECT_TRUE(X11::WaitFor([&] { return main_->FDesktopTitle == defaultTitle; }, 10000));

  // The next window comes to the front (single-window tiling only).
  QToolButton* tab = bar.FixedButton(QStringLiteral("CmdTabWindow"));
  EXPECT_EQ(tab->toolTip(), QStringLiteral("Go to the next window"));
  main_->SetNewWindowFlg(true);
  ASSERT_NE(TB_Text(main_, kJohn3v16, DefaultVersion, {}, DisplayFlags), nullptr);
  main_->RunCommand(QStringLiteral("WindowTileSingleWindow"));
  ASSERT_TRUE(X11::WaitFor([&] { return tab->isEnabled(); }, 5000));
  const QList<TMdiChild*> open = ShownTextWindows();
  ASSERT_EQ(open.size(), 2);
  for (int turn = 0; turn < 2; ++turn) {
    ASSERT_TRUE(X11::WaitFor([] { return GetActiveChild() != nullptr; }, 5000));
    TMdiChild* before = GetActiveChild();
    TMdiChild* next = before == open[0] ? open[1] : open[0];
    click(tab);
    EXPECT_TRUE(
        X11::WaitFor([&] { return GetActiveChild() == next && X11::ActiveWindow() == next->winId(); }, 10000))
        << "turn " << turn;
  }
}

// The reader works in the text windows, which are windows of their own: with
// one of them active, the main window's tool bar still says what the button
// under the mouse does.
TEST_F(MainWindowX11, TheToolBarsTipsShowWhileATextWindowIsActive) {
  TMdiChild* passage = TheDefaultPassageWindow();
  ASSERT_NE(passage, nullptr) << "the default desktop's passage window";
  ASSERT_TRUE(X11::Click(passage->MWPBox, passage->MWPBox->rect().center()));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->isActiveWindow(); }, 5000));
  QToolButton* larger = main_->ToolBar()->FixedButton(QStringLiteral("CmdFontPlus"));
  ASSERT_FALSE(larger->toolTip().isEmpty());
  ToolTipRequests requests;
  larger->installEventFilter(&requests);
  ASSERT_TRUE(X11::MoveTo(larger, larger->rect().center()));
  EXPECT_TRUE(X11::WaitFor([&] { return requests.count > 0; }, 5000))
      << "no tip while the text window is active";
  larger->removeEventFilter(&requests);
}

// A button and its menu item are enabled together: Maps and Charts (F4) is
// greyed with its item while no maps module is installed, and follows the
// item when it changes; the Load the default desktop button does what the
// Manage Desktop dialog's Load Default does, without a question.
TEST_F(MainWindowX11, AButtonIsEnabledWithItsMenuItemAndDoesWhatItDoes) {
  TToolBarArea& bar = *main_->ToolBar();
  TMainMenu& menu = *main_->MainMenu();
  for (int index = 0; index < 12; ++index) {
    QAction* item = menu.Item(main_->FButtons[static_cast<size_t>(index)].command);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(bar.Button(index)->isEnabled(), item->isEnabled())
        << bar.Button(index)->toolTip().toStdString();
  }
  QToolButton* maps = bar.Button(3);
  QAction* mapsItem = menu.Item(QStringLiteral("ViewMaps"));
  ASSERT_EQ(main_->FButtons[3].command, miViewMaps);
  ASSERT_FALSE(mapsItem->isEnabled()) << "the workstation has no maps module";
  EXPECT_FALSE(maps->isEnabled());
  ASSERT_TRUE(ActivateMainWindow());
  EXPECT_TRUE(OutcomeOf([maps] { ASSERT_TRUE(X11::Click(maps, maps->rect().center())); }).Empty());
  mapsItem->setEnabled(true);
  EXPECT_TRUE(maps->isEnabled());
  mapsItem->setEnabled(false);
  EXPECT_FALSE(maps->isEnabled());

  // On the default desktop, with a second window opened: the default
  // desktop comes back with its one window, and nobody is asked anything.
  main_->SetNewWindowFlg(true);
  ASSERT_NE(TB_Text(main_, kJohn3v16, DefaultVersion, {}, DisplayFlags), nullptr);
  const auto shownWindows = [this] { return ShownTextWindows().size(); };
  ASSERT_TRUE(X11::WaitFor([&] { return shownWindows() == 2; }, 5000));
  QToolButton* defaults = bar.FixedButton(QStringLiteral("CmdDefault"));
  ASSERT_TRUE(ActivateMainWindow());
  ClearOutcome();
  ASSERT_TRUE(X11::Click(defaults, defaults->rect().center()));
  EXPECT_TRUE(X11::WaitFor([&] { return shownWindows() == 1; }, 10000))
      << "the default desktop was not loaded";
  EXPECT_TRUE(Observed().boxes.isEmpty()) << Observed();
  EXPECT_TRUE(Observed().dialogs.isEmpty()) << Observed();
}

TEST_F(MainWindowX11, TheProgramsMaximiseCoversTheWorkAreaFrameIncludedAndRestores) {
  const QRect workArea(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  const QRect before(workArea.left() + 40, workArea.top() + 30, workArea.width() / 2, workArea.height() / 2);
  SysSetWindowRect(main_, before);
  ASSERT_TRUE(X11::WaitFor([&] { return X11::FramedGeometry(main_) == before; }, 10000));
  main_->FMaximize.FMaximized = false;

  WindowMaximizeRestore(*main_);
  EXPECT_TRUE(X11::WaitFor([&] { return X11::FramedGeometry(main_) == workArea; }, 10000))
      << "the window with its frame fills the work area";
  // The resize cleared the flag, as every resize does: the next request
  // finds the work area covered and only notes it; the one after restores.
  WindowMaximizeRestore(*main_);
  EXPECT_TRUE(main_->FMaximize.FMaximized);
  WindowMaximizeRestore(*main_);
  EXPECT_FALSE(main_->FMaximize.FMaximized);
  EXPECT_TRUE(X11::WaitFor([&] { return X11::FramedGeometry(main_) == before; }, 10000))
      << "back where it was";
}

TEST_F(MainWindowX11, AnotherProgramInFrontClosesThePopUpsAndBackAtTheMainWindowTheTextWindowTakesTheKeys) {
  TMdiChild* passage = GetActiveChild();
  ASSERT_NE(passage, nullptr);
  int popUpsClosed = 0;
  TWindowServices services = WindowServices();
  services.hideFloatingWindows = [&popUpsClosed, hide = services.hideFloatingWindows] {
    ++popUpsClosed;
    if (hide) hide();
  };
  ScopedWindowServices counting(services);

  // Another program's window, chosen by a click on its text.
  const qsizetype clients = X11::StackingOrder().size();
  QProcess other;
  other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("320x120+900+820"),
                                           QStringLiteral("Another program")});
  ASSERT_TRUE(other.waitForStarted());
  ASSERT_TRUE(X11::WaitFor([&] { return X11::StackingOrder().size() > clients; }, 10000))
      << "the window manager did not map the other program's window";
  ASSERT_TRUE(X11::ClickAt(QPoint(1000, 845)));
  EXPECT_TRUE(
      X11::WaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationInactive; }, 10000));
  EXPECT_GT(popUpsClosed, 0);

  // A click on the main window's status line brings the reader back to the
  // passage window.
  ASSERT_TRUE(X11::Click(main_->StatusLine(), QPoint(10, 5)));
  EXPECT_TRUE(X11::WaitFor(
      [&] { return X11::ActiveWindow() == passage->winId() && passage->MWPBox->hasFocus(); }, 10000));
  other.kill();
  other.waitForFinished();
}

}  // namespace
