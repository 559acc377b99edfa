/*
 * Prints the entries account by account as a paged journal with month and year totals. Print opens
 * the report, finds out whether year lines are needed and calls Account for the codes; Account
 * walks the entries once, gathers opening balances and feeds the rest to DetailLine, with
 * SubTotalLine at a change of month. These methods share four running totals: DetailLine adds to
 * the month pair, SubTotalLine moves it into the year pair, and Account resets both. PrintOpen has
 * to come before other output, because it starts an empty report.
 */
#include "bookkeeping/BKJrnl.h"

#include <algorithm>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"

namespace {

// Credits are negative here; turning the sign for l and r codes makes a credit balance print as a
// positive figure.
bool IsReversed(const QString& code) {
  return code.startsWith(u'l') || code.startsWith(u'r');
}

class TJournal {
 public:
  void Print(const QString& outputName);

 private:
  void NewPage() { PrintNewPage(QStringLiteral("Journal"), BooksCtl->GetAccountingDate()); }
  void TitleLine(const QString& account, bool continued);
  void DetailLine(const QString& date, const QString& account, const QString& reference,
                  const QString& description, TAmount amount);
  void SubTotalLine(const QString& account, const char* kind);
  void Account(const QString& account);

  bool yearBreak_ = false;
  bool inactiveLines_ = false;
  // Credits are kept negative, so the plain sum of all four is the balance.
  TAmount monthDebits_ = 0, monthCredits_ = 0, yearDebits_ = 0, yearCredits_ = 0;
  QString previousDate_;
};

void TJournal::TitleLine(const QString& account, bool continued) {
  // Six lines cover the blank, title, blank and column heading printed here plus the two that
  // DetailLine asks for, so a heading does not stand alone at the foot of a page.
  if (IsNewPage(6)) {
    NewPage();
  } else {
    (void)PrintLine(QString());
  }
  QString line = PadLine(PadLine(QStringLiteral("Account"), 9) + account.toUpper(), 17);
  line += continued ? QStringLiteral("Continued")
                    : BooksCtl->GetDivisionTitle(account).trimmed() + QStringLiteral(" - ") +
                          BooksCtl->GetAccountTitle(account).trimmed();
  (void)PrintLine(line);
  (void)PrintLine(QString());
  QString heading = PadLine(QStringLiteral(" Date"), 7) + QStringLiteral("Acct");
  heading = PadLine(heading, 12) + QStringLiteral("Ref");
  heading = PadLine(heading, 17) + QStringLiteral("Description");
  heading = PadLine(heading, 50) + QStringLiteral("Debits");
  heading = PadLine(heading, 60) + QStringLiteral("Credits");
  heading = PadLine(heading, 74) + QStringLiteral("Total");
  (void)PrintLine(heading);
}

void TJournal::DetailLine(const QString& date, const QString& account, const QString& reference,
                          const QString& description, TAmount amount) {
  if (IsNewPage(2)) {
    NewPage();
    TitleLine(account, false);
  }
  // Account starts previousDate_ in 1978, so the first line of an account gets a year line too,
  // unless it is dated in that year.
  if (yearBreak_ && GetYear(date) != GetYear(previousDate_)) {
    (void)PrintLine(QLatin1Char(' ') + GetFullYear(GetYear(YearToExternal(date))));
  }
  const QString dateColumn = reference == QLatin1String("YTD") ? YearToExternal(date) : FormatDate(date);
  QString line = PadLine(dateColumn, 7) + account.toUpper();
  line = PadLine(line, 12) + reference;
  line = PadLine(line, 17) + description;
  if (amount > 0) {
    (void)AddToTotal(monthDebits_, amount);
    line = PadLine(line, 45) + AmountToPrint(amount).rightJustified(11);
  } else {
    (void)AddToTotal(monthCredits_, amount);
    line = PadLine(line, 56) + AmountToPrint(-amount).rightJustified(11);
  }
  (void)PrintLine(line);
}

void TJournal::SubTotalLine(const QString& account, const char* kind) {
  if (IsNewPage(1)) TitleLine(account, true);
  // With year sums of 500.00 and -200.00 and month sums of 100.00 and -50.00 the balance is
  // 350.00; the year sums then become 600.00 and -250.00.
  TAmount balance = 0;
  for (TAmount part : {yearDebits_, yearCredits_, monthDebits_, monthCredits_})
    (void)AddToTotal(balance, part);
  if (IsReversed(account)) balance = -balance;
  // The dollar sign takes column 45, so the 11-wide figures end at columns 56 and 67, just like
  // those of DetailLine.
  const QString line =
      PadLine(QString(17, u' ') + QLatin1String(kind) + QStringLiteral(" Total  .............."), 44) +
      QLatin1Char('$') + AmountToPrint(monthDebits_).rightJustified(11) +
      AmountToPrint(-monthCredits_).rightJustified(11) + AmountToPrint(balance).rightJustified(12);
  (void)PrintLine(line);
  (void)AddToTotal(yearDebits_, monthDebits_);
  (void)AddToTotal(yearCredits_, monthCredits_);
  monthDebits_ = monthCredits_ = 0;
}

void TJournal::Account(const QString& account) {
  monthDebits_ = monthCredits_ = yearDebits_ = yearCredits_ = 0;
  TAmount carried = 0;
  QString carriedDate, month;
  previousDate_ = YearToInternal(QStringLiteral("780101"));
  bool first = true;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    TAmount amount = 0;
    if (!EntryShare(i, account, amount)) continue;
    const QString reference = GetFormattedReferenceCode(i);
    const QString date = GetFormattedDate(i);
    // Openings ahead of the first ordinary entry are summed and held back, since it is not yet
    // known whether the account is active. A non-empty carriedDate means that the sum is still
    // unprinted.
    if (first && (reference == QLatin1String("YTD") || reference == QLatin1String("QTD"))) {
      (void)AddToTotal(carried, amount);
      carriedDate = date;
      continue;
    }
    if (first) {
      first = false;
      TitleLine(account, false);
      month = GetMonth(date);
    }
    if (!carriedDate.isEmpty()) {
      DetailLine(carriedDate, account, QStringLiteral("YTD"), QString(), carried);
      previousDate_ = carriedDate;
      SubTotalLine(account, "MTD");
      month = GetMonth(date);
      carriedDate.clear();
    }
    if (GetMonth(date) != month) {
      month = GetMonth(date);
      SubTotalLine(account, "MTD");
    }
    DetailLine(date, account, reference, GetFormattedDescription(i), amount);
    inactiveLines_ = false;
    previousDate_ = date;
  }
  if (!carriedDate.isEmpty()) {
    if (!inactiveLines_) {
      if (!IsNewPage(1)) (void)PrintLine(QString());
      inactiveLines_ = true;
    }
    if (IsReversed(account)) carried = -carried;
    const QString line = QStringLiteral("Account  ") + account.toUpper() +
                         QStringLiteral("    Inactive Since ") + YearToExternal(carriedDate) +
                         QStringLiteral(" ...  $") + AmountToPrint(carried).rightJustified(11);
    if (IsNewPage(1)) NewPage();
    (void)PrintLine(line);
    return;
  }
  SubTotalLine(account, "MTD");
  // The year sums go through the month slots to reach the printed columns; the year slots must be
  // zeroed or the balance would count them twice.
  monthDebits_ = yearDebits_;
  monthCredits_ = yearCredits_;
  yearDebits_ = yearCredits_ = 0;
  SubTotalLine(account, "YTD");
}

void TJournal::Print(const QString& outputName) {
  PrintOpen(outputName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  if (!BooksCtl->AccountCodesUsed.isEmpty()) NewPage();
  int lowest = 100, highest = -1;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    const int year = GetYear(GetFormattedDate(i)).toInt();
    lowest = std::min(lowest, year);
    highest = std::max(highest, year);
  }
  // Years one apart get no year lines, years two apart do. Without entries the difference is -101,
  // so the flag stays off.
  yearBreak_ = highest - lowest > 1;
  inactiveLines_ = false;
  for (qsizetype a = 2; a < BooksCtl->AccountCodesUsed.size(); ++a) Account(BooksCtl->AccountCodesUsed[a]);
  PrintClose();
}

}  // namespace

void PrintJournal(const QString& outputName) {
  TJournal().Print(outputName);
}

QString FormatDate(const QString& date) {
  return MonthName(GetMonth(date).toInt() - 1) + QLatin1Char(' ') + GetDay(date);
}
