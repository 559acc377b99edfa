/*
 * Prints the balance sheet, the income statement and, where needed, one income statement per
 * division. The statement lines of the account table drive the output: account lines feed running
 * totals on ten levels, subtotal lines read and clear them. Print checks the table and the budget
 * before it opens the output, then calls Report for each statement. Figures are summed afresh from
 * BooksCtl->Entries for each account line, debits positive and credits negative; signs are turned
 * only for printing.
 */
#include "bookkeeping/BKStmts.h"

#include <QFileInfo>
#include <array>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/DLLMisc.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"

namespace {

using TLevels = std::array<TAmount, 10>;

bool IsIncomeCode(const QString& code) {
  return code.startsWith(u'e') || code.startsWith(u'r');
}
bool IsReversed(const QString& code) {
  return code.startsWith(u'l') || code.startsWith(u'r');
}
bool IsStatementType(QChar c) {
  return c == u'a' || c == u'l' || c == u'r' || c == u'e';
}

// A digit, a blank counting as 0; -1 for anything else.
int Digit(QChar c) {
  if (c == u' ') return 0;
  return c >= u'0' && c <= u'9' ? c.digitValue() : -1;
}

// Adds to the totals of `level` and every level above it, returns the
// total of `level` and clears the totals up to and including it.
TAmount AdjustTotals(int level, TLevels& totals, TAmount amount) {
  // Two level 0 accounts of 100 and 50 leave 150 on levels 1 to 9 and 0 on level 0. A level 3
  // subtotal, called with amount 0, then returns 150 and clears levels 0 to 3, while levels 4 to 9
  // keep the 150 for later totals. As the own level is cleared too, a level 3 account first counts
  // in a level 4 subtotal.
  for (int l = level; l < 10; ++l) (void)AddToTotal(totals[l], amount);
  const TAmount result = totals[level];
  for (int l = 0; l <= level; ++l) totals[l] = 0;
  return result;
}

class TStatements {
 public:
  bool Print(const QString& outputName);

 private:
  struct TFigures {
    // While a budget is loaded, qtd holds the budget on income lines, so the second set of totals
    // in Report then sums budget figures.
    TAmount mtd = 0, qtd = 0, ytd = 0;
  };

  void NewPage() { PrintNewPage(QStringLiteral("Statement"), BooksCtl->GetAccountingDate()); }
  void Blank() { (void)PrintLine(QString()); }
  void Report(const QString& types, QChar division);
  bool ComputeReportTotals(const QString& code, QChar division, TFigures& figures) const;
  bool LoadBudget();
  bool BudgetProrated() const;
  int BudgetFigureToken() const;
  TAmount BudgetTotal(const QString& low, const QString& high) const;
  void DetailLine(const QString& code, bool showCode, const QString& title, int level, const TFigures& f,
                  bool dollar);
  void MajorTitle(QChar type);
  int NumberOfDivisions(std::array<bool, 10>& marks) const;

  QStringList budget_;  // heading first; empty: no budget
  bool BudgetActive() const { return !budget_.isEmpty(); }
};

// Sums the entries on one account and tells whether its line is to be printed. Codes are compared
// as strings: "r01" with division '*' covers r010 to r019, with division '2' just r012.
bool TStatements::ComputeReportTotals(const QString& code, QChar division, TFigures& f) const {
  const QString major = code.left(3);
  const QString low = major + (division == u'*' ? QChar(u'0') : division);
  const QString high = major + (division == u'*' ? QChar(u'9') : division);
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    const TAmount amount = StrToAmount(GetFormattedAmount(i));
    if (amount == kInvalidAmount) continue;
    TAmount share = 0;
    const QString credit = GetFormattedCreditAccountCode(i);
    const QString debit = GetFormattedDebitAccountCode(i);
    if (low <= credit && credit <= high) share = -amount;
    if (low <= debit && debit <= high) share = amount;
    if (share == 0) continue;
    const QString reference = GetFormattedReferenceCode(i);
    const QString date = GetFormattedDate(i);
    // A to-date entry stays out of the month and a "YTD" one out of the quarter as well, whatever
    // its date; the year's sum has no such test.
    if (!IsToDateReferenceCode(reference) && IsCurrentMonth(date)) (void)AddToTotal(f.mtd, share);
    if (reference != QLatin1String("YTD") && IsCurrentQuarter(date)) (void)AddToTotal(f.qtd, share);
    (void)AddToTotal(f.ytd, share);
  }
  if (IsIncomeCode(code) && BudgetActive()) f.qtd = BudgetTotal(low, high);
  // Revenue and expense accounts have no line on the balance sheet, so their net is added to l64;
  // otherwise the two sides would differ by it.
  if (major == QLatin1String("l64")) (void)AddToTotal(f.ytd, ComputeProfit());
  if (f.mtd == 0 && f.qtd == 0 && f.ytd == 0) return false;
  // An income line prints even if only its budget is non-zero. A balance sheet line needs a
  // year-to-date figure, the one DetailLine shows for it.
  return IsIncomeCode(code) || f.ytd != 0;
}

