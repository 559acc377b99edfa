// The bookkeeping dialogs offscreen: choosing a client, year and month;
// the Process Books dialog checking a month and handing the book file with
// its error lines to the editor; and a report of a checked month printed
// to a PDF with its non-ASCII names intact.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "bookkeeping/BKChequeForm.h"
#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BKPrintGui.h"
#include "bookkeeping/BkExecForm.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelect.h"
#include "bookkeeping/BkSelectForm.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "display/MdiCTL.h"
#include "display/PrntRTFGui.h"
#include "display/RichBoxMetrics.h"
#include "platform/Boxes.h"
#include "tests/support/DialogFit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Reports printed go into the PDF named by `pdf` at the time of printing.
void InstallPdfDevice(TQtTextMetrics& metrics, const QString& pdf) {
  // The device keeps references to the caller's metrics and file name, not copies. Both must
  // outlive the installed device, and a later change of the string sends the next report to
  // another file.
  TReportDevice device;
  device.metrics = [&metrics]() -> TTextMetrics* { return &metrics; };
  device.withPrinter = [&pdf](const std::function<void(TPrintCanvas*)>& print) {
    const auto printer = OpenPdfPrinter(pdf, 150);
    // The canvas is declared after the printer, so it is destroyed first and does not outlive the
    // printer it draws on.
    TQtPrintCanvas canvas(*printer);
    print(&canvas);
  };
  InstallReportDevice(device);
}

// Runs `press` on the first dialog of kind T to show up, from inside the
// modal run that shows it.
template <class T>
void WhenShown(std::function<void(T&)> press) {
  // A modal run blocks the code that starts it, so the press has to come from a timer that the
  // dialog's own event loop serves. Call this before the dialog is opened. The timer goes on
  // polling until a matching dialog is visible.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, press] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<T*>(window);
      // Dialogs that are built but not shown, or hidden behind another one, are passed over, so
      // the press reaches the one in use.
      if (dialog == nullptr || !dialog->isVisible()) continue;
      // The timer is stopped before the press, because the press may open another modal loop in
      // which the timer would fire again and press twice. It is deleted later since this code runs
      // inside its own signal.
      poll->stop();
      poll->deleteLater();
      press(*dialog);
      return;
    }
  });
  poll->start(10);
}

// A throwaway user folder holding one client, Smith, with an account table and books for three
// months in two years. The tests reach it through the global UDPath, so SetUp swaps that path and
// TearDown puts it back.
class BookForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    savedUser_ = UDPath;
    UDPath = dir_.path() + QStringLiteral("/User/");
    // The trailing slash matters: file names are simply appended to client_ here and in the tests.
    client_ = UDPath + QStringLiteral("Smith.acc/");
    QDir().mkpath(client_);
    Write(QStringLiteral("Books.Ttl"),
          {QStringLiteral("t1 Smith Holdings"), QStringLiteral("opt 12"), QStringLiteral("d0 Head office"),
           QStringLiteral("a01 Bank"), QStringLiteral("e12 Office supplies")});
    // Two years, with two months in the newer one, let a test tell the newest year and month from
    // the others. The books carry the same line, so only their file names differ.
    for (const char* book : {"Books08.Dec", "Books09.Jan", "Books09.Feb"}) {
      Write(QLatin1String(book), {QStringLiteral("090201 e12a 50 101 Paper // M\u00fcller & S\u00f8n")});
    }
    // These globals outlive a test. Clearing them makes the next selection start from the first
    // client, whatever an earlier test chose.
    LastClientIndex = 0;
    AccountingPath.clear();
  }
  void TearDown() override {
    // The books are dropped while UDPath still names the temporary folder; the path is restored
    // last.
    ResetBooks();
    FinalMsgs();
    UDPath = savedUser_;
  }
  void Write(const QString& name, const QStringList& lines) {
    // A failed assertion here leaves only this helper. The test is marked as failed but goes on
    // running.
    ASSERT_TRUE(SaveToFile(lines, client_ + name, false));
  }

  QTemporaryDir dir_;
  QString savedUser_, client_;
};

