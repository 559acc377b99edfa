// The Window menu's tiling switch and the program's own maximise, and the
// View menu's projector mode, on the main window alone (phase 2 does not
// run): the Open New Window setting parked by program style, the maximise
// that only notes a covered work area, and the projector desktop made from
// the current one and left again.
#include "shell/WindowCommands.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "platform/DisplayInfo.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/ProjectorMode.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds the main window alone on user folders of the test's own, with every message box answered
// by boxes_. Opt, the loaded messages, the monitor list and the projector flag are global to the
// process, so the destructor puts them back for the next test.
class WindowCommandsTest : public ::testing::Test {
 protected:
  WindowCommandsTest() : savedOpt_(Opt), main_(new TMdiForm(nullptr, false)) {
    EXPECT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    (void)main_->MainMenu()->MenuTitleLoad();
  }
  // The monitor list goes first: a test may have installed a lambda that refers to its own locals,
  // which are gone by now, and deleting the window must not run it. Opt is given back last, after
  // the window that uses it.
  ~WindowCommandsTest() override {
    SetMonitorAreas(nullptr);
    SetViewProjectorMode(false);
    delete main_;
    FinalMsgs();
    Opt = savedOpt_;
  }
  QAction* Item(const char* name) { return main_->MainMenu()->Item(QLatin1String(name)); }

  UserFolderFixture folders_;
  AnsweringBoxes boxes_;
  // Holds the address of boxes_, so it must be declared after it; members are destroyed in reverse
  // order, and the seam is gone before the boxes are.
  Platform::ScopedBoxSeam seam_{&boxes_};
  // Must stay declared before main_: members are initialised in this order, so Opt is copied
  // before the window's constructor can change it.
  TOpt savedOpt_;
  TMdiForm* main_;
};

// Entering mode 5 parks the setting (on) and leaving it for mode 1 brings that back, so the off
// set in between is lost. Without the parking the last value, off, would remain.
TEST_F(WindowCommandsTest, LeavingProgramStyleBringsBackTheOpenNewWindowSettingOfBefore) {
  main_->FTilingMode = 1;
  main_->SetNewWindowFlg(true);
  SetWindowMode(*main_, 5);
  main_->SetNewWindowFlg(false);  // changed while program style is on
  SetWindowMode(*main_, 1);
  EXPECT_TRUE(main_->FOpenNewWindow);
  EXPECT_TRUE(Item("WindowOpenNewWindow")->isChecked());
  EXPECT_TRUE(Item("WindowTileCascade")->isChecked());
  EXPECT_FALSE(Item("WindowTileQELStyle")->isChecked());

  // The tiling items are one group: choosing one from the menu checks it
  // alone.
  Item("WindowTileVertical")->trigger();
  EXPECT_EQ(main_->FTilingMode, 3);
  // TilingItemName gives the menu item's name for each mode from 1 to 8; all eight are looked at,
  // so a second item left checked would show.
  for (int mode = 1; mode <= 8; ++mode) {
    EXPECT_EQ(main_->MainMenu()->Item(TilingItemName(mode))->isChecked(), mode == 3) << mode;
  }
}

