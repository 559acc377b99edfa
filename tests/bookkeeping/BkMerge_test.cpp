// Consolidating a fiscal year: the months' book, statement and travel
// files joined under the chosen month, the others sent to the recycle bin
// only once the merged files are saved, and a repeated month stopping it
// all.
#include <gtest/gtest.h>
#include <QScopeGuard>

#include "bookkeeping/BkMerge.h"
#include "core/Msgs.h"
#include "platform/Boxes.h"
#include "tests/bookkeeping/SampleClient.h"

namespace {

// Each test writes month files into the client folder, runs MergeBooks on the chosen month, then
// reads the folder back to see which files were joined, which stayed and which went to the recycle
// bin. The bin is found through an environment variable that the whole process shares, so SetUp
// points it into the test folder and TearDown must put it back. WriteYear gives the first two
// tests the same files, which they expect to end up under June 2009 or not to move at all.
class Consolidate : public TestSupport::SampleClient {
 protected:
  void SetUp() override {
    SampleClient::SetUp();
    // The recycle bin of a data home inside the test folder.
    oldHome_ = qgetenv("XDG_DATA_HOME");
    // The old value has to be saved before this line; saved after it, TearDown would restore the
    // test's own path.
    qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/share")).toLocal8Bit());
  }
  void TearDown() override {
    // A null array means the variable was not set at all, so it is removed again instead of being
    // left behind as an empty value.
    if (oldHome_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", oldHome_);
    }
    SampleClient::TearDown();
  }
  // Looks for the exact name under Trash/files, where the desktop trash layout keeps the files
  // themselves.
  bool InTrash(const QString& name) const {
    return QFile::exists(dir_.path() + QStringLiteral("/share/Trash/files/") + name);
  }

  // January opens the year; March and June open with a rolled-forward
  // section; December of the year before is not part of it.
  void WriteYear() {
    Write(QStringLiteral("Books08.Dec"), {QStringLiteral("081201 e12a 1.00")});
    Write(QStringLiteral("Books09.Jan"),
          {QStringLiteral("090101 da 100.00 YTD"), QStringLiteral("cl05 100.00 YTD"),
           QStringLiteral("090101 aa 200.00 BTD -END-"), QStringLiteral("05 e12a 10.00")});
    // The lines down to -END- were carried in from January and are dropped, but the date on the
    // BTD line is still needed: it turns day 07 into 090307. The InternetStart, InternetEnd and
    // AnsiImport marker lines do not reach the merged file either.
    Write(QStringLiteral("Books09.Mar"),
          {QStringLiteral("090131 da010 90.00 YTD"), QStringLiteral("090301 aa 90.00 BTD -END-"),
           QStringLiteral("07 e12a 5.00"), QStringLiteral("* InternetStart a010"),
           QStringLiteral("08 e12a 1.00"), QStringLiteral("* InternetEnd a010"),
           QStringLiteral("aa  0 * AnsiImportStart 2009 Mar"),
           QStringLiteral("aa  0 * AnsiImportEnd 2009 Mar")});
    // This entry has no day of its own, so it takes the whole BTD date and becomes 090601 e12a
    // 2.00.
    Write(QStringLiteral("Books09.Jun"),
          {QStringLiteral("090331 da010 85.00 YTD"), QStringLiteral("090601 aa 85.00 BTD -END-"),
           QStringLiteral("e12a 2.00")});
    Write(QStringLiteral("Stmts09.Jan"),
          {QStringLiteral("=      100.00"), QStringLiteral("* -END-"), QStringLiteral("10.00")});
    // Of these four lines only the last survives the merge, as June is not the first statement.
    // January's lines keep their balance and -END- because they open the year.
    Write(QStringLiteral("Stmts09.Jun"), {QStringLiteral("         5.00 1"), QStringLiteral("=       90.00"),
                                          QStringLiteral("* -END-"), QStringLiteral("5.00")});
    Write(QStringLiteral("Trvlg09.Mar"), {QStringLiteral("* Travel"), QStringLiteral("090302 120 km")});
    // This file is not joined to anything, yet it belongs to the year and must reach the bin with
    // the others.
    Write(QStringLiteral("Int09A01.Feb"), {QStringLiteral("OFXHEADER:100")});
  }