// The client list shows the whole client name when the dialog opens.
TEST_F(BookForms, SelectClientOpensAsLargeAsItsContentsNeed) {
  const QStringList cut = TestSupport::OpenAndMeasure(new TBooksSelect);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BookForms, TheNewestYearAndMonthAreOfferedAndOkMakesTheControlObject) {
  TBooksSelect select;
  ASSERT_EQ(select.Clients()->count(), 1);
  EXPECT_EQ(select.Clients()->item(0)->text(), QStringLiteral("Smith Holdings"));
  // Years are listed newest first, so row 0 is 2009 with Feb at the top of its months, and row 1
  // is 2008, whose one month is Dec.
  ASSERT_EQ(select.Year()->count(), 2);
  EXPECT_EQ(select.Year()->currentItem()->text(), QStringLiteral("2009"));
  ASSERT_EQ(select.Month()->count(), 2);
  EXPECT_EQ(select.Month()->item(0)->text(), QStringLiteral("Feb"));
  EXPECT_TRUE(select.CmdOK()->isEnabled());
  select.Year()->setCurrentRow(1);
  // Moving to another year must refill the month list and select a month in it, or OK would join
  // 2008 with a month of 2009.
  EXPECT_EQ(select.Month()->currentItem()->text(), QStringLiteral("Dec"));
  select.CmdOK()->click();
  ASSERT_TRUE(BooksCtl);
  EXPECT_EQ(BooksCtl->ClientPath, client_);
  EXPECT_EQ(BooksCtl->SelectedYear, QStringLiteral("2008"));
  EXPECT_EQ(BooksCtl->SelectedMonth, QStringLiteral("Dec"));
  // The control object holds the choice in two forms: Dec and 2008 as shown in the lists, 12 and
  // 08 as digits.
  EXPECT_EQ(BooksCtl->CurrentMonth, QStringLiteral("12"));
  EXPECT_EQ(BooksCtl->CurrentYear, QStringLiteral("08"));
  EXPECT_EQ(BooksCtl->Title, QStringLiteral("Smith Holdings"));
}

// An account table without its fiscal year-end month is named when the
// dialog opens, so that the user mends it before checking anything.
TEST_F(BookForms, AnAccountTableWithoutItsYearEndMonthIsNamed) {
  Platform::RecordingBoxes boxes;
  const Platform::ScopedBoxSeam seam(&boxes);
  // An empty string stands for a table with no opt row. 13 is no month and x is no number, while
  // 06 and 12 are both accepted, so the year need not end in December.
  const struct {
    const char* opt;
    bool named;
  } cases[] = {{"", true}, {"opt 13", true}, {"opt x", true}, {"opt 06", false}, {"opt 12", false}};
  for (const auto& c : cases) {
    QStringList table = {QStringLiteral("t1 Smith Holdings"), QStringLiteral("d0 Head office"),
                         QStringLiteral("a01 Bank"), QStringLiteral("e12 Office supplies")};
    if (*c.opt != 0) table << QLatin1String(c.opt);
    Write(QStringLiteral("Books.Ttl"), table);
    {
      // Each round selects the client again, so that the control object is made from the table
      // just written. The braces close this dialog before the next one is built.
      TBooksSelect select;
      select.CmdOK()->click();
    }
    ASSERT_TRUE(BooksCtl);
    // Boxes shown during the selection are discarded. What is counted below comes from building
    // the Process Books dialog alone, which needs no click to give the message.
    boxes.shown.clear();
    TBooksProcess process;
    ASSERT_EQ(boxes.shown.size(), c.named ? 1u : 0u) << c.opt;
    if (c.named) {
      EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("\"opt\""))) << c.opt;
    }
  }
}

