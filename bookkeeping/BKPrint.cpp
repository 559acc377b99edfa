/*
 * Collects report lines in memory and delivers them in one go when the report is closed. One
 * shared report object holds the lines, the page count and the output name; PrintOpen resets it,
 * so the title and the lines must come after it. Callers ask IsNewPage before they add lines and
 * start pages with PrintNewPage themselves. PrintClose writes plain lines straight to a file, or
 * wraps them with RtfDocument for an RTF file or for the printer reached through the installed
 * device.
 */
#include "bookkeeping/BKPrint.h"

#include <array>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "display/MwpCntrl.h"
#include "display/PrntRTF.h"
#include "display/RichBoxModel.h"
#include "platform/Seams.h"

namespace {

constexpr int kLinesPerPage = 66;
const QString kPageBreak = QStringLiteral("\\page");

TReportDevice device;
const TSeamDeclaration metricsSeam("BKPrint.device metrics", device.metrics);
const TSeamDeclaration printerSeam("BKPrint.device withPrinter", device.withPrinter);

struct TReport {
  QStringList lines;
  QString outputName;
  bool rtfFile = false;
  QString pageTitle;
  int lineCount = 0;
  int pageNumber = 0;
};
TReport report;

// Until the window system's measures are installed: every font a
// variable-pitch roman one of fixed widths.
class TPlainMetrics : public TTextMetrics {
 public:
  void SelectFont(const TFontControl& font) override { size_ = font.size; }
  TExtent Extent(QStringView text) override { return {static_cast<int>(text.size()) * size_ / 2, size_ + 4}; }
  std::optional<uint8_t> PitchAndFamily(const QString&) override { return uint8_t{0x12}; }

 private:
  int size_ = 10;
};

bool Paginated() {
  return IsPrinterOutput(report.outputName);
}

// The five printer settings a report is laid out with, put back when it
// ends.
class TReportPrinterSettings {
 public:
  // The old values are saved before the body overwrites them; their order in saved_ must match the
  // one in the destructor.
  explicit TReportPrinterSettings(bool rtfFile)
      : saved_{Opt.printerLeftMargin, Opt.printerTopMargin, Opt.printerLineSize, Opt.printerPageSize,
               Opt.printerLineSpacing} {
    Opt.printerLeftMargin = rtfFile ? 5 : 6;
    Opt.printerTopMargin = 4;
    Opt.printerLineSize = 80;
    Opt.printerPageSize = 59;
    Opt.printerLineSpacing = 90;
  }
  ~TReportPrinterSettings() {
    Opt.printerLeftMargin = saved_[0];
    Opt.printerTopMargin = saved_[1];
    Opt.printerLineSize = saved_[2];
    Opt.printerPageSize = saved_[3];
    Opt.printerLineSpacing = saved_[4];
  }
  TReportPrinterSettings(const TReportPrinterSettings&) = delete;
  TReportPrinterSettings& operator=(const TReportPrinterSettings&) = delete;

