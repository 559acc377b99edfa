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
// closed by a balancing line and a batch line, the whole between marker
// lines ("aa  0 * AnsiImportStart 2009 Jun" ... "aa  0 * AnsiImportEnd
// 2009 Jun") so that importing the month again replaces the earlier import
// (the user is asked first when the two differ). A file in the export's
// own form read into a month that already holds entries is most likely
// the month's own export; the user is asked before its entries are added
// a second time. A line in neither form, an
// amount that is no number and an account the account table does not know
// are each reported, and then nothing at all is saved; so is a file with
// nothing to add.

#include <QString>

#include "bookkeeping/BkRtns.h"

// Writes the export file; false when it could not be saved.
bool AnsiExportBooks();
// Appends the import file's entries to the month's book file, replacing
// an earlier import of the month; false when a line was refused, nothing
// was there to add or the user declined (the book file is then left as it
// was).
bool AnsiImportBooks();
// The line is a start or end marker of an import's block.
bool IsAnsiImportMarker(const QString& line);
// An amount written in currency units: sign, optional "$", digits and at
// most two decimals. kInvalidAmount for anything else.
TAmount ParseDecimalAmount(const QString& text);
