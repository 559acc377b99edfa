#include "bookkeeping/BKPrintGui.h"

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
    const std::unique_ptr<QPrinter> printer = OpenOptionsPrinter();
    if (!printer) {
      print(nullptr);
      return;
    }
    TQtPrintCanvas canvas(*printer);
    print(&canvas);
  };
  InstallReportDevice(std::move(device));
}
