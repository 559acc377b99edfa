// The transaction listing: the book file as it stands, numbered, with
// balances carried forward left out.
#include <gtest/gtest.h>

#include "bookkeeping/BkPrtBks.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

class Transactions : public TestSupport::SampleClient {};

TEST_F(Transactions, EveryLineNumberedAndCarriedBalancesLeftOut) {
  WriteBooks({QStringLiteral("* June"), QStringLiteral("090601 da 1000.00 YTD Opening"),
              QStringLiteral("cl05 1000.00 YTD"), QStringLiteral("05 e12a 30.00 101 Paper"),
              QStringLiteral("e12a $5 1234"), QStringLiteral("e12a 5 1234 Ink"),
              QStringLiteral("e12a 113.00/13.00 102 Toner"), QStringLiteral("e12a 1o.00/1/2 103"),
              QStringLiteral("ar 25.00 Sales // Caf\u00e9 Ol\u00e9"), QStringLiteral("090630 aa 60.00")});
  const QStringList lines = PrintToText([](const QString& f) { PrintBooks(f); });
  // A four-digit reference counts only when nothing follows it; an amount
  // that is no plain number is starred, one with the GST it contains is not.
  EXPECT_EQ(
      lines.mid(3),
      (QStringList{
          QStringLiteral("           Date   Account          Amount    Ref  Description"),
          QString(),
          QStringLiteral("0.       * June"),
          QStringLiteral("3.           05      E12A           30.00    101  Paper"),
          QStringLiteral("4.                   E12A             ***    1234 "),
          QStringLiteral("5.                   E12A               5         1234 Ink"),
          QStringLiteral("6.                   E12A    113.00/13.00    102  Toner"),
          QStringLiteral("7.                   E12A       ***00/1/2    103  "),
          QStringLiteral("8.                     AR           25.00         Sales // Caf\u00e9 Ol\u00e9"),
          QStringLiteral("9.                  BATCH           60.00         "),
      }));
}

}  // namespace
