/*
 * Lists the entries that are cheques, prints one of them with two stubs, and prints the vendor
 * table. ChequeItems hands out the entry index that PrintCheque takes; PrintCheque resolves the
 * payee, prints the form and, once that has succeeded, strikes the number from
 * BooksCtl->ChequeControl, the list ChequeItems also checks numbers against. The vendor file is
 * read as "#" heading lines followed by their address lines, and a payee beginning with "#" is
 * looked up there. CpaChequeFormat switches layout and date style together.
 */
#include "bookkeeping/BKCheque.h"

#include <algorithm>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"

// True prints the date in digits with a caption below it and no cheque number at the top; false
// prints the number and spells out the month.
bool CpaChequeFormat = true;

namespace {

// The word for n stands at n - 1, for 1 to 19.
constexpr const char* kOnes[] = {"One",     "Two",       "Three",    "Four",     "Five",
                                 "Six",     "Seven",     "Eight",    "Nine",     "Ten",
                                 "Eleven",  "Twelve",    "Thirteen", "Fourteen", "Fifteen",
                                 "Sixteen", "Seventeen", "Eighteen", "Ninteen"};
// Indexed by the tens digit less 2: 40 is at 2.
constexpr const char* kTens[] = {"Twenty", "Thirty",  "Forty",  "Fifty",
                                 "Sixty",  "Seventy", "Eighty", "Ninety"};

// The payee part of entry i's description, or the whole description.
QString PayTo(int i) {
  const QString description = Token(BooksCtl->Entries.value(i), 6);
  const qsizetype slashes = description.indexOf(QLatin1String("//"));
  // Skips the slashes and the one character after them: "Rent // #landlord" gives "#landlord".
  return slashes >= 0 ? description.mid(slashes + 3).trimmed() : description.trimmed();
}

QString Memo(int i) {
  const QString memo = GetFormattedDescription(i);
  // Without a "//" part the two texts can be the same, and the memo would only repeat the payee.
  return memo == PayTo(i) ? QString() : memo;
}

void Line(int blanksBefore, int indent, const QString& text) {
  // Results of single lines are dropped; PrintChequeDetail answers with what PrintClose reports.
  for (int b = 0; b < blanksBefore; ++b) (void)PrintLine(QString());
  (void)PrintLine(QString(indent, u' ') + text);
}

bool PrintChequeDetail(const QString& number, const QString& date, const QStringList& payee,
                       const QString& memo, const QString& amount) {
  const int k = CpaChequeFormat ? 1 : 0;
  PrintOpen(BooksCtl->ReportFileName, BooksCtl->RtfFileOutput);
  PrintTitle(QStringLiteral(" "));
  if (CpaChequeFormat) {
    Line(0, 72, QStringLiteral(" "));
  } else {
    Line(1, 72, QStringLiteral("Cheque No: ") + number.rightJustified(4));
  }
  Line(3 - k, 1, ConvertAmountToWords(amount));
  Line(2 - k, 0, PadLine(QString(57, u' ') + date, 76) + amount);
  if (CpaChequeFormat) Line(0, 52, QStringLiteral("DATE YYYYMMDD"));
  for (const QString& line : payee) Line(0, 1, line.toUpper());
  // Fewer blanks after a longer payee keep the memo on the same row for up to six payee lines: 4
  // lines are followed by 2 blanks.
  if (!memo.isEmpty())
    Line(std::max<int>(0, 6 - static_cast<int>(payee.size())), 1, QStringLiteral("Memo: ") + memo);
  for (int stub = 0; stub < 2; ++stub) {
    Line(20, 0, QStringLiteral("Cheque No: ") + number);
    Line(0, 0, QStringLiteral("Date: ") + date);
    Line(0, 0, QStringLiteral("Pay To: ") + payee.value(0));
    Line(0, 0, QStringLiteral("Amount: ") + amount);
    if (!memo.isEmpty()) Line(0, 0, QStringLiteral("Memo: ") + memo);
  }
  return PrintClose();
}

QStringList LoadVendors() {
  QStringList vendors;
  (void)LoadFromFileEx(vendors, GetVendorControlFile());
  return vendors;
}

bool IsListedNumber(const QString& number) {
  bool ok = false;
  const int value = number.toInt(&ok);
  if (!ok) return false;
  // Element 0 is passed over, here and in PrintCheque.
  for (qsizetype l = 1; l < BooksCtl->ChequeControl.size(); ++l) {
    bool lineOk = false;
    // Compared as numbers, so "0123" matches "123". Text that fails to convert yields 0, and
    // without lineOk it would match a cheque numbered 0.
    if (BooksCtl->ChequeControl[l].trimmed().toInt(&lineOk) == value && lineOk) return true;
  }
  return false;
}

}  // namespace

QList<TChequeItem> ChequeItems() {
  const QStringList vendors = LoadVendors();
  QList<TChequeItem> items;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    if (!IsChequeNumberOnBankAccount(i)) continue;
    QString payTo = PayTo(i);
    // FindVendor points behind the heading, so this shows the first address line in place of the
    // "#" name. A heading on the last line has none, hence the upper bound.
    if (const int at = FindVendor(payTo, vendors); at >= 0 && at < vendors.size()) payTo = vendors[at];
    const QString number = GetFormattedReferenceCode(i);
    items.push_back({i, number,
                     FormatDateForCheque(YearToExternal(GetFormattedDate(i))) + QLatin1Char(' ') + number +
                         QLatin1Char(' ') + payTo,
                     IsListedNumber(number)});
  }
  return items;
}

