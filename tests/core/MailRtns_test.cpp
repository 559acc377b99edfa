/*
 * Checks text helpers: padding to a fixed width, joining and splitting lists, and searching text.
 * Padding also cuts, keeping the leftmost characters whichever side is filled. Positions count
 * from 1, leaving 0 for not found.
 */
#include "core/MailRtns.h"

#include <gtest/gtest.h>

#include "core/Tools.h"

namespace {

TEST(MailRtns, FixedWidthFields) {
  EXPECT_EQ(PadL(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
  EXPECT_EQ(PadL(QStringLiteral("ab"), 4), QStringLiteral("  ab"));
  EXPECT_EQ(PadR(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
  EXPECT_EQ(PadR(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
  EXPECT_EQ(PadL(QStringLiteral("ab"), 0), QString());
}

TEST(MailRtns, JoinAndSplit) {
  // Backslash is the separator, so one inside an item becomes a slash; trailing blanks go too.
  EXPECT_EQ(StringsToStr({QStringLiteral("a\\b  "), QStringLiteral("c")}), QStringLiteral("a/b\\c"));
  EXPECT_EQ(StringsToStr({}), QString());

  QStringList list = {QStringLiteral("kept")};
  StrToStrings(QStringLiteral(" a,,b "), list, QStringLiteral(","));
  EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QStringLiteral("a"), QString(), QStringLiteral("b")}));
  // Splitting appends to the list, yet blank text adds nothing, not even an empty item: the size
  // stays 4.
  StrToStrings(QStringLiteral("   "), list, QStringLiteral(","));
  EXPECT_EQ(list.size(), 4);
  list.clear();
  StrToStrings(QStringLiteral("a,"), list, QStringLiteral(","));
  EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QString()}));
  // The round trip the desktop files rely on.
  list.clear();
  StrToStrings(StringsToStr({QStringLiteral("x"), QStringLiteral("y z")}), list, QStringLiteral("\\"));
  EXPECT_EQ(list, (QStringList{QStringLiteral("x"), QStringLiteral("y z")}));
}

TEST(ToolsText, PosTextIgnoresCase) {
  EXPECT_EQ(Tools::PosText(QStringLiteral("B"), QStringLiteral("abc")), 2);
  EXPECT_EQ(Tools::PosText(QStringLiteral("x"), QStringLiteral("abc")), 0);
  // Case folding reaches beyond ASCII: the accented capital matches its small form, third after
  // the l and the apostrophe.
  EXPECT_EQ(Tools::PosText(QString::fromUtf16(u"\u00C9T"), QString::fromUtf16(u"l'\u00e9t\u00e9")), 3);
  EXPECT_EQ(Tools::Character(QStringLiteral("ab"), 2), QChar(u'b'));
}

}  // namespace
