// The system palette kept for palette displays.
#include "shell/Colours.h"

#include <gtest/gtest.h>

#include "platform/SystemPalette.h"

namespace {

// At 24 bits nothing is kept, so there is nothing to set either. At 8 bits the twenty system
// colours are split between both ends: colour 10 lands at 236 + 10 = 246 and colour 19 at 255.
TEST(Colours, OnlyAPaletteDisplayHasItsPaletteKept) {
  const std::array<uint32_t, 20>& system = Platform::SystemDefaultPalette();
  TSavedPalette saved;
  EXPECT_FALSE(GetWinColours(saved, 24));
  EXPECT_EQ(saved.count, 0);
  EXPECT_FALSE(SetWinColours(saved)) << "nothing captured";

  ASSERT_TRUE(GetWinColours(saved, 8));
  EXPECT_EQ(saved.count, 256);
  EXPECT_EQ(saved.version, 0x300);
  EXPECT_EQ(saved.entries[0], system[0]);
  EXPECT_EQ(saved.entries[9], system[9]);
  EXPECT_EQ(saved.entries[128], 0u) << "the shared middle";
  EXPECT_EQ(saved.entries[246], system[10]);
  EXPECT_EQ(saved.entries[255], system[19]);
  EXPECT_TRUE(SetWinColours(saved));

  ASSERT_TRUE(GetWinColours(saved, 4));
  EXPECT_EQ(saved.count, 16);
  EXPECT_EQ(saved.entries[7], system[7]);
  // With 16 entries the upper half skips system colours 8 to 11: entry 8 takes colour 8 + 4 = 12,
  // and entry 15 takes 19.
  EXPECT_EQ(saved.entries[8], system[12]) << "the four extras are not standard colours";
  EXPECT_EQ(saved.entries[15], system[19]);
}

}  // namespace