TEST_F(WindowCommandsTest, MaximiseOverACoveredWorkAreaOnlyNotesItAndTheNextRequestRestores) {
  const QRect workArea(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  // Smaller than the work area and off its corner, so that a maximise must change it: an area of
  // 1024x740 at 0,0 gives 512x370 at 10,10.
  const QRect before(workArea.left() + 10, workArea.top() + 10, workArea.width() / 2, workArea.height() / 2);
  SysSetWindowRect(main_, before);
  WindowMaximizeRestore(*main_);
  EXPECT_TRUE(main_->FMaximize.FMaximized);
  EXPECT_EQ(SysGetWindowRect(main_), workArea);
  WindowMaximizeRestore(*main_);
  EXPECT_EQ(SysGetWindowRect(main_), before);

  // Covering the work area already: the first request only sets the flag,
  // the second restores what was stored before.
  SysSetWindowRect(main_, workArea);
  // Cleared by hand to make a window that covers the work area without being marked as maximised.
  // Had the next request stored the present rectangle, the restore after it would give the work
  // area back instead of the smaller one.
  main_->FMaximize.FMaximized = false;
  WindowMaximizeRestore(*main_);
  EXPECT_TRUE(main_->FMaximize.FMaximized);
  EXPECT_EQ(SysGetWindowRect(main_), workArea);
  WindowMaximizeRestore(*main_);
  EXPECT_FALSE(main_->FMaximize.FMaximized);
  EXPECT_EQ(SysGetWindowRect(main_), before);
}

// Runs the same command on two desktops: Study, which has no file yet and must be saved, and
// Locked, whose file is read-only and must keep its bytes. Both rounds end with no windows and the
// default desktop's title.
TEST_F(WindowCommandsTest, CloseAllSavesAWritableDesktopClosesEveryWindowAndTurnsToTheDefaultDesktop) {
  main_->FStarted = true;
  // The folder must be there before the Locked file can be written into it.
  ASSERT_TRUE(MakeDir(UDPath + QStringLiteral("Desktops")));
  const QString locked = GetDeskTopPath(QStringLiteral("Locked"));
  ASSERT_TRUE(TestSupport::WriteAll(locked, "RunNumber=1"));
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
  for (const char* title : {"Study", "Locked"}) {
    SCOPED_TRACE(title);
    // Set anew each round, as the command has turned the title to the default desktop.
    main_->FDesktopTitle = QLatin1String(title);
    // QPointer, because closing may delete the window: the checks below accept either a pointer
    // that has become null or a window that is marked Closed.
    QPointer<TMdiChild> first = MdiMake(main_, ctVSN, wsNormal, QRect(0, 0, 300, 200), VSN, 0);
    QPointer<TMdiChild> second = MdiMake(main_, ctVSN, wsNormal, QRect(0, 0, 300, 200), VSN, 0);
    ASSERT_TRUE(first && second);
    Item("WindowCloseAllWindows")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(!first || first->Closed);
    EXPECT_TRUE(!second || second->Closed);
    EXPECT_EQ(GetChildCount(), 0);
    EXPECT_EQ(main_->FDesktopTitle, EnvDeskTopDefaults());
    EXPECT_TRUE(
        main_->StatusLine()->text().endsWith(QLatin1Char('[') + EnvDeskTopDefaults() + QLatin1Char(']')));
  }
  // The test itself wrote only the Locked file, so a Study file can only come from the save before
  // the closing.
  EXPECT_TRUE(File_Exists(GetDeskTopPath(QStringLiteral("Study")))) << "the desktop was saved first";
  EXPECT_EQ(TestSupport::ReadAll(locked), QByteArray("RunNumber=1"))
      << "a read-only desktop is left as it is";
  (void)QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ProjectorSuffix, IsTheCaptionWithoutItsFirstAmpersandInParentheses) {
  EXPECT_EQ(ProjectorSuffix(QStringLiteral("&Projector Mode")), QStringLiteral(" (Projector Mode)"));
  // Only one ampersand goes: "A && B" keeps its second one.
  EXPECT_EQ(ProjectorSuffix(QStringLiteral("A && B")), QStringLiteral(" (A & B)"));
  const QString suffix = QStringLiteral(" (Projector Mode)");
  EXPECT_EQ(DesktopBeforeProjector(QStringLiteral("Study (Projector Mode)"), suffix),
            QStringLiteral("Study"));
  // A title without the suffix gives an empty string, by which a projector desktop can be told
  // from any other.
  EXPECT_EQ(DesktopBeforeProjector(QStringLiteral("Study"), suffix), QString());
}

// Follows the mode through on, off, and on and off again with the original's file gone.
TEST_F(WindowCommandsTest, ProjectorModeMakesALargePrintCopyOfTheDesktopAndLeavesItForTheOriginal) {
  // Sets the item's text itself, since the suffix of the desktop's title is made from it.
  Item("ViewProjectorMode")->setText(QStringLiteral("&Projector Mode"));
  main_->FDesktopTitle = QStringLiteral("Study");
  main_->FStarted = main_->FLayoutReady = true;  // a desktop load applies the fonts once laid out
  Opt.fontSize = 11;
  SetScreenReader(true);
  // A single monitor, so the question about a second one must not come up.
  SetMonitorAreas([] { return QList<QRect>{QRect(0, 0, 1024, 740)}; });

  Item("ViewProjectorMode")->trigger();
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study (Projector Mode)"));
  EXPECT_TRUE(Item("ViewProjectorMode")->isChecked());
  EXPECT_TRUE(ViewProjectorMode());
  EXPECT_FALSE(ScreenReader());
  EXPECT_EQ(Opt.fontName, QStringLiteral("Tahoma"));
  // Four times the display size that belongs to the work area's height: a size of 10 would give
  // 40. The same number goes to the main font and to each entry of windowFontSize.
  const int large = DefaultFontSizesForScreenHeight(Platform::Display().WorkAreaHeight()).display * 4;
  EXPECT_EQ(Opt.fontSize, large);
  for (const int32_t size : Opt.windowFontSize) EXPECT_EQ(size, large);
  EXPECT_TRUE(Item("WindowTileSingleWindow")->isChecked());
  EXPECT_TRUE(main_->StatusLine()->text().endsWith(QStringLiteral("[Study (Projector Mode)]")));
  EXPECT_TRUE(boxes_.shown.empty()) << "one monitor: no question";
  ASSERT_TRUE(File_Exists(GetDeskTopPath(QStringLiteral("Study")))) << "the desktop was saved before";

  // Off: the desktop it was made from comes back with its own text size.
  Item("ViewProjectorMode")->trigger();
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  EXPECT_FALSE(Item("ViewProjectorMode")->isChecked());
  EXPECT_FALSE(ViewProjectorMode());
  // The 11 comes from the Study file, which was saved before the large size went into Opt.
  EXPECT_EQ(Opt.fontSize, 11);

  // On and off again once Study is gone: the default desktop is rebuilt.
  ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/Desktop.Idt"),
                          HDPath + QStringLiteral("Desktop.Idt")));
  Item("ViewProjectorMode")->trigger();
  // Removed only after the mode is on, because turning it on saves Study and would write the file
  // again.
  ASSERT_TRUE(QFile::remove(GetDeskTopPath(QStringLiteral("Study"))));
  Item("ViewProjectorMode")->trigger();
  EXPECT_FALSE(Item("ViewProjectorMode")->isChecked());
  EXPECT_EQ(main_->FDesktopTitle, EnvDeskTopDefaults());
}

