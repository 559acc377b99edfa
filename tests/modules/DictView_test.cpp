/*
 * Exercises the dictionary list of the program without any window: index notes go into a temporary
 * catalogue, are loaded into a TDictionaryView, and the view is then driven by keys, typed text
 * and chosen lines. ShowDictionaryForModule fills the view, and the later calls read or move its
 * top and current lines, so the order of calls within a test matters. Lines of the view count from
 * 0 and leave out the $Index lines.
 */
#include "modules/DictView.h"

#include <gtest/gtest.h>

#include "tests/modules/DictionaryFixture.h"

namespace {

// The base fixture builds a new catalogue for each test and unloads the dictionaries afterwards,
// so tests can reuse an abbreviation such as Words with other contents.
class DictViewTest : public DictionaryTest {
 protected:
  // Loads a dictionary that has an index note. The checks here are EXPECT because a fatal gtest
  // assertion cannot be used in a function that returns a value; after a failed load the caller
  // still gets a view, so check Count() before indexing into it.
  TDictionaryView Show(const QString& abbreviation, const QString& search = QString()) {
    TDictionaryView view;
    view.pageSize = 10;
    // Starts at -1 so that the 0 expected below must come from the call: 0 is the number under
    // which the fixture writes the index note.
    int32_t note = -1;
    EXPECT_GE(ShowDictionaryForModule(view, abbreviation, note, search), 0) << abbreviation.toStdString();
    EXPECT_EQ(note, 0);
    return view;
  }
};

TEST_F(DictViewTest, KeysPageThroughFiveHundredLinesAndStopAtTheEnds) {
  AddDictionary(QStringLiteral("Words"), WordIndex(500));
  TDictionaryView view = Show(QStringLiteral("Words"));
  ASSERT_EQ(view.Count(), 500);
  EXPECT_TRUE(view.sorted);
  EXPECT_EQ(view.Page().size(), 11);

  // The steps run on one view, each starting from the top the step before left, so their order
  // matters. The new current line is the new top plus the selection: Page Up from top 21 with
  // selection 5 gives 11 and 16.
  struct TStep {
    int key;
    int32_t selection;  // the row chosen on the page before the key
    int32_t top, current;
  } const steps[] = {
      {38, 0, 0, 0},                     // Up at the top stays
      {34, 0, 10, 10},                   // Page Down: lines 10 to 20, the chosen one 10 further
      {34, 3, 20, 23}, {40, 0, 21, 21},  // Down moves page and choice by one
      {33, 5, 11, 16},                   // Page Up
      {33, 2, 1, 3},   {33, 0, 0, 0},    // not below 0
  };
  for (const TStep& step : steps) {
    // The handler takes the key by reference and sets it to 0 once used, so it gets a copy and the
    // messages can still name the original.
    int key = step.key;
    EXPECT_TRUE(DictionaryItemsKeyDownRtn(view, key, step.selection));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.top, step.top) << "key " << step.key;
    EXPECT_EQ(view.current, step.current) << "key " << step.key;
  }
  EXPECT_EQ(view.Page().front(), QStringLiteral("Word000"));

  // Places the view near the end: a full page down would give top 505, which is held to 499, the
  // last line, and the selection of 2 cannot push current beyond it.
  DictionaryLoad(view, 495, 497);
  int key = 34;
  EXPECT_TRUE(DictionaryItemsKeyDownRtn(view, key, 2));
  EXPECT_EQ(view.top, 499);
  EXPECT_EQ(view.current, 499) << "Page Down near the end stops at the last line";
  EXPECT_EQ(view.Page(), QStringList{QStringLiteral("Word499")});

  key = 13;
  EXPECT_FALSE(DictionaryItemsKeyDownRtn(view, key, 0));
  EXPECT_EQ(key, 13) << "other keys pass on";
  // A wheel turn becomes the arrow key of its direction, Down for a negative delta and Up for a
  // positive one.
  EXPECT_EQ(DictionaryWheelKey(-120), 40);
  EXPECT_EQ(DictionaryWheelKey(120), 38);
}

