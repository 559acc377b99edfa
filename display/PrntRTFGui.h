#pragma once
// The page renderer's device on a real printer or a PDF file: Qt's printing
// behind TPrintCanvas, and opening the printer the printer options choose.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <memory>

#include "display/PrntRTF.h"

class QPrinter;
class QWidget;

class TQtPrintCanvas : public TPrintCanvas {
 public:
  // Prints on `printer`, which must outlive the canvas. The documents begun
  // on one canvas are one print job, finished when the canvas goes: a job
  // run once per copy prints the copies one after the other.
  explicit TQtPrintCanvas(QPrinter& printer);
  ~TQtPrintCanvas() override;

  int DpiX() const override;
  int DpiY() const override;
  bool BeginDocument() override;
  void NewPage() override;
  void EndDocument() override;
  void SetFont(const TPrintFont& font) override;
  TPrintExtent TextExtent(QStringView text) override;
  void DrawText(int x, int y, const QString& text) override;

 private:
  QPrinter& printer_;
  QPainter painter_;
  TPrintFont font_;
  QFont qfont_;
  std::unique_ptr<QFontMetrics> metrics_;
};

// Opt.printerIndex of the PDF file printer. It is kept apart from the
// indexes of the system's printers, so that printers added or removed later
// do not turn a PDF choice into a printer or back.
constexpr int32_t kPdfPrinterIndex = -2;

// The name the printer lists show for the PDF file printer.
QString PdfPrinterName();

// The options printer writes PDF files: the reader chose the PDF file
// printer, or the system has no printer at all.
bool OptionsPrinterIsPdf();

// Asks the reader for the PDF file to print to, starting from `fileName`
// (its suffix becomes ".pdf"). True with the chosen name in `fileName`,
// false when the reader cancelled.
[[nodiscard]] bool AskPdfFileName(QWidget* form, QString& fileName);

// Gives a PDF printer the first paper of Letter, A4 and Legal that holds the
// pages the printer options lay out (the metric sizes reach below a Letter
// page).
void FitPdfPaperToOptions(QPrinter& printer);

// The printer of the printer options at high resolution, portrait:
// Opt.printerIndex among the printers the system knows, -1 its default
// printer, or the PDF file printer writing `pdfFileName` (nullptr without a
// file name, on the paper FitPdfPaperToOptions chooses). nullptr when there
// is no such printer.
std::unique_ptr<QPrinter> OpenOptionsPrinter(const QString& pdfFileName = QString());

// A printer that writes a PDF file, for saved copies and tests.
std::unique_ptr<QPrinter> OpenPdfPrinter(const QString& fileName, int dpi = 300);

// Installs what the program's start gives printing: line files sent to
// "PRN" print on the options printer (on the PDF file printer, to a file
// the reader names first).
void InstallPrinting();
