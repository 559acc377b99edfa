// The reference routines of DLLMisc (Roman numerals, book look-up, reference
// parsing, Soundex), run against real module headers and the built-in canons.
#include "core/DLLMisc.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTextStream>

#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::CanonHeader;

// A Bible as the default version (VSN, 0), current.
class References : public ::testing::Test {
 protected:
  // The module is registered first because SetMdsPtr has to find it, and a failed selection ends
  // the test here rather than in misleading look-up failures later.
  void SetUp() override {
    DefaultVersion = 0;
    selection.Add(VSN, 0, &bible);
    ASSERT_TRUE(selection.SetMdsPtr(VSN, 0, 0, 0));
  }

  // Works out the expected absolute verse number from the canon tables, without the reference
  // parser under test. The book counts from 0, chapter and verse from 1. Genesis 2:1 starts at 1,
  // adds the 31 verses of chapter 1 and then verse - 1, giving 32. Nothing is range-checked, so
  // callers must pass a reference that exists.
  int32_t Verse(int book, int chapter, int verse) const {
    const TCanon& canon = BibleCanon();
    int32_t result = canon.bookIndex[book];
    for (int c = 1; c < chapter; ++c) {
      // The chapter number and chapterIndex both count from 1 while versesPerChapter counts from
      // 0, hence the - 2.
      result += canon.versesPerChapter[static_cast<size_t>(canon.chapterIndex[book] + c - 2)];
    }
    return result + verse - 1;
  }

  // The order of these three members matters: each later one holds a pointer to the one before,
  // and destruction runs in reverse, so no pointer outlives its target.
  TDBControl bible = CanonHeader(mcBible);
  TestSupport::FakeEngineSelection selection;
  ScopedEngineSelection scoped{&selection};
};

}  // namespace

TEST(RomanNumerals, BothWays) {
  // Covers the subtractive forms and both ends of the range: 1 to 150 give a numeral, while 0, 151
  // and negative numbers give an empty string.
  const std::pair<int, const char*> numerals[] = {
      {1, "i"},     {4, "iv"},     {9, "ix"},      {14, "xiv"}, {40, "xl"}, {49, "xlix"}, {90, "xc"},
      {99, "xcix"}, {119, "cxix"}, {149, "cxlix"}, {150, "cl"}, {0, ""},    {151, ""},    {-3, ""}};
  for (const auto& [number, numeral] : numerals) {
    EXPECT_EQ(ArabicToRomanNumerals(number), QString::fromLatin1(numeral)) << number;
  }
  // Every number in the range must survive the round trip, in lower and in upper case. The way
  // back returns a string of digits, not an integer.
  for (int n = 1; n <= 150; ++n) {
    const QString numeral = ArabicToRomanNumerals(n);
    EXPECT_EQ(RomanNumeralsToArabic(numeral), QString::number(n));
    EXPECT_EQ(RomanNumeralsToArabic(numeral.toUpper()), QString::number(n));
  }
  // A numeral must be all one case, in its standard spelling and no higher than 150. So "iiii"
  // fails because 4 is "iv", "cli" because it is 151, and "mix" because it would be 1009.
  const std::pair<const char*, bool> tests[] = {{"xiv", true},   {"XIV", true},  {"Xiv", false},
                                                {"iiii", false}, {"cli", false}, {"", false},
                                                {"mix", false},  {"vx", false}};
  for (const auto& [text, roman] : tests) {
    EXPECT_EQ(IsRomanNumeral(QString::fromLatin1(text)), roman) << text;
  }
  EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("cl")), QStringLiteral("150"));
  // Text that does not qualify as a numeral comes back unchanged, so callers can pass any word;
  // mixed case counts as such text.
  EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("chapter")), QStringLiteral("chapter"));
  EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("Xiv")), QStringLiteral("Xiv"));
  EXPECT_EQ(CovertRomanNumeralToLowercase(QStringLiteral("XIV")), QStringLiteral("xiv"));
  EXPECT_EQ(CovertRomanNumeralToLowercase(QStringLiteral("Xiv")), QStringLiteral("Xiv"));
}

