// The workstation on a real X display with a window manager, as a reader
// meets it: where the windows open, which stays above which, what the
// clipboard holds after a copy, how the title bar closes the program and
// how the boxes answer keys. Every test starts the workstation on folders
// of its own and drives it with real X events, as the journeys do.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <optional>

#include "core/IoLib.h"
#include "core/Msgs.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "platform/SystemClipboard.h"
#include "shell/MainMenu.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/X11Session.h"

namespace {

// Every box fails the test unless the test expects it.
class WorkstationX11 : public Journey {
 protected:
  // The screen's area for windows (without panels and docks).
  static QRect AvailableArea(const QWidget& window) { return window.screen()->availableGeometry(); }
};

TEST_F(WorkstationX11, TheMainWindowOpensInsideTheAvailableAreaWithItsCaptionAtFirstAndLaterStarts) {
  for (int run = 1; run <= 2; ++run) {
    TMdiForm* main = Start();
    ASSERT_NE(main, nullptr);
    const QRect framed = X11::FramedGeometry(main);
    ASSERT_FALSE(framed.isEmpty()) << "the window manager never framed the main window";
    // The frame may settle once more after the first placement.
    X11::WaitFor([&] { return AvailableArea(*main).contains(X11::FramedGeometry(main)); }, 5000);
    const QRect settled = X11::FramedGeometry(main);
    EXPECT_TRUE(AvailableArea(*main).contains(settled))
        << "run " << run << ": frame " << settled.x() << "," << settled.y() << " " << settled.width() << "x"
        << settled.height() << " outside " << AvailableArea(*main).width() << "x"
        << AvailableArea(*main).height();
    // It fills the area (less a pixel or two a window manager may keep).
    EXPECT_GE(settled.width(), AvailableArea(*main).width() - 4) << "run " << run;
    EXPECT_GE(settled.height(), AvailableArea(*main).height() - 4) << "run " << run;
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Lumvera Bible 4.28")) << "run " << run;
    Stop();
  }
}

TEST_F(WorkstationX11, ThePassageWindowOpensBelowTheToolBarAndStaysAboveTheMainWindow) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiForm* main = main_;
  const QRect passageFrame = X11::FramedGeometry(passage);
  ASSERT_FALSE(passageFrame.isEmpty());
  const QWidget* toolBar = main->ToolBarArea();
  const int toolBarBottom = toolBar->mapToGlobal(QPoint(0, toolBar->height())).y();
  EXPECT_GE(passageFrame.top(), toolBarBottom) << "the passage window's frame covers the tool bar row";
  const QRect mainFrame = X11::FramedGeometry(main);
  EXPECT_TRUE(mainFrame.contains(passageFrame)) << "the passage window lies outside the main window";
  // Its caret stands at the text of its first verse, not over the verse's
  // number.
  const TRichBox& text = *passage->MWPBox;
  X11::WaitFor([&] { return text.IsCaretShown(); }, 3000);
  ASSERT_GE(text.Caret().z, 0);
  EXPECT_EQ(text.Tokens()[static_cast<size_t>(text.Caret().z)].mark, 0) << "the caret is on the verse number";
  EXPECT_EQ(passage->CurrentVerse(), 1);

  // A click on the main window's tool bar and one on its menu bar leave the
  // passage window above it.
  ASSERT_TRUE(X11::Click(toolBar, QPoint(toolBar->width() / 2, toolBar->height() / 2)));
  X11::WaitFor([&] { return X11::ActiveWindow() == main->winId(); }, 3000);
  EXPECT_TRUE(X11::WaitFor([&] { return X11::IsAbove(passage, main); }, 3000))
      << "a click on the tool bar put the passage window behind the main window";
  QMenuBar* menu = main->menuBar();
  ASSERT_TRUE(X11::Click(menu, QPoint(8, menu->height() / 2)));
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([&] { return X11::IsAbove(passage, main); }, 3000))
      << "a click on the menu bar put the passage window behind the main window";
}

