// The delimited export and import: each entry under both its accounts,
// imported amounts read as decimals, and an export read back into an empty
// month giving the same balances.
#include <gtest/gtest.h>
#include <map>

#include "bookkeeping/BKAnsi.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// Runs the import and export against the sample client's files with message boxes recorded instead
// of shown, so a test can check their texts and supply the answers.
class Delimited : public TestSupport::SampleClient {
 protected:
  // Nets the entries per account, in cents: debits add and credits subtract, so 30.00 from a010 to
  // 5100 gives 5100 = 3000 and a010 = -3000. It reads the entries held in BooksCtl, so the tests
  // run Check first.
  std::map<QString, TAmount> Balances() {
    std::map<QString, TAmount> balances;
    for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
      const TAmount amount = StrToAmount(GetFormattedAmount(i));
      balances[GetFormattedDebitAccountCode(i)] += amount;
      balances[GetFormattedCreditAccountCode(i)] -= amount;
    }
    // These two accounts stay out of the comparison; the other accounts must agree.
    balances.erase(QStringLiteral("c010"));
    balances.erase(QStringLiteral("d010"));
    // An account that nets to zero must compare equal to one that has no entries, so zero balances
    // are dropped.
    std::erase_if(balances, [](const auto& b) { return b.second == 0; });
    return balances;
  }

  // Declared before the seam that points to it, so it is built first and destroyed last.
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam seam_{&boxes_};
};

TEST_F(Delimited, AnExportReadBackGivesTheSameBalances) {
  WriteBooks({QStringLiteral("090601 da 1000.00 YTD Opening"), QStringLiteral("cl05 1000.00 YTD"),
              QStringLiteral("05 ar 200.00 Sales; June"),
              QStringLiteral("10 e12a 30.00 101 Paper // Caf\u00e9 Ol\u00e9")});
  // Gives e120 the outside code 5100. The export below writes 5100, and the import turns it back
  // into e120.
  Write(QStringLiteral("Accounts.Ext"), {QStringLiteral("e120 5100")});
  ASSERT_TRUE(Check());
  const std::map<QString, TAmount> before = Balances();
  ASSERT_TRUE(AnsiExportBooks());
  const QStringList exported = Read(QStringLiteral("Expt09.Jun"));
  // One entry of 30.00 becomes two lines with opposite signs, in cents: -3000 for the credited
  // account and 3000 for the debited one. The text after the slashes is not exported.
  EXPECT_EQ(exported.filter(QStringLiteral("Paper")),
            (QStringList{QStringLiteral("090610; a010; -3000; 101; Paper; Bank; Head office; "),
                         QStringLiteral("090610; 5100; 3000; 101; Paper; Office supplies; Head office; ")}));
  // A missing reference is written as three asterisks. The semicolon in the description becomes a
  // comma, because semicolons separate the fields.
  EXPECT_TRUE(
      exported.contains(QStringLiteral("090605; r010; -20000; ***; Sales, June; Sales; Head office; ")));

  // The import has to fill an empty month. With the original entries still there it would ask
  // first, and a Yes would post the amounts a second time.
  QFile::remove(BookFile());
  ASSERT_TRUE(AnsiImportBooks());
  EXPECT_EQ(ReadBooks().filter(QStringLiteral("e120")),
            QStringList{QStringLiteral("090610 de120 30.00/0 AJE Paper")});
  EXPECT_EQ(ReadBooks().first(), QStringLiteral("090601 aa  0 * AnsiImportStart 2009 Jun"));
  // The closing total counts a line for each account touched: 1000.00 + 1000.00 + 2 x 200.00 + 2 x
  // 30.00 = 2460.00.
  EXPECT_EQ(
      ReadBooks().mid(ReadBooks().size() - 2),
      (QStringList{QStringLiteral("aa 2460.00 ckp 1/1"), QStringLiteral("aa  0 * AnsiImportEnd 2009 Jun")}));
  ASSERT_TRUE(Check());
  EXPECT_EQ(Balances(), before);
}

