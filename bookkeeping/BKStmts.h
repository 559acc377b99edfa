#pragma once
// The financial statements of the chosen month: a balance sheet, an income
// statement and, when revenue or expense entries fall into more than one
// division, a division summary with an income statement per division.
// Headless (QtCore only); GUI thread, needs a live BooksCtl whose entries
// passed the check. The lines go through the line-report writer
// (BKPrint.h).
//
// The layout follows the statement lines of the account table (Books.Ttl),
// whose first four characters say what each line is:
//   1  account type: a, l, r or e (other types are no statement lines)
//   2  a digit: an account line (characters 1-3 the account); "a" a
//      heading, "b" a subtotal, "c" a total with its sign reversed; any
//      other character one blank line
//   3  blank lines after a heading, subtotal or total (a digit)
//   4  level 0..9: an account counts in every subtotal of a higher level
// and the title starts at column 6. Liability and revenue figures print
// with their sign reversed, negative ones in parentheses.
//
// Figures: month, quarter and year to date of the entries; on the income
// statement the year to date with the budget of the fiscal year's budget
// file (Budgt..), when there is one, instead of the quarter. The budget
// file: comment lines, a heading ("YTD" in it: one year's figure per
// account, prorated; otherwise twelve month-end to-date figures), then one
// line per account: its code (three characters for division 0) and the
// figures.

#include <QString>

#include "bookkeeping/BkRtns.h"

// Prints the statements to `outputName` ("PRN", or a file). False, with a
// message, when a statement line of the account table has no digit where
// its blank-line count or level belongs, or a budget line has no account
// code or no number for this month (nothing is printed then).
bool PrintStatement(const QString& outputName);

// The year's result: the amounts debited to revenue and expense accounts
// less the amounts credited to them (a loss is positive), summed over
// Entries. It lands on the profit account l640 so the balance sheet
// balances.
TAmount ComputeProfit();
// An amount as the statements print it: the sign reversed for liability
// and revenue codes; "12.34 " or "(12.34)", with "$" after the opening when
// `dollar`.
QString FormatStatementAmount(const QString& code, bool dollar, TAmount amount);
