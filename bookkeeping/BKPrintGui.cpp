#include "bookkeeping/BKPrintGui.h"

#include <QApplication>
#include <QPrinter>

#include "bookkeeping/BKPrint.h"
#include "display/PrntRTFGui.h"
#include "display/RichBoxMetrics.h"

void InstallReportPrinting() {
  TReportDevice device;
  device.metrics = []() -> TTextMetrics* {
    static TQtTextMetrics metrics;
    return &metrics;
  };
  device.withPrinter = [](const std::function<void(TPrintCanvas*)>& print) {
    // The PDF file printer needs its file's name, as every other print of
    // the program asks it; a reader who cancels prints nothing and needs no
    // error.
    QString pdf;
    if (OptionsPrinterIsPdf() && !AskPdfFileName(QApplication::activeWindow(), pdf)) return;
    const std::unique_ptr<QPrinter> printer = OpenOptionsPrinter(pdf);
    if (!printer) {
      print(nullptr);
      return;
    }
    TQtPrintCanvas canvas(*printer);
    print(&canvas);
  };
  InstallReportDevice(std::move(device));
}
