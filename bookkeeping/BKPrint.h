#pragma once
// The line-report writer of the bookkeeping reports (and of other plain
// reports): a caller opens a report with an output name, adds fixed-width
// lines and page headings, and closes it; the lines then go to the printer
// as paginated RTF, into an RTF file, or into a plain text file. One report
// is open at a time. GUI thread only.
//
// Paginated output ("PRN", or an RTF file) counts 66 lines a page and
// starts each page after the first with "\page". In RTF every backslash and
// brace of a line prints as itself and every character above 127 is
// written as the program's "\u0" escape, so names such as "Müller" or
// "Ångström" survive on paper and in files.

#include <QString>
#include <QStringList>
#include <functional>

class TPrintCanvas;
class TTextMetrics;

// What the writer needs of the machine, installed by the program's start:
// the measures of the fonts a document header names, and the printer of
// the printer options. Without them headers take every font as a
// variable-pitch roman one and nothing reaches a printer.
struct TReportDevice {
  // The window system's font measures; not owned, living as long as the
  // program.
  std::function<TTextMetrics*()> metrics;
  // Runs `print` with the options printer, or with nullptr when no printer
  // could be opened; not at all when the reader cancelled the PDF file the
  // printer asked for.
  std::function<void(const std::function<void(TPrintCanvas*)>& print)> withPrinter;
};
void InstallReportDevice(TReportDevice device);

// Starts a report for `name` ("PRN" for the printer, else a file); with
// `rtfFile` a file is written as RTF instead of plain text.
void PrintOpen(const QString& name, bool rtfFile);
// The title at the left of every page heading and the printer's page title.
void PrintTitle(const QString& title);
// Appends a line (empty: a blank line); the lines left on the page.
int PrintLine(const QString& text);
// Paginated output on which `n` more lines would not fit on the page.
bool IsNewPage(int n);
// Starts a page: "\page" (paginated, after the first page), the heading
// (title to column 33, `left` to 52, `right` to 75, the page number in 4
// characters) and one blank line, two after the first page.
void PrintNewPage(const QString& left, const QString& right);
// "PRN" (any case), or an RTF file being written to a named output.
bool IsPrinterOutput(const QString& name);
// Removes the last line and every blank line then ending the report.
void DeleteLastLine();
// Sends the report to its output and frees its lines. The printer settings
// used for the report are restored before it returns. False when the
// report did not reach its output (no printer took it, or the file could
// not be written); callers that only report may ignore it.
bool PrintClose();

// The report's lines so far (for tests and callers that look back).
const QStringList& ReportLines();
