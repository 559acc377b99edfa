/*
 * Checks the built-in verse tables of the Bible, Apocrypha and Koran and the answers a TDBControl
 * gives about books, chapters and verses. A header answers from its own tables where it has them
 * and otherwise from the canon of its module code. Books count from 0, but absolute chapter and
 * verse numbers count from 1, and both index tables close with an extra entry just past the last.
 * To fill own tables, the totals come first, then VersionInit to size them, then the setters.
 */
#include "modules/BibleDat.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/IoLib.h"
#include "modules/BibleCtl.h"
#include "platform/Boxes.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

// Gives a header without tables of its own, so a module code with a canon answers from that canon.
// The name "Test" turns up in the messages checked later.
TDBControl Header(int32_t code, int32_t books, int32_t chapters = 0) {
  TDBControl header;
  header.SetModuleCode(static_cast<uint8_t>(code));
  header.SetTotalBooks(books);
  header.SetTotalChapters(chapters);
  header.FVersionExt.moduleAbr = QStringLiteral("Test");
  return header;
}

int32_t ChapterVerses(const TCanon& canon, int book, int chapter) {
  // chapterIndex holds the number of a book's first chapter counted from 1, and chapter counts
  // from 1 too, hence the 2 taken off. Exodus 1 gives 51 + 1 - 2 = 50, the slot after the 50
  // chapters of Genesis.
  return canon.versesPerChapter[static_cast<size_t>(canon.chapterIndex[book] + chapter - 2)];
}

}  // namespace

TEST(BibleDat, CanonTotalsAndDerivedIndexes) {
  struct Case {
    const TCanon& canon;
    size_t books;
    int32_t chapters, verses;
  };
  const Case cases[] = {
      {BibleCanon(), 66, 1189, 31102}, {ApocryphaCanon(), 17, 210, 6687}, {KoranCanon(), 1, 114, 6239}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canon.title.toStdString());
    EXPECT_EQ(c.canon.rows.size(), c.books);
    EXPECT_EQ(c.canon.versesPerChapter.size(), static_cast<size_t>(c.chapters));
    // The extra entry lets the length of the last book be worked out like that of the others: for
    // the Koran 6240 - 1 = 6239 verses.
    ASSERT_EQ(c.canon.bookIndex.size(), c.books + 1);
    EXPECT_EQ(c.canon.bookIndex.front(), 1);
    EXPECT_EQ(c.canon.bookIndex.back(), c.verses + 1);
    EXPECT_EQ(c.canon.chapterIndex.front(), 1);
    EXPECT_EQ(c.canon.chapterIndex.back(), c.chapters + 1);
  }
  const TCanon& bible = BibleCanon();
  EXPECT_EQ(bible.bookIndex[39], 23146);   // Matthew 1:1
  EXPECT_EQ(bible.chapterIndex[1], 51);    // Exodus
  EXPECT_EQ(bible.chapterIndex[18], 479);  // Psalms
  EXPECT_EQ(bible.rows[21].name, QStringLiteral("Song of Solomon"));
  EXPECT_EQ(bible.rows[64].abbreviation, QStringLiteral("Jude"));
}

// Book rows and the chapter table are stored apart, so both are sampled. Some picks are places
// where editions differ: 3 John has 14 verses here and Revelation 12 has 17, where others count 15
// and 18.
TEST(BibleDat, PublishedBookAndChapterCounts) {
  const TCanon& bible = BibleCanon();
  struct Book {
    int book;
    int32_t chapters, verses;
  };
  for (const Book& b : {Book{0, 50, 1533}, Book{18, 150, 2461}, Book{38, 4, 55}, Book{28, 3, 73},
                        Book{63, 1, 14}, Book{65, 22, 404}}) {
    EXPECT_EQ(bible.rows[b.book].chapters, b.chapters) << b.book;
    EXPECT_EQ(bible.rows[b.book].verses, b.verses) << b.book;
  }
  struct Chapter {
    int book, chapter;
    int32_t verses;
  };
  for (const Chapter& c : {Chapter{0, 1, 31}, Chapter{18, 119, 176}, Chapter{44, 16, 27}, Chapter{43, 19, 41},
                           Chapter{63, 1, 14}, Chapter{65, 12, 17}}) {
    EXPECT_EQ(ChapterVerses(bible, c.book, c.chapter), c.verses) << c.book << " " << c.chapter;
  }
}

