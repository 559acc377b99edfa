// The account code list: used divisions, assets always, other accounts
// when used, two columns balanced at a page end.
#include <gtest/gtest.h>

#include "bookkeeping/BkPrtCds.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// Prints the account codes for the sample entries into text lines and compares them as a whole, so
// order, column positions and blank lines count as much as the codes.
class CodeList : public TestSupport::SampleClient {};

TEST_F(CodeList, UsedDivisionsAssetsAndUsedAccounts) {
  SetSampleEntries();
  const QStringList lines = PrintToText([](const QString& f) { PrintAccountCodes(f); });
  // The first two printed lines are skipped and the rest must match to the end. Loan is the only
  // liability, so the Savings row has nothing on the right, yet its left column is still padded to
  // where the right one begins.
  EXPECT_EQ(lines.mid(2),
            (QStringList{
                QStringLiteral("                               Divisions"),
                QString(),
                QStringLiteral("                         (0)   Head office"),
                QStringLiteral("                         (1)   Branch"),
                QString(),
                QStringLiteral("        Asset Accounts                          Liability Accounts"),
                QString(),
                QStringLiteral("  A01   Bank                              L05   Loan"),
                QStringLiteral("  A02   Savings                           "),
                QString(),
                QStringLiteral("        Expense Accounts                        Revenue Accounts"),
                QString(),
                QStringLiteral("  E01   General                           R01   Sales"),
                QStringLiteral("  E12   Office supplies                   R12   Fees"),
            }));
}

}  // namespace
