// The desktop across a restart of the workstation, on a real X server with a
// window manager and with real keys and clicks only: the reader opens a
// second passage window at John 3:16 by typing the reference, drags it by
// its title bar, leaves the program by File > Exit or by the close button of
// the main window's title bar, and starts it again. Both windows come back
// where the window manager had framed them and at their verses. And the
// Manage Desktop dialog (F6) worked from the keyboard: a desktop saved under
// a name the reader types, and one deleted only once the reader says so.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "core/FormDefaults.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

// A window manager may settle a frame a pixel or two away from the place
// asked for.
constexpr int kSlack = 4;

struct TPlace {
  QRect framed;
  int32_t verse = 0;
};

class DesktopRestartX11 : public Journey {
 protected:
  // The text windows shown, in the order they were made, once each is on
  // the screen inside its frame.
  QList<TMdiChild*> FramedWindows(int count) {
    QList<TMdiChild*> windows;
    const bool all = X11::WaitFor([&] {
      windows = ShownTextWindows();
      if (windows.size() != count) return false;
      return std::all_of(windows.begin(), windows.end(), [](TMdiChild* w) {
        return w->windowHandle() != nullptr && w->windowHandle()->isExposed() &&
               !X11::FramedGeometry(w).isEmpty();
      });
    });
    QStringList kinds;
    for (TMdiChild* w : windows) kinds << QString::number(w->FormId) + QLatin1Char(' ') + w->ChildCaption;
    EXPECT_TRUE(all) << "expected " << count << " framed text windows, found " << windows.size() << ": "
                     << kinds.join(QStringLiteral(" | ")).toStdString();
    std::sort(windows.begin(), windows.end(),
              [](TMdiChild* a, TMdiChild* b) { return a->SequenceNo < b->SequenceNo; });
    return windows;
  }

  // Drags the window's title bar by an offset and waits until the window
  // manager has moved it there.
  static void DragByTitleBar(TMdiChild& window, QPoint offset) {
    const QRect frame = X11::FramedGeometry(&window);
    const QList<int> extents = X11::FrameExtents(&window);
    ASSERT_EQ(extents.size(), 4);
    ASSERT_GT(extents[2], 8) << "the window has no title bar";
    const QPoint grip(frame.left() + frame.width() / 3, frame.top() + extents[2] / 2);
    ASSERT_TRUE(X11::DragAt(grip, grip + offset));
    EXPECT_TRUE(X11::WaitFor(
        [&] { return X11::FramedGeometry(&window).topLeft() == frame.topLeft() + offset; }, 5000))
        << "the window manager did not move the window by its title bar";
  }

  // A first start, the second window opened and both moved, the program
  // left as `leave` does; the places and verses the reader left.
  std::vector<TPlace> FirstSession(void (*leave)(TMdiForm&)) {
    TMdiForm* main = Start();
    if (main == nullptr) return {};
    QList<TMdiChild*> windows = FramedWindows(1);
    if (windows.size() != 1) return {};
    TMdiChild& first = *windows.first();
    TypeReference(first, QStringLiteral("John 3:16"), true);
    if (HasFatalFailure()) return {};
    windows = FramedWindows(2);
    if (windows.size() != 2) return {};
    TMdiChild& second = *windows[1];
    EXPECT_TRUE(X11::WaitFor([&] { return second.NoteNmbr == kJohn3v16; })) << second.NoteNmbr;
    EXPECT_EQ(first.NoteNmbr, 1);
    DragByTitleBar(second, QPoint(-60, 40));
    DragByTitleBar(first, QPoint(30, 20));
    if (HasFatalFailure()) return {};
    std::vector<TPlace> places;
    for (TMdiChild* window : windows) places.push_back({X11::FramedGeometry(window), window->NoteNmbr});

    leave(*main);
    EXPECT_TRUE(Ended()) << "the program did not end";
    return places;
  }