  QByteArray oldHome_;
};

// Each joined month is announced by three comment lines carrying its file name. The travel log
// gets none, because its text already starts with a comment line.
TEST_F(Consolidate, TheYearsMonthsBecomeOneFileOfEachKindUnderTheChosenMonth) {
  WriteYear();
  ASSERT_TRUE(MergeBooks());
  EXPECT_EQ(Read(QStringLiteral("Books09.Jun")),
            (QStringList{QStringLiteral("*"), QStringLiteral("* Books09.Jan"), QStringLiteral("*"),
                         QStringLiteral("090101 da 100.00 YTD"), QStringLiteral("cl05 100.00 YTD"),
                         QStringLiteral("090101 aa 200.00 BTD -END-"), QStringLiteral("05 e12a 10.00"),
                         QStringLiteral("*"), QStringLiteral("* Books09.Mar"), QStringLiteral("*"),
                         QStringLiteral("090307 e12a 5.00"), QStringLiteral("08 e12a 1.00"),
                         QStringLiteral("*"), QStringLiteral("* Books09.Jun"), QStringLiteral("*"),
                         QStringLiteral("090601 e12a 2.00")}));
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jun")),
            (QStringList{QStringLiteral("*"), QStringLiteral("* Stmts09.Jan"), QStringLiteral("*"),
                         QStringLiteral("=      100.00"), QStringLiteral("* -END-"), QStringLiteral("10.00"),
                         QStringLiteral("*"), QStringLiteral("* Stmts09.Jun"), QStringLiteral("*"),
                         QStringLiteral("5.00")}));
  // The travel log takes the month of the books.
  EXPECT_EQ(Read(QStringLiteral("Trvlg09.Jun")),
            (QStringList{QStringLiteral("* Travel"), QStringLiteral("090302 120 km")}));
  // Both checks are needed: a file deleted outright would pass the first and fail only the second.
  for (const char* name : {"Books09.Jan", "Books09.Mar", "Stmts09.Jan", "Trvlg09.Mar", "Int09A01.Feb"}) {
    EXPECT_FALSE(Exists(QLatin1String(name))) << name;
    EXPECT_TRUE(InTrash(QLatin1String(name))) << name;
  }
  EXPECT_TRUE(Exists(QStringLiteral("Books08.Dec")));
  // No file with the Merged extension may remain in the client folder once the merge has
  // succeeded.
  EXPECT_TRUE(QDir(client_).entryList({QStringLiteral("*.Merged")}).isEmpty());
}

// The March statement shares only its opening balance line, 100.00, with January's; the second
// lines differ. That is enough to count as a repeat, so the files need not be equal throughout.
TEST_F(Consolidate, AMonthThatRepeatsAnotherStopsItBeforeAnythingMoves) {
  Platform::RecordingBoxes boxes;
  // Declared after the recorder so that it is destroyed first, while the recorder it points to
  // still exists.
  Platform::ScopedBoxSeam seam(&boxes);
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  // Unloads the messages on every way out, including an ASSERT that returns early.
  const auto unload = qScopeGuard([] { FinalMsgs(); });
  WriteYear();
  Write(QStringLiteral("Stmts09.Mar"), {QStringLiteral("=      100.00"), QStringLiteral("* copy")});
  const QStringList june = Read(QStringLiteral("Books09.Jun"));
  EXPECT_FALSE(MergeBooks());
  // This has to be an ASSERT, since the next check reads shown[0], which does not exist in an
  // empty list.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("<") + Path(QStringLiteral("Stmts09.Jan")) +
                                           QStringLiteral("> <") + Path(QStringLiteral("Stmts09.Mar")) +
                                           QStringLiteral(">")));
  EXPECT_EQ(Read(QStringLiteral("Books09.Jun")), june);
  for (const char* name :
       {"Books09.Jan", "Books09.Mar", "Stmts09.Jan", "Stmts09.Mar", "Trvlg09.Mar", "Int09A01.Feb"}) {
    EXPECT_TRUE(Exists(QLatin1String(name))) << name;
  }
}

