// Word and phrase search on a small module held in memory (SearchModel), with
// the query results checked against tables and, for the operators, against
// plain set arithmetic over the verses.
#include "modules/DLLSrch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/IoLib.h"
#include "modules/DLLData.h"
#include "modules/DLLVrsn.h"
#include "tests/core/ErrorCapture.h"
#include "tests/modules/SearchModel.h"

namespace {

using TestSupport::ScopedSearchModel;
using TestSupport::SearchModel;

// Verses of Genesis 1 and Matthew 1 (23146 is Matthew 1:1) with their words.
std::map<int32_t, QString> Fixture() {
  return {
      {1, "In the beginning God <430> created <1254> the heaven and the earth ."},
      {2, "And the earth was without form , and void ; and darkness was upon the face of the deep ."},
      {3, "And God <430> said , Let there be light : and there was light ."},
      {4, "And God saw the light , that it was good : and God divided the light from the darkness ."},
      {5, "I love the LORD and hate evil ."},
      {6, "They loved darkness rather than light ."},
      {7, "a lovely thing , a lover of goodness ."},
      {8, "live in kindness ."},
      {9, "hate <25> the evil ."},
      {10, "the beginning of the gospel of love"},
      {11, "beginning in the end"},
      {12, "the earth { a note on love } was still ."},
      {13, "my lord the king , the Lord of lords ."},
      {23146, "The book of the generation of Jesus Christ ."},
      {23147, "God so loved <25> the world ."},
      {23148, "love <25> your neighbour ."},
  };
}

std::vector<int32_t> Verses(const TVerseListArray& list) {
  if (list.empty()) return {};
  return std::vector<int32_t>(list.begin() + 1, list.begin() + 1 + list[0]);
}

class Search : public ::testing::Test {
 protected:
  std::vector<int32_t> Run(const QString& query, bool phrase = false) {
    TVerseListArray list{0};
    const int32_t result = DoSearch(query, list, phrase);
    EXPECT_EQ(result, srFound) << query.toStdString() << " failed at " << Parserr().toStdString();
    return Verses(list);
  }

  SearchModel model{Fixture()};
  ScopedSearchModel scoped{model};
};

}  // namespace

TEST_F(Search, WordsWildcardsAndOperators) {
  struct Case {
    const char* query;
    std::vector<int32_t> verses;
  };
  const Case cases[] = {
      {"love", {5, 10, 12, 23148}},
      // A word typed in capitals is found where it stands in capitals.
      {"LOVE", {}},
      {"lord", {5, 13}},
      {"LORD", {5}},
      {"LORD*", {5}},
      {"LOR?", {5}},
      {"LORD hate", {5}},
      {"LORD | king", {5, 13}},
      {"hate", {5, 9}},
      {"love & hate", {5}},
      {"love | hate", {5, 9, 10, 12, 23148}},
      {"love ~ hate", {10, 12, 23148}},
      {"love ~hate", {10, 12, 23148}},
      {"love @2 hate", {5, 9, 10}},
      {"darkness @1 light", {2, 3, 4, 6}},
      {"darkness @ light", {2, 3, 4, 6}},
      {"light & darkness | hate", {4, 5, 6, 9}},
      {"hate | light & darkness", {4, 6}},
      {"God light", {3, 4}},
      {"God created", {1}},
      {"lov*", {5, 6, 7, 10, 12, 23147, 23148}},
      {"*ness", {2, 4, 6, 7, 8}},
      {"*ood*", {4, 7}},
      {"l?ve", {5, 8, 10, 12, 23148}},
      {"?ove*", {5, 6, 7, 10, 12, 23147, 23148}},
      {"hate & light | love", {5, 10, 12, 23148}},
      {"0430", {1, 3}},
      {"25", {23147, 23148}},
      {"025", {9}},
      {"25 love", {23148}},
      {"2 love", {}},  // a number that occurs nowhere
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(QString::fromUtf8(c.query)), c.verses) << c.query;
  }
}