  // The second start shows the windows the first one left.
  void ExpectTheSameWindows(const std::vector<TPlace>& left) {
    TMdiForm* main = Start();
    ASSERT_NE(main, nullptr);
    const QList<TMdiChild*> windows = FramedWindows(static_cast<int>(left.size()));
    ASSERT_EQ(windows.size(), static_cast<qsizetype>(left.size()));
    for (size_t i = 0; i < left.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "window " << i + 1);
      TMdiChild& window = *windows[static_cast<qsizetype>(i)];
      EXPECT_EQ(window.NoteNmbr, left[i].verse);
      EXPECT_EQ(window.CurrentVerse(), left[i].verse);
      QRect framed;
      const bool settled = X11::WaitFor(
          [&] {
            framed = X11::FramedGeometry(&window);
            const QPoint moved = framed.topLeft() - left[i].framed.topLeft();
            const QSize grown = framed.size() - left[i].framed.size();
            return moved.manhattanLength() <= kSlack &&
                   std::abs(grown.width()) + std::abs(grown.height()) <= kSlack;
          },
          5000);
      EXPECT_TRUE(settled) << "left at " << left[i].framed.x() << "," << left[i].framed.y() << " "
                           << left[i].framed.width() << "x" << left[i].framed.height() << ", back at "
                           << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                           << framed.height();
    }
    EXPECT_TRUE(windows[1]->ChildCaption.contains(QStringLiteral("3:16")))
        << windows[1]->ChildCaption.toStdString();
    Stop();
  }
};

TEST_F(DesktopRestartX11, FileExitAndARestartBringBackBothWindowsWhereTheyWereAtTheirVerses) {
  const std::vector<TPlace> left =
      FirstSession([](TMdiForm& main) { ChooseFromMainMenu(main, QStringLiteral("FileExit")); });
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].verse, kJohn3v16);
  ExpectTheSameWindows(left);
}

TEST_F(DesktopRestartX11, TheTitleBarsCloseButtonAndARestartBringBackBothWindowsWhereTheyWereAtTheirVerses) {
  const std::vector<TPlace> left = FirstSession([](TMdiForm& main) { ClickTheCloseButton(main); });
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(left.size(), 2u);
  ExpectTheSameWindows(left);
}

// The window manager's frame drawn around the main window only once the
// start is over, as it is on a reader's desktop: the window area moves down
// by the title bar and right by the frame's border, the main window itself
// staying where it was. The passage window follows it down only, its left
// kept on the screen, where it came to lie a border further right at every
// start.
TEST_F(DesktopRestartX11, AFrameDrawnAroundTheMainWindowAfterTheStartMovesTheTextWindowsDownOnly) {
  ASSERT_NE(Start(), nullptr);
  const QList<TMdiChild*> windows = FramedWindows(1);
  ASSERT_EQ(windows.size(), 1);
  TMdiChild& passage = *windows.first();
  const QList<int> frame = X11::FrameExtents(main_);  // left, right, top, bottom
  ASSERT_EQ(frame.size(), 4);
  ASSERT_GT(frame[0], 0) << "the window manager draws no border";
  const QRect before = X11::FramedGeometry(&passage);
  // The main window as the start left it, unframed: its client area where
  // the window with its frame is now.
  main_->FLastTop = main_->geometry().top() - frame[2];
  main_->FLastLeft = SysGetWindowRect(main_).left();
  QMoveEvent framed(main_->pos(), main_->pos() - QPoint(frame[0], frame[2]));
  QApplication::sendEvent(main_, &framed);
  QRect after;
  EXPECT_TRUE(X11::WaitFor([&] {
    after = X11::FramedGeometry(&passage);
    return after != before;
  }));
  EXPECT_EQ(after, before.translated(0, frame[2]))
      << "from " << before.x() << "," << before.y() << " to " << after.x() << "," << after.y();
  Stop();
}

// The reader makes the main window smaller through the window manager: its
// text window is tiled into the smaller area instead of reaching past it,
// partly off the screen.
TEST_F(DesktopRestartX11, AMainWindowTheReaderMakesSmallerTakesItsTextWindowIn) {
  ASSERT_NE(Start(), nullptr);
  const QList<TMdiChild*> windows = FramedWindows(1);
  ASSERT_EQ(windows.size(), 1);
  TMdiChild& passage = *windows.first();
  const QSize before = main_->size();
  const QSize smaller(before.width() / 2, before.height() / 2);
  bool ran = false;
  (void)X11::Run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowsize"), QString::number(main_->winId()),
                  QString::number(smaller.width()), QString::number(smaller.height())},
                 &ran);
  ASSERT_TRUE(ran);
  ASSERT_TRUE(X11::WaitFor([&] { return main_->size() == smaller; }, 5000))
      << "the window manager left the main window at " << main_->width() << "x" << main_->height();
  QRect area, framed;
  EXPECT_TRUE(X11::WaitFor(
      [&] {
        area = GetWindowChildSize().adjusted(-kSlack, -kSlack, kSlack, kSlack);
        framed = X11::FramedGeometry(&passage);
        return area.contains(framed);
      },
      5000))
      << "area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height()
      << ", passage at " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
      << framed.height();
  Stop();
}