// A budget of a year's figures is prorated when its heading says "YTD"
// (the previous year's to-date figures are headed "Prev. YTD").
bool TStatements::BudgetProrated() const {
  const QString& heading = budget_.first();
  return heading.contains(QLatin1String("YTD")) && heading != QLatin1String("Prev. YTD");
}

// The token of a budget line that holds this month's figure: the year's
// figure when prorated, else the current fiscal month's to-date figure.
int TStatements::BudgetFigureToken() const {
  // Tokens count from 1 and the first is the account, so fiscal month 3 reads token 4.
  return BudgetProrated() ? 2 : GetMonthOfYear(BooksCtl->CurrentMonth) + 1;
}

// Loads the fiscal year's budget, if there is one. A line whose account
// or whose figure for this month cannot be read is named and the
// statement stops: a figure silently taken as something else would print
// a wrong budget column. A three-character code ("r01") is the account's
// division 0, as in the book lines.
bool TStatements::LoadBudget() {
  budget_.clear();
  const QString file = GetBudgetNameCurrent(BooksCtl->CurrentYear, BooksCtl->CurrentMonth);
  if (!LoadFromFileEx(budget_, file)) return true;
  // Has to come before the loop: with blank and comment lines gone, the heading is at index 0 and
  // the account lines follow from 1.
  budget_.removeIf(
      [](const QString& line) { return Token(line, 1).isEmpty() || Token(line, 1).startsWith(u'*'); });
  for (qsizetype i = 1; i < budget_.size(); ++i) {
    QStringList words = budget_[i].split(u' ', Qt::SkipEmptyParts);
    QString code = words.first().toLower();
    if (code.size() == 3) code += u'0';
    // For an index past the end value() gives an empty string, so a line with too few figures is
    // reported below.
    const QString figure = words.value(BudgetFigureToken() - 1);
    if (code.size() != 4 || !IsAccountCodeFormat(code) || figure.isEmpty() ||
        StrToAmountAddCents(figure) == kInvalidAmount) {
      (void)MessageBox(QStringLiteral("Budget line not understood: ") + budget_[i] + QStringLiteral(" (") +
                           QFileInfo(file).fileName() + QStringLiteral(", figure ") +
                           QString::number(BudgetFigureToken() - 1) + QLatin1Char(')'),
                       0, 0, QStringLiteral("Statement"));
      budget_.clear();
      return false;
    }
    // Written back in full because BudgetTotal compares codes as strings: "R01" becomes "r010".
    words.first() = code;
    budget_[i] = words.join(u' ');
  }
  return true;
}

// The budget of the accounts from `low` to `high`: the figure of the
// current fiscal month, or a year's figure prorated.
TAmount TStatements::BudgetTotal(const QString& low, const QString& high) const {
  const int month = GetMonthOfYear(BooksCtl->CurrentMonth);
  TAmount sum = 0;
  for (qsizetype i = 1; i < budget_.size(); ++i) {
    const QString code = Token(budget_[i], 1);
    if (code < low || code > high) continue;
    (void)AddToTotal(sum, StrToAmountAddCents(Token(budget_[i], BudgetFigureToken())));
  }
  // A year's 1200.00 in fiscal month 3 gives 1200.00 * 3 / 12 = 300.00. The 128-bit product cannot
  // overflow, and multiplying first leaves a single truncation.
  return BudgetProrated() ? static_cast<TAmount>(static_cast<__int128>(sum) * month / 12) : sum;
}

