// Bank downloads into the books: a tagged statement download and a line
// form one, counter-accounts from the auto-code list, cleared cheques,
// statement lines for the reconciliation, and a second import replacing
// the first.
#include <gtest/gtest.h>

#include "bookkeeping/BkINet.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// Each test runs one import against a small set of books: it writes the month's books, sometimes
// an opening statement, and a download, calls ProcessInternetEntries for an account, then reads
// the rewritten files back. Message boxes go into boxes_, so a test can check what was reported as
// well as what was booked. Some tests also run Check, which fills BooksCtl->Entries, to prove that
// the shorthand lines written by the import parse back to the intended debit, credit and amount.
class BankDownload : public TestSupport::SampleClient {
 protected:
  // The extra accounts are appended to the sample's own table, and BooksCtlInit has to run after
  // that write or the books would not know l29, r22 and e41. AutoCode.Dat is written whole
  // instead, so a test starts with just these two rules. In a rule the ~ holds the place of the
  // account being imported: for a010, "e410~" gives e410a and "~r01" gives ar01. A third field, as
  // in Salary, replaces the payee text.
  void SetUp() override {
    SampleClient::SetUp();
    QStringList table = Read(QStringLiteral("Books.Ttl"));
    table << QStringLiteral("l29 Clearing") << QStringLiteral("r22 Interest") << QStringLiteral("e41 Hydro");
    Write(QStringLiteral("Books.Ttl"), table);
    ASSERT_TRUE(BooksCtl->BooksCtlInit());
    Write(QStringLiteral("AutoCode.Dat"),
          {QStringLiteral("* rules"), QStringLiteral("e410~ hydro"), QStringLiteral("~r01 payroll Salary")});
  }

  Platform::RecordingBoxes boxes_;
  // The seam takes the address of boxes_, so boxes_ must stay declared first: members are built in
  // this order and destroyed in reverse, which keeps the recorder alive for as long as the seam
  // exists.
  Platform::ScopedBoxSeam seam_{&boxes_};
};

