// Reconciling the bank account against the statement files: cleared and
// outstanding items, the carried section of the next month, balance
// errors, and the cheque numbers' gaps and repeats.
#include <gtest/gtest.h>

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BKReconl.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

class Reconcile : public TestSupport::SampleClient {
 protected:
  // June: an opening balance of 1000.00 on the books, a deposit and two
  // cheques, the second of which the bank has not yet paid.
  void WriteJune(const QStringList& bank) {
    WriteBooks({QStringLiteral("090601 da 1000.00 YTD Opening"), QStringLiteral("cl05 1000.00 YTD"),
                QStringLiteral("05 ar 200.00 Sales"), QStringLiteral("10 e12a 30.00 101 Paper"),
                QStringLiteral("15 e12a 50.00 102 Rent")});
    Write(QStringLiteral("Stmts09.Jun"),
          QStringList{QStringLiteral("=     1000.00"), QStringLiteral("* -END-")} + bank);
  }

  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam seam_{&boxes_};
};

TEST_F(Reconcile, AnUnpaidChequeIsCarriedIntoNextMonthAndClearsThere) {
  WriteJune({QStringLiteral("- 200.00 30.00 = 1170.00  * June statement")});
  ASSERT_TRUE(Check());
  EXPECT_FALSE(editBooks_);
  EXPECT_TRUE(fileNames_.isEmpty());
  // The minus sign was joined to its number in the statement file.
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jun")).last(),
            QStringLiteral("-200.00 30.00 = 1170.00  * June statement"));
  const QStringList july = {
      QStringLiteral("         50.00 102"),
      QStringLiteral("=      1170.00"),
      QStringLiteral("* Statement Balance       1170.00"),
      QStringLiteral("* Sum of Deposits            0.00"),
      QStringLiteral("* Statement Total         1170.00"),
      QStringLiteral("* Sum of Withdrawals        50.00"),
      QStringLiteral("* Closing   Balance       1120.00"),
      QStringLiteral("* Book      Balance       1120.00"),
      QStringLiteral("* -END-"),
  };
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jul")), july);

  // The user types July's statement behind the carried section; checking
  // June again rewrites the section and keeps those lines.
  Write(QStringLiteral("Stmts09.Jul"), july + QStringList{QStringLiteral("50.00 = 1120.00")});
  ASSERT_TRUE(Check());
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jul")), july + QStringList{QStringLiteral("50.00 = 1120.00")});

  // Rolled forward, July opens with the balances and reconciles clean: the
  // bank's 50.00 clears the cheque carried from June.
  ASSERT_TRUE(ForwardBookEntries());
  Choose(QStringLiteral("2009"), 7);
  ASSERT_TRUE(Check());
  EXPECT_TRUE(fileNames_.isEmpty());
  const QStringList august = Read(QStringLiteral("Stmts09.Aug"));
  ASSERT_GE(august.size(), 2);
  EXPECT_EQ(august.first(), QStringLiteral("=      1120.00"));
  EXPECT_TRUE(august.filter(QStringLiteral("Last Month")).isEmpty());
}

TEST_F(Reconcile, AMissingAndAnExtraTransactionAreBothReported) {
  // The bank charged 12.50 the books do not know; the 50.00 cheque is not
  // on the statement.
  WriteJune({QStringLiteral("-200.00 30.00 12.50 = 1157.50")});
  EXPECT_FALSE(Check());
  EXPECT_EQ(fileNames_, QStringList{Path(QStringLiteral("Stmts09.Jul"))});
  const QStringList july = Read(QStringLiteral("Stmts09.Jul"));
  EXPECT_EQ(july.mid(0, 2),
            (QStringList{QStringLiteral("         50.00 102"), QStringLiteral("        12.50 STMT")}));
  EXPECT_EQ(
      july.filter(QStringLiteral("*** Error ")),
      (QStringList{QStringLiteral("*** Error  Balance Error: 25.00"),
                   QStringLiteral("*** Error Item may be written at r44a instead of ar44; Amount: 12.50")}));

  // Still unmatched a month later, the bank amount is marked as carried.
  Write(QStringLiteral("Stmts09.Jul"), july + QStringList{QStringLiteral("50.00")});
  Choose(QStringLiteral("2009"), 7);
  WriteBooks({QStringLiteral("090701 da 1120.00 YTD"), QStringLiteral("cl05 1120.00 YTD")});
  EXPECT_FALSE(Check());
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Aug")).value(0),
            QStringLiteral("        12.50 STMT * Last Month Entry"));
}

