#pragma once
// The bookkeeping's one control object: the chosen client, year and month,
// the client's account table (Books.Ttl), the cheque counter (Cheques.Ctl)
// and the working lists of the current check or report. Headless (QtCore
// only), GUI thread only.
//
// Lifetime: BooksCtl is null until a client is chosen; the selection makes
// a fresh one (ResetBooks, new TBooksCtl, client path, year and month,
// BooksCtlInit, SetCurrentYear) and it lives until another client is
// chosen, the Process Books dialog closes or the program shuts down.
//
// Books.Ttl is a line file of key lines: "opt" and the fiscal year-end
// month (01..12), "t1" and the client's title, "d" + division digit and the
// division's title, and account lines (a code in account format, then its
// title); the account and statement layout lines are kept in file order.

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "bookkeeping/BkRtns.h"

class TBooksCtl {
 public:
  TBooksCtl();

  // Reads Books.Ttl and Cheques.Ctl of ClientPath. False when Books.Ttl
  // cannot be read (the tables then stay empty).
  bool BooksCtlInit();
  // Reads Books.Ttl again, in place of what was read before: the title,
  // the year-end month, the divisions and the accounts. False when it
  // cannot be read (the tables are then empty).
  bool ReadAccountTable();
  // FiscalYearStart and FiscalYearEnd from YearEndMonth, CurrentMonth and
  // CurrentYear.
  void SetCurrentYear();
  // Writes ChequeNumber (three digits at least) as line 1 of ChequeControl
  // and saves it as Cheques.Ctl.
  bool SaveChequeControlFile();

  // Index in Accounts of the code's major code, or -1.
  int FindAccountCode(const QString& code) const;
  // The account's title (at most 30 characters), "???" when unknown.
  QString GetAccountTitle(const QString& code) const;
  QString GetDivisionTitle(const QString& code) const;
  QString GetMonthOfGetYearEnd() const { return YearEndMonth; }
  // The account table's "opt" line gave a fiscal year-end month "01".."12".
  bool HasYearEndMonth() const;
  // The last day of the chosen month, "Tue, June 30, 2009".
  QString GetAccountingDate() const;
  // "c010" and "d010", or a code in account format whose account is known.
  bool IsValidAccountCode(const QString& code) const;
  // A division digit with a title (division 0 needs one too).
  bool IsValidDivision(const QString& code) const;
  // Line i of ControlLines: characters 1-4, and its title from column 6
  // (trimmed, at most 30 characters).
  QString GetAccountControlFileCode(int i) const;
  QString GetAccountControlFileTitle(int i) const;

  QStringList Accounts;  // sorted: major code, blank, title
  QString Title;
  QString YearEndMonth;  // "01".."12"
  QStringList ControlLines;
  QStringList AutoCodes;
  std::array<QString, 10> DivisionTitles;
  int ErrorCount = 0;
  QString ClientPath;    // trailing delimiter
  QString SelectedYear;  // four digits
  int ChequeNumber = 0;
  QString SelectedMonth;  // "Jan".."Dec"
  QString CurrentMonth;   // "01".."12"
  QString CurrentYear;    // external, two digits
  QString ReportFileName;
  bool RtfFileOutput = false;
  QStringList ChequeControl;
  QStringList Entries;    // normalised entries of the current run
  QStringList BookLines;  // the book file being checked
  QStringList AccountCodesUsed;
  QString FiscalYearStart;  // internal dates
  QString FiscalYearEnd;
};

// Null while no client is chosen.
extern std::unique_ptr<TBooksCtl> BooksCtl;

// The start's step: makes the control object.
bool InitialBkRtns();
// Frees the control object (client change, the dialog closing, shutdown).
void ResetBooks();
