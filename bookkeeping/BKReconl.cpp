/*
 * Compares bank statements with the books and writes what is still open into the next statement
 * file. ReconcileAccounts finds the statements of the month and runs ReconcileAccount on each,
 * with GetMissingCheques after it while editBooks is still false. Within ReconcileAccount carried
 * items are read first, bank amounts clear them or become new items, and book entries then clear
 * those new items; the order matters, because each step matches against what the one before left
 * in the item list. Signs are those of the statement: withdrawals positive, deposits negative.
 * Problems are written as error lines into the files concerned.
 */
#include "bookkeeping/BKReconl.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <vector>

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

const QString kEndOfCarried = QStringLiteral("* -END-");
const QString kErrorPrefix = QStringLiteral("*** Error ");
// Has no positive counterpart: never a stated balance.
constexpr TAmount kLowest = std::numeric_limits<TAmount>::min();

QStringList Words(const QString& line) {
  return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// An item of the statement not (yet) cleared.
struct TItem {
  TAmount amount = 0;
  QString description;
  bool carried = false;
  bool matched = false;
};

// Reads the bank section token by token across lines; inserts error lines
// after the line being read.
class TBankReader {
 public:
  // Starts one line early because Next steps forward before it reads.
  TBankReader(QStringList& lines, qsizetype first) : lines_(lines), line_(first - 1) {}

  // The next token: "=" (amount untouched) or an amount. False at the end.
  bool Next(QString& token, TAmount& amount) {
    for (;;) {
      while (word_ >= words_.size()) {
        if (++line_ >= lines_.size()) return false;
        words_ = Words(lines_[line_]);
        word_ = 0;
      }
      token = words_[word_++];
      // A word beginning with an asterisk makes the rest of the line a remark.
      if (token.startsWith(u'*')) {
        word_ = words_.size();
        continue;
      }
      if (token == QLatin1String("=")) return true;
      amount = StrToAmountAddCents(token);
      if (amount != kInvalidAmount) return true;
      InsertAfterLine(QStringLiteral("*** Error  Invalid Number ") + token);
    }
  }

  // Counts an error, writes it after the line being read and goes on with
  // the line after it.
  void InsertAfterLine(const QString& text) {
    ++errors;
    lines_.insert(++line_, text);
    words_.clear();
    word_ = 0;
  }

  int errors = 0;

 private:
  QStringList& lines_;
  qsizetype line_;
  QStringList words_;
  qsizetype word_ = 0;
};

bool InRange(const QString& code, const QString& low, const QString& high) {
  return low <= code && code <= high;
}

// Error lines of an earlier run are removed so that a second run does not pile them up.
QStringList LoadWithoutErrors(const QString& file) {
  QStringList lines;
  (void)LoadFromFileEx(lines, file);
  (void)DeleteErrorCodes(lines);
  return lines;
}

TAmount Magnitude(TAmount a) {
  return a < 0 ? -a : a;
}

QString SummaryLine(const char* label, TAmount amount) {
  return QLatin1String(label) + AmountInField(amount, 13);
}

}  // namespace

