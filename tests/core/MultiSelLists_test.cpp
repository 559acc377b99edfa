/*
 * Checks the model in which items move between a list to choose from and a list of chosen ones,
 * without any widgets. Each test fills a fresh TMultiSelectLists with Load and then calls Choose
 * or Return, which act on the highlighted row of their source list. The tests set the highlight
 * fields directly, and Checks turns the chosen texts back into one flag per item.
 */
#include "core/MultiSelLists.h"

#include <gtest/gtest.h>

namespace {

const QStringList kItems = {"A", "B", "C", "D"};

TEST(MultiSelectLists, CheckedItemsStartChosenInOrderAndSingleModeKeepsOne) {
  struct TCase {
    bool multi;
    QStringList from, selected;
  } const cases[] = {
      {true, {"A", "C"}, {"B", "D"}},
      {false, {"A", "C", "D"}, {"B"}},  // the second checked item stays to choose
  };
  for (const TCase& c : cases) {
    TMultiSelectLists lists;
    lists.Load(kItems, {false, true, false, true}, c.multi);
    EXPECT_EQ(lists.from.items, c.from);
    EXPECT_EQ(lists.selected.items, c.selected);
    EXPECT_EQ(lists.from.highlight, 0);
    EXPECT_EQ(lists.selected.highlight, 0);
  }
}

TEST(MultiSelectLists, ChoosingPutsTheItemOnTopAndSingleModeSendsThePreviousChoiceBack) {
  TMultiSelectLists multi;
  multi.Load(kItems, {false, true, false, false}, true);  // from A C D, selected B
  // Row 1 of A C D is C. It leaves, D moves up into row 1, and the highlight stays on that row.
  multi.from.highlight = 1;
  multi.Choose();
  EXPECT_EQ(multi.selected.items, (QStringList{"C", "B"}));
  EXPECT_EQ(multi.from.items, (QStringList{"A", "D"}));
  EXPECT_EQ(multi.from.highlight, 1);
  EXPECT_EQ(multi.selected.highlight, 0);

  TMultiSelectLists single;
  single.Load(kItems, {false, true, false, false}, false);
  single.from.highlight = 2;  // D, the last
  single.Choose();
  EXPECT_EQ(single.selected.items, QStringList{"D"});
  EXPECT_EQ(single.from.items, (QStringList{"A", "C", "B"}));
  EXPECT_EQ(single.from.highlight, 2) << "the row chosen from now holds the item sent back";
}

TEST(MultiSelectLists, TheHighlightFollowsTheEndAndAnEmptyListHasNone) {
  TMultiSelectLists lists;
  // An empty check vector counts as nothing checked, so A and B both start in the list to choose
  // from.
  lists.Load({"A", "B"}, {}, true);
  lists.from.highlight = 1;
  lists.Choose();
  EXPECT_EQ(lists.from.highlight, 0) << "choosing the last item highlights the new last";
  lists.Choose();
  EXPECT_EQ(lists.from.highlight, -1);
  EXPECT_TRUE(lists.from.items.isEmpty());
  lists.Choose();  // nothing highlighted: nothing moves
  EXPECT_EQ(lists.selected.items, (QStringList{"A", "B"}));

  lists.selected.highlight = 1;
  lists.Return();
  EXPECT_EQ(lists.from.items, QStringList{"B"});
  EXPECT_EQ(lists.from.highlight, 0);
  EXPECT_EQ(lists.selected.highlight, 0);

  TMultiSelectLists::MoveHighlight(lists.selected, -1);
  EXPECT_EQ(lists.selected.highlight, 0) << "Up stops at the top";
  TMultiSelectLists::MoveHighlight(lists.from, 5);
  EXPECT_EQ(lists.from.highlight, 0) << "Down stops at the end";
}

TEST(MultiSelectLists, OkChecksTheFirstItemOfEachChosenTextOnly) {
  TMultiSelectLists lists;
  // The first and third texts are equal and Load checks the third. Checks matches by text and
  // marks only the first match, so {false, false, true} comes back as {true, false, false}.
  const QStringList items = {"KJV - King James", "WEB - World English", "KJV - King James"};
  lists.Load(items, {false, false, true}, true);
  EXPECT_EQ(lists.Checks(items), (std::vector<bool>{true, false, false}));
  lists.selected.highlight = 0;
  lists.Return();
  EXPECT_EQ(lists.Checks(items), (std::vector<bool>{false, false, false})) << "an empty choice unchecks all";
}

}  // namespace
