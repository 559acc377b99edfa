// Rolling a month forward: opening lines of every account in the next
// month's book file, the closing batch line, the year-end closing into the
// profit account with the budget skeleton, and which month comes next.
#include <gtest/gtest.h>

#include "bookkeeping/BKFrwd.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// These tests put entries straight into BooksCtl, roll the chosen month forward and compare the
// next month's book file line by line. An entry holds date, debit account, credit account and
// amount in cents; its year 30 comes out as 09. ForwardBookEntries writes a line for each open
// balance, dated by the last entry behind it, then a batch line that adds up their sizes whatever
// their side. The date helpers that pick the target month are tested last, on their own.
class RollForward : public TestSupport::SampleClient {
 protected:
  void SetEntries(const QStringList& entries, const QStringList& accounts) {
    BooksCtl->Entries = entries;
    // The two codes in front come before the real accounts, and no opening line is written for
    // them.
    BooksCtl->AccountCodesUsed = QStringList{QStringLiteral("c010"), QStringLiteral("d010")} + accounts;
  }
};

TEST_F(RollForward, BalancesOpenTheNextMonthAndABatchLineClosesTheSection) {
  // a010 comes to 500.00 - 200.00 + 120.00 = 420.00 and l050 to 120.00 on the credit side, so the
  // batch line says 540.00. r010 and e120 are not among the accounts passed, so they get no line.
  SetEntries({QStringLiteral("300605 a010 r010 50000"), QStringLiteral("300620 e120 a010 20000"),
              QStringLiteral("300622 a010 l050 12000")},
             {QStringLiteral("a010"), QStringLiteral("l050")});
  Write(QStringLiteral("Books09.Jul"), {QStringLiteral("* July"), QStringLiteral("03 e12a 10.00 Paper")});
  ASSERT_TRUE(ForwardBookEntries());
  const QStringList july = {
      QStringLiteral("090622 da010      420.00 YTD"),
      QStringLiteral("090622 cl050      120.00 YTD"),
      QStringLiteral("090701 aa         540.00 BTD -END-"),
      QStringLiteral("* July"),
      QStringLiteral("03 e12a 10.00 Paper"),
  };
  EXPECT_EQ(Read(QStringLiteral("Books09.Jul")), july);
  // A budget file is written at the year end only, and June is not one here.
  EXPECT_FALSE(Exists(QStringLiteral("Budgt09.Jun")));

  // Again after a correction: one opening section, and the first entry
  // behind it takes its full date from the section it replaced.
  BooksCtl->Entries.removeLast();
  // Without the 120.00 entry a010 falls to 300.00, dated by the entry of the 20th, and l050 has no
  // balance left and so no line.
  ASSERT_TRUE(ForwardBookEntries());
  EXPECT_EQ(Read(QStringLiteral("Books09.Jul")),
            (QStringList{QStringLiteral("090620 da010      300.00 YTD"),
                         QStringLiteral("090701 aa         300.00 BTD -END-"), QStringLiteral("* July"),
                         QStringLiteral("090703 e12a 10.00 Paper")}));
}

TEST_F(RollForward, TheYearEndClosesIncomeIntoProfitAndWritesTheBudgetSkeleton) {
  Choose(QStringLiteral("2009"), 12);
  // The bank holds 300.00 + 1000.00 - 400.00 = 900.00. Income of 1300.00 less 400.00 of expense
  // gives the same 900.00 as profit on l640, which is opened though it is not among the accounts.
  SetEntries({QStringLiteral("300301 a010 r010 30000"), QStringLiteral("301201 a010 r010 100000"),
              QStringLiteral("301215 e120 a010 40000")},
             {QStringLiteral("a010"), QStringLiteral("r010"), QStringLiteral("e120")});
  ASSERT_TRUE(ForwardBookEntries());
  EXPECT_EQ(Read(QStringLiteral("Books10.Jan")),
            (QStringList{QStringLiteral("091215 da010      900.00 YTD"),
                         QStringLiteral("091215 cl640      900.00 YTD"),
                         QStringLiteral("100101 aa        1800.00 BTD -END-")}));
  // The twelve figures run from January to December and are cumulative, with credits negative:
  // r010 stays at -300.00 from March and reaches -1300.00 in December.
  EXPECT_EQ(
      Read(QStringLiteral("Budgt09.Dec")),
      (QStringList{QStringLiteral("Prev. YTD"),
                   QStringLiteral("r010 0.00 0.00 -300.00 -300.00 -300.00 -300.00 -300.00 -300.00 -300.00 "
                                  "-300.00 -300.00 -1300.00"),
                   QStringLiteral("e120 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 400.00")}));
}

TEST_F(RollForward, AQuarterBalanceOfAnIncomeAccountOpensAsQuarterToDate) {
  // Mid-year the income accounts carry their year and quarter apart.
  SetEntries({QStringLiteral("300301 a010 r010 30000"), QStringLiteral("300601 a010 r010 10000")},
             {QStringLiteral("a010"), QStringLiteral("r010")});
  ASSERT_TRUE(ForwardBookEntries());
  EXPECT_EQ(Read(QStringLiteral("Books09.Jul")),
            (QStringList{QStringLiteral("090601 da010      400.00 YTD"),
                         QStringLiteral("090301 cr010      300.00 YTD"),
                         QStringLiteral("090601 cr010      100.00 QTD"),
                         QStringLiteral("090701 aa         800.00 BTD -END-")}));
}

TEST_F(RollForward, TheMonthAfterAYearEndIsTheFirstThatHasBooks) {
  // This helper goes by the calendar alone, turning the year after December and setting the day to
  // 01.
  EXPECT_EQ(GetNextMonthsDate(QStringLiteral("091215")), QStringLiteral("100101"));
  EXPECT_EQ(GetNextMonthsDate(QStringLiteral("990430")), QStringLiteral("990501"));
  BooksCtl->YearEndMonth = QStringLiteral("06");
  // With no later book file, even a year end goes to the plain next month.
  EXPECT_EQ(GetForwardDate(QStringLiteral("090601")), QStringLiteral("090701"));
  EXPECT_EQ(GetForwardDate(QStringLiteral("090501")), QStringLiteral("090601"));
  Write(QStringLiteral("Books09.Sep"), {QStringLiteral("* September")});
  // Now July and August are passed over, as September is the first month after the year end with a
  // book file.
  EXPECT_EQ(GetForwardDate(QStringLiteral("090601")), QStringLiteral("090901"));
  Write(QStringLiteral("Books10.Aug"), {QStringLiteral("* August")});
  // August 2010 comes before September by month name but lies later, so the nearer file still
  // wins.
  EXPECT_EQ(GetForwardDate(QStringLiteral("090601")), QStringLiteral("090901"));
  // July is not the year end, so August follows even though only September has books.
  EXPECT_EQ(GetForwardDate(QStringLiteral("090701")), QStringLiteral("090801"));
}

}  // namespace
