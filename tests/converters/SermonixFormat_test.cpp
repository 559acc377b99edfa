// The sermon formatter over a sermon-shaped text, and the hymn titles and
// links of the collection's companions.
#include <QDir>

#include "converters/Sermonix.h"
#include "core/StrngLst.h"
#include "tests/converters/NoteSetFixture.h"
#include "tests/core/ErrorCapture.h"

namespace {

// Joins with line breaks so that a failed comparison of a whole sermon is printed as a readable
// difference by line.
std::string Joined(const QStringList& lines) {
  return lines.join(u'\n').toStdString();
}

class SermonFormat : public NoteSetTest {
 protected:
  ErrorCapture capture_;
};

TEST_F(SermonFormat, ASermonAsReadFromPrintComesIntoTheCollectionsLayout) {
  const QStringList sermon = {
      "THE LOVE OF GOD.",
      "  NO. 1234",
      "A SERMON DELIVERED AT THE CHAPEL, ELMFIELD, ON LORD’S-DAY MORNING, JUNE 21ST, 1868.",
      "  “For God so loved the world,",
      "that he gave his only begotten Son.”—John 3.16.",
      "",
      "Body first paragraph.",
      "",
      "More text.",
      "",
      "FIRST, the LOVE of God.",
      "Second line.",
      "",
      "SECONDLY we see grace.",
      "",
      "EXPOSITION.",
      "",
      "JOHN 3",
      "",
      "\\@16\\@ For God so loved.",
  };
  QStringList lines = sermon;
  FormatSermonixSermon(lines);
  const QStringList expected = {
      "\\$The Love Of God\\$",
      "",
      "***Formatted but not modernized or thoroughly proofed.***",
      "",
      "\\!No. 1234. A Sermon Delivered On Sunday Morning, June 21, 1868, At The Chapel, Elmfield.\\!",
      "",
      "\\\\For God so loved the world, that he gave his only begotten Son.\\\\ (John 3 16)",
      "",
      "Body first paragraph.",
      "",
      "More text.",
      "",
      "\\\\I.\\\\ FIRST, the LOVE of God.",
      "Second line.",
      "",
      "\\\\II.\\\\ SECONDLY we see grace.",
      "",
      "\\$Exposition\\$ \\!Sermonix\\! {\\\\#John 3\\\\}",
      "",
      "\\\\16\\\\ \\@ For God so loved.",
  };
  EXPECT_EQ(Joined(lines), Joined(expected));

  // Formatted once, it is not touched again, not even by the hyphen step.
  QStringList again = lines;
  // Called directly, FormatSermonixHyphens turns two underscores into a dash even in a formatted
  // sermon. The untouched probe therefore shows that the second run stops before reaching that
  // step.
  again << "a__b";
  FormatSermonixSermon(again);
  EXPECT_EQ(again.last(), QStringLiteral("a__b"));

  // Without a number line only the hyphen step and the leading blanks.
  QStringList plain = {"TITLE", "  Sabbath-school text"};
  FormatSermonixSermon(plain);
  EXPECT_EQ(plain, (QStringList{"TITLE", "Sunday School text"}));
}

TEST_F(SermonFormat, HeaderDatesPublicationAndReferences) {
  // The whole date clause, from "On Sunday Morning" to the year, moves to just after "Delivered",
  // and the place closes the sentence. The second header has no full date to move and only gains a
  // full stop before "On Sunday".
  EXPECT_EQ(
      FormatSermonixSermonHeaderDate(QStringLiteral(
          "\\!A Sermon Delivered at the Chapel, Elmfield, On Sunday Morning, May 1, 1870.\\!")),
      QStringLiteral("\\!A Sermon Delivered On Sunday Morning, May 1, 1870, at the Chapel, Elmfield.\\!"));
  EXPECT_EQ(FormatSermonixSermonHeaderDate(QStringLiteral("\\!Preached at Newington On Sunday.\\!")),
            QStringLiteral("\\!Preached at Newington. On Sunday.\\!"));

  // Here the publication clause follows the word SERMON, so the header names the sermon twice,
  // with a mark after the first for review. The month is written out, and the book name shrinks to
  // "So" in the reference.
  QStringList published = {"T",
                           "NO. 5",
                           "A SERMON, PUBLISHED ON THURSDAY, SEPT. 3. DELIVERED BY THE REV. X.",
                           "“Text.” —Song of Solomon 2.4.",
                           "",
                           "Body"};
  FormatSermonixSermon(published);
  // The title, the notice and the header are each followed by a blank line, which puts the header
  // at entry 4 and the Bible text at 6. Reading them with value() gives an empty string, not an
  // access past the end, if the result is shorter.
  EXPECT_EQ(
      published.value(4).toStdString(),
      std::string(
          "\\!No. 5. A Sermon*, A Sermon Published On Thursday, September 3, Delivered By Pastor X.\\!"));
  EXPECT_EQ(published.value(6), QStringLiteral("\\\\Text.\\\\ (So 2 4)"));
}

TEST_F(SermonFormat, ExpositionNumbersAndPoints) {
  // The heading, the blank and the reference under it become one line, so eleven entries end as
  // nine. The verse numbers are then rewritten in the second call: "Verse 3" keeps only its
  // number, and the italic mark around 4 moves behind it. Numbers that open a paragraph, alone or
  // as a pair, are made bold with their full stop.
  QStringList lines = {"x",
                       "EXPOSITION",
                       "",
                       "\\\\#Ps 23\\\\",
                       "\\\\Verse 3\\\\ He restoreth",
                       "\\@4\\@ + Ps 23:4",
                       "",
                       "12. The",
                       "",
                       "12, 13. More",
                       "end"};
  FormatSermonixSermonExposition(lines);
  FormatSermonixSermonsVerseNumbers(lines);
  EXPECT_EQ(Joined(lines),
            Joined({"x", "\\$Exposition\\$ \\!Sermonix\\! {\\\\#Ps 23\\\\}", "\\\\3\\\\ He restoreth",
                    "\\\\4\\\\ \\@ + Ps 23:4", "", "\\\\12.\\\\ The", "", "\\\\12, 13.\\\\ More", "end"}));
  // The index counts from 0, and the heading is found in its formatted shape too, since the list
  // has already been through both calls.
  EXPECT_EQ(StartOfExposition(lines), 1);
  EXPECT_TRUE(IsExposition(lines));
  EXPECT_FALSE(IsExposition({"a", "b"}));

  // The heading on one of the last two lines is not one.
  QStringList late = {"a", "b", "EXPOSITION", "c"};
  FormatSermonixSermonExposition(late);
  EXPECT_EQ(late[2], QStringLiteral("EXPOSITION"));
}

TEST_F(SermonFormat, HymnTitlesAreFilledInFromTheHymnal) {
  // The number after the quoted words chooses the hymn; the words themselves are replaced. The
  // last three lines hold no hymn link but are rewritten in the same call.
  const QStringList sermon = {"{\\\\See Sermonix_Hymnal “old text” 12\\\\}",
                              "{\\\\See Sermonix_Hymnal “old” 0\\\\}",
                              "{\\\\See Sermonix_Hymnal “old” 13\\\\}",
                              "\\\\Exposition\\\\ {\\\\#Psalm 23\\\\}",
                              "\\\\Verse 12\\\\ text",
                              "\\@\\\\Verses 3-4\\\\ more"};
  QStringList lines = sermon;
  // With no hymnal in the catalogue the call returns false and changes nothing, not even the
  // Exposition and verse lines that need no title.
  EXPECT_FALSE(AddHymnTitlesToSermon(lines));
  EXPECT_EQ(lines, sermon);

  (void)Add(QStringLiteral("_Sermonix_Hymnal"), mcBook);
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // GetModuleNoteControlPath answers for the module the catalogue stands on, so the hymnal has to
  // be found first.
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("_Sermonix_Hymnal")));
  const QString folder = BibleCtl->GetModuleNoteControlPath();
  QStringList titles;
  for (int i = 1; i <= 12; ++i) titles << QStringLiteral("Title %1").arg(i);
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(SaveToFile(titles, folder + QStringLiteral("Titles.Txt")));
  EXPECT_TRUE(AddHymnTitlesToSermon(lines));
  EXPECT_EQ(Joined(lines), Joined({"{\\\\See Sermonix_Hymnal “Title 12” 12\\\\}",
                                   "{\\\\See Sermonix_Hymnal “old” 0\\\\} <<Hymn Number out of range.>>",
                                   "{\\\\See Sermonix_Hymnal “old” 13\\\\} <<Hymn Number out of range.>>",
                                   "\\\\Exposition\\\\ \\!By Sermonix\\! {\\\\#Psalm 23\\\\}",
                                   "\\!\\\\12\\\\\\! text", "\\!\\\\3-4\\\\\\! more"}));
}

