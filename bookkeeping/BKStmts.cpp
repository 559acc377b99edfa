#include "bookkeeping/BKStmts.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/Bkxtrct.h"

namespace {

bool IsIncomeCode(const QString& code) { return code.startsWith(u'e') || code.startsWith(u'r'); }

}  // namespace

TAmount ComputeProfit() {
  TAmount profit = 0;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    const TAmount amount = StrToAmount(GetFormattedAmount(i));
    if (amount == kInvalidAmount) continue;
    if (IsIncomeCode(GetFormattedDebitAccountCode(i))) (void)AddToTotal(profit, amount);
    if (IsIncomeCode(GetFormattedCreditAccountCode(i))) (void)AddToTotal(profit, -amount);
  }
  return profit;
}