TEST_F(BankDownload, ATaggedDownloadBecomesEntriesAndStatementLines) {
  WriteBooks({QStringLiteral("090601 e12a 10.00 123 Paper"), QStringLiteral("aa 10.00")});
  // The opening statement supplies the two things the import works from: cheque 124 for 50.00
  // still outstanding, and the balance of 1100.00 from which the month's closing figure is
  // counted.
  Write(QStringLiteral("Stmts09.Jun"),
        {QStringLiteral("         50.00 124"), QStringLiteral("=      1100.00"),
         QStringLiteral("* Statement Balance       1100.00"), QStringLiteral("* -END-")});
  // The name deliberately contains a carriage return, which must vanish from the payee, and the
  // cheque number carries leading zeros that must not stop 000124 from matching 124. The
  // transaction dated 28 May lies outside the month and must appear in neither the books nor the
  // statement.
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("OFXHEADER:100"),
         QStringLiteral("<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>"),
         QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090610120000<TRNAMT>-45.5<FITID>1"),
         QStringLiteral("<NAME>HYDRO\r ONE</STMTTRN>"),
         QStringLiteral(
             "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090612<TRNAMT>-50.00<FITID>2<CHECKNUM>000124</STMTTRN>"),
         QStringLiteral(
             "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20090615<TRNAMT>200.00<FITID>3<NAME>ACME PAYROLL</STMTTRN>"),
         QStringLiteral("<STMTTRN><TRNTYPE>INT<DTPOSTED>20090630<TRNAMT>1.25<FITID>4<SIC>6000</STMTTRN>"),
         QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090528<TRNAMT>-9.99<FITID>5<NAME>OLD</STMTTRN>"),
         QStringLiteral("</BANKTRANLIST><LEDGERBAL><BALAMT>1295.75<DTASOF>20090630</LEDGERBAL></STMTRS>")});
  EXPECT_TRUE(ProcessInternetEntries(QStringLiteral("a010")));
  // Cheque 124 is already on the outstanding list, so it is written as a comment and stays out of
  // the total. The total adds amounts without their sign: 45.50 + 200.00 + 1.25 = 246.75. The
  // first live entry carries the full date 090610 and later ones in the month only the day.
  const QStringList block = {
      QStringLiteral("090601 aa  0 * InternetStart 2009 Jun a010"),
      QStringLiteral("***********************************"),
      QStringLiteral("*"),
      QStringLiteral("* Outstanding Cheques That Cleared."),
      QStringLiteral("*"),
      QStringLiteral("* 090612 l290a 50.00 124 ???"),
      QStringLiteral("***********************************"),
      QStringLiteral("090610 e410a 45.50 Hydro One"),
      QStringLiteral("15 ar01 200.00 Salary"),
      QStringLiteral("30 ar22 1.25 INT Interest"),
      QStringLiteral("aa 246.75 Ckp 1/1"),
      QStringLiteral("aa  0 * InternetEnd 2009 Jun a010"),
  };
  EXPECT_EQ(ReadBooks(),
            (QStringList{QStringLiteral("090601 e12a 10.00 123 Paper"), QStringLiteral("aa 10.00")} + block));
  // The first four lines are the opening statement and are skipped. In the added lines money out
  // is positive and money in negative, so the computed balance is 1100.00 - 45.50 - 50.00 + 200.00
  // + 1.25 = 1205.75. The bank's own 1295.75 is kept beside it rather than forced to agree, which
  // leaves the difference visible for the reconciliation.
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jun")).mid(4),
            (QStringList{QStringLiteral("* InternetStart 2009 Jun a010"), QStringLiteral("45.50"),
                         QStringLiteral("50.00"), QStringLiteral("-200.00"), QStringLiteral("-1.25"),
                         QStringLiteral("= 1205.75"),
                         QStringLiteral("* Closing Balance from Bank Statement (Enter Manually)"),
                         QStringLiteral("= 1295.75"), QStringLiteral("* InternetEnd 2009 Jun a010")}));
  // The tag no table names is reported once; the rest went through.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("Invalid Code <SIC>")));
  // The entries read as the books say.
  ASSERT_TRUE(Check(false));
  // Entries name the debit account first, then the credit account, then the amount in cents. Money
  // out therefore reads e410 a010 4550, and money in has the bank account a010 in front.
  EXPECT_TRUE(BooksCtl->Entries.contains(QStringLiteral("300610 e410 a010 4550 *** \"Hydro One\"")));
  EXPECT_TRUE(BooksCtl->Entries.contains(QStringLiteral("300615 a010 r010 20000 *** \"Salary\"")));
  // The same download again replaces its block.
  ProcessInternetEntries(QStringLiteral("a010"));
  EXPECT_EQ(ReadBooks(),
            (QStringList{QStringLiteral("090601 e12a 10.00 123 Paper"), QStringLiteral("aa 10.00")} + block));
  // A second block appended after the first would give two start markers here, and its amounts
  // would count twice in the reconciliation.
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jun")).filter(QStringLiteral("InternetStart")).size(), 1);
}

