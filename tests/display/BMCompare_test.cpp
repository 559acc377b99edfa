// Book abbreviations inside links written out in full over the bundled King
// James Version: whole words only, module names, ranges, and text that is no
// link.
#include "display/BMCompare.h"

#include <gtest/gtest.h>

#include "tests/modules/EngineFixture.h"

namespace {

class ExpandBooks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv()); }
  EngineFixture::TEngineScope engine_;
};

TEST_F(ExpandBooks, WritesOutTheBooksOfEveryLinkAndNothingElse) {
  struct Case {
    QStringList note;
    QStringList expected;
  };
  const Case cases[] = {
      {{"See \\\\#Joh 3:16\\\\ today."}, {"See \\\\#John 3:16\\\\ today."}},
      // A range across books, a book named twice, and a module.
      {{"\\\\#Ge 1:1-Joh 1:1; Ge 2:4\\\\"}, {"\\\\#Genesis 1:1-John 1:1; Genesis 2:4\\\\"}},
      {{"\\\\#/KJV Joh 3:16\\\\"}, {"\\\\#(KJV) John 3:16\\\\"}},
      // Words outside links, and a word that only begins like a book.
      {{"Ge said Gen \\\\#1Sa 2:3\\\\"}, {"Ge said Gen \\\\#1 Samuel 2:3\\\\"}},
      // A link runs on over the end of a line.
      {{"one \\\\#Joh", "3:16\\\\ two"}, {"one \\\\#John", "3:16\\\\ two"}},
      // A "#" whose code does not come again is left as it is.
      {{"Item #Joh 3"}, {"Item #Joh 3"}},
  };
  for (const Case& c : cases) {
    QStringList lines = c.note;
    ExpandBookAbbreviations(lines);
    EXPECT_EQ(lines, c.expected) << c.note.join(u'|').toStdString();
  }
}

}  // namespace
