#include "bookkeeping/BkINet.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>

#include "bookkeeping/BKAnsi.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

const QString kUnknown = QStringLiteral("???");

// The account in a pair token: its type letter alone for account 01.
QString PairForm(const QString& account) {
  return account.mid(1, 2) == QLatin1String("01") ? account.left(1) : account;
}
// The account in an auto-code rule: "a" for a010, "l" for l010.
QString RuleForm(const QString& account) {
  if (account == QLatin1String("a010") || account == QLatin1String("l010")) return account.left(1);
  return account;
}

// Each word with its first character as it is and the rest in lower case.
QString Capitalised(const QStringList& words) {
  QStringList out;
  for (const QString& word : words) out << word.left(1) + word.mid(1).toLower();
  return out.join(u' ');
}

// A downloaded text with its character entities read: banks write
// "A&amp;W" for A&W in both forms of download. An entity not known is
// kept as written.
QString Decoded(const QString& text) {
  static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);"));
  static const std::map<QString, QString> named = {
      {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")}};
  QString out;
  qsizetype from = 0;
  for (auto it = entity.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += text.mid(from, match.capturedStart() - from);
    from = match.capturedEnd();
    const QString name = match.captured(1);
    QString replacement = match.captured(0);
    if (name.startsWith(u'#')) {
      bool ok = false;
      const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
      const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
      if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        const char32_t c = code;
        replacement = QString::fromUcs4(&c, 1);
      }
    } else if (const auto known = named.find(name.toLower()); known != named.end()) {
      replacement = known->second;
    }
    out += replacement;
  }
  return out + text.mid(from);
}