// In the line form D is the date, T the amount, P the payee and ^ ends a transaction. A payee that
// no rule matches is still booked, against the clearing account l290, so the total stays complete:
// 45.00 + 100.00 + 1234.50 = 1379.50.
TEST_F(BankDownload, ALineFormDownloadAndAnUnknownPayee) {
  WriteBooks({});
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("!Type:Bank"), QStringLiteral("D06/03/2009"), QStringLiteral("T-45.00"),
         QStringLiteral("PHYDRO ONE CD"), QStringLiteral("^"), QStringLiteral("D06/03/2009"),
         QStringLiteral("T100.00"), QStringLiteral("PUNKNOWN PAYER"), QStringLiteral("^"),
         QStringLiteral("D06/20/2009"), QStringLiteral("T-1,234.50"), QStringLiteral("PCHEQUE 125"),
         QStringLiteral("^")});
  ProcessInternetEntries(QStringLiteral("a010"));
  // The second entry falls on the same day as the first, so its date is left off. The accounts
  // follow the sign: the 100.00 received debits a010 and credits l290, while the cheque paid out
  // has them the other way round. The trailing CD of the first payee does not reach the books.
  EXPECT_EQ(ReadBooks(), (QStringList{QStringLiteral("090601 aa  0 * InternetStart 2009 Jun a010"),
                                      QStringLiteral("090603 e410a 45.00 *** Hydro One"),
                                      QStringLiteral("a010l290 100.00 *** Unknown Payer"),
                                      QStringLiteral("20 l290a010 1234.50 *** Cheque 125"),
                                      QStringLiteral("aa 1379.50 Ckp 1/1"),
                                      QStringLiteral("aa  0 * InternetEnd 2009 Jun a010")}));
  // The unknown payee leaves a rule behind, marked for the user to complete. It is written as
  // l290a010, the pair for money out, although this transaction was money in and was booked as
  // a010l290. The cheque came later in the download yet adds no rule after this one.
  EXPECT_EQ(Read(QStringLiteral("AutoCode.Dat")).last(),
            QStringLiteral("l290a010 \"Unknown Payer\" \"Unknown Payer\" ***FIX***"));
}

TEST_F(BankDownload, ADecimalCommaIsTheDecimalMarkNotAThousandsMark) {
  // Downloads of European banks: "-45,50" is forty-five fifty, not four
  // thousand five hundred and fifty; commas grouping thousands still go.
  WriteBooks({});
  Write(QStringLiteral("Stmts09.Jun"), {QStringLiteral("=      1100,00")});
  // When both marks occur, the last one is the decimal mark: 1.200,5 is 1200.50 and -1,234.00 is
  // 1234.00. A single comma followed by two digits, as in -45,50, is a decimal mark too. The
  // bank's balance has to go through the same reading, since 1.020,00 must come out as 1020.00.
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090610<TRNAMT>-45,50<NAME>HYDRO</STMTTRN>"),
         QStringLiteral("<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20090615<TRNAMT>1.200,5<NAME>PAYROLL</STMTTRN>"),
         QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090616<TRNAMT>-1,234.00<NAME>HYDRO</STMTTRN>"),
         QStringLiteral("</BANKTRANLIST><LEDGERBAL><BALAMT>1.020,00</LEDGERBAL>")});
  EXPECT_TRUE(ProcessInternetEntries(QStringLiteral("a010")));
  const QStringList books = ReadBooks();
  EXPECT_TRUE(books.contains(QStringLiteral("090610 e410a 45.50 Hydro"))) << books.join(u'|').toStdString();
  EXPECT_TRUE(books.contains(QStringLiteral("15 ar01 1200.50 Salary"))) << books.join(u'|').toStdString();
  EXPECT_TRUE(books.contains(QStringLiteral("16 e410a 1234.00 Hydro"))) << books.join(u'|').toStdString();
  const QStringList statement = Read(QStringLiteral("Stmts09.Jun"));
  // 1100.00 - 45.50 + 1200.50 - 1234.00, and the bank's own balance.
  EXPECT_TRUE(statement.contains(QStringLiteral("= 1021.00"))) << statement.join(u'|').toStdString();
  EXPECT_TRUE(statement.contains(QStringLiteral("= 1020.00"))) << statement.join(u'|').toStdString();

  // The line form, and an amount whose mark cannot be told, which is
  // reported rather than guessed.
  WriteBooks({});
  // In -1,234,50 the comma occurs twice but the last group has only two digits, so it fits neither
  // reading. The first transaction, -1.234,50, is clear and must still be booked.
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("!Type:Bank"), QStringLiteral("D06/03/2009"), QStringLiteral("T-1.234,50"),
         QStringLiteral("PHYDRO"), QStringLiteral("^"), QStringLiteral("D06/04/2009"),
         QStringLiteral("T-1,234,50"), QStringLiteral("PHYDRO"), QStringLiteral("^")});
  // Messages accumulate across imports within a test, so they are cleared to make shown[0] the
  // first message of this import.
  boxes_.shown.clear();
  EXPECT_FALSE(ProcessInternetEntries(QStringLiteral("a010")));
  EXPECT_TRUE(ReadBooks().contains(QStringLiteral("090603 e410a 1234.50 *** Hydro")))
      << ReadBooks().join(u'|').toStdString();
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_TRUE(boxes_.shown[0].text.startsWith(QStringLiteral("Invalid Amount -1,234,50")))
      << boxes_.shown[0].text.toStdString();
}

