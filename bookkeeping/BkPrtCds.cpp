/*
 * Prints the list of account codes: first the divisions that are in use, then assets beside
 * liabilities and expenses beside revenues. ListAccounts builds each pair of columns from the
 * control lines and checks them against the codes the month's entries use.
 * BooksCtl->AccountCodesUsed therefore has to be filled beforehand, or only asset accounts appear.
 */
#include "bookkeeping/BkPrtCds.h"

#include <algorithm>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"

namespace {

// The codes of the month's entries, without the two clearing codes.
QStringList CodesInUse() {
  // Goes by position: the clearing codes have to be the first two entries, and a list no longer
  // than that gives no codes.
  return BooksCtl->AccountCodesUsed.mid(2);
}

bool IsAccountCodeUsed(const QString& major) {
  const QStringList codes = CodesInUse();
  return std::any_of(codes.begin(), codes.end(),
                     [&major](const QString& c) { return GetMajorCode(c) == major; });
}

bool IsDivisionUsed(QChar division) {
  const QStringList codes = CodesInUse();
  return std::any_of(codes.begin(), codes.end(),
                     [division](const QString& c) { return GetDivisionCode(c)[0] == division; });
}

void ListAccounts(QChar leftType, QChar rightType) {
  // The blank line's result serves as the number of rows left on the page, so the headings must be
  // printed before this call.
  const int linesLeft = PrintLine(QString());
  QStringList left, right;
  for (int i = 0; i < BooksCtl->ControlLines.size(); ++i) {
    const QString code = BooksCtl->GetAccountControlFileCode(i).trimmed();
    if (!IsAccountCodeFormat(code)) continue;
    const QString major = GetMajorCode(code);
    // Asset accounts are listed even when unused; the others need an entry with the same major
    // code.
    if (code[0] != u'a' && !IsAccountCodeUsed(major)) continue;
    const QString entry = major.toUpper() + QStringLiteral("   ") + BooksCtl->GetAccountControlFileTitle(i);
    if (code[0] == leftType) left << entry;
    if (code[0] == rightType) right << entry;
  }
  // Expense accounts that would run over the page end are set below the
  // revenue accounts, when both columns then fit.
  if (leftType == u'e' && left.size() > linesLeft && (left.size() + right.size() + 4) / 2 <= linesLeft) {
    while (right.size() < linesLeft) right << QString();
    // Filled from the bottom up, which keeps the moved accounts in order. With 30 rows, 36 expense
    // and 10 revenue accounts, (36 + 10 + 4) / 2 = 25 fits, and the last six expense accounts take
    // indexes 24 to 29. The 4 in the test leaves at least three blank rows below the revenue
    // accounts, so none is overwritten.
    qsizetype slot = linesLeft - 1;
    while (left.size() > linesLeft) right[slot--] = left.takeLast();
  }
  while (left.size() < right.size()) left << QString();
  while (right.size() < left.size()) right << QString();
  // Both lists have the same length by now, so one index serves both.
  for (qsizetype i = 0; i < left.size(); ++i)
    (void)PrintLine(PadLine(QStringLiteral("  ") + left[i], 42) + right[i]);
}

}  // namespace

void PrintAccountCodes(const QString& outputName) {
  PrintOpen(outputName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  PrintNewPage(QStringLiteral("Accounts"), BooksCtl->GetAccountingDate());
  (void)PrintLine(QString(31, u' ') + QStringLiteral("Divisions"));
  (void)PrintLine(QString());
  for (int d = 0; d < 10; ++d) {
    const QString& title = BooksCtl->DivisionTitles[static_cast<size_t>(d)];
    if (title.isEmpty() || !IsDivisionUsed(QChar(u'0' + d))) continue;
    (void)PrintLine(PadLine(QString(25, u' ') + QLatin1Char('(') + QChar(u'0' + d) + QLatin1Char(')'), 31) +
                    title.trimmed());
  }
  (void)PrintLine(QString());
  (void)PrintLine(PadLine(QString(8, u' ') + QStringLiteral("Asset Accounts"), 48) +
                  QStringLiteral("Liability Accounts"));
  ListAccounts(u'a', u'l');
  (void)PrintLine(QString());
  (void)PrintLine(PadLine(QString(8, u' ') + QStringLiteral("Expense Accounts"), 48) +
                  QStringLiteral("Revenue Accounts"));
  ListAccounts(u'e', u'r');
  PrintClose();
}
