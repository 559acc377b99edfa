/*
 * Selects entries from the books of several months by the criteria in an options file. The file is
 * parsed into date limits, account ranges, divisions and description words; the book files of the
 * years concerned are then loaded one after another and their matching entries collected. Loading
 * goes through the shared BooksCtl, whose Entries are replaced for each file and finally hold the
 * sorted selection. The selected year and month are changed on the way and put back at the end.
 */
#include "bookkeeping/BkExOpt.h"

#include <QFileInfo>
#include <algorithm>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"

namespace {

// IsKeyWord returns the position in its word list plus 1, so the order here must match that list.
enum TKeyWord : int { kwNone = 0, kwStart, kwStop, kwCodes, kwTo, kwDivisions, kwSubacct };

const QString kErrorPrefix = QStringLiteral("*** Error ");

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

int IsKeyWord(const QString& token) {
  static const char* const words[] = {"Start", "Stop", "Codes", "To", "Divisions", "Subacct"};
  for (int i = 0; i < 6; ++i) {
    if (token.compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0) return i + 1;
  }
  return kwNone;
}

void GetDateRangeForCurrentYear(QString& start, QString& stop) {
  BooksCtl->SetCurrentYear();
  start = BooksCtl->FiscalYearStart;
  stop = BooksCtl->FiscalYearEnd;
}

bool GetExtractOptions(const QString& file, TExtractCriteria& criteria) {
  criteria = TExtractCriteria();
  // The fiscal year is the default and has to be set first, because each date is checked against
  // the other limit as it stands then. To move the range past the default end, Stop must therefore
  // precede Start in the file.
  GetDateRangeForCurrentYear(criteria.start, criteria.stop);
  QStringList lines;
  (void)LoadFromFileEx(lines, file);
  (void)DeleteErrorCodes(lines);
  QString stream;
  for (const QString& line : lines) {
    // Lines are joined with blanks, so a keyword and its values may be spread over several lines.
    if (!IsCommentLine(line)) stream += line + QLatin1Char(' ');
  }

  QStringList errors;
  const auto error = [&errors](const char* text, const QString& value) {
    errors << kErrorPrefix + QLatin1String(text) + value;
  };
  int active = kwNone;
  stream = stream.trimmed();
  while (!stream.isEmpty()) {
    const QString token = GetFirstToken(stream);
    if (token.isEmpty()) continue;
    if (const int keyword = IsKeyWord(token); keyword != kwNone) {
      active = keyword;
      continue;
    }
    const QString date = YearToInternal(token);
    switch (active) {
      case kwNone:
        error("Unknown KeyWord: ", token);
        break;
      case kwStart:
        if (IsValidDate(token) && date < criteria.stop) {
          criteria.start = date;
        } else {
          error("Invalid Starting Date: ", token);
        }
        // One date per keyword: a further value ends up as an unknown keyword.
        active = kwNone;
        break;
      case kwStop:
        if (IsValidDate(token) && date > criteria.start) {
          criteria.stop = date;
        } else {
          error("Invalid Ending Date: ", token);
        }
        active = kwNone;
        break;
      case kwCodes:
        // A code opens a range of just itself, which To may widen: "Codes a01 To a05 r01" gives
        // a01 to a05 and r01 to r01, as reading codes resumes after To.
        criteria.fromCodes << token.toLower();
        criteria.toCodes << token.toLower();
        break;
      case kwTo:
        // An upper end needs a range to close.
        if (criteria.toCodes.isEmpty()) {
          error("No Codes before To: ", token);
        } else {
          criteria.toCodes.last() = token.toLower();
        }
        active = kwCodes;
        break;
      case kwDivisions:
        if (token.size() == 1 && IsDigit(token[0]) &&
            BooksCtl->IsValidDivision(QStringLiteral("a01") + token) && !criteria.divisions.contains(token)) {
          criteria.divisions << token;
        } else {
          error("Invalid Division: ", token);
        }
        break;
      case kwSubacct:
        criteria.subAccounts << token;
        // Takes one word, so each further word needs its own Subacct.
        active = kwNone;
        break;
    }
  }
  (void)SaveToFile(lines + errors, file);
  return errors.isEmpty();
}

QStringList GetFiles(const QString& start, const QString& stop) {
  int low = GetYear(start).toInt();
  int high = GetYear(stop).toInt();
  // A fiscal year not ending in December spans two calendar years, so the range grows by a year at
  // both ends: 52 to 53 becomes 51 to 54. This choice is coarse; ExtractOptions cuts by entry
  // date.
  if (BooksCtl->YearEndMonth != QLatin1String("12") && GetYear(start) != QLatin1String("00")) {
    --low;
    ++high;
  }
  QStringList names;
  GetFileNames(BooksCtl->ClientPath + QStringLiteral("Books*.*"), names);
  QStringList files;
  for (const QString& name : names) {
    const QFileInfo info(name);
    const QString yy = name.mid(5, 2);
    if (MonthToNumber(info.suffix()) < 0 || yy.size() != 2 || !IsDigit(yy[0]) || !IsDigit(yy[1])) continue;
    const int year = YearToBias(yy.toInt());
    if (year >= low && year <= high) files << BooksCtl->ClientPath + name;
  }
  return files;
}

bool IsAccountCodeSelect(const QString& code, const TExtractCriteria& criteria) {
  const QString major = code.left(3);
  // Only the first three characters of the code are compared, so range ends should be three long:
  // a lower end "a010" sorts after "a01" and misses that account. Without ranges nothing is
  // selected.
  for (qsizetype i = 0; i < criteria.fromCodes.size(); ++i) {
    if (criteria.fromCodes[i] <= major && major <= criteria.toCodes[i]) return true;
  }
  return false;
}

bool IsDivisionSelect(const QString& code, const TExtractCriteria& criteria) {
  return criteria.divisions.isEmpty() || criteria.divisions.contains(GetDivisionCode(code));
}

bool InSubAccount(const TExtractCriteria& criteria, const QString& description) {
  if (criteria.subAccounts.isEmpty()) return true;
  return std::any_of(
      criteria.subAccounts.begin(), criteria.subAccounts.end(),
      [&description](const QString& s) { return description.contains(s, Qt::CaseInsensitive); });
}

bool ExtractOptions(const QString& optionsFile) {
  TExtractCriteria criteria;
  if (!GetExtractOptions(optionsFile, criteria)) return false;
  const QString year = BooksCtl->SelectedYear;
  const QString month = BooksCtl->SelectedMonth;
  QStringList extract;
  for (const QString& file : GetFiles(criteria.start, criteria.stop)) {
    const QString name = QFileInfo(file).fileName();
    // ExtractBooks is not given the file, so the selection has to name its month before the call.
    BooksCtl->SelectedYear = GetFullYear(name.mid(5, 2));
    BooksCtl->SelectedMonth = MonthName(MonthToNumber(QFileInfo(name).suffix()));
    QStringList fileNames;
    bool editBooks = false;
    if (!ExtractBooks(fileNames, false, true, editBooks) || HasEntryWithoutAccounts()) {
      (void)MessageBox(QStringLiteral("Formatting/Reconcilation Errors in file: ") + file, 1, 4,
                       QStringLiteral("Books"));
      BooksCtl->Entries.clear();  // a month with errors gives nothing, not the rest of its lines
    }
    for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
      const QString debit = GetFormattedDebitAccountCode(i);
      const QString credit = GetFormattedCreditAccountCode(i);
      const QString date = GetFormattedDate(i);
      // The account and the division test may be met by different sides of the entry.
      if ((IsAccountCodeSelect(debit, criteria) || IsAccountCodeSelect(credit, criteria)) &&
          (IsDivisionSelect(debit, criteria) || IsDivisionSelect(credit, criteria)) &&
          InSubAccount(criteria, GetFormattedDescription(i)) &&
          !IsToDateReferenceCode(GetFormattedReferenceCode(i)) && criteria.start <= date &&
          date <= criteria.stop) {
        extract << BooksCtl->Entries[i];
      }
    }
  }
  // Cleared even if nothing matched, so that the last month loaded does not pass for the result.
  BooksCtl->Entries.clear();
  BooksCtl->AccountCodesUsed.clear();
  if (!extract.isEmpty()) {
    // Entries equal in their first six characters keep the order in which they were read.
    std::stable_sort(extract.begin(), extract.end(),
                     [](const QString& a, const QString& b) { return a.left(6) < b.left(6); });
    BooksCtl->Entries = extract;
    GetUniqueAccountCodes();
    QStringList& codes = BooksCtl->AccountCodesUsed;
    // An extracted entry also brings in the account of its other side, which is dropped from the
    // list here. Going backwards keeps the remaining indexes valid; the first two items are left
    // untested.
    for (qsizetype i = codes.size() - 1; i >= 2; --i) {
      if (!IsAccountCodeSelect(codes[i], criteria) || !IsDivisionSelect(codes[i], criteria))
        codes.removeAt(i);
    }
  }
  BooksCtl->SelectedYear = year;
  BooksCtl->SelectedMonth = month;
  return true;
}