// The same 28 May date that is dropped for the bank account a010 is booked here for l020, under
// its own date 090528 in the June books. A change to the month filter must keep the two kinds of
// account apart.
TEST_F(BankDownload, ACreditCardTakesEveryMonthsTransactions) {
  QStringList table = Read(QStringLiteral("Books.Ttl"));
  table << QStringLiteral("l02 Visa");
  Write(QStringLiteral("Books.Ttl"), table);
  // The account table is read again because Visa was added after SetUp had already initialised the
  // books.
  ASSERT_TRUE(BooksCtl->BooksCtlInit());
  // The download's name is built from the year, the account and the month: l020 in June 2009 is
  // looked for as Int09L02.Jun, without the account's last digit.
  Write(QStringLiteral("Int09L02.Jun"),
        {QStringLiteral(
            "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090528<TRNAMT>-9.99<NAME>HYDRO</STMTTRN></LEDGERBAL>")});
  ProcessInternetEntries(QStringLiteral("l020"));
  // Removing the word from the literal leaves "090528 e410l020 9.99 Hydro": the transaction type
  // DEBIT must not find its way into the entry text.
  EXPECT_TRUE(ReadBooks().contains(
      QStringLiteral("090528 e410l020 9.99 DEBIT Hydro").remove(QStringLiteral("DEBIT "))));
}

TEST_F(BankDownload, AFileInNeitherFormIsReportedAndChangesNothing) {
  const QStringList books = {QStringLiteral("090601 e12a 10.00 123 Paper"), QStringLiteral("aa 10.00")};
  const QStringList statement = {QStringLiteral("=      1100.00")};
  // The three cases are an empty file, a comma-separated export and a web page saved in place of
  // the download. The second holds a date, a payee and an amount that look usable, but it has
  // neither the tags nor the line form, so nothing may be taken from it.
  const std::vector<QStringList> notDownloads = {
      {},
      {QStringLiteral("Date,Description,Amount"), QStringLiteral("06/10/2009,HYDRO ONE,-45.50")},
      {QStringLiteral("<html><body>Your session has expired</body></html>")}};
  for (const QStringList& download : notDownloads) {
    // The files are written afresh in each round, so damage done by one case cannot carry over and
    // be blamed on the next.
    WriteBooks(books);
    Write(QStringLiteral("Stmts09.Jun"), statement);
    Write(QStringLiteral("Int09A01.Jun"), download);
    boxes_.shown.clear();
    EXPECT_FALSE(ProcessInternetEntries(QStringLiteral("a010"))) << download.join(u'|').toStdString();
    // The form has to be recognised before anything is written. An import that first removed the
    // old block or added empty markers would fail here, even though it reported the error.
    EXPECT_EQ(ReadBooks(), books);
    EXPECT_EQ(Read(QStringLiteral("Stmts09.Jun")), statement);
    EXPECT_EQ(Read(QStringLiteral("Int09A01.Jun")), download);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_TRUE(boxes_.shown[0].text.startsWith(QStringLiteral("Not a bank download: Int09A01.Jun")));
  }
}