TEST_F(WindowCommandsTest, AProjectorDesktopLoadedAgainComesBackInProjectorMode) {
  Item("ViewProjectorMode")->setText(QStringLiteral("&Projector Mode"));
  main_->FDesktopTitle = QStringLiteral("Study");
  main_->FStarted = main_->FLayoutReady = true;
  Item("ViewProjectorMode")->trigger();
  const QString projector = GetDeskTopPath(QStringLiteral("Study (Projector Mode)"));
  EnvDeskTopSave(projector);  // as the shutdown saves it

  // The next run starts with the item clear and loads the projector desktop.
  Item("ViewProjectorMode")->setChecked(false);
  SetViewProjectorMode(false);
  EnvDeskTopLoad(projector, false);
  EXPECT_TRUE(Item("ViewProjectorMode")->isChecked());
  EXPECT_TRUE(ViewProjectorMode());

  // The command then leaves the mode rather than appending the suffix again.
  Item("ViewProjectorMode")->trigger();
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  EXPECT_FALSE(Item("ViewProjectorMode")->isChecked());
  EXPECT_FALSE(ViewProjectorMode());

  // Loading any other desktop while the mode is on ends it.
  EnvDeskTopLoad(projector, false);
  // Makes sure the load has turned the mode on again, else the checks after the next load would
  // prove nothing.
  ASSERT_TRUE(Item("ViewProjectorMode")->isChecked());
  EnvDeskTopLoad(GetDeskTopPath(QStringLiteral("Study")), false);
  EXPECT_FALSE(Item("ViewProjectorMode")->isChecked());
  EXPECT_FALSE(ViewProjectorMode());
}

