/*
 * Gives the bookkeeping its common rules for file names, dates, amounts and account codes. Names
 * are put together from the client folder held by BooksCtl, a prefix and, for monthly files, a
 * two-digit year and a month name. Dates stay text and are cut or replaced by position; their year
 * has to be biased before they are compared. Amounts pass from text to whole cents and back
 * without rounding. The fiscal year helpers read their limits from BooksCtl and, without it,
 * assume a December year end or answer false.
 */
#include "bookkeeping/BkRtns.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <limits>

#include "bookkeeping/BkFil.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/WinSys.h"

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Path and name are joined without a separator, so ClientPath has to bring its own.
QString ClientFile(const QString& name) {
  return (BooksCtl ? BooksCtl->ClientPath : QString()) + name;
}

QString MonthFile(const char* prefix, const QString& year, const QString& month) {
  return ClientFile(QLatin1String(prefix) + FormatYear(year) + QLatin1Char('.') + FormatMonth(month));
}

QString AccountPart(const QString& account) {
  return account.left(3).toUpper();
}

bool AllDigits(const QString& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString TwoDigits(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString Pad2(const QString& value) {
  return value.size() == 1 ? QLatin1Char('0') + value : value;
}

// The fiscal quarter 0..3 of a calendar month.
int FiscalQuarter(const QString& mm) {
  return (GetMonthOfYear(mm) - 1) / 3;
}

}  // namespace

// ---- File names ------------------------------------------------------------------------

QString FormatYear(const QString& year) {
  return year.size() == 2 ? year : year.mid(2, 2);
}

// A text that is no number from 1 to 12 goes through unchanged, which lets month names and masks
// pass: "06" gives "Jun", and "Jun" stays "Jun".
QString FormatMonth(const QString& month) {
  bool ok = false;
  const int n = month.toInt(&ok);
  return ok && n >= 1 && n <= 12 ? MonthName(n - 1) : month;
}

QString GetBookName(const QString& year, const QString& month) {
  return MonthFile("Books", year, month);
}
QString GetStatementNameForBankAccount(const QString& year, const QString& month) {
  return MonthFile("Stmts", year, month);
}
QString GetStatementName(const QString& account, const QString& year, const QString& month) {
  if (account.left(3).compare(QLatin1String("a01"), Qt::CaseInsensitive) == 0) {
    return GetStatementNameForBankAccount(year, month);
  }
  return ClientFile(QStringLiteral("Stm") + FormatYear(year) + AccountPart(account) + QLatin1Char('.') +
                    FormatMonth(month));
}
QString GetInternetName(const QString& account, const QString& year, const QString& month) {
  return ClientFile(QStringLiteral("Int") + FormatYear(year) + AccountPart(account) + QLatin1Char('.') +
                    FormatMonth(month));
}
QString GetBudgetName(const QString& year, const QString& month) {
  return MonthFile("Budgt", year, month);
}
QString GetTravelLogName(const QString& year, const QString& month) {
  return MonthFile("Trvlg", year, month);
}
QString GetAnsiBookName(const QString& year, const QString& month) {
  return MonthFile("Expt", year, month);
}
QString GetMissingChequeNumbersFile(const QString& fourDigitYear) {
  return ClientFile(QStringLiteral("Mis") + fourDigitYear.mid(2, 2) + QStringLiteral(".dat"));
}
QString GetAccountControlFileName() {
  return ClientFile(QStringLiteral("Books.Ttl"));
}
QString GetAutoAccountCodesControlFilename() {
  return ClientFile(QStringLiteral("AutoCode.Dat"));
}
QString GetChequeControlFile() {
  return ClientFile(QStringLiteral("Cheques.Ctl"));
}
QString GetVendorControlFile() {
  return ClientFile(QStringLiteral("Vendor.Ctl"));
}
QString GetExternalAccountCodes() {
  return ClientFile(QStringLiteral("Accounts.Ext"));
}
QString GetTaxStatementControlFile() {
  return ClientFile(QStringLiteral("TaxStmts.Ttl"));
}
QString GetReportFileName() {
  return WindowsTempDirectory() + GetTempFileName();
}

QString GetBudgetNameCurrent(const QString& yy, const QString& mm) {
  const QString yearEnd = BooksCtl ? BooksCtl->YearEndMonth : QStringLiteral("12");
  // With year end "03", month "06" of "09" lies past March and uses "Budgt09.Mar", while "02" of
  // "09" uses "Budgt08.Mar". A December year end puts every month in the second case. The months
  // are compared as text, so `mm` needs its leading 0.
  const QString year = mm > yearEnd ? yy : DecrementString(yy);
  return GetBudgetName(year, yearEnd);
}

QString GetBudgetNameNext(const QString& year, const QString& month) {
  const QString yearEnd = BooksCtl ? BooksCtl->YearEndMonth : QStringLiteral("12");
  return Pad2(month) == yearEnd ? GetBudgetName(year, yearEnd) : QString();
}

// ---- Months ------------------------------------------------------------------------------

QString MonthName(int index) {
  return index >= 0 && index < 12 ? QLatin1String(kMonths[index]) : QString();
}

int MonthToNumber(const QString& name) {
  for (int i = 0; i < 12; ++i) {
    if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString YearMonthDigits(const QString& year, const QString& monthName) {
  // An unknown month name counts as -1 and so gives "00", which matches no month.
  return FormatYear(year) + QStringLiteral("%1").arg(MonthToNumber(monthName) + 1, 2, 10, QLatin1Char('0'));
}

int DaysInMonth(int index) {
  return index >= 0 && index < 12 ? kDays[index] : 0;
}

// ---- Dates ------------------------------------------------------------------------------

QString GetFullYear(const QString& yy) {
  if (!AllDigits(yy)) return QString();
  return (yy >= QLatin1String("79") ? QStringLiteral("19") : QStringLiteral("20")) + yy;
}

// 79 becomes 0, 99 becomes 20, 0 becomes 21 and 78 becomes 99; YearFromBias undoes it exactly over
// that range.
int YearToBias(int externalYear) {
  return externalYear > 78 ? externalYear - 79 : externalYear + 21;
}
int YearFromBias(int internalYear) {
  return internalYear > 20 ? internalYear - 21 : internalYear + 79;
}

// Apply it once, to an external date: "090615" becomes "300615", and a second call would move the
// year again. Month and day stay, so GetMonth and GetDay work on both forms.
QString YearToInternal(const QString& date) {
  return SetYear(date, TwoDigits(YearToBias(GetYear(date).toInt())));
}
QString YearToExternal(const QString& date) {
  return SetYear(date, TwoDigits(YearFromBias(GetYear(date).toInt())));
}

QString GetYear(const QString& date) {
  return date.left(2);
}
QString GetMonth(const QString& date) {
  return date.size() >= 4 ? date.mid(2, 2) : QStringLiteral("01");
}
QString GetDay(const QString& date) {
  return date.size() >= 6 ? date.mid(4, 2) : QStringLiteral("01");
}

QString SetYear(const QString& date, const QString& year) {
  return Pad2(year) + date.mid(2);
}
QString SetMonth(const QString& date, const QString& month) {
  return date.left(2) + Pad2(month) + date.mid(4);
}
QString SetDay(const QString& date, const QString& day) {
  return date.left(4) + Pad2(day);
}

bool IsValidDate(const QString& date) {
  if (date.size() != 6 || !AllDigits(date)) return false;
  const int month = GetMonth(date).toInt();
  const int day = GetDay(date).toInt();
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  // Dividing by 4 is enough, as 2000 is the one century year between 1979 and 2078 and is a leap
  // year. The date must be external: 2008 has the internal year 29, which would refuse February
  // 29.
  return !(month == 2 && day == 29 && GetYear(date).toInt() % 4 != 0);
}

QString IncrementString(const QString& text) {
  bool ok = false;
  const qlonglong n = text.toLongLong(&ok);
  if (!ok) return text;
  return QStringLiteral("%1").arg(n + 1, text.size(), 10, QLatin1Char('0')).right(text.size());
}

QString DecrementString(const QString& text) {
  bool ok = false;
  const qlonglong n = text.toLongLong(&ok);
  // Stepping below 0 wraps to all 9s, which takes year "00" back to "99" for GetBudgetNameCurrent.
  if (!ok || n <= 0) return QString(text.size(), u'9');
  return QStringLiteral("%1").arg(n - 1, text.size(), 10, QLatin1Char('0'));
}

// ---- Amounts ----------------------------------------------------------------------------

QString AmountToStr(TAmount cents) {
  return QString::number(cents);
}

QString AmountToPrint(TAmount cents) {
  // The sign comes off the text before the zeros go in: -5 becomes "5", "005", "0.05" and then
  // "-0.05". Working on text also avoids negating the lowest 64-bit value, which has no positive
  // counterpart.
  QString digits = QString::number(cents);
  const bool negative = digits.startsWith(u'-');
  if (negative) digits.remove(0, 1);
  while (digits.size() < 3) digits.prepend(u'0');
  digits.insert(digits.size() - 2, u'.');
  return negative ? QLatin1Char('-') + digits : digits;
}

// The point is dropped, not scaled: "12.50" gives 1250 but "12.5" gives 125, so typed amounts go
// through StrToAmountAddCents.
TAmount StrToAmount(const QString& text) {
  QString value = text;
  const qsizetype dot = value.indexOf(u'.');
  if (dot >= 0) value.remove(dot, 1);
  value.replace(u'$', u' ');
  value = value.trimmed();
  if (value.isEmpty()) return 0;
  for (QChar c : value) {
    // Refuses a second point, a plus sign and blanks inside the text; a "-" out of place passes
    // here and is refused by toLongLong.
    if (!(c.isDigit() && c.unicode() < 128) && c != u'-') return kInvalidAmount;
  }
  bool ok = false;
  const qlonglong n = value.toLongLong(&ok);
  return ok ? static_cast<TAmount>(n) : kInvalidAmount;
}

TAmount StrToAmountAddCents(const QString& text) {
  QString value = text;
  const qsizetype dot = value.indexOf(u'.');
  // Fills up to two decimals before the point is dropped: "12" becomes "1200", "12." becomes
  // "12.00" and "12.5" becomes "12.50". An empty text becomes "00" and so reads as 0.
  if (dot < 0 || dot == value.size() - 1) {
    value += QStringLiteral("00");
  } else if (dot == value.size() - 2) {
    value += u'0';
  }
  return StrToAmount(value);
}

QString AddAmounts(const QString& a, const QString& b) {
  TAmount sum = 0;
  if (__builtin_add_overflow(StrToAmount(a), StrToAmount(b), &sum)) {
    Signal(QStringLiteral("BkRtns:AddAmounts - Amount overflow: ") + a + QStringLiteral(" + ") + b);
  }
  return AmountToStr(sum);
}

bool AddToTotal(TAmount& total, TAmount amount) {
  // A separate sum is needed because the builtin stores the wrapped result even when it reports an
  // overflow.
  TAmount sum = 0;
  if (__builtin_add_overflow(total, amount, &sum)) return false;
  total = sum;
  return true;
}

QString PrintedDifference(TAmount a, TAmount b) {
  // Two 64-bit amounts can lie almost twice the 64-bit maximum apart, so the difference is taken
  // in 128 bits and tested before it is narrowed.
  const __int128 difference = static_cast<__int128>(a) - b;
  const __int128 magnitude = difference < 0 ? -difference : difference;
  return magnitude > std::numeric_limits<TAmount>::max() ? QStringLiteral("?")
                                                         : AmountToPrint(static_cast<TAmount>(magnitude));
}

QString AmountInField(TAmount cents, int width) {
  const QString text = AmountToPrint(cents);
  // 123456 is "1234.56": width 10 puts three blanks in front, while width 7 gives eight
  // characters, one blank and the amount.
  return text.size() >= width ? QLatin1Char(' ') + text : text.rightJustified(width);
}

// ---- Account codes ----------------------------------------------------------------------

QString GetAccountType(const QString& code) {
  return code.isEmpty() ? QStringLiteral(" ") : code.left(1);
}
QString GetMajorCode(const QString& code) {
  return code.left(3);
}
QString GetAccountSubType(const QString& code) {
  return code.mid(1, 3);
}
QString GetDivisionCode(const QString& code) {
  const QString division = code.mid(3, 1);
  return division.isEmpty() || division == QLatin1String(" ") ? QStringLiteral("0") : division;
}
QString SetDivisionCode(const QString& code, QChar division) {
  return code.left(3) + division;
}

bool IsAccountCodeFormat(const QString& code) {
  const QString sub = GetAccountSubType(code);
  if (!AllDigits(sub)) return false;
  // The type letters are matched in lower case, so "A010" fails; characters after the fourth are
  // not looked at.
  if (!QStringLiteral("acdelr").contains(GetAccountType(code))) return false;
  return code.size() <= 3 || (code[3] >= u'0' && code[3] <= u'9');
}

QString GetAccountCodeFromFileName(const QString& name) {
  if (name.startsWith(QLatin1String("Stmts"), Qt::CaseInsensitive)) return QStringLiteral("a010");
  // Statement and internet names hold the account at the same place: "Int09A02.Jun" gives "A02",
  // then "a020". The name must come without its folder.
  return name.mid(5, 3).toLower() + QLatin1Char('0');
}

bool IsToDateReferenceCode(const QString& reference) {
  for (const char* code : {"BTD", "MTD", "QTD", "YTD"}) {
    if (reference == QLatin1String(code)) return true;
  }
  return false;
}

// ---- Fiscal year -----------------------------------------------------------------------

int GetMonthOfYear(const QString& mm) {
  // With year end 3, June is 6 - 3 = 3, January is -2 and becomes 10, and March is 0 and becomes
  // 12.
  int month = mm.toInt() - (BooksCtl ? BooksCtl->YearEndMonth.toInt() : 12);
  if (month < 1) month += 12;
  return month;
}

bool IsCurrentYear(const QString& internalDate) {
  // Text order is date order for internal dates; external ones would sort 1999 after 2000.
  return BooksCtl && BooksCtl->FiscalYearStart <= internalDate.left(6) &&
         internalDate.left(6) <= BooksCtl->FiscalYearEnd;
}

bool IsCurrentMonth(const QString& internalDate) {
  // IsCurrentYear comes first: it is false without a control object, so BooksCtl is not used after
  // it then. Inside one fiscal year a month occurs once, so its number is enough.
  return IsCurrentYear(internalDate) && GetMonth(internalDate) == BooksCtl->CurrentMonth;
}

bool IsCurrentQuarter(const QString& internalDate) {
  return IsCurrentYear(internalDate) &&
         FiscalQuarter(GetMonth(internalDate)) == FiscalQuarter(BooksCtl->CurrentMonth);
}

// ---- Text ---------------------------------------------------------------------------------

QString PadLine(const QString& text, int width) {
  // Longer text is returned whole, so a column after it shifts right rather than losing
  // characters.
  return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

QString RemoveSpaces(const QString& text) {
  QString result = text.trimmed();
  QString out;
  out.reserve(result.size());
  for (QChar c : result) {
    if (c == u' ' && out.endsWith(u' ')) continue;
    out += c;
  }
  return out;
}

QString GetFirstToken(QString& text) {
  const TTokenSpan span = FindToken(text, 1);
  if (!span.found) {
    text.clear();
    return QString();
  }
  const QString token = text.mid(span.start, span.length);
  // The token's end: past its closing quote for a quoted token.
  qsizetype end = span.start + span.length;
  // With "gas bar" in quotes followed by a blank and 12, the span ends before the closing quote.
  // Stepping over the quote makes the blank the one character dropped, and 12 is left.
  if (span.start > 0 && text[span.start - 1] == u'"' && end < text.size() && text[end] == u'"') ++end;
  text = text.mid(end + 1).trimmed();
  return token;
}

bool RenameFiles(const QString& extension) {
  if (!BooksCtl) return false;
  QStringList names;
  GetFileNames(BooksCtl->ClientPath + QStringLiteral("*.") + extension, names);
  for (const QString& name : names) {
    // Takes off the extension and its point, so with "bak" the file "Books09.Jun.bak" becomes
    // "Books09.Jun". A file already of that name is deleted first to make room for the renamed
    // one.
    QString renamed = name.left(name.size() - extension.size() - 1);
    while (renamed.endsWith(u'.')) renamed.chop(1);
    (void)FileDelete(BooksCtl->ClientPath + renamed);
    (void)FileRename(BooksCtl->ClientPath + name, BooksCtl->ClientPath + renamed);
  }
  return !names.isEmpty();
}