TEST_F(Search, PhrasesKeepTheirOrder) {
  struct Case {
    const char* query;
    std::vector<int32_t> verses;
  };
  const Case cases[] = {
      {"in the beginning", {1}},
      {"the beginning", {1, 10}},
      {"light that it was good", {4}},  // over the comma
      {"beginning ... love", {10}},
      {"beginning\u2026created", {1}},  // over the Strong's numbers too
      {"love...neighbour", {23148}},
      // The words after a gap stand together further on, not at the first
      // place their first word stands.
      {"earth ... the deep", {2}},
      {"saw ... the light from", {4}},
      {"God * the", {1, 4}},
      {"love", {5, 10, 12, 23148}},  // one word: a word search
      {"was light", {3}},
      {"earth was", {2, 12}},  // verse 12 over its hidden footnote
      {"in the beginning | hate evil", {1, 5}},
      {"the earth & darkness", {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(QString::fromUtf8(c.query), true), c.verses) << c.query;
  // The same words as a word search find every verse holding them.
  EXPECT_EQ(Run(QStringLiteral("in the beginning")), (std::vector<int32_t>{1, 11}));
}

TEST_F(Search, NegativeSearchesStartFromTheRange) {
  SearchState.rangeLow = 1;
  SearchState.rangeHigh = 12;
  EXPECT_EQ(Run(QStringLiteral("~ love")), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 11}));
  EXPECT_EQ(Run(QStringLiteral("~ love | hate")), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));

  // The whole Bible: every verse less the four with the word.
  SearchState.rangeHigh = INT32_MAX;
  EXPECT_EQ(Run(QStringLiteral("~ love")).size(), 31098u);
  EXPECT_EQ(Run(QStringLiteral("~ love & hate")), (std::vector<int32_t>{9}));
  EXPECT_EQ(Run(QStringLiteral("~ love | hate")).size(), 31099u);
  EXPECT_TRUE(IsNegativeSearch(QStringLiteral("~love")));
  EXPECT_FALSE(IsNegativeSearch(QStringLiteral("love ~ hate")));

  // On the user's verse list instead of the range.
  SearchInUserVerseList = true;
  UserVerseList = {4, 10, 5, 9, 10};  // the count, then the verses
  EXPECT_EQ(Run(QStringLiteral("~ love")), (std::vector<int32_t>{9}));
  EXPECT_EQ(Run(QStringLiteral("hate | light")), (std::vector<int32_t>{5, 9}));
  SearchInUserVerseList = false;
  UserVerseList = EmptyVerseList();

  SearchState.rangeLow = 3;
  SearchState.rangeHigh = 9;
  EXPECT_EQ(Run(QStringLiteral("love | hate")), (std::vector<int32_t>{5, 9}));
}

TEST_F(Search, StrongsSearchesShowTheNumbers) {
  TVerseListArray list;
  ASSERT_EQ(DoSearch(QStringLiteral("0430"), list, false), srFound);
  EXPECT_EQ(model.DisplayFlags() & dfStrongs, 0);  // the flags are as before the search
  const int32_t n = list[0];
  EXPECT_EQ(list[static_cast<size_t>(n) + 2] & 2, 2);  // trailer: Strong's numbers searched
  ASSERT_EQ(VerseHit(VSN, 0, 1, 0, list), 0);
  EXPECT_EQ(model.DisplayFlags() & dfStrongs, 0);
  SrchLoad(list, true);
  EXPECT_EQ(model.DisplayFlags() & dfStrongs, dfStrongs);
}

TEST_F(Search, ResultCodesNameTheFailingWord) {
  TVerseListArray list{1, 77};
  EXPECT_EQ(DoSearch(QStringLiteral("love & zebra"), list, false), srWordNotFound);
  EXPECT_EQ(Parserr(), QStringLiteral("zebra"));
  EXPECT_EQ(list, (TVerseListArray{1, 77}));  // left unchanged
  EXPECT_EQ(DoSearch(QStringLiteral("lo?x"), list, false), srWordNotFound);
  EXPECT_EQ(DoSearch(QStringLiteral("*qqq"), list, false), srWordNotFound);

  InstallSearchSource(nullptr);
  EXPECT_EQ(DoSearch(QStringLiteral("love"), list, false), srSearchFailure);
  InstallSearchSource(&model);
}