// The reader moves and sizes the main window through the window manager and
// leaves by File > Exit: each restart brings it back framed where it was,
// neither a title bar lower nor smaller (the saved place is the window's
// with its frame, and the start places it so).
TEST_F(DesktopRestartX11, TheMainWindowComesBackWhereTheReaderLeftItRestartAfterRestart) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(FramedWindows(1).size(), 1);
  bool ran = false;
  (void)X11::Run(QStringLiteral("wmctrl"),
                 {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(main_->winId()),
                  QStringLiteral("-e"), QStringLiteral("0,100,100,900,700")},
                 &ran);
  if (!ran) GTEST_SKIP() << "wmctrl is not installed";
  ASSERT_TRUE(X11::WaitFor([&] { return main_->size() == QSize(900, 700); }, 5000))
      << "the window manager left the main window at " << main_->width() << "x" << main_->height();
  QRect left;
  ASSERT_TRUE(X11::WaitFor([&] {
    left = X11::FramedGeometry(main_);
    return !left.isEmpty() && left.top() > 50;
  }));
  ChooseFromMainMenu(*main_, QStringLiteral("FileExit"));
  ASSERT_TRUE(Ended()) << "the program did not end";
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE(testing::Message() << "restart " << restart);
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(FramedWindows(1).size(), 1);
    QRect back;
    EXPECT_TRUE(X11::WaitFor(
        [&] {
          back = X11::FramedGeometry(main_);
          return (back.topLeft() - left.topLeft()).manhattanLength() <= kSlack && back.size() == left.size();
        },
        5000))
        << "left at " << left.x() << "," << left.y() << " " << left.width() << "x" << left.height()
        << ", back at " << back.x() << "," << back.y() << " " << back.width() << "x" << back.height();
    ChooseFromMainMenu(*main_, QStringLiteral("FileExit"));
    ASSERT_TRUE(Ended()) << "the program did not end";
  }
}

// The first start makes the default desktop from its template, whose
// passage window was sized for a smaller screen. Here the window manager's
// frame is known before the start places its windows (a window of the
// process was framed already), so no late frame resizes them: the start
// still tiles the passage window across the whole area of the main window
// as it ends up, keeping the height the template gave it on this screen.
TEST_F(DesktopRestartX11, TheFirstStartTilesTheTemplatesPassageWindowAcrossTheWholeArea) {
  QWidget framedBefore;
  framedBefore.resize(200, 100);
  framedBefore.show();
  ASSERT_TRUE(X11::WaitFor([&] { return !SysGetWindowFrame(&framedBefore).isNull(); }))
      << "the window manager never framed the first window";
  framedBefore.hide();

  ASSERT_NE(Start(), nullptr);
  const QList<TMdiChild*> windows = FramedWindows(1);
  ASSERT_EQ(windows.size(), 1);
  TMdiChild& passage = *windows.first();
  QRect area, framed;
  const bool tiled = X11::WaitFor(
      [&] {
        area = GetWindowChildSize();
        framed = SysGetWindowRect(&passage);
        return !SysWindowPlacementPending(main_) && std::abs(framed.left() - area.left()) <= kSlack &&
               std::abs(framed.width() - area.width()) <= kSlack;
      },
      5000);
  EXPECT_TRUE(tiled) << "area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height()
                     << ", passage at " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                     << framed.height();
  EXPECT_LT(framed.height(), area.height()) << "the template's height was not kept";
  EXPECT_EQ(main_->FTileSizes.FDefaultHeight, framed.height());
  Stop();
}