// Returns true when the statement had no errors and the closing balance equals the books;
// otherwise the files to correct are added to fileNames.
bool ReconcileAccount(const QString& account, QStringList& fileNames, const QString& statementFile) {
  const QString next = GetForwardDate(SelectedMonthDate());
  const QString nextFile = GetStatementName(account, GetYear(next), GetMonth(next));
  // Accounts sharing the first three characters count as one: a010 gives the range a010 to a019.
  const QString low = account.left(3) + QLatin1Char('0');
  const QString high = account.left(3) + QLatin1Char('9');

  // The user's lines of the next month stay behind its new carried section.
  QStringList kept = LoadWithoutErrors(nextFile);
  const auto end = std::find_if(kept.begin(), kept.end(),
                                [](const QString& l) { return l.contains(QLatin1String("-END-")); });
  if (end != kept.end()) kept.erase(kept.begin(), end + 1);

  QStringList lines = LoadWithoutErrors(statementFile);
  // Joins a minus to its number, as in "- 25.00", which Words would otherwise split into two
  // tokens.
  static const QRegularExpression minusBlank(QStringLiteral("- +"));
  for (QString& line : lines) line.replace(minusBlank, QStringLiteral("-"));

  // Running total of the statement: minus its balance.
  TAmount total = 0;
  std::vector<TItem> items;
  qsizetype bankStart = 0;
  // Without the end line there is no carried section and the whole file is read as bank lines.
  if (const qsizetype endLine = lines.indexOf(kEndOfCarried); endLine >= 0) {
    for (qsizetype i = 0; i < endLine; ++i) {
      const QStringList words = Words(lines[i]);
      if (words.isEmpty() || words.first().startsWith(u'*')) continue;
      if (words.first() == QLatin1String("=")) {
        const TAmount balance = StrToAmountAddCents(words.value(1));
        // A balance of 500.00 gives a total of -500.00; a withdrawal of 40.00 then makes it
        // -460.00, which is a balance of 460.00.
        if (balance != kInvalidAmount) total = -balance;
        continue;
      }
      const TAmount amount = StrToAmountAddCents(words.first());
      // Carried items leave total alone: the stated balance sets where it starts, and an amount
      // counts once the bank section lists it.
      if (amount != kInvalidAmount) items.push_back({amount, words.value(1), true});
    }
    bankStart = endLine + 1;
  }

  TBankReader reader(lines, bankStart);
  QString token;
  TAmount amount = 0;
  while (reader.Next(token, amount)) {
    if (token == QLatin1String("=")) {
      TAmount balance = 0;
      if (!reader.Next(token, balance) || token == QLatin1String("=") || balance == kLowest) continue;
      if (balance == -total) continue;
      reader.InsertAfterLine(QStringLiteral("*** Error  Balance Error Correct Amount: ") +
                             AmountToPrint(-total) + QStringLiteral(" Difference of ") +
                             PrintedDifference(-balance, total));
      // Reading goes on from the stated balance, so one slip is reported once and not again at
      // each later balance.
      total = -balance;
      continue;
    }
    if (!AddToTotal(total, amount)) {
      reader.InsertAfterLine(QStringLiteral("*** Error  Invalid Number ") + token);
      continue;
    }
    // One bank amount clears one item, so two carried cheques of 40.00 need two bank amounts of
    // 40.00.
    const auto carried = std::find_if(items.begin(), items.end(), [amount](const TItem& i) {
      return i.carried && !i.matched && i.amount == amount;
    });
    if (carried != items.end()) {
      carried->matched = true;
    } else {
      items.push_back({amount, QStringLiteral("STMT"), false});
    }
  }
  int errors = reader.errors;

  // The books: entries on the account clear bank amounts of the same
  // direction; the rest is outstanding.
  QStringList nextLines;
  TAmount debits = 0, credits = 0, withdrawals = 0, deposits = 0;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    const QString debit = GetFormattedDebitAccountCode(i);
    const QString credit = GetFormattedCreditAccountCode(i);
    const TAmount value = StrToAmount(GetFormattedAmount(i));
    if (debit == credit || value == 0 || value == kInvalidAmount) continue;
    int direction = 0;
    // Crediting the account takes money out, which is a positive amount on the statement; debiting
    // it is the negative side.
    if (InRange(credit, low, high)) {
      (void)AddToTotal(credits, value);
      direction = 1;
    }
    if (InRange(debit, low, high)) {
      (void)AddToTotal(debits, value);
      direction = -1;
    }
    const QString reference = GetFormattedReferenceCode(i);
    // To-date entries are already in debits and credits, and so in the book balance, but are not
    // looked for on the statement.
    if (direction == 0 || IsToDateReferenceCode(reference)) continue;
    const TAmount signedValue = direction * value;
    // Carried items are left out: they were open before this statement, and the bank section alone
    // clears them.
    const auto bank = std::find_if(items.begin(), items.end(), [signedValue](const TItem& i) {
      return !i.carried && !i.matched && i.amount == signedValue;
    });
    if (bank != items.end()) {
      bank->matched = true;
      continue;
    }
    QString line = AmountInField(signedValue, 14) + QLatin1Char(' ') + reference;
    while (line.endsWith(u' ')) line.chop(1);
    nextLines << line;
    (void)AddToTotal(direction > 0 ? withdrawals : deposits, value);
  }
  for (const TItem& item : items) {
    if (item.matched || item.amount == 0) continue;
    QString line = AmountInField(item.amount, 13) + QLatin1Char(' ') + item.description;
    if (item.carried) line += QStringLiteral(" * Last Month Entry");
    nextLines << line;
    (void)AddToTotal(item.amount > 0 ? withdrawals : deposits, Magnitude(item.amount));
  }

  const TAmount balance = -total;
  // The next run on that file reads this line back as its opening balance.
  nextLines << QLatin1Char('=') + AmountInField(balance, 13);
  // Tested before the balance check adds to errors, so the statement is named just for errors
  // found in it.
  if (errors > 0) fileNames << statementFile;
  // With 460.00 at the bank and a cheque of 40.00 outstanding, closing is 420.00, the figure the
  // books are compared with.
  const TAmount closing = balance + deposits - withdrawals;
  const TAmount books = debits - credits;
  nextLines << SummaryLine("* Statement Balance ", balance) << SummaryLine("* Sum of Deposits   ", deposits)
            << SummaryLine("* Statement Total   ", balance + deposits)
            << SummaryLine("* Sum of Withdrawals", withdrawals)
            << SummaryLine("* Closing   Balance ", closing) << SummaryLine("* Book      Balance ", books);
  if (closing != books) {
    ++errors;
    fileNames << nextFile;
    // An amount entered on the wrong side shifts the balance by twice its size: 50.00 gives a
    // difference of 100.00, so half the difference is the amount to look for.
    const TAmount difference = Magnitude(closing - books);
    nextLines << QStringLiteral("*** Error  Balance Error: ") + AmountToPrint(difference)
              << QStringLiteral("*** Error Item may be written at r44a instead of ar44; Amount: ") +
                     AmountToPrint(difference / 2);
  }
  nextLines << kEndOfCarried << kept;
  (void)SaveToFile(nextLines, nextFile);
  (void)SaveToFile(lines, statementFile);
  return errors == 0;
}

