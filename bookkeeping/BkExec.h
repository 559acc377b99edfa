#pragma once
// What the Process Books dialog (BkExecForm.h) decides, without the dialog:
// the files each Edit button opens, the templates it creates, the report
// output it sets and the screen font of a report shown on screen.
// Headless (QtCore only); GUI thread, needs a live BooksCtl.

#include <QString>
#include <QStringList>

// Loads the file, removes its "*** Error " lines and saves it; nothing when
// the file cannot be read.
void PurgeErrorCodes(const QString& fileName);

// Bank downloads saved with a suffix ("Int09A01.Jun.qfx") lose it: every
// ".csv", ".qfx", ".ofc" and ".qif" of the client folder.
void DropDownloadSuffixes();
// A bank download of the chosen month exists ("Int" yy "???" "." Mmm).
bool HasBankDownload();
// The month's delimited export exists.
bool HasAnsiExport();
// The client keeps a tax statement layout (TaxStmts.Ttl).
bool HasTaxStatement();

// The statement files of the main and every other bank account for the
// month after `month` of `year` (next = true) or for that month, with the
// client folder in front.
QStringList StatementFiles(bool next);
// The year (four digits) and month name after the chosen month.
void NextMonth(QString& year, QString& month);

// The sample extract options file and the missing-cheque list template.
QStringList SampleOptionsLines();
QStringList MissingChequeTemplate();
// Creates the year's missing-cheque list from the template when it is
// missing; its name.
QString EnsureMissingChequeList();

// The month's entries for a report or an exchange, read outside the check.
// False also when a line's accounts are wrong: outside the check such a
// line is kept as a bare date, and the report would leave it out unseen.
bool ExtractMonthEntries(QStringList& editFiles);

// Where a report goes: "PRN" to the printer, else the client folder +
// `reportName` when printing to a file, else a fresh temporary file. Sets
// BooksCtl's ReportFileName and returns it.
QString SetOutputFile(const QString& reportName, bool printer, bool toFile);

// The editor font size a report is shown with, by screen width.
int ReportFontSize(int screenWidth);
