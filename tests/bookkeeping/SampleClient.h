#pragma once
// A small client built by the test: "Smith Holdings" with a calendar
// fiscal year, a few accounts in divisions 0, 1 and 3, cheque counter 123,
// June 2009 chosen. Files of the client folder are written and read by
// their bare names.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLst.h"
#include "tests/support/TestSupport.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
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
    ASSERT_TRUE(TestSupport::WriteAll(client_ + QStringLiteral("Books.Ttl"),
                                      "t1 Smith Holdings\r\nopt 12\r\nd0 Head office\r\nd1 Branch\r\nd3 Warehouse\r\n"
                                      "a01 Bank\r\na02 Savings\r\ne01 General\r\ne12 Office supplies\r\n"
                                      "r01 Sales\r\nr12 Fees\r\nl05 Loan\r\n"));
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
  void Write(const QString& name, const QStringList& lines) { ASSERT_TRUE(SaveToFile(lines, Path(name), false)); }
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

  QTemporaryDir dir_;
  QString client_;
  QStringList fileNames_;
  bool editBooks_ = false;
};

}  // namespace TestSupport