TEST(BibleDat, SelfCheckPassesAndFailsOnADamagedTable) {
  EXPECT_NO_THROW(InitialBibleDat());

  struct Case {
    const TCanon& canon;
    std::function<void(TCanon&)> damage;
    const char* message;
  };
  // The number closing a count message is the expected total minus the one found: a verse too many
  // reports -1, three missing report 3.
  const Case cases[] = {
      {BibleCanon(), [](TCanon& c) { c.versesPerChapter[0] += 1; },
       "BibleDat.InitialBibleDat: Bible Invalid Verse Count - -1"},
      {BibleCanon(), [](TCanon& c) { c.rows[5].verses -= 3; },
       "BibleDat.InitialBibleDat: Bible Invalid Verse Count - 3"},
      {BibleCanon(), [](TCanon& c) { c.rows[65].chapters += 2; },
       "BibleDat.InitialBibleDat: Bible Invalid Chapter Count - -2"},
      {ApocryphaCanon(), [](TCanon& c) { c.versesPerChapter.back() -= 1; },
       "BibleDat.InitialBibleDat: Apocrypha Invalid Verse Count - 1"},
      {KoranCanon(), [](TCanon& c) { c.rows[0].chapters = 113; },
       "BibleDat.InitialBibleDat: Koran Invalid Chapter Count - 1"},
      // Totals right, but a verse moved from Genesis 50 to Exodus 1.
      {BibleCanon(),
       [](TCanon& c) {
         // Slot 49 is Genesis 50 and slot 50 is Exodus 1. The sum stays 31102, so it takes the
         // comparison book by book to notice: Genesis should have 1533 verses and now adds up to
         // 1532, hence "Ge 1".
         c.versesPerChapter[49] -= 1;
         c.versesPerChapter[50] += 1;
       },
       "BibleDat.InitialBibleDat: Bible Invalid Book Verse Count - Ge 1"},
  };
  for (const Case& c : cases) {
    TCanon damaged = c.canon;
    c.damage(damaged);
    // The damage went into a copy, since the canon itself is shared. Building it anew derives the
    // indexes from the damaged rows but passes on the original totals, which gives CheckCanon
    // something to compare with.
    damaged = BuildCanon(damaged.title, damaged.rows, damaged.versesPerChapter, damaged.totalVerses,
                         damaged.totalChapters);
    try {
      CheckCanon(damaged);
      ADD_FAILURE() << "no failure for " << c.message;
    } catch (const SystemError& e) {
      EXPECT_EQ(e.Message().section(QLatin1Char('\n'), 0, 0), QString::fromLatin1(c.message));
    }
  }
}

// The plain code and its Text code share one canon. The other codes up to 39 must give null,
// including those beyond the last module code.
TEST(BibleDat, CanonOfModuleCode) {
  for (int32_t code = 0; code < 40; ++code) {
    const TCanon* expected = nullptr;
    if (code == mcBible || code == mcBibleText) expected = &BibleCanon();
    if (code == mcApocrypha || code == mcApocryphaText) expected = &ApocryphaCanon();
    if (code == mcKoran || code == mcKoranText) expected = &KoranCanon();
    EXPECT_EQ(CanonOfModuleCode(code), expected) << code;
  }
}

