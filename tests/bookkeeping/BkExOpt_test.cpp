// The extract: criteria read from an options file with their error lines,
// and the entries of several months selected by codes, dates, divisions
// and descriptions.
#include <gtest/gtest.h>

#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/BkExec.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

class Extract : public TestSupport::SampleClient {
 protected:
  QString Options(const QStringList& lines) {
    Write(QStringLiteral("Test.Opt"), lines);
    return Path(QStringLiteral("Test.Opt"));
  }
  QStringList Errors() { return Read(QStringLiteral("Test.Opt")).filter(QStringLiteral("*** Error ")); }

  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam seam_{&boxes_};
};

TEST_F(Extract, CriteriaAreReadAndTheirErrorsWrittenAtTheEnd) {
  TExtractCriteria criteria;
  const QString file =
      Options({QStringLiteral("* criteria"), QStringLiteral("lots codes a01 E12 to e15 r01"),
               QStringLiteral("START 090401 stop 090431 Divisions 1 1 2 x"),
               QStringLiteral("subacct \"Lot 5\" start 100101"), QStringLiteral("*** Error old")});
  EXPECT_FALSE(GetExtractOptions(file, criteria));
  EXPECT_EQ(Errors(), (QStringList{QStringLiteral("*** Error Unknown KeyWord: lots"),
                                   QStringLiteral("*** Error Invalid Ending Date: 090431"),
                                   QStringLiteral("*** Error Invalid Division: 1"),
                                   QStringLiteral("*** Error Invalid Division: 2"),
                                   QStringLiteral("*** Error Invalid Division: x"),
                                   QStringLiteral("*** Error Invalid Starting Date: 100101")}));
  EXPECT_EQ(criteria.fromCodes,
            (QStringList{QStringLiteral("a01"), QStringLiteral("e12"), QStringLiteral("r01")}));
  EXPECT_EQ(criteria.toCodes,
            (QStringList{QStringLiteral("a01"), QStringLiteral("e15"), QStringLiteral("r01")}));
  EXPECT_EQ(criteria.start, QStringLiteral("300401"));
  EXPECT_EQ(criteria.stop, QStringLiteral("301231"));
  EXPECT_EQ(criteria.divisions, QStringList{QStringLiteral("1")});
  EXPECT_EQ(criteria.subAccounts, QStringList{QStringLiteral("Lot 5")});
  EXPECT_TRUE(IsAccountCodeSelect(QStringLiteral("e140"), criteria));
  EXPECT_FALSE(IsAccountCodeSelect(QStringLiteral("e160"), criteria));
  EXPECT_TRUE(InSubAccount(criteria, QStringLiteral("fence lot 5")));

  // A later start is fine once a later stop came first; "To" without a
  // range to close is an error line.
  EXPECT_FALSE(GetExtractOptions(Options({QStringLiteral("stop 101231 start 100301 to e15")}), criteria));
  EXPECT_EQ(Errors(), QStringList{QStringLiteral("*** Error No Codes before To: e15")});
  EXPECT_EQ(criteria.start, QStringLiteral("310301"));
  EXPECT_TRUE(GetExtractOptions(Options({QStringLiteral("stop 101231 start 100301")}), criteria));
  EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(Extract, EntriesOfSeveralMonthsAreSelectedByCodesDatesAndDescriptions) {
  Write(QStringLiteral("Books09.Mar"),
        {QStringLiteral("090301 e12a 10.00 1 Paper lot 5"), QStringLiteral("ar 25.00 Sales lot 5"),
         QStringLiteral("e1a 3.00 2 Stamps lot 5")});
  Write(QStringLiteral("Books09.Jun"),
        {QStringLiteral("090601 da 100.00 YTD Lot 5"), QStringLiteral("cl05 100.00 YTD"),
         QStringLiteral("02 e12a 7.00 3 Ink lot 5"), QStringLiteral("03 e12a 8.00 4 Toner")});
  Write(QStringLiteral("Books09.Dec"), {QStringLiteral("091201 e12a 99 5 lot 5")});
  Write(QStringLiteral("Books09.Bak"), {QStringLiteral("not a month")});
  Write(QStringLiteral("Books08.Jun"), {QStringLiteral("080601 e12a 1 6 lot 5")});
  ASSERT_TRUE(
      ExtractOptions(Options({QStringLiteral("codes e12 start 090301 stop 091130 subacct \"lot 5\"")})));
  EXPECT_EQ(BooksCtl->Entries, (QStringList{QStringLiteral("300301 e120 a010 1000 1 \"Paper lot 5\""),
                                            QStringLiteral("300602 e120 a010 700 3 \"Ink lot 5\"")}));
  EXPECT_EQ(BooksCtl->AccountCodesUsed,
            (QStringList{QStringLiteral("c010"), QStringLiteral("d010"), QStringLiteral("e120")}));
  EXPECT_EQ(BooksCtl->SelectedMonth, QStringLiteral("Jun"));
  EXPECT_TRUE(boxes_.shown.empty());

  // A month that fails its check is named and left out.
  Write(QStringLiteral("Books09.Mar"), {QStringLiteral("090301 e12a x 1 Paper lot 5")});
  ASSERT_TRUE(ExtractOptions(Options({QStringLiteral("codes a01 to z99")})));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("Books09.Mar")));
  EXPECT_EQ(BooksCtl->Entries.size(), 3);  // June's two beyond its opening lines, December's one

  // The sample options file selects nothing until its lines are taken in.
  ASSERT_TRUE(ExtractOptions(Options(SampleOptionsLines())));
  EXPECT_TRUE(BooksCtl->Entries.isEmpty());
}

// A line whose accounts are wrong fails its month as the check would:
// outside the check it was a bare date, and the rest of the month went
// into the extract without a word.
TEST_F(Extract, AMonthWithAWrongAccountIsNamedAndLeftOut) {
  Write(QStringLiteral("Books09.Mar"),
        {QStringLiteral("090301 e12a 10.00 1 Paper"), QStringLiteral("02 e77a 5.00 2 Typo")});
  Write(QStringLiteral("Books09.Jun"), {QStringLiteral("090602 e12a 7.00 3 Ink")});
  ASSERT_TRUE(ExtractOptions(Options({QStringLiteral("codes a01 to z99")})));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("Books09.Mar")));
  EXPECT_EQ(BooksCtl->Entries, QStringList{QStringLiteral("300602 e120 a010 700 3 \"Ink\"")});
}

}  // namespace
