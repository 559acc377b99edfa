/*
 * Checks paragraph numbering on plain strings, with no editor or note file involved. One test
 * covers what counts as a number token, the other turns "$$" marks into numbered lines and then
 * renumbers that same list. The counter is handed from call to call by the caller, so each step
 * sets it before numbering again.
 */
#include "editor/BMParaNo.h"

#include <gtest/gtest.h>

namespace {
// Builds an expected line. The star goes between the closing codes and the space, so Numbered(1,
// "First", "*") ends in "* First".
QString Numbered(int n, const QString& text, const QString& star = QString()) {
  return QStringLiteral("\\!\\@") + QString::number(n) + QStringLiteral(".\\@\\!") + star + QLatin1Char(' ') +
         text;
}
}  // namespace

TEST(BMParaNo, RecognisesMarksAndNumberTokens) {
  struct Case {
    const char* text;
    const char* number;
  };
  // A mark answers "9999", a token answers its digits and anything else answers an empty string.
  const Case cases[] = {
      {"$$ In the beginning", "9999"},
      {"  $$", "9999"},
      {"\\!\\@12.\\@\\!", "12"},
      {"\\!\\@3.\\@\\!*", "3"},
      {"\\!\\@12.\\@\\! text after the number", ""},  // a whole line is no token
      {"12.", ""},                                    // digits without the codes
      {"\\!\\@x.\\@\\!", ""},
      {"$$x word", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsParagraphNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.number)) << c.text;

  EXPECT_TRUE(IsModuleContainParagraphNumbers({QStringLiteral("a"), QStringLiteral("\\!\\@1.\\@\\!")}));
  // False because the number shares its string with text; the list above holds the token as a
  // string of its own.
  EXPECT_FALSE(IsModuleContainParagraphNumbers({QStringLiteral("a"), Numbered(1, QStringLiteral("text"))}));
}

TEST(BMParaNo, NumbersMarksAndRenumbersInOrder) {
  QStringList lines = {QStringLiteral("$$ First"), QStringLiteral("middle"),
                       QStringLiteral("   $$   Second")};
  // The counter holds the last number given out, so 0 makes the first mark number 1.
  int32_t counter = 0;
  EXPECT_TRUE(AddParagraphNumbers(lines, counter, false));
  EXPECT_EQ(lines,
            (QStringList{Numbered(1, QStringLiteral("First")), QStringLiteral("middle"),
                         Numbered(2, QStringLiteral("Second"))}));  // the indented mark keeps "Second" whole
  EXPECT_EQ(counter, 2);

  // A mark inserted between numbers 1 and 2 renumbers the text 1, 2, 3; a
  // star stays with its line only.
  lines.insert(1, QStringLiteral("$$ Inserted"));
  lines[0] = QStringLiteral("\\!\\@1.\\@\\!* First");
  counter = 0;
  // With true as the last argument the expected numbered lines gain a leading space; "middle" gets
  // none.
  EXPECT_TRUE(AddParagraphNumbers(lines, counter, true));
  EXPECT_EQ(lines,
            (QStringList{QLatin1Char(' ') + Numbered(1, QStringLiteral("First"), QStringLiteral("*")),
                         QLatin1Char(' ') + Numbered(2, QStringLiteral("Inserted")), QStringLiteral("middle"),
                         QLatin1Char(' ') + Numbered(3, QStringLiteral("Second"))}));

  // Numbering continues from the caller's counter; unchanged text reports no change.
  QStringList again = {Numbered(5, QStringLiteral("x"))};
  // From 4 the next number is 5, which the line already carries, hence no change though the
  // counter still advances.
  counter = 4;
  EXPECT_FALSE(AddParagraphNumbers(again, counter, false));
  EXPECT_EQ(counter, 5);
}