TEST_F(BookForms, AFailedCheckOpensTheBookInTheEditorAtItsFirstErrorAndLeavesTheFileClean) {
  {
    TBooksSelect select;
    select.CmdOK()->click();
  }
  ASSERT_TRUE(BooksCtl);
  // The account table has a01 and e12 but no e13, so the first line passes and the second one
  // fails the check.
  Write(QStringLiteral("Books09.Feb"),
        {QStringLiteral("090201 e12a 50 101 Paper"), QStringLiteral("e13a 10")});
  // One call of the editor opener. The lines are read during the call because the error lines
  // stand in the file at that moment and are gone from it afterwards.
  struct Opened {
    QString file, find;
    uint8_t noteType;
    int32_t mode;
    QStringList linesSeen;
  };
  std::vector<Opened> opened;
  SetEditorOpener([&opened](uint8_t noteType, int32_t, int32_t, const QString& file, const QString& find,
                            int32_t, int32_t, int32_t mode) -> QWidget* {
    QStringList lines;
    (void)LoadFromFileEx(lines, file);
    opened.push_back({file, find, noteType, mode, lines});
    return nullptr;
  });
  TBooksProcess process;
  EXPECT_TRUE(process.windowTitle().endsWith(QStringLiteral("<Smith Holdings Feb 2009>")));
  EXPECT_TRUE(process.Button(QStringLiteral("CmdPrintJournal"))->isEnabled());
  ASSERT_TRUE(process.Button(QStringLiteral("CmdProcessCheck"))->isEnabled());
  process.Button(QStringLiteral("CmdProcessCheck"))->click();
  // The opener refers to the local list above, so it is taken out before an assertion can end the
  // test and leave it dangling.
  SetEditorOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].file, client_ + QStringLiteral("Books09.Feb"));
  EXPECT_EQ(opened[0].find, QStringLiteral("*** Error "));
  EXPECT_EQ(opened[0].noteType, 15);
  EXPECT_EQ(opened[0].mode, 2);
  EXPECT_TRUE(opened[0].linesSeen.contains(QStringLiteral("*** Error Invalid Account Code e13a")));
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFileEx(onDisk, client_ + QStringLiteral("Books09.Feb")));
  // The book on disk is again exactly what was written, without the error line that the opener saw
  // in it.
  EXPECT_EQ(onDisk, (QStringList{QStringLiteral("090201 e12a 50 101 Paper"), QStringLiteral("e13a 10")}));
  EXPECT_FALSE(process.isVisible());

  // A clean month: Check Entries is done and waits for the next edit.
  Write(QStringLiteral("Books09.Feb"), {QStringLiteral("090201 e12a 50 101 Paper")});
  // With the bad line gone the check passes, and its button goes dark. An enabled button after the
  // click would mean that the check had failed.
  TBooksProcess again;
  again.Button(QStringLiteral("CmdProcessCheck"))->click();
  EXPECT_FALSE(again.Button(QStringLiteral("CmdProcessCheck"))->isEnabled());
  // The stored entry is normalised: year 09 is kept as 30, e12a becomes debit e120 and credit
  // a010, and 50 becomes 5000 cents.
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
  // The extract fills BooksCtl->Entries, which the loop below prints; without it there would be
  // nothing to go through.
  ASSERT_TRUE(ExtractBooks(files, true, false, editBooks));
  const QString pdf = TestSupport::OutputDir(QStringLiteral("bookkeeping")) + QStringLiteral("/Entries.pdf");
  // A PDF left by an earlier run would satisfy the size check below, so it is removed first.
  QFile::remove(pdf);
  TQtTextMetrics metrics;
  InstallPdfDevice(metrics, pdf);
  // The calls go in this order: open, title, first page, lines, close. The report is complete once
  // it is closed, and its size is looked at after that.
  PrintOpen(QStringLiteral("PRN"), false);
  PrintTitle(QStringLiteral("Entries"));
  PrintNewPage(BooksCtl->Title, BooksCtl->SelectedMonth + QLatin1Char(' ') + BooksCtl->SelectedYear);
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    (void)PrintLine(YearToExternal(GetFormattedDate(i)) + QLatin1Char(' ') + GetFormattedDebitAccountCode(i) +
                    QLatin1Char(' ') + AmountToPrint(StrToAmount(GetFormattedAmount(i))).rightJustified(10) +
                    QLatin1Char(' ') + GetFormattedPayToTheOrderOf(i));
  }
  PrintClose();
  // The installed device refers to the local metrics and file name. It is removed before an
  // assertion can return and destroy them.
  InstallReportDevice({});
  ASSERT_GT(QFileInfo(pdf).size(), 1000);
  // The size has been checked by now, so a machine without pdftotext still tests that a report is
  // printed and skips just the look at its words.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
    GTEST_SKIP() << "pdftotext is not installed; the PDF is kept at " << pdf.toStdString();
  }
  QProcess text;
  text.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains(QStringLiteral("M\u00fcller & S\u00f8n"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("50.00"))) << printed.toStdString();
}

// The PDF's text, or empty when pdftotext is missing; its pages are kept
// as PNG files beside it when pdftoppm is there.
QString PdfText(const QString& pdf) {
  if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
    QProcess pages;
    // Cutting the four characters of ".pdf" leaves the prefix that pdftoppm puts before its page
    // numbers, so the pictures land beside the PDF.
    pages.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"),
                                             QStringLiteral("-png"), pdf, pdf.left(pdf.size() - 4)});
    EXPECT_TRUE(pages.waitForFinished(60000));
  }
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return QString();
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                           QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // Expectations are used here because an assertion, which returns without a value, does not
  // compile in a function that returns a string.
  EXPECT_TRUE(text.waitForFinished(30000));
  return QString::fromUtf8(text.readAllStandardOutput());
}