TEST(SearchLimits, DamagedListsAreNotLoaded) {
  SearchModel::Options options;
  options.damagedWords = QStringList{QStringLiteral("Hate")};
  options.claimedLengths[QStringLiteral("Light")] = 200000;
  SearchModel model(Fixture(), options);
  ScopedSearchModel scoped(model);
  TVerseListArray list{0};
  EXPECT_EQ(DoSearch(QStringLiteral("love | hate"), list, false), srListNotLoaded);
  EXPECT_EQ(DoSearch(QStringLiteral("light"), list, false), srListNotLoaded);
  EXPECT_EQ(DoSearch(QStringLiteral("love"), list, false), srFound);
}

TEST(SearchLimits, TooManyTokenRecords) {
  // Every word of the query takes a record of its own.
  std::map<int32_t, QString> verses;
  for (int32_t i = 0; i < 4000; ++i) {
    const QString stem = QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'));
    verses[2 * i + 1] = stem + QLatin1Char('x');
    verses[2 * i + 2] = stem + QLatin1Char('y');
  }
  SearchModel model(verses);
  ScopedSearchModel scoped(model);
  TVerseListArray list{0};
  QStringList words;
  for (int i = 0; i < 4000; ++i) words << QStringLiteral("k0001x");
  EXPECT_EQ(DoSearch(words.join(QLatin1Char(' ')), list, false), srTooManyTerms);
  // A wildcard's neighbouring matches share one record.
  ASSERT_EQ(DoSearch(QStringLiteral("k00*"), list, false), srFound);
  EXPECT_EQ(list[0], 200);
  EXPECT_EQ(list[201], 9);
}