// Expects ascending numbers: 101, 102, 103, 105 gives "101-103,105". A repeated number breaks a
// run, so 101, 101, 102 gives "101,101-102".
QString CreateChequeList(const QList<int>& numbers) {
  QStringList parts;
  for (qsizetype i = 0; i < numbers.size();) {
    qsizetype j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    parts << (j > i ? QString::number(numbers[i]) + QLatin1Char('-') + QString::number(numbers[j])
                    : QString::number(numbers[i]));
    i = j + 1;
  }
  return parts.join(u',');
}

// For the ascending numbers 5, 6, 7, 10 the text starts as "5", the jump to 10 adds "-7" and
// ",10", and the result is "5-7,10".
QString CreateMissingChequeList(const QList<int>& numbers) {
  if (numbers.isEmpty()) return QString();
  QString text = QString::number(numbers.first());
  int runStart = numbers.first();
  bool runOpen = false;
  for (qsizetype k = 1; k < numbers.size(); ++k) {
    const int previous = numbers[k - 1];
    const int number = numbers[k];
    if (number == previous + 1) {
      runOpen = true;
    } else if (number - previous >= 200) {
      continue;
    } else {
      if (runOpen) text += QLatin1Char('-') + QString::number(previous);
      runOpen = false;
      text += QLatin1Char(',') + QString::number(number);
      runStart = number;
    }
  }
  if (runOpen && numbers.last() - runStart < 200) text += QLatin1Char('-') + QString::number(numbers.last());
  return text;
}