// A desktop the reader loads while the first start's tiling still waits
// for the main window's frame (a slow machine, a slow window manager) keeps
// its own places: that tiling is dropped rather than run over the loaded
// windows once the frame comes.
TEST_F(DesktopRestartX11, ADesktopLoadedAfterTheStartDropsTheTemplatesWaitingTiling) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_FALSE(main_->TemplateTilingPending());
  EnvDeskTopSave(GetDeskTopPath(main_->FDesktopTitle));
  // The tiling asked for while the main window was still being placed.
  main_->FReady = false;
  main_->TileTemplateWindowsWhenPlaced();
  main_->FReady = true;
  ASSERT_TRUE(main_->TemplateTilingPending());
  LoadDesktop(main_->FDesktopTitle, false);
  EXPECT_FALSE(main_->TemplateTilingPending()) << "the tiling would move the loaded desktop's windows";
  Stop();
}

// A desktop saved on a screen twice as large each way, the main window and
// its passage window in its lower right quarter: on this screen both come
// up whole inside the work area, title bars and all, at about half their
// saved sizes, where the saved places would lie past its right and bottom
// edges.
TEST_F(DesktopRestartX11, ADesktopFromAScreenTwiceAsLargeComesUpWholeOnThisOne) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(FramedWindows(1).size(), 1);
  Stop();
  const QStringList desktops = QDir(user_ + QStringLiteral("Desktops")).entryList({QStringLiteral("*.Usr")});
  ASSERT_EQ(desktops.size(), 1) << desktops.join(u'|').toStdString();
  const QString path = user_ + QStringLiteral("Desktops/") + desktops.first();
  const QRect area(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  const int w = area.width(), h = area.height();
  const std::pair<const char*, int> saved[] = {{"ScreenLeft=", area.left()},
                                               {"ScreenTop=", area.top()},
                                               {"ScreenWidth=", 2 * w},
                                               {"ScreenHeight=", 2 * h},
                                               {"MdiLeft=", area.left() + w},
                                               {"MdiTop=", area.top() + h},
                                               {"MdiWidth=", w},
                                               {"MdiHeight=", h},
                                               {"Left=", area.left() + w + w / 4},
                                               {"Top=", h / 4},
                                               {"Width=", w / 2},
                                               {"Height=", h / 2}};
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, path));
  for (QString& line : lines) {
    for (const auto& [key, value] : saved) {
      if (line.startsWith(QLatin1String(key))) line = QLatin1String(key) + QString::number(value);
    }
  }
  ASSERT_TRUE(SaveToFile(lines, path, false));

  ASSERT_NE(Start(), nullptr);
  const QList<TMdiChild*> windows = FramedWindows(1);
  ASSERT_EQ(windows.size(), 1);
  const QRect screen = area.adjusted(-kSlack, -kSlack, kSlack, kSlack);
  QRect mainFrame, passageFrame;
  EXPECT_TRUE(X11::WaitFor([&] {
    mainFrame = X11::FramedGeometry(main_);
    passageFrame = X11::FramedGeometry(windows.first());
    return screen.contains(mainFrame) && screen.contains(passageFrame);
  })) << "main window at "
      << mainFrame.x() << "," << mainFrame.y() << " " << mainFrame.width() << "x" << mainFrame.height()
      << ", passage at " << passageFrame.x() << "," << passageFrame.y() << " " << passageFrame.width() << "x"
      << passageFrame.height();
  EXPECT_GE(passageFrame.width(), w / 4 - kSlack);
  EXPECT_GE(passageFrame.height(), h / 4 - kSlack);
  Stop();
}