// Adds to the client a full account table, a month with known figures, a tax statement, a travel
// log and vendors, then selects February 2009. Files handed to the editor are recorded in shown_,
// with their lines at the same index in shownLines_.
class BookReports : public BookForms {
 protected:
  void SetUp() override {
    // The base comes first, because it makes the client folder that the files below go into. Its
    // short account table is overwritten before the selection reads it.
    BookForms::SetUp();
    savedFonts_ = {Opt.printerFontName, Opt.printerFixedFontName};
    Opt.printerFontName = QStringLiteral("DejaVu Serif");
    Opt.printerFixedFontName = QStringLiteral("DejaVu Sans Mono");
    Write(QStringLiteral("Books.Ttl"),
          {QStringLiteral("t1 Smith Holdings"), QStringLiteral("opt 12"), QStringLiteral("d0 Head office"),
           QStringLiteral("aa10 Assets"), QStringLiteral("a012 Bank"), QStringLiteral("ab13 Total Assets"),
           QStringLiteral("la10 Liabilities"), QStringLiteral("l052 Loan"),
           QStringLiteral("l642 Retained earnings"), QStringLiteral("lb13 Total Liabilities"),
           QStringLiteral("ra10 Revenue"), QStringLiteral("r012 Sales"), QStringLiteral("rb15 Total Revenue"),
           QStringLiteral("ea10 Expenses"), QStringLiteral("e122 Office supplies"),
           QStringLiteral("eb15 Total Expenses"), QStringLiteral("ec09 Net Income")});
    // The opening debit to the bank is balanced by the credit to l05. With 250.00 of sales and
    // 40.00 of supplies the bank ends at 1210.00 and the net income is 210.00, the figures the
    // tests look for.
    Write(QStringLiteral("Books09.Feb"),
          {QStringLiteral("090201 da 1000.00 YTD Opening"), QStringLiteral("cl05 1000.00 YTD"),
           QStringLiteral("03 ar 250.00 Sales // M\u00fcller & S\u00f8n"),
           QStringLiteral("05 e12a 40.00 101 Paper // \u00c5ngstr\u00f6m AB")});
    Write(QStringLiteral("TaxStmts.Ttl"),
          {QStringLiteral("0000 \"Tax Statement\""), QStringLiteral("1000 Bank a01"),
           QStringLiteral("3000 Loan l05"), QStringLiteral("3500 Retained l64"),
           QStringLiteral("8000 Sales r01 = R"), QStringLiteral("9000 Expenses e12 = E"),
           QStringLiteral("9367 \"Net income\" R E")});
    // The readings run from 1000 to 1400, which gives the 400 kilometres of the travel report, and
    // the two gas lines add up to 80.00.
    Write(QStringLiteral("Trvlg09.Feb"),
          {QStringLiteral("Van 090201 opt 45"), QStringLiteral("02 bus 1000 Client visit"),
           QStringLiteral("03 gas 1050 100.0 50.00"), QStringLiteral("10 gas 1300 100.0 30.00"),
           QStringLiteral("28 end 1400")});
    // A line starting with # is the short name that a cheque in the books can use for its payee;
    // the name and address follow it.
    Write(QStringLiteral("Vendor.Ctl"),
          {QStringLiteral("#ANG"), QStringLiteral("\u00c5ngstr\u00f6m AB"), QStringLiteral("Storgatan 1"),
           QStringLiteral("#MUL"), QStringLiteral("M\u00fcller & S\u00f8n")});
    // The selection comes after the files are written, as it makes the control object from them.
    TBooksSelect select;
    select.CmdOK()->click();
    ASSERT_TRUE(BooksCtl);
    SetEditorOpener([this](uint8_t, int32_t, int32_t, const QString& file, const QString&, int32_t, int32_t,
                           int32_t) -> QWidget* {
      // The lines are taken at once, since a shown report may be a temporary file that is gone
      // when the click returns.
      QStringList lines;
      (void)LoadFromFileEx(lines, file);
      shown_ << file;
      shownLines_ << lines;
      return nullptr;
    });
  }
  void TearDown() override {
    // The opener holds a pointer to this fixture, so it goes before the fixture does. Removing the
    // report device also covers tests that ended early with one installed.
    SetEditorOpener(nullptr);
    InstallReportDevice({});
    Opt.printerFontName = savedFonts_[0];
    Opt.printerFixedFontName = savedFonts_[1];
    BookForms::TearDown();
  }
  // The balance of the bank account, summed plainly over the entries.
  static TAmount BankBalance() {
    // An entry is date, debit account, credit account and cents, parted by blanks. Blanks in the
    // description split further fields, but those come after the four used here. For the sample
    // month: 100000 + 25000 - 4000 = 121000.
    TAmount sum = 0;
    for (const QString& entry : BooksCtl->Entries) {
      const QStringList f = entry.split(u' ');
      if (f[1] == QLatin1String("a010")) sum += f[3].toLongLong();
      if (f[2] == QLatin1String("a010")) sum -= f[3].toLongLong();
    }
    return sum;
  }

  QStringList shown_;
  QList<QStringList> shownLines_;
  QStringList savedFonts_;
};