TEST_F(BankDownload, ATransactionThatCannotBeReadIsReportedAndTheDownloadKept) {
  // One amount is mistyped (in each form) or missing; the others reach the
  // books, and the download stays so that the bad one can be corrected and
  // the month formatted again (which replaces this import's block).
  const std::vector<QStringList> downloads = {
      {QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090610<TRNAMT>-45.5O<NAME>HYDRO</STMTTRN>"),
       QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090611<TRNAMT>-12.00<NAME>HYDRO</STMTTRN>"),
       QStringLiteral("</LEDGERBAL>")},
      {QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090610<FITID>7<NAME>HYDRO</STMTTRN>"),
       QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090611<TRNAMT>-12.00<NAME>HYDRO</STMTTRN>"),
       QStringLiteral("</LEDGERBAL>")},
      {QStringLiteral("!Type:Bank"), QStringLiteral("D06/10/2009"), QStringLiteral("T-45.5O"),
       QStringLiteral("PHYDRO"), QStringLiteral("^"), QStringLiteral("D06/11/2009"),
       QStringLiteral("T-12.00"), QStringLiteral("PHYDRO"), QStringLiteral("^")}};
  for (const QStringList& download : downloads) {
    WriteBooks({});
    Write(QStringLiteral("Int09A01.Jun"), download);
    boxes_.shown.clear();
    EXPECT_FALSE(ProcessInternetEntries(QStringLiteral("a010")));
    // Both transactions would match the hydro rule, so counting the e410a lines shows that only
    // the readable 12.00 was booked and that no zero entry took the place of the bad one.
    const QStringList taken = ReadBooks().filter(QStringLiteral("e410a"));
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(taken[0].contains(QStringLiteral("e410a 12.00 "))) << taken[0].toStdString();
    EXPECT_TRUE(Exists(QStringLiteral("Int09A01.Jun")));
    // One message names the bad transaction and one says that the download is kept. The first has
    // two possible texts because the second case has no amount to quote and is identified by date
    // and payee instead.
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_TRUE((boxes_.shown[0].text.startsWith(QStringLiteral("Invalid Amount ")) &&
                 boxes_.shown[0].text.contains(QStringLiteral("45.5O <Hydro>"))) ||
                boxes_.shown[0].text == QStringLiteral("Missing Amount <090610 Hydro>"))
        << boxes_.shown[0].text.toStdString();
    EXPECT_TRUE(boxes_.shown[1].text.contains(QStringLiteral("the download is kept")));
  }
}

TEST_F(BankDownload, AnAmountTheTotalsCannotHoldIsReportedAndTheDownloadKept) {
  // Each amount fits an amount, but not both the batch and the balance:
  // the second is left out as unreadable instead of wrapping the totals.
  const QString huge = QStringLiteral("92233720368547758.00");
  const std::vector<QStringList> downloads = {
      {QStringLiteral("<STMTTRN><DTPOSTED>20090610<TRNAMT>-") + huge +
           QStringLiteral("<NAME>HYDRO</STMTTRN>"),
       QStringLiteral("<STMTTRN><DTPOSTED>20090611<TRNAMT>-") + huge +
           QStringLiteral("<NAME>HYDRO</STMTTRN>"),
       QStringLiteral("</LEDGERBAL>")},
      {QStringLiteral("!Type:Bank"), QStringLiteral("D06/10/2009"), QStringLiteral("T-") + huge,
       QStringLiteral("PHYDRO"), QStringLiteral("^"), QStringLiteral("D06/11/2009"),
       QStringLiteral("T-") + huge, QStringLiteral("PHYDRO"), QStringLiteral("^")}};
  for (const QStringList& download : downloads) {
    WriteBooks({});
    Write(QStringLiteral("Int09A01.Jun"), download);
    boxes_.shown.clear();
    EXPECT_FALSE(ProcessInternetEntries(QStringLiteral("a010")));
    EXPECT_EQ(ReadBooks().filter(QStringLiteral("e410a")).size(), 1);
    // The total line must equal the first amount alone. This shows that the rejected transaction
    // was left out of the batch total as well as out of the entries.
    EXPECT_TRUE(ReadBooks().contains(QStringLiteral("aa ") + huge + QStringLiteral(" Ckp 1/1")));
    EXPECT_TRUE(Exists(QStringLiteral("Int09A01.Jun")));
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_TRUE(boxes_.shown[0].text.startsWith(QStringLiteral("Invalid Amount ")))
        << boxes_.shown[0].text.toStdString();
  }
}

