// Cheques: amounts in words, dates of both layouts, payees from the vendor
// file, the cheque list they are checked from and leave when printed, and
// the sorted vendor list.
#include <gtest/gtest.h>

#include "bookkeeping/BKCheque.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// Each test works on files written into a sample client's folder and compares whole output lines,
// so a shifted column or blank line fails it. The long cheque test is one chain: books and control
// files are written, BooksCtlInit and Check take them in, ChequeItems lists the cheques, and
// PrintCheque prints one by its entry. These steps share BooksCtl and must keep their order. The
// layout switch CpaChequeFormat is a global, so it is saved before each test and put back
// afterwards.
class Cheques : public TestSupport::SampleClient {
 protected:
  void SetUp() override {
    SampleClient::SetUp();
    saved_ = CpaChequeFormat;
    // A line starting with # opens a vendor, and the lines up to the next # are its name and
    // address. ACME has only a name and stands second, so the sorted list has to move it.
    Write(
        QStringLiteral("Vendor.Ctl"),
        {QStringLiteral("#HYDRO"), QStringLiteral("Hydro \"One\" Ltd"), QStringLiteral("12 Power Rd"),
         QStringLiteral("Toronto"), QStringLiteral("#ACME"), QStringLiteral("Acme M\u00fcller & S\u00f8n")});
  }
  void TearDown() override {
    CpaChequeFormat = saved_;
    SampleClient::TearDown();
  }
  bool saved_ = true;
};

TEST(ChequeWords, AmountsInWords) {
  const struct {
    const char* amount;
    const char* words;
  } cases[] = {{"$20", "Twenty Dollars and 0 Cents."},
               {"$19", "Ninteen Dollars and 0 Cents."},
               {"$0.50", " Dollars and 50 Cents."},
               {"$42.00", "Forty-Two Dollars and 0 Cents."},
               {"$1250.05", "One Thousand Two Hundred Fifty Dollars and 5 Cents."},
               {"$99999.99", "Ninety-Nine Thousand Nine Hundred Ninety-Nine Dollars and 99 Cents."},
               {"$100000", ""}};
  // Zero dollars leave their words empty, hence the leading blank for $0.50. From $100000 the
  // whole result is empty.
  for (const auto& c : cases)
    EXPECT_EQ(ConvertAmountToWords(QLatin1String(c.amount)), QLatin1String(c.words)) << c.amount;
  // The dollar conversion itself reaches past the amount at which the cheque text comes back
  // empty.
  EXPECT_EQ(ConvertDollarsToWords(3000000), QStringLiteral("Three Million"));
}

