#include "display/TileDefault.h"

#include <gtest/gtest.h>

#include "display/MdiCTL.h"
#include "display/Select.h"
#include "display/Tiling.h"
#include "tests/display/RegistryFixture.h"

namespace {

using TileDefault = TextWindowTest;

TEST_F(TileDefault, BandsShareTheirWidthAmongTheirWindows) {
  main.FChildArea = QRect(100, 50, 1000, 700);
  struct Case {
    const char* what;
    std::vector<PlacedWindow> windows;
  };
  const Case cases[] = {
      {"one passage takes the whole top band", {{ctVSN, VSN, QRect(100, 50, 1000, 350)}}},
      {"two notes windows share the bottom band",
       {{ctVSN, VSN, QRect(100, 50, 1000, 350)},
        {ctNTS, NTS, QRect(600, 400, 500, 350)},
        {ctNTS, GRK, QRect(100, 400, 500, 350)}}},
      {"search, cross references, then passages",
       {{ctVSN, VSN, QRect(766, 50, 333, 350)},
        {ctXRF, VSN, QRect(433, 50, 333, 350)},
        {ctSCH, NTS, QRect(100, 50, 333, 350)}}},
  };
  for (const Case& c : cases) {
    main.FTileSizes.FDefaultHeight = 0;
    main.FResourcePanelShown = false;
    main.FOpenNewWindow = false;
    ExpectPlaced(c.what, c.windows, [] { TileDefaultWindow(); });
    // The first tiling of a run sets the band and opens the Quick Study panel.
    EXPECT_EQ(main.FTileSizes.FDefaultHeight, 350);
    EXPECT_TRUE(main.FResourcePanelShown && main.FOpenNewWindow) << c.what;
  }
}

TEST_F(TileDefault, AStoredBandIsKeptAndAMinimisedWindowIsNotMoved) {
  main.FTileSizes.FDefaultHeight = 200;
  TMdiChild* passage = Make(ctVSN, VSN);
  TMdiChild* notes = Make(ctNTS, NTS);
  notes->SetBounds(10, 10, 120, 80);
  notes->showMinimized();
  TileDefaultWindow();
  EXPECT_EQ(ChildBounds(passage), QRect(0, 0, 1000, 200));
  EXPECT_EQ(ChildBounds(notes), QRect(10, 10, 120, 80));
  EXPECT_FALSE(main.FResourcePanelShown) << "only the first tiling opens the panel";
}

TEST_F(TileDefault, QuickStudyScalingAndItsInverseNeverDivideByZero) {
  struct Case {
    int panel;
    int area;
    int32_t width, scaledWidth, left, scaledLeft;
  };
  const Case cases[] = {
      {200, 800, 500, 400, 100, 280},  // client 1000, of which the panel takes a fifth
      {0, 1000, 500, 500, 100, 100},   // no panel: positions as they are
  };
  for (const Case& c : cases) {
    main.quickStudyWidth = c.panel;
    main.FChildArea = QRect(0, 0, c.area, 700);
    EXPECT_EQ(ScaleFormWidth(c.width), c.scaledWidth) << c.panel;
    EXPECT_EQ(ScaleFormLeft(c.left), c.scaledLeft) << c.panel;
    EXPECT_EQ(UnScaleFormWidth(c.scaledWidth), c.width) << c.panel;
    EXPECT_EQ(UnScaleFormLeft(c.scaledLeft), c.left) << c.panel;
  }
  // The MDI area starts right of the panel: a stored left is only scaled,
  // so that a desktop saved in either window mode opens the same in the other.
  main.quickStudyWidth = 200;
  main.FChildArea = QRect(0, 0, 800, 700);
  SetMdiApplication(true, nullptr);
  EXPECT_EQ(ScaleFormLeft(100), 80);
  EXPECT_EQ(UnScaleFormLeft(80), 100);
  SetMdiApplication(false, nullptr);
  // A panel that takes the whole client leaves nothing to scale back from.
  main.quickStudyWidth = 1000;
  main.FChildArea = QRect(0, 0, 0, 700);
  EXPECT_EQ(ScaleFormWidth(500), 0);
  EXPECT_EQ(UnScaleFormWidth(300), 300);
}

TEST(KeyboardSelection, TakesNoSelectionShortCut) {
  for (uint16_t key : {uint16_t{36}, uint16_t{35}, uint16_t{65}}) {
    EXPECT_FALSE(KeyboardSelection(nullptr, key, ssShift));
    EXPECT_FALSE(KeyboardSelection(nullptr, key, ssCtrl | ssShift));
  }
}

}  // namespace