TEST_F(SermonFormat, NumbersAtTheCaretBecomeSermonLinksOrChainEntries) {
  (void)Add(QStringLiteral("_Sermonix_Sermons"), mcBook);
  QString folder;
  {
    // The block ends the cursor's scope before CreateSermonLink is called; only the folder path is
    // carried out of it.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("_Sermonix_Sermons")));
    folder = BibleCtl->GetModuleNoteControlPath();
  }
  ASSERT_TRUE(QDir().mkpath(folder));
  QStringList index;
  // The filler rows are numbered from 9000 to 10234, so 1234 occurs only in the two rows set
  // below. The link takes its title from the first of them.
  for (int i = 0; i < 1235; ++i) index << QStringLiteral("%1 a b c \"Sermon %1\"").arg(i + 9000);
  index[1230] = QStringLiteral("1234 a b c \"Joy in Trial\"");
  index[1231] = QStringLiteral("1234 a b c \"Love of God, The\"");
  ASSERT_TRUE(SaveToFile(index, folder + QStringLiteral("SermonixIndex.Txt")));
  QStringList chain;
  // Eight topics make 10008 the last number that can name one: 10007 less 10000 is 7, which picks
  // "Topic 7".
  for (int i = 1; i <= 8; ++i) chain << QStringLiteral(" *Topic %1").arg(i);
  ASSERT_TRUE(SaveToFile(chain, folder + QStringLiteral("KeldarChainIndex.txt")));

  QStringList lines = {"\\$Joy\\$", "", "No. 77-a delivered", "See No. 1234 on this"};
  // The caret is an offset into the whole text, with two characters counted for each line break.
  // The three lines before have 7, 0 and 18 characters, and with 6 for their breaks row 3 starts
  // at 31. Nine further on is the 2 of 1234, so the caret may stand inside the number.
  const int32_t row3 = static_cast<int32_t>(lines[0].size() + lines[1].size() + lines[2].size() + 6);
  CreateSermonLink(lines, row3 + 9, 345);
  EXPECT_EQ(lines[3],
            QStringLiteral("See No. {\\\\See Sermonix_Sermons No. 1234, “Joy in Trial” 1232\\\\} on this"));

  lines[3] = QStringLiteral("see 10007 here");
  // A number above 10000 replaces the whole line by a chain entry. The sermon's number comes from
  // the third line, without its "-a", and the title from the first. The 345 is padded to four
  // digits, while 12345 below is kept whole.
  CreateSermonLink(lines, row3 + 5, 345);
  EXPECT_EQ(lines[3], QStringLiteral("&&& Topic 7-0345 No. 77, Joy"));
  lines[3] = QStringLiteral("see 10007 here");
  CreateSermonLink(lines, row3 + 5, 12345);
  EXPECT_EQ(lines[3], QStringLiteral("&&& Topic 7-12345 No. 77, Joy"));

  // A word that is no number, and a topic past the chain, change nothing.
  lines[3] = QStringLiteral("see word or 10009 here");
  // Offset 5 falls inside "word" and offset 13 inside 10009, which asks for a ninth topic where
  // the file has eight.
  CreateSermonLink(lines, row3 + 5, 345);
  CreateSermonLink(lines, row3 + 13, 345);
  EXPECT_EQ(lines[3], QStringLiteral("see word or 10009 here"));
}

}  // namespace
