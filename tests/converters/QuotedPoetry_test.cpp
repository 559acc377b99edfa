// Quoted runs of double-spaced lines becoming poetry blocks.
#include "converters/QuotedPoetry.h"

#include <gtest/gtest.h>

namespace {

struct TPoetryCase {
  const char* name;
  QStringList lines;
  QStringList expected;
};

TEST(QuotedPoetry, QuotedRunsBecomeBlocksAndEverythingElseStays) {
  // In "three lines" the blank before the quotation becomes "\\=", the blanks between its lines
  // go, each line is indented by three, and the blank after it becomes "\\+": nine entries turn
  // into seven. A quotation that ends the note gets no "\\+", and one that starts it needs no
  // blank before it. Trailing blanks go from the rest of the note only when a block was made.
  const TPoetryCase cases[] = {
      {"three lines",
       {"He sang:", "", "“Rock of ages,", "", "cleft for me,", "", "let me hide myself in Thee.”", "",
        "Then he left.  "},
       {"He sang:", "\\=", "   Rock of ages,", "   cleft for me,", "   let me hide myself in Thee.", "\\+",
        "Then he left."}},
      {"ends the note",
       {"Text", "", "  “One line", "", "two lines.”"},
       {"Text", "\\=", "   One line", "   two lines."}},
      {"starts the note", {"“Alone”", "", "After"}, {"\\=", "   Alone", "\\+", "After"}},
      {"no blank line before",
       {"Text", "“Quote,", "", "more.”", "", "After"},
       {"Text", "“Quote,", "", "more.”", "", "After"}},
      {"a text line where a blank is due",
       {"", "“Quote,", "", "more", "still”", "", "x"},
       {"", "“Quote,", "", "more", "still”", "", "x"}},
      {"no closing mark", {"", "“Quote,", "", "more"}, {"", "“Quote,", "", "more"}},
      {"no block keeps trailing blanks", {"Plain text.  ", "", "More."}, {"Plain text.  ", "", "More."}},
  };
  for (const TPoetryCase& c : cases) {
    QStringList lines = c.lines;
    CreatePoetryFormat(lines);
    EXPECT_EQ(lines.join(u'|').toStdString(), c.expected.join(u'|').toStdString()) << c.name;
  }
}

// Both -1 and 3 lie outside this list of three. That lets a quotation on the first line pass the
// test for a blank line before it, without a bounds check.
TEST(QuotedPoetry, LinesOutsideTheListAreBlank) {
  const QStringList lines = {"a", "  ", ""};
  EXPECT_TRUE(IsLineBlank(lines, -1));
  EXPECT_FALSE(IsLineBlank(lines, 0));
  EXPECT_TRUE(IsLineBlank(lines, 1));
  EXPECT_TRUE(IsLineBlank(lines, 3));
}

}  // namespace
