#include "compiler/BMHotok.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMMerge.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/TextOpt.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

namespace VF = VersionFormat;

TEST(HotTokenSlots, CaseAndValueOfASlotText) {
  struct Case {
    QString slotText;
    bool capital;
    QString token;
  };
  const Case cases[] = {
      {"the       ", false, "the"},
      {"God      *", true, "God"},
      {" +,       ", true, " +,"},  // marks always count as capitalised
      {"          ", true, "         "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TokenCase(c.slotText), c.capital) << c.slotText.toStdString();
    EXPECT_EQ(TokenValue(c.slotText), c.token) << c.slotText.toStdString();
  }
  // The count of a candidate line: 1,048,576 less its six digits.
  EXPECT_EQ(1048576 - HexToInt("0FFFFD"), 3);
}

class HotTokensTest : public BuildFixture {
 protected:
  // `count` candidates, the most frequent first ("t0000" with the highest count).
  void Candidates(int count) {
    ASSERT_TRUE(Define({"ModuleShortTitle T ModuleTitle T ModuleCode Bible LanguageCode ENG"}));
    QStringList& lines = BuildTarget().hotTokenCandidates;
    for (int i = 0; i < count; ++i)
      lines << HotTokenCandidate(QStringLiteral("t%1").arg(count - i, 4, 10, QChar('0')), 5000 - i,
                                 i % 2 == 0);
    SortAndCheckStringList(lines);
    tools_->WordRecordCount = 1000000;
  }
};

TEST_F(HotTokensTest, AHundredCandidatesAreAllHot) {
  Candidates(100);
  ASSERT_TRUE(HotTokens());
  const TDBControl& header = BuildTarget().header;
  // Slots 5..104 hold the tokens in text order, not by count.
  for (int slot = 5; slot <= 104; ++slot)
    EXPECT_EQ(header.GetHotTokens(slot), QStringLiteral("t%1").arg(slot - 4, 4, 10, QChar('0'))) << slot;
  EXPECT_TRUE(header.GetHotTokens(105).isEmpty());
  // "t0100" was first by count and carries the capital mark.
  EXPECT_TRUE(header.GetHotTokensCase(104));
  EXPECT_FALSE(header.GetHotTokensCase(103));
  EXPECT_EQ(BuildTarget().tokenCache.LastCode, 104);
  TTextOpt saved;
  (void)saved.LoadCache(Source());
  EXPECT_EQ(saved.LastCode, 0);  // a count below 128 reads as an empty cache
}

TEST_F(HotTokensTest, ThreeThousandCandidatesFillTheHotSlotsAndTheCache) {
  Candidates(3000);
  ASSERT_TRUE(HotTokens());
  const TTextOpt& cache = BuildTarget().tokenCache;
  EXPECT_EQ(cache.LastCode, 1023);
  // Slot 128 is candidate 124 in count order (candidates start at slot 5).
  EXPECT_EQ(cache.Slot(128).text, "t2877");
  EXPECT_EQ(cache.Slot(1023).text, QStringLiteral("t%1").arg(3000 - 1018, 4, 10, QChar('0')));
  EXPECT_EQ(cache.Slot(128).tokenNumber, 0);
  TTextOpt saved;
  ASSERT_TRUE(saved.LoadCache(Source()));
  EXPECT_EQ(saved.LastCode, 1023);
  EXPECT_EQ(saved.Slot(500).text, cache.Slot(500).text);
  tools_->SysLogClose();
  const QStringList log = UserFile("Tools.Log");
  // Candidates after slot 2047 are not read: 2043 counted of 3000.
  EXPECT_EQ(log.filter("Hot Tokens Hit Ratio at 2047: ").size(), 1);
}

}  // namespace