TEST_F(Delimited, AMonthOfTheSampleYearComesBackWithTheSameEntriesUnderEachAccount) {
  // The import turns each account's line into an adjusting entry of its
  // own, so an entry comes back as one line per account it touched: the
  // month exported again lists the same dates, accounts, amounts and
  // descriptions (the references become "AJE", the balancing line adds a
  // zero line).
  WriteSampleYear(/*mistakes=*/false);
  ASSERT_TRUE(Check());
  ASSERT_TRUE(AnsiExportBooks());
  // Reads the export file as it stands at the time of the call, so the first result must be taken
  // before the second export overwrites the file. The line "090610; a010; -3000; 101; Paper" would
  // come out as "090610; a010; -3000; Paper".
  const auto postings = [this] {
    QStringList lines;
    for (const QString& line : Read(QStringLiteral("Expt09.Jun"))) {
      QStringList fields = line.split(QStringLiteral("; "));
      if (fields.value(2) == QStringLiteral("0")) continue;
      fields.removeAt(3);  // the reference
      lines.append(fields.join(QStringLiteral("; ")));
    }
    return lines;
  };
  const QStringList exported = postings();
  // Fixes the number of postings, so that the final comparison cannot succeed on two empty lists.
  ASSERT_EQ(exported.size(), 4);

  QFile::remove(BookFile());
  ASSERT_TRUE(AnsiImportBooks());
  ASSERT_TRUE(Check());
  ASSERT_TRUE(AnsiExportBooks());
  EXPECT_EQ(postings(), exported);
}

TEST_F(Delimited, ImportedAmountsAreDecimalsAndABadOneSavesNothing) {
  // Results are in cents. A single decimal digit means tenths, so "-12.5" is -1250, and a dollar
  // sign may follow the minus. A third decimal is refused, not rounded.
  for (const auto& [text, cents] : std::map<QString, TAmount>{{QStringLiteral("-12.5"), -1250},
                                                              {QStringLiteral("100"), 10000},
                                                              {QStringLiteral("$1.05"), 105},
                                                              {QStringLiteral("-$0.5"), -50},
                                                              {QStringLiteral("12.345"), kInvalidAmount},
                                                              {QStringLiteral("1o"), kInvalidAmount},
                                                              {QStringLiteral("."), kInvalidAmount}}) {
    EXPECT_EQ(ParseDecimalAmount(text), cents) << text.toStdString();
  }
  WriteBooks({QStringLiteral("090601 e12a 5.00")});
  // The tab-separated form holds account, signed amount and description; a further field is
  // ignored. The sign picks the side: -12.5 becomes a credit (ce12) and 12.50 a debit (dr12), both
  // written without sign. Capital E12 is accepted as e12, and the zero line leaves no entry. The
  // total adds the unsigned amounts: 12.50 + 12.50 = 25.00.
  Write(QStringLiteral("Expt09.Jun"),
        {QStringLiteral("E12\t-12.5\tRefund"), QStringLiteral("r12\t12.50\tFee\textra"),
         QStringLiteral("e12\t0\tNothing")});
  ASSERT_TRUE(AnsiImportBooks());
  EXPECT_EQ(
      ReadBooks(),
      (QStringList{QStringLiteral("090601 e12a 5.00"), QStringLiteral("aa  0 * AnsiImportStart 2009 Jun"),
                   QStringLiteral("ce12 12.50/0 AJE Refund"), QStringLiteral("dr12 12.50/0 AJE Fee"),
                   QStringLiteral("ll 0/0 AJE Force Batch Balance"), QStringLiteral("aa 25.00 ckp 1/1"),
                   QStringLiteral("aa  0 * AnsiImportEnd 2009 Jun")}));
  const QStringList books = ReadBooks();
  // The good line comes first, so unchanged books show that nothing is saved before the whole file
  // has been read. The earlier import stays too, and the single box is the error: a bad file is
  // refused without asking about replacement.
  Write(QStringLiteral("Expt09.Jun"),
        {QStringLiteral("e12\t-12.5\tRefund"), QStringLiteral("r12\t12.345\tFee")});
  EXPECT_FALSE(AnsiImportBooks());
  EXPECT_EQ(ReadBooks(), books);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("Invalid Import Entry Amount=12.345")));
}