TEST_F(Reconcile, AChequeNeverClearsAgainstADepositOfTheSameAmount) {
  // The bank paid out 30.00; the books have only a deposit of 30.00.
  WriteBooks({QStringLiteral("090605 ar 30.00 Sales")});
  Write(QStringLiteral("Stmts09.Jun"), {QStringLiteral("30.00")});
  EXPECT_FALSE(Check());
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jul")).mid(0, 2),
            (QStringList{QStringLiteral("        -30.00 ***"), QStringLiteral("        30.00 STMT")}));
}

TEST_F(Reconcile, BadNumbersAndStatedBalancesAreMarkedInTheStatement) {
  WriteBooks({QStringLiteral("090605 ar 1000.00 Sales")});
  Write(QStringLiteral("Stmts09.Jun"), {QStringLiteral("-500.00 -490.00 = 1000.00 -5"),
                                        QStringLiteral("-1o.00 -10.00"), QStringLiteral("= 1010.00")});
  EXPECT_FALSE(Check());
  // The statement with the error lines, and the next one with the books'
  // difference.
  EXPECT_EQ(fileNames_,
            (QStringList{Path(QStringLiteral("Stmts09.Jun")), Path(QStringLiteral("Stmts09.Jul"))}));
  // The rest of the line after a balance error, and of a line with a bad
  // number, is skipped; reading goes on from the stated balance.
  EXPECT_EQ(
      Read(QStringLiteral("Stmts09.Jun")),
      (QStringList{QStringLiteral("-500.00 -490.00 = 1000.00 -5"),
                   QStringLiteral("*** Error  Balance Error Correct Amount: 990.00 Difference of 10.00"),
                   QStringLiteral("-1o.00 -10.00"), QStringLiteral("*** Error  Invalid Number -1o.00"),
                   QStringLiteral("= 1010.00"),
                   QStringLiteral("*** Error  Balance Error Correct Amount: 1000.00 Difference of 10.00")}));
  // The next check starts from the user's lines again.
  EXPECT_FALSE(Check());
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jun")).filter(QStringLiteral("*** Error")).size(), 3);
}

TEST_F(Reconcile, ChequeNumberGapsAndRepeatsAreWrittenAtTheTopOfTheBooks) {
  EXPECT_EQ(CreateChequeList({100, 101, 102, 105, 107, 108}), QStringLiteral("100-102,105,107-108"));
  EXPECT_EQ(CreateChequeList({101, 102, 104, 104, 107}), QStringLiteral("101-102,104,104,107"));
  EXPECT_EQ(CreateMissingChequeList({103, 105}), QStringLiteral("103,105"));
  EXPECT_EQ(CreateMissingChequeList({103, 104, 105, 110}), QStringLiteral("103-105,110"));
  EXPECT_EQ(CreateMissingChequeList({103}), QStringLiteral("103"));

  Write(QStringLiteral("Mis09.dat"), {QStringLiteral("* listed"), QStringLiteral("106 void")});
  WriteBooks({QStringLiteral("090601 e12a 1 101"), QStringLiteral("e12a 2 102"), QStringLiteral("e12a 3 104"),
              QStringLiteral("e12a 4 104"), QStringLiteral("e12a 5 107")});
  Write(QStringLiteral("Stmts09.Jun"), {QStringLiteral("1 2 3 4 5")});
  EXPECT_TRUE(Check());
  EXPECT_TRUE(editBooks_);
  EXPECT_EQ(fileNames_, QStringList{BookFile()});
  EXPECT_EQ(ReadBooks().mid(0, 3),
            (QStringList{QStringLiteral("*** Error Cheque Number Sequence 101-102,104,104,107"),
                         QStringLiteral("*** Error Missing Cheque Numbers  103,105"),
                         QStringLiteral("*** Error Duplicate Cheque Numbers 104")}));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, QStringLiteral("Reconcile"));
  // Mended, the next check removes the lines and asks nothing.
  WriteBooks(ReadBooks().mid(3).replaceInStrings(QStringLiteral("4 104"), QStringLiteral("4 103")));
  Write(QStringLiteral("Mis09.dat"), {QStringLiteral("105"), QStringLiteral("106")});
  EXPECT_TRUE(Check());
  EXPECT_FALSE(editBooks_);
  EXPECT_TRUE(ReadBooks().filter(QStringLiteral("*** Error")).isEmpty());
}

}  // namespace