void TStatements::DetailLine(const QString& code, bool showCode, const QString& title, int level,
                             const TFigures& f, bool dollar) {
  if (IsNewPage(1)) NewPage();
  std::array<QString, 3> columns;
  if (IsIncomeCode(code)) {
    columns[1] = FormatStatementAmount(code, dollar, f.qtd);
    // Level 9 sends the year to date to the third column; a level of 3 to 5 would overwrite the
    // figure just put in the second.
    level = 9;
  }
  columns[level <= 2 ? 0 : level <= 5 ? 1 : 2] = FormatStatementAmount(code, dollar, f.ytd);
  const QString shown = showCode ? code.toUpper() : QString();
  QString line = PadLine(QLatin1Char(' ') + shown, 6) + title;
  line = PadLine(line, 38) + columns[0].rightJustified(14);
  // Account lines exchange their columns here to show the year to date before the budget. Totals
  // come with showCode false and figures already swapped by Report, so a second exchange would
  // undo that.
  const bool budgetColumns = showCode && IsIncomeCode(code) && BudgetActive();
  line = PadLine(line, 52) + columns[budgetColumns ? 2 : 1].rightJustified(14);
  line = PadLine(line, 66) + columns[budgetColumns ? 1 : 2].rightJustified(14);
  (void)PrintLine(line);
}

void TStatements::MajorTitle(QChar type) {
  if (IsNewPage(15)) NewPage();
  Blank();
  const char* title = type == u'a'   ? "  ASSETS"
                      : type == u'l' ? "LIABILITIES"
                      : type == u'r' ? " REVENUE"
                                     : " EXPENSES";
  (void)PrintLine(QString(33, u' ') + QLatin1String(title));
  if (type != u'r' && type != u'e') return;
  if (BudgetActive()) {
    const QString heading =
        budget_.first() == QLatin1String("P Year") ? QStringLiteral("Prev. YTD") : budget_.first();
    (void)PrintLine(PadLine(PadLine(QString(), 62) + QStringLiteral("YTD"), 70) + heading.rightJustified(9));
  } else {
    (void)PrintLine(PadLine(PadLine(QString(), 62) + QStringLiteral("QTD"), 76) + QStringLiteral("YTD"));
  }
}

// Prints the table's lines of the given types. "al" takes two passes; "re" takes one, with revenue
// and expense lines in table order, so that a total can span both.
void TStatements::Report(const QString& types, QChar division) {
  std::array<TLevels, 3> totals{};
  int previousLevel = 0;
  bool sectionPrinted = false;
  bool firstExpense = true;
  for (QChar t : types) {
    const QChar companion = t == u'r' ? QChar(u'e') : QChar();
    if (t == u'a' || t == u'r') totals = {};
    MajorTitle(t);
    bool blankBeforeHeading = true;
    for (int i = 0; i < BooksCtl->ControlLines.size(); ++i) {
      QString code = PadLine(BooksCtl->GetAccountControlFileCode(i), 4);
      const QChar type = code[0];
      if (type != t && (companion.isNull() || type != companion)) continue;
      const QString title = BooksCtl->GetAccountControlFileTitle(i);
      const int level = Digit(code[3]);
      const int blanks = Digit(code[2]);
      const QChar kind = code[1];
      // Blanked only after the level was read: the account is its first three characters, and the
      // division comes as an argument.
      code[3] = u' ';
      if (type == u'e' && firstExpense) {
        MajorTitle(u'e');
        firstExpense = false;
      }
      if (kind == u'a') {
        if (IsNewPage(5)) NewPage();
        if (blankBeforeHeading) Blank();
        (void)PrintLine(QString(6, u' ') + title);
        for (int b = 0; b < blanks; ++b) Blank();
        sectionPrinted = false;
      } else if (kind.isDigit()) {
        TFigures f;
        if (ComputeReportTotals(code, division, f)) {
          sectionPrinted = blankBeforeHeading = true;
          (void)AdjustTotals(level, totals[0], f.mtd);
          (void)AdjustTotals(level, totals[1], f.qtd);
          (void)AdjustTotals(level, totals[2], f.ytd);
          DetailLine(code, true, title, level, f, false);
        }
      } else if (kind == u'b' || kind == u'c') {
        TFigures f{AdjustTotals(level, totals[0], 0), AdjustTotals(level, totals[1], 0),
                   AdjustTotals(level, totals[2], 0)};
        if (kind == u'c') f = {-f.mtd, -f.qtd, -f.ytd};
        if (level < 9) {
          // The rule goes under the figures above it, so the previous line's level picks the
          // column, in the same thirds as DetailLine: level 4 gives 4 / 3 + 1 = 2, the column at
          // 52. Income lines fill two columns and get two rules.
          const int column = IsIncomeCode(code) ? 4 : previousLevel / 3 + 1;
          const QString rule = QStringLiteral("   ==========");
          QString line = column == 1 ? QString(38, u' ') + rule : QString();
          if (column == 2 || column == 4) line = PadLine(line, 52) + rule;
          if (column == 3 || column == 4) line = PadLine(line, 66) + rule;
          if (sectionPrinted || f.ytd != 0) {
            (void)PrintLine(line);
            sectionPrinted = true;
          }
        }
        // The budget is in qtd; swapped, the year to date lands at column 52 and the budget at 66,
        // as on the account lines.
        if (IsIncomeCode(code) && BudgetActive()) std::swap(f.qtd, f.ytd);
        if (sectionPrinted || f.ytd != 0) {
          DetailLine(code, false, title, level, f, level == 9);
          for (int b = 0; b < blanks; ++b) Blank();
        } else {
          // No account was printed since the heading and the total is zero, so the total is left
          // out and the last line written is taken back.
          DeleteLastLine();
        }
        blankBeforeHeading = false;
      } else {
        Blank();
      }
      previousLevel = level;
    }
    // The revenue pass has already taken the expense lines as companions; another pass would print
    // them twice.
    if (t == u'r') return;
  }
}

