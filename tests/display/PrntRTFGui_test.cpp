// The page renderer on a PDF printer: the pages it writes, turned into
// pictures by pdftoppm and kept with the test output for people to look at.
#include "display/PrntRTFGui.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>

#include "core/QelTypes.h"
#include "tests/support/TestSupport.h"

namespace {

class PdfPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    Opt.printerFontName = QStringLiteral("DejaVu Serif");
    Opt.printerFontSize = 11;
    Opt.printerFixedFontName = QStringLiteral("DejaVu Sans Mono");
    Opt.printerLeftMargin = 6;
    Opt.printerTopMargin = 6;
    Opt.printerLineSize = 65;
    Opt.printerPageSize = 59;
    Opt.printerLineSpacing = 100;
  }
  void TearDown() override { Opt = saved_; }

  // The pages of a PDF file as pictures at 50 dots per inch, kept as
  // <name>-<page>.png beside it; empty when pdftoppm is missing.
  static std::vector<QImage> Pages(const QString& pdf, const QString& name) {
    std::vector<QImage> pages;
    for (const QString& page : TestSupport::PdfPagesAsPngs(pdf, name, 50)) pages.push_back(QImage(page));
    return pages;
  }

  // Rows and columns of the page that hold ink.
  static QRect Inked(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  }

  // Prints `paragraphs` numbered paragraphs of a few lines each on the
  // canvas, as one document.
  static void PrintParagraphs(TQtPrintCanvas& canvas, int paragraphs) {
    TPrintRTF renderer(&canvas);
    ASSERT_TRUE(renderer.Valid());
    renderer.PrintStart();
    renderer.SetPageTitle(QStringLiteral("\\f0 \\qc Printed Pages\\qr %n\\par \\par "));
    renderer.PrintLongString(
        QStringLiteral("{\\rtf1\\ansi {\\fonttbl\r\n{\\f0\\fnil DejaVu Serif;}}\r\n\\f0\\fs22 "));
    for (int n = 1; n <= paragraphs; ++n)
      renderer.PrintText(QStringLiteral("\\par \\b1 %1\\b0  In the beginning was the Word, and the Word was "
                                        "with God, and the Word was God. The same was in the beginning with "
                                        "God. All things were made by him.")
                             .arg(n));
    renderer.PrintEnd();
  }

  // The number of pages the PDF file holds.
  static int PdfPageCount(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(
        QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
  }

  TOpt saved_;
};