TEST_F(BookReports, EveryReportOfTheMonthPrintsToPdfPagesWithItsFigures) {
  TQtTextMetrics metrics;
  QString pdf;
  // The name is still empty here. The device reads it at printing time, so the loop sets it before
  // each click.
  InstallPdfDevice(metrics, pdf);
  TBooksProcess process;
  process.PrinterOutput()->setChecked(true);
  const QString folder = TestSupport::OutputDir(QStringLiteral("bookkeeping"));
  const struct {
    const char* button;
    const char* name;
  } reports[] = {{"CmdPrintJournal", "Journal"},
                 {"CmdPrintStatement", "Statement"},
                 {"CmdPrintCodes", "Accounts"},
                 {"CmdPrintEntries", "Transactions"},
                 {"CmdPrintTaxStatement", "TaxStatement"},
                 {"CmdPrintTravelLog", "Travel"},
                 {"CmdPrintVendors", "Vendors"}};
  QMap<QString, QString> texts;
  for (const auto& r : reports) {
    pdf = folder + QLatin1Char('/') + QLatin1String(r.name) + QStringLiteral(".pdf");
    QFile::remove(pdf);
    ASSERT_TRUE(process.Button(QLatin1String(r.button))->isEnabled()) << r.button;
    // The printer is chosen anew for each report, so that no report depends on what the one before
    // left checked.
    process.PrinterOutput()->setChecked(true);
    process.Button(QLatin1String(r.button))->click();
    EXPECT_GT(QFileInfo(pdf).size(), 1000) << r.name;
    // Runs of blanks and line breaks are folded into single blanks, so the expected texts below do
    // not depend on column widths.
    texts[QLatin1String(r.name)] = PdfText(pdf).simplified();
    // The columns line up: the report is set in the fixed-pitch font.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) {
      QProcess fonts;
      fonts.start(QStringLiteral("pdffonts"), {pdf});
      ASSERT_TRUE(fonts.waitForFinished(30000));
      EXPECT_TRUE(fonts.readAllStandardOutput().contains("DejaVuSansMono")) << r.name;
    }
  }
  EXPECT_TRUE(shown_.isEmpty());  // printed, not shown
  // One text tells for all of them, because they are empty when pdftotext is missing.
  if (texts.first().isEmpty())
    GTEST_SKIP() << "pdftotext is not installed; the PDFs are in " << folder.toStdString();
  // The bank's year total and the net income against plain sums.
  EXPECT_EQ(BankBalance(), 121000);
  // Debits of 1000.00 + 250.00, the credit of 40.00, and the balance of 1210.00 that BankBalance
  // reaches in cents.
  EXPECT_TRUE(texts[QStringLiteral("Journal")].contains(
      QStringLiteral("YTD Total .............. $ 1250.00 40.00 1210.00")))
      << texts[QStringLiteral("Journal")].toStdString();
  EXPECT_TRUE(texts[QStringLiteral("Statement")].contains(QStringLiteral("$210.00")))
      << texts[QStringLiteral("Statement")].toStdString();
  EXPECT_TRUE(texts[QStringLiteral("Statement")].contains(QStringLiteral("1210.00")));
  EXPECT_TRUE(texts[QStringLiteral("Accounts")].contains(QStringLiteral("E12 ")));
  // 400 business kilometres at 45 cents; 80.00 of gas.
  EXPECT_TRUE(texts[QStringLiteral("Travel")].contains(
      QStringLiteral("Total: 0 400 Travel Cost: $0.00 $180.00 Cost of Gas: $80.00")))
      << texts[QStringLiteral("Travel")].toStdString();
  EXPECT_TRUE(
      texts[QStringLiteral("Vendors")].contains(QStringLiteral("#ANG \u00c5ngstr\u00f6m AB Storgatan 1")))
      << texts[QStringLiteral("Vendors")].toStdString();
  // Sales are a credit of -250 and expenses a debit of 40, so a profit comes out as -210 and
  // prints in parentheses.
  EXPECT_TRUE(texts[QStringLiteral("TaxStatement")].contains(QStringLiteral("Net income 9367 (210)")))
      << texts[QStringLiteral("TaxStatement")].toStdString();
  EXPECT_TRUE(
      texts[QStringLiteral("Transactions")].contains(QStringLiteral("Sales // M\u00fcller & S\u00f8n")))
      << texts[QStringLiteral("Transactions")].toStdString();
  EXPECT_TRUE(
      texts[QStringLiteral("Transactions")].contains(QStringLiteral("Paper // \u00c5ngstr\u00f6m AB")));
}

TEST_F(BookReports, AChequePrintsToPdfWithItsAmountInWordsAndLeavesTheList) {
  // The ## stands where a cheque number goes. The payee #ANG is looked up in the vendor file, and
  // the cheque carries that vendor's name in capitals.
  Write(QStringLiteral("Books09.Feb"), {QStringLiteral("090201 e12a 1250.05 ## Rent // #ANG")});
  QStringList files;
  bool editBooks = false;
  ASSERT_TRUE(ExtractBooks(files, false, false, editBooks));  // numbers the cheque
  ASSERT_TRUE(ExtractBooks(files, false, false, editBooks));
  TQtTextMetrics metrics;
  const QString pdf = TestSupport::OutputDir(QStringLiteral("bookkeeping")) + QStringLiteral("/Cheque.pdf");
  QFile::remove(pdf);
  InstallPdfDevice(metrics, pdf);
  {
    TCheques cheques;
    ASSERT_EQ(cheques.ChequeList()->count(), 1);
    EXPECT_EQ(cheques.ChequeList()->item(0)->checkState(), Qt::Checked);
    cheques.CmdPrint()->click();
    // The tick is cleared by printing, which keeps a second click from printing the same cheque
    // again.
    EXPECT_EQ(cheques.ChequeList()->item(0)->checkState(), Qt::Unchecked);
    cheques.CmdExit()->click();
  }
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  QStringList control;
  // The list is read from disk after the dialog has been closed. Its first line is not a cheque,
  // so one line left means that none is waiting.
  ASSERT_TRUE(LoadFromFileEx(control, client_ + QStringLiteral("Cheques.Ctl")));
  EXPECT_EQ(control.size(), 1);  // printed: off the list
  const QString text = PdfText(pdf).simplified();
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed; the PDF is kept at " << pdf.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("One Thousand Two Hundred Fifty Dollars and 5 Cents.")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\u00c5NGSTR\u00d6M AB"))) << text.toStdString();
}