// XML closes each value with its own end tag, whereas the older tagged form lets a value run to
// the next tag. End tags such as </TRNTYPE> must be passed over silently, or each transaction
// would raise a series of messages.
TEST_F(BankDownload, TheXmlFormClosesItsValuesWithoutAMessageForEach) {
  WriteBooks({});
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<OFX><BANKTRANLIST>"),
         QStringLiteral("<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20090610</DTPOSTED>"
                        "<TRNAMT>-45.50</TRNAMT><FITID>1</FITID><NAME>HYDRO ONE</NAME>"
                        "<MEMO>PAD</MEMO><PAYEEID>77</PAYEEID></STMTTRN>"),
         QStringLiteral("</BANKTRANLIST><LEDGERBAL><BALAMT>954.50</BALAMT></LEDGERBAL></OFX>")});
  EXPECT_TRUE(ProcessInternetEntries(QStringLiteral("a010")));
  // The memo is put in front of the name, which gives "PAD Hydro One", and the rule for hydro
  // still matches.
  EXPECT_TRUE(ReadBooks().contains(QStringLiteral("090610 e410a 45.50 PAD Hydro One")));
  // Only the tag the table does not know is named.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith(QStringLiteral("Invalid Code <PAYEEID>")))
      << boxes_.shown[0].text.toStdString();
}

TEST_F(BankDownload, ALineFormMonthInAnEmptyBookPassesTheCheckWhateverItsDateStyle) {
  WriteBooks({});
  // The dates come with a padding blank and a two-digit year after an apostrophe, with single
  // digits, and with a four-digit year. The first two are the same day, so they must compare equal
  // once read.
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("!Type:Bank"), QStringLiteral("D6/ 3'09"), QStringLiteral("T-45.00"),
         QStringLiteral("PHYDRO"), QStringLiteral("^"), QStringLiteral("D6/3/2009"), QStringLiteral("T-5.00"),
         QStringLiteral("PHYDRO"), QStringLiteral("^"), QStringLiteral("D6/20/2009"),
         QStringLiteral("T-7.00"), QStringLiteral("PHYDRO"), QStringLiteral("^")});
  EXPECT_TRUE(ProcessInternetEntries(QStringLiteral("a010")));
  // The start marker is skipped. The second entry has no date because it shares 3 June with the
  // first; had the two spellings been compared as text, the date would have been written again.
  EXPECT_EQ(ReadBooks().mid(1, 3),
            (QStringList{QStringLiteral("090603 e410a 45.00 *** Hydro"),
                         QStringLiteral("e410a 5.00 *** Hydro"), QStringLiteral("20 e410a 7.00 *** Hydro")}));
  // The block passes the check of an otherwise empty month; the line form
  // brings no balances, so no statement is made to reconcile.
  EXPECT_FALSE(Exists(QStringLiteral("Stmts09.Jun")));
  ASSERT_TRUE(Check());
  EXPECT_FALSE(editBooks_);
  EXPECT_TRUE(BooksCtl->Entries.contains(QStringLiteral("300620 e410 a010 700 *** \"Hydro\"")));
}