TEST_F(PdfPrintTest, PrintsTitledPagesInOneAndTwoColumnsWithinTheMargins) {
  struct Case {
    QString name;
    int columns;
  };
  for (const Case& c : {Case{QStringLiteral("OneColumn"), 0}, Case{QStringLiteral("TwoColumns"), 1}}) {
    const QString pdf =
        TestSupport::OutputDir(QStringLiteral("print")) + QLatin1Char('/') + c.name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    {
      auto printer = OpenPdfPrinter(pdf, 300);
      TQtPrintCanvas canvas(*printer);
      TPrintRTF renderer(&canvas);
      ASSERT_TRUE(renderer.Valid());
      renderer.SetColumns(c.columns);
      renderer.PrintStart();
      renderer.SetPageTitle(QStringLiteral("\\f0 \\qc Printed Pages\\qr %n\\par \\par "));
      renderer.PrintLongString(
          QStringLiteral("{\\rtf1\\ansi {\\fonttbl\r\n{\\f0\\fnil DejaVu Serif;}\r\n"
                         "{\\f1\\fnil DejaVu Sans;}}\r\n\\f0\\fs22 "));
      for (int verse = 1; verse <= 60; ++verse) {
        renderer.PrintText(
            QStringLiteral("\\par \\li360\\fi-360 \\b1 %1\\b0  In the beginning was the Word, and "
                           "the Word was with God, and the Word was God. ")
                .arg(verse));
        renderer.PrintText(
            QStringLiteral("\\li360\\fi-360 \\i1 The same\\i0  was in the beginning with God."));
      }
      renderer.SetPrintDirection(1);
      renderer.PrintText(QStringLiteral("\\pard \u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0"));
      renderer.SetPrintDirection(0);
      renderer.PrintEnd();
      EXPECT_GE(renderer.PageCount(), 2);
    }
    ASSERT_TRUE(QFileInfo(pdf).size() > 1000) << pdf.toStdString();
    const std::vector<QImage> pages = Pages(pdf, c.name);
    if (pages.empty()) GTEST_SKIP() << "pdftoppm is not installed; the PDF is kept at " << pdf.toStdString();
    ASSERT_GE(pages.size(), 2u);
    // 50 dots per inch: the text block begins 0.6 inch from the left of the
    // printable area and ends within 6.5 inches of line.
    const QRect ink = Inked(pages[0]);
    EXPECT_GE(ink.left(), 30) << c.name.toStdString();
    EXPECT_LE(ink.right(), 30 + 12 + 325 + 5) << c.name.toStdString();
    EXPECT_GE(ink.top(), 50);
    EXPECT_LE(ink.bottom(), pages[0].height() - 25);
    if (c.columns == 1) {
      // Ink on both halves of the page's text lines, below the title.
      const int middle = 30 + 325 / 2;
      const QImage lower = pages[0].copy(0, ink.top() + 40, pages[0].width(), ink.height() - 40);
      const QRect left = Inked(lower.copy(0, 0, middle, lower.height()));
      const QRect right = Inked(lower.copy(middle + 3, 0, lower.width() - middle - 3, lower.height()));
      EXPECT_FALSE(left.isEmpty());
      EXPECT_FALSE(right.isEmpty());
    }
  }
}

TEST_F(PdfPrintTest, CopiesOfAJobOnOneCanvasFollowEachOtherInTheFile) {
  const QString folder = TestSupport::OutputDir(QStringLiteral("print"));
  const auto printed = [&folder](const QString& name, int copies) {
    const QString pdf = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    {
      auto printer = OpenPdfPrinter(pdf, 150);
      TQtPrintCanvas canvas(*printer);
      for (int copy = 0; copy < copies; ++copy) PrintParagraphs(canvas, 30);
    }
    return PdfPageCount(pdf);
  };
  const int one = printed(QStringLiteral("OneCopy"), 1);
  ASSERT_GE(one, 2);
  EXPECT_EQ(printed(QStringLiteral("ThreeCopies"), 3), 3 * one);
}

TEST_F(PdfPrintTest, MetricPagesFitTheOptionsPdfPaper) {
  struct Case {
    QString name;
    int pageSize;  // sixths of an inch, as the printer options' paper buttons set it
  };
  Opt.printerIndex = kPdfPrinterIndex;
  for (const Case& c : {Case{QStringLiteral("EnglishPages"), 59}, Case{QStringLiteral("MetricPages"), 66}}) {
    Opt.printerPageSize = c.pageSize;
    const QString pdf =
        TestSupport::OutputDir(QStringLiteral("print")) + QLatin1Char('/') + c.name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    {
      const std::unique_ptr<QPrinter> printer = OpenOptionsPrinter(pdf);
      ASSERT_NE(printer, nullptr);
      TQtPrintCanvas canvas(*printer);
      PrintParagraphs(canvas, 40);
    }
    const std::vector<QImage> pages = Pages(pdf, c.name);
    if (pages.empty()) GTEST_SKIP() << "pdftoppm is not installed; the PDF is kept at " << pdf.toStdString();
    ASSERT_GE(pages.size(), 2u);
    // 50 dots per inch: the last line of a full page keeps a tenth of an
    // inch clear of the paper's edge.
    for (size_t page = 0; page + 1 < pages.size(); ++page)
      EXPECT_LE(Inked(pages[page]).bottom(), pages[page].height() - 5)
          << c.name.toStdString() << " page " << page + 1;
  }
}

}  // namespace
