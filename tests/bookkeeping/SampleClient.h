#pragma once
// A small client built by the test: "Smith Holdings" with a calendar
// fiscal year, a few accounts in divisions 0, 1 and 3, cheque counter 123,
// June 2009 chosen. Files of the client folder are written and read by
// their bare names.

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLst.h"
#include "tests/support/TestSupport.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (const QString& s : list) *os << '"' << s.toStdString() << "\" ";
  *os << '}';
}

namespace TestSupport {

class SampleClient : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = dir_.path() + QStringLiteral("/Smith.acc/");
    QDir().mkpath(client_);
    ASSERT_TRUE(
        TestSupport::WriteAll(client_ + QStringLiteral("Books.Ttl"),
                              "t1 Smith Holdings\r\nopt 12\r\nd0 Head office\r\nd1 Branch\r\nd3 Warehouse\r\n"
                              "a01 Bank\r\na02 Savings\r\ne01 General\r\ne12 Office supplies\r\n"
                              "r01 Sales\r\nr12 Fees\r\nl01 Suspense\r\nl05 Loan\r\n"));
    ASSERT_TRUE(TestSupport::WriteAll(client_ + QStringLiteral("Cheques.Ctl"), "123\r\n"));
    (void)InitialBkRtns();
    BooksCtl->ClientPath = client_;
    ASSERT_TRUE(BooksCtl->BooksCtlInit());
    Choose(QStringLiteral("2009"), 6);
  }
  void TearDown() override { ResetBooks(); }

  // Chooses a month (1..12) as the selection dialog does.
  void Choose(const QString& year, int month) {
    BooksCtl->SelectedYear = year;
    BooksCtl->SelectedMonth = MonthName(month - 1);
    BooksCtl->CurrentYear = year.mid(2, 2);
    BooksCtl->CurrentMonth = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    BooksCtl->SetCurrentYear();
  }

  QString Path(const QString& name) const { return client_ + name; }
  void Write(const QString& name, const QStringList& lines) {
    ASSERT_TRUE(SaveToFile(lines, Path(name), false));
  }
  QStringList Read(const QString& name) const {
    QStringList lines;
    EXPECT_TRUE(LoadFromFileEx(lines, Path(name))) << name.toStdString();
    return lines;
  }
  bool Exists(const QString& name) const { return QFile::exists(Path(name)); }

  QString BookFile() const { return Path(QStringLiteral("Books09.") + BooksCtl->SelectedMonth); }
  void WriteBooks(const QStringList& lines) { ASSERT_TRUE(SaveToFile(lines, BookFile(), false)); }
  QStringList ReadBooks() const {
    QStringList lines;
    EXPECT_TRUE(LoadFromFileEx(lines, BookFile()));
    return lines;
  }
  // The check of the chosen month; `editBooks_` tells whether it asked for
  // the books to be edited.
  bool Check(bool checkMode = true) {
    editBooks_ = true;
    fileNames_.clear();
    return ExtractBooks(fileNames_, checkMode, false, editBooks_);
  }

  // The lines a report writes as plain text (BooksCtl's RTF flag off).
  QStringList PrintToText(const std::function<void(const QString&)>& print) {
    const QString file = dir_.path() + QStringLiteral("/report.txt");
    BooksCtl->RtfFileOutput = false;
    print(file);
    QStringList lines;
    EXPECT_TRUE(LoadFromFileEx(lines, file));
    QFile::remove(file);
    return lines;
  }
  // The sample client's account table with a statement layout: headings,
  // accounts at levels 2, subtotals and totals.
  void WriteStatementLayout() {
    Write(QStringLiteral("Books.Ttl"), {QStringLiteral("t1 Smith Holdings"),
                                        QStringLiteral("opt 12"),
                                        QStringLiteral("d0 Head office"),
                                        QStringLiteral("d1 Branch"),
                                        QStringLiteral("aa10 Current Assets"),
                                        QStringLiteral("a012 Bank"),
                                        QStringLiteral("a022 Savings"),
                                        QStringLiteral("ab13 Total Assets"),
                                        QStringLiteral("la10 Liabilities"),
                                        QStringLiteral("l052 Loan"),
                                        QStringLiteral("l642 Retained earnings"),
                                        QStringLiteral("lb13 Total Liabilities"),
                                        QStringLiteral("ra10 Revenue"),
                                        QStringLiteral("r012 Sales"),
                                        QStringLiteral("r122 Fees"),
                                        QStringLiteral("rb15 Total Revenue"),
                                        QStringLiteral("ea10 Expenses"),
                                        QStringLiteral("e012 General"),
                                        QStringLiteral("e122 Office supplies"),
                                        QStringLiteral("eb15 Total Expenses"),
                                        QStringLiteral("ec09 Net Income")});
    ASSERT_TRUE(BooksCtl->BooksCtlInit());
  }
  // Checked entries of June 2009: an opening loan, a sale and fees, two
  // expenses (one in March), in date order.
  void SetSampleEntries() {
    BooksCtl->Entries = {QStringLiteral("300101 a010 l050 100000 YTD"),
                         QStringLiteral("300315 e010 a010 3000 4 \"General\""),
                         QStringLiteral("300410 a010 r121 20000 2 \"Fees\""),
                         QStringLiteral("300605 a010 r010 50000 1 \"Sales // Caf\u00e9 Ol\u00e9\""),
                         QStringLiteral("300620 e120 a010 8000 3 \"Paper\"")};
    GetUniqueAccountCodes();
  }

  // The client's year 2009: one book file a month, each with a cheque for
  // paper (101 to 112, 10.00 against the bank), a sale of 25.00 and the
  // batch total. With `mistakes`, March has an amount typed "1o.00" and
  // September an entry of 2010 inside its batch, as a hurried user might.
  void WriteSampleYear(bool mistakes) {
    for (int month = 1; month <= 12; ++month) {
      const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
      QStringList lines = {
          QStringLiteral("* ") + MonthName(month - 1) + QStringLiteral(" 2009"),
          QStringLiteral("09") + mm + QStringLiteral("01 e12a 10 1") + mm + QStringLiteral(" Paper"),
          QStringLiteral("15 ar 25.00 Sales // Caf\u00e9 Ol\u00e9"), QStringLiteral("aa 35.00")};
      if (mistakes && month == 3) lines.insert(2, QStringLiteral("e12a 1o.00"));
      if (mistakes && month == 9) {
        // Still part of the batch, so the batch total counts it.
        lines.insert(2, QStringLiteral("100915 e12a 5"));
        lines.last() = QStringLiteral("aa 40.00");
      }
      Write(QStringLiteral("Books09.") + MonthName(month - 1), lines);
    }
  }

  QTemporaryDir dir_;
  QString client_;
  QStringList fileNames_;
  bool editBooks_ = false;
};

}  // namespace TestSupport