// Whether the amount's last comma is its decimal mark: one or two digits
// follow it and nothing else does ("-12,50", "1.234,5").
bool HasDecimalComma(const QString& text) {
  const qsizetype comma = text.lastIndexOf(u',');
  const qsizetype decimals = text.size() - comma - 1;
  if (comma < 0 || decimals < 1 || decimals > 2) return false;
  return std::all_of(text.begin() + comma + 1, text.end(),
                     [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

// A downloaded amount. Banks in much of Europe write the decimal mark as a
// comma and group thousands with full stops ("-1.234,50"), as the download
// formats allow; elsewhere commas group thousands ("-1,234.50"). Taking a
// decimal comma for a thousands mark would book a hundred times the amount.
TAmount DownloadAmount(QString text) {
  text = text.trimmed();
  if (HasDecimalComma(text)) {
    const qsizetype comma = text.lastIndexOf(u',');
    text = text.left(comma).remove(u'.') + QLatin1Char('.') + text.mid(comma + 1);
  } else {
    text.remove(u',');
  }
  return ParseDecimalAmount(text);
}

// One tag and its value a line: line breaks inside a tag go, outside one
// they become blanks.
QStringList Normalised(const QStringList& download) {
  QString joined;
  bool inTag = false;
  const QString text = download.join(u'\n');
  for (QChar c : text) {
    if (c == u'<') inTag = true;
    if (c == u'>') inTag = false;
    if (c == u'\n') {
      if (!inTag) joined += u' ';
      continue;
    }
    if (c == u'<') joined += u'\n';
    joined += c;
  }
  static const QRegularExpression blanks(QStringLiteral(" {2,}"));
  QStringList lines;
  for (QString line : joined.split(u'\n')) {
    line.replace(blanks, QStringLiteral(" "));
    if (!line.trimmed().isEmpty()) lines << line;
  }
  return lines;
}

bool IsComment(const QString& line) {
  return IsCommentLine(line);
}

enum TTag : int {
  tgEndList,
  tgFitId,
  tgTransaction,
  tgType,
  tgPosted,
  tgAsOf,
  tgAmount,
  tgCheque,
  tgName,
  tgLedger,
  tgEndLedger,
  tgEndTransaction,
  tgBalance,
  tgMemo,
  tgEndStatement,
  tgEndAccount,
  tgEndOfc,
  tgGeneral,
  tgNone
};
constexpr const char* kTags[] = {"</BANKTRANLIST>", "<FITID>",    "<STMTTRN>",  "<TRNTYPE>", "<DTPOSTED>",
                                 "<DTASOF>",        "<TRNAMT>",   "<CHECKNUM>", "<NAME>",    "<LEDGERBAL>",
                                 "</LEDGERBAL>",    "</STMTTRN>", "<BALAMT>",   "<MEMO>",    "</STMTRS>",
                                 "</ACCTSTMT>",     "</OFC>",     "<GENTRN>"};

// The XML form of the download closes every value ("<NAME>Hydro</NAME>");
// a closing tag carries nothing, and an element the table does not know is
// named by its opening tag.
bool IsClosingTag(const QString& line) {
  return line.startsWith(QLatin1String("</"));
}

struct TOutstanding {
  TAmount amount = 0;
  QString number;
  bool cleared = false;
};

}  // namespace

QString Money05Description(const QString& text) {
  QStringList words = text.split(u' ', Qt::SkipEmptyParts);
  words.removeAll(QStringLiteral("CD"));
  return Capitalised(words);
}

void ProcessInternetDescriptions(QString& pair, QString& description, const QString& account) {
  if (description.contains(QLatin1String("Cheque"), Qt::CaseInsensitive) ||
      description.contains(QLatin1String("Chq#"), Qt::CaseInsensitive)) {
    return;
  }
  for (const QString& rule : BooksCtl->AutoCodes) {
    if (IsComment(rule)) continue;
    const QString text = Token(rule, 2);
    if (text.isEmpty() || !description.contains(text, Qt::CaseInsensitive)) continue;
    const QString codes = Token(rule, 1);
    if (codes.isEmpty()) continue;
    pair = QString(codes).replace(u'~', RuleForm(account));
    if (const QString replacement = Token(rule, 3); !replacement.isEmpty()) description = replacement;
    return;
  }
  BooksCtl->AutoCodes << pair + QStringLiteral(" \"") + description + QStringLiteral("\" \"") + description +
                             QStringLiteral("\" ***FIX***");
}

void DeleteInternetData(QStringList& lines, const QString& key) {
  DeleteMarkedBlocks(lines, QStringLiteral("* InternetStart ") + key, QStringLiteral("* InternetEnd ") + key);
}

namespace {

// The first line from `from` on that contains `marker`, or -1.
qsizetype FindMarker(const QStringList& lines, const QString& marker, qsizetype from = 0) {
  for (qsizetype i = from; i < lines.size(); ++i) {
    if (lines[i].contains(marker)) return i;
  }
  return -1;
}

}  // namespace

QStringList MarkedBlock(const QStringList& lines, const QString& start, const QString& end) {
  const qsizetype first = FindMarker(lines, start);
  const qsizetype last = first < 0 ? -1 : FindMarker(lines, end, first);
  return last < 0 ? QStringList() : lines.mid(first + 1, last - first - 1);
}

void DeleteMarkedBlocks(QStringList& lines, const QString& start, const QString& end) {
  for (;;) {
    const qsizetype first = FindMarker(lines, start);
    const qsizetype last = FindMarker(lines, end);
    if (first < 0 || last < first) return;
    lines.remove(first, last - first + 1);
  }
}

namespace {

// A line-form date: "06/03/2009" as written by most banks, and the forms
// without leading zeros or with a two-digit year after an apostrophe
// ("6/ 3'09") that some write; month, day and two-digit year come back
// with two digits each.
void LineFormDate(const QString& text, QString& month, QString& day, QString& year) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*(\\d{1,2})/\\s*(\\d{1,2})['/-]\\s*(\\d{2}|\\d{4})\\s*$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) {
    month = text.mid(0, 2);
    day = text.mid(3, 2);
    year = text.mid(8, 2);
    return;
  }
  month = match.captured(1).rightJustified(2, u'0');
  day = match.captured(2).rightJustified(2, u'0');
  year = match.captured(3).right(2);
}

// The pair with debit and credit exchanged, for money that came in under
// a pair written for money going out. Full codes keep the two apart
// whatever shorthand the pair used ("a02a" gives "a010a020"); a pair the
// shorthand does not know has its first four characters moved behind.
QString Reversed(const QString& pair) {
  QString debit, credit;
  if (FormatAccountCodes(pair, debit, credit) == beUnknownAccountFormat || debit.isEmpty() ||
      credit.isEmpty()) {
    return pair.mid(4) + pair.left(4);
  }
  return credit + debit;
}

// The pair put the way the money went: the account debited when money
// came in, credited when it went out, whichever way round the auto-code
// rule was written ("e410~" for the bill, "~r01" for the pay cheque); a
// refund under a payment's rule is thus booked as money coming back.
// Nothing when the pair does not name the account.
std::optional<QString> Oriented(const QString& pair, const QString& account, bool moneyIn) {
  QString debit, credit;
  if (FormatAccountCodes(pair, debit, credit) != beNone || debit.isEmpty() || credit.isEmpty() ||
      debit == credit) {
    return std::nullopt;
  }
  if ((moneyIn && debit == account) || (!moneyIn && credit == account)) return pair;
  if ((moneyIn && credit == account) || (!moneyIn && debit == account)) return credit + debit;
  return std::nullopt;
}

// A cheque number as the bank and the books write it: up to four digits,
// not all zeros.
bool IsChequeNumber(const QString& text) {
  return !text.isEmpty() && text.size() <= 4 &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
         text.count(u'0') != text.size();
}

// "0124" and "124" are the same cheque.
bool SameChequeNumber(const QString& a, const QString& b) {
  bool okA = false, okB = false;
  const int numberA = a.toInt(&okA);
  const int numberB = b.toInt(&okB);
  return okA && okB && numberA == numberB;
}

// The cheques the month's own book lines write on the account. A cheque
// that clears in the month it was written is in no statement's list of
// outstanding cheques yet, and must not be booked a second time.
std::vector<TOutstanding> ChequesWrittenIn(const QStringList& book, const QString& account) {
  std::vector<TOutstanding> cheques;
  for (const QString& line : book) {
    if (IsComment(line)) continue;
    QStringList words = RemoveSpaces(line).split(u' ', Qt::SkipEmptyParts);
    const auto isDate = [](const QString& word) {
      return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit() || c == u'-'; });
    };
    if (!words.isEmpty() && isDate(words.first())) words.removeFirst();
    if (words.size() < 3 || !IsChequeNumber(words[2])) continue;
    QString debit, credit;
    if (FormatAccountCodes(words[0], debit, credit) != beNone || credit != account || debit == credit)
      continue;
    // The amount may carry the GST it contains ("113.00/13.00").
    const TAmount amount = StrToAmountAddCents(words[1].section(u'/', 0, 0));
    if (amount != kInvalidAmount && amount > 0) cheques.push_back({amount, words[2]});
  }
  return cheques;
}

}  // namespace