TEST_F(BookReports, AReportIsShownFromATemporaryFileOrWrittenAsRtfToTheClientFolder) {
  {
    TBooksProcess process;
    process.Button(QStringLiteral("CmdPrintJournal"))->click();
  }
  ASSERT_EQ(shown_.size(), 1);
  // The report was recorded while it was open; its temporary file no longer exists once the dialog
  // is gone.
  EXPECT_FALSE(QFile::exists(shown_[0]));
  // The heading joins the division's name from the d0 row with the account's title from the a012
  // row.
  EXPECT_TRUE(shownLines_[0].contains(QStringLiteral("Account  A010    Head office - Bank")));
  {
    TBooksProcess process;
    process.FileOutput()->click();
    process.Button(QStringLiteral("CmdPrintJournal"))->click();
    // The file output holds for one report. The next one is shown again unless it is chosen once
    // more.
    EXPECT_FALSE(process.FileOutput()->isChecked());
  }
  EXPECT_EQ(shown_.size(), 1);
  QStringList rtf;
  ASSERT_TRUE(LoadFromFileEx(rtf, client_ + QStringLiteral("Journal.Rtf")));
  EXPECT_TRUE(rtf.first().startsWith(QStringLiteral("{\\rtf")));
}

// With no printer to take them, the cheques are still to be printed: they
// stay checked and on the cheque list, and the printer says so once.
TEST_F(BookReports, ChequesNoPrinterTookStayCheckedAndOnTheList) {
  Write(QStringLiteral("Books09.Feb"), {QStringLiteral("090201 e12a 12.00 ## Rent // #ANG"),
                                        QStringLiteral("02 e12a 30.00 ## Ink // #MUL")});
  QStringList files;
  bool editBooks = false;
  ASSERT_TRUE(ExtractBooks(files, false, false, editBooks));  // numbers the cheques
  ASSERT_TRUE(ExtractBooks(files, false, false, editBooks));
  TReportDevice noPrinter;
  // A null canvas is how a device tells the printing code that there is no printer; the callback
  // must still be run.
  noPrinter.withPrinter = [](const std::function<void(TPrintCanvas*)>& print) { print(nullptr); };
  InstallReportDevice(noPrinter);
  Platform::RecordingBoxes boxes;
  const Platform::ScopedBoxSeam seam(&boxes);
  {
    TCheques cheques;
    ASSERT_EQ(cheques.ChequeList()->count(), 2);
    cheques.CmdPrint()->click();
    EXPECT_EQ(cheques.ChequeList()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(cheques.ChequeList()->item(1)->checkState(), Qt::Checked);
    cheques.CmdExit()->click();
  }
  // Two cheques were to be printed, yet there is one message. It is counted after the exit, so
  // closing the dialog may not add another.
  EXPECT_EQ(boxes.shown.size(), 1u);
  QStringList control;
  ASSERT_TRUE(LoadFromFileEx(control, client_ + QStringLiteral("Cheques.Ctl")));
  EXPECT_EQ(control.mid(1), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
}

// Print Cheques and Select Client put the dialog out of sight while their
// own dialog runs; it is back, still running, when that one closes.
TEST_F(BookReports, ProcessBooksComesBackAfterTheChequesAndTheClientSelection) {
  bool backAndRunning = false;
  // Each press is set up before the click that opens its dialog, because the click does not return
  // until that dialog has closed. The inner ones are therefore nested inside the press on Process
  // Books.
  WhenShown<TBooksProcess>([&backAndRunning](TBooksProcess& process) {
    WhenShown<TCheques>([](TCheques& cheques) { cheques.CmdExit()->click(); });
    process.Button(QStringLiteral("CmdPrintCheques"))->click();
    WhenShown<TBooksSelect>([](TBooksSelect& select) { select.CmdOK()->click(); });
    process.Button(QStringLiteral("CmdSelect"))->click();
    // Only a dialog whose run goes on gets to this turn of its loop.
    QTimer::singleShot(20, &process, [&process, &backAndRunning] {
      backAndRunning = process.isVisible();
      // Leaving the dialog ends the modal run below. Without it ShowForm would not return and the
      // test would hang.
      process.Button(QStringLiteral("CmdExit"))->click();
    });
  });
  (void)ShowForm(new TBooksProcess);
  EXPECT_TRUE(backAndRunning);
}

TEST_F(BookReports, RollForwardOpensTheNextMonthAndConsolidateJoinsTheYear) {
  {
    TBooksProcess process;
    process.Button(QStringLiteral("CmdProcessCheck"))->click();
    // The check is run first, and rolling forward is then offered; once March has been made the
    // button is dark again.
    ASSERT_TRUE(process.Button(QStringLiteral("CmdProcessForward"))->isEnabled());
    process.Button(QStringLiteral("CmdProcessForward"))->click();
    EXPECT_FALSE(process.Button(QStringLiteral("CmdProcessForward"))->isEnabled());
  }
  QStringList march;
  ASSERT_TRUE(LoadFromFileEx(march, client_ + QStringLiteral("Books09.Mar")));
  EXPECT_EQ(march.filter(QStringLiteral("BTD -END-")).size(), 1);
  // The bank's balance is carried as one opening line dated at February's last entry: 1000.00 +
  // 250.00 - 40.00 = 1210.00.
  EXPECT_TRUE(march.contains(QStringLiteral("090205 da010     1210.00 YTD")));
  TBooksProcess process;
  process.Button(QStringLiteral("CmdProcessConsolidate"))->click();
  EXPECT_FALSE(process.Button(QStringLiteral("CmdProcessConsolidate"))->isEnabled());
}

}  // namespace

// The PDF file printer of the options (the one printer when the system has
// none) prints a report into the file the reader names, as every other
// print does; cancelling the name prints nothing and is no error.
TEST_F(BookReports, ThePdfFilePrinterPrintsAReportIntoTheFileTheReaderNames) {
  // The options are global, so the whole record is copied and put back before the expectations are
  // checked. The device itself is removed by TearDown.
  const TOpt saved = Opt;
  Opt.printerIndex = kPdfPrinterIndex;
  InstallReportPrinting();
  Platform::RecordingBoxes boxes;
  const Platform::ScopedBoxSeam seam(&boxes);
  const auto printJournal = [] {
    PrintOpen(QStringLiteral("PRN"), false);
    PrintTitle(QStringLiteral("Smith Holdings"));
    PrintNewPage(QStringLiteral("Journal"), QString());
    (void)PrintLine(QStringLiteral("Feb 05 E120 101 Paper  40.00"));
    return PrintClose();
  };
  bool asked = false;
  // Set up before printing starts, since the file dialog blocks the print call. The dialog is
  // closed whatever its type, so an unexpected one fails the test and does not hang it.
  TestSupport::WhenModal([&asked](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    asked = files != nullptr;
    static_cast<QDialog*>(modal)->reject();
  });
  const bool printedWhenCancelled = printJournal();
  const QString pdf = dir_.path() + QStringLiteral("/Journal.pdf");
  TestSupport::WhenModal([&pdf](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    // The name is selected before the dialog is accepted, as accepting is what returns the
    // selected file to the printing code.
    if (files != nullptr) files->selectFile(pdf);
    static_cast<QDialog*>(modal)->accept();
  });
  const bool printed = printJournal();
  Opt = saved;
  EXPECT_TRUE(asked) << "no PDF file was asked for";
  EXPECT_FALSE(printedWhenCancelled);
  EXPECT_TRUE(printed);
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  // This covers both runs: cancelling the file name must not bring up a message either.
  for (const auto& box : boxes.shown) ADD_FAILURE() << "unexpected box: " << box.text.toStdString();
}

// Outside the check a line whose accounts are wrong is kept as a bare date
// and would be missing from a report or an export without a word: the
// month is checked instead, which opens the books at that line.
TEST_F(BookReports, BooksWithAWrongAccountAreCheckedInsteadOfReported) {
  // There is no e77 in the account table, while the lines before it are good.
  Write(QStringLiteral("Books09.Feb"),
        {QStringLiteral("090201 da 1000.00 YTD Opening"), QStringLiteral("cl05 1000.00 YTD"),
         QStringLiteral("03 ar 250.00 Sales"), QStringLiteral("05 e77a 40.00 101 Paper")});
  for (const char* button :
       {"CmdPrintJournal", "CmdPrintStatement", "CmdPrintTaxStatement", "CmdProcessExport"}) {
    // Both lists are emptied together, so index 0 below belongs to the button of this round.
    shown_.clear();
    shownLines_.clear();
    {
      TBooksProcess process;
      process.Button(QLatin1String(button))->click();
    }
    // Exactly one file is opened, and it is the book: the report was not shown beside it.
    ASSERT_EQ(shown_.size(), 1) << button;
    EXPECT_EQ(QFileInfo(shown_[0]).fileName().toStdString(), "Books09.Feb") << button;
    EXPECT_TRUE(shownLines_[0].contains(QStringLiteral("*** Error Invalid Account Code e77a"))) << button;
  }
  // The export button was among those pressed, and it must not leave a file with that line
  // missing.
  EXPECT_FALSE(QFile::exists(client_ + QStringLiteral("Expt09.Feb")));
}

// The dialog is made anew when the editor it gave way to closes: an account
// added to the account table there counts at once, not only after the
// client is chosen again.
TEST_F(BookReports, AnAccountAddedInTheAccountTableCountsWhenTheDialogIsBack) {
  Write(QStringLiteral("Books09.Feb"),
        {QStringLiteral("090201 da 1000.00 YTD Opening"), QStringLiteral("cl05 1000.00 YTD"),
         QStringLiteral("03 a03a 50.00 7 Float")});
  {
    TBooksProcess process;
    // The recorded opener stands in for the editor. The table is then changed on disk as a user
    // would have changed it there.
    process.Button(QStringLiteral("CmdEditAccountTable"))->click();
  }
  ASSERT_EQ(shown_.size(), 1);
  QStringList table;
  ASSERT_TRUE(LoadFromFileEx(table, client_ + QStringLiteral("Books.Ttl")));
  // The new account goes above the total row, among the other asset accounts.
  table.insert(table.indexOf(QStringLiteral("ab13 Total Assets")), QStringLiteral("a032 Petty cash"));
  Write(QStringLiteral("Books.Ttl"), table);
  // The control object from SetUp is still in use and the client is not selected again, so it is
  // this new dialog that has to take in the changed table.
  TBooksProcess process;
  process.Button(QStringLiteral("CmdProcessCheck"))->click();
  EXPECT_FALSE(process.Button(QStringLiteral("CmdProcessCheck"))->isEnabled()) << "the check failed";
  EXPECT_EQ(shown_.size(), 1) << "the books were opened with their errors";
  EXPECT_EQ(BooksCtl->GetAccountTitle(QStringLiteral("a030")).toStdString(), "Petty cash");
}

// Format Internet deletes a download only once it is in the books: a
// spreadsheet saved from the bank (its suffix dropped when the dialog
// opens) is named as no download and stays, and the books are unchanged.
TEST_F(BookReports, FormatInternetKeepsAFileItCouldNotRead) {
  Platform::RecordingBoxes boxes;
  const Platform::ScopedBoxSeam seam(&boxes);
  QStringList books;
  ASSERT_TRUE(LoadFromFileEx(books, client_ + QStringLiteral("Books09.Feb")));
  const QStringList csv = {QStringLiteral("Date,Description,Amount"),
                           QStringLiteral("02/10/2009,HYDRO ONE,-45.50")};
  // The file is written before the dialog is built, because the button for it is enabled as the
  // dialog opens.
  Write(QStringLiteral("Int09A01.Feb.csv"), csv);
  {
    TBooksProcess process;
    ASSERT_TRUE(process.Button(QStringLiteral("CmdProcessInternet"))->isEnabled());
    process.Button(QStringLiteral("CmdProcessInternet"))->click();
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Not a bank download: Int09A01.Feb")));
  QStringList kept, after;
  // The file is looked for without its .csv ending, which shows both that it was renamed and that
  // its lines were kept.
  ASSERT_TRUE(LoadFromFileEx(kept, client_ + QStringLiteral("Int09A01.Feb")));
  EXPECT_EQ(kept, csv);
  ASSERT_TRUE(LoadFromFileEx(after, client_ + QStringLiteral("Books09.Feb")));
  EXPECT_EQ(after, books);
  // The books are opened in the editor even though nothing was added to them.
  EXPECT_EQ(shown_, QStringList{client_ + QStringLiteral("Books09.Feb")});
}

// The export is the month's file to import: Ansi Import is offered at once,
// not only when the dialog is opened again.
TEST_F(BookReports, AnExportOffersItsImportAtOnce) {
  Platform::RecordingBoxes boxes;
  const Platform::ScopedBoxSeam seam(&boxes);
  TBooksProcess process;
  // There is no export yet, so there is nothing to import. The same dialog is asked again after
  // the export, without being reopened.
  ASSERT_FALSE(process.Button(QStringLiteral("CmdProcessImport"))->isEnabled());
  process.Button(QStringLiteral("CmdProcessExport"))->click();
  ASSERT_TRUE(QFile::exists(client_ + QStringLiteral("Expt09.Feb")));
  EXPECT_TRUE(process.Button(QStringLiteral("CmdProcessImport"))->isEnabled());
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join(u' ').toStdString();
}

// A statement line the statements cannot read stops the statements with a
// message naming it; no empty report is then opened in the editor.
TEST_F(BookReports, AStatementThatStopsShowsNoEmptyReport) {
  Platform::RecordingBoxes boxes;
  const Platform::ScopedBoxSeam seam(&boxes);
  QStringList table;
  ASSERT_TRUE(LoadFromFileEx(table, client_ + QStringLiteral("Books.Ttl")));
  table.replace(table.indexOf(QStringLiteral("ab13 Total Assets")), QStringLiteral("abx3 Total Assets"));
  Write(QStringLiteral("Books.Ttl"), table);
  // The control object was made from the old table, so it reads the changed one here. It accepts
  // the odd row; the message comes when the statement is printed.
  ASSERT_TRUE(BooksCtl->BooksCtlInit());
  TBooksProcess process;
  process.Button(QStringLiteral("CmdPrintStatement"))->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("abx3 Total Assets")));
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join(u' ').toStdString();
}