TEST_F(WorkstationX11, TheWindowListRaisesAndActivatesTheWindowChosen) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  TMdiForm* main = main_;
  // A second passage window, at John 3:16, made the active one.
  TDesktopWindowRecord record;
  record.formId = ctVSN;
  record.noteType = VSN;
  record.notePtr = record.versionId = DefaultVersion;
  record.noteNmbr = kJohn3v16;
  ASSERT_TRUE(MakeTextWindow(record));
  QApplication::processEvents();
  TMdiChild* second = nullptr;
  for (TMdiChild* window : ShownTextWindows()) {
    if (window != first) second = window;
  }
  ASSERT_NE(second, nullptr);
  ASSERT_FALSE(X11::FramedGeometry(second).isEmpty());
  second->activateWindow();
  second->raise();
  ASSERT_TRUE(X11::WaitFor([&] { return X11::IsAbove(second, first); }));

  // Window > the first window's entry, with the mouse.
  QMenu* list = main->MainMenu()->Menu(QStringLiteral("mnuWindow"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(OpenMenus(*main->menuBar(), {list}));
  QAction* entry = nullptr;
  for (QAction* action : list->actions()) {
    if (action->text().contains(first->ChildCaption.left(12))) entry = action;
  }
  ASSERT_NE(entry, nullptr) << "no entry for the first window";
  ASSERT_TRUE(X11::Click(list, list->actionGeometry(entry).center()));
  EXPECT_TRUE(X11::WaitFor([&] { return X11::IsAbove(first, second); }, 5000))
      << "the chosen window was not raised";
  EXPECT_TRUE(X11::WaitFor([&] { return X11::ActiveWindow() == first->winId(); }, 5000))
      << "the chosen window was not made active";
  EXPECT_TRUE(X11::IsAbove(first, main) && X11::IsAbove(second, main));
}

TEST_F(WorkstationX11, ResizingAPassageWindowByItsFrameKeepsTheTopVerse) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ASSERT_FALSE(X11::FramedGeometry(passage).isEmpty());
  // The reader goes to John 3:36 and drags the frame's lower right corner,
  // five times, each a little further in or out.
  passage->FormRefresh(26157);
  X11::WaitFor([&] { return passage->MWPBox->GetScrollBarPosition() == 26157; });
  ASSERT_EQ(passage->MWPBox->GetScrollBarPosition(), 26157);
  for (const QPoint step :
       {QPoint(-60, -40), QPoint(40, 30), QPoint(-80, -20), QPoint(70, 50), QPoint(-30, -30)}) {
    const QRect frame = X11::FramedGeometry(passage);
    const QPoint corner = frame.bottomRight() - QPoint(2, 2);
    const QSize before = passage->size();
    ASSERT_TRUE(X11::DragAt(corner, corner + step));
    // The window has taken a new size, the window manager frames it at the
    // size the window keeps after any tiling, and its text shows painted.
    const QList<int> extents = X11::FrameExtents(passage);
    ASSERT_EQ(extents.size(), 4);
    const QSize frameAround(extents[0] + extents[1], extents[2] + extents[3]);
    X11::WaitFor(
        [&] {
          return passage->size() != before &&
                 X11::FramedGeometry(passage).size() == passage->size() + frameAround &&
                 !passage->MWPBox->IsPaintPending();
        },
        3000);
    EXPECT_EQ(passage->MWPBox->GetScrollBarPosition(), 26157)
        << "after a drag by " << step.x() << "," << step.y();
  }
}

TEST_F(WorkstationX11, TheTitleBarsCloseButtonRunsTheOrderedShutdown) {
  ASSERT_NE(Start(), nullptr);
  ClickTheCloseButton(*main_);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Ended()) << "the close button did not close the main window";
  for (const char* file : {"Bible.Ctl", "User.Ini", "Desktops/Lumvera Bible DeskTop.Usr"})
    EXPECT_TRUE(QFile::exists(user_ + QLatin1String(file))) << file;
}

TEST_F(WorkstationX11, AltF4AndTheWindowManagersCloseRunTheOrderedShutdown) {
  for (const bool altF4 : {true, false}) {
    TMdiForm* main = Start();
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(X11::FramedGeometry(main).isEmpty());
    if (altF4) {
      // Alt+F4 closes the active window: the main window, once clicked.
      ASSERT_TRUE(X11::Click(main->menuBar(), QPoint(main->menuBar()->width() - 4, 4)));
      ASSERT_TRUE(X11::WaitFor([&] { return X11::ActiveWindow() == main->winId(); }));
      ASSERT_TRUE(X11::Key(QStringLiteral("alt+F4")));
    } else {
      ASSERT_TRUE(X11::CloseByWindowManager(main));
    }
    ASSERT_TRUE(Ended()) << (altF4 ? "Alt+F4" : "the window manager's close") << " did not close the program";
  }
}

