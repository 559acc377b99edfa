// The verse-list windows' common part over the bundled King James Version:
// indexes and verses, the stretch loaded around an entry, the fully loaded
// list, projector mode, the common keys and the removal of an entry.
#include "display/SrchXref.h"

#include <gtest/gtest.h>

#include "core/ShellServices.h"
#include "display/DispNote.h"
#include "display/DispSrch.h"
#include "display/DispXref.h"
#include "modules/DLLSrch.h"
#include "tests/display/VerseListFixture.h"

namespace {

TVerseListArray operator+(TVerseListArray list, const TVerseListArray& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

TEST_F(TextWindowKjv, ListIndexesVersesAndParagraphs) {
  TMdiChild* xref = Make(ctXRF);
  TMdiChild* search = Make(ctSCH);
  TMdiChild* passage = Make(ctVSN);
  ASSERT_TRUE(xref && search && passage);
  xref->VerseList = {3, 10, 20, 30};
  // Two entries, then a trailer of one record (9 elements) and its flags.
  search->VerseList = {2, 10, 20, 9, 0, 1, 257, 257, 1, 5, 0, 0, kTokenRecordMark};
  passage->LastVerseNo = 31102;

  const struct {
    TMdiChild* window;
    int32_t index;
    int32_t verse;
  } verses[] = {
      {xref, -1, 0},        {xref, 0, 3},        {xref, 1, 10},   {xref, 3, 30},  {xref, 4, 0},
      {search, 0, 2},       {search, 2, 20},     {search, 3, 0},  {search, 5, 0}, {search, 99, 0},
      {passage, -5, 31102}, {passage, 0, 31102}, {passage, 7, 7},
  };
  for (const auto& c : verses) {
    EXPECT_EQ(VerseIndexToVerseNo(*c.window, c.index), c.verse) << c.window->FormId << " " << c.index;
  }
  EXPECT_EQ(VerseNoToVerseIndex(*xref, 20), 2);
  EXPECT_EQ(VerseNoToVerseIndex(*xref, 3), -1) << "the count is no entry";
  EXPECT_EQ(VerseNoToVerseIndex(*search, 9), -1) << "nor is the trailer";
  EXPECT_EQ(VerseNoToVerseIndex(*passage, 99), 99);

  // A count larger than the list reads only what is there.
  xref->VerseList = {7, 10, 20};
  EXPECT_EQ(VerseListCount(*xref), 2);
  EXPECT_EQ(VerseIndexToVerseNo(*xref, 3), 0);

  // With two alternates the entry at position 3 takes paragraphs 7, 8, 9.
  EXPECT_EQ(RichBoxExPargraphToParagraphNo(3, 3), 7);
  EXPECT_EQ(RichBoxExPargraphToParagraphNo(1, 1), 1);
}

TEST_F(TextWindowKjv, AWindowLoadsAStretchAroundItsEntry) {
  TMdiChild* window = Make(ctXRF);
  ASSERT_NE(window, nullptr);
  window->XrefVerseNo = 1500;
  ASSERT_TRUE(Fill(window, 1, Consecutive(1, 3000)));
  ASSERT_EQ(window->SrchIndexPtr, 1500);
  // A new window takes LoadLimitHigh - LoadLimitLow characters before its
  // entry, then fills up to LoadLimitHigh after it.
  const int64_t before = TextBefore(*window, 1500);
  EXPECT_GT(before, kLoadLimitHigh - kLoadLimitLow - 1500);
  EXPECT_LT(before, kLoadLimitHigh - kLoadLimitLow);
  EXPECT_GE(DocumentTextSize(*window), kLoadLimitHigh);
  EXPECT_LT(DocumentTextSize(*window), kLoadLimitHigh + 1000);
  EXPECT_FALSE(window->MWPBox->IsRichBoxFullyLoaded());
  EXPECT_EQ(window->MWPBox->GetBaseParagraphNo(), window->SrchIndexLow);
  EXPECT_TRUE(Paragraph(*window, 1500).contains(QStringLiteral("Ge 49:")))
      << Paragraph(*window, 1500).toStdString();

  // A reload of the whole stretch keeps only LoadLimitLow characters above.
  SrchXref_FormRefresh(*window);
  EXPECT_EQ(window->SrchIndexPtr, 1500);
  EXPECT_LT(TextBefore(*window, 1500), kLoadLimitLow);
  EXPECT_GT(TextBefore(*window, 1500), kLoadLimitLow - 1500);

  // Moving down unloads at the top and never past the current entry.
  const int32_t high = window->SrchIndexHigh;
  window->SrchIndexPtr = high;
  SrchXref_LoadHigh(*window);
  EXPECT_GT(window->SrchIndexHigh, high);
  EXPECT_LE(window->SrchIndexLow, high);
  EXPECT_EQ(window->MwpCntrl.LastLine - 1, window->SrchIndexHigh - window->SrchIndexLow + 1)
      << "one paragraph for every loaded entry";
  EXPECT_TRUE(Paragraph(*window, high).contains(VrsToRef(VSN, 0, high, 1).section(QLatin1Char(':'), 0, 0)));
}

// The whole-list scroll bar reports a list index beyond the stretch: the
// window reloads around that entry, whose verse is not the index.
TEST_F(TextWindowKjv, AReloadAroundAnIndexTakesItAsAListIndex) {
  TVerseListArray list{400};
  for (int32_t i = 1; i <= 400; ++i) list.push_back(2 * i + 1000);
  TMdiChild* window = Open(ctXRF, 1, list);
  ASSERT_NE(window, nullptr);
  ASSERT_LT(window->SrchIndexHigh, 300);
  window->CM_RichBoxReloadThreshholdLoad(kReloadAround, 350);
  EXPECT_EQ(window->SrchIndexPtr, 350);
  EXPECT_EQ(window->NoteNmbr, 1700);
  EXPECT_LE(window->SrchIndexLow, 350);
  EXPECT_GE(window->SrchIndexHigh, 350);
  EXPECT_TRUE(Paragraph(*window, 350).contains(VrsToRef(VSN, 0, 1700, 1)))
      << Paragraph(*window, 350).toStdString();
}

TEST_F(TextWindowKjv, OnlyAListLoadedWholeIsFullyLoaded) {
  TMdiChild* xref = Open(ctXRF, 1, Consecutive(100, 5));
  ASSERT_NE(xref, nullptr);
  EXPECT_EQ(xref->SrchIndexLow, 1);
  EXPECT_EQ(xref->SrchIndexHigh, 5);
  EXPECT_TRUE(xref->MWPBox->IsRichBoxFullyLoaded());

  // The last verses of the Bible fit the control, yet a passage window is
  // the whole module and asks for more when the reader moves up.
  TMdiChild* passage = Open(ctVSN, 31100);
  ASSERT_NE(passage, nullptr);
  EXPECT_EQ(passage->SrchIndexLow, 31100);
  EXPECT_EQ(passage->SrchIndexHigh, 31102);
  EXPECT_FALSE(passage->MWPBox->IsRichBoxFullyLoaded());
}

TEST_F(TextWindowKjv, ProjectorModeShowsOneEntry) {
  SetViewProjectorMode(true);
  TMdiChild* window = Make(ctXRF);
  ASSERT_NE(window, nullptr);
  window->XrefVerseNo = 150;
  ASSERT_TRUE(Fill(window, 1, Consecutive(101, 100)));
  EXPECT_EQ(window->SrchIndexLow, 50);
  EXPECT_EQ(window->SrchIndexHigh, 50);
  EXPECT_EQ(window->MwpCntrl.LastLine, 2) << "the header, one paragraph and the closing line";
  EXPECT_EQ(SetLowerLimitForExtremeScrollBar(*window, 1), -1);

  uint16_t key = vkDown;
  SrchXref_FormKeyDown(*window, key, ssCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window->SrchIndexPtr, 51);
  EXPECT_EQ(window->SrchIndexLow, 51);
  EXPECT_EQ(window->SrchIndexHigh, 51);
  EXPECT_EQ(window->NoteNmbr, 151);
}

TEST_F(TextWindowKjv, TheListKeysStopAtTheEnds) {
  TMdiChild* window = Open(ctXRF, 1, Consecutive(10, 3));
  ASSERT_NE(window, nullptr);
  const struct {
    int32_t current;
    uint16_t key;
    int32_t after;
    bool consumed;
  } cases[] = {
      {3, vkEnd, 3, true},    // already at the end: the key is taken anyway
      {1, vkHome, 1, false},  // already at the start: the key goes on
      {1, vkEnd, 3, true},   {3, vkHome, 1, true},  {2, vkUp, 1, true},
      {1, vkLeft, 1, false}, {2, vkRight, 3, true}, {3, vkDown, 3, false},
  };
  for (const auto& c : cases) {
    window->SrchIndexPtr = c.current;
    uint16_t key = c.key;
    SrchXref_FormKeyDown(*window, key, ssCtrl);
    EXPECT_EQ(window->SrchIndexPtr, c.after) << c.current << " key " << c.key;
    EXPECT_EQ(key == 0, c.consumed) << c.current << " key " << c.key;
    if (c.after != c.current) {
      EXPECT_EQ(window->NoteNmbr, 9 + c.after);
    }
  }
}

TEST_F(TextWindowKjv, ACrossReferenceListNamesItsModule) {
  TMdiChild* window = Make(ctXRF);
  ASSERT_NE(window, nullptr);
  window->XrefVerseNo = 11;
  ASSERT_TRUE(Fill(window, 1, {3, kXrefModuleEntry + 0, 10, 11}));
  EXPECT_EQ(window->NotePtr, 0);
  EXPECT_EQ(window->VerseList, (TVerseListArray{2, 10, 11}));
  EXPECT_EQ(window->SrchIndexPtr, 2);
  EXPECT_TRUE(window->ChildCaption.contains(QStringLiteral("(2/2)"))) << window->ChildCaption.toStdString();

  // A list of module entries only, or an empty one, closes its window.
  TMdiChild* empty = Make(ctXRF);
  EXPECT_FALSE(Fill(empty, 1, {1, kXrefModuleEntry}));
  EXPECT_FALSE(Fill(Make(ctXRF), 1, {0}));
}

// Going back (Esc) from the cross references of one verse to those of
// another brings back that verse with its list: the caption names the verse
// whose references it shows.
TEST_F(TextWindowKjv, GoingBackRestoresTheVerseOfTheList) {
  TMdiChild* window = Make(ctXRF);
  ASSERT_NE(window, nullptr);
  window->XrefVerseNo = 11;
  ASSERT_TRUE(Fill(window, 1, {3, 10, 11, 12}));
  const QString caption = window->ChildCaption;
  ASSERT_TRUE(caption.contains(QStringLiteral("1:11>"))) << caption.toStdString();

  // The window follows to the cross references of Genesis 1:25, as
  // following a link or another verse does.
  DispNote_PushItem(*window);
  window->XrefVerseNo = 25;
  window->VerseListTitle = QStringLiteral("Creation");
  ASSERT_TRUE(Fill(window, 1, {2, 30, 31}));
  ASSERT_TRUE(window->ChildCaption.contains(QStringLiteral("<Creation>")))
      << window->ChildCaption.toStdString();

  uint16_t key = 27;
  SrchXref_FormKeyDown(*window, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window->VerseList, (TVerseListArray{3, 10, 11, 12}));
  EXPECT_EQ(window->XrefVerseNo, 11);
  EXPECT_TRUE(window->VerseListTitle.isEmpty());
  EXPECT_EQ(window->ChildCaption.toStdString(), caption.toStdString());
}

TEST_F(TextWindowKjv, EveryEntryShowsOneParagraphPerVersion) {
  ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv(QStringLiteral("KJ2")));
  BibleCtl->SetSelected(true);  // only versions chosen for lists stand side by side
  TMdiChild* window = Open(ctVSN, 100, EmptyVerseList(), {1});
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->NumberOfVersions(), 2);
  const int32_t loaded = window->SrchIndexHigh - window->SrchIndexLow + 1;
  EXPECT_GT(loaded, 10);
  EXPECT_EQ(window->MwpCntrl.LastLine - 1, 2 * loaded);
  // Entry 3 of the stretch (Genesis 4:22): paragraphs 5 (the version) and
  // 6 (its alternate, here the same text), each with its version's tag.
  const QString primary = window->MwpCntrl.Lines.at(5);
  EXPECT_TRUE(primary.contains(QStringLiteral("(KJV)")) && primary.contains(QStringLiteral("Tubal-cain")))
      << primary.toStdString();
  EXPECT_EQ(window->MwpCntrl.Lines.at(6), primary);
  EXPECT_EQ(window->AltNumber(6), 3);
}

