/*
 * Loads a client's account table and cheque counter into the shared BooksCtl object and answers
 * lookups on them. ReadAccountTable moves the keyed settings into their own fields and leaves the
 * other lines in ControlLines, from which it builds Accounts. SetCurrentYear uses the year-end
 * month from that read together with the chosen month and year, so it has to come after both.
 */
#include "bookkeeping/BkFil.h"

#include <QDate>
#include <QLocale>

#include "core/DLLMisc.h"
#include "core/StrngLst.h"

std::unique_ptr<TBooksCtl> BooksCtl;

namespace {

// The text of a key line: what follows the key's first occurrence and one
// more character, without trailing blanks.
QString KeyText(const QString& line, const QString& key) {
  const qsizetype at = line.indexOf(key);
  QString text = line.mid(at + key.size() + 1);
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

}  // namespace

TBooksCtl::TBooksCtl() : ReportFileName(GetReportFileName()) {}

// The length is tested because SetCurrentYear compares months as text: "6" is a number but fails
// here.
bool TBooksCtl::HasYearEndMonth() const {
  bool number = false;
  const int month = YearEndMonth.toInt(&number);
  return YearEndMonth.size() == 2 && number && month >= 1 && month <= 12;
}

bool TBooksCtl::BooksCtlInit() {
  ChequeNumber = 0;
  if (!ReadAccountTable()) return false;
  // A missing cheque file is no failure; the counter then stays 0.
  if (LoadFromFileEx(ChequeControl, GetChequeControlFile()) && !ChequeControl.isEmpty()) {
    ChequeNumber = ChequeControl.first().trimmed().toInt();
  }
  return true;
}

bool TBooksCtl::ReadAccountTable() {
  Accounts.clear();
  Title.clear();
  YearEndMonth.clear();
  DivisionTitles = {};
  if (!LoadFromFileEx(ControlLines, GetAccountControlFileName())) {
    ControlLines.clear();
    return false;
  }
  // Going backwards lets removeAt leave the positions of unvisited lines alone. When a key occurs
  // twice, the line nearer the top is read last and wins.
  for (qsizetype i = ControlLines.size() - 1; i >= 0; --i) {
    const QString key = Token(ControlLines[i], 1);
    const QString text = KeyText(ControlLines[i], key);
    if (key == QLatin1String("opt")) {
      YearEndMonth = text.trimmed().left(2);
    } else if (key == QLatin1String("t1")) {
      Title = text;
    } else if (key.startsWith(u'd') && key.size() >= 2 && key[1].isDigit()) {
      DivisionTitles[static_cast<size_t>(key[1].digitValue())] = text;
    } else {
      continue;
    }
    ControlLines.removeAt(i);
  }
  for (const QString& line : ControlLines) {
    const QString key = Token(line, 1);
    if (IsAccountCodeFormat(key))
      Accounts << GetMajorCode(key) + QLatin1Char(' ') + KeyText(line, key).trimmed();
  }
  Accounts.sort();
  return true;
}

// With year-end 06 and year 24, month 09 gives 240701 to 250631 before conversion, and month 03
// gives 230701 to 240631. The year-end month still belongs to the year it closes. December needs
// its own branch: no month is greater than 12, so the general rule would start the year one year
// early.
void TBooksCtl::SetCurrentYear() {
  QString start, end;
  if (YearEndMonth == QLatin1String("12")) {
    start = CurrentYear + QStringLiteral("0101");
    end = CurrentYear + QStringLiteral("1231");
  } else {
    const QString startMonth =
        QStringLiteral("%1").arg(YearEndMonth.toInt() % 12 + 1, 2, 10, QLatin1Char('0'));
    const bool afterYearEnd = CurrentMonth > YearEndMonth;
    const QString startYear = afterYearEnd ? CurrentYear : DecrementString(CurrentYear);
    const QString endYear = afterYearEnd ? IncrementString(CurrentYear) : CurrentYear;
    start = startYear + startMonth + QStringLiteral("01");
    end = endYear + YearEndMonth + QStringLiteral("31");
  }
  FiscalYearStart = YearToInternal(start);
  FiscalYearEnd = YearToInternal(end);
}

bool TBooksCtl::SaveChequeControlFile() {
  const QString number = QStringLiteral("%1").arg(ChequeNumber, 3, 10, QLatin1Char('0'));
  if (ChequeControl.isEmpty()) {
    ChequeControl << number;
  } else {
    ChequeControl[0] = number;
  }
  return SaveToFile(ChequeControl, GetChequeControlFile(), false);
}

int TBooksCtl::FindAccountCode(const QString& code) const {
  const QString major = GetMajorCode(code);
  for (qsizetype i = 0; i < Accounts.size(); ++i) {
    if (GetMajorCode(Accounts[i]) == major) return static_cast<int>(i);
  }
  return -1;
}

QString TBooksCtl::GetAccountTitle(const QString& code) const {
  const int at = FindAccountCode(code);
  // Skips the three-character major code and the blank that ReadAccountTable puts before the
  // title.
  return at < 0 ? QStringLiteral("???") : Accounts[at].mid(4).trimmed().left(30);
}

QString TBooksCtl::GetDivisionTitle(const QString& code) const {
  const QString division = GetDivisionCode(code);
  return division[0].isDigit() ? DivisionTitles[static_cast<size_t>(division[0].digitValue())] : QString();
}

QString TBooksCtl::GetAccountingDate() const {
  const int yy = CurrentYear.toInt();
  // 79 becomes 1979 and 78 becomes 2078. The only century year in that span is 2000, a leap year,
  // so testing for 4 alone agrees with the calendar.
  const int year = yy > 78 ? 1900 + yy : 2000 + yy;
  const int month = std::clamp(CurrentMonth.toInt(), 1, 12);
  // February of a year not divisible by 4 has 28 days, as the books count.
  int day = DaysInMonth(month - 1);
  if (month == 2 && year % 4 != 0) day = 28;
  return QLocale::system().toString(QDate(year, month, day), QStringLiteral("ddd, MMMM d, yyyy"));
}

// A table line keyed d010 is read as the title of division 0 and never reaches Accounts, so
// without the exception the code would be refused.
bool TBooksCtl::IsValidAccountCode(const QString& code) const {
  if (!IsAccountCodeFormat(code)) return false;
  return code == QLatin1String("c010") || code == QLatin1String("d010") || FindAccountCode(code) >= 0;
}

bool TBooksCtl::IsValidDivision(const QString& code) const {
  const QString division = GetDivisionCode(code);
  // isDigit also accepts digits of other scripts; the bound of 128 admits only 0 to 9.
  return division[0].isDigit() && division[0].unicode() < 128 &&
         !DivisionTitles[static_cast<size_t>(division[0].digitValue())].isEmpty();
}

QString TBooksCtl::GetAccountControlFileCode(int i) const {
  // An index out of range gives an empty code, because value() then returns an empty string.
  return ControlLines.value(i).left(4);
}

QString TBooksCtl::GetAccountControlFileTitle(int i) const {
  // Column 6 behind a four-character code; an account line may also carry
  // its code in three characters ("a01 Bank").
  const QString line = ControlLines.value(i);
  const qsizetype key = std::min<qsizetype>(Token(line, 1).size(), 4);
  return line.mid(key + 1).trimmed().left(30);
}

bool InitialBkRtns() {
  BooksCtl = std::make_unique<TBooksCtl>();
  return true;
}

void ResetBooks() {
  BooksCtl.reset();
}
