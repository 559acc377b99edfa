/*
 * Carries account balances from the checked entries into the next book file. ForwardBookEntries
 * works out the target month, strips the opening section of an earlier roll from that file, sums
 * each account with TotalsOf and lets WriteAccount turn the sums into opening lines. The same pass
 * builds the budget lines at the year end. Amounts are signed, debits positive and credits
 * negative, until WriteAccount turns the sign into a letter.
 */
#include "bookkeeping/BKFrwd.h"

#include <array>

#include "bookkeeping/BKStmts.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

QString TwoDigits(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool IsIncomeAccount(const QString& code) {
  return code.startsWith(u'e') || code.startsWith(u'r');
}

// What one account's entries add up to.
struct TAccountTotals {
  TAmount ytd = 0, qtd = 0;
  QString ytdDate, qtdDate, lastDate;  // internal
  std::array<TAmount, 12> months{};    // to the end of each fiscal month
};

TAccountTotals TotalsOf(const QString& account) {
  TAccountTotals totals;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    TAmount amount = 0;
    if (!EntryShare(i, account, amount)) continue;
    const QString date = GetFormattedDate(i);
    totals.lastDate = date;
    if (IsCurrentQuarter(date)) {
      (void)AddToTotal(totals.qtd, amount);
      totals.qtdDate = date;
    } else {
      (void)AddToTotal(totals.ytd, amount);
      totals.ytdDate = date;
    }
    // months holds running sums, so an amount goes into its own fiscal month and each later one:
    // 100.00 in fiscal month 3 is added to months[2] through months[11].
    if (IsIncomeAccount(account) && IsCurrentYear(date)) {
      for (int m = GetMonthOfYear(GetMonth(date)) - 1; m < 12; ++m)
        (void)AddToTotal(totals.months[m], amount);
    }
  }
  return totals;
}

}  // namespace

QString GetNextMonthsDate(const QString& date) {
  const int month = GetMonth(date).toInt();
  if (month >= 12) return IncrementString(GetYear(date)) + QStringLiteral("0101");
  return GetYear(date) + TwoDigits(month + 1) + QStringLiteral("01");
}

// At the year end a gap in the books is skipped: from 090601 with year-end month 06, no July book
// and an existing August book, the result is 090801.
QString GetForwardDate(const QString& date) {
  const QString next = GetNextMonthsDate(date);
  if (GetMonth(date) != BooksCtl->YearEndMonth) return next;
  QString candidate = next;
  for (int i = 0; i < 12; ++i) {
    if (File_Exists(GetBookName(GetYear(candidate), GetMonth(candidate)))) return candidate;
    candidate = GetNextMonthsDate(candidate);
  }
  return next;
}

QString SelectedMonthDate() {
  return FormatYear(BooksCtl->SelectedYear) + TwoDigits(MonthToNumber(BooksCtl->SelectedMonth) + 1) +
         QStringLiteral("01");
}

void WriteAccount(const QString& date, const QString& account, const QString& reference, QStringList& lines,
                  TAmount& batchTotal, TAmount& amount) {
  if (amount == 0) return;
  // The batch adds sizes, not signed amounts: a debit of 300.00 and a credit of 300.00 raise it by
  // 600.00.
  const TAmount size = amount < 0 ? -amount : amount;
  lines << YearToExternal(date) + QLatin1Char(' ') + (amount > 0 ? u'd' : u'c') + account +
               AmountInField(size, 12) + QLatin1Char(' ') + reference;
  (void)AddToTotal(batchTotal, size);
  amount = 0;
}

bool ForwardBookEntries() {
  const QString selected = SelectedMonthDate();
  const QString forward = GetForwardDate(selected);
  const QString target = GetBookName(GetYear(forward), GetMonth(forward));
  const bool yearEnd = BooksCtl->CurrentMonth == BooksCtl->YearEndMonth;
  const QString budgetFile = GetBudgetNameNext(BooksCtl->SelectedYear, BooksCtl->CurrentMonth);

  QStringList rest;
  (void)LoadFromFileEx(rest, target);
  const QString oldForward = PurgeEntries(rest, QStringLiteral("BTD"));
  AddDateToFirstEntry(rest, oldForward);

  QStringList accounts = BooksCtl->AccountCodesUsed;
  // The profit needs an account to land in at the year end even when no entry used l640.
  if (!accounts.contains(QStringLiteral("l640"))) accounts << QStringLiteral("l640");
  QString lastSeen;
  if (!BooksCtl->Entries.isEmpty())
    lastSeen = GetFormattedDate(static_cast<int>(BooksCtl->Entries.size() - 1));

  QStringList opening;
  QStringList budget = {QStringLiteral("Prev. YTD")};
  TAmount batch = 0;
  for (qsizetype a = 2; a < accounts.size(); ++a) {
    const QString& account = accounts[a];
    TAccountTotals totals = TotalsOf(account);
    // Accounts other than e and r carry one YTD line: 200.00 from before the quarter and 100.00
    // within it become 300.00, dated by the account's last entry.
    if (!IsIncomeAccount(account)) {
      (void)AddToTotal(totals.ytd, totals.qtd);
      totals.qtd = 0;
      if (!totals.qtdDate.isEmpty()) totals.ytdDate = totals.lastDate;
    }
    if (yearEnd) {
      if (IsIncomeAccount(account)) {
        QString line = account;
        for (TAmount month : totals.months) line += QLatin1Char(' ') + AmountToPrint(month);
        budget << line;
        // Zeroed sums make WriteAccount skip the account, so it starts the new year without an
        // opening line.
        totals.ytd = totals.qtd = 0;
      } else if (GetMajorCode(account) == QLatin1String("l64")) {
        (void)AddToTotal(totals.ytd, ComputeProfit());
        if (totals.ytdDate.isEmpty()) totals.ytdDate = totals.lastDate.isEmpty() ? lastSeen : totals.lastDate;
      }
    }
    WriteAccount(totals.ytdDate, account, QStringLiteral("YTD"), opening, batch, totals.ytd);
    WriteAccount(totals.qtdDate, account, QStringLiteral("QTD"), opening, batch, totals.qtd);
  }
  opening << forward + QLatin1Char(' ') + PadLine(QStringLiteral("aa"), 5) + AmountInField(batch, 12) +
                 QStringLiteral(" BTD -END-");
  opening << rest;
  bool saved = SaveToFile(opening, target);
  // SaveToFile stands before && so that the budget is still written when saving the book file
  // failed.
  if (!budgetFile.isEmpty()) saved = SaveToFile(budget, budgetFile) && saved;
  return saved;
}