// The Quick Study panel shown and the two windows tiled one above the other
// beside it: the window manager frames the main window only after the start
// has placed them, and each restart still brings them back where they were,
// the lower one neither creeping up by the frame nor piling onto the other.
TEST_F(DesktopRestartX11, WithTheQuickStudyPanelTiledWindowsComeBackWhereTheyWereRestartAfterRestart) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  QList<TMdiChild*> windows = FramedWindows(1);
  ASSERT_EQ(windows.size(), 1);
  TypeReference(*windows.first(), QStringLiteral("John 3:16"), true);
  ASSERT_FALSE(HasFatalFailure());
  windows = FramedWindows(2);
  ASSERT_EQ(windows.size(), 2);
  main->ActivateResourcePanel();
  ASSERT_TRUE(X11::WaitFor([&] { return main->QuickStudyWidth() > 0; })) << "the panel did not show";
  ChooseFromMenu(QStringLiteral("WindowTileHorizontal"));
  const QRect area = GetWindowChildSize();
  ASSERT_TRUE(X11::WaitFor([&] {
    return X11::FramedGeometry(windows[1]).top() > X11::FramedGeometry(windows[0]).bottom() &&
           X11::FramedGeometry(windows[0]).left() >= area.left() - kSlack;
  })) << "the windows were not tiled one above the other beside the panel";
  std::vector<TPlace> left;
  for (TMdiChild* window : windows) left.push_back({X11::FramedGeometry(window), window->NoteNmbr});
  ChooseFromMainMenu(*main, QStringLiteral("FileExit"));
  ASSERT_TRUE(Ended()) << "the program did not end";
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE(testing::Message() << "restart " << restart);
    ExpectTheSameWindows(left);
    ASSERT_FALSE(HasFatalFailure());
  }
}

// Synchronised scrolling on, a word searched, and the passage window then
// taken elsewhere (the search window does not follow a passage). After a
// restart the passage is where the reader left it: the search window coming
// back at its hit does not pull the passage there, nor does its redraw in
// larger text.
TEST_F(DesktopRestartX11, WithSynchronisedScrollingTheRestartAndLargerTextLeaveThePassageWhereItWas) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  QList<TMdiChild*> windows = FramedWindows(1);
  ASSERT_EQ(windows.size(), 1);
  TMdiChild& passage = *windows.first();
  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return main->FSyncScrolling; })) << "Synchronise Scrolling is not on";
  TMdiChild* search = Search(QStringLiteral("love"), false);
  ASSERT_NE(search, nullptr);
  GoTo(passage, QStringLiteral("Ro 8:3"));
  ASSERT_FALSE(HasFatalFailure());
  const int32_t romans8v3 = passage.CurrentVerse();
  const int32_t hit = search->CurrentVerse();
  ASSERT_NE(hit, romans8v3);
  ChooseFromMainMenu(*main, QStringLiteral("FileExit"));
  ASSERT_TRUE(Ended()) << "the program did not end";

  main = Start();
  ASSERT_NE(main, nullptr);
  windows = FramedWindows(2);
  ASSERT_EQ(windows.size(), 2);
  EXPECT_TRUE(main->FSyncScrolling) << "Synchronise Scrolling did not come back";
  TMdiChild* back = TextWindow(ctVSN);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->CurrentVerse(), romans8v3);
  EXPECT_FALSE(X11::WaitFor([&] { return back->CurrentVerse() != romans8v3; }, 2000))
      << "the passage followed the search window to " << back->CurrentVerse();
  TMdiChild* results = TextWindow(ctSCH);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->CurrentVerse(), hit);

  // Larger text redraws every window where it is: none of them moves.
  const int size = back->ChildFontSize;
  ClickButton(main->ToolBar()->FixedButton(QStringLiteral("CmdFontPlus")));
  ASSERT_TRUE(X11::WaitFor([&] { return back->ChildFontSize == size + 1; })) << back->ChildFontSize;
  EXPECT_FALSE(X11::WaitFor([&] { return back->CurrentVerse() != romans8v3; }, 2000))
      << "after larger text the passage moved to " << back->CurrentVerse();
  EXPECT_EQ(results->CurrentVerse(), hit);
  Stop();
}

// The Manage Desktop dialog on the started workstation, opened with F6 and
// worked with real keys; its boxes are the program's own, answered with
// real keys too.
// The boxes a step expects are shown and answered with the reader's keys;
// any other box fails the test.
class ManageDesktopX11 : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A deleted desktop goes to a wastebasket of the test's own.
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    dataHomeSet_ = true;
    qputenv("XDG_DATA_HOME", (root_ + QStringLiteral("Data")).toLocal8Bit());
    ASSERT_NE(Begin(), nullptr);
  }
  void TearDown() override {
    Journey::TearDown();
    if (dataHomeSet_) qputenv("XDG_DATA_HOME", savedDataHome_);
  }

  // F6 from the main window; `work` runs in the Manage Desktop dialog once
  // it is the active window, which is closed afterwards should `work` leave
  // it open.
  void InTheDesktopDialog(const std::function<void(TDeskTops&)>& work) {
    InMainWindowDialog<TDeskTops>(
        "F6", [] { (void)X11::Key(QStringLiteral("F6")); }, work);
  }

  // Ctrl+Tab from the Load page until the page shows.
  static bool GoToPage(TDeskTops& dialog, int page) {
    return TurnPages([&] { return dialog.Page(); }, page, 8);
  }

  QByteArray savedDataHome_;
  bool dataHomeSet_ = false;
};

