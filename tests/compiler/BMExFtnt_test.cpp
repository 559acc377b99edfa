// Footnote extraction: the number and key rules, the walk over merged note
// lines, and the tool writing Footnote.Dat.
#include "compiler/BMExFtnt.h"

#include "compiler/SystemTools.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

// Runs the extraction and keeps each log line as its level, a blank and the text; with no list
// given, the log lines are dropped.
QStringList Extract(const QStringList& lines, QStringList* logged = nullptr) {
  return ExtractFootnotes(lines, [logged](const QString& text, int level) {
    if (logged) *logged << QString::number(level) + ' ' + text;
  });
}

TEST(Footnotes, NumbersAreThreeDigitsAndMarkersAreSkipped) {
  // Numbers are filled up to three digits wherever they stand, even directly after a letter as in
  // x9; 123 is long enough and stays.
  EXPECT_EQ(FixNumbers("l. 5, c. 12, p. 123 x9"), "l. 005, c. 012, p. 123 x009");
  // Only A or L followed by nothing but digits, at least one, is skipped as a marker.
  EXPECT_TRUE(SkipFootnote("{A12}"));
  EXPECT_TRUE(SkipFootnote("{L1}"));
  EXPECT_FALSE(SkipFootnote("{B12}"));
  EXPECT_FALSE(SkipFootnote("{A1x}"));
  EXPECT_FALSE(SkipFootnote("{A}"));
}

TEST(Footnotes, TheSortKeyHoldsTheCitedParts) {
  const QString key = GetSortKey("Works l. 005 and c. 003 Matt.005:003}");
  // Each cited part has a fixed place filled with zeros, so keys compare as plain text: 005 is the
  // l. part, 003 the c. part, and the parts not cited stay zero.
  EXPECT_TRUE(key.startsWith("Works005 000003 000000 000Matt.005:003$$")) << key.toStdString();
  EXPECT_TRUE(key.contains("~1~ 005")) << key.toStdString();
  EXPECT_TRUE(key.contains("~4~ and")) << key.toStdString();
  // Without a title the key starts with the zeros, and the year is filled up to seven digits, 1890
  // becoming 0001890.
  EXPECT_TRUE(GetSortKey("(1890) x").startsWith("000 000000 000000 0001890$$~4~ x"));
}

TEST(Footnotes, FootnotesAreCollectedSortedAndFaultsLogged) {
  QStringList logged;
  const QStringList found =
      Extract({"00007 Note", " See {*Works l. 2 John 3:16}", " a {A12} marker and {B12}", " open {one",
               " and {two} and }", "00008 Other", " {*Works l. 1 Gen. 1:1}", " {?Unsure} and {*No reference}",
               " bad >> xref"},
              &logged);
  // A reference footnote's flags (parts not ending in ".", words after the
  // parts) stay in front of it once its key is gone.
  // Reference footnotes sort by their keys (title, parts, reference).
  EXPECT_EQ(found, (QStringList{" {*No reference}  00008:2/8 *** ERROR-1",
                                "~1~ 001~4~ Gen.{Works l. 001 Gen. 001:001} * 00008:1/7",
                                "~1~ 002~4~ John{Works l. 002 John 003:016} * 00007:1/2", "{B012}  00007:2/3",
                                "{Unsure} ? 00008:2/8", "{two}  00007:4/5"}));
  EXPECT_TRUE(logged.contains("3 Double {...{ at: 00007:4 {one and  < and {two} and }>"))
      << logged.join('\n').toStdString();
  EXPECT_TRUE(logged.contains("3 Missing {...at: 00007:4")) << logged.join('\n').toStdString();
  EXPECT_TRUE(logged.contains("3 Invalid Xref at: 9  bad >> xref")) << logged.join('\n').toStdString();
}

TEST(Footnotes, AReferenceGoingBackInItsGroupIsMarked) {
  QStringList lines = {"{Works, l. 2, John 3:16}", "{Works, l. 2, Gen. 1:1}", "{Other, x, Acts 1:1}"};
  // The list is changed in place. Genesis after John goes back within the group "Works, l. 2" and
  // is marked; Acts opens another group, so it is not compared with the line before.
  FootNoteSortCheck(lines);
  EXPECT_EQ(lines[0], "{Works, l. 2, John 3:16}");
  EXPECT_EQ(lines[1], "{Works, l. 2, Gen. 1:1} ??? ");
  EXPECT_EQ(lines[2], "{Other, x, Acts 1:1}");
}

class FootnoteToolTest : public NoteSetToolFixture {
 protected:
  void SetUp() override {
    NoteSetToolFixture::SetUp();
    InitialBMExFtnt();
  }
};

TEST_F(FootnoteToolTest, TheSetsFootnotesAreWrittenToItsControlFolder) {
  // The braces in the control file must not be collected as a footnote.
  Write("Study00/t03000", {"ModuleAbr=Study", "Title={not a note}"});
  Write("Study00/t00000", {"00001 First", " text {b}"});
  Write("Study01/t03001", {"03001 Later", " text {a}"});
  Run(23, "Study");
  // {a} comes first by its text although its note is later. Its line number 4 counts through both
  // note files and leaves out the control file.
  EXPECT_EQ(Lines("Study00/Footnote.Dat"), (QStringList{"{a}  03001:1/4", "{b}  00001:1/2"}));
}

}  // namespace
