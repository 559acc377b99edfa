// Checking a client's month: account shorthands, normalised entries with
// their GST companions and cheque numbers, and the error lines written into
// the book file and removed again by the next check.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLst.h"
#include "tests/bookkeeping/SampleClient.h"
#include "tests/support/TestSupport.h"

namespace {

// The sample client; a check of the books alone never asks for editing.
class BookCheck : public TestSupport::SampleClient {
 protected:
  // The base class sets editBooks_ to true before each run, so finding it false afterwards shows
  // that ExtractBooks cleared it.
  bool Check(bool checkMode = true) {
    const bool ok = SampleClient::Check(checkMode);
    EXPECT_FALSE(editBooks_);
    return ok;
  }
};

// A full code is a letter, a two-digit account and a division digit. The first code is the debit
// and the second the credit, apart from the swap noted below. What is left out is filled in:
// "e12a" gives account 12 in division 0 against account 01, so e120 and a010. A single digit is
// the division of account 01, so "e1a" debits e011.
TEST_F(BookCheck, EveryShorthandGivesItsDebitAndCredit) {
  const struct {
    const char *token, *debit, *credit;
  } cases[] = {
      {"ae123", "a010", "e123"},   {"e12a", "e120", "a010"},    {"ea", "e010", "a010"},
      {"ar12", "a010", "r120"},    {"e12l05", "e120", "l050"},  {"e123a", "e123", "a010"},
      {"e12a023", "e120", "a023"}, {"e123a02", "e123", "a020"}, {"e123a023", "e123", "a023"},
      {"e1a", "e011", "a010"},     {"E1A1", "e011", "a011"},    {"a1e12", "a011", "e121"},
      {"a1e123", "a011", "e123"},  {"e12a1", "e120", "a011"},   {"e123a1", "e123", "a011"},
      {"ia", "r010", "a010"},  // "i" is read as revenue
      {"da", "a010", "d010"},  // a clearing credit ends up second
      {"cd", "c010", "d010"},
  };
  // The token is printed with each failure, since the loop would not otherwise tell which row went
  // wrong.
  for (const auto& c : cases) {
    QString debit, credit;
    EXPECT_EQ(FormatAccountCodes(QLatin1String(c.token), debit, credit), beNone) << c.token;
    EXPECT_EQ(debit, QLatin1String(c.debit)) << c.token;
    EXPECT_EQ(credit, QLatin1String(c.credit)) << c.token;
  }
  QString debit, credit;
  // Three different refusals: "xy" has no known form, "e13a" is well formed but names an account
  // the sample client lacks, and "e12a2" asks for division 2 where the client has only 0, 1 and 3.
  EXPECT_EQ(FormatAccountCodes(QStringLiteral("xy"), debit, credit), beUnknownAccountFormat);
  EXPECT_EQ(FormatAccountCodes(QStringLiteral("e13a"), debit, credit), beInvalidAccountCode);
  EXPECT_EQ(FormatAccountCodes(QStringLiteral("e12a2"), debit, credit), beInvalidDivision);
}

TEST_F(BookCheck, AGoodMonthGivesSortedEntriesGstCompanionsAndChequeNumbers) {
  // A line without a date takes the one before it, and a bare day such as "15" keeps the year and
  // month. The "aa" line must state the sum of the batch above it: 50 + 10 + 50 + 25.50 + 300 +
  // 100 + 200 = 735.50. The deposit of 300 is likewise matched by the two "cr01" lines of 100 and
  // 200.
  WriteBooks({QStringLiteral("* June 2009"), QStringLiteral("090603 e12a 50 101 Paper"),
              QStringLiteral("ea 10 Lunch with client"), QStringLiteral("15 e12a 50 ## Rent // Acme Ltd"),
              QStringLiteral("ar 25.50"), QStringLiteral("ad 300.00 Deposit"), QStringLiteral("cr01 100"),
              QStringLiteral("cr01 200"), QStringLiteral("aa 735.50"),
              QStringLiteral("30 e12a 113.00/13.00 124 Stationery \"Best\" *")});
  ASSERT_TRUE(Check());
  EXPECT_TRUE(fileNames_.isEmpty());
  EXPECT_EQ(BooksCtl->Entries,
            (QStringList{
                QStringLiteral("300603 e120 a010 5000 101 \"Paper\""),
                QStringLiteral("300603 e010 a010 1000 *** \"Lunch with client\""),
                QStringLiteral("300615 e120 a010 5000 ## \"Rent // Acme Ltd\""),
                QStringLiteral("300615 a010 r010 2550"),
                QStringLiteral("300615 a010 d010 30000 *** \"Deposit\""),
                QStringLiteral("300615 c010 r010 10000"),
                QStringLiteral("300615 c010 r010 20000"),
                QStringLiteral("300630 e120 a010 11300 124 \"Stationery \u2019Best\u2019\""),
                QStringLiteral("300630 l910 e120 1300 124 \"GST Stationery \u2019Best\u2019\""),
            }));
  // The index counts entries from 0. " // " parts the description from the payee, and each
  // function returns its own half.
  EXPECT_EQ(GetFormattedDescription(2), QStringLiteral("Rent"));
  EXPECT_EQ(GetFormattedPayToTheOrderOf(2), QStringLiteral("Acme Ltd"));
  EXPECT_TRUE(IsChequeNumberOnBankAccount(0));
  EXPECT_FALSE(IsChequeNumberOnBankAccount(1));
  // Each code appears once, in the order c, d, a, l, r, e of the letters rather than
  // alphabetically.
  EXPECT_EQ(BooksCtl->AccountCodesUsed,
            (QStringList{QStringLiteral("c010"), QStringLiteral("d010"), QStringLiteral("a010"),
                         QStringLiteral("l910"), QStringLiteral("r010"), QStringLiteral("e010"),
                         QStringLiteral("e120")}));
  // The cheque written "##" got the next number, in the book and the counter.
  const QStringList books = ReadBooks();
  // Only the "##" is replaced; the rest of the line stays as typed. The counter stood at 123, so
  // the cheque becomes 124.
  EXPECT_EQ(books[3], QStringLiteral("15 e12a 50 124 Rent // Acme Ltd"));
  EXPECT_EQ(TestSupport::ReadAll(client_ + QStringLiteral("Cheques.Ctl")), QByteArray("124\r\n124\r\n"));
  // A second check changes nothing.
  ASSERT_TRUE(Check());
  // The book no longer holds "##", so the second check has no number to give out and the counter
  // stays at 124.
  EXPECT_EQ(ReadBooks(), books);
  EXPECT_EQ(TestSupport::ReadAll(client_ + QStringLiteral("Cheques.Ctl")), QByteArray("124\r\n124\r\n"));
}

TEST_F(BookCheck, ErrorsAreWrittenAfterTheirLinesAndReplacedByTheNextCheck) {
  // Lines with an error add nothing to the batch, so at "aa 60.00" only the first 50.00 counts and
  // the difference is 10.00. The deposit of 300.00 is weighed against "cr01 100" once an ordinary
  // entry, "e12a 5", follows them.
  const QStringList books = {
      QStringLiteral("090601 e12a 50 101 Paper"),
      QStringLiteral("xy 10"),
      QStringLiteral("e13a 10"),
      QStringLiteral("e12a2 10"),
      QStringLiteral("e12a abc"),
      QStringLiteral("0632 e12a 5"),
      QStringLiteral("090602 aa 60.00"),
      QStringLiteral("ad 300.00 Deposit"),
      QStringLiteral("cr01 100"),
      QStringLiteral("e12a 5"),
      QStringLiteral("e12a 50 ## Rent // #ACME"),
      QStringLiteral("100101 e12a 5"),
      QStringLiteral("e12a 5/x"),
      QStringLiteral("e12a 10/1"),
      QStringLiteral("ea 5"),
      QStringLiteral("ad 20 Deposit"),
      QStringLiteral("* end"),
      QStringLiteral("ad 30 Deposit"),
  };
  const QStringList expected = {
      QStringLiteral("090601 e12a 50 101 Paper"),
      QStringLiteral("xy 10"),
      QStringLiteral("*** Error Unknown Account Format  xy"),
      QStringLiteral("e13a 10"),
      QStringLiteral("*** Error Invalid Account Code e13a"),
      QStringLiteral("e12a2 10"),
      QStringLiteral("*** Error Invalid Division Number e12a2"),
      QStringLiteral("e12a abc"),
      QStringLiteral("*** Error Invalid Amount abc"),
      QStringLiteral("0632 e12a 5"),
      QStringLiteral("*** Error Invalid Date Format 0632"),
      QStringLiteral("090602 aa 60.00"),
      QStringLiteral("*** Error Previous Batch not Balanced"),
      QStringLiteral("*** Error Correct Batch Balance: 50.00"),
      QStringLiteral("*** Error Incorrect Balance:     60.00"),
      QStringLiteral("*** Error Difference:            10.00"),
      QStringLiteral("ad 300.00 Deposit"),
      QStringLiteral("cr01 100"),
      QStringLiteral("e12a 5"),
      QStringLiteral("*** Error Previous Credits/Debits not Balanced"),
      QStringLiteral("*** Error  Credits: 100.00 Debits: 300.00 Difference: 200.00"),
      QStringLiteral("e12a 50 ## Rent // #ACME"),
      QStringLiteral("*** Error Vendor not found #ACME"),
      QStringLiteral("100101 e12a 5"),
      QStringLiteral("*** Error Date Outside of Current Year 100101"),
      QStringLiteral("e12a 5/x"),
      QStringLiteral("*** Error Invalid GST amount x"),
      QStringLiteral("e12a 10/1"),
      QStringLiteral("ea 5"),
      QStringLiteral("*** Error Missing GST Expense Entry 5"),
      QStringLiteral("ad 20 Deposit"),
      QStringLiteral("*** Error Previous Credits/Debits not Balanced"),
      QStringLiteral("*** Error  Credits: 0.00 Debits: 20.00 Difference: 20.00"),
      QStringLiteral("* end"),
      QStringLiteral("*** Error Previous Credits/Debits not Balanced"),
      QStringLiteral("*** Error  Credits: 0.00 Debits: 30.00 Difference: 30.00"),
      QStringLiteral("ad 30 Deposit"),
  };
  WriteBooks(books);
  EXPECT_FALSE(Check());
  EXPECT_EQ(ReadBooks(), expected);
  EXPECT_EQ(fileNames_, QStringList{BookFile()});
  // A single error is enough to leave no entries at all, even for the lines that were good.
  EXPECT_TRUE(BooksCtl->Entries.isEmpty());
  // Errors are counted, not lines: the batch error takes four lines, the three credit and debit
  // errors two each and the other nine one each, so 13 errors fill 19 lines.
  EXPECT_EQ(BooksCtl->ErrorCount, 13);
  // The next check removes the old error lines before writing its own.
  EXPECT_FALSE(Check());
  EXPECT_EQ(ReadBooks(), expected);
  // Mended, the book checks clean and keeps no error line.
  WriteBooks({QStringLiteral("090601 e12a 50 101 Paper"), QStringLiteral("*** Error Invalid Amount abc")});
  EXPECT_TRUE(Check());
  EXPECT_EQ(ReadBooks(), QStringList{QStringLiteral("090601 e12a 50 101 Paper")});
}

// With check mode off, the unknown account "xy" neither fails the run nor adds an error line to
// the book. The entry keeps its place with the date alone.
TEST_F(BookCheck, OutsideCheckModeAccountErrorsLeaveADateOnlyEntry) {
  WriteBooks({QStringLiteral("090601 xy 10")});
  EXPECT_TRUE(Check(false));
  EXPECT_EQ(BooksCtl->Entries, QStringList{QStringLiteral("300601")});
  EXPECT_EQ(ReadBooks(), QStringList{QStringLiteral("090601 xy 10")});
  // A missing book file fails silently.
  ASSERT_TRUE(QFile::remove(BookFile()));
  EXPECT_FALSE(Check());
}

TEST_F(BookCheck, AYearOfMonthsChecksWithExactlyTheDeliberateErrors) {
  // Twelve months of 2009; March and September carry one mistake each.
  std::map<int, QStringList> expectedErrors = {
      {3, {QStringLiteral("*** Error Invalid Amount 1o.00")}},
      {9, {QStringLiteral("*** Error Date Outside of Current Year 100915")}},
  };
  WriteSampleYear(/*mistakes=*/true);
  for (int month = 1; month <= 12; ++month) {
    // Both fields must move together: SelectedMonth names the book file, while CurrentMonth holds
    // the month as two digits, such as "03". MonthName counts from 0, hence month - 1. The year
    // stays at the 2009 chosen in SetUp.
    BooksCtl->SelectedMonth = MonthName(month - 1);
    BooksCtl->CurrentMonth = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const bool clean = !expectedErrors.count(month);
    EXPECT_EQ(Check(), clean) << month;
    QStringList book;
    ASSERT_TRUE(LoadFromFileEx(book, client_ + QStringLiteral("Books09.") + MonthName(month - 1)));
    const QStringList errors = book.filter(QStringLiteral("*** Error "));
    // The comparison is exact, so a mistake must not cause a second error. In March the bad amount
    // is left out and the batch still adds up to 10 + 25 = 35.00.
    EXPECT_EQ(errors, clean ? QStringList{} : expectedErrors[month]) << month;
    if (clean) {
      // The cheque and the sale give one entry each; the heading and the batch total give none.
      EXPECT_EQ(BooksCtl->Entries.size(), 2) << month;
    }
  }
}

// In cents the amount is 9223372036854775800, just 7 below the largest signed 64-bit value. One
// such amount fits, but two together would wrap round to -16. Exactly one error is expected for
// the two lines, so the amount is accepted by itself and refused only when the total cannot hold
// it.
TEST_F(BookCheck, TotalsThatWouldOverflowAreRefusedNotWrapped) {
  WriteBooks(
      {QStringLiteral("090601 e12a 92233720368547758.00"), QStringLiteral("e12a 92233720368547758.00")});
  EXPECT_FALSE(Check());
  EXPECT_EQ(ReadBooks().filter(QStringLiteral("*** Error ")),
            QStringList{QStringLiteral("*** Error Invalid Amount 92233720368547758.00")});
}

}  // namespace
