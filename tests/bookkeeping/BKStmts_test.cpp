// The financial statements: the balance sheet and income statement laid
// out by the account table's statement lines, subtotals and totals by
// level, the budget column and the division summary.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "bookkeeping/BKStmts.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

class Statements : public TestSupport::SampleClient {
 protected:
  void SetUp() override {
    SampleClient::SetUp();
    WriteStatementLayout();
    SetSampleEntries();
  }
  // The report's lines with their runs of blanks reduced, for reading.
  QStringList Simplified(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) out << line.simplified();
    return out;
  }
};

// The first line beginning with the text.
QString LineWith(const QStringList& lines, const QString& start) {
  const auto found =
      std::find_if(lines.begin(), lines.end(), [&start](const QString& l) { return l.startsWith(start); });
  return found == lines.end() ? QString() : *found;
}

// The balance of every code of a type, summed plainly over the entries.
TAmount PlainSum(QChar type) {
  TAmount sum = 0;
  for (const QString& entry : BooksCtl->Entries) {
    const QStringList f = entry.split(u' ');
    if (f[1].startsWith(type)) sum += f[3].toLongLong();
    if (f[2].startsWith(type)) sum -= f[3].toLongLong();
  }
  return sum;
}

TEST_F(Statements, TheLayoutLinesPlaceAccountsSubtotalsAndTotals) {
  const QStringList lines = PrintToText([](const QString& f) { ASSERT_TRUE(PrintStatement(f)); });
  const QStringList text = Simplified(lines);
  const qsizetype sheet = text.indexOf(QStringLiteral("Balance Sheet"));
  const qsizetype income = text.indexOf(QStringLiteral("Income Statement"));
  ASSERT_GE(sheet, 0);
  ASSERT_GT(income, sheet);
  // Savings, with no balance, and the headings' blank lines are left out.
  EXPECT_EQ(text.mid(sheet + 1, income - sheet - 4).filter(QRegularExpression(QStringLiteral("\\S"))),
            (QStringList{QStringLiteral("ASSETS"), QStringLiteral("Current Assets"),
                         QStringLiteral("A01 Bank 1590.00"), QStringLiteral("=========="),
                         QStringLiteral("Total Assets 1590.00"), QStringLiteral("LIABILITIES"),
                         QStringLiteral("Liabilities"), QStringLiteral("L05 Loan 1000.00"),
                         QStringLiteral("L64 Retained earnings 590.00"), QStringLiteral("=========="),
                         QStringLiteral("Total Liabilities 1590.00")}));
  // Accounts at level 2 stand in the first column, the subtotal at level 3
  // in the second.
  const QString bank = LineWith(lines, QStringLiteral(" A01 "));
  EXPECT_EQ(bank.indexOf(QStringLiteral("1590.00")), 52 - 8);
  const QString total = LineWith(lines, QStringLiteral("      Total Assets"));
  EXPECT_EQ(total.indexOf(QStringLiteral("1590.00")), 66 - 8);
  // Assets and liabilities agree with a plain sum; the year's profit is on
  // l64.
  EXPECT_EQ(PlainSum(u'a'), 159000);
  EXPECT_EQ(-PlainSum(u'l') - ComputeProfit(), 159000);
  EXPECT_EQ(ComputeProfit(), PlainSum(u'e') + PlainSum(u'r'));

  EXPECT_TRUE(text.contains(QStringLiteral("QTD YTD")));
  EXPECT_TRUE(text.contains(QStringLiteral("R01 Sales 500.00 500.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("E01 General 0.00 30.00")));  // March is not in the quarter
  EXPECT_TRUE(text.contains(QStringLiteral("Total Revenue 700.00 700.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("Total Expenses 80.00 110.00")));
  // The level-9 total: the sign reversed and a dollar sign.
  EXPECT_EQ(text.filter(QStringLiteral("Net Income")).first(), QStringLiteral("Net Income $620.00 $590.00"));
  EXPECT_EQ(-PlainSum(u'r') - PlainSum(u'e'), 59000);
}

TEST_F(Statements, RevenueOfTwoDivisionsGivesADivisionSummary) {
  QStringList text = Simplified(PrintToText([](const QString& f) { ASSERT_TRUE(PrintStatement(f)); }));
  const qsizetype summary = text.indexOf(QStringLiteral("Division Summary"));
  ASSERT_GE(summary, 0);
  text = text.mid(summary);
  EXPECT_EQ(text.filter(QStringLiteral("Net Income")),
            (QStringList{QStringLiteral("Net Income $420.00 $390.00"),
                         QStringLiteral("Net Income $200.00 $200.00")}));
  EXPECT_LT(text.indexOf(QStringLiteral("Head office")), text.indexOf(QStringLiteral("Branch")));
  // One division only: no summary.
  BooksCtl->Entries.removeAt(2);
  EXPECT_FALSE(Simplified(PrintToText([](const QString& f) {
                 ASSERT_TRUE(PrintStatement(f));
               })).contains(QStringLiteral("Division Summary")));
}

TEST_F(Statements, ABudgetTakesTheQuarterColumnOfTheIncomeStatement) {
  // The budget of calendar 2009 is named after the year end that opened it.
  Write(QStringLiteral("Budgt08.Dec"), {QStringLiteral("* budget"), QStringLiteral("P Year"),
                                        QStringLiteral("r010 -1 -2 -3 -4 -5 -650.00 -7 -8 -9 -10 -11 -12")});
  QStringList lines = PrintToText([](const QString& f) { ASSERT_TRUE(PrintStatement(f)); });
  QStringList text = Simplified(lines);
  EXPECT_TRUE(text.contains(QStringLiteral("YTD Prev. YTD")));
  EXPECT_TRUE(text.contains(QStringLiteral("R01 Sales 500.00 650.00")));
  const QString sales = LineWith(lines, QStringLiteral(" R01 "));
  EXPECT_EQ(sales.indexOf(QStringLiteral("650.00")), 80 - 7);
  // A year's figure prorated: six months of 1200.00; a code of three
  // characters is the account's division 0.
  Write(QStringLiteral("Budgt08.Dec"),
        {QStringLiteral("Annual YTD"), QStringLiteral("r010 -1200.00"), QStringLiteral("r12 -360")});
  text = Simplified(PrintToText([](const QString& f) { ASSERT_TRUE(PrintStatement(f)); }));
  EXPECT_TRUE(text.contains(QStringLiteral("R01 Sales 500.00 600.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("R12 Fees 200.00 180.00")));
}

TEST_F(Statements, ABudgetLineThatCannotBeReadIsNamedAndNothingPrinted) {
  // June is the sixth fiscal month: its figure is the line's sixth.
  const std::vector<QStringList> budgets = {
      {QStringLiteral("Annual YTD"), QStringLiteral("r010 -1200.00"), QStringLiteral("r120 lots")},
      {QStringLiteral("Annual YTD"), QStringLiteral("Sales -1200.00")},
      {QStringLiteral("Annual YTD"), QStringLiteral("r010")},
      {QStringLiteral("P Year"), QStringLiteral("r010 -1 -2 -3 -4 -5")},
      {QStringLiteral("P Year"), QStringLiteral("r010 -1 -2 -3 -4 -5 -6,50.00 -7")},
  };
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  for (const QStringList& budget : budgets) {
    Write(QStringLiteral("Budgt08.Dec"), budget);
    boxes.shown.clear();
    EXPECT_FALSE(PrintStatement(Path(QStringLiteral("Statemnt.txt")))) << budget.last().toStdString();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(
        boxes.shown[0].text.startsWith(QStringLiteral("Budget line not understood: ") + budget.last()))
        << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(Exists(QStringLiteral("Statemnt.txt")));
  }
}

TEST_F(Statements, AmountsAndABadLayoutLine) {
  EXPECT_EQ(FormatStatementAmount(QStringLiteral("a010"), false, -5), QStringLiteral("(0.05)"));
  EXPECT_EQ(FormatStatementAmount(QStringLiteral("a010"), false, 5), QStringLiteral("0.05 "));
  EXPECT_EQ(FormatStatementAmount(QStringLiteral("r010"), true, -5), QStringLiteral("$0.05 "));
  EXPECT_EQ(FormatStatementAmount(QStringLiteral("l010"), true, 5), QStringLiteral("($0.05)"));
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  BooksCtl->ControlLines << QStringLiteral("abx0 Broken");
  EXPECT_FALSE(PrintStatement(Path(QStringLiteral("Statemnt.txt"))));
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(Exists(QStringLiteral("Statemnt.txt")));
}

}  // namespace