TEST_F(DictViewTest, ASortedIndexFindsTheInsertionPlaceAnUnsortedOneTheFirstLineContainingTheText) {
  AddDictionary(QStringLiteral("Words"), WordIndex(500));
  TDictionaryView sorted = Show(QStringLiteral("Words"), QStringLiteral("word123"));
  EXPECT_EQ(sorted.top, 123) << "the page begins at the entry typed";
  EXPECT_EQ(sorted.current, 123);
  EXPECT_EQ(DictionaryEntryChangeRtn(sorted, QStringLiteral("Word123x")), 124) << "no match: its place";

  AddDictionary(QStringLiteral("Mixed"),
                {QStringLiteral("$Index"), QStringLiteral("00001 Zion"), QStringLiteral("00002 Aaron"),
                 QStringLiteral("00003 Moses"), QStringLiteral("00004 Aaronites")});
  // Zion ahead of Aaron breaks the order, which makes the view unsorted and the search one for
  // contained text, ignoring case.
  TDictionaryView unsorted = Show(QStringLiteral("Mixed"));
  EXPECT_FALSE(unsorted.sorted);
  EXPECT_EQ(DictionaryEntryChangeRtn(unsorted, QStringLiteral("ARON")), 1);
  EXPECT_EQ(DictionaryEntryChangeRtn(unsorted, QStringLiteral("ses")), 2);
  EXPECT_EQ(DictionaryEntryChangeRtn(unsorted, QStringLiteral("Pharaoh")), -1);
  EXPECT_EQ(unsorted.top, 2) << "a miss leaves the page";
}

// The index holds the typographic apostrophe the notes' typography gives
// it; a reader types a straight one.
TEST_F(DictViewTest, AStraightApostropheFindsAHeadwordWithATypographicOne) {
  AddDictionary(QStringLiteral("Topics"),
                {QStringLiteral("$Index"), QStringLiteral("00001 LORD"), QStringLiteral("00002 LORD'S DAY"),
                 QStringLiteral("00003 LORD\u2019S SUPPER"), QStringLiteral("00004 LOT")});
  TDictionaryView view = Show(QStringLiteral("Topics"));
  ASSERT_EQ(view.Count(), 4);
  EXPECT_EQ(view.shown[1], QStringLiteral("LORD\u2019S DAY")) << "loaded with the typography";
  // Each text is just the beginning of the headword, typed with one apostrophe or the other. The S
  // after the blank is what separates SUPPER from the DAY entry before it.
  for (const QString& typed : {QStringLiteral("Lord's S"), QStringLiteral("LORD\u2019S SUP")}) {
    const int32_t found = DictionaryEntryChangeRtn(view, typed);
    ASSERT_GE(found, 0) << typed.toStdString();
    EXPECT_EQ(view.shown[found], QStringLiteral("LORD\u2019S SUPPER")) << typed.toStdString();
  }
}

