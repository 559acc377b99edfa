/*
 * Feeds short lines and tokens to the editor's checking rules and compares the verdict, mostly
 * from tables that set an accepted form beside a refused one. Positions given to and returned by
 * these functions count from 1. Tokens that begin with "!!" are exempt from the hyphen and period
 * checks.
 */
#include "editor/EditTokenRules.h"

#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "editor/EditCheck.h"

namespace {

// Skipped tokens are overwritten with as many blanks and not removed: "!!xyz" leaves five. A
// position found in the result therefore also fits the original line.
TEST(EditTokenRules, SkipTokensKeepPositions) {
  EXPECT_EQ(Edit_SkipTokens(QStringLiteral("a !!xyz b")), QStringLiteral("a       b"));
  EXPECT_EQ(Edit_SkipTokens(QStringLiteral("!!x")), QStringLiteral("   "));
}

// Only an odd run of three or more between two words is reported. A run at the start of the line,
// or before a skipped token, has no word on one side and passes.
TEST(EditTokenRules, OddRunsOfHyphens) {
  const struct {
    const char* line;
    bool odd;
  } cases[] = {{"a --- b", true},   {"a -- b", false},    {"a ---- b", false}, {"--- b", false},
               {"a ----- b", true}, {"a --- !!b", false}, {"plain", false}};
  for (const auto& c : cases) EXPECT_EQ(Edit_FormCheckHyphens(QString::fromLatin1(c.line)), c.odd) << c.line;
}

// A period before a small letter is suspect, except after an abbreviation, a single letter or a
// number. The position is where the suspect token starts, 4 for "ab." in "it ab. cd", and without
// a find the tokens come back empty.
TEST(EditTokenRules, PeriodsWhereCommasBelong) {
  const struct {
    const char* text;
    int position;
    const char* tokens;
  } cases[] = {{"etc. and", -1, ""},         {"ended. and", 1, "ended. and"},
               {"it ab. cd", 4, "ab. cd"},   {"a. cd", -1, ""},
               {"x,. y", 1, "x,."},          {"12. then", -1, ""},
               {"done. !!skip then", -1, ""}};
  for (const auto& c : cases) {
    QString tokens;
    EXPECT_EQ(Edit_CheckForPeriodsForCommas(QString::fromLatin1(c.text), tokens), c.position) << c.text;
    EXPECT_EQ(tokens, QString::fromLatin1(c.tokens)) << c.text;
  }
  QString tokens;
  EXPECT_EQ(Edit_CheckForPeriodsForCommas(QStringLiteral("Go ye.\u201D then he went"), tokens), -1);
}

TEST(EditTokenRules, LettersOfLatinRuns) {
  const QString wine = QStringLiteral("wine");
  // The answer depends on the place as well as the letter: the "w" of "wine" is refused here but
  // accepted after "!!" in the third check.
  EXPECT_FALSE(IsLatinCharacter(wine, 1));
  EXPECT_TRUE(IsLatinCharacter(wine, 2));
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("!!wine"), 3));
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("Kalendae"), 1));
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("jus"), 1));  // below the developer level
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("a, b"), 2));
}

// The same sign can be right or wrong by its neighbours: a comma passes between digits but not
// between letters, and a hyphen or slash must have text on both sides. "iv.12" passes as a numeral
// with a number, "xyz.12" does not.
TEST(EditTokenRules, TokensWithPunctuationInside) {
  const struct {
    const char* token;
    bool valid;
  } cases[] = {{"word", true},       {"word,next", false}, {"well-known", true}, {"and/or", true},
               {"a_b", true},        {"x\u2026y", true},   {"-ab", false},       {"ab/", false},
               {",word", false},     {"%20", false},       {"iv.12", true},      {"xyz.12", false},
               {"Ps.23:1", true},    {":12", false},       {"don\u2019t", true}, {"Moses\u2019", true},
               {"...", false},       {"***", true},        {"k.t.l", true},      {"==>", true},
               {"http://a.b", true}, {"_x,y", true},       {"a->b", true},       {"#/KJV,x", true},
               {"1,000", true},      {"U.S.A.", true},     {"a-#b", false},      {"x,y\u2019z", false}};
  const QString line = QStringLiteral("plain text");
  for (const auto& c : cases) EXPECT_EQ(IsValidToken(QString::fromUtf8(c.token), line), c.valid) << c.token;
  // A token after "EXPLORER" or "DOCUMENT" in the line names a file or folder.
  EXPECT_TRUE(IsValidToken(QStringLiteral("c:dir,x"), QStringLiteral("#Explorer c:dir,x")));
  // The keyword counts only when it stands before the token, in capitals or not.
  EXPECT_FALSE(IsValidToken(QStringLiteral("c:dir,x"), QStringLiteral("c:dir,x Explorer")));
}

TEST(EditTokenRules, ClosingSingleQuotesAndApostrophes) {
  const struct {
    const char* text;
    bool closes;
  } cases[] = {{"the word \u2018end\u2019 here", true}, {"go th\u2019 way", false},
               {"came thro\u2019 it", false},           {"will-o\u2019-the", false},
               {"in the 1990\u2019s", false},           {"don\u2019t", false},
               {"the word \u2018end\u2019", true}};
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    // The last such mark is the one judged, and 1 is added because the function counts from 1. It
    // closes a quotation only where one was opened; after "th", "thro" or "1990" it is an
    // apostrophe.
    EXPECT_EQ(Edit_ProcessClosingSingleQuote(text, static_cast<int>(text.lastIndexOf(QChar(0x2019))) + 1),
              c.closes)
        << c.text;
  }
  EXPECT_TRUE(IsJournalReference(QStringLiteral("Ps.23:1")));
  EXPECT_FALSE(IsJournalReference(QStringLiteral(":12")));
  EXPECT_FALSE(IsJournalReference(QStringLiteral("a:b")));
}

// "\-" switches the check off, "\+" and "\=" switch it on, and a line without a block code leaves
// it off if it was off.
TEST(EditCheck, OrphanCheckFollowsTheBlockCodes) {
  EXPECT_EQ(SetOrphanCheck(1, QStringLiteral(" \\-")), 0);
  EXPECT_EQ(SetOrphanCheck(0, QStringLiteral(" \\+")), 1);
  EXPECT_EQ(SetOrphanCheck(0, QStringLiteral(" \\=")), 1);
  EXPECT_EQ(SetOrphanCheck(0, QStringLiteral(" text")), 0);
}

}  // namespace
