// Arbitrary bytes as a bank download, with the month's statement and book
// lines it is imported beside, for a client with an auto-code list. The
// import must never crash, overflow or hang, whatever the download holds;
// what it finds no download leaves the book and statement alone; an import
// keeps every line they held before and ends the book with its batch line.
// The marked blocks of the result are then found and removed again.
//
// Input: byte 0 chooses the account (a010, a020, l010, l020) and whether
// the month's date prefix applies; the rest is UTF-8: the download, then
// after a NUL the statement lines, then after another NUL the book lines,
// lines parted at LF.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkRtns.h"
#include "core/StrngLst.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Boxes.h"

namespace {

using FuzzCheck::Require;

// The client's folder with its account table, made once.
struct TFuzzClient {
  TFuzzClient() {
    QDir().mkpath(path);
    const QStringList table = {QStringLiteral("t1 Fuzz Holdings"), QStringLiteral("opt 12"),
                               QStringLiteral("a01 Bank"),         QStringLiteral("a02 Savings"),
                               QStringLiteral("e41 Hydro"),        QStringLiteral("l01 Card"),
                               QStringLiteral("l02 Loan"),         QStringLiteral("l29 Clearing"),
                               QStringLiteral("r01 Sales"),        QStringLiteral("r22 Interest")};
    (void)SaveToFile(table, path + QStringLiteral("Books.Ttl"), false);
  }
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/Fuzz.acc/");
};

// The client's June 2009 books, chosen for one input and let go after it, so
// that no choice outlives the input (the seed test runs beside others that
// expect no client chosen).
struct TChosenBooks {
  explicit TChosenBooks(const QString& client) {
    (void)InitialBkRtns();
    BooksCtl->ClientPath = client;
    (void)BooksCtl->BooksCtlInit();
    BooksCtl->SelectedYear = QStringLiteral("2009");
    BooksCtl->SelectedMonth = MonthName(5);
    BooksCtl->CurrentYear = QStringLiteral("09");
    BooksCtl->CurrentMonth = QStringLiteral("06");
    BooksCtl->SetCurrentYear();
  }
  ~TChosenBooks() { ResetBooks(); }
  TChosenBooks(const TChosenBooks&) = delete;
  TChosenBooks& operator=(const TChosenBooks&) = delete;
};

QStringList Lines(const QByteArray& bytes) {
  return bytes.isEmpty() ? QStringList() : QString::fromUtf8(bytes).split(u'\n');
}

}  // namespace

int FuzzBankDownload(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const QString accounts[] = {QStringLiteral("a010"), QStringLiteral("a020"), QStringLiteral("l010"),
                                     QStringLiteral("l020")};
  const QString account = accounts[data[0] % 4];
  const QString datePrefix = (data[0] & 4) != 0 ? QStringLiteral("0906") : QString();
  const QList<QByteArray> parts =
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)).split('\0');

  static Platform::RecordingBoxes boxes;
  boxes.shown.clear();
  const Platform::ScopedBoxSeam boxSeam(&boxes);
  static TFuzzClient client;
  const TChosenBooks books(client.path);
  // The import adds a rule for each payee no rule knows: every input
  // starts from the same list.
  (void)SaveToFile(
      {QStringLiteral("* rules"), QStringLiteral("e410~ hydro"), QStringLiteral("~r01 payroll Salary")},
      GetAutoAccountCodesControlFilename(), false);

  QStringList download = Lines(parts.value(0));
  const QStringList statementBefore = Lines(parts.value(1));
  const QStringList bookBefore = Lines(parts.value(2));
  QStringList statement = statementBefore;
  QStringList book = bookBefore;
  const TDownloadResult result = ProcessOnlineBankStatement(download, book, statement, datePrefix, account);
  if (result == TDownloadResult::NotADownload) {
    Require(book == bookBefore && statement == statementBefore);
    return 0;
  }
  Require(book.mid(0, bookBefore.size()) == bookBefore);
  Require(statement.mid(0, statementBefore.size()) == statementBefore);
  Require(book.size() > bookBefore.size() && book.last().startsWith(QLatin1String("aa ")));

  const QString key = QStringLiteral("2009 Jun ") + account;
  book.prepend(QStringLiteral("* InternetStart ") + key);
  book << QStringLiteral("* InternetEnd ") + key;
  const QStringList block =
      MarkedBlock(book, QStringLiteral("* InternetStart ") + key, QStringLiteral("* InternetEnd ") + key);
  Require(block.size() <= book.size() - 2);
  const qsizetype marked = book.size();
  DeleteInternetData(book, key);
  Require(book.size() <= marked - 2);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzBankDownload(data, size);
}
#endif
