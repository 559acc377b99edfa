#pragma once
// The page renderer's device on a real printer or a PDF file: Qt's printing
// behind TPrintCanvas, and opening the printer the printer options choose.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <memory>

#include "display/PrntRTF.h"

class QPrinter;

class TQtPrintCanvas : public TPrintCanvas {
 public:
  // Prints on `printer`, which must outlive the canvas.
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

// The printer of the printer options (Opt.printerIndex among the printers
// the system knows, -1 its default printer) at high resolution, portrait;
// nullptr when there is none.
std::unique_ptr<QPrinter> OpenOptionsPrinter();

// A printer that writes a PDF file, for saved copies and tests.
std::unique_ptr<QPrinter> OpenPdfPrinter(const QString& fileName, int dpi = 300);

// Installs what the program's start gives printing: line files sent to
// "PRN" print on the options printer.
void InstallPrinting();