 private:
  std::array<int32_t, 5> saved_;
};

// A report line as RTF text: its backslashes and braces escaped, its
// characters above 127 as "\u0" escapes.
QString RtfLine(const QString& line) {
  if (line == kPageBreak) return line;
  QString text = line;
  // Backslashes go first: done last, they would double the ones just put before the braces. The
  // Unicode step follows all three so that the backslashes of its own escapes stay single.
  text.replace(u'\\', QStringLiteral("\\\\"));
  text.replace(u'{', QStringLiteral("\\{"));
  text.replace(u'}', QStringLiteral("\\}"));
  return ConvertStringToUniCodeRTF(text);
}

QStringList RtfDocument() {
  TPlainMetrics plain;
  TTextMetrics* metrics = device.metrics ? device.metrics() : nullptr;
  QString header = MWPBox_BuildRTFHeader(metrics != nullptr ? *metrics : plain, 1, Opt.printerFontName,
                                         Opt.printerFixedFontName, 10, Opt.printerFontStyle, DefaultVersion,
                                         AltVersions, 0);
  if (report.rtfFile && report.outputName.compare(QLatin1String("PRN"), Qt::CaseInsensitive) != 0) {
    header += GetRtfCodesForMarginSettings(false);
  }
  // The whole report in the fixed-pitch font of the header's font table.
  header += QStringLiteral("\\f4 ");
  QStringList document;
  document.reserve(report.lines.size() + 2);
  document << header;
  for (const QString& line : report.lines) document << RtfLine(line) + QStringLiteral("\\par ");
  // Closes the group that the RTF header opens.
  document << QStringLiteral("}");
  return document;
}

// True when a printer took the document.
bool Print(const QStringList& document) {
  if (!device.withPrinter) {
    const TPrintRTF none(nullptr);  // tells the reader no printer opened
    return false;
  }
  bool printed = false;
  // The callback writes to a local variable by reference, so withPrinter must run it before
  // returning. printed stays false when it is not called or the canvas gives no valid printer.
  device.withPrinter([&document, &printed](TPrintCanvas* canvas) {
    TPrintRTF printer(canvas);
    if (!printer.Valid()) return;
    printer.PrintStart();
    printer.SetPageTitle(report.pageTitle);
    // The header is several lines (the font table one font a line); the
    // renderer reads it as such, or the fonts after the first are lost.
    for (const QString& line : document) printer.PrintLongString(line);
    printer.PrintEnd();
    printed = true;
  });
  return printed;
}

}  // namespace

void InstallReportDevice(TReportDevice installed) {
  device = std::move(installed);
}

void PrintOpen(const QString& name, bool rtfFile) {
  report = TReport{};
  report.outputName = name;
  report.rtfFile = rtfFile;
}

void PrintTitle(const QString& title) {
  report.pageTitle = title;
}

// A full page is not turned here; the result just runs down, 6 after the 60th line, and goes below
// zero past the 66th.
int PrintLine(const QString& text) {
  report.lines << text;
  ++report.lineCount;
  return kLinesPerPage - report.lineCount;
}

bool IsNewPage(int n) {
  // With 64 lines on the page two more make 66 and still fit; with 65 they do not. Plain text is
  // not paged, so the answer there is false.
  return Paginated() && report.lineCount + n > kLinesPerPage;
}

void PrintNewPage(const QString& left, const QString& right) {
  ++report.pageNumber;
  if (Paginated() && report.pageNumber > 1) report.lines << kPageBreak;
  report.lineCount = 0;
  // leftJustified pads but does not cut, so a title over 33 characters pushes the rest of the
  // heading to the right.
  QString heading = report.pageTitle.leftJustified(33) + left;
  heading = heading.leftJustified(52) + right;
  heading = heading.leftJustified(75) + QStringLiteral("%1").arg(report.pageNumber, 4);
  (void)PrintLine(heading);
  (void)PrintLine(QString());
  if (report.pageNumber > 1) (void)PrintLine(QString());
}

bool IsPrinterOutput(const QString& name) {
  // The RTF part looks at the open report, so the same file name can give another answer after the
  // next PrintOpen.
  return name.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0 || (report.rtfFile && !name.isEmpty());
}

void DeleteLastLine() {
  if (!report.lines.isEmpty()) report.lines.removeLast();
  while (!report.lines.isEmpty() && report.lines.last().trimmed().isEmpty()) report.lines.removeLast();
}

bool PrintClose() {
  bool delivered = true;
  if (Paginated()) {
    // Must be made before RtfDocument and live until delivery ends, since the report is laid out
    // with these settings; leaving the block puts the old values back.
    const TReportPrinterSettings settings(report.rtfFile);
    const QStringList document = RtfDocument();
    if (report.outputName.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0) {
      delivered = Print(document);
    } else {
      delivered = SaveToFile(document, report.outputName);
    }
  } else if (!report.outputName.isEmpty()) {
    delivered = SaveToFile(report.lines, report.outputName);
  }
  report.lines.clear();
  return delivered;
}

const QStringList& ReportLines() {
  return report.lines;
}