TEST(BibleDat, CanonModuleQueries) {
  const TDBControl bible = Header(mcBible, 66);
  EXPECT_EQ(bible.GetVersesPerChapter(1), 31);
  EXPECT_EQ(bible.GetVersesPerChapter(1189), 21);
  EXPECT_THROW(bible.GetVersesPerChapter(0), std::out_of_range);
  EXPECT_THROW(bible.GetVersesPerChapter(1190), std::out_of_range);
  // An index query may go one book past the end, to the closing entry, but a name query may not:
  // book 1 of the Koran has an index, yet asking for its name throws.
  EXPECT_EQ(bible.GetBookIndex(66), 31103);
  EXPECT_THROW(bible.GetBookIndex(67), std::out_of_range);
  EXPECT_EQ(bible.GetBooks(8), QStringLiteral("1Samuel"));
  EXPECT_TRUE(bible.IsStdBookNameUsed());

  const TDBControl koran = Header(mcKoran, 1);
  EXPECT_EQ(koran.GetBookIndex(0), 1);
  EXPECT_EQ(koran.GetBookIndex(1), 6240);
  EXPECT_EQ(koran.GetBooks(0), QStringLiteral("Sura"));
  EXPECT_THROW(koran.GetBooks(1), std::out_of_range);
  EXPECT_EQ(koran.DefaultBookAbbreviation(0), QStringLiteral("Su"));
  EXPECT_THROW(koran.DefaultBookAbbreviation(1), std::out_of_range);

  const TDBControl apocrypha = Header(mcApocryphaText, 17);
  EXPECT_EQ(apocrypha.GetBookAbr(16), QStringLiteral("2Ps"));
  EXPECT_EQ(apocrypha.GetBookChapterIndex(17), 211);
}

// With neither canon nor tables there is no range to exceed, so numbers come back as -1 and texts
// empty, without an exception. The recorder must be in place before the first query to show that
// no box appeared.
TEST(BibleDat, ModuleWithoutCanonOrTablesAnswersNeutrallyAndSilently) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  const TDBControl undefined = Header(mcUndefined, 0);
  EXPECT_EQ(undefined.GetBookIndex(0), -1);
  EXPECT_EQ(undefined.GetBookChapterIndex(3), -1);
  EXPECT_EQ(undefined.GetVersesPerChapter(1), -1);
  EXPECT_EQ(undefined.GetBooks(0), QString());
  EXPECT_EQ(undefined.GetBookAbr(0), QString());
  EXPECT_TRUE(boxes.shown.empty());
}

