/*
 * Turns the shorthand lines of a book file into sorted entries of date, debit, credit, amount,
 * reference and description. ExtractBooks passes each line that is not a comment to one
 * TBookCheck, which carries the running date, batch total and split totals from line to line and
 * collects the errors. Errors are written into the book lines and empty the entries; otherwise the
 * account codes are gathered and, in check mode, the accounts are reconciled. The GetFormatted
 * functions then read the fields back by entry index. All of it works on the shared BooksCtl,
 * which ExtractBooks needs to exist.
 */
#include "bookkeeping/Bkxtrct.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "bookkeeping/BKReconl.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"

namespace {

// Ten characters long, which DeleteErrorCodes relies on. The leading "*" also makes such a line a
// comment line to IsCommentLine.
const QString kErrorPrefix = QStringLiteral("*** Error ");
constexpr int kMaxChequeNumber = 9999;

// One error of a run: its lines and the book line they follow (-1: before
// the first).
struct TErrorRec {
  QStringList lines;
  TBookError kind = beNone;
  int after = -1;
};

// Position letters A..H stand for the shorthand's characters 1..8; every
// other character is taken as it stands.
struct TShorthand {
  const char* shape;
  const char* debit;
  const char* credit;
};
// In a shape "a" is an account letter and "9" a digit. "ae123" has shape "aa999" and gives a010
// and e123; "a1e" has shape "a9a" and gives a011 and e010. The shapes differ from each other and
// are matched whole, so their order does not matter.
constexpr std::array<TShorthand, 15> kShorthands = {{
    {"aa999", "A010", "BCDE"},
    {"a99a", "ABC0", "D010"},
    {"aa", "A010", "B010"},
    {"aa99", "A010", "BCD0"},
    {"a99a99", "ABC0", "DEF0"},
    {"a999a", "ABCD", "E010"},
    {"a99a999", "ABC0", "DEFG"},
    {"a999a99", "ABCD", "EFG0"},
    {"a999a999", "ABCD", "EFGH"},
    {"a9a", "A01B", "C010"},
    {"a9a9", "A01B", "C01D"},
    {"a9a99", "A01B", "CDE1"},
    {"a9a999", "A01B", "CDEF"},
    {"a99a9", "ABC0", "D01E"},
    {"a999a9", "ABCD", "E01F"},
}};

// The input must have matched the recipe's shape: no recipe uses a letter beyond the length of its
// shape, which keeps the index in range.
QString BuildCode(const char* recipe, const QString& input) {
  QString code;
  for (const char* c = recipe; *c != '\0'; ++c) {
    code += *c >= 'A' && *c <= 'H' ? input[*c - 'A'] : QChar(QLatin1Char(*c));
  }
  return code;
}

// Yields one character per input character. A character that is neither a digit nor an account
// letter stays as it is, so that the token matches no shorthand.
QString Shape(const QString& token) {
  QString shape;
  for (QChar c : token) {
    if (c >= u'0' && c <= u'9') {
      shape += u'9';
    } else if (QStringLiteral("aelrdc").contains(c)) {
      shape += u'a';
    } else {
      shape += c;
    }
  }
  return shape;
}

bool IsSplitCode(const QString& code) {
  return code.startsWith(u'c') || code.startsWith(u'd');
}

// Padded with zeros so that sorting as text follows the line order: 00009 comes before 00010.
QString Position5(int i) {
  return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Also accepts "-", so a token such as "3-5" is reported as an invalid date instead of being read
// as account codes.
bool IsDateToken(const QString& token) {
  return !token.isEmpty() &&
         std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit() || c == u'-'; });
}

