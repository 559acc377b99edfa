#pragma once
// Checking a client's month: the book file (one hand-written line per
// entry: date, account shorthand, amount with its GST, reference,
// description and payee) is read line by line into normalised entries of
// BooksCtl->Entries. Every problem is written back into the book file as
// lines beginning "*** Error " right after the line concerned; the next
// check removes them first. Headless (QtCore only); GUI thread, needs a
// live BooksCtl.
//
// A normalised entry is "internal date, debit, credit, amount in cents,
// reference, quoted description" separated by single blanks; the reference
// and description are absent when the line had none.

#include <QString>
#include <QStringList>

#include "bookkeeping/BkRtns.h"

// The kinds of error a check writes; 0 is none.
enum TBookError : int {
  beNone = 0,
  beInvalidDate,
  beUnknownAccountFormat,
  beInvalidAccountCode,
  beInvalidDivision,
  beInvalidAmount,
  beMissingGst,
  beBatchNotBalanced,
  beSplitNotBalanced,
  beOutsideCurrentYear,
  beVendorNotFound,
  beInvalidGstAmount,
};

// The text of an error kind as written after "*** Error ".
QString BookErrorText(TBookError kind);

// Checks the book file of BooksCtl's chosen year and month and fills
// Entries and AccountCodesUsed. True when it had no error. `fileNames`
// receives the files the user should open (the book file when errors were
// written into it, statement files the reconciliation marked). `checkMode`
// (the Check button, the roll-forward) also reports account errors, writes
// the error lines into the book file and, when the books are clean,
// reconciles the bank accounts (BKReconl.h), whose result it returns;
// `extractMode` (a run over several months) skips the fiscal-year test.
// `editBooks` is cleared; the reconciliation sets it when the cheque
// numbers need the user's eye (the book file then carries the lines).
// Cheque numbers written "##" are filled in (book file and Cheques.Ctl)
// while the run has no error. A missing book file gives false, silently.
bool ExtractBooks(QStringList& fileNames, bool checkMode, bool extractMode, bool& editBooks);
// Whether an entry of BooksCtl's Entries is a date alone: outside check
// mode a line whose accounts are wrong is kept so, where the check refuses
// it.
bool HasEntryWithoutAccounts();

// Removes every line beginning exactly "*** Error ". True when any went.
bool DeleteErrorCodes(QStringList& lines);
// Empty, or its first token begins with "*".
bool IsCommentLine(const QString& line);
// The debit and credit codes of an account shorthand ("e12a" is e120 and
// a010); a "d" code always ends up as the credit. beNone, or
// beUnknownAccountFormat, beInvalidAccountCode, beInvalidDivision.
TBookError FormatAccountCodes(const QString& token, QString& debit, QString& credit);
// Expense and revenue codes, and assets above "a140" (capital assets).
bool IsGSTAccountCode(const QString& code);
// Fills AccountCodesUsed: "c010", "d010", then asset, liability, revenue
// and expense codes of Entries, each group ascending, no repeats.
void GetUniqueAccountCodes();

// Fields of entry i of BooksCtl->Entries.
QString GetFormattedDate(int i);
QString GetFormattedDebitAccountCode(int i);
QString GetFormattedCreditAccountCode(int i);
QString GetFormattedAmount(int i);
QString GetFormattedReferenceCode(int i);
// The description without the payee, at most 27 characters.
QString GetFormattedDescription(int i);
QString GetFormattedPayToTheOrderOf(int i);
// How entry i counts on `account`: its amount, negative when it credits
// the account. False when it does not touch the account (or has no valid
// amount).
bool EntryShare(int i, const QString& account, TAmount& share);
// The entry credits the main bank account with a reference that begins
// with a digit (a cheque).
bool IsChequeNumberOnBankAccount(int i);