// Unlike GetBooks, GetBookAbr does not throw on a bad index. It returns a text marked with
// asterisks and shows a box, whether the list is the canon's or the module's own.
TEST(BibleDat, GetBookAbrReportsAnIndexOutsideTheCanonOrOwnList) {
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  TDBControl bible = Header(mcBible, 66);
  EXPECT_EQ(bible.GetBookAbr(66), QStringLiteral("***BibleDat.GetBookAbr Test Id: 66"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("BibleDat.GetBookAbr: Invalid Book Id: 66 for Module Test"));

  TDBControl own = Header(mcNonStdBible, 2, 3);
  own.VersionInit();
  own.SetBookAbr(0, QStringLiteral("Aa"));
  own.SetBookAbr(1, QStringLiteral("Bb"));
  EXPECT_EQ(own.GetBookAbr(1), QStringLiteral("Bb"));
  EXPECT_EQ(own.GetBookAbr(-1), QStringLiteral("***BibleDat.GetBookAbr Test Id: -1"));
  EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(BibleDat, OwnTablesTakePrecedence) {
  // Two books: "First Book" with chapters of 3 and 2 verses, "Second" with 4.
  TDBControl header = Header(mcNonStdBible, 2, 3);
  header.VersionInit();
  EXPECT_EQ(header.FVersionExt.bookIndex.size(), 3u);
  EXPECT_EQ(header.FVersionExt.versesPerChapter.size(), 3u);
  header.SetBooks(0, QStringLiteral("First Book"));
  header.SetBooks(1, QStringLiteral("Second"));
  header.SetBookAbr(0, QStringLiteral("Fi"));
  header.SetBookAbr(1, QStringLiteral("Se"));
  // These follow from the chapter lengths 3, 2 and 4: the second book starts at verse 1 + 3 + 2 =
  // 6 and at chapter 3, and the closing entries are 6 + 4 = 10 and 4.
  const int32_t bookIndex[] = {1, 6, 10};
  const int32_t chapterIndex[] = {1, 3, 4};
  // Three rounds for two books, because the closing entry must be written too.
  for (int b = 0; b < 3; ++b) {
    header.SetBookIndex(b, bookIndex[b]);
    header.SetBookChapterIndex(b, chapterIndex[b]);
  }
  // The setter takes a slot counted from 0, the getter a chapter number counted from 1, so the 4
  // stored in slot 2 is read back as chapter 3.
  header.SetVersesPerChapter(0, 3);
  header.SetVersesPerChapter(1, 2);
  header.SetVersesPerChapter(2, 4);
  EXPECT_THROW(header.SetVersesPerChapter(3, 1), std::out_of_range);
  EXPECT_THROW(header.SetBooks(2, QString()), std::out_of_range);

  EXPECT_FALSE(header.IsStdBookNameUsed());
  EXPECT_EQ(header.GetBooks(1), QStringLiteral("Second"));
  EXPECT_THROW(header.GetBooks(2), std::out_of_range);
  EXPECT_EQ(header.GetBookIndex(2), 10);
  EXPECT_EQ(header.GetBookChapterIndex(1), 3);
  EXPECT_EQ(header.GetVersesPerChapter(3), 4);
  EXPECT_THROW(header.GetVersesPerChapter(4), std::out_of_range);

  // A canon module with own abbreviations still has the canon's as default.
  TDBControl bible = Header(mcBible, 66);
  bible.FVersionExt.bookAbbreviations = QStringList(66, QStringLiteral("X"));
  EXPECT_EQ(bible.GetBookAbr(0), QStringLiteral("X"));
  EXPECT_EQ(bible.DefaultBookAbbreviation(0), QStringLiteral("Ge"));
  EXPECT_THROW(bible.DefaultBookAbbreviation(66), std::out_of_range);
}

TEST(BibleDat, VersionOptimizeStructures) {
  const TCanon& bible = BibleCanon();
  QStringList canonNames, canonAbbreviations;
  for (const TBookCtl& row : bible.rows) {
    canonNames << row.name;
    canonAbbreviations << row.abbreviation;
  }
  // The cases start from the same full copy of the canon's tables, so a different outcome comes
  // from the module code or from the change made afterwards.
  auto filled = [&](int32_t code) {
    TDBControl header = Header(code, 66, 1189);
    header.VersionInit();
    header.FVersionExt.bookNames = canonNames;
    header.FVersionExt.bookAbbreviations = canonAbbreviations;
    header.FVersionExt.bookIndex = bible.bookIndex;
    header.FVersionExt.chapterIndex = bible.chapterIndex;
    header.FVersionExt.versesPerChapter = bible.versesPerChapter;
    header.FVersionExt.categories = {1, 12};
    return header;
  };

  // Canon module: tables that repeat the canon go, and so do the categories.
  TDBControl same = filled(mcBibleText);
  same.VersionOptimizeStructures();
  EXPECT_TRUE(same.FVersionExt.bookNames.isEmpty());
  EXPECT_TRUE(same.FVersionExt.bookAbbreviations.isEmpty());
  EXPECT_TRUE(same.FVersionExt.bookIndex.empty());
  EXPECT_TRUE(same.FVersionExt.versesPerChapter.empty());
  EXPECT_TRUE(same.FVersionExt.categories.empty());

  // One name of its own keeps the names; the abbreviations still go.
  TDBControl renamed = filled(mcBible);
  // Tables are compared one by one, so a single differing name among 66 saves the whole name list
  // but not the abbreviations.
  renamed.FVersionExt.bookNames[21] = QStringLiteral("Song of Songs");
  renamed.VersionOptimizeStructures();
  EXPECT_EQ(renamed.FVersionExt.bookNames.size(), 66);
  EXPECT_TRUE(renamed.FVersionExt.bookAbbreviations.isEmpty());

  // More books than the canon has: the names cannot repeat it.
  TDBControl longer = filled(mcBible);
  longer.SetTotalBooks(67);
  longer.FVersionExt.bookNames << QStringLiteral("Extra");
  longer.VersionOptimizeStructures();
  EXPECT_EQ(longer.FVersionExt.bookNames.size(), 67);

  // A non-standard Bible keeps its tables and drops its categories.
  TDBControl nonStd = filled(mcNonStdBible);
  // These tables equal the Bible's too, yet they stay, because this module code has no canon to
  // answer in their place.
  nonStd.VersionOptimizeStructures();
  EXPECT_EQ(nonStd.FVersionExt.bookNames.size(), 66);
  EXPECT_EQ(nonStd.FVersionExt.versesPerChapter.size(), 1189u);
  EXPECT_TRUE(nonStd.FVersionExt.categories.empty());

  // Any other module has no versification to keep but keeps its categories.
  TDBControl book = filled(mcBook);
  book.VersionOptimizeStructures();
  EXPECT_TRUE(book.FVersionExt.bookNames.isEmpty());
  EXPECT_TRUE(book.FVersionExt.chapterIndex.empty());
  EXPECT_EQ(book.FVersionExt.categories, (TCategories{1, 12}));

  // All-zero tables count as none.
  TDBControl zero = filled(mcNonStdBible);
  zero.FVersionExt.versesPerChapter.assign(1189, 0);
  zero.VersionOptimizeStructures();
  EXPECT_TRUE(zero.FVersionExt.versesPerChapter.empty());
  // The book index is judged by itself and stays, though the verse table beside it is dropped.
  EXPECT_FALSE(zero.FVersionExt.bookIndex.empty());
  EXPECT_FALSE(IsArrayDefined({0, 0}));
  EXPECT_TRUE(IsArrayDefined({0, 3}));
  EXPECT_FALSE(IsArrayDefined({}));
}

// Every verse of the three canons splits back to its reference in
// DLLMisc_test (References.EveryVerseOfEveryCanonBothWays).
TEST(BibleDat, SplitEdges) {
  const TDBControl bible = Header(mcBible, 66);
  // Verse numbers start at 1, so 0 gives no result, while a number past the end is pulled back to
  // the last verse instead of being refused.
  EXPECT_FALSE(SplitAbsoluteVerse(bible, 0));
  const auto past = SplitAbsoluteVerse(bible, 31103);  // past the end: Revelation 22:21
  ASSERT_TRUE(past);
  EXPECT_EQ(past->book, 65);
  EXPECT_EQ(past->chapter, 22);
  EXPECT_EQ(past->verse, 21);
  EXPECT_FALSE(SplitAbsoluteVerse(Header(mcUndefined, 0), 1));

  // Book modules number their first chapter 0.
  TDBControl book = Header(mcBook, 1, 2);
  book.VersionInit();
  // The chapters have 2 and 3 verses, so verse 3 opens the second one. Counting chapters from 0
  // makes that chapter 1, verse 1.
  book.FVersionExt.bookIndex = {1, 6};
  book.FVersionExt.chapterIndex = {1, 3};
  book.FVersionExt.versesPerChapter = {2, 3};
  const auto third = SplitAbsoluteVerse(book, 3);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->chapter, 1);
  EXPECT_EQ(third->verse, 1);
}

// Without a selected module, or without a match in exact spelling and case, the text comes back as
// it was given.
TEST(BibleDat, BookAbrToBookNameOnTheCurrentModule) {
  EXPECT_EQ(BookAbrToBookName(QStringLiteral("1Sa")), QStringLiteral("1Sa"));  // none selected
  const TDBControl bible = Header(mcBible, 66);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 0, 0, 0));
  // The header, the selection and this scope are declared in that order so that they are destroyed
  // in reverse, as the selection was given the header's address. The scope must also last until
  // DefaultBookAbbreviation below, which takes no header.
  ScopedEngineSelection scoped(&selection);
  // The name comes with a space here, although GetBooks(8) gives "1Samuel".
  EXPECT_EQ(BookAbrToBookName(QStringLiteral("1Sa")), QStringLiteral("1 Samuel"));
  EXPECT_EQ(BookAbrToBookName(QStringLiteral("So")), QStringLiteral("Song of Solomon"));
  EXPECT_EQ(BookAbrToBookName(QStringLiteral("1sa")), QStringLiteral("1sa"));  // case matters
  EXPECT_EQ(BookAbrToBookName(QStringLiteral("Xyz")), QStringLiteral("Xyz"));
  EXPECT_EQ(DefaultBookAbbreviation(39), QStringLiteral("Mt"));
}