TEST_F(Search, StopWordsAreFoundThroughTheText) {
  SearchModel::Options options;
  options.stopWordVerses = 3;  // "the" and "and" keep no verse list
  SearchModel stopped(Fixture(), options);
  ScopedSearchModel scope(stopped);
  const std::vector<int32_t> the = {1, 2, 4, 5, 9, 10, 11, 12, 13, 23146, 23147};
  struct Case {
    const char* query;
    bool phrase;
    std::vector<int32_t> verses;
  };
  const Case cases[] = {
      {"in the beginning", true, {1}},
      {"the", false, the},
      {"the evil", false, {5, 9}},
      {"evil & the", false, {5, 9}},
      {"light ~ the", false, {3, 6}},
      {"the | neighbour", false, {1, 2, 4, 5, 9, 10, 11, 12, 13, 23146, 23147, 23148}},
      {"hate @1 and", false, {4, 5}},
      {"th*", false, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 23146, 23147}},
      {"and the", true, {1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(QString::fromUtf8(c.query), c.phrase), c.verses) << c.query;
  // Every verse of the range without the word.
  TVerseListArray list{0};
  ASSERT_EQ(DoSearch(QStringLiteral("~ the"), list, false), srFound);
  EXPECT_EQ(list[0], 31102 - static_cast<int32_t>(the.size()));
}

TEST_F(Search, HiddenFootnotesAreCheckedAgainstTheText) {
  SearchModel::Options options;
  options.footnotes = true;
  SearchModel noted(Fixture(), options);
  ScopedSearchModel scope(noted);
  // Verse 12 has "love" only in its footnote: dropped once the group is
  // checked (an operator), kept by a bare word that the results window checks.
  EXPECT_EQ(Run(QStringLiteral("love | hate")), (std::vector<int32_t>{5, 9, 10, 23148}));
  TVerseListArray list;
  ASSERT_EQ(DoSearch(QStringLiteral("love"), list, false), srFound);
  EXPECT_EQ(Verses(list), (std::vector<int32_t>{5, 10, 12, 23148}));
  EXPECT_EQ(VerseHit(VSN, 0, 12, 0, list), 2);
  EXPECT_EQ(VerseHit(VSN, 0, 12, dfFootnotes, list), 0);
}

TEST_F(Search, AResultSaysWhenItsVersesWereReadAlready) {
  SearchModel::Options options;
  options.footnotes = true;
  options.stopWordVerses = 3;  // "the" and "and" keep no verse list
  SearchModel noted(Fixture(), options);
  ScopedSearchModel scope(noted);
  struct Case {
    const char* query;
    bool checked;  // with display flags 0
  };
  const Case cases[] = {
      {"note", false},        // from the index alone: its only verse has it in a footnote
      {"LORD", true},         // a word in capitals is read in every verse
      {"the", true},          // so is a word without a verse list
      {"note | hate", true},  // an operator has every group checked
      {"the | neighbour", true},
      {"25 & love", false},  // read without the Strong's numbers a window shows
      {"~ hate", false},
  };
  for (const Case& c : cases) {
    TVerseListArray list;
    ASSERT_EQ(DoSearch(QString::fromUtf8(c.query), list, false), srFound) << c.query;
    ASSERT_GT(list[0], 0) << c.query;
    EXPECT_EQ(HitsChecked(list, 0), c.checked) << c.query;
    EXPECT_FALSE(HitsChecked(list, dfFootnotes)) << c.query << ": read with the footnotes hidden";
    // Whatever a result claims, a window's own test agrees with it.
    for (const uint8_t flags : {uint8_t{0}, uint8_t{dfFootnotes}}) {
      if (!HitsChecked(list, flags)) continue;
      for (int32_t i = 1; i <= list[0]; ++i)
        EXPECT_EQ(VerseHit(VSN, 0, list[static_cast<size_t>(i)], flags, list), 0)
            << c.query << " " << list[i];
    }
  }
}

TEST_F(Search, VerseHitMarksTheHits) {
  TVerseListArray list;
  ASSERT_EQ(DoSearch(QStringLiteral("in the beginning"), list, true), srFound);
  ASSERT_EQ(VerseHit(VSN, 0, 1, 0, list), 0);
  // Verse 1: capital code, In, the, beginning, God, created, ...
  const std::vector<bool> marked = {MarkTst(1), MarkTst(2), MarkTst(3), MarkTst(4), MarkTst(5)};
  EXPECT_EQ(marked, (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(VerseHit(VSN, 0, 11, 0, list), 2);
  EXPECT_EQ(VerseHit(VSN, 0, 0, 0, list), 1);

  ASSERT_EQ(DoSearch(QStringLiteral("light"), list, false), srFound);
  ASSERT_EQ(VerseHit(VSN, 0, 4, 0, list), 0);
  EXPECT_EQ(CheckTxt(), 2);  // "light" twice in verse 4

  // A verse of the second group of "(hate & light) | love" still shows a hit.
  ASSERT_EQ(DoSearch(QStringLiteral("hate & light | love"), list, false), srFound);
  EXPECT_EQ(VerseHit(VSN, 0, 10, 0, list), 0);

  // A negative search remembers its "~" in the trailer.
  ASSERT_EQ(DoSearch(QStringLiteral("~ love"), list, false), srFound);
  EXPECT_EQ(VerseHit(VSN, 0, 1, 0, list), 0);
}

TEST_F(Search, TrailerLayout) {
  TVerseListArray list;
  ASSERT_EQ(DoSearch(QStringLiteral("love & hate"), list, false), srFound);
  ASSERT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 5);
  ASSERT_EQ(list.size(), 1u + 1 + 2 + 16);
  EXPECT_EQ(list[2], 17);  // 8 x 2 records + 1
  EXPECT_EQ(list[3], 0);   // a word search without Strong's numbers
  // The records as they lie at the top of the area: the later one first.
  const int32_t* hate = &list[4];
  const int32_t* love = &list[12];
  EXPECT_EQ(love[0], 31094 - 8);  // the link to the next record
  EXPECT_EQ(hate[0], 0);
  EXPECT_EQ(love[1], model.TokenOf(QStringLiteral("Love")));
  EXPECT_EQ(love[2], love[1]);
  EXPECT_EQ(love[3], 1);     // query position of the first word
  EXPECT_EQ(hate[3], 1026);  // after an operator
  EXPECT_EQ(love[7], kTokenRecordMark);
  EXPECT_EQ(hate[7], kTokenRecordMark);

  ASSERT_EQ(DoSearch(QStringLiteral("in the beginning"), list, true), srFound);
  // The phrase flag, and every verse read (a phrase's order is checked in
  // the text) with display flags 0.
  EXPECT_EQ(list[static_cast<size_t>(list[0]) + 2], 1 + 8);
  ASSERT_EQ(DoSearch(QStringLiteral("lov*"), list, false), srFound);
  // love, loved, lovely, lover are neighbours in the word list: one record.
  EXPECT_EQ(list[static_cast<size_t>(list[0]) + 1], 9);
}

TEST_F(Search, OlderTrailersAreConverted) {
  TVerseListArray list;
  ASSERT_EQ(DoSearch(QStringLiteral("hate"), list, false), srFound);
  const size_t r = static_cast<size_t>(list[0]) + 3;  // the one record
  const int32_t token = list[r + 1];
  // The older layout: tokens in the low 16 bits, no layout mark.
  list[r + 1] = token | 0x70000;
  list[r + 2] = token | 0x70000;
  list[r + 5] = 0x00030010;  // offset low part
  list[r + 6] = 0x00020000;  // offset high part in the high half
  list[r + 7] = 44;          // length
  SrchLoad(list, false);
  const int32_t* record = &SearchListArea[31094];
  EXPECT_EQ(record[2], token);
  EXPECT_EQ(record[3], token);
  EXPECT_EQ(record[6], 2 + 0x10);
  EXPECT_EQ(record[7], 44);
  EXPECT_EQ(record[8], kTokenRecordMark);
  EXPECT_EQ(VerseHit(VSN, 0, 9, 0, list), 0);
}

TEST_F(Search, DamagedTrailersAreRefused) {
  ErrorCapture capture;
  TVerseListArray good;
  ASSERT_EQ(DoSearch(QStringLiteral("love & hate"), good, false), srFound);
  const size_t t = static_cast<size_t>(good[0]) + 1;
  std::vector<TVerseListArray> bad;
  bad.push_back({1, 5});                              // no trailer
  bad.push_back(good), bad.back()[t] = 16;            // not 8 x n + 1
  bad.push_back(good), bad.back()[t] = 8 * 5000 + 1;  // more records than stored
  bad.push_back(good), bad.back()[t] = 8 * 3900 + 1;  // more than the area holds
  bad.back().resize(t + 2 + 8 * 3900);
  bad.push_back(good), bad.back()[t + 2 + 8] = 12345;  // a link outside the records
  bad.push_back(good), bad.back()[t + 2 + 8] = 31094;  // a link back to itself
  bad.push_back(good), bad.back()[0] = 1000;           // a count past the list
  for (const TVerseListArray& list : bad) {
    EXPECT_THROW(SrchLoad(list, false), SystemError);
  }
  EXPECT_NO_THROW(SrchLoad(good, false));
}

TEST_F(Search, WordListLookUps) {
  bool exact = false;
  const int32_t love = Find(QStringLiteral("Love"), exact);
  EXPECT_TRUE(exact);
  EXPECT_EQ(love, model.TokenOf(QStringLiteral("Love")));
  const int32_t near = Find(QStringLiteral("Lovea"), exact);
  EXPECT_FALSE(exact);
  EXPECT_TRUE(near == love || near == love + 1);
  // Past the last word: its token, and nothing read past the list.
  EXPECT_EQ(Find(QStringLiteral("Zzz"), exact), 257 + model.WordCount());
  EXPECT_FALSE(exact);
  EXPECT_EQ(Find(QString(), exact), 257);

  EXPECT_GE(HotList(QStringLiteral("The")), 5);
  EXPECT_EQ(HotList(QStringLiteral(" +,")), 5);
  EXPECT_EQ(HotList(QStringLiteral("Love")), -1);

  const std::pair<const char*, const char*> folds[] = {
      {"LOVE", "Love"}, {"love", "Love"}, {"lORD", "Lord"}, {"", ""}};
  for (const auto& [word, folded] : folds)
    EXPECT_EQ(FixWord(QString::fromUtf8(word)), QString::fromUtf8(folded));
  EXPECT_EQ(FixWord(QStringLiteral("LORDS")), QStringLiteral("Lords"));
  // Older modules keep the divine names as words of their own.
  model.MutableHeader().SetStdByte(VersionFormat::kWordCaseFlag, 0);
  EXPECT_EQ(FixWord(QStringLiteral("LORDS")), QStringLiteral("LORDS"));
  EXPECT_EQ(FixWord(QStringLiteral("GOD")), QStringLiteral("GOD"));
  EXPECT_EQ(FixWord(QStringLiteral("GODLY")), QStringLiteral("GODLY"));
  EXPECT_EQ(FixWord(QStringLiteral("LOVE")), QStringLiteral("Love"));
  model.MutableHeader().SetStdByte(VersionFormat::kCaseSensitive, 1);
  EXPECT_EQ(FixWord(QStringLiteral("lOVE")), QStringLiteral("lOVE"));

  const std::tuple<const char*, const char*, bool> wild[] = {
      {"L!ve", "Love", true}, {"L!ve", "Lover", false}, {"Lov", "Lov", true},
      {"!", "", false},       {"Love", "Live", false},  {"", "", true}};
  for (const auto& [pattern, word, equal] : wild) {
    EXPECT_EQ(WildCompare(QString::fromUtf8(pattern), QString::fromUtf8(word)) == 0, equal)
        << pattern << word;
  }
}

TEST_F(Search, SoundAlikeWords) {
  QString word = QStringLiteral("love");
  QStringList found;
  int32_t result = WordSX(VSN, 0, word, true);
  while (result == 0) {
    found << word;
    result = WordSX(VSN, 0, word, false);
  }
  EXPECT_EQ(found, QStringList({QStringLiteral("Live"), QStringLiteral("Love")}));
  EXPECT_EQ(result, 2);  // the next word has another first letter
  word = QStringLiteral("your");
  EXPECT_EQ(WordSX(VSN, 0, word, true), 0);
  EXPECT_EQ(word, QStringLiteral("Your"));
  EXPECT_EQ(WordSX(VSN, 0, word, false), 1);  // the end of the list
}

// The sound code reads ASCII letters only; Hebrew and Greek words are
// compared by the sounds of their letters, not all taken as sounding alike.
TEST(WordWheel, HebrewAndGreekWordsSoundAlikeByTheirLetters) {
  SearchModel model{{
      {1,
       "\u05D0\u05DC\u05D4\u05D9\u05DD \u05D0\u05DC\u05D5\u05D4 \u05D0\u05D1\u05DF \u05D0\u05D3\u05DD "
       "\u05D0\u05DC"},
      {2, "\u03BB\u03CC\u03B3\u03BF\u03C2 \u03BB\u03AD\u03B3\u03C9 \u03BB\u03B1\u03CC\u03C2"},
  }};
  ScopedSearchModel scoped{model};
  const auto soundAlike = [](const QString& typed) {
    QString word = typed;
    QStringList found;
    for (int32_t result = WordSX(VSN, 0, word, true); result == 0; result = WordSX(VSN, 0, word, false))
      found << word;
    return found;
  };
  // The word list holds words with a capital first letter. Elohim typed
  // with the middle form of its last letter; logos without its accent.
  EXPECT_EQ(soundAlike(QStringLiteral("\u05D0\u05DC\u05D4\u05D9\u05DE")),
            QStringList{QStringLiteral("\u05D0\u05DC\u05D4\u05D9\u05DD")});
  EXPECT_EQ(soundAlike(QStringLiteral("\u03BB\u03BF\u03B3\u03BF\u03C2")),
            QStringList{QStringLiteral("\u039B\u03CC\u03B3\u03BF\u03C2")});
}

TEST_F(Search, SearchRangeKeywordsAndPassages) {
  struct Case {
    const char* range;
    bool ok;
    int32_t low, high;
  };
  const Case cases[] = {
      {"", true, 1, 31102},   {"a", true, 1, 31102},      {"o", true, 1, 23145}, {"New", true, 23146, 31102},
      {"Gen 1", true, 1, 31}, {"Genesis", true, 1, 1533}, {"xyz", false, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t low = 0;
    int32_t high = 0;
    EXPECT_EQ(SearchRg(VSN, 0, QString::fromUtf8(c.range), QStringLiteral("All Old New"), low, high), c.ok)
        << c.range;
    if (!c.ok) continue;
    EXPECT_EQ(low, c.low) << c.range;
    EXPECT_EQ(high, c.high) << c.range;
    EXPECT_EQ(SearchState.rangeLow, c.low);
    EXPECT_EQ(SearchState.rangeHigh, c.high);
  }
}

// Random queries of the four operators against set arithmetic over the
// verses, the simple model of what the operators mean.
TEST(SearchOperators, AgreeWithSetArithmetic) {
  const QStringList vocabulary = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                                  QStringLiteral("delta"), QStringLiteral("omega")};
  std::mt19937 random(20240611);
  std::map<int32_t, QString> verses;
  std::map<QString, std::set<int32_t>> occurs;
  for (int32_t v = 1; v <= 300; ++v) {
    QStringList words;
    for (const QString& w : vocabulary) {
      if (random() % 4 == 0) {
        words << w;
        occurs[w].insert(v);
      }
    }
    words << QStringLiteral("filler");
    verses[v] = words.join(QLatin1Char(' '));
  }
  SearchModel model(verses);
  ScopedSearchModel scoped(model);

  const auto group = [&](const QStringList& words) {
    std::set<int32_t> result = occurs[words.first()];
    for (const QString& w : words) {
      std::set<int32_t> both;
      std::set_intersection(result.begin(), result.end(), occurs[w].begin(), occurs[w].end(),
                            std::inserter(both, both.begin()));
      result = both;
    }
    return result;
  };
  const auto near = [](const std::set<int32_t>& a, const std::set<int32_t>& b, int n) {
    std::set<int32_t> result;
    for (int32_t x : a) {
      for (int32_t y : b) {
        if (std::abs(x - y) <= n) {
          result.insert(x);
          result.insert(y);
        }
      }
    }
    return result;
  };

  for (int round = 0; round < 300; ++round) {
    QStringList query;
    std::set<int32_t> expected;
    const int groups = 1 + static_cast<int>(random() % 4);
    for (int g = 0; g < groups; ++g) {
      QStringList words;
      const int size = 1 + static_cast<int>(random() % 2);
      for (int k = 0; k < size; ++k) words << vocabulary[static_cast<int>(random() % vocabulary.size())];
      const std::set<int32_t> found = group(words);
      if (g == 0) {
        expected = found;
      } else {
        std::set<int32_t> next;
        switch (random() % 4) {
          case 0:
            query << QStringLiteral("&");
            std::set_intersection(expected.begin(), expected.end(), found.begin(), found.end(),
                                  std::inserter(next, next.begin()));
            break;
          case 1:
            query << QStringLiteral("|");
            std::set_union(expected.begin(), expected.end(), found.begin(), found.end(),
                           std::inserter(next, next.begin()));
            break;
          case 2:
            query << QStringLiteral("~");
            std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                                std::inserter(next, next.begin()));
            break;
          default: {
            const int n = 1 + static_cast<int>(random() % 3);
            query << QStringLiteral("@%1").arg(n);
            next = near(expected, found, n);
            break;
          }
        }
        expected = next;
      }
      query << words;
    }
    TVerseListArray list;
    ASSERT_EQ(DoSearch(query.join(QLatin1Char(' ')), list, false), srFound) << query.join(' ').toStdString();
    EXPECT_EQ(Verses(list), std::vector<int32_t>(expected.begin(), expected.end()))
        << query.join(' ').toStdString();
  }
}