int TStatements::NumberOfDivisions(std::array<bool, 10>& marks) const {
  marks = {};
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    // To-date entries do not count, so a division with nothing else gets no summary of its own.
    if (IsToDateReferenceCode(GetFormattedReferenceCode(i))) continue;
    for (const QString& code : {GetFormattedDebitAccountCode(i), GetFormattedCreditAccountCode(i)}) {
      const int d = code.size() >= 4 ? Digit(code[3]) : -1;
      if (IsIncomeCode(code) && d >= 0) marks[static_cast<size_t>(d)] = true;
    }
  }
  return static_cast<int>(std::count(marks.begin(), marks.end(), true));
}

bool TStatements::Print(const QString& outputName) {
  for (int i = 0; i < BooksCtl->ControlLines.size(); ++i) {
    const QString code = PadLine(BooksCtl->GetAccountControlFileCode(i), 4);
    // Report uses the level as an index into the ten totals, so a -1 from Digit would reach
    // outside the array.
    if (IsStatementType(code[0]) && (Digit(code[2]) < 0 || Digit(code[3]) < 0)) {
      (void)MessageBox(QStringLiteral("Statement line not understood: ") + BooksCtl->ControlLines[i], 0, 0,
                       QStringLiteral("Statement"));
      return false;
    }
  }
  if (!LoadBudget()) return false;

  PrintOpen(outputName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  NewPage();
  (void)PrintLine(QString(31, u' ') + QStringLiteral("Balance  Sheet"));
  Report(QStringLiteral("al"), u'*');
  NewPage();
  (void)PrintLine(QString(29, u' ') + QStringLiteral("Income  Statement"));
  Report(QStringLiteral("re"), u'*');
  std::array<bool, 10> marks{};
  if (NumberOfDivisions(marks) > 1) {
    NewPage();
    (void)PrintLine(QString(29, u' ') + QStringLiteral("Division  Summary"));
    for (int d = 0; d < 10; ++d) {
      if (!marks[static_cast<size_t>(d)]) continue;
      if (IsNewPage(15)) NewPage();
      Blank();
      (void)PrintLine(QString(26, u' ') + BooksCtl->DivisionTitles[static_cast<size_t>(d)]);
      Report(QStringLiteral("re"), QChar(u'0' + d));
    }
  }
  PrintClose();
  return true;
}

}  // namespace

bool PrintStatement(const QString& outputName) {
  return TStatements().Print(outputName);
}

QString FormatStatementAmount(const QString& code, bool dollar, TAmount amount) {
  // Credits are summed as negative: revenue of 50.00 arrives as -50.00 and prints as "50.00 ".
  // Turning the sign before the test puts parentheses round a revenue account with a debit
  // balance.
  if (IsReversed(code)) amount = -amount;
  const QString sign = dollar ? QStringLiteral("$") : QString();
  // The trailing blank stands where the closing parenthesis would be, which keeps right-justified
  // digits aligned.
  if (amount >= 0) return sign + AmountToPrint(amount) + QLatin1Char(' ');
  return QLatin1Char('(') + sign + AmountToPrint(-amount) + QLatin1Char(')');
}

TAmount ComputeProfit() {
  TAmount profit = 0;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    const TAmount amount = StrToAmount(GetFormattedAmount(i));
    if (amount == kInvalidAmount) continue;
    // Two separate tests, so an entry between two income accounts cancels out. A sale of 80.00,
    // debited to an asset and credited to revenue, gives -80.00, which l64 prints as 80.00 to
    // match the asset.
    if (IsIncomeCode(GetFormattedDebitAccountCode(i))) (void)AddToTotal(profit, amount);
    if (IsIncomeCode(GetFormattedCreditAccountCode(i))) (void)AddToTotal(profit, -amount);
  }
  return profit;
}
