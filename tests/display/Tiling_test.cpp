/*
 * Checks where text windows are placed, both as they are made and when TileWindow lays them all
 * out. Input comes from globals: the child area, the tiling mode and the stored sizes and cascade
 * lines of main, and the font sizes of Opt. Mode 7 places a window while it is being made, so
 * tests of the other layouts make their windows in mode 1 and switch to the mode under test just
 * before tiling. Results are read back with ChildBounds, and a loop that makes windows again
 * closes and deletes the old ones first.
 */
#include "display/Tiling.h"

#include <gtest/gtest.h>
#include <QToolButton>

#include "core/QelTypes.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "tests/display/RegistryFixture.h"

namespace {

class CustomCascade : public TextWindowTest {
 protected:
  // The area does not start at 0, 0, so a layout that forgets its origin fails. The global font
  // size 11 differs from the 12 of the window classes, which shows which of the two a cascade line
  // took.
  void SetUp() override {
    TextWindowTest::SetUp();
    saved_ = Opt;
    main.FChildArea = QRect(100, 50, 1000, 700);
    main.FTilingMode = 7;
    Opt.fontSize = 11;
    Opt.windowFontSize.fill(12);
  }
  void TearDown() override {
    TextWindowTest::TearDown();
    Opt = saved_;
  }
  TOpt saved_;
};

TEST_F(CustomCascade, LinesReadByClassNameOrNumberWithTheirFontSize) {
  struct Case {
    const char* line;
    uint8_t cascadeClass;
    QRect rect;
    int32_t fontSize;
  };
  // A line holds class, top, left, height, width and an optional font size. The top counts from
  // the area's top and the left is taken as it stands: 10 20 300 400 gives left 20, top 10 + 50 =
  // 60, width 400 and height 300.
  const Case cases[] = {
      {"ccDct 10 20 300 400 -1", 8, QRect(20, 60, 400, 300), 11},  // -1: the global text size
      {"7 0 250 400 600 14", 7, QRect(250, 50, 600, 400), 14},
      {"ccVsn 5 6 7 8", 5, QRect(6, 55, 8, 7), 12},  // no font size: the class keeps its own
      {"12 1 2 3 4 9", 0, QRect(2, 51, 4, 3), 9},    // a class outside 0..8 is none
      {"Vsn 1 2 3 4", 0, QRect(2, 51, 4, 3), 12},
  };
  for (const Case& c : cases) {
    // Reading a line also writes the font size of its class into Opt, so the sizes are reset for
    // each case. The class starts at 99, a value no case expects, to show that it was really set.
    Opt.windowFontSize.fill(12);
    uint8_t cascadeClass = 99;
    QRect rect;
    CustomCascadeReadValue(QLatin1String(c.line), cascadeClass, rect);
    EXPECT_EQ(cascadeClass, c.cascadeClass) << c.line;
    EXPECT_EQ(rect, c.rect) << c.line;
    EXPECT_EQ(Opt.windowFontSize[cascadeClass], c.fontSize) << c.line;
  }
  // Writing is the inverse of reading: the top 50 is stored as 50 - 50 = 0, and the font size is
  // that of class 5. Class 0 has no line.
  EXPECT_EQ(CustomCascadeWriteValue(5, QRect(250, 50, 600, 400)), QStringLiteral("ccVsn 0 250 400 600 12"));
  EXPECT_TRUE(CustomCascadeWriteValue(0, QRect(1, 2, 3, 4)).isEmpty());
}

TEST_F(CustomCascade, ANewWindowGoesBelowItsClassElseToItsStoredLine) {
  main.FCustomCascadeLines = {QStringLiteral("ccNts 10 120 300 400 -1")};
  TMdiChild* notes = Make(ctNTS, NTS);
  EXPECT_EQ(ChildBounds(notes), QRect(120, 60, 400, 300)) << "the stored place of its class";

  TMdiChild* first = Make(ctVSN, VSN);
  first->SetBounds(300, 100, 400, 300);
  TMdiChild* second = Make(ctVSN, VSN);
  // The custom cascade steps by four pixels less than the caption step: a step of 24 would put the
  // second window at 320, 120.
  const int offset = ChildCaptionStep(first) - 4;
  EXPECT_EQ(ChildBounds(second), QRect(300 + offset, 100 + offset, 400, 300))
      << "one caption below and right";
}

TEST_F(CustomCascade, ClosingAWindowRemembersItsPlaceKeptWhileOthersOfItsClassAreOpen) {
  TMdiChild* a = Make(ctVSN, VSN);
  TMdiChild* b = Make(ctVSN, VSN);
  a->SetBounds(150, 80, 300, 200);
  b->SetBounds(400, 300, 500, 350);
  // No line is stored for the class yet, so the place is taken too, although the other window is
  // still open: top 300 - 50 = 250, left 400, height 350, width 500.
  b->close();
  ASSERT_EQ(main.FCustomCascadeLines.size(), 1);
  EXPECT_EQ(main.FCustomCascadeLines[0], QStringLiteral("ccVsn 250 400 350 500 12"))
      << "the first line is taken whole";
  a->SetBounds(150, 80, 320, 220);
  // Now the last window of its class closes, so its line replaces the stored one in full, place
  // and size.
  a->close();
  EXPECT_EQ(main.FCustomCascadeLines, QStringList{QStringLiteral("ccVsn 30 150 220 320 12")});

  // While another window of the class is open only the size is taken.
  TMdiChild* c = Make(ctXRF, VSN);
  TMdiChild* d = Make(ctXRF, VSN);
  c->SetBounds(200, 100, 300, 300);
  d->SetBounds(600, 400, 250, 150);
  // The first update stores all of d: top 350, left 600, height 150, width 250. With d still open,
  // the update for c then changes only the size to 300 x 300 and leaves 350 and 600 alone.
  CustomCascadeUpdate(d, CustomCascadeLineOf(d));
  CustomCascadeUpdate(c, CustomCascadeLineOf(c));
  EXPECT_EQ(main.FCustomCascadeLines, (QStringList{QStringLiteral("ccVsn 30 150 220 320 12"),
                                                   QStringLiteral("ccXrf 350 600 300 300 12")}));
  CustomCascadeUpdate(c, QString());
  EXPECT_EQ(main.FCustomCascadeLines.size(), 2) << "an empty line is ignored";
}

using TilingModes = CustomCascade;

TEST_F(TilingModes, EachModePlacesTheWindowsOfTheChildArea) {
  const QRect closed;  // the window was closed
  struct Case {
    const char* what;
    int mode;
    std::vector<PlacedWindow> windows;
  };
  // Shares are whole pixels with the remainder dropped: 700 / 3 = 233 puts the rows at 50, 283 and
  // 516. In mode 4 each side has half the height, where passages and cross references stand side
  // by side and notes are stacked, 350 / 2 = 175 each. In mode 5 the lower band is 700 - 450 = 250
  // high, and the NTS window is set against the right edge, at 1100 - 400 = 700.
  const Case cases[] = {
      {"horizontal rows",
       2,
       {{ctVSN, VSN, QRect(100, 50, 1000, 233)},
        {ctNTS, NTS, QRect(100, 283, 1000, 233)},
        {ctXRF, VSN, QRect(100, 516, 1000, 233)}}},
      {"vertical columns",
       3,
       {{ctVSN, VSN, QRect(100, 50, 333, 700)},
        {ctNTS, NTS, QRect(433, 50, 333, 700)},
        {ctXRF, VSN, QRect(766, 50, 333, 700)}}},
      {"Bible side over the notes",
       4,
       {{ctVSN, VSN, QRect(100, 50, 500, 350)},
        {ctNTS, NTS, QRect(100, 400, 1000, 175)},
        {ctXRF, VSN, QRect(600, 50, 500, 350)},
        {ctNTS, GRK, QRect(100, 575, 1000, 175)}}},
      {"program style: a passage alone takes the full height right of the column",
       5,
       {{ctVSN, VSN, QRect(400, 50, 700, 700)}}},
      {"program style: every group in its place",
       5,
       {{ctXRF, VSN, QRect(100, 50, 300, 450)},
        {ctVSN, VSN, QRect(400, 50, 700, 450)},
        {ctNTS, NTS, QRect(700, 500, 400, 250)},
        {ctNTS, GRK, QRect(100, 500, 600, 250)}}},
      {"program style keeps the newest window of a group",
       5,
       {{ctVSN, VSN, closed}, {ctVSN, VSN, QRect(400, 50, 700, 700)}}},
  };
  for (const Case& c : cases) {
    main.FTileSizes.FQelStyleWidth = 300;
    main.FTileSizes.FQelStyleNoteWidth = 400;
    main.FTileSizes.FQelStyleHeight = 450;
    main.FTilingMode = 1;  // no window is placed while they are made
    // The mode is switched in the callback, so the windows already exist when the layout under
    // test first applies.
    ExpectPlaced(c.what, c.windows, [this, &c] {
      main.FTilingMode = c.mode;
      TileWindow();
    });
  }
}

TEST_F(TilingModes, ProgramStyleSizesStayInsideTheArea) {
  struct Case {
    int height, width, noteWidth;
    int clampedHeight, clampedWidth, clampedNoteWidth;
    bool changed;
  };
  const Case cases[] = {
      {665, 300, 400, 630, 300, 400, true},  // 95 % of 700 is cut to 90 %
      {20, -5, 1200, 70, 0, 1000, true},     // at least 10 %; widths inside the area
      {350, 500, 500, 350, 500, 500, false},
  };
  // The check corrects the three sizes in place and returns whether it changed one. The height is
  // held between 70 and 630, the widths between 0 and 1000.
  for (const Case& c : cases) {
    main.FTileSizes.FQelStyleHeight = c.height;
    main.FTileSizes.FQelStyleWidth = c.width;
    main.FTileSizes.FQelStyleNoteWidth = c.noteWidth;
    EXPECT_EQ(TileCheckQelStyleParms(), c.changed) << c.height;
    EXPECT_EQ(main.FTileSizes.FQelStyleHeight, c.clampedHeight) << c.height;
    EXPECT_EQ(main.FTileSizes.FQelStyleWidth, c.clampedWidth) << c.width;
    EXPECT_EQ(main.FTileSizes.FQelStyleNoteWidth, c.clampedNoteWidth) << c.noteWidth;
  }
}

TEST_F(TilingModes, TwoPassagesAndANotesWindowInEachOfTheEightModes) {
  main.FTileSizes.FQelStyleWidth = 300;
  main.FTileSizes.FQelStyleNoteWidth = 400;
  main.FTileSizes.FQelStyleHeight = 450;
  const QRect area = main.FChildArea;  // 100, 50, 1000 x 700
  // A new window of the cascades keeps the size it was made with, and
  // steps one caption height (the frame the platform draws) from the one
  // before.
  for (int mode = 1; mode <= 8; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    main.FTilingMode = mode == 7 ? 7 : 1;  // custom cascade places windows as they are made
    main.FTileSizes.FDefaultHeight = 350;
    // A line left from an earlier mode would send a new window of mode 7 to its stored place and
    // not to the area's corner.
    main.FCustomCascadeLines.clear();
    TMdiChild* first = Make(ctVSN, VSN);
    // Taken before tiling, because modes 1 and 7 are expected to keep this size.
    const QSize made = ChildBounds(first).size();
    TMdiChild* second = Make(ctVSN, VSN);
    TMdiChild* notes = Make(ctNTS, NTS);
    main.FTilingMode = mode;
    TileWindow();
    const int step = ChildCaptionStep(first);
    switch (mode) {
      case 1:
        EXPECT_EQ(ChildBounds(first), QRect(area.topLeft(), made));
        EXPECT_EQ(ChildBounds(second), QRect(area.topLeft() + QPoint(step, step), made));
        EXPECT_EQ(ChildBounds(notes), QRect(area.topLeft() + QPoint(2 * step, 2 * step), made));
        break;
      case 2:
        EXPECT_EQ(ChildBounds(first), QRect(100, 50, 1000, 233));
        EXPECT_EQ(ChildBounds(second), QRect(100, 283, 1000, 233));
        EXPECT_EQ(ChildBounds(notes), QRect(100, 516, 1000, 233));
        break;
      case 3:
        EXPECT_EQ(ChildBounds(first), QRect(100, 50, 333, 700));
        EXPECT_EQ(ChildBounds(second), QRect(433, 50, 333, 700));
        EXPECT_EQ(ChildBounds(notes), QRect(766, 50, 333, 700));
        break;
      case 4:
        EXPECT_EQ(ChildBounds(first), QRect(100, 50, 500, 350));
        EXPECT_EQ(ChildBounds(second), QRect(600, 50, 500, 350));
        EXPECT_EQ(ChildBounds(notes), QRect(100, 400, 1000, 350));
        break;
      case 5:
        EXPECT_TRUE(first->Closed) << "one passage window in program style: the newer stays";
        EXPECT_EQ(ChildBounds(second), QRect(400, 50, 700, 450));
        EXPECT_EQ(ChildBounds(notes), QRect(700, 500, 400, 250));
        break;
      case 6:
        for (TMdiChild* w : {first, second, notes}) EXPECT_EQ(ChildBounds(w), area);
        break;
      case 7: {
        // The first keeps its size inside the area; each later one goes one
        // caption below and right of the one before (its own class, else
        // the last window), never past the area.
        EXPECT_EQ(ChildBounds(first), QRect(area.topLeft(), made));
        // Mode 1 steps by the whole caption step, mode 7 by four less. The expected rectangle goes
        // through AdjustDimensions because a tall caption can push it over the area's edge, where
        // the window is cut.
        QRect expected(ChildBounds(first).topLeft() + QPoint(step - 4, step - 4), made);
        AdjustDimensions(expected);
        EXPECT_EQ(ChildBounds(second), expected);
        QRect below(ChildBounds(second).topLeft() + QPoint(step - 4, step - 4), made);
        AdjustDimensions(below);
        EXPECT_EQ(ChildBounds(notes), below);
        break;
      }
      case 8:
        EXPECT_EQ(ChildBounds(first), QRect(100, 50, 500, 350));
        EXPECT_EQ(ChildBounds(second), QRect(600, 50, 500, 350));
        EXPECT_EQ(ChildBounds(notes), QRect(100, 400, 1000, 350));
        break;
    }
    // Only program style takes the lock buttons away.
    EXPECT_EQ(notes->CmdLockWindow->isHidden(), mode == 5);
    MdiCloseAll();
    // Qt leaves deferred deletions to an event loop, which this test does not run, so they are
    // delivered by hand. This comes last in the round because the checks above still read the
    // closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(TilingModes, NoWindowIsPlacedPastTheChildArea) {
  struct Case {
    QRect rect;
    QRect fitted;
  };
  const Case cases[] = {
      {QRect(300, 100, 500, 400), QRect(300, 100, 500, 400)},   // inside
      {QRect(900, 600, 500, 400), QRect(900, 600, 200, 150)},   // cut at the right and bottom edges
      {QRect(1500, 900, 300, 200), QRect(800, 550, 300, 200)},  // outside: moved in
      {QRect(0, 0, 1500, 900), QRect(100, 50, 1000, 700)},      // larger than the area
  };
  for (const Case& c : cases) {
    // AdjustDimensions works in place, hence the copy. The area ends at 1100 and 750: a window at
    // 900, 600 is cut to 200 x 150, while one wholly outside keeps its 300 x 200 and moves to 800,
    // 550.
    QRect rect = c.rect;
    AdjustDimensions(rect);
    EXPECT_EQ(rect, c.fitted);
  }
}

// Up to twelve windows on a small and a large screen's child area: the
// rows, columns and bands of the stacking modes and the default layout give
// way to a grid before a window gets too small to show its text, and no
// window lies past the area or over another.
TEST_F(TilingModes, ManyWindowsShareTheAreaAsAGridNeverTooSmallToUse) {
  const QRect areas[] = {QRect(2, 115, 1018, 637), QRect(2, 115, 1914, 950)};
  const std::pair<TChildType, uint8_t> kinds[] = {{ctVSN, VSN}, {ctVSN, VSN}, {ctNTS, NTS}};
  for (const QRect& area : areas) {
    main.FChildArea = area;
    for (int mode : {2, 3, 4, 8}) {
      for (int n = 1; n <= 12; ++n) {
        main.FTilingMode = 1;  // no window is placed while they are made
        for (int i = 0; i < n; ++i) Make(kinds[i % 3].first, kinds[i % 3].second);
        main.FTilingMode = mode;
        // Zero makes the default layout work out its band afresh; a height kept from the round
        // before would be taken as the reader's own.
        main.FTileSizes.FDefaultHeight = 0;
        TileWindow();
        const std::vector<TMdiChild*> windows = Windows();
        for (size_t i = 0; i < windows.size(); ++i) {
          const QRect bounds = ChildBounds(windows[i]);
          const std::string what = "area " + std::to_string(area.width()) + " mode " + std::to_string(mode) +
                                   " windows " + std::to_string(n) + " window " + std::to_string(i);
          EXPECT_TRUE(area.contains(bounds)) << what;
          EXPECT_GE(bounds.width(), kMinTileWidth) << what;
          EXPECT_GE(bounds.height(), kMinTileHeight) << what;
          for (size_t j = 0; j < i; ++j) EXPECT_FALSE(bounds.intersects(ChildBounds(windows[j]))) << what;
        }
        MdiCloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
}

TEST_F(TilingModes, AnEmptyChildAreaDividesByNothingAndPlacesNothingPastIt) {
  // With no width or height, a layout that divides by the area's size would divide by zero. SetUp
  // left mode 7 on, so the windows are also placed in the empty area as they are made.
  main.FChildArea = QRect(100, 50, 0, 0);
  Make(ctVSN, VSN);
  Make(ctNTS, NTS);
  Make(ctXRF, VSN);
  for (int mode = 1; mode <= 8; ++mode) {
    main.FTilingMode = mode;
    TileWindow();
    for (TMdiChild* w : Windows()) {
      EXPECT_LE(ChildBounds(w).left(), 100) << mode;
      EXPECT_LE(ChildBounds(w).top(), 50) << mode;
    }
  }
}

TEST_F(TilingModes, ArrangeIconsAndRestoreBringBackWhatTheReaderMinimisedOrEnlarged) {
  main.FTilingMode = 2;
  TMdiChild* a = Make(ctVSN, VSN);
  TMdiChild* b = Make(ctNTS, NTS);
  a->MwpCntrl.Enabled = 1;
  a->SetBounds(150, 60, 300, 200);
  a->PopMenuMaximizeRestoreClick();
  ASSERT_TRUE(a->OwnMaximize.WindowMaximized);
  // The window must return to the bounds it had before it was enlarged, not to a row of mode 2.
  TileRestoreMaximizedWindows();
  EXPECT_FALSE(a->OwnMaximize.WindowMaximized);
  EXPECT_EQ(ChildBounds(a), QRect(150, 60, 300, 200));
  b->showMinimized();
  SetChildActive(a, QStringLiteral("test"));
  TileMinimized();
  EXPECT_EQ(ActiveChild(), a) << "the active window keeps the focus";
}

}  // namespace