TEST(Soundex, Codes) {
  // The code packs the first letter's place in the alphabet above three base-8 digits. Robert is R
  // = 18, then b = 1, r = 6 and t = 3, which makes 9331. Rupert gives the same because p shares
  // the group of b.
  const int32_t robert = 18 * 512 + 1 * 64 + 6 * 8 + 3;
  const std::pair<const char*, int32_t> cases[] = {
      {"Robert", robert},
      {"Rupert", robert},
      {"ROBERT", robert},
      {"  12 robert", robert},
      {"123", 0},
      {"", 0},
      {"a", 512},
      // The first letter's own group swallows a following p/f.
      {"Pfister", 16 * 512 + 2 * 64 + 3 * 8 + 6},
      // Equal consonants count once in a run, twice across a vowel.
      {"Tatt", 20 * 512 + 3 * 64},
      {"Tatat", 20 * 512 + 3 * 64 + 3 * 8},
      // A digit never counts but still ends a run.
      {"bb", 2 * 512},
      {"b3b", 2 * 512 + 1 * 64},
      // Leading characters that are not ASCII letters are skipped.
      {"\xc3\x9cmlaut", 13 * 512 + 4 * 64 + 3 * 8},
  };
  for (const auto& [word, code] : cases) {
    EXPECT_EQ(Soundex(QString::fromUtf8(word)), code) << word;
  }
  // A typographic apostrophe inside a word must not change its code.
  EXPECT_EQ(Soundex(QStringLiteral("O\u2019Neil")), Soundex(QStringLiteral("Oneil")));
}

TEST_F(References, BookNamesAndAbbreviations) {
  // Book numbers count from 0, and -1 means no match. Several entries pin down which book wins
  // when a short form fits more than one: "jo" is John and not Job or Joshua, "jud" is Judges
  // although "jude" is Jude, and "phi" is Philippians and not Philemon. Outer blanks are ignored,
  // but an inner one, as in "1 samuel", prevents the match.
  const std::pair<const char*, int32_t> cases[] = {
      {"1jn", 61},  {"gen", 0},   {"genesis", 0},   {"GE", 0},      {"1sa", 8},
      {"song", 21}, {"mk", 40},   {"jn", 42},       {"joh", 42},    {"jo", 42},
      {"apoc", 65}, {"phlm", 56}, {"jude", 64},     {"jud", 6},     {"ju", 6},
      {"php", 49},  {"phi", 49},  {"pss", 18},      {"job", 17},    {" Rev ", 65},
      {"x", -1},    {"zzz", -1},  {"1 samuel", -1}, {"1samuel", 8}, {"revelations", -1}};
  for (const auto& [text, book] : cases) {
    EXPECT_EQ(GetBookIdInCurrentModule(QString::fromLatin1(text)), book) << text;
  }
}

