// The rules behind the text windows' context menus: the visibility table,
// which versions may stand side by side, the digit short cuts and the module
// named by a menu caption.
#include "display/PopRtns.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/modules/CatalogueFixture.h"

namespace {

// The rows of the Part's table, grouped as the table groups them, by the
// item positions of the menu (0 Next .. 41 Library).
TEST(PopRtns, TheVisibilityTableGivesEachItemItsViews) {
  struct Row {
    std::vector<int> items;
    const char* views;  // notes, topics, lexicon, passage, search, cross references
  };
  const Row rows[] = {
      {{0, 1, 7, 10, 11, 15, 17, 18, 20, 26, 39}, "111111"},
      {{2, 21, 25}, "101111"},
      {{3}, "100011"},
      {{4, 5}, "100111"},
      {{6, 8, 9, 12, 13, 22, 27, 28, 32}, "000111"},
      {{14, 19, 23}, "111000"},
      {{16, 24}, "000000"},
      {{29}, "001000"},
      {{30}, "111100"},
      {{31, 38}, "000011"},
      {{33, 34, 35, 36}, "100100"},
      {{37}, "000100"},
      {{40}, "000101"},
      {{41}, "010000"},
  };
  int covered = 0;
  for (const Row& row : rows) {
    for (int item : row.items) {
      ++covered;
      for (int view = 0; view < kPopViewCount; ++view)
        EXPECT_EQ(PopViewShows(item, view), row.views[view] == '1') << "item " << item << " view " << view;
    }
  }
  EXPECT_EQ(covered, 42);
  EXPECT_FALSE(PopViewShows(42, 0));
  EXPECT_FALSE(PopViewShows(0, 6));
}

TEST(PopRtns, DigitShortCutsGoToTheFirstTenOfEachKind) {
  InitialPopRtns();
  EXPECT_EQ(PopDigitShortCutText(dsCtrl, 0), QStringLiteral("Ctrl+0"));
  EXPECT_EQ(PopDigitShortCutText(dsAlt, 9), QStringLiteral("Alt+9"));
  EXPECT_EQ(PopDigitShortCutText(dsShift, 3), QStringLiteral("Shift+3"));
  EXPECT_EQ(PopDigitShortCutText(dsCtrlAlt, 1), QStringLiteral("Ctrl+Alt+1"));
  EXPECT_EQ(PopDigitShortCutText(dsCtrlShift, 5), QStringLiteral("Ctrl+Shift+5"));
  EXPECT_TRUE(PopDigitShortCutText(dsCtrl, 10).isEmpty()) << "the eleventh gets none";
  EXPECT_TRUE(PopDigitShortCutText(dsCtrl, -1).isEmpty());
}

// Bibles of the kinds the rules tell apart, in one catalogue.
class VersionRules : public CatalogueTest {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    AddVersion("KJV", mcBible, 0, false);        // 0
    AddVersion("Byz", mcBible, 4, false);        // 1 Greek: counts as type 0
    AddVersion("WLC", mcBible, 2, true);         // 2 right to left
    AddVersion("Apo", mcApocrypha, 0, false);    // 3
    AddVersion("Ap2", mcApocrypha, 0, false);    // 4
    AddVersion("Kor", mcKoran, 0, false);        // 5
    AddVersion("Odd", mcNonStdBible, 0, false);  // 6
    AddVersion("Off", mcBible, 0, false);        // 7 not chosen for lists
    BibleCtl->SetSelected(true);
    ASSERT_TRUE(BibleCtl->FindModuleType(VSN, 7));
    BibleCtl->SetModuleSelected(false);
    BibleCtl->EndAccess();
  }
  void TearDown() override { BibleCtl.reset(); }

  void AddVersion(const char* abbreviation, uint8_t code, uint8_t codePage, bool reverse) {
    Add(*BibleCtl, QLatin1String(abbreviation), code, UDPath + QLatin1String(abbreviation));
    ASSERT_TRUE(BibleCtl->FindActiveModule(QLatin1String(abbreviation)));
    BibleCtl->SetModuleCodePage(codePage);
    BibleCtl->SetModuleReverseText(reverse);
    BibleCtl->EndAccess();
  }
};

TEST_F(VersionRules, VersionsAndAlternatesThatMayStandBesideAVersion) {
  struct Case {
    int32_t a;
    int32_t b;
    bool version;    // in the Version sub-menu
    bool alternate;  // as an alternate
    const char* why;
  };
  const Case cases[] = {
      {1, 0, true, true, "a Greek Bible beside an English one"},
      {2, 0, true, false, "right to left beside left to right: a version, never an alternate"},
      {3, 4, true, true, "the Apocrypha beside the Apocrypha"},
      {3, 0, false, false, "the Apocrypha beside a Bible"},
      {5, 5, false, false, "a version never beside itself"},
      {5, 0, false, false, "the Koran beside a Bible"},
      {6, 0, false, false, "a non-standard Bible beside nothing"},
      {7, 0, false, false, "a version not chosen for lists"},
      {-1, 0, false, false, "no version"},
      {0, 99, false, false, "a version that is not there"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PopVrsnCheck(c.a, c.b), c.version) << c.why;
    EXPECT_EQ(PopAltVrsnCheck(c.a, c.b), c.alternate) << c.why;
  }
  EXPECT_EQ(PopVrsnType(1), 0);
  EXPECT_EQ(PopVrsnType(2), 2);
  EXPECT_EQ(PopVrsnType(3), 8);
  EXPECT_EQ(PopVrsnType(5), 12);
  EXPECT_EQ(PopVrsnType(6), 9);
  EXPECT_EQ(PopVrsnType(99), 0);

  // Alternates that may not stand beside the version are dropped.
  TAltVersion alternates{1, 2, 0, 3, 4};
  ScreenAlternateVersions(0, alternates);
  EXPECT_EQ(alternates, (TAltVersion{1}));
}

TEST_F(VersionRules, ACaptionNamesItsModuleByItsFirstWord) {
  EXPECT_EQ(PopNoteName(QStringLiteral("Byz - Byz title")), QStringLiteral("Byz"));
  EXPECT_EQ(PopNoteName(QStringLiteral("&WLC - Hebrew")), QStringLiteral("WLC"))
      << "a menu accelerator is left out";
  EXPECT_EQ(PopNotePtr(QStringLiteral("Apo - Apocrypha")), 3);
  EXPECT_TRUE(capture.boxes.shown.empty());
  EXPECT_TRUE(PopNoteName(QStringLiteral("Zzz - unknown")).isEmpty());
  EXPECT_EQ(PopNotePtr(QStringLiteral("Zzz")), -1);
  ASSERT_FALSE(capture.boxes.shown.empty());
  EXPECT_TRUE(
      capture.boxes.shown[0].text.contains(QStringLiteral("Module Abbreviation Invalid: <Zzz - unknown>")));
}

}  // namespace