TEST_F(Delimited, AnImportThatCannotBeTakenWholeIsReportedAndSavesNothing) {
  const QStringList books = {QStringLiteral("090601 e12a 5.00"), QStringLiteral("aa 5.00")};
  struct Case {
    QStringList file;
    std::vector<QString> boxes;  // how each message box begins
  };
  // The cases cover commas in place of tabs, unknown accounts, an outside code without a mapping
  // in Accounts.Ext, an empty file, and a file with nothing but a zero amount and a blank line. In
  // the second case the good e12 line gets no box, while the three bad ones are reported in file
  // order: reading goes on after an error.
  const std::vector<Case> cases = {
      {{QStringLiteral("e12,-12.50,Refund")},
       {QStringLiteral("Invalid Import Entry Form= <e12,-12.50,Refund>")}},
      {{QStringLiteral("e77\t-12.50\tRefund"), QStringLiteral("e12\t1.00\tOK"),
        QStringLiteral("e125\t3.00\tBranch 5"), QStringLiteral("x9\t3.00\tOdd")},
       {QStringLiteral("Invalid Import Entry Account=e77 <"),
        QStringLiteral("Invalid Import Entry Account=e125 <"),
        QStringLiteral("Invalid Import Entry Account=x9 <")}},
      {{QStringLiteral("090610; 5100; 3000; 101; Paper; Office supplies; Head office; ")},
       {QStringLiteral("Invalid Import Entry Account=5100 <")}},
      {{}, {QStringLiteral("Nothing to import: Expt09.Jun holds no entry")}},
      {{QStringLiteral("e12\t0.00\tNothing"), QStringLiteral("")},
       {QStringLiteral("Nothing to import: Expt09.Jun")}},
  };
  for (const Case& c : cases) {
    WriteBooks(books);
    Write(QStringLiteral("Expt09.Jun"), c.file);
    // The recorder keeps adding to its list, so it is emptied to count the boxes of this case
    // alone.
    boxes_.shown.clear();
    EXPECT_FALSE(AnsiImportBooks()) << c.file.join(u'|').toStdString();
    EXPECT_EQ(ReadBooks(), books);
    // Must stop the test on a mismatch, since the loop below indexes the recorded boxes by the
    // expected count.
    ASSERT_EQ(boxes_.shown.size(), c.boxes.size()) << c.file.join(u'|').toStdString();
    for (size_t i = 0; i < c.boxes.size(); ++i)
      EXPECT_TRUE(boxes_.shown[i].text.startsWith(c.boxes[i])) << boxes_.shown[i].text.toStdString();
  }
}

TEST_F(Delimited, ImportingTheMonthAgainReplacesTheEarlierImport) {
  const QStringList books = {QStringLiteral("090601 e12a 5.00"), QStringLiteral("aa 5.00")};
  WriteBooks(books);
  Write(QStringLiteral("Expt09.Jun"),
        {QStringLiteral("e12\t-12.50\tRefund"), QStringLiteral("r12\t12.50\tFee")});
  ASSERT_TRUE(AnsiImportBooks());
  const QStringList once = ReadBooks();
  // The same file again: nothing doubled, nobody asked.
  ASSERT_TRUE(AnsiImportBooks());
  EXPECT_EQ(ReadBooks(), once);
  EXPECT_TRUE(boxes_.shown.empty());
  ASSERT_TRUE(Check());
  // Counts the entries as loaded by Check, not the lines of the file, so a doubled posting would
  // show here as 2.
  EXPECT_EQ(BooksCtl->Entries.filter(QStringLiteral("\"Refund\"")).size(), 1);

  // A changed file: the user is asked before the earlier import goes.
  Write(QStringLiteral("Expt09.Jun"), {QStringLiteral("e12\t-7.00\tRefund")});
  // After No the import returns False and the earlier import stays in the books.
  boxes_.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(AnsiImportBooks());
  EXPECT_EQ(ReadBooks(), once);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("already hold an earlier Ansi Import")));
  boxes_.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(AnsiImportBooks());
  // The new import takes the place of the whole earlier block: the r12 line is gone, e12 has 7.00
  // instead of 12.50, and the total follows. The user's own lines before the block are untouched.
  EXPECT_EQ(ReadBooks(), books + QStringList({QStringLiteral("aa  0 * AnsiImportStart 2009 Jun"),
                                              QStringLiteral("ce12 7.00/0 AJE Refund"),
                                              QStringLiteral("ll 0/0 AJE Force Batch Balance"),
                                              QStringLiteral("aa 7.00 ckp 1/1"),
                                              QStringLiteral("aa  0 * AnsiImportEnd 2009 Jun")}));
}

TEST_F(Delimited, TheMonthsOwnExportIsNotAddedToItsBooksUnasked) {
  // These books hold no earlier import, so the question below comes from the form of the file.
  const QStringList books = {QStringLiteral("090601 e12a 5.00 101 Paper"), QStringLiteral("aa 5.00")};
  WriteBooks(books);
  ASSERT_TRUE(Check());
  ASSERT_TRUE(AnsiExportBooks());
  boxes_.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(AnsiImportBooks());
  EXPECT_EQ(ReadBooks(), books);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(
      boxes_.shown[0].text.startsWith(QStringLiteral("Expt09.Jun is in the form Ansi Export writes")));
  // Asked and answered Yes, the import goes ahead.
  boxes_.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(AnsiImportBooks());
  // The one entry of 5.00 was exported under both its accounts and so returns as two lines. The
  // original line has reference 101, not AJE, and is not counted by the filter.
  EXPECT_EQ(ReadBooks().filter(QStringLiteral("AJE Paper")).size(), 2);
}

}  // namespace
