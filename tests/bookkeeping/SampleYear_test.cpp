// The sample client's year end to end: its twelve months checked and
// rolled forward one after another into the next year, a month reconciled
// against the bank, the year extracted by codes and dates, and the year
// consolidated. Balances are confirmed by plain sums over what the months
// hold: each month a sale of 25.00 into the bank and a cheque of 10.00 for
// paper out of it.
#include <gtest/gtest.h>
#include <QScopeGuard>

#include <map>

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/BkMerge.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

constexpr TAmount kSale = 2500, kPaper = 1000;

// Balances by account, debits positive.
using Balances = std::map<QString, TAmount>;

class SampleYear : public TestSupport::SampleClient {
 protected:
  void SetUp() override {
    SampleClient::SetUp();
    WriteStatementLayout();  // with the retained earnings account the year end closes into
    WriteSampleYear(/*mistakes=*/false);
  }

  // The opening section of a book file: each account's balance (its year
  // and quarter lines together) and the total the batch line states.
  Balances Opening(const QString& bookFile, TAmount& batchTotal) const {
    Balances balances;
    batchTotal = -1;
    for (const QString& line : Read(bookFile)) {
      const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (fields.size() < 3) break;
      const TAmount amount = StrToAmount(fields[2]);
      if (line.contains(QStringLiteral("-END-"))) {
        batchTotal = amount;
        break;
      }
      const QString account = fields[1].mid(1);
      balances[account] += fields[1].startsWith(QLatin1Char('d')) ? amount : -amount;
    }
    return balances;
  }

  // The balances of the checked entries now in BooksCtl, summed plainly.
  static Balances Posted() {
    Balances balances;
    for (const QString& entry : BooksCtl->Entries) {
      const QStringList fields = entry.split(QLatin1Char(' '));
      balances[fields[1]] += fields[3].toLongLong();
      balances[fields[2]] -= fields[3].toLongLong();
    }
    return balances;
  }

  static TAmount Size(const Balances& balances) {
    TAmount total = 0;
    for (const auto& [account, amount] : balances) total += amount < 0 ? -amount : amount;
    return total;
  }

  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam seam_{&boxes_};
};

TEST_F(SampleYear, TwelveCheckedMonthsRollForwardIntoTheNextYear) {
  for (int month = 1; month <= 12; ++month) {
    Choose(QStringLiteral("2009"), month);
    ASSERT_TRUE(Check()) << "month " << month;
    ASSERT_TRUE(ForwardBookEntries()) << "month " << month;
    if (month == 12) break;
    // Next month opens with this month's closing balances, and the batch
    // line states their size.
    const Balances expected = {{QStringLiteral("a010"), month * (kSale - kPaper)},
                               {QStringLiteral("r010"), -month * kSale},
                               {QStringLiteral("e120"), month * kPaper}};
    TAmount batchTotal = 0;
    EXPECT_EQ(Opening(QStringLiteral("Books09.") + MonthName(month), batchTotal), expected)
        << "month " << month;
    EXPECT_EQ(batchTotal, Size(expected)) << "month " << month;
  }

  // The year end closes the income accounts into profit, and next year
  // opens with the bank and the year's profit alone.
  const Balances closing = {{QStringLiteral("a010"), 12 * (kSale - kPaper)},
                            {QStringLiteral("l640"), -12 * (kSale - kPaper)}};
  TAmount batchTotal = 0;
  EXPECT_EQ(Opening(QStringLiteral("Books10.Jan"), batchTotal), closing);
  EXPECT_EQ(batchTotal, Size(closing));
  // The budget skeleton carries each income account's running total; the
  // year-end month knows the earlier months only through its opening
  // lines, so its last column holds the year's totals (the consolidated
  // year gives every month, below).
  const QStringList budget = Read(QStringLiteral("Budgt09.Dec"));
  ASSERT_EQ(budget.size(), 3);
  EXPECT_TRUE(budget[1].startsWith(QStringLiteral("r010 ")) &&
              budget[1].endsWith(QLatin1Char(' ') + AmountToPrint(-12 * kSale)))
      << budget[1].toStdString();
  EXPECT_TRUE(budget[2].startsWith(QStringLiteral("e120 ")) &&
              budget[2].endsWith(QLatin1Char(' ') + AmountToPrint(12 * kPaper)))
      << budget[2].toStdString();

  // The new year checks with those balances.
  Choose(QStringLiteral("2010"), 1);
  ASSERT_TRUE(Check());
  const Balances opened = Posted();
  EXPECT_EQ(opened.at(QStringLiteral("a010")), closing.at(QStringLiteral("a010")));
  EXPECT_EQ(opened.at(QStringLiteral("l640")), closing.at(QStringLiteral("l640")));
}

