#pragma once
// Reconciling the bank accounts of the chosen month against the amounts
// the user copied from the bank statements, run by the check of the
// month's entries. Headless (QtCore only); GUI thread, needs a live
// BooksCtl whose entries passed the check.
//
// A statement file ("Stmts09.Jun" for the main bank account, "Stm09A02.Jun"
// for another) has two sections. The carried section, written by the
// previous month's reconciliation, ends with the line "* -END-": a line
// "= amount" is the opening balance, a line "amount description" an item
// that had not cleared ("STMT" for a bank amount without an entry), lines
// beginning "*" are comments. The bank section, typed by the user, holds
// amounts separated by blanks, withdrawals positive and deposits negative;
// "= amount" states the bank's balance at that point and "*" ends a line.
//
// Bank amounts clear entries of the same amount and direction: a cheque
// never clears against a deposit. Items still open go into the next
// month's statement file as its new carried section, with the closing
// balance and a summary; the user's lines behind it are kept. Problems
// are written as "*** Error " lines into the files concerned.

#include <QString>
#include <QStringList>

// Reconciles every bank account with a statement file this month (the
// main account first, then the others by name). False when one failed;
// `fileNames` receives the statement files to open. `editBooks` is set
// when the cheque numbers of an account have gaps or repeats (the book
// file then carries the error lines).
bool ReconcileAccounts(QStringList& fileNames, bool& editBooks);
// One account (its code, "a010") against its statement file. True when
// no error was found; the statement files that received error lines are
// appended to `fileNames`.
bool ReconcileAccount(const QString& account, QStringList& fileNames, const QString& statementFile);
// True when the month's cheques on the account have no gaps and no
// repeats, the numbers of the year's missing-cheque file counting as used.
bool GetMissingCheques(const QString& account);

// "100-102,105,107-108": runs of consecutive numbers of a sorted list.
QString CreateChequeList(const QList<int>& numbers);
// The missing numbers of a sorted list as runs, a jump of 200 or more
// left out ("103,105", "103-104").
QString CreateMissingChequeList(const QList<int>& numbers);
