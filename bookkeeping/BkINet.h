#pragma once
// Bank downloads ("Int" yy ACC "." Mmm in the client folder) turned into
// book entries of the month: one entry per bank transaction, its
// counter-account guessed from the payee by the client's auto-code list
// (AutoCode.Dat), a batch line, and a block of the outstanding cheques that
// cleared; for the main bank account the transactions and balances also go
// into the month's statement file for the reconciliation. Each import is
// kept between marker lines ("* InternetStart 2009 Mar a010" ... "*
// InternetEnd ..."), so importing the month again replaces it. Headless
// (QtCore only); GUI thread, needs a live BooksCtl.
//
// Two forms are read: the tagged statement download (OFX, QFX, OFC: one
// tag per value) and the line form whose first line begins with "!" (QIF:
// one code letter a line). Amounts are read as decimals ("12.5" is 12.50).
//
// Auto-code list: one rule a line, token 1 the account pair with "~" for
// the bank account ("e410~"), token 2 a text looked for in the payee (any
// case), token 3 an optional description to use instead. A payee no rule
// knows adds a line ending " ***FIX***" for the user to correct.

#include <QString>
#include <QStringList>

// What an import made of a download: every transaction taken; some left
// out because they could not be read (each was reported); or nothing at
// all, because the file is in neither form.
enum class TDownloadResult { Taken, Incomplete, NotADownload };

// Imports the month's download of the account ("a010", "l020"); nothing
// without one. Saves the book file, the auto-code list and, for a010, the
// statement file. True when every transaction was taken, so the download
// may go; a file in neither form is reported and nothing is saved, and a
// download with transactions left out is reported as kept.
bool ProcessInternetEntries(const QString& account);
// Removes the blocks an earlier import of `key` ("2009 Mar a010") left.
void DeleteInternetData(QStringList& lines, const QString& key);
// The lines strictly between the first line containing `start` and the
// next one containing `end`; empty when there is no such block.
QStringList MarkedBlock(const QStringList& lines, const QString& start, const QString& end);
// Removes every block from a line containing `start` to the next line
// containing `end`, both included.
void DeleteMarkedBlocks(QStringList& lines, const QString& start, const QString& end);
// The tagged form; the line form when the download is one.
TDownloadResult ProcessOnlineBankStatement(QStringList& download, QStringList& book, QStringList& statement,
                                           const QString& datePrefix, const QString& account);
// The line form; false when the download's first line does not begin "!".
// `complete` tells whether every record was taken.
bool ProcessOnlineMoney05Format(const QStringList& download, QStringList& book, const QString& account,
                                bool& complete);
// The pair and description the auto-code list gives a payee (BooksCtl's
// AutoCodes, which gains a ***FIX*** line for an unknown payee).
void ProcessInternetDescriptions(QString& pair, QString& description, const QString& account);
// The words without "CD", each after its first character in lower case.
QString Money05Description(const QString& text);