TEST_F(SampleYear, AMonthReconciledAgainstTheBankReportsAMissingAndAnExtraItem) {
  for (int month = 1; month <= 5; ++month) {
    Choose(QStringLiteral("2009"), month);
    ASSERT_TRUE(Check()) << "month " << month;
    ASSERT_TRUE(ForwardBookEntries()) << "month " << month;
  }
  // June opens with 75.00 in the bank. The statement shows the sale and a
  // charge of 12.50 the books do not have; cheque 106 has not come back.
  Choose(QStringLiteral("2009"), 6);
  Write(QStringLiteral("Stmts09.Jun"),
        {QStringLiteral("=       75.00"), QStringLiteral("* -END-"), QStringLiteral("-25.00 12.50 = 87.50")});
  EXPECT_FALSE(Check());
  const QStringList july = Read(QStringLiteral("Stmts09.Jul"));
  ASSERT_GE(july.size(), 2);
  EXPECT_EQ(july.mid(0, 2),
            (QStringList{QStringLiteral("         10.00 106"), QStringLiteral("        12.50 STMT")}));
  EXPECT_EQ(july.filter(QStringLiteral("*** Error ")).size(), 2)
      << july.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SampleYear, TheYearIsExtractedByCodesAndDatesThenConsolidated) {
  for (int month = 1; month <= 12; ++month) {
    Choose(QStringLiteral("2009"), month);
    ASSERT_TRUE(Check()) << "month " << month;
    ASSERT_TRUE(ForwardBookEntries()) << "month " << month;
  }
  Choose(QStringLiteral("2009"), 12);

  // Paper bought from March to June: four cheques, the months' opening
  // sections left out.
  Write(QStringLiteral("Paper.Opt"), {QStringLiteral("codes e12 start 090301 stop 090630")});
  ASSERT_TRUE(ExtractOptions(Path(QStringLiteral("Paper.Opt"))));
  QStringList expected;
  for (const char* mm : {"03", "04", "05", "06"})
    expected.append(QStringLiteral("30MM01 e120 a010 1000 1MM \"Paper\"")
                        .replace(QStringLiteral("MM"), QLatin1String(mm)));
  EXPECT_EQ(BooksCtl->Entries, expected);

  // Consolidated under December, the year checks as one file with the
  // year's balances; the monthly files are in the recycle bin.
  const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
  const auto restoreHome = qScopeGuard([&] {
    if (oldHome.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", oldHome);
  });
  qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/share")).toLocal8Bit());
  ASSERT_TRUE(MergeBooks());
  for (int month = 1; month <= 11; ++month)
    EXPECT_FALSE(Exists(QStringLiteral("Books09.") + MonthName(month - 1))) << "month " << month;
  ASSERT_TRUE(Check());
  EXPECT_EQ(BooksCtl->Entries.size(), 24);
  const Balances year = Posted();
  EXPECT_EQ(year.at(QStringLiteral("a010")), 12 * (kSale - kPaper));
  EXPECT_EQ(year.at(QStringLiteral("r010")), -12 * kSale);
  EXPECT_EQ(year.at(QStringLiteral("e120")), 12 * kPaper);

  // Rolled forward from the consolidated year, the budget skeleton has
  // every month's running total.
  ASSERT_TRUE(ForwardBookEntries());
  QString sales = QStringLiteral("r010"), paper = QStringLiteral("e120");
  for (int month = 1; month <= 12; ++month) {
    sales += QLatin1Char(' ') + AmountToPrint(-month * kSale);
    paper += QLatin1Char(' ') + AmountToPrint(month * kPaper);
  }
  EXPECT_EQ(Read(QStringLiteral("Budgt09.Dec")), (QStringList{QStringLiteral("Prev. YTD"), sales, paper}));
}

}  // namespace