// The chosen month was only just rolled forward: its books and its
// statement hold nothing but what was carried into them, which the merge
// takes away. The year still ends up under the chosen month.
TEST_F(Consolidate, AMonthHoldingOnlyWhatWasCarriedIntoItIsMerged) {
  Choose(QStringLiteral("2009"), 7);
  Write(QStringLiteral("Books09.Jun"), {QStringLiteral("* June"), QStringLiteral("090605 e12a 2.00")});
  // Both lines belong to the carried section, so July adds only its three header lines to the
  // result, after June's text.
  Write(QStringLiteral("Books09.Jul"),
        {QStringLiteral("090605 ca010 2.00 YTD"), QStringLiteral("090701 aa 2.00 BTD -END-")});
  Write(QStringLiteral("Stmts09.Jun"), {QStringLiteral("2.00")});
  Write(QStringLiteral("Stmts09.Jul"), {QStringLiteral("=       -2.00"), QStringLiteral("* -END-")});
  ASSERT_TRUE(MergeBooks());
  EXPECT_EQ(Read(QStringLiteral("Books09.Jul")),
            (QStringList{QStringLiteral("* June"), QStringLiteral("090605 e12a 2.00"), QStringLiteral("*"),
                         QStringLiteral("* Books09.Jul"), QStringLiteral("*")}));
  // The statement's first three lines are its header, so the entry is the fourth. With a shorter
  // file mid gives an empty list and the comparison fails without reading past the end.
  EXPECT_EQ(Read(QStringLiteral("Stmts09.Jul")).mid(3, 1), QStringList{QStringLiteral("2.00")});
  EXPECT_FALSE(Exists(QStringLiteral("Books09.Jun")));
  EXPECT_FALSE(Exists(QStringLiteral("Stmts09.Jun")));
}

// With the year ending in June and August chosen, the year starts in July 2009. June's book
// belongs to the year before and stays, while July's is joined into August's.
TEST_F(Consolidate, AFiscalYearEndingInJuneStartsInJuly) {
  BooksCtl->YearEndMonth = QStringLiteral("06");
  Choose(QStringLiteral("2009"), 8);
  Write(QStringLiteral("Books09.Jun"), {QStringLiteral("090601 e12a 1.00")});
  Write(QStringLiteral("Books09.Jul"), {QStringLiteral("090701 e12a 2.00")});
  Write(QStringLiteral("Books09.Aug"), {QStringLiteral("090801 e12a 3.00")});
  ASSERT_TRUE(MergeBooks());
  EXPECT_TRUE(Exists(QStringLiteral("Books09.Jun")));
  EXPECT_FALSE(Exists(QStringLiteral("Books09.Jul")));
  // The filter keeps the entry lines alone, so this checks their order and not the headers around
  // them.
  EXPECT_EQ(Read(QStringLiteral("Books09.Aug")).filter(QStringLiteral("e12a")),
            (QStringList{QStringLiteral("090701 e12a 2.00"), QStringLiteral("090801 e12a 3.00")}));
}

TEST(MergeRoutines, SectionsDatesAndHeaders) {
  QStringList lines = {QStringLiteral("090131 da010 90.00 YTD"), QStringLiteral("090301 aa 90 BTD -END-"),
                       QStringLiteral("*** Error Invalid Amount x"), QStringLiteral("7 e12a 5")};
  // PurgeEntries edits the list in place and returns the date of the line with the given tag. The
  // error line goes too, although it stands after -END-.
  EXPECT_EQ(PurgeEntries(lines, QStringLiteral("BTD")), QStringLiteral("090301"));
  EXPECT_EQ(lines, QStringList{QStringLiteral("7 e12a 5")});
  // The entry has only a day, so year and month come from the given date and the day is padded: 7
  // becomes 090307.
  AddDateToFirstEntry(lines, QStringLiteral("090301"));
  EXPECT_EQ(lines, QStringList{QStringLiteral("090307 e12a 5")});
  QStringList undated = {QStringLiteral("* note"), QStringLiteral("e12a 5")};
  // Without a BTD line there is no date to return, and the list is left as it was.
  EXPECT_TRUE(PurgeEntries(undated, QStringLiteral("BTD")).isEmpty());
  AddDateToFirstEntry(undated, QStringLiteral("090301"));
  EXPECT_EQ(undated[1], QStringLiteral("090301 e12a 5"));
  // The list already begins with a comment, so no header is added and the size stays at two.
  AddHeader(undated, QStringLiteral("/x/Books09.Mar"));
  EXPECT_EQ(undated.size(), 2);
  QStringList bare = {QStringLiteral("e12a 5")};
  AddHeader(bare, QStringLiteral("/x/Books09.Mar"));
  EXPECT_EQ(bare, (QStringList{QStringLiteral("*"), QStringLiteral("* Books09.Mar"), QStringLiteral("*"),
                               QStringLiteral("e12a 5")}));
}

}  // namespace