TEST(SearchList, ATrailerIsCheckedBeforeItIsRead) {
  const TVerseListArray record = {9, 0, 1, 257, 257, 1, 5, 0, 0, kTokenRecordMark};
  const struct {
    TVerseListArray list;
    bool trailer;
  } cases[] = {
      {TVerseListArray{2, 10, 20} + record, true},
      {{2, 10, 20}, false},                             // a plain verse list
      {{2, 10, 20, 9, 0, 1}, false},                    // cut short
      {TVerseListArray{2, 10, 20, 7} + record, false},  // no whole record
      {TVerseListArray{5, 10, 20} + record, false},     // the count runs into the trailer
      {{-1, 9, 0}, false},
      {{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(DispSrch_HasTrailer(c.list), c.trailer) << c.list.size();
}

TEST(SearchList, RemovingAnEntryKeepsTheTrailerBehindTheEntries) {
  const TVerseListArray list = {3, 10, 20, 30, 9, 0, 1, 257, 257, 1, 5, 0, 0, kTokenRecordMark};
  const struct {
    int32_t index;
    TVerseListArray after;
  } cases[] = {
      {2, {2, 10, 30, 9, 0, 1, 257, 257, 1, 5, 0, 0, kTokenRecordMark}},
      {3, {2, 10, 20, 9, 0, 1, 257, 257, 1, 5, 0, 0, kTokenRecordMark}},
      {0, list},
      {4, list},  // the trailer is no entry
  };
  for (const auto& c : cases) {
    TVerseListArray removed = list;
    DispSrch_VLstClr(removed, c.index);
    EXPECT_EQ(removed, c.after) << c.index;
  }
  TVerseListArray damaged = {9, 10};  // a count past the array
  DispSrch_VLstClr(damaged, 1);
  EXPECT_EQ(damaged, (TVerseListArray{0}));
  TVerseListArray none;
  DispSrch_VLstClr(none, 1);
  EXPECT_TRUE(none.empty());
}

}  // namespace