// True means that nothing is missing or duplicated; false makes ReconcileAccounts set editBooks.
bool GetMissingCheques(const QString& account) {
  QList<int> listed;
  QStringList missingFile;
  if (LoadFromFileEx(missingFile, GetMissingChequeNumbersFile(BooksCtl->SelectedYear))) {
    for (const QString& line : missingFile) {
      if (IsCommentLine(line)) continue;
      bool ok = false;
      // Numbers listed in this file are accepted as missing and not reported.
      const int number = Words(line).value(0).toInt(&ok);
      if (ok) listed << number;
    }
  }
  std::sort(listed.begin(), listed.end());

  QList<int> cheques;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    const QString reference = GetFormattedReferenceCode(i);
    // A cheque number is one to four digits, which also keeps the counting loop below to at most
    // 10000 turns.
    if (reference.isEmpty() || reference.size() > 4 ||
        !std::all_of(reference.begin(), reference.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
      continue;
    }
    if (GetFormattedCreditAccountCode(i).left(3) == account.left(3)) cheques << reference.toInt();
  }
  std::sort(cheques.begin(), cheques.end());
  if (cheques.size() < 2) return true;

  const QString sequence = CreateChequeList(cheques);
  QStringList duplicates;
  QList<int> unique;
  for (qsizetype i = 0; i < cheques.size(); ++i) {
    if (i > 0 && cheques[i] == cheques[i - 1]) {
      duplicates << QString::number(cheques[i]);
    } else {
      unique << cheques[i];
    }
  }
  QList<int> missing;
  for (int n = unique.first(); n <= unique.last(); ++n) {
    if (!std::binary_search(unique.begin(), unique.end(), n) &&
        !std::binary_search(listed.begin(), listed.end(), n)) {
      missing << n;
    }
  }
  if (missing.isEmpty() && duplicates.isEmpty()) return true;

  const QString bookFile = GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth);
  QStringList book;
  (void)LoadFromFileEx(book, bookFile);
  // These lines are put in front of the book's own lines, so they stand at the top when the file
  // is opened.
  QStringList head = {kErrorPrefix + QStringLiteral("Cheque Number Sequence ") + sequence};
  if (!missing.isEmpty())
    head << kErrorPrefix + QStringLiteral("Missing Cheque Numbers  ") + CreateMissingChequeList(missing);
  if (!duplicates.isEmpty())
    head << kErrorPrefix + QStringLiteral("Duplicate Cheque Numbers ") +
                duplicates.join(QStringLiteral(", "));
  (void)SaveToFile(head + book, bookFile);
  (void)MessageBox(QStringLiteral("Missing/Duplicate Cheque Numbers"), 0, 4, QStringLiteral("Reconcile"));
  return false;
}

bool ReconcileAccounts(QStringList& fileNames, bool& editBooks) {
  QStringList statements;
  const QString main = GetStatementNameForBankAccount(BooksCtl->SelectedYear, BooksCtl->SelectedMonth);
  if (File_Exists(main)) statements << main;
  QStringList others;
  GetFileNames(GetStatementName(QStringLiteral("????"), BooksCtl->SelectedYear, BooksCtl->SelectedMonth),
               others);
  for (const QString& name : others) statements << BooksCtl->ClientPath + name;

  bool reconciled = true;
  for (const QString& statement : statements) {
    const QString account = GetAccountCodeFromFileName(QFileInfo(statement).fileName());
    if (!ReconcileAccount(account, fileNames, statement)) reconciled = false;
    // Once editBooks is true the cheque check is skipped, so its message box appears at most once
    // per call.
    if (!editBooks && !GetMissingCheques(account)) editBooks = true;
  }
  return reconciled;
}