TChequePrint PrintCheque(int entry) {
  QStringList payee;
  if (!LookUpVendorAddress(PayTo(entry), payee)) return TChequePrint::noVendor;
  const QString number = GetFormattedReferenceCode(entry);
  // The "$" has to be there: ConvertAmountToWords drops the first character unseen.
  const QString amount = QLatin1Char('$') + AmountToPrint(StrToAmount(GetFormattedAmount(entry)));
  // A cheque no printer took is still to be printed.
  if (!PrintChequeDetail(number, FormatDateForCheque(YearToExternal(GetFormattedDate(entry))), payee,
                         Memo(entry), amount)) {
    return TChequePrint::notPrinted;
  }
  bool ok = false;
  const int value = number.toInt(&ok);
  for (qsizetype l = 1; ok && l < BooksCtl->ChequeControl.size(); ++l) {
    bool lineOk = false;
    if (BooksCtl->ChequeControl[l].trimmed().toInt(&lineOk) == value && lineOk) {
      // Stops after one removal, as the elements behind it have moved; a second copy of the number
      // stays listed.
      BooksCtl->ChequeControl.removeAt(l);
      break;
    }
  }
  return TChequePrint::printed;
}

int FindVendor(const QString& text, const QStringList& vendors) {
  // Whole lines are compared, case included. The answer is the index after the match, so it can
  // equal vendors.size().
  const qsizetype at = vendors.indexOf(text);
  return at < 0 ? -1 : static_cast<int>(at + 1);
}

bool LookUpVendorAddress(const QString& payTo, QStringList& lines) {
  lines.clear();
  // A name without "#" serves as its own one-line address and needs no vendor file.
  if (!payTo.startsWith(u'#')) {
    lines << payTo;
    return true;
  }
  QStringList vendors;
  if (!LoadFromFileEx(vendors, GetVendorControlFile())) return false;
  const int at = FindVendor(payTo, vendors);
  // An unknown heading gives -1, which must be tested before vendors[l] is read.
  for (qsizetype l = at; at >= 0 && l < vendors.size() && !vendors[l].startsWith(u'#'); ++l)
    lines << vendors[l];
  // A heading with no lines under it counts as not found.
  return !lines.isEmpty();
}

QString FormatDateForCheque(const QString& date) {
  if (CpaChequeFormat) return QStringLiteral("20") + date;
  // MonthName is asked with a month counted from 0: month 06 becomes 5.
  return MonthName(GetMonth(date).toInt() - 1) + QLatin1Char(' ') + GetDay(date) + QStringLiteral(", 20") +
         GetYear(date);
}

// Splits at the largest unit and calls itself for both sides: 1234 becomes 1 and 234, giving "One
// Thousand Two Hundred Thirty-Four".
QString ConvertDollarsToWords(qint64 n) {
  if (n <= 0) return QString();
  if (n < 20) return QLatin1String(kOnes[n - 1]);
  if (n < 100) {
    return QLatin1String(kTens[n / 10 - 2]) +
           (n % 10 != 0 ? QLatin1Char('-') + QLatin1String(kOnes[n % 10 - 1]) : QString());
  }
  const auto part = [](qint64 value, qint64 unit, const char* name) {
    // A rest of zero adds nothing, not even a blank: 2000 is "Two Thousand".
    const qint64 rest = value % unit;
    return ConvertDollarsToWords(value / unit) + QLatin1String(name) +
           (rest != 0 ? QLatin1Char(' ') + ConvertDollarsToWords(rest) : QString());
  };
  if (n < 1000) return part(n, 100, " Hundred");
  if (n < 1000000) return part(n, 1000, " Thousand");
  return part(n, 1000000, " Million");
}

QString ConvertAmountToWords(const QString& amountText) {
  const TAmount amount = StrToAmountAddCents(amountText.mid(1));
  if (amount == kInvalidAmount || amount < 0) return QString();
  const qint64 dollars = amount / 100;
  // Larger sums get no words, and the cheque's line for them stays empty.
  if (dollars > 99999) return QString();
  return ConvertDollarsToWords(dollars) + QStringLiteral(" Dollars and ") + QString::number(amount % 100) +
         QStringLiteral(" Cents.");
}

void PrintVendors(const QString& vendorFile) {
  QStringList lines;
  if (!LoadFromFileEx(lines, vendorFile)) return;
  for (QString& line : lines) line.replace(u'"', QChar(0x2019));
  QStringList keys, texts;
  for (const QString& line : lines) {
    // Both lists grow together, so one index serves a name and its address. Lines before the first
    // heading are dropped.
    if (line.startsWith(u'#')) {
      keys << line.trimmed();
      texts << QString();
    } else if (!keys.isEmpty()) {
      texts.last() = (texts.last() + QLatin1Char(' ') + line).trimmed();
    }
  }
  qsizetype width = 0;
  for (const QString& key : keys) width = std::max(width, key.size());
  width += 2;
  QStringList records;
  for (qsizetype r = 0; r < keys.size(); ++r) {
    // The address text leads so that the sort goes by it and not by the "#" name; printing cuts
    // away everything up to "$$$". With a longest name of 10 characters, width is 12 and 73
    // characters of address are printed.
    records << texts[r] + QStringLiteral("$$$") + PadLine(keys[r], static_cast<int>(width)) +
                   texts[r].left(85 - width);
  }
  records.sort();
  PrintOpen(BooksCtl->ReportFileName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  for (const QString& record : records) (void)PrintLine(record.mid(record.indexOf(QLatin1String("$$$")) + 3));
  PrintClose();
}