TEST_F(BankDownload, MoneyInUnderALineFormRuleIsBookedTheOtherWayRound) {
  // One rule for transfers both ways: money out debits the savings, money
  // in credits them, whatever shorthand the rule was written in.
  QStringList rules = Read(QStringLiteral("AutoCode.Dat"));
  rules << QStringLiteral("a02~ transfer") << QStringLiteral("e41~ refund");
  Write(QStringLiteral("AutoCode.Dat"), rules);
  WriteBooks({});
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("!Type:Bank"), QStringLiteral("D06/05/2009"), QStringLiteral("T-100.00"),
         QStringLiteral("PTRANSFER TO SAVINGS"), QStringLiteral("^"), QStringLiteral("D06/12/2009"),
         QStringLiteral("T250.00"), QStringLiteral("PTRANSFER FROM SAVINGS"), QStringLiteral("^"),
         QStringLiteral("D06/15/2009"), QStringLiteral("T12.00"), QStringLiteral("PNOVA REFUND"),
         QStringLiteral("^")});
  EXPECT_TRUE(ProcessInternetEntries(QStringLiteral("a010")));
  ASSERT_TRUE(Check(false));
  // The rule's a02 is short for a020. For the 100.00 paid out the pair stands as written, a020
  // a010; for the 250.00 received the two accounts change places.
  EXPECT_TRUE(
      BooksCtl->Entries.contains(QStringLiteral("300605 a020 a010 10000 *** \"Transfer To Savings\"")));
  EXPECT_TRUE(
      BooksCtl->Entries.contains(QStringLiteral("300612 a010 a020 25000 *** \"Transfer From Savings\"")));
  EXPECT_TRUE(BooksCtl->Entries.contains(QStringLiteral("300615 a010 e410 1200 *** \"Nova Refund\"")));
}

TEST_F(BankDownload, AChequeWrittenAndClearedInTheSameMonthIsNotBookedAgain) {
  // Cheque 123 is in the month's books and in no statement's list yet;
  // the bank's line for it only marks it cleared. Cheque 130 (the bank's
  // number has no match in the books) is booked as before.
  WriteBooks({QStringLiteral("090601 e12a 113.00/13.00 123 Paper"), QStringLiteral("aa 113.00")});
  Write(QStringLiteral("Int09A01.Jun"),
        {QStringLiteral("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090605<TRNAMT>-113.00<CHECKNUM>000123</STMTTRN>"),
         QStringLiteral("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090606<TRNAMT>-20.00<CHECKNUM>130</STMTTRN>"),
         QStringLiteral("</LEDGERBAL>")});
  EXPECT_TRUE(ProcessInternetEntries(QStringLiteral("a010")));
  const QStringList books = ReadBooks();
  // The cheque is matched by number, with 000123 read as 123, and becomes a comment line. The
  // total below is therefore 20.00, not 133.00.
  EXPECT_TRUE(books.contains(QStringLiteral("* 090605 l290a 113.00 123 ???")))
      << books.join(u'|').toStdString();
  EXPECT_TRUE(books.contains(QStringLiteral("090606 l290a 20.00 130 ???")));
  EXPECT_TRUE(books.contains(QStringLiteral("aa 20.00 Ckp 1/1")));
  ASSERT_TRUE(Check(false));
  // The blanks around 11300 confine the filter to the amount field. Two hits would mean the cheque
  // was counted once from the user's own entry and again from the bank's line.
  EXPECT_EQ(BooksCtl->Entries.filter(QStringLiteral(" 11300 ")).size(), 1);
}