bool ProcessOnlineMoney05Format(const QStringList& download, QStringList& book, const QString& account,
                                bool& complete) {
  complete = true;
  if (download.isEmpty() || !download.first().startsWith(u'!')) return false;
  const QString basePair = QStringLiteral("l290") + account;
  QString pair = basePair, amount, payee, date;
  TAmount batch = 0;
  QString previousDay, previousMonth, previousYear;
  for (const QString& line : download) {
    if (line.isEmpty()) continue;
    const QString rest = line.mid(1);
    switch (line[0].unicode()) {
      case u'D': {
        QString month, day, year;
        LineFormDate(rest, month, day, year);
        if (year != previousYear) {
          date = year + month + day;
        } else if (month != previousMonth) {
          date = month + day;
        } else if (day != previousDay) {
          date = day;
        } else {
          date.clear();
        }
        previousDay = day;
        previousMonth = month;
        previousYear = year;
        break;
      }
      case u'P':
        payee = Money05Description(Decoded(rest.trimmed()));
        ProcessInternetDescriptions(pair, payee, account);
        break;
      case u'T':
        amount = rest.trimmed();
        break;
      case u'^': {
        const TAmount value = DownloadAmount(amount);
        // An amount the batch cannot hold is one the books could not add up.
        TAmount newBatch = batch;
        if (value == kInvalidAmount || !AddToTotal(newBatch, value < 0 ? -value : value)) {
          SignalContinue(QStringLiteral("Invalid Amount ") + amount + QStringLiteral(" <") + payee +
                         QLatin1Char('>'));
          complete = false;
        } else {
          batch = newBatch;
          if (const std::optional<QString> oriented = Oriented(pair, account, value > 0)) {
            pair = *oriented;
          } else if (value > 0) {
            pair = Reversed(pair);
          }
          book << (date + QLatin1Char(' ') + pair + QLatin1Char(' ') +
                   AmountToPrint(value < 0 ? -value : value) + QStringLiteral(" *** ") + payee)
                      .trimmed();
        }
        amount.clear();
        payee.clear();
        pair = basePair;
        break;
      }
      default:
        break;
    }
  }
  // The block's own batch line, as the tagged form has, so that the end
  // marker's zero batch balances.
  book << QStringLiteral("aa ") + AmountToPrint(batch) + QStringLiteral(" Ckp 1/1");
  return true;
}

