// The search dialog's, range dialog's and word wheel's decisions over the
// King James Version: the search and its outcomes (engine failures
// included), ranges by keyword and passage, the range controls' rule, the
// sound-alike words of a missing word and the query with the chosen word.
#include "study/SearchRtns.h"

#include <gtest/gtest.h>

#include "modules/DLLCalls.h"
#include "modules/DLLSrch.h"
#include "tests/study/StudyKjv.h"

namespace {

using SearchKjv = StudyKjv;

// The range fields keep the defaults of TSearchRequest, so a test that wants a narrower search
// sets rangeLow and rangeHigh on the result, as ARangeLimitsTheSearch does.
TSearchRequest Request(const QString& query, bool phrase = false) {
  TSearchRequest request;
  request.noteType = VSN;
  request.notePtr = 0;
  request.query = query;
  request.phrase = phrase;
  return request;
}

TEST_F(SearchKjv, AWordAPhraseAndAStrongsNumberFindTheirVerses) {
  const TSearchOutcome faith = RunSearch(Request(QStringLiteral("faith")));
  ASSERT_EQ(faith.kind, skFound);
  // Element 0 of the list is the number of hits, and the verses start at index 1, so 231 is a
  // count and not a verse number.
  EXPECT_EQ(faith.list[0], 231);
  EXPECT_EQ(faith.list[1], ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Deut 32:20")))
      << "the first of them";

  const TSearchOutcome phrase = RunSearch(Request(QStringLiteral("in the beginning"), true));
  ASSERT_EQ(phrase.kind, skFound);
  EXPECT_EQ(phrase.list[1], 1) << "Genesis 1:1";

  // Digits alone are looked up as a Strong's number; the query needs no mark in front of them.
  const TSearchOutcome strongs = RunSearch(Request(QStringLiteral("26")));
  ASSERT_EQ(strongs.kind, skFound) << "agape, in the New Testament only";
  EXPECT_GE(strongs.list[1], kMatthew1v1);
}

// The range comes from the keyword parser and goes into the request as two absolute verse numbers,
// the same numbering the hit list uses. That is why hits can be compared directly with
// kMatthew1v1.
TEST_F(SearchKjv, ARangeLimitsTheSearch) {
  const std::optional<TSearchRange> nt = ParseSearchRange(0, QStringLiteral("New"));
  ASSERT_TRUE(nt);
  TSearchRequest request = Request(QStringLiteral("faith & love"));
  request.rangeLow = nt->low;
  request.rangeHigh = nt->high;
  const TSearchOutcome outcome = RunSearch(request);
  ASSERT_EQ(outcome.kind, skFound);
  const int32_t n = outcome.list[0];
  ASSERT_GT(n, 10);
  for (int32_t i = 1; i <= n; ++i) ASSERT_GE(outcome.list[static_cast<size_t>(i)], kMatthew1v1);
  // The same query over the whole Bible must give the same count. A range that cut off New
  // Testament hits as well would give a smaller n and still pass the loop above.
  EXPECT_EQ(RunSearch(Request(QStringLiteral("faith & love"))).list[0], n)
      << "faith is not in the Old Testament with love";
}

TEST_F(SearchKjv, AMissNoHitAndAnEngineFailureAreToldApart) {
  const TSearchOutcome miss = RunSearch(Request(QStringLiteral("fiath")));
  EXPECT_EQ(miss.kind, skUnresolved);
  EXPECT_EQ(miss.word, QStringLiteral("fiath"));

  // Both words are known, so this is a search that ran and found no common verse. An unknown word
  // ends as skUnresolved instead and hands the word back for the word wheel.
  const TSearchOutcome none = RunSearch(Request(QStringLiteral("faith & firmament")));
  EXPECT_EQ(none.kind, skNoHit);

  // The search source is shared by the whole test program, so it is put back right after the one
  // search that must do without it, before the outcome is checked.
  TSearchSource* source = SearchSource();
  InstallSearchSource(nullptr);
  const TSearchOutcome failed = RunSearch(Request(QStringLiteral("faith")));
  InstallSearchSource(source);
  EXPECT_EQ(failed.kind, skFailure);
  EXPECT_EQ(failed.failure, QStringLiteral("Search Failure"));
}

TEST_F(SearchKjv, RangesByKeywordAndPassage) {
  // Both ends of a range belong to it: Old stops at kMatthew1v1 - 1, and John 3:16-18 is three
  // verses, so high is low + 2. Empty text means the whole Bible, just like the keyword.
  const struct {
    const char* text;
    int32_t low;
    int32_t high;
    const char* shown;
  } cases[] = {
      {"", 1, kLastVerse, "Ge 1:1 - Re 22:21"},
      {"Bible", 1, kLastVerse, "Ge 1:1 - Re 22:21"},
      {"Old", 1, kMatthew1v1 - 1, "Ge 1:1 - Mal 4:6"},
      {"New", kMatthew1v1, kLastVerse, "Mt 1:1 - Re 22:21"},
      {"John 3:16-18", kJohn3v16, kJohn3v16 + 2, "Joh 3:16 - Joh 3:18"},
  };
  for (const auto& c : cases) {
    const std::optional<TSearchRange> range = ParseSearchRange(0, QString::fromUtf8(c.text));
    ASSERT_TRUE(range) << c.text;
    EXPECT_EQ(range->low, c.low) << c.text;
    EXPECT_EQ(range->high, c.high) << c.text;
    EXPECT_EQ(range->text, QString::fromUtf8(c.shown)) << c.text;
  }
  // Text that is neither keyword nor passage gives no range at all, which keeps it apart from
  // empty text.
  EXPECT_FALSE(ParseSearchRange(0, QStringLiteral("Nowhere 9")));
}

TEST_F(SearchKjv, TheRangeDialogsBoundsTextAndShortcuts) {
  // The dialog's bounds differ from ParseSearchRange here: empty or unreadable text puts both ends
  // on verse 1 instead of giving the whole Bible or no result.
  EXPECT_EQ(RangeDialogBounds(0, QString()), std::make_pair(1, 1));
  EXPECT_EQ(RangeDialogBounds(0, QStringLiteral("rubbish")), std::make_pair(1, 1));
  EXPECT_EQ(RangeDialogBounds(0, QStringLiteral("John 3:16-18")), std::make_pair(kJohn3v16, kJohn3v16 + 2));
  EXPECT_EQ(RangeShortcutBounds(0, rsWholeBible), std::make_pair(1, kLastVerse));
  EXPECT_EQ(RangeShortcutBounds(0, rsOldTestament), std::make_pair(1, kMatthew1v1 - 1));
  EXPECT_EQ(RangeShortcutBounds(0, rsNewTestament), std::make_pair(kMatthew1v1, kLastVerse));
  EXPECT_EQ(RangeDialogText(QStringLiteral("Mt"), QStringLiteral("5"), QStringLiteral("1"),
                            QStringLiteral("Mt"), QStringLiteral("7"), QStringLiteral("29")),
            QStringLiteral("Mt 5:1 - Mt 7:29"));
  const TRangeDialogBible standard = RangeDialogBible(0);
  EXPECT_EQ(standard.bible, DefaultVersion);
  EXPECT_TRUE(standard.shortcuts);
}

TEST_F(SearchKjv, TheWordWheelOffersSoundAlikeWords) {
  const TWheelOffer offer = SoundAlikeWords(VSN, 0, QStringLiteral("fiath"));
  EXPECT_TRUE(offer.words.contains(QStringLiteral("faith"), Qt::CaseInsensitive))
      << offer.words.join(' ').toStdString();
  for (const QString& word : offer.words) EXPECT_TRUE(word.startsWith(QLatin1Char('f'), Qt::CaseInsensitive));

  // A word with a wildcard gets no suggestions, and the pattern stays in the edit box as typed.
  const TWheelOffer wild = SoundAlikeWords(VSN, 0, QStringLiteral("*ith"));
  EXPECT_TRUE(wild.words.isEmpty());
  EXPECT_EQ(wild.editText, QStringLiteral("*ith"));

  // When nothing sounds alike, the edit text shrinks to the first letter, here from qxqxqx to q.
  const TWheelOffer none = SoundAlikeWords(VSN, 0, QStringLiteral("qxqxqx"));
  EXPECT_TRUE(none.words.isEmpty());
  EXPECT_EQ(none.editText, QStringLiteral("q"));
}

// The missing word is matched whole and with its case, so Fiath and fiathful give no result. In
// the third case only the first fiath changes, and the new word gains a second space in front;
// spaces at the ends of the query are dropped, as the second case shows.
TEST(SearchRtns, TheChosenWordReplacesTheFirstOccurrenceOfTheMissingOne) {
  const struct {
    const char* query;
    const char* word;
    std::optional<QString> result;
  } cases[] = {
      {"fiath", "fiath", QStringLiteral("faith")},
      {" fiath & love ", "fiath", QStringLiteral("faith & love")},
      {"love & fiath | fiath", "fiath", QStringLiteral("love &  faith | fiath")},
      {"love & Fiath", "fiath", std::nullopt},
      {"love & fiathful", "fiath", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        ReplaceUnresolvedWord(QString::fromUtf8(c.query), QString::fromUtf8(c.word), QStringLiteral("faith")),
        c.result)
        << c.query;
  }
}

// Notes, cross references and themes go along with a Bible, and the Apocrypha with a non-standard
// Bible. One module from outside the family, or of undefined kind, is enough to rule the range
// out; an empty selection does not.
TEST(SearchRtns, TheRangeAppliesToModulesOfOneVersificationFamily) {
  const struct {
    std::vector<uint8_t> codes;
    bool applies;
  } cases[] = {
      {{}, true},
      {{mcBible}, true},
      {{mcBible, mcNotes, mcXrefs, mcThemes}, true},
      {{mcApocrypha, mcNonStdBible}, true},
      {{mcBible, mcApocrypha}, false},
      {{mcBible, mcKoran}, false},
      {{mcBible, mcUndefined}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchRangeApplies(c.codes), c.applies) << c.codes.size();
}

// The word must consist of capitals and stand by itself, with a space or a tilde before it: Na
// fails on its small letter and NA27 on its digits.
TEST(SearchRtns, AGreekQueryWithACapitalsWordShowsTheFootnotes) {
  EXPECT_TRUE(QueryNeedsGreekFootnotes(QStringLiteral("logos & NA")));
  EXPECT_TRUE(QueryNeedsGreekFootnotes(QStringLiteral("logos~NA")));
  EXPECT_FALSE(QueryNeedsGreekFootnotes(QStringLiteral("logos Na")));
  EXPECT_FALSE(QueryNeedsGreekFootnotes(QStringLiteral("NA27")));
  EXPECT_FALSE(QueryNeedsGreekFootnotes(QString()));
  EXPECT_EQ(ConvertToUnicode(QStringLiteral("faith & love")), QStringLiteral("faith & love"));
  // The backslash marks around Greek and Hebrew words must be gone after the conversion, while the
  // plain query above comes back unchanged.
  EXPECT_FALSE(ConvertToUnicode(QStringLiteral("\\~logos\\~ & \\^dabar\\^")).contains(QLatin1Char('\\')));
}

}  // namespace
