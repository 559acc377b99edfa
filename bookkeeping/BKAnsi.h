#pragma once
// Exchanging the month's entries with other accounting programs through
// the delimited file "Expt" yy "." Mmm of the client folder. Headless
// (QtCore only); GUI thread, needs a live BooksCtl whose entries passed the
// check.
//
// Export: every entry once per account it touches, seven fields each
// followed by ";" and a blank: external date; account code (or its code in
// the other system, from Accounts.Ext: "e100 5100"); amount in cents,
// negative for the credited account; reference; description (before "//",
// ";" written as ","); account title; division title.
//
// Import: lines of tab-separated fields: account, amount in currency units
// ("-12.5" is 12.50, "100" is 100.00, a "$" is ignored), description. A
// line of the export's own form is read too (date, account, cents,
// reference, description), so an export read back gives the month's
// balances again. Each line becomes an adjusting entry appended to the
// month's book file ("de100 12.50/0 AJE Refund" debits, "c..." credits),
// closed by a balancing line and a batch line. A line in neither form, an
// amount that is no number and an account the account table does not know
// are each reported, and then nothing at all is saved; so is a file with
// nothing to add.

#include <QString>

#include "bookkeeping/BkRtns.h"

// Writes the export file; false when it could not be saved.
bool AnsiExportBooks();
// Appends the import file's entries to the month's book file; false when
// a line was refused or nothing was there to add (the book file is then
// left as it was).
bool AnsiImportBooks();
// An amount written in currency units: sign, optional "$", digits and at
// most two decimals. kInvalidAmount for anything else.
TAmount ParseDecimalAmount(const QString& text);
