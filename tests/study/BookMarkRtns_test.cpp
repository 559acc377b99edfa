// Bookmark texts and the dialog's list over the King James Version.
#include "study/BookMarkRtns.h"

#include "core/UniCode.h"

#include "tests/study/StudyKjv.h"

namespace {

class BookMarkTexts : public StudyKjv {};

// A desktop file is read with the program's typography: a bookmark whose
// name ends in a colon or a semicolon, or is written in another script,
// still reads back and keeps its name.
TEST_F(BookMarkTexts, ANameReadsBackFromADesktopFileReadWithTypography) {
  // The two columns differ in one row: a plain apostrophe and a double hyphen come back as
  // typographic signs, while the other names must return unchanged.
  const struct {
    QString name;
    QString read;
  } cases[] = {
      {QStringLiteral("See:"), QStringLiteral("See:")},
      {QStringLiteral("Faith; hope"), QStringLiteral("Faith; hope")},
      {QStringLiteral("Q;:"), QStringLiteral("Q;:")},
      {QStringLiteral("It's -- here"), QStringLiteral("It\u2019s \u2014 here")},
      {QStringLiteral("\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0 \u1F10\u03BD \U0001F600"),
       QStringLiteral("\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0 \u1F10\u03BD \U0001F600")},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(IsValidBookMarkName(c.name));
    const QString stored =
        BookMarkCreate(c.name, QStringLiteral("ENG"), VSN, 0, kJohn3v16, QStringLiteral("SelStart=3"));
    TBookMark mark;
    // The stored text is converted before it is taken apart, as happens when a desktop file is
    // read, so the quotes and blanks that separate the fields have to survive the conversion.
    ASSERT_TRUE(BookMarkExtract(ExtendedAnsiToUnicode(stored), mark)) << c.name.toStdString();
    EXPECT_EQ(mark.name, c.read);
    EXPECT_EQ(mark.number, kJohn3v16) << c.name.toStdString();
    EXPECT_EQ(mark.place, QStringLiteral("SelStart=3")) << c.name.toStdString();
    EXPECT_EQ(mark.language, QStringLiteral("ENG")) << c.name.toStdString();
  }
}

TEST_F(BookMarkTexts, ATextReadsBackAsItWasMadeAndDamagedOrForeignOnesAreRefused) {
  // The fields are the quoted name, the module, the verse, the place and the language, parted by
  // blanks. With no language the last blank remains.
  const QString psalm =
      BookMarkCreate(QStringLiteral("Psalm 23"), QString(), VSN, 0, kJohn3v16, QStringLiteral("SelStart=12"));
  EXPECT_EQ(psalm, QStringLiteral("\"Psalm 23\" KJV 26137 SelStart=12 "))
      << "an empty language ends in a blank";
  TBookMark mark;
  ASSERT_TRUE(BookMarkExtract(psalm, mark));
  EXPECT_EQ(mark.name, QStringLiteral("Psalm 23"));
  EXPECT_EQ(mark.noteType, VSN);
  EXPECT_EQ(mark.notePtr, 0);
  EXPECT_EQ(mark.number, kJohn3v16);
  EXPECT_EQ(mark.place, QStringLiteral("SelStart=12"));
  EXPECT_TRUE(mark.language.isEmpty());

  // The number of eleven digits exceeds 2147483647, the largest 32-bit value, and must be refused,
  // not wrapped round to some other verse.
  const struct {
    const char* text;
    const char* why;
  } refused[] = {
      {"\"Gone\" NIV 26137 SelStart=0 ENG", "a module not installed"},
      {"\"Bad\" KJV 26x37 SelStart=0 ENG", "a number that is no integer"},
      {"\"Bad\" KJV 99999999999 SelStart=0 ENG", "a number past 32 bits"},
      {"\"Short\"", "a line cut short"},
      {"", "an empty line"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(BookMarkExtract(QString::fromLatin1(c.text), mark)) << c.why;
    // mark still holds VSN from the text read above, so this shows that a refusal clears the old
    // type instead of leaving it to be taken for a result.
    EXPECT_EQ(mark.noteType, ntUndefined) << c.why;
  }
  // No module answers to 7 here, so -1 is written where its name would stand.
  EXPECT_EQ(
      BookMarkCreate(QStringLiteral("x"), QStringLiteral("ENG"), VSN, 7, 1, QStringLiteral("SelStart=0")),
      QStringLiteral("\"x\" -1 1 SelStart=0 ENG"));
}

TEST_F(BookMarkTexts, NamesAndShortCuts) {
  EXPECT_TRUE(IsValidBookMarkName(QStringLiteral("Psalm 23")));
  EXPECT_FALSE(IsValidBookMarkName(QStringLiteral("  ")));
  EXPECT_FALSE(IsValidBookMarkName(QStringLiteral("The \"Shepherd\" psalm")));
  EXPECT_EQ(ShortCutAdd(QStringLiteral("\"Psalm 23\" KJV 1 SelStart=0 "), 0), QStringLiteral("0-Psalm 23"));
  // Only the leading digits and the first hyphen are taken off, so a name that itself starts with
  // a digit and a hyphen survives. Without leading digits the text stays whole.
  EXPECT_EQ(ShortCutRemove(QStringLiteral("12-3-John")), QStringLiteral("3-John"));
  EXPECT_EQ(ShortCutRemove(QStringLiteral("-x")), QStringLiteral("-x"));
  EXPECT_EQ(ProposedBookMarkName(VSN, 0, kJohn3v16, 3), QStringLiteral("KJV - KJV title <John 3:16>"));
}

TEST_F(BookMarkTexts, TheListReplacesByExactNameSortsAndKeepsWhatItCannotShow) {
  const QString gone = QStringLiteral("\"Gone\" NIV 5 SelStart=0 ENG");
  const QString damaged = QStringLiteral("\"Damaged\" KJV five SelStart=0 ENG");
  const auto make = [](const char* name, int32_t verse) {
    return BookMarkCreate(QString::fromLatin1(name), QString(), VSN, 0, verse, QStringLiteral("SelStart=0"));
  };
  TBookMarkList list;
  // Four texts go in and two are listed; the digits count the listed ones only, so Grace is 1
  // although it is third in the file.
  list.Load({make("Zion", 10), gone, make("Grace", 20), damaged});
  EXPECT_EQ(list.Items(), (QStringList{QStringLiteral("0-Zion"), QStringLiteral("1-Grace")}));

  EXPECT_EQ(list.Add(make("Zion", 11)), 0) << "the same name is replaced in its place";
  EXPECT_EQ(list.Texts()[0], make("Zion", 11));
  // Adding a new name sorts the list, capitals before small letters, and returns the row where the
  // bookmark ended up.
  EXPECT_EQ(list.Add(make("zion", 12)), 2) << "another case is another bookmark; the list is sorted";
  EXPECT_EQ(list.Items(),
            (QStringList{QStringLiteral("0-Grace"), QStringLiteral("1-Zion"), QStringLiteral("2-zion")}));
  list.Delete(0);
  // A row outside the list is ignored: two bookmarks are left and both are still there below.
  list.Delete(9);
  // The texts that could not be listed follow the listed ones, in the order in which they were
  // loaded.
  EXPECT_EQ(list.Commit(), (QStringList{make("Zion", 11), make("zion", 12), gone, damaged}))
      << "bookmarks of modules not installed now, and damaged lines, stay";
}

}  // namespace
