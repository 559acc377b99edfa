// The bookkeeping dialogs offscreen: choosing a client, year and month;
// the Process Books dialog checking a month and handing the book file with
// its error lines to the editor; and a report of a checked month printed
// to a PDF with its non-ASCII names intact.
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkExecForm.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelect.h"
#include "bookkeeping/BkSelectForm.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "display/MdiCTL.h"
#include "display/PrntRTFGui.h"
#include "display/RichBoxMetrics.h"
#include "tests/support/TestSupport.h"

namespace {

class BookForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    savedUser_ = UDPath;
    UDPath = dir_.path() + QStringLiteral("/User/");
    client_ = UDPath + QStringLiteral("Smith.acc/");
    QDir().mkpath(client_);
    Write(QStringLiteral("Books.Ttl"), {QStringLiteral("t1 Smith Holdings"), QStringLiteral("opt 12"),
                                        QStringLiteral("d0 Head office"), QStringLiteral("a01 Bank"),
                                        QStringLiteral("e12 Office supplies")});
    for (const char* book : {"Books08.Dec", "Books09.Jan", "Books09.Feb"}) {
      Write(QLatin1String(book), {QStringLiteral("090201 e12a 50 101 Paper // M\u00fcller & S\u00f8n")});
    }
    LastClientIndex = 0;
    AccountingPath.clear();
  }
  void TearDown() override {
    ResetBooks();
    FinalMsgs();
    UDPath = savedUser_;
  }
  void Write(const QString& name, const QStringList& lines) { ASSERT_TRUE(SaveToFile(lines, client_ + name, false)); }

  QTemporaryDir dir_;
  QString savedUser_, client_;
};

TEST_F(BookForms, TheNewestYearAndMonthAreOfferedAndOkMakesTheControlObject) {
  TBooksSelect select;
  ASSERT_EQ(select.Clients()->count(), 1);
  EXPECT_EQ(select.Clients()->item(0)->text(), QStringLiteral("Smith Holdings"));
  ASSERT_EQ(select.Year()->count(), 2);
  EXPECT_EQ(select.Year()->currentItem()->text(), QStringLiteral("2009"));
  ASSERT_EQ(select.Month()->count(), 2);
  EXPECT_EQ(select.Month()->item(0)->text(), QStringLiteral("Feb"));
  EXPECT_TRUE(select.CmdOK()->isEnabled());
  select.Year()->setCurrentRow(1);
  EXPECT_EQ(select.Month()->currentItem()->text(), QStringLiteral("Dec"));
  select.CmdOK()->click();
  ASSERT_TRUE(BooksCtl);
  EXPECT_EQ(BooksCtl->ClientPath, client_);
  EXPECT_EQ(BooksCtl->SelectedYear, QStringLiteral("2008"));
  EXPECT_EQ(BooksCtl->SelectedMonth, QStringLiteral("Dec"));
  EXPECT_EQ(BooksCtl->CurrentMonth, QStringLiteral("12"));
  EXPECT_EQ(BooksCtl->CurrentYear, QStringLiteral("08"));
  EXPECT_EQ(BooksCtl->Title, QStringLiteral("Smith Holdings"));
}