TDownloadResult ProcessOnlineBankStatement(QStringList& download, QStringList& book, QStringList& statement,
                                           const QString& datePrefix, const QString& account) {
  (void)LoadFromFileEx(BooksCtl->AutoCodes, GetAutoAccountCodesControlFilename());
  bool complete = true;
  if (ProcessOnlineMoney05Format(download, book, account, complete)) {
    (void)SaveToFile(BooksCtl->AutoCodes, GetAutoAccountCodesControlFilename());
    return complete ? TDownloadResult::Taken : TDownloadResult::Incomplete;
  }
  // A file with no tag of the table (a spreadsheet export, a saved web
  // page, an empty file) is no download: the books and statement are left
  // alone rather than given an empty block.
  QStringList normalised = Normalised(download);
  const bool anyTag = std::any_of(normalised.cbegin(), normalised.cend(), [](const QString& line) {
    return std::any_of(std::begin(kTags), std::end(kTags),
                       [&line](const char* tag) { return line.trimmed().startsWith(QLatin1String(tag)); });
  });
  if (!anyTag) return TDownloadResult::NotADownload;
  const QString form = PairForm(account);
  const QString depositPair = form + QStringLiteral("l290");
  const QString withdrawalPair = QStringLiteral("l290") + form;
  const QString interestPair = form + QStringLiteral("r22");
  const QString cashPair = QStringLiteral("a09") + form;

  // The balance the statement ends with, before this import's lines.
  TAmount balance = 0;
  for (qsizetype i = statement.size() - 1; i >= 0; --i) {
    if (IsComment(statement[i])) continue;
    const QStringList words = statement[i].split(u' ', Qt::SkipEmptyParts);
    const qsizetype equals = words.indexOf(QStringLiteral("="));
    const TAmount stated = equals >= 0 ? DownloadAmount(words.value(equals + 1)) : kInvalidAmount;
    if (stated == kInvalidAmount) continue;
    balance = stated;
    for (qsizetype j = i + 1; j < statement.size(); ++j) {
      if (IsComment(statement[j])) continue;
      for (const QString& word : statement[j].split(u' ', Qt::SkipEmptyParts)) {
        const TAmount amount = DownloadAmount(word);
        // An amount the balance cannot take is no amount of this statement.
        if (amount != kInvalidAmount) (void)AddToTotal(balance, -amount);
      }
    }
    break;
  }
  std::vector<TOutstanding> outstanding;
  for (const QString& line : statement) {
    if (IsComment(line)) continue;
    if (Token(line, 1) == QLatin1String("=")) break;
    outstanding.push_back({DownloadAmount(Token(line, 1)), Token(line, 2)});
  }
  for (TOutstanding& cheque : ChequesWrittenIn(book, account)) outstanding.push_back(std::move(cheque));

  download = normalised;
  QString date = kUnknown, pair = kUnknown, amount = kUnknown, type = kUnknown, name = kUnknown, signPair,
          ledger;
  bool skip = false, inTransaction = false;
  TAmount batch = 0;
  QStringList additions, cleared, entries;
  std::map<QString, QString> unknownTags;
  for (qsizetype index = 0; index < download.size(); ++index) {
    QString line = download[index].trimmed();
    line.remove(u'$');
    int tag = tgNone;
    for (int t = 0; t < tgNone; ++t) {
      if (line.startsWith(QLatin1String(kTags[t]))) {
        tag = t;
        break;
      }
    }
    const QString value =
        tag == tgNone ? QString() : line.mid(static_cast<qsizetype>(strlen(kTags[tag]))).trimmed();
    if (tag == tgEndLedger) break;
    switch (tag) {
      case tgTransaction:
        inTransaction = true;
        break;
      case tgType:
        type = value;
        break;
      case tgPosted:
      case tgAsOf:
        date = value.mid(2, 6);
        skip = !datePrefix.isEmpty() && !date.startsWith(datePrefix);
        break;
      case tgAmount:
        amount = value;
        signPair = depositPair;
        if (amount.startsWith(u'-')) {
          amount = amount.mid(1);
          signPair = withdrawalPair;
        }
        pair = signPair;
        break;
      case tgCheque:
        type = value;
        while (type.size() > 3 && type.startsWith(u'0')) type.remove(0, 1);
        break;
      case tgName:
        name = Capitalised(Decoded(value).split(u' ', Qt::SkipEmptyParts));
        ProcessInternetDescriptions(pair, name, account);
        break;
      case tgMemo:
        if (type == QLatin1String("CREDIT") || type == QLatin1String("CHECK") ||
            type == QLatin1String("DEBIT")) {
          type = Decoded(value).section(u' ', 0, 0);
        }
        break;
      case tgBalance:
        if (ledger.isEmpty()) ledger = value;
        break;
      case tgEndTransaction: {
        const auto reset = [&]() { date = pair = amount = type = name = kUnknown; };
        if (skip) {
          skip = false;
          reset();
          break;
        }
        const QString reference = type;
        if (name == kUnknown) {
          if (reference.contains(QLatin1String("INT"), Qt::CaseInsensitive)) {
            name = QStringLiteral("Interest");
            pair = interestPair;
          } else if (reference == QLatin1String("ATM")) {
            if (signPair == depositPair) {
              name = QStringLiteral("Deposit");
            } else {
              name = QStringLiteral("Cash Withdrawal");
              pair = cashPair;
            }
          }
        }
        const TAmount value = DownloadAmount(amount);
        if (amount == kUnknown || value == kInvalidAmount || value == 0) {
          // A zero amount moves no money; a missing or unreadable one is
          // a transaction the books would lose.
          if (amount == kUnknown || value == kInvalidAmount) {
            SignalContinue((amount == kUnknown
                                ? QStringLiteral("Missing Amount <") + date + QLatin1Char(' ')
                                : QStringLiteral("Invalid Amount ") + amount + QStringLiteral(" <")) +
                           name + QLatin1Char('>'));
            complete = false;
          }
          reset();
          break;
        }
        const bool moneyIn = signPair == depositPair || pair == interestPair;
        if (pair != interestPair) {
          if (const std::optional<QString> oriented = Oriented(pair, account, moneyIn)) pair = *oriented;
        }
        auto match = outstanding.end();
        bool matchedOnAmount = false;
        if (IsChequeNumber(reference)) {
          match = std::find_if(outstanding.begin(), outstanding.end(), [&](const TOutstanding& o) {
            return !o.cleared && o.amount == value && SameChequeNumber(o.number, reference);
          });
          if (match == outstanding.end() && name.contains(QLatin1String("CHEQUE"), Qt::CaseInsensitive)) {
            match = std::find_if(outstanding.begin(), outstanding.end(),
                                 [&](const TOutstanding& o) { return !o.cleared && o.amount == value; });
            matchedOnAmount = match != outstanding.end();
          }
        }
        const bool isCleared = match != outstanding.end();
        // An amount the running balance or the batch cannot hold is one the
        // books could not add up: it is left out like an unreadable one.
        TAmount newBalance = balance;
        TAmount newBatch = batch;
        if (!AddToTotal(newBalance, moneyIn ? value : -value) ||
            (!isCleared && !AddToTotal(newBatch, value))) {
          SignalContinue(QStringLiteral("Invalid Amount ") + amount + QStringLiteral(" <") + name +
                         QLatin1Char('>'));
          complete = false;
          reset();
          break;
        }
        balance = newBalance;
        batch = newBatch;
        const QString printed = AmountToPrint(value);
        additions << (moneyIn ? QLatin1Char('-') + printed : printed);
        if (matchedOnAmount) name += QStringLiteral(" *** Check - Matched on amount only ***");
        const QString entry = date + QLatin1Char(' ') + pair + QLatin1Char(' ') + printed + QLatin1Char(' ') +
                              reference + QLatin1Char(' ') + name;
        if (isCleared) {
          match->cleared = true;
          cleared << QStringLiteral("* ") + entry;
        } else {
          entries << entry;
        }
        reset();
        break;
      }
      case tgNone:
        if (inTransaction && !IsClosingTag(line)) {
          const QString unknown = line.left(line.indexOf(u'>') + 1);
          if (!unknownTags.count(unknown)) {
            unknownTags[unknown] = unknown + QStringLiteral(" at line: ") + QString::number(index) +
                                   QStringLiteral(" <") + line + QLatin1Char('>');
          }
        }
        break;
      default:
        break;
    }
  }
  for (const auto& [tag, text] : unknownTags) SignalContinue(QStringLiteral("Invalid Code ") + text);

  additions << QStringLiteral("= ") + AmountToPrint(balance)
            << QStringLiteral("* Closing Balance from Bank Statement (Enter Manually)")
            << QStringLiteral("= ") +
                   (ledger.isEmpty() ? QStringLiteral("0.00") : AmountToPrint(DownloadAmount(ledger)));
  for (qsizetype i = entries.size() - 1; i > 0; --i) {
    if (entries[i].left(4) == entries[i - 1].left(4)) entries[i] = entries[i].mid(4);
  }
  for (QString& entry : entries) {
    entry.remove(QStringLiteral("CREDIT "));
    entry.remove(QStringLiteral("DEBIT "));
  }
  entries << QStringLiteral("aa ") + AmountToPrint(batch) + QStringLiteral(" Ckp 1/1");
  if (!cleared.isEmpty()) {
    const QString stars(35, u'*');
    book << stars << QStringLiteral("*") << QStringLiteral("* Outstanding Cheques That Cleared.")
         << QStringLiteral("*") << cleared << stars;
  }
  book << entries;
  statement << additions;
  (void)SaveToFile(BooksCtl->AutoCodes, GetAutoAccountCodesControlFilename());
  return complete ? TDownloadResult::Taken : TDownloadResult::Incomplete;
}

