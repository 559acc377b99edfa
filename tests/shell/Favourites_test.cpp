// The Favourites pages' rules: which modules a page lists, the default entry
// and the ticks, and the parallel Bibles beside the default Bible.
#include "shell/Favourites.h"

#include <gtest/gtest.h>

#include "modules/BibleCtl.h"

namespace {

// Builds small module lists in memory and checks how a Favourites page is made from them and how
// it answers ticks, clicks, Select All and Clear All. Each test makes its own page and then
// changes it in place, so later expectations rest on the earlier calls. In this list a module's
// number equals its position, so the same figures serve for both.
std::vector<TFavouriteModule> Bibles() {
  return {{0, QStringLiteral("KJV"), QStringLiteral("KJV - King James Version"), mcBible, true},
          {1, QStringLiteral("WEB"), QStringLiteral("WEB - World English Bible"), mcBible, false},
          {2, QStringLiteral("APC"), QStringLiteral("APC - Apocrypha"), mcApocrypha, true},
          {3, QStringLiteral("ASV"), QStringLiteral("ASV - American Standard"), mcBible, false}};
}

TEST(Favourites, APageListsItsKindAndSelectsTheDefault) {
  const std::vector<TFavouriteModule> topics = {
      {0, QStringLiteral("Easton"), QStringLiteral("Easton - Dictionary"), mcDictionary, true},
      {1, QStringLiteral("PPCDct"), QStringLiteral("PPCDct - Handheld"), mcDictionary, true},
      {2, QStringLiteral("Nave"), QStringLiteral("Nave - Topics"), mcBook, false}};
  const TFavouritesPage dictionaries = MakeFavouritesPage(fkDictionaries, topics, 0, {}, 0);
  ASSERT_EQ(dictionaries.entries.size(), 1u) << "dictionaries only, never PPCDct";
  EXPECT_EQ(dictionaries.defaultEntry, 0);
  // The handheld dictionary is listed here with Nave, so module 2 becomes entry 1: the default is
  // given as a module number but kept as a position on the page.
  const TFavouritesPage books = MakeFavouritesPage(fkBooks, topics, 2, {}, 0);
  ASSERT_EQ(books.entries.size(), 2u);
  EXPECT_EQ(books.defaultEntry, 1);
  EXPECT_TRUE(books.entries[0].ticked) << "the catalogue's selection";
  EXPECT_FALSE(books.entries[1].ticked);
  EXPECT_FALSE(books.changed);
}

TEST(Favourites, TheDefaultKeepsItsTickAndOnlyAStandardBibleBecomesTheDefaultBible) {
  TFavouritesPage page = MakeFavouritesPage(fkBibles, Bibles(), 0, {}, 0);
  FavouriteTicked(page, 0, false, 0);
  EXPECT_TRUE(page.entries[0].ticked) << "unticking the default ticks it again";
  EXPECT_FALSE(page.changed);
  FavouriteTicked(page, 1, true, 0);
  EXPECT_TRUE(page.entries[1].ticked);
  EXPECT_TRUE(page.changed);

  FavouriteClicked(page, 2);
  EXPECT_EQ(page.defaultEntry, 0) << "the Apocrypha is no standard Bible";
  // Entry 3 started unticked; becoming the default ticks it too, and Clear All below then spares
  // it instead of entry 0.
  FavouriteClicked(page, 3);
  EXPECT_EQ(page.defaultEntry, 3);
  EXPECT_TRUE(page.entries[3].ticked);

  FavouritesClearAll(page);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page.entries[static_cast<size_t>(i)].ticked, i == 3) << i;
  FavouritesSelectAll(page, 0);
  for (const TFavouriteEntry& entry : page.entries) EXPECT_TRUE(entry.ticked);
}

TEST(Favourites, TheParallelPageTicksTheAlternateVersionsAndNeverTheDefaultBible) {
  // Ticks here come from the alternates passed in, not from the modules' own selection: 3 is
  // ticked though unselected, and 0 is dropped as the default Bible.
  TFavouritesPage page = MakeFavouritesPage(fkParallel, Bibles(), -1, {3, 0}, 0);
  EXPECT_EQ(page.defaultEntry, -1);
  EXPECT_FALSE(page.entries[0].ticked) << "the default Bible is never its own alternate";
  EXPECT_TRUE(page.entries[3].ticked);
  FavouriteTicked(page, 0, true, 0);
  EXPECT_FALSE(page.entries[0].ticked) << "a tick on the default Bible is removed at once";
  // Version 1 is ticked after 3 yet comes first in the result; the click on entry 2 neither sets a
  // default nor ticks it.
  FavouriteTicked(page, 1, true, 0);
  FavouriteClicked(page, 2);
  EXPECT_EQ(page.defaultEntry, -1);
  EXPECT_EQ(ParallelVersions(page, 0), (TAltVersion{1, 3})) << "in list order";
  FavouritesSelectAll(page, 0);
  EXPECT_FALSE(page.entries[0].ticked);
  EXPECT_EQ(ParallelVersions(page, 0), (TAltVersion{1, 2, 3}));
}

}  // namespace
