#include "editor/EditTokenRules.h"

#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "editor/EditCheck.h"

namespace {

TEST(EditTokenRules, SkipTokensKeepPositions) {
  EXPECT_EQ(Edit_SkipTokens(QStringLiteral("a !!xyz b")), QStringLiteral("a       b"));
  EXPECT_EQ(Edit_SkipTokens(QStringLiteral("!!x")), QStringLiteral("   "));
}

TEST(EditTokenRules, OddRunsOfHyphens) {
  const struct {
    const char* line;
    bool odd;
  } cases[] = {{"a --- b", true}, {"a -- b", false}, {"a ---- b", false}, {"--- b", false},
               {"a ----- b", true}, {"a --- !!b", false}, {"plain", false}};
  for (const auto& c : cases) EXPECT_EQ(Edit_FormCheckHyphens(QString::fromLatin1(c.line)), c.odd) << c.line;
}

TEST(EditTokenRules, PeriodsWhereCommasBelong) {
  const struct {
    const char* text;
    int position;
    const char* tokens;
  } cases[] = {{"etc. and", -1, ""},
               {"ended. and", 1, "ended. and"},
               {"it ab. cd", 4, "ab. cd"},
               {"a. cd", -1, ""},
               {"x,. y", 1, "x,."},
               {"12. then", -1, ""},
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
  EXPECT_FALSE(IsLatinCharacter(wine, 1));
  EXPECT_TRUE(IsLatinCharacter(wine, 2));
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("!!wine"), 3));
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("Kalendae"), 1));
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("jus"), 1));  // below the developer level
  EXPECT_TRUE(IsLatinCharacter(QStringLiteral("a, b"), 2));
}

TEST(EditCheck, OrphanCheckFollowsTheBlockCodes) {
  EXPECT_EQ(SetOrphanCheck(1, QStringLiteral(" \\-")), 0);
  EXPECT_EQ(SetOrphanCheck(0, QStringLiteral(" \\+")), 1);
  EXPECT_EQ(SetOrphanCheck(0, QStringLiteral(" \\=")), 1);
  EXPECT_EQ(SetOrphanCheck(0, QStringLiteral(" text")), 0);
}

}  // namespace
