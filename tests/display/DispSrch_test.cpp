// The search results window over the bundled King James Version: the hits
// of a search marked in its verses, its caption, and an entry removed with
// the trailer following the entries.
#include "display/DispSrch.h"

#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "platform/Boxes.h"
#include "tests/display/VerseListFixture.h"

namespace {

class SearchWindowKjv : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    InstallMdiLink(&main);
  }
  void TearDown() override {
    TextWindowKjv::TearDown();
    InstallMdiLink(nullptr);
  }

  TVerseListArray Search(const QString& query) {
    TVerseListArray list;
    EXPECT_EQ(SearchWd(VSN, 0, 0, query, list), srFound);
    main.FSearchText = query;
    return list;
  }

  // The tokens of the control that are drawn as hits.
  static QStringList HitTokens(const TRichBox& box) {
    QStringList hits;
    for (int i = 0; i < static_cast<int>(box.Tokens().size()); ++i) {
      if (box.Fonts()[static_cast<size_t>(box.Tokens()[static_cast<size_t>(i)].font)].colour !=
          box.FontColour())
        hits << box.TokenText(i);
    }
    return hits;
  }

  TMdiLink main;  // the engine's start installed the search's source
};

TEST_F(SearchWindowKjv, ASearchWindowShowsItsHitsMarked) {
  const TVerseListArray list = Search(QStringLiteral("firmament"));
  ASSERT_GT(list[0], 5);
  TMdiChild* window = Open(ctSCH, -1, list);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);
  EXPECT_EQ(window->SrchIndexPtr, 1);
  EXPECT_EQ(window->NoteNmbr, list[1]);
  EXPECT_EQ(window->SearchPtr, list[0] + 1) << "every entry was tested";
  EXPECT_TRUE(window->MWPBox->IsRichBoxFullyLoaded()) << "the whole list fits";
  EXPECT_TRUE(window->ChildCaption.contains(QStringLiteral("(1/%1) <firmament>").arg(list[0])))
      << window->ChildCaption.toStdString();

  // Genesis 1:6 has the word once, 1:7 three times.
  EXPECT_TRUE(Paragraph(*window, 1).contains(QStringLiteral("Ge 1:6")))
      << Paragraph(*window, 1).toStdString();
  const QStringList hits = HitTokens(*window->MWPBox);
  EXPECT_GE(hits.count(QStringLiteral("firmament")), list[0]) << hits.join(QLatin1Char('|')).toStdString();
  for (const QString& hit : hits) {
    EXPECT_TRUE(hit.startsWith(QStringLiteral("firmament")) || hit.contains(QStringLiteral(":")))
        << hit.toStdString();
  }
  const QImage image = window->MWPBox->RenderToImage();
  EXPECT_TRUE(
      image.save(TestSupport::OutputDir(QStringLiteral("display")) + QStringLiteral("/SearchFirmament.png")));
}

TEST_F(SearchWindowKjv, DeletingTheLastEntryKeepsTheTrailerAfterTheEntries) {
  TVerseListArray found = Search(QStringLiteral("firmament"));
  const int32_t n = found[0];
  // The first three hits with the search's trailer.
  TVerseListArray list = {3, found[1], found[2], found[3]};
  list.insert(list.end(), found.begin() + n + 1, found.end());
  TMdiChild* window = Open(ctSCH, -1, list);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);
  // A click on the last entry makes it current.
  TRichBox& box = *window->MWPBox;
  const TCaretPosition caret = box.SelStartToCaret(box.TextLength() - 2);
  box.HookMouseDown(QStringLiteral("test"), mbLeft, 0, caret);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, caret);
  ASSERT_EQ(window->CurrentVerse(), found[3]);

  uint16_t key = vkDelete;
  SrchXref_FormKeyDown(*window, key, 0);
  EXPECT_EQ(VerseListCount(*window), 2);
  EXPECT_EQ(window->SrchIndexPtr, 2);
  EXPECT_EQ(window->NoteNmbr, found[2]);
  const TVerseListArray trailer(found.begin() + n + 1, found.end());
  EXPECT_EQ(TVerseListArray(window->VerseList.begin() + 3, window->VerseList.end()), trailer);
  EXPECT_EQ(CurrentVerseList, (TVerseListArray{2, found[1], found[2]}));
  EXPECT_EQ(HitTokens(*window->MWPBox).count(QStringLiteral("firmament")), 1 + 3)
      << "the hits are still marked from the moved trailer";
}

// With the whole list on the screen the caret says which entry is current:
// after a removal it stands on the entry the caption names, so a second
// Delete removes that one and not the first.
TEST_F(SearchWindowKjv, AfterARemovalTheCaretIsOnTheEntryNowCurrent) {
  TVerseListArray found = Search(QStringLiteral("firmament"));
  const int32_t n = found[0];
  TVerseListArray list = {4, found[1], found[2], found[3], found[4]};
  list.insert(list.end(), found.begin() + n + 1, found.end());
  TMdiChild* window = Open(ctSCH, -1, list);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);
  TRichBox& box = *window->MWPBox;
  ASSERT_TRUE(box.IsRichBoxFullyLoaded());
  const TCaretPosition caret =
      box.SelStartToCaret(box.LineTextToSelStart(box.ExternalParagraphNoToLineControlPtr(2)) + 2);
  box.HookMouseDown(QStringLiteral("test"), mbLeft, 0, caret);
  box.HookMouseUp(QStringLiteral("test"), mbLeft, 0, caret);
  ASSERT_EQ(window->CurrentVerse(), found[2]);

  uint16_t key = vkDelete;
  SrchXref_FormKeyDown(*window, key, 0);
  EXPECT_EQ(window->NoteNmbr, found[3]);
  EXPECT_EQ(window->CurrentVerse(), found[3]);
  key = vkDelete;
  SrchXref_FormKeyDown(*window, key, 0);
  EXPECT_EQ(CurrentVerseList, (TVerseListArray{2, found[1], found[4]}));
  EXPECT_EQ(window->CurrentVerse(), found[4]);
}

TEST_F(SearchWindowKjv, AListWithoutADisplayedHitClosesItsWindow) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam scope(&boxes);
  const TVerseListArray found = Search(QStringLiteral("firmament"));
  // Genesis 1:1 and 1:2 with the search's trailer: neither shows the word.
  TVerseListArray list = {2, 1, 2};
  list.insert(list.end(), found.begin() + found[0] + 1, found.end());
  TMdiChild* window = Make(ctSCH);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Fill(window, -1, list));
  EXPECT_EQ(VerseListCount(*window), 0);
  EXPECT_EQ(boxes.shown.size(), 1u) << "verses not found";
  main.FMultiDataBaseSearch = true;  // a search over several modules says nothing
  EXPECT_FALSE(Fill(Make(ctSCH), -1, list));
  EXPECT_EQ(boxes.shown.size(), 1u);
  // A list without a trailer shows its verses as they are.
  TMdiChild* plain = Make(ctSCH);
  ASSERT_TRUE(Fill(plain, -1, {2, 1, 2}));
  EXPECT_EQ(VerseListCount(*plain), 2);
  EXPECT_TRUE(Paragraph(*plain, 2).contains(QStringLiteral("without form, and void")));
  // An empty list with no history to go back to closes its window too.
  EXPECT_FALSE(Fill(Make(ctSCH), -1, {0}));
}

}  // namespace