TEST_F(DictViewTest, AChosenLineLeadsToTheNextEntryItsPointerOrItsOutsideTarget) {
  AddDictionary(QStringLiteral("Other"), WordIndex(2));
  // The second $Index line gives number 1 to the module Other. In 100005 the leading 1 picks that
  // module and the remaining 00005 is the note. Only index notes are written here, so the expected
  // notes 7 and 5 come from the index lines alone.
  AddDictionary(QStringLiteral("Maps"),
                {QStringLiteral("$Index"), QStringLiteral("$Index 1 Other"), QStringLiteral("Heading A"),
                 QStringLiteral("00007 Aaron"), QStringLiteral("00000 ==>Aaron"),
                 QStringLiteral("100005 Abraham"), QStringLiteral("00009 Anthem @@ \"Song.mp3\"")});
  TDictionaryView view = Show(QStringLiteral("Maps"));
  ASSERT_EQ(view.Count(), 5);
  EXPECT_EQ(view.shown[4], QStringLiteral("Anthem")) << "the target is not shown";

  const TDictionaryTarget heading = DictionaryTarget(view, 0, QStringLiteral("Maps"));
  EXPECT_EQ(heading.kind, TDictionaryTarget::entry);
  EXPECT_EQ(heading.line, 1) << "a heading moves on to the next entry";
  EXPECT_EQ(heading.module, QStringLiteral("Maps"));
  EXPECT_EQ(heading.note, 7);

  const TDictionaryTarget pointer = DictionaryTarget(view, 2, QStringLiteral("Maps"));
  EXPECT_EQ(pointer.kind, TDictionaryTarget::pointer);
  EXPECT_EQ(pointer.headword, QStringLiteral("Aaron"));

  const TDictionaryTarget other = DictionaryTarget(view, 3, QStringLiteral("Maps"));
  EXPECT_EQ(other.module, QStringLiteral("Other"));
  EXPECT_EQ(other.note, 5);

  const TDictionaryTarget song = DictionaryTarget(view, 4, QStringLiteral("Maps"));
  EXPECT_EQ(song.outside, QStringLiteral("Song.mp3"));
  EXPECT_EQ(song.headword, QStringLiteral("Anthem"));
  // Five lines end at 4, so 5 is the first position past the end and yields no target.
  EXPECT_EQ(DictionaryTarget(view, 5, QStringLiteral("Maps")).kind, TDictionaryTarget::none);
}

// A Strong's lexicon has no index note: its notes are listed by number and
// first line, which shows the headword and its pronunciation without the
// marks that set them in bold and italics.
TEST_F(DictViewTest, ALexiconWithoutIndexListsItsHeadwordsWithoutFormatMarks) {
  // Built by hand because AddDictionary makes a topic module and writes its index as note 0, while
  // this case needs a Greek lexicon holding note 1 alone.
  TNoteControl record;
  InitializeNoteControl(record, QStringLiteral("Lex"), mcGreek);
  ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, UDPath + QStringLiteral("Lex")));
  BibleCtl->EndAccess();
  const std::optional<TNoteModule> module = FindNoteModule(QStringLiteral("Lex"));
  ASSERT_TRUE(module);
  ASSERT_EQ(int{module->noteType}, int{GRK});
  QStringList note1 = {
      QStringLiteral("\\$\u1f08\u03b1\u03c1\u03ce\u03bd\\$ Aar\u1e53n \\@ah-ar-ohn\u2019\\@"),
      QStringLiteral("of Hebrew origin")};
  ASSERT_TRUE(NoteTextWrite(GRK, module->notePtr, 1, note1, QString(), false, true));
  TDictionaryView view;
  view.pageSize = 10;
  int32_t note = -1;
  // Show is not used, since it expects the note number 0 of an index.
  ASSERT_GE(ShowDictionaryForModule(view, QStringLiteral("Lex"), note, QString()), 0);
  ASSERT_EQ(view.Count(), 1);
  EXPECT_EQ(view.shown.first(),
            QStringLiteral("00001 \u1f08\u03b1\u03c1\u03ce\u03bd Aar\u1e53n ah-ar-ohn\u2019"));
}

// Nothing is catalogued under this abbreviation. The failed load must leave a view on which paging
// and searching still work: no lines, -1 for a search, and a Page Down reported as not handled.
TEST_F(DictViewTest, AModuleWithoutIndexShowsNothing) {
  TDictionaryView view;
  int32_t note = -1;
  EXPECT_LT(ShowDictionaryForModule(view, QStringLiteral("Nowhere"), note, QString()), 0);
  EXPECT_TRUE(view.key.isEmpty());
  EXPECT_TRUE(view.Page().isEmpty());
  EXPECT_EQ(DictionaryEntryChangeRtn(view, QStringLiteral("a")), -1);
  int key = 34;
  EXPECT_FALSE(DictionaryItemsKeyDownRtn(view, key, 0));
}

}  // namespace
