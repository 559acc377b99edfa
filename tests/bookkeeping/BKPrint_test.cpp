// The line-report writer: page headings and breaks, plain and RTF files,
// the escapes that keep braces, backslashes and non-ASCII names intact, and
// the printer settings it borrows.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "bookkeeping/BKPrint.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "tests/support/TestSupport.h"

namespace {

QStringList ReadLines(const QString& file) {
  QStringList lines;
  EXPECT_TRUE(LoadFromFileEx(lines, file));
  return lines;
}

// Two pages of a titled report.
void TwoPages() {
  PrintTitle(QStringLiteral("Journal"));
  PrintNewPage(QStringLiteral("Smith"), QStringLiteral("June 2009"));
  for (int i = 0; i < 70; ++i) {
    if (IsNewPage(1)) PrintNewPage(QStringLiteral("Smith"), QStringLiteral("June 2009"));
    (void)PrintLine(QStringLiteral("line %1").arg(i));
  }
}

TEST(LineReport, PlainTextIsTheBareLinesWithoutPageBreaks) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/Report.txt");
  PrintOpen(file, false);
  EXPECT_FALSE(IsPrinterOutput(file));
  TwoPages();
  EXPECT_EQ(ReportLines().size(), 72);  // one heading: plain text never breaks
  (void)PrintLine(QStringLiteral("last"));
  (void)PrintLine(QStringLiteral("   "));
  (void)PrintLine(QStringLiteral("gone"));
  DeleteLastLine();
  EXPECT_EQ(ReportLines().last(), QStringLiteral("last"));
  PrintClose();
  const QStringList lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 73);
  EXPECT_EQ(lines[0], QStringLiteral(
                          "Journal                          Smith              June 2009                 1"));
  EXPECT_EQ(lines[1], QString());
  EXPECT_FALSE(lines.contains(QStringLiteral("\\page")));
}

TEST(LineReport, AnRtfFileIsPagedEscapedAndSetInTheFixedFont) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/Journal.Rtf");
  const int32_t savedLeft = Opt.printerLeftMargin;
  Opt.printerLeftMargin = 17;
  PrintOpen(file, true);
  EXPECT_TRUE(IsPrinterOutput(file));
  TwoPages();
  (void)PrintLine(QStringLiteral("{x} C:\\Books M\u00fcller & S\u00f8n"));
  PrintClose();
  EXPECT_EQ(Opt.printerLeftMargin, 17);  // borrowed settings are given back
  Opt.printerLeftMargin = savedLeft;

  const QStringList lines = ReadLines(file);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().startsWith(QStringLiteral("{\\rtf")));
  // The header: the margins of an RTF report (left 5, top 4, 59 lines of 80
  // characters), then the fixed-pitch font for the report's first line.
  const QString text = lines.join(u'\n');
  EXPECT_TRUE(text.contains(QStringLiteral("\\margl1200 \\margt960 \\margr360 \\margb720")))
      << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\\f4 \nJournal "))) << text.left(2000).toStdString();
  EXPECT_EQ(lines.last(), QStringLiteral("}"));
  // Page 2: the break, the heading and two blank lines.
  const qsizetype pageBreak = lines.indexOf(QStringLiteral("\\page\\par "));
  ASSERT_GT(pageBreak, 0);
  EXPECT_TRUE(lines[pageBreak + 1].startsWith(QStringLiteral("Journal ")));
  EXPECT_TRUE(lines[pageBreak + 1].endsWith(QStringLiteral("   2\\par ")));
  EXPECT_EQ(lines[pageBreak + 2], QStringLiteral("\\par "));
  EXPECT_EQ(lines[pageBreak + 3], QStringLiteral("\\par "));
  // Braces and backslashes print as themselves; names keep their letters.
  EXPECT_EQ(lines[lines.size() - 2],
            QStringLiteral("\\{x\\} C:\\\\Books M\\u0252  ller & S\\u0248  n\\par "));
}

}  // namespace