TEST_F(Cheques, ListedChequesArePrintedWithTheirPayeesAndLeaveTheList) {
  // Only the first line has a date and the rest take it over: cheque 125 prints 20090307. After //
  // comes the payee, either a # vendor key or a name written out.
  WriteBooks({QStringLiteral("090307 e12a 1250.05 124 Rent // #HYDRO"),
              QStringLiteral("e12a 40.00 125 Stamps"), QStringLiteral("e12a 9.00 126 Ink // #NOBODY"),
              QStringLiteral("e12a 5.00 ## Tea // Bob's Cafe")});
  // NOBODY gets a key but no name line, which is what makes cheque 126 unprintable below.
  Write(QStringLiteral("Vendor.Ctl"), Read(QStringLiteral("Vendor.Ctl")) << QStringLiteral("#NOBODY"));
  // The first line is a running number, not a listed cheque. It goes from 123 to 127, past 124 to
  // 126, which the books already use.
  Write(QStringLiteral("Cheques.Ctl"), {QStringLiteral("123"), QStringLiteral("124"), QStringLiteral("125")});
  ASSERT_TRUE(BooksCtl->BooksCtlInit());
  ASSERT_TRUE(Check(false));
  // "##" took the next number, 127, and put it on the list.
  EXPECT_EQ(BooksCtl->ChequeControl, (QStringList{QStringLiteral("127"), QStringLiteral("124"),
                                                  QStringLiteral("125"), QStringLiteral("127")}));
  CpaChequeFormat = false;
  // (The cheque numbered in this run shows from the next one on.)
  const QList<TChequeItem> items = ChequeItems();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].text, QStringLiteral("Mar 07, 2009 124 Hydro \"One\" Ltd"));
  EXPECT_TRUE(items[0].checked);
  // Cheque 126 is in the books but not in Cheques.Ctl, so it is offered unchecked.
  EXPECT_FALSE(items[2].checked);

  const QString out = Path(QStringLiteral("cheque.txt"));
  BooksCtl->ReportFileName = out;
  BooksCtl->RtfFileOutput = false;
  ASSERT_EQ(PrintCheque(items[0].entry), TChequePrint::printed);
  QStringList cheque = Read(QStringLiteral("cheque.txt"));
  EXPECT_EQ(
      cheque.mid(0, 8),
      (QStringList{QString(), QString(72, u' ') + QStringLiteral("Cheque No:  124"), QString(), QString(),
                   QString(), QStringLiteral(" One Thousand Two Hundred Fifty Dollars and 5 Cents."),
                   QString(), QString()}));
  EXPECT_EQ(cheque[8],
            PadLine(QString(57, u' ') + QStringLiteral("Mar 07, 2009"), 76) + QStringLiteral("$1250.05"));
  EXPECT_EQ(cheque.mid(9, 3), (QStringList{QStringLiteral(" HYDRO \"ONE\" LTD"),
                                           QStringLiteral(" 12 POWER RD"), QStringLiteral(" TORONTO")}));
  EXPECT_EQ(cheque.mid(12, 4), (QStringList{QString(), QString(), QString(), QStringLiteral(" Memo: Rent")}));
  EXPECT_EQ(cheque.filter(QStringLiteral("Pay To: Hydro \"One\" Ltd")).size(), 2);
  // Printing takes 124 off the list and leaves the running number in front alone.
  EXPECT_EQ(BooksCtl->ChequeControl,
            (QStringList{QStringLiteral("127"), QStringLiteral("125"), QStringLiteral("127")}));

  // A payee written out is the single payee line and, being the whole
  // description, no memo; an unknown vendor prints nothing.
  CpaChequeFormat = true;
  ASSERT_EQ(PrintCheque(items[1].entry), TChequePrint::printed);
  cheque = Read(QStringLiteral("cheque.txt"));
  // In this layout a single blank stands where the other one prints the cheque number.
  EXPECT_EQ(cheque[0], QString(72, u' ') + QStringLiteral(" "));
  EXPECT_EQ(cheque[5],
            PadLine(QString(57, u' ') + QStringLiteral("20090307"), 76) + QStringLiteral("$40.00"));
  EXPECT_EQ(cheque[6], QString(52, u' ') + QStringLiteral("DATE YYYYMMDD"));
  EXPECT_EQ(cheque[7], QStringLiteral(" STAMPS"));
  EXPECT_TRUE(cheque.filter(QStringLiteral("Memo")).isEmpty());
  // The file of cheque 125 has to go first, or the check below could not show that a failed print
  // writes none.
  QFile::remove(out);
  EXPECT_EQ(PrintCheque(items[2].entry), TChequePrint::noVendor);
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(Cheques, TheVendorListIsSortedByNameAndAddress) {
  BooksCtl->RtfFileOutput = false;
  // PrintVendors takes the vendor file as its argument, so the output name has to reach it through
  // BooksCtl.
  const QStringList lines = PrintToText([this](const QString& f) {
    BooksCtl->ReportFileName = f;
    PrintVendors(Path(QStringLiteral("Vendor.Ctl")));
  });
  // Keys are padded to eight characters, and double quotes come out as single closing quotes.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("#ACME   Acme M\u00fcller & S\u00f8n"),
                                QStringLiteral("#HYDRO  Hydro \u2019One\u2019 Ltd 12 Power Rd Toronto")}));
}

}  // namespace