TEST_F(BankDownload, ARulesPairFollowsTheWayTheMoneyWent) {
  // "e410~" is written for the bill, "~r01" for the pay: a refund from
  // the hydro comes back to the bank, a reversed pay leaves it, in either
  // form of download.
  struct TCase {
    QStringList download;
    QString entry;
  };
  // Each rule is tried in both directions: the first two cases run against the way the rule is
  // written and must swap its accounts, the last two run with it and must not. Swapping on the
  // sign alone would break the payroll rule, which already has the bank account on the debit side
  // when money comes in.
  const std::vector<TCase> cases = {
      {{QStringLiteral("<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20090615<TRNAMT>12.00<NAME>HYDRO REFUND</STMTTRN>"),
        QStringLiteral("</LEDGERBAL>")},
       QStringLiteral("300615 a010 e410 1200")},
      {{QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090616<TRNAMT>-200.00<NAME>PAYROLL</STMTTRN>"),
        QStringLiteral("</LEDGERBAL>")},
       QStringLiteral("300616 r010 a010 20000")},
      {{QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090617<TRNAMT>-30.00<NAME>HYDRO</STMTTRN>"),
        QStringLiteral("</LEDGERBAL>")},
       QStringLiteral("300617 e410 a010 3000")},
      {{QStringLiteral("!Type:Bank"), QStringLiteral("D06/18/2009"), QStringLiteral("T200.00"),
        QStringLiteral("PACME PAYROLL"), QStringLiteral("^")},
       QStringLiteral("300618 a010 r010 20000")},
  };
  for (const TCase& c : cases) {
    WriteBooks({});
    Write(QStringLiteral("Int09A01.Jun"), c.download);
    ProcessInternetEntries(QStringLiteral("a010"));
    // Entries is only worth reading after a successful check, so a failure stops the test here and
    // names the case that caused it.
    ASSERT_TRUE(Check(false)) << c.entry.toStdString();
    EXPECT_EQ(BooksCtl->Entries.filter(c.entry).size(), 1)
        << c.entry.toStdString() << " in " << BooksCtl->Entries.join(u'|').toStdString();
  }
}

TEST_F(BankDownload, CharacterEntitiesInPayeesAreRead) {
  QStringList rules = Read(QStringLiteral("AutoCode.Dat"));
  // The rule contains a plain ampersand, so it can match A&amp;W only if entities are decoded
  // before the rules are searched.
  rules << QStringLiteral("e12~ a&w");
  Write(QStringLiteral("AutoCode.Dat"), rules);
  // The second payee mixes a decimal reference, a hexadecimal one, named ones and an unknown name.
  // In the tagged form the decoded <3> must remain text, so tags have to be separated before
  // entities are decoded.
  const std::vector<QStringList> downloads = {
      {QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090610<TRNAMT>-5.00<NAME>A&amp;W STORE</STMTTRN>"),
       QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090611<TRNAMT>-6.00<NAME>O&#39;HARA &lt;3&gt; "
                      "&#x41;CME &bogus;</STMTTRN>"),
       QStringLiteral("</LEDGERBAL>")},
      {QStringLiteral("!Type:Bank"), QStringLiteral("D06/10/2009"), QStringLiteral("T-5.00"),
       QStringLiteral("PA&amp;W STORE"), QStringLiteral("^"), QStringLiteral("D06/11/2009"),
       QStringLiteral("T-6.00"), QStringLiteral("PO&#39;HARA &lt;3&gt; &#x41;CME &bogus;"),
       QStringLiteral("^")}};
  for (const QStringList& download : downloads) {
    WriteBooks({});
    Write(QStringLiteral("Int09A01.Jun"), download);
    ProcessInternetEntries(QStringLiteral("a010"));
    const QString books = ReadBooks().join(u'|');
    EXPECT_TRUE(books.contains(QStringLiteral("e12a 5.00 ")) && books.contains(QStringLiteral("A&w Store")))
        << books.toStdString();
    // An unknown entity is left exactly as it came instead of being dropped. Capitals are set
    // after decoding: &#x41;CME becomes Acme, and the letter after the apostrophe in O'hara stays
    // small.
    EXPECT_TRUE(books.contains(QStringLiteral("O'hara <3> Acme &bogus;"))) << books.toStdString();
  }
}

}  // namespace
