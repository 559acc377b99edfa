// The line steps of the auto-formatter: links and replacement lists, lines,
// headers and paragraphs, and pronoun case.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "converters/AutoFmtCase.h"
#include "converters/AutoFmtLines.h"
#include "converters/AutoFmtLinks.h"
#include "converters/AutoFmtRefs.h"
#include "editor/EditRoutines.h"
#include "platform/ProgramEnvironment.h"
#include "tests/converters/AutoFmtFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the single steps of the auto-formatter by giving them small notes and comparing the
// complete result. Most steps edit a list of lines in place, so a test builds the list with L,
// calls the step and compares the same list afterwards. The fixtures change state that outlives a
// test, the reader's folder path and the paragraph reflow hooks, and put it back in TearDown. The
// last fixture runs FormatParagraphs, where several kinds of paragraph meet in one note.
QStringList L(std::initializer_list<const char16_t*> lines) {
  QStringList result;
  for (const char16_t* line : lines) result.append(QString::fromUtf16(line));
  return result;
}

TEST(NoteLinks, CrossReferenceLinesBecomeOneBracedLink) {
  // The first link line has no text above it, so it becomes a line of its own that starts with a
  // blank. The next three join the end of "Some text" in one pair of braces with a single #, and
  // the indent before #Ro goes.
  QStringList lines = L({u"#Ge 1:1", u"Some text", u"#Joh 3:16", u"   #Ro 8:28", u"#Eph 2:8", u"More"});
  FormatVerseLinks(lines);
  EXPECT_EQ(lines, L({u" {\\\\#Ge 1:1\\\\}", u"Some text {\\\\#Joh 3:16 Ro 8:28 Eph 2:8\\\\}", u"More"}));
}

TEST(NoteLinks, LinksAreUnwrapped) {
  EXPECT_EQ(StripVerseHyperLinks(QStringLiteral("see \\\\#Joh 3:16\\\\ and \\\\#Ro 1:1\\\\.")),
            QStringLiteral("see Joh 3:16 and Ro 1:1."));
}

class ReplacementList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    saved_ = UDPath;
    // The closing slash matters because Write and the final read append the file name directly to
    // UDPath.
    UDPath = folder_.path() + u'/';
  }
  void TearDown() override { UDPath = saved_; }
  void Write(const QByteArray& text) {
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Replace.Lst"), text));
  }

  QTemporaryDir folder_;
  QString saved_;
};

TEST_F(ReplacementList, AppliesSortedSkipsGrowingLinesAndMatchesAtLineEnds) {
  const QString text = QStringLiteral("Lord said\r\nthe Lord and lord\r\nteh end");
  EXPECT_EQ(ReplaceStrings(text, ntUndefined, -1), text) << "no list";
  // Quotes let an entry begin with a blank. " Lord" still matches at the start of the text, where
  // no blank stands before it, while "lord" stays because case counts. The last pair contains its
  // own search text and is skipped; applied to "the end" it would give "the the end".
  const QByteArray list = "teh the\r\n\" Lord\" \" LORD\"\r\nend \"the end\"\r\n";
  Write(list);
  EXPECT_EQ(ReplaceStrings(text, ntUndefined, -1),
            QStringLiteral("LORD said\r\nthe LORD and lord\r\nthe end"));
  EXPECT_EQ(TestSupport::ReadAll(UDPath + QStringLiteral("Replace.Lst")), list)
      << "the reader's list is left as written";
}