TEST_F(ManageDesktopX11, SaveAsKeepsTheDesktopUnderTheNameTheReaderTypes) {
  const QString before = main_->FDesktopTitle;
  bool nameField = false;
  InTheDesktopDialog([&](TDeskTops& dialog) {
    ASSERT_TRUE(GoToPage(dialog, TDeskTops::pgSaveAs)) << "Ctrl+Tab did not reach the Save As page";
    QLineEdit* name = dialog.NewDeskTopName();
    nameField = X11::WaitFor([&] { return name->isVisible() && name->hasFocus(); }, 5000);
    ASSERT_TRUE(nameField) << "no field for the new name has the keys";
    ASSERT_TRUE(X11::TypeText(QStringLiteral("Evening Study")));
    ASSERT_TRUE(X11::WaitFor([&] { return name->text() == QLatin1String("Evening Study"); }));
    ASSERT_TRUE(X11::Key(QStringLiteral("Return")));
  });
  EXPECT_TRUE(nameField);
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Evening Study"));
  QStringList saved;
  ASSERT_TRUE(LoadFromFile(saved, GetDeskTopPath(QStringLiteral("Evening Study"))));
  EXPECT_EQ(saved.value(1), QStringLiteral("DeskTop=Evening Study"));
  // The desktop saved as another is left as it was last saved.
  EXPECT_TRUE(QFile::exists(GetDeskTopPath(before)));
}

