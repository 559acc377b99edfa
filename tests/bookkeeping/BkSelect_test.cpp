// Finding the bookkeeping clients and the years and months of their books.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "bookkeeping/BkSelect.h"
#include "core/QelTypes.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a throwaway folder tree for each test and checks which clients, years and months the
// search reports from it. SetUp points the global UDPath into that tree, a test may set the start
// folders too, and TearDown puts the saved values back so that nothing leaks into other tests.
// Client() makes a folder the search accepts, and the tests compare the lists the search functions
// return, order included.
class ClientSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UDPath;
    savedStarts_ = AccountingStartFolders();
    root_ = dir_.path() + QLatin1Char('/');
    UDPath = root_ + QStringLiteral("User/");
    QDir().mkpath(UDPath);
  }
  // IsAccountingSystem leaves its find in AccountingPath. It is emptied here because the first
  // test expects an empty path after a failed search.
  void TearDown() override {
    UDPath = savedUser_;
    AccountingStartFolders() = savedStarts_;
    AccountingPath.clear();
  }
  // The book files are written empty, as these tests depend on their names alone. A failed ASSERT
  // leaves only this helper, not the test that called it.
  void Client(const QString& folder, const QByteArray& title, const QStringList& books = {}) {
    QDir().mkpath(folder);
    ASSERT_TRUE(
        TestSupport::WriteAll(folder + QStringLiteral("/Books.Ttl"), "t1 " + title + "\r\nopt 12\r\n"));
    for (const QString& book : books)
      ASSERT_TRUE(TestSupport::WriteAll(folder + QLatin1Char('/') + book, ""));
  }

  QTemporaryDir dir_;
  QString root_, savedUser_;
  QStringList savedStarts_;
};

TEST_F(ClientSearch, TheAccountingFolderIsFoundUpwardsAndEachClientListedOnce) {
  // The start folder does not exist yet and no client does either, so the first search must fail
  // and leave the path empty.
  AccountingStartFolders() = {root_ + QStringLiteral("Books/Deep/Deeper/")};
  EXPECT_FALSE(IsAccountingSystem());
  EXPECT_TRUE(AccountingPath.isEmpty());

  Client(root_ + QStringLiteral("Books/Smith.acc"), "Smith Holdings");
  Client(root_ + QStringLiteral("Books/Jones.acc"), "Smith Holdings");  // same title, another client
  QDir().mkpath(root_ + QStringLiteral("Books/Empty.acc"));             // no Books.Ttl: not a client
  QDir().mkpath(root_ + QStringLiteral("Books/Deep/Deeper"));
  EXPECT_TRUE(IsAccountingSystem());
  // From Books/Deep/Deeper/ the search climbs two levels to the folder that holds the .acc
  // folders.
  EXPECT_EQ(AccountingPath, root_ + QStringLiteral("Books/"));

  // The accounting folder reached again as the user data folder adds nothing.
  UDPath = AccountingPath;
  QStringList folders, titles;
  // Both calls add to the same two lists, which run in parallel. A repeat is recognised by its
  // folder, not its title, or one of the two "Smith Holdings" would be lost.
  GetAccountClients(AccountingPath, folders, titles);
  GetAccountClients(UDPath, folders, titles);
  EXPECT_EQ(folders, (QStringList{root_ + QStringLiteral("Books/Jones.acc/"),
                                  root_ + QStringLiteral("Books/Smith.acc/")}));
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Smith Holdings"), QStringLiteral("Smith Holdings")}));
}

TEST_F(ClientSearch, YearsAndMonthsOfTheBookFilesNewestFirst) {
  const QString client = root_ + QStringLiteral("Smith.acc");
  Client(client, "Smith",
         {QStringLiteral("Books08.Dec"), QStringLiteral("Books09.Jan"), QStringLiteral("Books09.Feb"),
          QStringLiteral("Books09.Bak"), QStringLiteral("Books10.Bak"), QStringLiteral("Stmts09.Mar")});
  // The two digits after "Books" give the year, so "Books08.Dec" is 2008. Books10.Bak is enough to
  // list 2010 although it names no month.
  EXPECT_EQ(BookYears(client),
            (QStringList{QStringLiteral("2010"), QStringLiteral("2009"), QStringLiteral("2008")}));
  // Books09.Bak is no month, and Stmts09.Mar is not a book file, so March is missing.
  EXPECT_EQ(BookMonths(client, QStringLiteral("2009")),
            (QStringList{QStringLiteral("Feb"), QStringLiteral("Jan")}));
  EXPECT_TRUE(BookMonths(client, QStringLiteral("2010")).isEmpty());
}

}  // namespace