// Six digits, month 1 to 12, day 1 to 31 (not checked against the month).
bool IsBookDate(const QString& date) {
  if (date.size() != 6 ||
      !std::all_of(date.begin(), date.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    return false;
  }
  const int month = date.mid(2, 2).toInt();
  const int day = date.mid(4, 2).toInt();
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

QString FormatChequeNumber(int number) {
  return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// The entry's n-th field (quoted description as one field).
QString Field(int i, int n) {
  return BooksCtl ? Token(BooksCtl->Entries.value(i), n) : QString();
}

// The state of one run over a book file.
class TBookCheck {
 public:
  TBookCheck(bool checkMode, bool extractMode, QStringList vendors)
      : checkMode_(checkMode), extractMode_(extractMode), vendors_(std::move(vendors)) {}

  // A comment line closes a group of split entries.
  void Comment(int position) {
    // The error goes after the line before, so it stands above the comment line that closed the
    // group.
    if (credits_ != debits_) LogSplit(position - 1);
    credits_ = debits_ = 0;
  }

  // Formats book line `position`; `gstTexts` receives its GST companions.
  QString Entry(const QString& rawLine, int position, QStringList& gstTexts);

  // Split entries still open at the end of the file.
  void Finish(int lastLine) {
    if (credits_ != debits_) LogSplit(lastLine - 1);
  }

  const std::vector<TErrorRec>& Errors() const { return errors_; }

 private:
  // Also raises BooksCtl->ErrorCount, which stops ExtractBooks from assigning further cheque
  // numbers.
  void Log(TBookError kind, const QString& detail, int after, const QStringList& more = {}) {
    TErrorRec error;
    error.kind = kind;
    error.after = after;
    error.lines << (kErrorPrefix + BookErrorText(kind) + QLatin1Char(' ') + detail).trimmed();
    for (const QString& line : more) error.lines << kErrorPrefix + line;
    errors_.push_back(error);
    ++BooksCtl->ErrorCount;
  }
  void LogSplit(int after) {
    Log(beSplitNotBalanced, QString(), after,
        {QStringLiteral(" Credits: ") + AmountToPrint(credits_) + QStringLiteral(" Debits: ") +
         AmountToPrint(debits_) + QStringLiteral(" Difference: ") + PrintedDifference(credits_, debits_)});
  }

  bool checkMode_;
  bool extractMode_;
  QStringList vendors_;
  std::vector<TErrorRec> errors_;
  // A full date to start from, so that a short date token on the first entry can be completed.
  QString runningDate_ = QStringLiteral("790101");
  // Set by the first entry carrying a GST amount; from then on entries on GST accounts without one
  // are reported.
  bool gstUsed_ = false;
  // batch_ sums the entries since the last batch line; credits_ and debits_ sum the open split
  // group.
  TAmount batch_ = 0, credits_ = 0, debits_ = 0;
};

// Takes the words off the front in a fixed order: date, accounts, amount, reference, and the rest
// as description. An empty result stands for a line without an entry, and an error part way
// returns what has been built so far. Totals already added to stay changed in that case.
QString TBookCheck::Entry(const QString& rawLine, int position, QStringList& gstTexts) {
  QStringList words = RemoveSpaces(rawLine).split(u' ', Qt::SkipEmptyParts);
  const auto take = [&words]() { return words.isEmpty() ? QString() : words.takeFirst(); };

  // Date: a token of digits and "-" replaces the right-hand end of the
  // running date.
  const QString previousDate = runningDate_;
  QString date = runningDate_;
  if (!words.isEmpty() && IsDateToken(words.first())) {
    const QString token = take();
    // With running date 790101, the token "15" gives 790115 and "0215" gives 790215. A token of
    // more than six characters replaces everything and fails the check below.
    date = runningDate_.left(std::max<qsizetype>(runningDate_.size() - token.size(), 0)) + token;
    if (!IsBookDate(date)) {
      // With the running date gone, following lines are reported too until one gives all six
      // digits.
      runningDate_.clear();
      Log(beInvalidDate, token, position);
      return QString();
    }
  } else if (!IsBookDate(date)) {
    Log(beInvalidDate, date, position);
    return QString();
  }
  runningDate_ = date;
  // Six characters of date, "^" and five of line position. ExtractBooks sorts by this head and
  // then cuts out the last six characters.
  const QString head = YearToInternal(date) + u'^' + Position5(position);
  QString entry = head;

  const QString accounts = take();
  QString debit, credit;
  const TBookError accountError = FormatAccountCodes(accounts, debit, credit);
  if (accountError != beNone) {
    // Outside check mode the error is not logged. The entry is left with its head alone, which
    // HasEntryWithoutAccounts looks for.
    if (checkMode_) Log(accountError, accounts, position);
    return entry;
  }
  entry += QLatin1Char(' ') + debit + QLatin1Char(' ') + credit;

  const QString amountToken = take();
  QString amountText = amountToken;
  TAmount gst = 0;
  if (const qsizetype slash = amountToken.indexOf(u'/'); slash >= 0) {
    amountText = amountToken.left(slash);
    gst = StrToAmountAddCents(amountToken.mid(slash + 1));
    if (gst == kInvalidAmount) {
      Log(beInvalidGstAmount, amountToken.mid(slash + 1), position);
      // Set to zero so that the amount before the slash is still checked and the line goes on.
      gst = 0;
    }
  } else if (gstUsed_ && (IsGSTAccountCode(debit) || IsGSTAccountCode(credit))) {
    Log(beMissingGst, amountToken, position);
  }
  const TAmount amount = StrToAmountAddCents(amountText);
  // An invalid GST amount was set to zero above, so a GST below zero here is a negative one that
  // was typed.
  if (amount == kInvalidAmount || gst < 0) {
    Log(beInvalidAmount, amountToken, position);
    return entry;
  }
  entry += QLatin1Char(' ') + AmountToStr(amount);

  // A line crediting and debiting the bank states the batch's total.
  const bool batchLine = debit == QLatin1String("a010") && credit == QLatin1String("a010");
  if (!batchLine) {
    if (!AddToTotal(batch_, amount)) {
      Log(beInvalidAmount, amountToken, position);
      return entry;
    }
  } else if (amount == batch_) {
    // Entries of 10 and 5 followed by a batch line of 15 balance, and the next batch starts from
    // zero.
    batch_ = 0;
  } else {
    Log(beBatchNotBalanced, QString(), position,
        {QStringLiteral("Correct Batch Balance: ") + AmountToPrint(batch_),
         QStringLiteral("Incorrect Balance:     ") + AmountToPrint(amount),
         QStringLiteral("Difference:            ") + PrintedDifference(batch_, amount)});
    // Reset here as well, so that one wrong total does not upset the following batches.
    batch_ = 0;
    return entry;
  }

  // Split entries: parts through c010 and d010 must balance before any
  // other entry.
  const bool splitPart =
      debit != credit ? debit == QLatin1String("c010") || credit == QLatin1String("d010") : batchLine;
  if (splitPart) {
    TAmount& total = debit == QLatin1String("c010") ? credits_ : debits_;
    const bool counts = debit == QLatin1String("c010") || credit == QLatin1String("d010");
    if (counts && !AddToTotal(total, amount)) {
      Log(beInvalidAmount, amountToken, position);
      return entry;
    }
    // Equal totals close the group, and an ordinary entry may follow.
    if (credits_ == debits_) credits_ = debits_ = 0;
  } else if (credits_ != debits_) {
    LogSplit(position);
    // Cleared after reporting, so that the same imbalance is not reported again on the next entry.
    credits_ = debits_ = 0;
    return entry;
  }

  // Reference, description and payee.
  QString reference;
  // A longer first word belongs to the description. The "***" fills the reference's place, so that
  // the description stays field 6.
  if (!words.isEmpty()) reference = words.first().size() <= 4 ? take() : QStringLiteral("***");
  QString description = words.join(u' ');
  if (description.endsWith(u'*')) description.chop(1);
  // The double quote delimits the description field, so one inside the text is replaced by an
  // apostrophe.
  description.replace(u'"', QChar(0x2019));
  description = description.trimmed();
  if (!reference.isEmpty()) entry += QLatin1Char(' ') + reference;
  if (!description.isEmpty()) entry += QStringLiteral(" \"") + description + u'"';
  const qsizetype slashes = description.indexOf(QLatin1String("//"));
  // Skips the two slashes and one more character: "Rent // #12" gives "#12". A payee starting with
  // "#" must equal a line of the vendor file.
  const QString payee = slashes >= 0 ? description.mid(slashes + 3).trimmed() : QString();
  if (payee.startsWith(u'#') && !vendors_.contains(payee)) {
    Log(beVendorNotFound, payee, position);
    return entry;
  }

  if (gst > 0) {
    gstUsed_ = true;
    // Builds a companion entry with the same head, so that it sorts next to its main entry.
    const auto gstText = [&](const QString& from, const QString& to) {
      QString text =
          head + QLatin1Char(' ') + from + QLatin1Char(' ') + to + QLatin1Char(' ') + AmountToStr(gst);
      if (!reference.isEmpty()) text += QLatin1Char(' ') + reference;
      if (!description.isEmpty()) text += QStringLiteral(" \"GST ") + description + u'"';
      return text;
    };
    // For a debited GST account the companion debits the l91 account and credits the GST back out
    // of the debited one. For a credited account the sides are reversed.
    if (IsGSTAccountCode(debit)) gstTexts << gstText(QStringLiteral("l91") + GetDivisionCode(debit), debit);
    if (IsGSTAccountCode(credit))
      gstTexts << gstText(credit, QStringLiteral("l91") + GetDivisionCode(credit));
  }
  // The same code on both sides, as on a batch line, has served its checks and leaves no entry.
  if (debit == credit) {
    gstTexts.clear();
    entry.clear();
  }
  if (!IsToDateReferenceCode(reference) && !extractMode_ && !IsCurrentYear(YearToInternal(date))) {
    Log(beOutsideCurrentYear, date, position);
    // Puts the earlier date back, so that a wrong date does not carry over to the following lines.
    runningDate_ = previousDate;
  }
  return entry;
}

// Puts a cheque number in place of "##" and the characters the reference
// has beyond it.
QString FillChequeNumber(const QString& text, int referenceSize, const QString& number) {
  const qsizetype at = text.indexOf(QLatin1String("##"));
  if (at < 0) return text;
  return text.left(at) + number + text.mid(at + std::max(referenceSize, 2));
}

QString ReferenceOf(const QString& entry) {
  return Token(entry, 5);
}

}  // namespace

QString BookErrorText(TBookError kind) {
  switch (kind) {
    case beInvalidDate:
      return QStringLiteral("Invalid Date Format");
    case beUnknownAccountFormat:
      return QStringLiteral("Unknown Account Format ");
    case beInvalidAccountCode:
      return QStringLiteral("Invalid Account Code");
    case beInvalidDivision:
      return QStringLiteral("Invalid Division Number");
    case beInvalidAmount:
      return QStringLiteral("Invalid Amount");
    case beMissingGst:
      return QStringLiteral("Missing GST Expense Entry");
    case beBatchNotBalanced:
      return QStringLiteral("Previous Batch not Balanced");
    case beSplitNotBalanced:
      return QStringLiteral("Previous Credits/Debits not Balanced");
    case beOutsideCurrentYear:
      return QStringLiteral("Date Outside of Current Year");
    case beVendorNotFound:
      return QStringLiteral("Vendor not found");
    case beInvalidGstAmount:
      return QStringLiteral("Invalid GST amount");
    case beNone:
      break;
  }
  return QString();
}

// Returns whether a line was removed, so that ExtractBooks rewrites the file just when it changed.
bool DeleteErrorCodes(QStringList& lines) {
  return lines.removeIf([](const QString& line) { return line.left(10) == kErrorPrefix; }) > 0;
}

bool IsCommentLine(const QString& line) {
  const QString text = RemoveSpaces(line);
  return text.isEmpty() || text.startsWith(u'*');
}

// Lowercases the token and takes "i" for "r", then expands it by its shape. debit and credit are
// left untouched if no shape matches. Two split codes, such as "cd", are accepted without the
// account and division checks.
TBookError FormatAccountCodes(const QString& token, QString& debit, QString& credit) {
  const QString input = token.toLower().replace(u'i', u'r');
  const QString shape = Shape(input);
  const auto found = std::find_if(kShorthands.begin(), kShorthands.end(),
                                  [&shape](const TShorthand& s) { return shape == QLatin1String(s.shape); });
  if (found == kShorthands.end()) return beUnknownAccountFormat;
  debit = BuildCode(found->debit, input);
  credit = BuildCode(found->credit, input);
  if (IsSplitCode(debit) && IsSplitCode(credit)) return beNone;
  // A d code belongs on the credit side: "de100" first gives d010 and e100, then debit e100 and
  // credit d010.
  if (debit.startsWith(u'd')) std::swap(debit, credit);
  if (!BooksCtl->IsValidAccountCode(debit) || !BooksCtl->IsValidAccountCode(credit))
    return beInvalidAccountCode;
  if (!BooksCtl->IsValidDivision(debit) || !BooksCtl->IsValidDivision(credit)) return beInvalidDivision;
  return beNone;
}

// Takes in codes starting with e or r, and asset codes above a140, a140 itself not included. The
// codes compare as text, which works because they have equal length.
bool IsGSTAccountCode(const QString& code) {
  return code.startsWith(u'e') || code.startsWith(u'r') ||
         (code.startsWith(u'a') && code > QLatin1String("a140"));
}

// Sorts the codes with c and d first and e last by swapping the first letter for "+", "-" or "z"
// during the sort. For example a010, c010, d010, e100 comes out as c010, d010, a010, e100.
void GetUniqueAccountCodes() {
  static const QString from = QStringLiteral("cde");
  static const QString to = QStringLiteral("+-z");
  const auto swapType = [](QString code, const QString& a, const QString& b) {
    const qsizetype at = code.isEmpty() ? -1 : a.indexOf(code[0]);
    if (at >= 0) code[0] = b[at];
    return code;
  };
  QStringList codes = {QStringLiteral("c010"), QStringLiteral("d010")};
  for (qsizetype i = 0; i < BooksCtl->Entries.size(); ++i) {
    for (const int n : {2, 3}) {
      const QString code = Field(static_cast<int>(i), n);
      if (!code.isEmpty() && !codes.contains(code)) codes << code;
    }
  }
  for (QString& code : codes) code = swapType(code, from, to);
  codes.sort();
  for (QString& code : codes) code = swapType(code, to, from);
  BooksCtl->AccountCodesUsed = codes;
}

bool ExtractBooks(QStringList& fileNames, bool checkMode, bool extractMode, bool& editBooks) {
  BooksCtl->Entries.clear();
  BooksCtl->AccountCodesUsed.clear();
  fileNames.clear();
  editBooks = false;
  const QString bookFile = GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth);
  QStringList& lines = BooksCtl->BookLines;
  if (!LoadFromFileEx(lines, bookFile)) return false;
  // Error lines of an earlier run go first. Left in, they would pass as comment lines and close
  // split groups.
  if (DeleteErrorCodes(lines)) (void)SaveToFile(lines, bookFile, false);
  BooksCtl->SetCurrentYear();
  BooksCtl->ErrorCount = 0;
  QStringList vendors;
  if (LoadFromFileEx(vendors, GetVendorControlFile())) {
    for (QString& vendor : vendors) vendor = vendor.trimmed();
  }

  TBookCheck check(checkMode, extractMode, vendors);
  QStringList gstTexts;
  bool chequesFilled = false;
  // The loop reads from this copy, since filling in cheque numbers changes lines as it goes. Both
  // keep the same length, so i fits both.
  const QStringList original = lines;
  for (int i = 0; i < original.size(); ++i) {
    if (IsCommentLine(original[i])) {
      check.Comment(i);
      continue;
    }
    QStringList lineGst;
    const QString entry = check.Entry(original[i], i, lineGst);
    // Empty entries are stored too and dropped after the sort.
    BooksCtl->Entries << entry;
    // After the first error no more cheque numbers are assigned; those already given are still
    // saved below.
    if (BooksCtl->ErrorCount == 0) {
      const int index = static_cast<int>(BooksCtl->Entries.size() - 1);
      const QString reference = ReferenceOf(entry);
      // A higher number typed by hand moves the counter: after 105, the next "##" on the bank
      // account becomes 106.
      if (IsChequeNumberOnBankAccount(index) && reference.toInt() > BooksCtl->ChequeNumber) {
        BooksCtl->ChequeNumber = reference.toInt();
      }
      if (reference.contains(QLatin1String("##"))) {
        // A new number is drawn only for an entry crediting the bank; "##" on other entries
        // repeats the last one. After 9999 the count starts again at 1.
        if (Token(entry, 3) == QLatin1String("a010")) {
          BooksCtl->ChequeNumber =
              BooksCtl->ChequeNumber >= kMaxChequeNumber ? 1 : BooksCtl->ChequeNumber + 1;
          // Line 1 is the counter: without a cheque file the first number
          // assigned must not take its place.
          if (BooksCtl->ChequeControl.isEmpty()) BooksCtl->ChequeControl << QString();
          BooksCtl->ChequeControl << FormatChequeNumber(BooksCtl->ChequeNumber);
        }
        const QString number = FormatChequeNumber(BooksCtl->ChequeNumber);
        lines[i] = FillChequeNumber(lines[i], static_cast<int>(reference.size()), number);
        for (QString& text : lineGst) {
          if (text.contains(QLatin1String("##")))
            text = FillChequeNumber(text, static_cast<int>(reference.size()), number);
        }
        chequesFilled = true;
      }
    }
    gstTexts << lineGst;
  }
  (void)BooksCtl->SaveChequeControlFile();
  if (chequesFilled) (void)SaveToFile(lines, bookFile, false);
  check.Finish(static_cast<int>(original.size()) - 1);

  QStringList& entries = BooksCtl->Entries;
  entries << gstTexts;
  // Sorts by date and then by line position, with the GST companions merged in.
  entries.sort();
  for (QString& entry : entries) {
    // "790115^00007 a010" becomes "790115 a010". This must follow the sort, which needs the
    // position.
    if (entry.size() >= 12 && entry[6] == u'^') entry.remove(6, 6);
  }
  entries.removeIf([](const QString& entry) { return entry.isEmpty(); });

  const std::vector<TErrorRec>& errors = check.Errors();
  if (!errors.empty()) {
    // Working from the last error back, lines put in lower down do not shift the place of an error
    // higher up. The lines of one error also go in backwards at one index and so end up in reading
    // order.
    for (auto error = errors.rbegin(); error != errors.rend(); ++error) {
      const qsizetype at = std::clamp<qsizetype>(error->after + 1, 0, lines.size());
      for (qsizetype k = error->lines.size() - 1; k >= 0; --k) lines.insert(at, error->lines[k]);
    }
    fileNames = {bookFile};
    // Outside check mode the error lines stay in BookLines and are not written to the file.
    if (checkMode) (void)SaveToFile(lines, bookFile, false);
    entries.clear();
    return false;
  }
  GetUniqueAccountCodes();
  if (!checkMode) return true;
  // Reconciling works on the finished entries and sets fileNames and editBooks itself; when the
  // books are to be edited, the book file replaces its list.
  const bool reconciled = ReconcileAccounts(fileNames, editBooks);
  if (editBooks) fileNames = {bookFile};
  return reconciled;
}

QString GetFormattedDate(int i) {
  return BooksCtl ? BooksCtl->Entries.value(i).left(6) : QString();
}
QString GetFormattedDebitAccountCode(int i) {
  return Field(i, 2);
}
QString GetFormattedCreditAccountCode(int i) {
  return Field(i, 3);
}
QString GetFormattedAmount(int i) {
  return Field(i, 4);
}
QString GetFormattedReferenceCode(int i) {
  return Field(i, 5);
}

// The text before "//", cut to 27 characters; the payee after it comes from
// GetFormattedPayToTheOrderOf.
QString GetFormattedDescription(int i) {
  QString description = Field(i, 6);
  const qsizetype slashes = description.indexOf(QLatin1String("//"));
  if (slashes >= 0) description = description.left(slashes);
  return description.left(27).trimmed();
}

QString GetFormattedPayToTheOrderOf(int i) {
  const QString description = Field(i, 6);
  const qsizetype slashes = description.indexOf(QLatin1String("//"));
  return slashes >= 0 ? description.mid(slashes + 3).trimmed() : QString();
}

// An entry of 50 debiting e100 and crediting a010 gives 50 for e100 and -50 for a010. On false,
// share still holds a value that does not belong to the account and must be ignored.
bool EntryShare(int i, const QString& account, TAmount& share) {
  share = StrToAmount(Field(i, 4));
  if (share == kInvalidAmount) return false;
  if (Field(i, 3) == account) {
    share = -share;
    return true;
  }
  return Field(i, 2) == account;
}

bool IsChequeNumberOnBankAccount(int i) {
  const QString reference = Field(i, 5);
  // The first character alone decides, so a reference such as "12a" counts as well.
  return Field(i, 3) == QLatin1String("a010") && !reference.isEmpty() && reference[0].isDigit();
}

bool HasEntryWithoutAccounts() {
  // An entry whose account codes could not be formatted holds just its date and so has no blank.
  return std::any_of(BooksCtl->Entries.cbegin(), BooksCtl->Entries.cend(),
                     [](const QString& entry) { return !entry.contains(u' '); });
}
