// The tax statement: formula lines over the month's balances, variables,
// lines left out when zero, and the accounts used by no formula or twice.
#include <gtest/gtest.h>

#include "bookkeeping/BkFedTax.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// Runs a small file of formulas against the sample client's month and compares the printed
// statement line by line, then checks the rounding and line-skipping rules by themselves. The
// fixture adds nothing to SampleClient, which supplies the entries, the file writing and the
// capture of printed text.
class TaxStatement : public TestSupport::SampleClient {};

TEST_F(TaxStatement, FormulasSumBalancesIntoLinesAndVariables) {
  // The entries must be in place before printing, since the formulas look up their balances. R and
  // E are set by earlier lines and read by 9367: -500 + 110 = -390, printed as (390).
  SetSampleEntries();
  Write(QStringLiteral("TaxStmts.Ttl"),
        {QStringLiteral("0000 \"Tax Statement\""), QStringLiteral("1000 Assets a01 = A"),
         QStringLiteral("3000 Liabilities l05"), QStringLiteral("8000 Sales r010 = R"),
         QStringLiteral("8100 Other r99"), QStringLiteral("8299 \"Total revenue\" R"),
         QStringLiteral("8520 Nothing"), QStringLiteral("9000 Expenses e01 + e12 - e12 + e12 = E"),
         QStringLiteral("9367 \"Net income\" R E = Q x")});
  bool result = true;
  const QStringList lines = PrintToText([&result](const QString& f) { result = PrintTaxStatement(f); });
  EXPECT_FALSE(result);
  const auto row = [](const char* description, const char* code, const char* amount) {
    return PadLine(QLatin1String(description), 60) + PadLine(QLatin1String(code), 6) +
           QString::fromLatin1(amount).rightJustified(13);
  };
  // An error stands above the row of its own tax code. 8100 and 8520 come to zero and print no
  // row, and e12 counts three times although one use is subtracted.
  EXPECT_EQ(lines, (QStringList{
                       QStringLiteral("Tax Statement"),
                       row("Assets", "1000", "1590 "),
                       row("Liabilities", "3000", "(1000)"),
                       row("Sales", "8000", "(500)"),
                       QStringLiteral("*** Error  TaxCode: 8100 Undefined account code r99"),
                       row("Total revenue", "8299", "(500)"),
                       row("Expenses", "9000", "110 "),
                       QStringLiteral("*** Error  TaxCode: 9367 Undefined account code x"),
                       row("Net income", "9367", "(390)"),
                       QStringLiteral("*** Error  Account code not used  r121 -200.00"),
                       QStringLiteral("*** Error  TaxCode: 9367 Account code used e120  Times: 3"),
                   }));
}

TEST(TaxAmounts, RoundedToWholeUnitsAndZeroLinesLeftOut) {
  EXPECT_EQ(FormatPrintAmount(149), QStringLiteral("1 "));
  EXPECT_EQ(FormatPrintAmount(150), QStringLiteral("2 "));
  // Amounts are in cents and halves round away from zero. The blank after a positive number keeps
  // its digits aligned with those in parentheses.
  EXPECT_EQ(FormatPrintAmount(-150), QStringLiteral("(2)"));
  EXPECT_EQ(FormatPrintAmount(0), QString());
  EXPECT_TRUE(SkipPrintLine(QStringLiteral("8000"), 0));
  EXPECT_FALSE(SkipPrintLine(QStringLiteral("8299"), 0));
  EXPECT_FALSE(SkipPrintLine(QStringLiteral("8000"), 1));
  EXPECT_FALSE(SkipPrintLine(QStringLiteral("0000"), 0));
}

}  // namespace
