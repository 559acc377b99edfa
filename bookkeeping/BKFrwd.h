#pragma once
// Rolling a month forward: the balance of every account used in the
// month's checked entries is written at the top of the next month's book
// file as opening lines in the book notation ("090630 da010  300.00 YTD"),
// closed by a batch line "090701 aa   300.00 BTD -END-" that ends the
// opening section. At the fiscal year end the revenue and expense accounts
// are closed into the profit account l640 and next year's budget skeleton
// is written. Rolling forward again replaces the opening section written
// before and keeps the entries typed behind it. Headless (QtCore only);
// GUI thread, needs a live BooksCtl whose entries passed the check.

#include <QString>
#include <QStringList>

#include "bookkeeping/BkRtns.h"

// The first day of the month after the external date's month ("091215"
// gives "100101").
QString GetNextMonthsDate(const QString& date);
// The next month; after the fiscal year-end month the first of the twelve
// following months that already has a book file, else the next month.
QString GetForwardDate(const QString& date);
// The first day of the chosen month as an external date.
QString SelectedMonthDate();

// Writes the opening section into the forward month's book file (and the
// budget skeleton at the year end). False when a file could not be saved.
bool ForwardBookEntries();

// Appends the opening line of a non-zero amount ("d" for a debit, "c" for
// a credit balance), adds its size to the batch total and clears it.
void WriteAccount(const QString& date, const QString& account, const QString& reference, QStringList& lines,
                  TAmount& batchTotal, TAmount& amount);