TEST(LinesAndHeaders, StripLinesAndHeadersAreKeptWhole) {
  // Blank lines at both ends go, the two in the middle become one, and the blanks after "one" are
  // cut: seven lines shrink to three.
  QStringList lines = L({u"", u"one  ", u"", u"", u"two", u"", u""});
  StripLines(lines);
  EXPECT_EQ(lines, L({u"one", u"", u"two"}));

  lines = L({u"text", u"$$$ Book One", u"more", u"$$$ 2 x"});
  const QStringList original = lines;
  InsertBlankLinesAroundHeader(lines);
  // The inner header gets an empty line on both sides and U+00FF for its blanks, which keeps its
  // words together. The header on the last line gets neither.
  EXPECT_EQ(lines, L({u"text", u"", u"$$$\u00FFBook\u00FFOne", u"", u"more", u"$$$ 2 x"}));
  // Insertion left the last header's blanks alone, so they are replaced by hand to give the
  // reverse step something to restore there.
  lines.last().replace(u' ', kHeaderBlank);
  DeleteBlankLinesAroundHeader(lines);
  EXPECT_EQ(lines, original) << "every header gets its blanks back, the last line's too";
}

TEST(LinesAndHeaders, VerseTextsBecomeParagraphs) {
  QStringList lines =
      L({u"First line.", u"He said []Verse 5 In the \\!beginning\\![] and so", u"on ???here"});
  BoldVerseText(lines);
  EXPECT_EQ(lines,
            L({u"First line.", u"He said", u"", u"Ver. 5 \\\\In the beginning\\\\ and so", u"on here"}));
  lines = L({u"first ??one?? two", u"then"});
  BoldVerseText(lines);
  EXPECT_EQ(lines, L({u"first \\\\one\\\\ two", u"then"})) << "a verse text in the first line gets no break";
  // Three markers cannot pair up, so they are all written as [] and nothing turns bold.
  lines = L({u"first ??one?? two", u"and ??odd"});
  BoldVerseText(lines);
  EXPECT_EQ(lines, L({u"first []one[] two", u"and []odd"})) << "an odd number of markers stays";
  lines = L({u"\\=", u"", u" one blank", u"   {1} note"});
  BoldVerseText(lines);
  EXPECT_EQ(lines, L({u"\\=", u"one blank", u"{1} note"}));
}

TEST(LinesAndHeaders, IndexLinesAndSmallCaps) {
  // The empty line above the index line is removed and the one below it stays.
  QStringList lines = L({u"text", u"", u"&&& index", u"", u"more"});
  FormatIndex(lines);
  EXPECT_EQ(lines, L({u"text", u"&&& index", u"", u"more"}));
  // Capitals change only between \! codes, so the outer LORD stays. CDD and V. keep theirs, and
  // both halves of THE-END are treated as words.
  lines = L({u"\\!KING OF KINGS\\! and LORD", u"\\!CDD\\! \\!V. 5 THE-END\\!"});
  FormatSmallCaps(lines);
  EXPECT_EQ(lines, L({u"\\!King Of Kings\\! and LORD", u"\\!CDD\\! \\!V. 5 The-End\\!"}));
}

TEST(PronounCase, PronounsInsideSentencesAreSmall) {
  // A pronoun keeps its capital at the start of a sentence, also after a quotation mark, a leading
  // \@ code or a \= line. "O" becomes "oh" or "Oh" by the same rule. A paragraph's opening THE
  // becomes The, but not behind the numeral IV.
  const struct {
    QStringList input;
    QStringList expected;
  } cases[] = {
      {L({u"and He said to Him"}), L({u"and he said to him"})},
      {L({u"He said. He went"}), L({u"He said. He went"})},
      {L({u"praise, Thou art my God, O Lord"}), L({u"praise, thou art my God, oh Lord"})},
      {L({u"\u201CO Lord, Thy will"}), L({u"\u201COh Lord, thy will"})},
      {L({u"end. O Lord"}), L({u"end. Oh Lord"})},
      {L({u"THE PSALM of David", u"IV. THE next"}), L({u"The PSALM of David", u"IV. THE next"})},
      {L({u"", u"IV. the psalm"}), L({u"", u"IV. the psalm"})},
      {L({u"\\=", u"He is, and He was"}), L({u"\\=", u"He is, and he was"})},
      {L({u"\\@He is here"}), L({u"\\@He is here"})},
      {L({u"   ", u"and He"}), L({u"   ", u"and he"})},
      {L({u"word \"He said\" and He"}), L({u"word \"He said\" and he"})},
  };
  for (const auto& c : cases) {
    QStringList lines = c.input;
    ConvertGodPronounsToLowerCase(lines);
    EXPECT_EQ(lines, c.expected) << c.input.join(u'|').toStdString();
  }
  EXPECT_EQ(ConvertFirstWordInParagraph(QStringLiteral("THE")), QStringLiteral("The"));
  EXPECT_EQ(ConvertFirstWordInParagraph(QStringLiteral("XIV:")), QStringLiteral("XIV:"));
  EXPECT_EQ(ConvertFirstWordInParagraph(QStringLiteral("!!WORD")), QStringLiteral("!!WORD"));
}