TEST_F(References, OwnAbbreviationsAndTheDefaultBibleFallback) {
  // A Bible with its own names and abbreviations.
  TDBControl german = CanonHeader(mcBible);
  // The filler names match no English book, so an English name can be found only through the
  // default version.
  german.FVersionExt.bookNames = QStringList(66, QStringLiteral("Buch"));
  german.FVersionExt.bookAbbreviations = QStringList(66, QStringLiteral("Bu"));
  german.FVersionExt.bookNames[0] = QStringLiteral("Mose");
  german.FVersionExt.bookAbbreviations[0] = QStringLiteral("1Mo");
  selection.Add(VSN, 1, &german);
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 1, 0, 0));

  EXPECT_EQ(GetBookIdInCurrentModule(QStringLiteral("1mo")), 0);
  EXPECT_EQ(GetBookIdInCurrentModule(QStringLiteral("mose")), 0);
  EXPECT_EQ(GetBookIdInCurrentModule(QStringLiteral("exodus")), -1);
  EXPECT_EQ(GetBookId(QStringLiteral("exodus")), 1);  // found in the default version
  // The fallback has to look in another module, so the earlier selection must be current again
  // afterwards and nothing may be left on the stack.
  EXPECT_EQ(selection.current, &german);
  EXPECT_TRUE(selection.stack.empty());
  EXPECT_EQ(Ref2Vrs(QStringLiteral("Exodus 1:1")), Verse(1, 1, 1));

  // Only Bibles fall back; other modules know only their own books.
  TDBControl notes = CanonHeader(mcBible);
  // The names are the same as in the German Bible and only the module code differs, so the code
  // alone must decide whether the fallback applies.
  notes.SetModuleCode(mcNonStdBible);
  notes.FVersionExt.bookNames = german.FVersionExt.bookNames;
  notes.FVersionExt.bookAbbreviations = german.FVersionExt.bookAbbreviations;
  selection.Add(VSN, 2, &notes);
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 2, 0, 0));
  EXPECT_EQ(GetBookId(QStringLiteral("exodus")), -1);
  EXPECT_EQ(GetBookId(QStringLiteral("mk")), -1);  // no extra abbreviations either
}

TEST_F(References, BookIdSelectsTheModuleAndPutsTheSelectionBack) {
  const TDBControl koran = CanonHeader(mcKoran);
  selection.Add(VSN, 5, &koran);
  EXPECT_EQ(BookId(VSN, 5, QStringLiteral("su")), 0);
  // "gen" exists in the default Bible, yet this module must not borrow it.
  EXPECT_EQ(BookId(VSN, 5, QStringLiteral("gen")), -1);
  EXPECT_EQ(BookId(VSN, 0, QStringLiteral("gen")), 0);
  EXPECT_EQ(BookId(NTS, 7, QStringLiteral("gen")), -1);  // not installed
  // Holds after the failed selection of (NTS, 7) too, not just after the successful look-ups.
  EXPECT_EQ(selection.current, &bible);
  EXPECT_EQ(selection.notePtr, 0);
  EXPECT_TRUE(selection.stack.empty());
}

TEST_F(References, Ref2Vrs) {
  // The verse is the absolute number within the canon, and 0 marks a reference that must be
  // rejected.
  struct Case {
    const char* reference;
    int32_t verse;
  };
  // A missing chapter or verse counts as 1, and a chapter may be a Roman numeral, so "Gen x:1" is
  // chapter 10. In a book of one chapter a lone number is the verse: "jude 5" equals "jude 1:5".
  // "3jo 15" fails because that book ends at verse 14 in this canon.
  const Case cases[] = {
      {"Gen 1:1", 1},
      {"Matthew 1:1", 23146},
      {"Rev 22:21", 31102},
      {"Gen", 1},
      {"Gen 2", Verse(0, 2, 1)},
      {"Ps cxix 1", Verse(18, 119, 1)},
      {"PS CXIX 176", Verse(18, 119, 176)},
      {"Gen x:1", Verse(0, 10, 1)},
      {"1 john 3:16", Verse(61, 3, 16)},
      {"1   John 3 16", Verse(61, 3, 16)},
      {"Rom.8.28", Verse(44, 8, 28)},
      {"John#3#16", Verse(42, 3, 16)},
      {"jude 5", Verse(64, 1, 5)},
      {"jude 1:5", Verse(64, 1, 5)},
      {"3jo 14", Verse(63, 1, 14)},
      {"3jo 15", 0},
      {"Gen 51:1", 0},
      {"Gen 1:32", 0},
      {"Gen 0:1", 0},
      {"Gen 1:0", 0},
      {"Gen a:1", 0},
      {"Gen 1:1a", 0},
      {"Gen 99999999999:1", 0},
      {"xyz 1:1", 0},
      {"", 0},
      {" :. ", 0},
  };
  for (const Case& c : cases) {
    // Cleared on each pass so that the check of CurrentRef cannot be met by what the previous
    // reference left there.
    CurrentRef = TRef();
    EXPECT_EQ(Ref2Vrs(QString::fromLatin1(c.reference)), c.verse) << c.reference;
    // Failure shows differently in the two places: the function returns 0, while CurrentRef.verse
    // reads -1.
    EXPECT_EQ(CurrentRef.verse, c.verse == 0 ? -1 : c.verse) << c.reference;
  }
  Ref2Vrs(QStringLiteral("Ps 119:176"));
  // The book counts from 0, but chapter and verse keep the numbers as written.
  EXPECT_EQ(CurrentRef.book, 18);
  EXPECT_EQ(CurrentRef.chapter, 119);
  EXPECT_EQ(CurrentRef.verseInChapter, 176);
  EXPECT_TRUE(selection.stack.empty());

  // Without an engine selection even a valid reference gives 0.
  InstallEngineSelection(nullptr);
  EXPECT_EQ(Ref2Vrs(QStringLiteral("Gen 1:1")), 0);
}

