/*
 * Carries the page renderer's drawing calls to a Qt printer through one QPainter, and opens that
 * printer from the printer options. A font is kept apart from the painter, so text can be measured
 * before a document begins, while drawing and page breaks do nothing until then. Measuring and
 * drawing use the same font and the same left-to-right form of the text, so positions worked out
 * from widths match the page. The painter stays active from the first document until the canvas is
 * destroyed, which must happen before the printer goes.
 */
#include "display/PrntRTFGui.h"

#include <QColor>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "display/PrintJob.h"
#include "display/RichBoxMetrics.h"

namespace {

// True from U+0590, where the Hebrew block starts, upwards. Later left-to-right characters count
// too: a dash at U+2013 takes the override, an accented Latin letter at U+00E9 does not.
bool NeedsOverride(QStringView text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0590) return true;
  }
  return false;
}

}  // namespace

TQtPrintCanvas::TQtPrintCanvas(QPrinter& printer) : printer_(printer) {
  // Creates metrics_, which TextExtent and DrawText use without a null check.
  SetFont(TPrintFont{});
}

TQtPrintCanvas::~TQtPrintCanvas() {
  if (painter_.isActive()) painter_.end();
}

int TQtPrintCanvas::DpiX() const {
  return printer_.logicalDpiX();
}
int TQtPrintCanvas::DpiY() const {
  return printer_.logicalDpiY();
}

bool TQtPrintCanvas::BeginDocument() {
  // A further copy of the job goes on in the same document from a new page:
  // a PDF file begun again would be written anew, and keep the last copy only.
  if (painter_.isActive()) {
    printer_.newPage();
    return true;
  }
  printer_.setPageOrientation(QPageLayout::Portrait);
  if (!painter_.begin(&printer_)) return false;
  // A font set before the document began reached only qfont_, so the painter gets it here.
  painter_.setFont(qfont_);
  return true;
}

void TQtPrintCanvas::NewPage() {
  if (painter_.isActive()) printer_.newPage();
}

void TQtPrintCanvas::EndDocument() {
  // The document is finished when the canvas goes, so that further copies
  // can follow it (see BeginDocument).
}

void TQtPrintCanvas::SetFont(const TPrintFont& font) {
  // Without metrics_ the first call must go through even for a font equal to the default font_.
  // The charset is not compared because the QFont does not depend on it.
  if (metrics_ && font.name == font_.name && font.size == font_.size && font.bold == font_.bold &&
      font.italic == font_.italic && font.underline == font_.underline && font.colour == font_.colour)
    return;
  font_ = font;
  qfont_ = QFont(font.name);
  qfont_.setPointSize(std::max(1, font.size));
  qfont_.setBold(font.bold);
  qfont_.setItalic(font.italic);
  qfont_.setUnderline(font.underline);
  // Tokens are measured one by one; kerning across them would not add up.
  qfont_.setKerning(false);
  qfont_.setStyleStrategy(QFont::PreferQuality);
  // Measured against the printer, so widths and heights are in its pixels rather than the
  // screen's.
  metrics_ = std::make_unique<QFontMetrics>(qfont_, &printer_);
  if (painter_.isActive()) {
    painter_.setFont(qfont_);
    painter_.setPen(QColor(font.colour & 0xFF, (font.colour >> 8) & 0xFF, (font.colour >> 16) & 0xFF));
  }
}

TPrintExtent TQtPrintCanvas::TextExtent(QStringView text) {
  const int width = NeedsOverride(text) ? metrics_->horizontalAdvance(LeftToRightRun(text))
                                        : metrics_->horizontalAdvance(text.toString());
  return {width, metrics_->height()};
}