TEST_F(BookForms, AFailedCheckOpensTheBookInTheEditorAtItsFirstErrorAndLeavesTheFileClean) {
  {
    TBooksSelect select;
    select.CmdOK()->click();
  }
  ASSERT_TRUE(BooksCtl);
  Write(QStringLiteral("Books09.Feb"), {QStringLiteral("090201 e12a 50 101 Paper"), QStringLiteral("e13a 10")});
  struct Opened {
    QString file, find;
    uint8_t noteType;
    int32_t mode;
    QStringList linesSeen;
  };
  std::vector<Opened> opened;
  SetEditorOpener([&opened](uint8_t noteType, int32_t, int32_t, const QString& file, const QString& find, int32_t,
                            int32_t, int32_t mode) -> QWidget* {
    QStringList lines;
    (void)LoadFromFileEx(lines, file);
    opened.push_back({file, find, noteType, mode, lines});
    return nullptr;
  });
  TBooksProcess process;
  EXPECT_TRUE(process.windowTitle().endsWith(QStringLiteral("<Smith Holdings Feb 2009>")));
  EXPECT_FALSE(process.Button(QStringLiteral("CmdPrintJournal"))->isEnabled());
  ASSERT_TRUE(process.Button(QStringLiteral("CmdProcessCheck"))->isEnabled());
  process.Button(QStringLiteral("CmdProcessCheck"))->click();
  SetEditorOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].file, client_ + QStringLiteral("Books09.Feb"));
  EXPECT_EQ(opened[0].find, QStringLiteral("*** Error "));
  EXPECT_EQ(opened[0].noteType, 15);
  EXPECT_EQ(opened[0].mode, 2);
  EXPECT_TRUE(opened[0].linesSeen.contains(QStringLiteral("*** Error Invalid Account Code e13a")));
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFileEx(onDisk, client_ + QStringLiteral("Books09.Feb")));
  EXPECT_EQ(onDisk, (QStringList{QStringLiteral("090201 e12a 50 101 Paper"), QStringLiteral("e13a 10")}));
  EXPECT_FALSE(process.isVisible());

  // A clean month: Check Entries is done and waits for the next edit.
  Write(QStringLiteral("Books09.Feb"), {QStringLiteral("090201 e12a 50 101 Paper")});
  TBooksProcess again;
  again.Button(QStringLiteral("CmdProcessCheck"))->click();
  EXPECT_FALSE(again.Button(QStringLiteral("CmdProcessCheck"))->isEnabled());
  EXPECT_EQ(BooksCtl->Entries, QStringList{QStringLiteral("300201 e120 a010 5000 101 \"Paper\"")});
}

TEST_F(BookForms, AReportOfTheCheckedMonthPrintsToAPdfWithItsNamesIntact) {
  {
    TBooksSelect select;
    select.CmdOK()->click();
  }
  ASSERT_TRUE(BooksCtl);
  QStringList files;
  bool editBooks = false;
  ASSERT_TRUE(ExtractBooks(files, true, false, editBooks));
  const QString pdf = TestSupport::OutputDir(QStringLiteral("bookkeeping")) + QStringLiteral("/Entries.pdf");
  QFile::remove(pdf);
  TQtTextMetrics metrics;
  TReportDevice device;
  device.metrics = [&metrics]() -> TTextMetrics* { return &metrics; };
  device.withPrinter = [&pdf](const std::function<void(TPrintCanvas*)>& print) {
    const auto printer = OpenPdfPrinter(pdf, 150);
    TQtPrintCanvas canvas(*printer);
    print(&canvas);
  };
  InstallReportDevice(device);
  PrintOpen(QStringLiteral("PRN"), false);
  PrintTitle(QStringLiteral("Entries"));
  PrintNewPage(BooksCtl->Title, BooksCtl->SelectedMonth + QLatin1Char(' ') + BooksCtl->SelectedYear);
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    (void)PrintLine(YearToExternal(GetFormattedDate(i)) + QLatin1Char(' ') + GetFormattedDebitAccountCode(i) +
                    QLatin1Char(' ') + AmountToPrint(StrToAmount(GetFormattedAmount(i))).rightJustified(10) +
                    QLatin1Char(' ') + GetFormattedPayToTheOrderOf(i));
  }
  PrintClose();
  InstallReportDevice({});
  ASSERT_GT(QFileInfo(pdf).size(), 1000);
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
    GTEST_SKIP() << "pdftotext is not installed; the PDF is kept at " << pdf.toStdString();
  }
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains(QStringLiteral("M\u00fcller & S\u00f8n"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("50.00"))) << printed.toStdString();
}

}  // namespace