TEST_F(WorkstationX11, CopyingASelectionServesItToOtherProgramsAsTextAndRtf) {
  Platform::SystemClipboard system;
  Platform::ScopedClipboardSeam seam(&system);
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TRichBox* text = passage->MWPBox;
  ASSERT_FALSE(X11::FramedGeometry(passage).isEmpty());
  for (const char* keys : {"ctrl+c", "ctrl+Insert"}) {
    ASSERT_TRUE(system.Clear());
    // A selection made with the keyboard from the start of the first line.
    ASSERT_TRUE(X11::Click(text->viewport(), QPoint(40, 8)));
    ASSERT_TRUE(X11::Key(QStringLiteral("Home")));
    ASSERT_TRUE(X11::Key(QStringLiteral("shift+Down")));
    ASSERT_TRUE(X11::WaitFor([&] { return text->GetSelLength() > 0; })) << "no selection";
    ASSERT_TRUE(X11::Key(QString::fromLatin1(keys)));
    const QByteArray plain = ClipboardOnceOffered(QStringLiteral("text/plain"), 5000);
    EXPECT_FALSE(plain.isEmpty()) << keys << " put no text on the clipboard";
    EXPECT_TRUE(plain.contains("In the beginning")) << keys << ": " << plain.constData();
    EXPECT_TRUE(X11::Clipboard(QStringLiteral("text/rtf")).startsWith("{\\rtf")) << keys;
  }
}

// A reader on the keyboard reaches the main menu from the passage window,
// the window that has the keys after the start: Alt and a menu's letter
// open that menu, and Escape gives the keys back to the passage window.
TEST_F(WorkstationX11, AltAndAMenusLetterOpenTheMainMenuFromThePassageWindow) {
  QPointer<TMdiChild> passage = Begin();
  ASSERT_FALSE(passage.isNull());
  TMdiForm* main = main_;
  ClickInto(*passage);
  if (HasFatalFailure()) return;
  const int32_t verse = passage->NoteNmbr;
  std::optional<DialogCloser> closer(std::in_place);
  for (const char* name : {"mnuHelp", "mnuTools"}) {
    QMenu* menu = main->MainMenu()->Menu(QLatin1String(name));
    ASSERT_NE(menu, nullptr) << name;
    const QRegularExpressionMatch mnemonic =
        QRegularExpression(QStringLiteral("&([^&])")).match(menu->menuAction()->text());
    ASSERT_TRUE(mnemonic.hasMatch()) << name;
    const QString letter = mnemonic.captured(1).toLower();
    ASSERT_TRUE(X11::Key(QStringLiteral("alt+") + letter));
    EXPECT_TRUE(X11::WaitFor([menu] { return menu->isVisible(); }, 5000))
        << "Alt+" << letter.toStdString() << " from the passage window did not open " << name;
    ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
    EXPECT_TRUE(X11::WaitFor([menu] { return !menu->isVisible(); }, 5000)) << name;
    ASSERT_FALSE(passage.isNull()) << "Escape closed the passage window";
    EXPECT_TRUE(X11::WaitFor([&] {
      return X11::ActiveWindow() == passage->winId() && passage->MWPBox->hasFocus();
    })) << "the keys did not go back to the passage window after "
        << name;
  }
  const QStringList dialogs = closer->titles;
  closer.reset();
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(passage->NoteNmbr, verse);
}

// The program's own boxes, shown on the screen, take the reader's keys.
TEST_F(WorkstationX11, BoxesOfTheReadyWorkstationAnswerEnterAndEscape) {
  ASSERT_NE(Start(), nullptr);
  const struct {
    const char* key;
    bool question;
    bool yes;
  } cases[] = {{"Return", false, true}, {"KP_Enter", false, true}, {"Escape", false, true},
               {"Return", true, true},  {"KP_Enter", true, true},  {"Escape", true, false}};
  for (const auto& c : cases) {
    const size_t shown = boxes_.requests.size();
    const qsizetype leftOpen = boxes_.leftOpen.size();
    boxes_.Expect(QString(), QString::fromLatin1(c.key));
    const bool answer = c.question ? QueryMessage(320) : (ErrMsgRtn(62), true);
    EXPECT_EQ(boxes_.requests.size(), shown + 1) << "no box showed";
    EXPECT_EQ(boxes_.leftOpen.size(), leftOpen)
        << "the box never became the active window, or " << c.key << " left it open";
    if (c.question) {
      EXPECT_EQ(answer, c.yes) << c.key;
    }
  }
}

}  // namespace
