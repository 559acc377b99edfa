/*
 * Turns the client, year and month held in the shared BooksCtl into file names, checks for files
 * and report targets. The dialog's buttons call these functions one by one, and most read BooksCtl
 * afresh, so their answers follow the current choice. SetOutputFile also writes BooksCtl's
 * ReportFileName, so it runs before a report is printed.
 */
#include "bookkeeping/BkExec.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

// Comment lines "* " + text, without trailing blanks.
QStringList CommentLines(const QStringList& texts) {
  QStringList lines;
  for (const QString& text : texts) {
    // An empty text becomes "* " and is cut to "*", so a spacer line still counts as a comment.
    QString line = QStringLiteral("* ") + text;
    while (line.endsWith(u' ')) line.chop(1);
    lines << line;
  }
  return lines;
}

QStringList ClientFiles(const QString& mask) {
  QStringList names;
  GetFileNames(mask, names);
  // No separator is added here, so ClientPath must end with its own.
  for (QString& name : names) name = BooksCtl->ClientPath + name;
  return names;
}

}  // namespace

void PurgeErrorCodes(const QString& fileName) {
  QStringList lines;
  if (!LoadFromFileEx(lines, fileName)) return;
  if (DeleteErrorCodes(lines)) (void)SaveToFile(lines, fileName, false);
}

void DropDownloadSuffixes() {
  for (const char* suffix : {"csv", "qfx", "ofc", "qif"}) {
    // The condition does the work: RenameFiles runs again until it reports false.
    while (RenameFiles(QLatin1String(suffix))) {
    }
  }
}

bool HasBankDownload() {
  return !ClientFiles(GetInternetName(QStringLiteral("???"), BooksCtl->SelectedYear, BooksCtl->SelectedMonth))
              .isEmpty();
}

bool HasAnsiExport() {
  return File_Exists(GetAnsiBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth));
}

bool HasTaxStatement() {
  return File_Exists(GetTaxStatementControlFile());
}

void NextMonth(QString& year, QString& month) {
  year = BooksCtl->SelectedYear;
  // Months count from 0: December is 11, so 2001 becomes 2002 and (11 + 1) % 12 gives 0, January.
  const int index = MonthToNumber(BooksCtl->SelectedMonth);
  if (index == 11) year = QString::number(year.toInt() + 1);
  month = MonthName((index + 1) % 12);
}

QStringList StatementFiles(bool next) {
  QString year = BooksCtl->SelectedYear;
  QString month = BooksCtl->SelectedMonth;
  if (next) NextMonth(year, month);
  QStringList files;
  const QString main = GetStatementNameForBankAccount(year, month);
  if (File_Exists(main)) files << main;
  files << ClientFiles(GetStatementName(QStringLiteral("????"), year, month));
  return files;
}

QStringList SampleOptionsLines() {
  // Every line is commented out, so an unedited sample selects no accounts.
  return CommentLines({QStringLiteral("Sample Extract File"), QString(),
                       QStringLiteral("codes a18 to a67 l01 to l99 e12 e34 e88 r77"),
                       QStringLiteral("start 020101 stop 021215"), QStringLiteral("divisions 2 3 4"),
                       QStringLiteral("subacct \"Lot 5\""), QString()});
}

QStringList MissingChequeTemplate() {
  return CommentLines(
      {QStringLiteral("List of missing/postdated cheque numbers for this year, one per line."),
       QStringLiteral("Place any comments after the cheque number"), QString(),
       QStringLiteral("224 Jan. Rent"), QStringLiteral("225 Feb. Rent"), QString()});
}

QString EnsureMissingChequeList() {
  const QString file = GetMissingChequeNumbersFile(BooksCtl->SelectedYear);
  // An existing list is never overwritten.
  if (!File_Exists(file)) (void)SaveToFile(MissingChequeTemplate(), file);
  return file;
}

bool ExtractMonthEntries(QStringList& editFiles) {
  bool editBooks = false;
  // The entries are looked at only after ExtractBooks succeeds, as they come from that reading.
  return ExtractBooks(editFiles, false, false, editBooks) && !HasEntryWithoutAccounts();
}

QString SetOutputFile(const QString& reportName, bool printer, bool toFile) {
  // The printer wins when both flags are set.
  if (printer) {
    BooksCtl->ReportFileName = QStringLiteral("PRN");
  } else if (toFile) {
    BooksCtl->ReportFileName = BooksCtl->ClientPath + reportName;
  } else {
    BooksCtl->ReportFileName = GetReportFileName();
  }
  return BooksCtl->ReportFileName;
}

int ReportFontSize(int screenWidth) {
  switch (screenWidth) {
    case 640:
      return 10;
    case 800:
      return 12;
    case 1024:
      return 15;
    // Only exact widths match above: 1280, or the 0 passed when there is no screen, gets 18.
    default:
      return 18;
  }
}