TEST_F(ManageDesktopX11, DeleteAsksFirstAndNoKeepsTheDesktop) {
  const QString study = GetDeskTopPath(QStringLiteral("Evening Study"));
  ASSERT_TRUE(
      SaveToFile({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Evening Study")}, study, false));
  QStringList questions;
  InTheDesktopDialog([&](TDeskTops& dialog) {
    ASSERT_TRUE(GoToPage(dialog, TDeskTops::pgDelete)) << "Ctrl+Tab did not reach the Delete page";
    QListWidget* list = dialog.DeskTopList();
    for (const char* answer : {"Escape", "Return"}) {
      const QList<QListWidgetItem*> found =
          list->findItems(QStringLiteral("Evening Study"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << "the Delete page does not list the desktop";
      ASSERT_TRUE(X11::Click(list->viewport(), list->visualItemRect(found.first()).center()));
      ASSERT_TRUE(X11::WaitFor([&] { return dialog.CmdOK()->isEnabled(); }, 5000));
      const size_t shown = boxes_.requests.size();
      boxes_.Expect(QString(), QString::fromLatin1(answer));
      (void)X11::Key(QStringLiteral("Return"));  // the question is answered inside
      ASSERT_TRUE(
          X11::WaitFor([&] { return QApplication::activeModalWidget() == &dialog || !dialog.isVisible(); }));
      ASSERT_EQ(boxes_.requests.size(), shown + 1) << "nobody was asked";
      questions << boxes_.requests.back().text;
      EXPECT_EQ(boxes_.requests.back().buttons, Platform::kBoxYesNo);
      if (QLatin1String(answer) == QLatin1String("Escape")) {
        EXPECT_TRUE(QFile::exists(study)) << "No deleted the desktop";
        EXPECT_TRUE(dialog.isVisible());
      }
    }
  });
  EXPECT_FALSE(QFile::exists(study)) << "Yes kept the desktop";
  EXPECT_EQ(questions, QStringList(2, QStringLiteral("Delete the desktop \"Evening Study\"?")));
}

// The reader picks a locked desktop and, asked, keeps to the one on the
// screen: its name stays the current one in the status line and in the
// dialog, where the next F6 shows it chosen.
TEST_F(ManageDesktopX11, NoToALockedDesktopKeepsTheDesktopOnTheScreen) {
  const QString before = main_->FDesktopTitle;
  const QString locked = GetDeskTopPath(QStringLiteral("Old Study"));
  ASSERT_TRUE(
      SaveToFile({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Old Study")}, locked, false));
  ASSERT_TRUE(FileReadOnlySet(locked));
  InTheDesktopDialog([&](TDeskTops& dialog) {
    QListWidget* list = dialog.DeskTopList();
    const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Old Study"), Qt::MatchExactly);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    ASSERT_EQ(found.size(), 1) << "the Load page lists only " << items.join(u'|').toStdString();
    ASSERT_TRUE(X11::Click(list->viewport(), list->visualItemRect(found.first()).center()));
    ASSERT_TRUE(X11::WaitFor([&] { return dialog.CmdOK()->isEnabled(); }, 5000));
    const size_t shown = boxes_.requests.size();
    boxes_.Expect(QString(), QStringLiteral("Escape"));
    (void)X11::Key(QStringLiteral("Return"));  // the question is answered inside
    // The dialog hides before the question comes.
    ASSERT_TRUE(X11::WaitFor([&] { return boxes_.requests.size() > shown; })) << "nobody was asked";
    ASSERT_TRUE(
        X11::WaitFor([&] { return !dialog.isVisible() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(boxes_.requests.size(), shown + 1);
    EXPECT_EQ(boxes_.requests.back().buttons, Platform::kBoxYesNo);
  });
  EXPECT_EQ(main_->FDesktopTitle, before);
  EXPECT_TRUE(main_->StatusLine()->text().endsWith(QLatin1Char('[') + before + QLatin1Char(']')))
      << main_->StatusLine()->text().toStdString();
  InTheDesktopDialog([&](TDeskTops& dialog) {
    ASSERT_NE(dialog.DeskTopList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.DeskTopList()->currentItem()->text(), before);
  });
  (void)FileReadOnlyClr(locked);
}

// The reader reads on in a passage window, goes to another desktop and
// comes back: the history button goes back the way the reader came, nearest
// passage first.
TEST_F(ManageDesktopX11, BackAfterADesktopComesBackGoesToThePassagesReadLastFirst) {
  const QString title = main_->FDesktopTitle;
  ASSERT_TRUE(SaveToFile({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Other")},
                         GetDeskTopPath(QStringLiteral("Other")), false));
  TMdiChild* passage = TextWindow(ctVSN);
  ASSERT_NE(passage, nullptr);
  const int32_t start = passage->NoteNmbr;
  GoTo(*passage, QStringLiteral("Ro 8:3"));
  ASSERT_FALSE(HasFatalFailure());
  const int32_t romans8v3 = passage->NoteNmbr;
  GoTo(*passage, QStringLiteral("John 3:16"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(passage->NoteStack.size(), 2u) << "each passage left is in the history";
  for (const QString& desktop : {QStringLiteral("Other"), title}) {
    InTheDesktopDialog([&](TDeskTops& dialog) {
      QListWidget* list = dialog.DeskTopList();
      const QList<QListWidgetItem*> found = list->findItems(desktop, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << desktop.toStdString();
      ASSERT_TRUE(X11::Click(list->viewport(), list->visualItemRect(found.first()).center()));
      ASSERT_TRUE(X11::WaitFor([&] { return dialog.CmdOK()->isEnabled(); }, 5000));
      (void)X11::Key(QStringLiteral("Return"));
      ASSERT_TRUE(X11::WaitFor([&] { return !dialog.isVisible(); }));
    });
    ASSERT_TRUE(X11::WaitFor([&] { return main_->FDesktopTitle == desktop && !IsDesktopLoading(); }));
  }
  TMdiChild* back = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] { return (back = TextWindow(ctVSN)) != nullptr && back->isVisible(); }));
  ASSERT_EQ(back->NoteNmbr, kJohn3v16);
  for (const int32_t expected : {romans8v3, start}) {
    QToolButton* history = back->ToolBarButtons[TBHistory];
    ASSERT_TRUE(X11::WaitFor([&] { return history->isEnabled(); }));
    ASSERT_TRUE(X11::Click(history, history->rect().center()));
    EXPECT_TRUE(X11::WaitFor([&] { return back->NoteNmbr == expected; }, 10000))
        << "went back to " << back->NoteNmbr << " instead of " << expected;
  }
}

}  // namespace