TEST_F(WindowCommandsTest, LeavingProjectorModeLeavesTheLargePrintPlacesOfWindowKindsBehind) {
  Item("ViewProjectorMode")->setText(QStringLiteral("&Projector Mode"));
  main_->FDesktopTitle = QStringLiteral("Study");
  main_->FStarted = main_->FLayoutReady = true;
  // Study is saved with this one line when the mode goes on. The ccVsn line is added afterwards,
  // so the load of Study must replace the list; adding to it would leave two lines.
  main_->FCustomCascadeLines = {QStringLiteral("ccNts 0 1 400 600 -1")};
  Item("ViewProjectorMode")->trigger();
  // The projector desktop records a place for the Bible windows in its
  // large print; Study has none.
  main_->FCustomCascadeLines << QStringLiteral("ccVsn 0 1 898 1249 60");

  Item("ViewProjectorMode")->trigger();
  ASSERT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  // Must stop the test when it fails, as the next line reads element 0.
  ASSERT_EQ(main_->FCustomCascadeLines.size(), 1);
  EXPECT_TRUE(main_->FCustomCascadeLines[0].startsWith(QStringLiteral("ccNts ")));
}

TEST_F(WindowCommandsTest, AReadOnlyProjectorDesktopIsUsedOnlyWhenTheUserAgrees) {
  main_->FDesktopTitle = QStringLiteral("Study");
  main_->FStarted = true;
  // Built from the item's present text, as this test does not set one, so the path is the one the
  // command will look for.
  const QString projector =
      GetDeskTopPath(main_->FDesktopTitle + ProjectorSuffix(Item("ViewProjectorMode")->text()));
  ASSERT_TRUE(MakeDir(UDPath + QStringLiteral("Desktops")));
  ASSERT_TRUE(TestSupport::WriteAll(projector, "RunNumber=1"));
  ASSERT_TRUE(QFile::setPermissions(projector, QFile::ReadOwner));

  boxes_.answers = {Platform::kAnswerNo};
  Item("ViewProjectorMode")->trigger();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  // No leaves the title and the tick as they were, so the second trigger below starts from the
  // same state and asks again.
  EXPECT_EQ(main_->FDesktopTitle, QStringLiteral("Study"));
  EXPECT_FALSE(Item("ViewProjectorMode")->isChecked());

  boxes_.answers = {Platform::kAnswerYes};
  Item("ViewProjectorMode")->trigger();
  EXPECT_TRUE(Item("ViewProjectorMode")->isChecked());
  EXPECT_NE(main_->FDesktopTitle, QStringLiteral("Study"));
  (void)QFile::setPermissions(projector, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(WindowCommandsTest, OnlyTwoMonitorsBringTheQuestionAndYesMovesTheWindowToTheSecond) {
  main_->FStarted = true;
  // Begins where the first monitor ends, at x = 1024, and is 800 wide; the third monitor in the
  // last case therefore starts at 1824.
  const QRect second(1024, 0, 800, 600);
  struct Case {
    QList<QRect> monitors;
    int answer;
    bool asked;
    bool moved;
  };
  // The cases without a question have Yes prepared as well, so a box shown by mistake would be
  // answered with the move and fail both checks.
  const Case cases[] = {
      {{QRect(0, 0, 1024, 740)}, Platform::kAnswerYes, false, false},
      {{QRect(0, 0, 1024, 740), second}, Platform::kAnswerNo, true, false},
      {{QRect(0, 0, 1024, 740), second}, Platform::kAnswerYes, true, true},
      {{QRect(0, 0, 1024, 740), second, QRect(1824, 0, 800, 600)}, Platform::kAnswerYes, false, false},
  };
  for (const Case& c : cases) {
    // Each round starts from Study with the item clear and the window at a known place, because
    // the round before may have changed all three.
    main_->FDesktopTitle = QStringLiteral("Study");
    Item("ViewProjectorMode")->setChecked(false);
    main_->setGeometry(10, 10, 400, 300);
    // Refers to the case of this round; the next round replaces the lambda and the fixture's
    // destructor drops the last one.
    SetMonitorAreas([&c] { return c.monitors; });
    boxes_.shown.clear();
    boxes_.answers = {c.answer};
    Item("ViewProjectorMode")->trigger();
    EXPECT_EQ(!boxes_.shown.empty(), c.asked) << c.monitors.size();
    // A moved window must have exactly the second monitor's rectangle, not merely lie on it.
    EXPECT_EQ(main_->geometry() == second, c.moved) << c.monitors.size();
  }
}

}  // namespace