TEST_F(References, EveryVerseOfEveryCanonBothWays) {
  struct Case {
    int32_t code;
    const TCanon& canon;
  };
  for (const Case& c :
       {Case{mcBible, BibleCanon()}, Case{mcApocrypha, ApocryphaCanon()}, Case{mcKoran, KoranCanon()}}) {
    SCOPED_TRACE(c.canon.title.toStdString());
    const TDBControl header = CanonHeader(c.code);
    selection.Add(VSN, 9, &header);
    ASSERT_TRUE(selection.SetMdsPtr(VSN, 9, 0, 0));
    // Counting one by one gives the expected number without using bookIndex, so a wrong book start
    // in the canon would show up as a mismatch.
    int32_t verse = 0;
    for (int32_t book = 0; book < static_cast<int32_t>(c.canon.rows.size()); ++book) {
      const QString abbreviation = header.DefaultBookAbbreviation(book);
      for (int chapter = 1; chapter <= c.canon.rows[static_cast<size_t>(book)].chapters; ++chapter) {
        const int32_t count =
            c.canon.versesPerChapter[static_cast<size_t>(c.canon.chapterIndex[book] + chapter - 2)];
        for (int v = 1; v <= count; ++v) {
          ++verse;
          const QString reference = QStringLiteral("%1 %2:%3").arg(abbreviation).arg(chapter).arg(v);
          ASSERT_EQ(Ref2Vrs(reference), verse) << reference.toStdString();
          // The way back: the absolute number just obtained must split into the same book, chapter
          // and verse.
          const auto split = SplitAbsoluteVerse(header, verse);
          ASSERT_TRUE(split);
          ASSERT_EQ(split->book, book);
          ASSERT_EQ(split->chapter, chapter);
          ASSERT_EQ(split->verse, v);
        }
      }
    }
    // Catches a canon whose rows add up to a different number of verses than its stated total.
    EXPECT_EQ(verse, c.canon.totalVerses);
  }
}

// Every reference of the real King James text, in its own order, must give
// the verse numbers 1 to 31102 without a gap or a repeat.
TEST_F(References, EveryReferenceOfTheKingJamesText) {
  QEL_REQUIRE_SHARED_DATA();
  QFile file(TestSupport::SharedDataDir() + QStringLiteral("/kjv.plain.tsv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  int32_t expected = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // Blank lines must not advance the count, since a verse's position in the file is its expected
    // number.
    if (line.isEmpty()) continue;
    const QString osisId = line.section(QLatin1Char('\t'), 0, 0);  // "Gen.1.1"
    ++expected;
    ASSERT_EQ(Ref2Vrs(osisId), expected) << osisId.toStdString();
  }
  // The loop would also pass on an empty or shortened file, so the final count proves that the
  // whole text was read.
  EXPECT_EQ(expected, 31102);
}
