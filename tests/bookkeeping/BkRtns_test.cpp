// The bookkeeping's plain routines and control object: file names, dates,
// amounts, account codes, the account table and the fiscal year.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/IoLib.h"
#include "tests/support/TestSupport.h"

namespace {

// The routines tested below share one global control object, BooksCtl, which holds the client
// folder, the chosen month and the year end. InitialBkRtns has to run before its fields are set,
// and ResetBooks clears up afterwards so that one test's settings do not reach the next. This
// guard does both for a plain TEST, while BooksCtlTest does the same for tests that need real
// files; the remaining tests check conversions against tables of inputs and results.
struct ScopedBooks {
  explicit ScopedBooks(const QString& clientPath) {
    (void)InitialBkRtns();
    BooksCtl->ClientPath = clientPath;
  }
  ~ScopedBooks() { ResetBooks(); }
};

TEST(BkRtnsNames, MonthFilesTakeTwoOrFourDigitYearsAndMonthNumbersOrNames) {
  EXPECT_EQ(GetBookName(QStringLiteral("2009"), QStringLiteral("6")), QStringLiteral("Books09.Jun"));
  EXPECT_EQ(GetBookName(QStringLiteral("09"), QStringLiteral("Jun")), QStringLiteral("Books09.Jun"));
  // A mask before any client is chosen.
  EXPECT_EQ(GetBookName(QStringLiteral("09"), QStringLiteral("*")), QStringLiteral("Books09.*"));
  ScopedBooks books(QStringLiteral("/c/Smith.acc/"));
  const QString c = BooksCtl->ClientPath;
  const struct {
    QString name, expected;
  } cases[] = {
      {GetBookName(QStringLiteral("2009"), QStringLiteral("12")), c + QStringLiteral("Books09.Dec")},
      {GetStatementName(QStringLiteral("a010"), QStringLiteral("09"), QStringLiteral("Jun")),
       c + QStringLiteral("Stmts09.Jun")},
      {GetStatementName(QStringLiteral("a020"), QStringLiteral("09"), QStringLiteral("Jun")),
       c + QStringLiteral("Stm09A02.Jun")},
      {GetStatementName(QStringLiteral("????"), QStringLiteral("09"), QStringLiteral("Jun")),
       c + QStringLiteral("Stm09???.Jun")},
      {GetInternetName(QStringLiteral("a020"), QStringLiteral("09"), QStringLiteral("1")),
       c + QStringLiteral("Int09A02.Jan")},
      {GetBudgetName(QStringLiteral("09"), QStringLiteral("Jun")), c + QStringLiteral("Budgt09.Jun")},
      {GetTravelLogName(QStringLiteral("09"), QStringLiteral("Jun")), c + QStringLiteral("Trvlg09.Jun")},
      {GetAnsiBookName(QStringLiteral("09"), QStringLiteral("Jun")), c + QStringLiteral("Expt09.Jun")},
      {GetMissingChequeNumbersFile(QStringLiteral("2009")), c + QStringLiteral("Mis09.dat")},
      {GetAccountControlFileName(), c + QStringLiteral("Books.Ttl")},
      {GetChequeControlFile(), c + QStringLiteral("Cheques.Ctl")},
      {GetVendorControlFile(), c + QStringLiteral("Vendor.Ctl")},
  };
  for (const auto& k : cases) EXPECT_EQ(k.name, k.expected);
  // The way back from name to code: the Stmts form means a010 whatever its case, and otherwise the
  // three characters after the year get a 0 added, so A02 becomes a020.
  EXPECT_EQ(GetAccountCodeFromFileName(QStringLiteral("stmts09.Jun")), QStringLiteral("a010"));
  EXPECT_EQ(GetAccountCodeFromFileName(QStringLiteral("Stm09A02.Jun")), QStringLiteral("a020"));
  EXPECT_EQ(GetAccountCodeFromFileName(QStringLiteral("Int09A02.Jun")), QStringLiteral("a020"));
  // The budget of a fiscal year is named after the year-end month that opened it.
  BooksCtl->YearEndMonth = QStringLiteral("12");
  // With the year ending in December, March 2009 lies in the year opened by December 2008, hence
  // Budgt08.Dec.
  EXPECT_EQ(GetBudgetNameCurrent(QStringLiteral("09"), QStringLiteral("03")),
            c + QStringLiteral("Budgt08.Dec"));
  EXPECT_EQ(GetBudgetNameNext(QStringLiteral("09"), QStringLiteral("12")), c + QStringLiteral("Budgt09.Dec"));
  // Only the year-end month has a next budget; November gets an empty name, which callers must
  // expect.
  EXPECT_EQ(GetBudgetNameNext(QStringLiteral("09"), QStringLiteral("11")), QString());
}

// Internal years are shifted by 21 modulo 100, so 79 becomes 00, 00 becomes 21 and 78 becomes 99.
// Dates from 1979 to 2078 therefore sort correctly as plain strings, and the shift can be undone
// without loss.
TEST(BkRtnsDates, ExternalAndInternalYearsAndTheirChecks) {
  EXPECT_EQ(YearToInternal(QStringLiteral("790101")), QStringLiteral("000101"));
  EXPECT_EQ(YearToInternal(QStringLiteral("781231")), QStringLiteral("991231"));
  EXPECT_EQ(YearToInternal(QStringLiteral("000615")), QStringLiteral("210615"));
  for (const char* date : {"790101", "781231", "000615", "991231"}) {
    EXPECT_EQ(YearToExternal(YearToInternal(QLatin1String(date))), QLatin1String(date));
  }
  EXPECT_EQ(GetFullYear(QStringLiteral("78")), QStringLiteral("2078"));
  EXPECT_EQ(GetFullYear(QStringLiteral("79")), QStringLiteral("1979"));
  EXPECT_EQ(GetFullYear(QStringLiteral("x9")), QString());
  // The two characters are not taken as a bare month: 09 gives 01, not 09.
  EXPECT_EQ(GetMonth(QStringLiteral("09")), QStringLiteral("01"));
  EXPECT_EQ(SetDay(QStringLiteral("090601"), QStringLiteral("7")), QStringLiteral("090607"));
  // The failing dates cover a 31st of June, a 29th of February outside a leap year, a thirteenth
  // month, a wrong length and a letter among the digits.
  const struct {
    const char* date;
    bool valid;
  } dates[] = {{"090615", true},  {"090631", false}, {"080229", true}, {"090229", false},
               {"091301", false}, {"0906", false},   {"09061a", false}};
  for (const auto& d : dates) EXPECT_EQ(IsValidDate(QLatin1String(d.date)), d.valid) << d.date;
  // Counting keeps the two-digit width and wraps at both ends, from 99 to 00 and back; text that
  // is no number comes back unchanged.
  EXPECT_EQ(IncrementString(QStringLiteral("09")), QStringLiteral("10"));
  EXPECT_EQ(IncrementString(QStringLiteral("99")), QStringLiteral("00"));
  EXPECT_EQ(IncrementString(QStringLiteral("ab")), QStringLiteral("ab"));
  EXPECT_EQ(DecrementString(QStringLiteral("00")), QStringLiteral("99"));
  EXPECT_EQ(DecrementString(QStringLiteral("10")), QStringLiteral("09"));
}

TEST(BkRtnsAmounts, CentsAreReadAndPrintedExactly) {
  // Missing cents are filled in, so 12.5 is 1250. An empty text counts as zero, but a space inside
  // the number or a value too large to hold gives kInvalidAmount, which must be tested for before
  // any arithmetic.
  const struct {
    const char* typed;
    TAmount cents;
  } typed[] = {{"12", 1200},
               {"12.", 1200},
               {"12.5", 1250},
               {"12.50", 1250},
               {"12.345", 12345},
               {"0.5", 50},
               {"$12", 1200},
               {"", 0},
               {"1 000", kInvalidAmount},
               {"-3.25", -325},
               {"99999999999999999999", kInvalidAmount}};
  for (const auto& t : typed) EXPECT_EQ(StrToAmountAddCents(QLatin1String(t.typed)), t.cents) << t.typed;
  EXPECT_EQ(AmountToPrint(5), QStringLiteral("0.05"));
  // Dividing -5 by 100 gives 0 and loses the sign, so the minus has to be printed separately.
  EXPECT_EQ(AmountToPrint(-5), QStringLiteral("-0.05"));
  EXPECT_EQ(AmountToPrint(-1234), QStringLiteral("-12.34"));
  EXPECT_EQ(AmountToPrint(123456789), QStringLiteral("1234567.89"));
  EXPECT_EQ(AddAmounts(QStringLiteral("-150"), QStringLiteral("25")), QStringLiteral("-125"));
  // The sum would be 4 above the largest signed 64-bit value, and it must throw instead of
  // wrapping round to a negative amount.
  EXPECT_THROW((void)AddAmounts(QStringLiteral("9223372036854775806"), QStringLiteral("5")), SystemError);
}

TEST(BkRtnsAccounts, CodesAreTakenApart) {
  EXPECT_EQ(GetMajorCode(QStringLiteral("a010")), QStringLiteral("a01"));
  // The division is the fourth character of a code, and a code without one counts as division 0.
  EXPECT_EQ(GetDivisionCode(QStringLiteral("e12")), QStringLiteral("0"));
  EXPECT_EQ(SetDivisionCode(QStringLiteral("e120"), u'3'), QStringLiteral("e123"));
  for (const char* good : {"a010", "e12", "r999", "c010"})
    EXPECT_TRUE(IsAccountCodeFormat(QLatin1String(good))) << good;
  for (const char* bad : {"x010", "a0x0", "a01x", "", "a"})
    EXPECT_FALSE(IsAccountCodeFormat(QLatin1String(bad))) << bad;
  EXPECT_EQ(RemoveSpaces(QStringLiteral("  a   b c ")), QStringLiteral("a b c"));
  QString text = QStringLiteral("\"two words\" rest  of it");
  // GetFirstToken also shortens its argument: the quotes and the one space after them go, while
  // the double space further on is kept.
  EXPECT_EQ(GetFirstToken(text), QStringLiteral("two words"));
  EXPECT_EQ(text, QStringLiteral("rest  of it"));
  EXPECT_EQ(PadLine(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
}

// Gives each test a real client folder, because the control object reads and writes files there.
// The path ends in a slash since file names are appended to it directly.
class BooksCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = dir_.path() + QStringLiteral("/Smith.acc/");
    QDir().mkpath(client_);
    (void)InitialBkRtns();
    BooksCtl->ClientPath = client_;
  }
  void TearDown() override { ResetBooks(); }
  QTemporaryDir dir_;
  QString client_;
};

TEST_F(BooksCtlTest, TheAccountTableGivesTitlesDivisionsAndValidCodes) {
  // The start of each line decides its use: t1 the title, opt the year-end month, d0 and d1 the
  // divisions, and a letter with two digits an account. The line starting with xa11 is kept for
  // the layout only, so it appears in ControlLines at index 3 but not in Accounts.
  ASSERT_TRUE(TestSupport::WriteAll(
      client_ + QStringLiteral("Books.Ttl"),
      "t1 Smith Holdings Ltd   \r\nopt 06\r\nd0 Head office\r\nd1 Branch\r\n"
      "a01 Bank account\r\ne12 Office supplies\r\nr01 Sales\r\nxa11 Assets heading\r\n"));
  ASSERT_TRUE(TestSupport::WriteAll(client_ + QStringLiteral("Cheques.Ctl"), "123\r\n"));
  ASSERT_TRUE(BooksCtl->BooksCtlInit());
  EXPECT_EQ(BooksCtl->Title, QStringLiteral("Smith Holdings Ltd"));
  EXPECT_EQ(BooksCtl->YearEndMonth, QStringLiteral("06"));
  EXPECT_EQ(BooksCtl->ChequeNumber, 123);
  EXPECT_EQ(BooksCtl->Accounts,
            (QStringList{QStringLiteral("a01 Bank account"), QStringLiteral("e12 Office supplies"),
                         QStringLiteral("r01 Sales")}));
  EXPECT_EQ(BooksCtl->ControlLines.size(), 4);  // the accounts and the layout line
  EXPECT_EQ(BooksCtl->GetAccountControlFileTitle(3), QStringLiteral("Assets heading"));
  // Titles are looked up without the division digit, so e123 finds e12 although no division 3 is
  // defined.
  EXPECT_EQ(BooksCtl->GetAccountTitle(QStringLiteral("e123")), QStringLiteral("Office supplies"));
  EXPECT_EQ(BooksCtl->GetAccountTitle(QStringLiteral("e99")), QStringLiteral("???"));
  EXPECT_TRUE(BooksCtl->IsValidAccountCode(QStringLiteral("e121")));
  EXPECT_TRUE(BooksCtl->IsValidAccountCode(QStringLiteral("d010")));
  // Here the account itself is missing, as the table has no e13; the division digit 0 would be
  // fine.
  EXPECT_FALSE(BooksCtl->IsValidAccountCode(QStringLiteral("e130")));
  EXPECT_TRUE(BooksCtl->IsValidDivision(QStringLiteral("e121")));
  EXPECT_FALSE(BooksCtl->IsValidDivision(QStringLiteral("e122")));

  // A short number is padded to three digits when saved, so 7 is written as 007.
  BooksCtl->ChequeNumber = 7;
  ASSERT_TRUE(BooksCtl->SaveChequeControlFile());
  EXPECT_EQ(TestSupport::ReadAll(client_ + QStringLiteral("Cheques.Ctl")), QByteArray("007\r\n"));
}

TEST_F(BooksCtlTest, AMissingAccountTableLeavesOnlyTheClearingCodesValid) {
  // No file has been written, so loading fails, but the object can still be asked. Even division 0
  // is then unknown.
  EXPECT_FALSE(BooksCtl->BooksCtlInit());
  EXPECT_TRUE(BooksCtl->IsValidAccountCode(QStringLiteral("c010")));
  EXPECT_FALSE(BooksCtl->IsValidAccountCode(QStringLiteral("a010")));
  EXPECT_FALSE(BooksCtl->IsValidDivision(QStringLiteral("a010")));
}

TEST_F(BooksCtlTest, TheFiscalYearAndItsQuarters) {
  // Start and end use internal years, so 2009 is 30. The end always carries day 31, even for June:
  // it is an upper bound for comparing strings, not a calendar date. In the last case 1999 and
  // 2000 become 20 and 21, which keeps the order across the century.
  const struct {
    const char *yearEnd, *year, *month, *start, *end;
  } cases[] = {
      {"06", "09", "08", "300701", "310631"},  // July 09 to June 10
      {"06", "09", "06", "290701", "300631"},  // July 08 to June 09
      {"12", "09", "03", "300101", "301231"},
      {"06", "99", "08", "200701", "210631"},  // across the century
  };
  for (const auto& c : cases) {
    BooksCtl->YearEndMonth = QLatin1String(c.yearEnd);
    BooksCtl->CurrentYear = QLatin1String(c.year);
    BooksCtl->CurrentMonth = QLatin1String(c.month);
    // The start and end are worked out from the three fields above, so this call has to follow
    // every change to them.
    BooksCtl->SetCurrentYear();
    EXPECT_EQ(BooksCtl->FiscalYearStart, QLatin1String(c.start)) << c.yearEnd << c.year << c.month;
    EXPECT_EQ(BooksCtl->FiscalYearEnd, QLatin1String(c.end)) << c.yearEnd << c.year << c.month;
  }
  BooksCtl->YearEndMonth = QStringLiteral("12");
  BooksCtl->CurrentYear = QStringLiteral("09");
  BooksCtl->CurrentMonth = QStringLiteral("11");
  BooksCtl->SetCurrentYear();
  // November falls in the quarter from October to December, so 1 October is inside it and 30
  // September just outside.
  EXPECT_TRUE(IsCurrentQuarter(QStringLiteral("301001")));
  EXPECT_FALSE(IsCurrentQuarter(QStringLiteral("300930")));
  EXPECT_TRUE(IsCurrentMonth(QStringLiteral("301115")));
  EXPECT_FALSE(IsCurrentYear(QStringLiteral("291231")));
  BooksCtl->YearEndMonth = QStringLiteral("06");
  EXPECT_EQ(GetMonthOfYear(QStringLiteral("07")), 1);
  EXPECT_EQ(GetMonthOfYear(QStringLiteral("06")), 12);
  BooksCtl->CurrentMonth = QStringLiteral("08");
  BooksCtl->SetCurrentYear();
  // Quarters count from the start of the fiscal year, here July, so August's quarter ends with
  // September.
  EXPECT_TRUE(IsCurrentQuarter(QStringLiteral("300901")));  // July to September
  EXPECT_FALSE(IsCurrentQuarter(QStringLiteral("301001")));
}

}  // namespace
