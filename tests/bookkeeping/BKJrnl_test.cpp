// The journal: a block per account with its entries, month subtotals, the
// year total and balance, carried balances and inactive accounts.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "bookkeeping/BKJrnl.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

class Journal : public TestSupport::SampleClient {};

TEST_F(Journal, EachAccountListsItsEntriesWithMonthAndYearTotals) {
  WriteStatementLayout();
  SetSampleEntries();
  const QStringList lines = PrintToText([](const QString& f) { PrintJournal(f); });
  const qsizetype bank = lines.indexOf(QStringLiteral("Account  A010    Head office - Bank"));
  ASSERT_GE(bank, 0);
  EXPECT_EQ(
      lines.mid(bank, 16),
      (QStringList{
          QStringLiteral("Account  A010    Head office - Bank"),
          QString(),
          QStringLiteral(" Date  Acct Ref  Description                      Debits    Credits       Total"),
          QStringLiteral("090101 A010 YTD                                  1000.00"),
          QStringLiteral("                 MTD Total  ..............  $    1000.00       0.00     1000.00"),
          QStringLiteral("Mar 15 A010 4    General                                      30.00"),
          QStringLiteral("                 MTD Total  ..............  $       0.00      30.00      970.00"),
          QStringLiteral("Apr 10 A010 2    Fees                             200.00"),
          QStringLiteral("                 MTD Total  ..............  $     200.00       0.00     1170.00"),
          QStringLiteral("Jun 05 A010 1    Sales                            500.00"),
          QStringLiteral("Jun 20 A010 3    Paper                                        80.00"),
          QStringLiteral("                 MTD Total  ..............  $     500.00      80.00     1590.00"),
          QStringLiteral("                 YTD Total  ..............  $    1700.00     110.00     1590.00"),
          QString(),
          QStringLiteral("Account  L050    Inactive Since 090101 ...  $    1000.00"),
          QString(),
      }));
  // Every account's year line against a plain sum of its entries.
  for (qsizetype a = 2; a < BooksCtl->AccountCodesUsed.size(); ++a) {
    const QString code = BooksCtl->AccountCodesUsed[a];
    TAmount debits = 0, credits = 0;
    for (const QString& entry : BooksCtl->Entries) {
      const QStringList f = entry.split(u' ');
      if (f[1] == code) debits += f[3].toLongLong();
      if (f[2] == code) credits += f[3].toLongLong();
    }
    if (code == QLatin1String("l050")) continue;  // inactive
    const qsizetype block = lines.indexOf(
        QRegularExpression(QStringLiteral("Account  ") + code.toUpper() + QStringLiteral(" .*")));
    ASSERT_GE(block, 0) << code.toStdString();
    const QString year = lines.mid(block).filter(QStringLiteral("YTD Total")).first().simplified();
    const TAmount balance = code.startsWith(u'r') ? credits - debits : debits - credits;
    EXPECT_EQ(year, QStringLiteral("YTD Total .............. $ ") + AmountToPrint(debits) + QLatin1Char(' ') +
                        AmountToPrint(credits) + QLatin1Char(' ') + AmountToPrint(balance));
  }
}

TEST_F(Journal, InactiveAccountsZeroAmountsAndYearLines) {
  // Two accounts with only carried balances follow one blank line; a zero
  // amount is a credit; entries over more than two years are marked by
  // year lines.
  BooksCtl->Entries = {
      QStringLiteral("290101 a010 l050 1000 YTD"), QStringLiteral("290101 a020 l050 500 QTD"),
      QStringLiteral("290301 e120 a030 0 1 \"Nothing\""), QStringLiteral("300301 e120 a030 700 2 \"Ink\""),
      QStringLiteral("310301 e120 a030 300 3 \"Toner\"")};
  GetUniqueAccountCodes();
  const QStringList lines = PrintToText([](const QString& f) { PrintJournal(f); });
  const qsizetype first =
      lines.indexOf(QStringLiteral("Account  A010    Inactive Since 080101 ...  $      10.00"));
  ASSERT_GE(first, 1);
  EXPECT_EQ(lines[first - 1], QString());
  EXPECT_EQ(lines[first + 1], QStringLiteral("Account  A020    Inactive Since 080101 ...  $       5.00"));
  // The loan's credit balance shows as a positive figure.
  EXPECT_TRUE(lines.contains(QStringLiteral("Account  L050    Inactive Since 080101 ...  $      15.00")));
  const QStringList ink =
      lines.mid(lines.indexOf(QStringLiteral("Account  E120    Head office - Office supplies")));
  // (March follows March: the month subtotal goes by the month alone.)
  EXPECT_EQ(
      ink.mid(3, 4),
      (QStringList{QStringLiteral(" 2008"),
                   QStringLiteral("Mar 01 E120 1    Nothing                                       0.00"),
                   QStringLiteral(" 2009"),
                   QStringLiteral("Mar 01 E120 2    Ink                                7.00")}));
  // Nothing to print: no heading at all.
  BooksCtl->Entries.clear();
  BooksCtl->AccountCodesUsed.clear();
  EXPECT_TRUE(PrintToText([](const QString& f) { PrintJournal(f); }).isEmpty());
}

}  // namespace
