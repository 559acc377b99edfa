#pragma once
// The extract: entries of several months selected by the criteria of an
// options file (".Opt" in the client folder), for the journal printer.
// Headless (QtCore only); GUI thread, needs a live BooksCtl.
//
// The options file is a line file; comment lines are skipped and the rest
// is one stream of blank-separated tokens (a token opened by a double
// quote runs to the next one). Keywords, in any case:
//   Start yymmdd       first date (external, before the stop date)
//   Stop yymmdd        last date (after the start date)
//   Codes a18 e12 ...  account ranges, each from itself to itself
//   To a67             the upper end of the range opened last
//   Divisions 2 3      division digits with a title (default: all)
//   Subacct "Lot 5"    descriptions containing the text (default: all)
// The dates default to the chosen month's fiscal year; without Codes
// nothing is selected. Errors are appended to the file as "*** Error "
// lines, replaced on every reading.

#include <QString>
#include <QStringList>

struct TExtractCriteria {
  QString start, stop;    // internal dates
  QStringList fromCodes;  // three-character codes, parallel to toCodes
  QStringList toCodes;
  QStringList subAccounts;
  QStringList divisions;  // digits
};

// Reads the criteria, rewrites the file with the new error lines at its
// end (and none of the old). False when it has errors.
bool GetExtractOptions(const QString& file, TExtractCriteria& criteria);
// The chosen month's fiscal year as internal dates.
void GetDateRangeForCurrentYear(QString& start, QString& stop);
// The book files of the client folder whose year lies in the range
// (widened by a year each side for a fiscal year not ending in December),
// in name order, with the client folder in front.
QStringList GetFiles(const QString& start, const QString& stop);
// 1 Start, 2 Stop, 3 Codes, 4 To, 5 Divisions, 6 Subacct, else 0.
int IsKeyWord(const QString& token);
bool IsAccountCodeSelect(const QString& code, const TExtractCriteria& criteria);
bool IsDivisionSelect(const QString& code, const TExtractCriteria& criteria);
bool InSubAccount(const TExtractCriteria& criteria, const QString& description);

// Runs the extract: false when the options file has errors (the dialog
// opens it). Otherwise the selected entries of every month are in Entries,
// sorted by date, and their selected account codes in AccountCodesUsed. A
// month whose entries fail the check is named in a message box and left
// out. The chosen year and month are restored afterwards.
bool ExtractOptions(const QString& optionsFile);
