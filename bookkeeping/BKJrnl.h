#pragma once
// The journal: for every account of AccountCodesUsed (after c010 and
// d010) a block with the account's title, one line per entry that touches
// it, month subtotals, a year total and the running balance; accounts that
// only carry a balance forward ("YTD"/"QTD" openings) are listed in one
// line as inactive. It prints whatever Entries and AccountCodesUsed the
// check or the extract left in BooksCtl. Headless (QtCore only); GUI
// thread. The lines go through the line-report writer (BKPrint.h).

#include <QString>

void PrintJournal(const QString& outputName);
// "Jun 05" for an internal or external date.
QString FormatDate(const QString& date);