void TQtPrintCanvas::DrawText(int x, int y, const QString& text) {
  if (!painter_.isActive()) return;
  painter_.setFont(qfont_);
  // BeginDocument passes on no pen, so a colour chosen before it takes effect here. Red is the low
  // byte: 255 is pure red, 65280 pure green.
  painter_.setPen(QColor(font_.colour & 0xFF, (font_.colour >> 8) & 0xFF, (font_.colour >> 16) & 0xFF));
  // Qt places text by its baseline, the caller by its top: y 100 with an ascent of 30 draws at
  // 130.
  painter_.drawText(x, y + metrics_->ascent(), NeedsOverride(text) ? LeftToRightRun(text) : text);
}

QString PdfPrinterName() {
  return QStringLiteral("PDF file");
}

bool OptionsPrinterIsPdf() {
  return Opt.printerIndex == kPdfPrinterIndex || QPrinterInfo::availablePrinterNames().isEmpty();
}

bool AskPdfFileName(QWidget* form, QString& fileName) {
  QString name = fileName.isEmpty() ? QString() : WithOutputSuffix(fileName, QStringLiteral("pdf"));
  if (!DialogueSave(form, QStringLiteral("pdf"), QStringLiteral("PDF|*.pdf"), UDPath, PdfPrinterName(), name))
    return false;
  // The reader may have typed another suffix. A cancelled dialogue leaves fileName untouched.
  fileName = WithOutputSuffix(name, QStringLiteral("pdf"));
  return true;
}

void FitPdfPaperToOptions(QPrinter& printer) {
  // The page bottom and the line length are measured from the printable
  // area's corner; a line may begin at the bottom and needs room below it.
  constexpr double kRoomBelowInches = 1.0 / 3.0;
  // In points, 72 to the inch: a page size of 60 sixths needs (10 + 1/3) * 72 = 744.
  const double height = (Opt.printerPageSize / 6.0 + kRoomBelowInches) * 72.0;
  const double width = (Opt.printerLeftMargin + Opt.printerLineSize) / 10.0 * 72.0;
  // When no paper is large enough, the printer keeps Legal, the last one tried.
  for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4, QPageSize::Legal}) {
    printer.setPageSize(QPageSize(paper));
    const QRectF printable = printer.pageLayout().paintRectPoints();
    if (printable.height() >= height && printable.width() >= width) return;
  }
}

std::unique_ptr<QPrinter> OpenOptionsPrinter(const QString& pdfFileName) {
  if (OptionsPrinterIsPdf()) {
    if (pdfFileName.isEmpty()) return nullptr;
    std::unique_ptr<QPrinter> printer = OpenPdfPrinter(pdfFileName);
    FitPdfPaperToOptions(*printer);
    return printer;
  }
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  QPrinterInfo info;
  // Any index outside the list, -1 included, falls back to the default printer.
  if (Opt.printerIndex >= 0 && Opt.printerIndex < printers.size())
    info = printers[Opt.printerIndex];
  else
    info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return nullptr;
  printer->setPageOrientation(QPageLayout::Portrait);
  return printer;
}

std::unique_ptr<QPrinter> OpenPdfPrinter(const QString& fileName, int dpi) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(fileName);
  // Replaces the resolution chosen by HighResolution; the canvas lays out in these dots per inch.
  printer->setResolution(dpi);
  printer->setPageSize(QPageSize(QPageSize::Letter));
  printer->setPageOrientation(QPageLayout::Portrait);
  return printer;
}

void InstallPrinting() {
  SetPrinterLineSink([](const QStringList& lines) {
    QString pdf;
    // Cancelling the file dialogue drops the lines without a message.
    if (OptionsPrinterIsPdf() && !AskPdfFileName(nullptr, pdf)) return;
    const std::unique_ptr<QPrinter> printer = OpenOptionsPrinter(pdf);
    if (!printer) {
      PrintPlainLines(lines, nullptr);
      return;
    }
    // Declared after the printer, so it is destroyed first and ends the document while the printer
    // still exists.
    TQtPrintCanvas canvas(*printer);
    PrintPlainLines(lines, &canvas);
  });
}