class CommentaryLinks : public AutoFmtTest {
 protected:
  void SetUp() override {
    AutoFmtTest::SetUp();
    // Registers the test Bible's verse numbering for commentary module 0, against which a note
    // number is turned into a book and chapter.
    selection_.Add(NTS, 0, &bible_);
  }
};

TEST_F(CommentaryLinks, BareVersesGetTheNotesBookAndChapter) {
  // Genesis 1:3 is verse 3.
  QStringList lines = L({u"see \\\\#5\\\\, \\\\#3:5\\\\ and \\\\#5-7\\\\ but \\\\#Joh 3:16\\\\"});
  // Note 3 supplies Genesis 1. Link #5 therefore gets book and chapter, #3:5 lacks just the book,
  // and the range 5-7 stays whole. The link that names John is not touched.
  AddBookAndChapterToNoteHyperlinks(lines, 0, 3);
  EXPECT_EQ(lines, L({u"see \\\\#Ge 1:5\\\\, \\\\#Ge 3:5\\\\ and \\\\#Ge 1:5-7\\\\ but \\\\#Joh 3:16\\\\"}));
  EXPECT_EQ(ExpandCommentaryReferences(QStringLiteral("see v. 5 and chap. 3 (vv. \\\\#7\\\\)"), 3),
            QStringLiteral("see   Ge. 1: 5 and  Ge. 3  7)"));
}

class ParagraphSteps : public AutoFmtTest {
 protected:
  void SetUp() override {
    AutoFmtTest::SetUp();
    InstallParagraphFormatter();
  }
  void TearDown() override {
    // An empty set of hooks takes the installed formatter out again, so that later tests do not
    // run with it.
    ParagraphReflowHooks() = TParagraphReflowHooks();
    AutoFmtTest::TearDown();
  }
};

TEST_F(ParagraphSteps, EachKindIsFormattedItsWay) {
  TWorkSpace workSpace;
  workSpace.NoteType = TPC;
  workSpace.AssociatedBible = kBible;
  // Plain lines are joined and linked. Below \= the line breaks stay but references are still
  // linked; below \- even the three blanks and the bare reference survive. After \+ normal
  // formatting resumes, and the text behind a braced title is put between \! codes.
  QStringList lines = L({u"A first paragraph that reads John 3:16 and runs on", u"over two lines.", u"",
                         u"Second paragraph.", u"\\=", u"see Rom 8:28 here", u"and John 1:1", u"\\-",
                         u"kept   John 3:16", u"\\+", u"{Title} braced text"});
  FormatParagraphs(workSpace, lines);
  EXPECT_EQ(lines, L({u"A first paragraph that reads \\\\#Joh 3:16\\\\ and runs on over two lines.", u"",
                      u"Second paragraph.", u"\\=", u"see \\\\#Ro 8:28\\\\ here", u"and \\\\#Joh 1:1\\\\",
                      u"\\-", u"kept   John 3:16", u"\\+", u"{Title} \\!braced text\\!"}))
      << lines.join(u'|').toStdString();
}

}  // namespace
