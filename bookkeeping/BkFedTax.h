#pragma once
// The tax statement: numbered tax-form lines whose amounts come from the
// month's account balances by the formulas of the client's TaxStmts.Ttl.
// Headless (QtCore only); GUI thread, needs a live BooksCtl whose entries
// passed the check. The lines go through the line-report writer.
//
// A formula line: tax code ("0000" a title, "0001" a new page and a title,
// anything else a numbered line), description (quoted when it has
// blanks), then terms and operators. A term is a variable A, L, Q, R, E or
// C, or an account code of the account table standing for the balances of
// every code it begins ("r10" every division of r10, "r101" one). "+" and
// "-" make the following terms add or subtract; "=" makes the following
// tokens variables the line's amount is added to. Every account balance
// must be used by exactly one term; the report ends with error lines for
// those that are not (the profit account l64 may be used any number of
// times).

#include <QString>

#include "bookkeeping/BkRtns.h"

// False when an error line was printed for an unused account or an
// assignment to something that is no variable. A missing TaxStmts.Ttl
// prints nothing.
bool PrintTaxStatement(const QString& outputName);
// Whole currency units rounded half away from zero: "2 ", "(2)", or empty
// for zero.
QString FormatPrintAmount(TAmount cents);
// A zero amount of a detail line is not printed (the codes that end the
// ranges 1000-2599, 2600-3499, 8000-8299 and 8520-9367 always are).
bool SkipPrintLine(const QString& taxCode, TAmount amount);
