// The concise commentary's headings and links.
#include "converters/CnvtDorvek.h"

#include <gtest/gtest.h>

namespace {

// Feeds lists of lines to the commentary conversion, which edits them in place, and to the search
// for blank lines that bounds a heading. A heading starts with asterisks and runs to the next
// blank line; without one it is left alone. Links turn bold after a blank line and are braced
// after a comma.
TEST(CnvtDorvek, HeadingsAndLeadingLinksBecomeBoldAndListsAfterACommaBraced) {
  struct TCase {
    const char* name;
    QStringList lines;
    QStringList expected;
  } cases[] = {
      {"two asterisks",
       {"**Heading one", "  goes on ", "and ends", "", "Text"},
       {"\\!Heading one", "goes on", "and ends\\!", "", "Text"}},
      {"one line", {" * Title", ""}, {"\\!Title\\!", ""}},
      {"no blank line after", {"**Heading", "text"}, {"**Heading", "text"}},
      {"bold ends before a footnote",
       {"*Heading {a}", "more {b}", ""},
       {"\\!Heading {a}", "more\\! {b}", ""}},
      {"leading link",
       {"", "\\\\#Ge 1:1\\\\ In the beginning"},
       {"", "\\!\\\\#Ge 1:1\\\\\\! In the beginning"}},
      {"link not after a blank line", {"Text", "\\\\#Ge 1:1\\\\ more"}, {"Text", "\\\\#Ge 1:1\\\\ more"}},
      {"list after a comma", {"See also, \\\\#Ge 2:3\\\\. More"}, {"See also. {\\\\#Ge 2:3\\\\} More"}},
      {"link and semicolon stay", {"See \\\\#Ge 2:3\\\\; more"}, {"See \\\\#Ge 2:3\\\\; more"}},
  };
  for (const TCase& c : cases) {
    // The conversion changes its argument, so it works on a copy and the case table stays as
    // written.
    QStringList lines = c.lines;
    ConvertDorvek(lines);
    EXPECT_EQ(lines.join(u'|').toStdString(), c.expected.join(u'|').toStdString()) << c.name;
  }
}

TEST(CnvtDorvek, BlankLinePositionIsTheLineBeforeTheNextBlankLine) {
  const QStringList lines = {"a", "b", " ", "c"};
  // The blank line is at index 2, so the answer is 1. A search that starts on the blank line finds
  // that same line, and one that starts after it finds none and gives -1.
  EXPECT_EQ(BlankLinePostion(lines, 0), 1);
  EXPECT_EQ(BlankLinePostion(lines, 2), 1);
  EXPECT_EQ(BlankLinePostion(lines, 3), -1);
}

}  // namespace