bool ProcessInternetEntries(const QString& account) {
  const QString year = BooksCtl->SelectedYear;
  const QString month = BooksCtl->SelectedMonth;
  const QString downloadFile = GetInternetName(account, year, month);
  if (!File_Exists(downloadFile)) return false;
  const QString bookFile = GetBookName(year, month);
  const QString statementFile = GetStatementName(account, year, month);
  QStringList book, download, statement;
  (void)LoadFromFileEx(book, bookFile);
  (void)LoadFromFileEx(download, downloadFile);
  (void)LoadFromFileEx(statement, statementFile);

  const QString key = year + QLatin1Char(' ') + month + QLatin1Char(' ') + account;
  DeleteInternetData(book, key);
  DeleteInternetData(statement, key);
  const QString yearMonth = YearMonthDigits(year, month);
  // Dated with the month's first day: in a book that is still empty an
  // undated first line would fall on the earliest date the books know.
  book << yearMonth + QStringLiteral("01 aa  0 * InternetStart ") + key;
  statement << QStringLiteral("* InternetStart ") + key;
  const QString datePrefix = account.startsWith(u'l') ? QString() : yearMonth;
  const TDownloadResult result = ProcessOnlineBankStatement(download, book, statement, datePrefix, account);
  const QString shownName = QFileInfo(downloadFile).fileName();
  if (result == TDownloadResult::NotADownload) {
    SignalContinue(QStringLiteral("Not a bank download: ") + shownName +
                   QStringLiteral(" holds neither statement tags nor lines beginning with \"!\"; it is kept "
                                  "and the books are unchanged."));
    return false;
  }
  book << QStringLiteral("aa  0 * InternetEnd ") + key;
  statement << QStringLiteral("* InternetEnd ") + key;
  if (account == QLatin1String("a010")) {
    // The line form brings no balances: a statement file holding only this
    // import's markers would have the month's check reconcile the bank
    // against nothing.
    const bool anyStatementLine = std::any_of(statement.cbegin(), statement.cend(),
                                              [](const QString& line) { return !IsInternetHeader(line); });
    if (anyStatementLine) (void)SaveToFile(statement, statementFile);
    (void)SaveToFile(download, downloadFile);
  }
  (void)SaveToFile(book, bookFile);
  if (result == TDownloadResult::Incomplete) {
    SignalContinue(
        shownName +
        QStringLiteral(": the transactions reported could not be read and were left out of the books; "
                       "the download is kept so that they can be corrected and formatted again."));
    return false;
  }
  return true;
}
