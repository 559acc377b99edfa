/*
 * Prints the chosen month's book file as a paged listing. PrintBooks loads the file and hands each
 * line with its index to ListedLine, which cuts it into date, account, amount, reference and
 * description and sets these in fixed columns, or returns an empty text for a line to be left out.
 * NewPage starts each page with the column headings.
 */
#include "bookkeeping/BkPrtBks.h"

#include <algorithm>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLst.h"

namespace {

bool IsWholeNumber(const QString& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void NewPage() {
  PrintNewPage(QStringLiteral("Transactions"), BooksCtl->GetAccountingDate());
  (void)PrintLine(QString());
  // The first three headings end where ListedLine's right-aligned values end ("Date" at column 15,
  // "Account" at 25, "Amount" at 41), so change the widths in both places together.
  QString heading = PadLine(QString(11, u' ') + QStringLiteral("Date"), 18) + QStringLiteral("Account");
  heading = PadLine(heading, 35) + QStringLiteral("Amount");
  heading = PadLine(heading, 45) + QStringLiteral("Ref");
  heading = PadLine(heading, 50) + QStringLiteral("Description");
  (void)PrintLine(heading);
  (void)PrintLine(QString());
}

// Digits and points, with the GST it contains after one "/" ("113.00/13.00"),
// as the book notation writes an amount; anything else may be a typing
// mistake and is starred.
bool IsPlainAmount(const QString& amount) {
  // An empty amount passes as plain; a second "/" gives three parts and fails.
  const QStringList parts = amount.split(u'/');
  return parts.size() <= 2 && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
           return std::all_of(part.begin(), part.end(),
                              [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; });
         });
}

// One book line as listed; empty for a line carrying a balance forward.
QString ListedLine(int index, const QString& raw) {
  const QString number = PadLine(QString::number(index) + QLatin1Char('.'), 9);
  if (IsCommentLine(raw)) return number + raw;
  QString rest = RemoveSpaces(raw);
  // Cuts at one blank, so two blanks in a row would give an empty token and shift the later
  // fields; once the text is used up, further tokens are empty.
  const auto take = [&rest]() {
    const qsizetype blank = rest.indexOf(u' ');
    const QString token = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    return token;
  };
  QString date = take();
  QString account;
  // An entry may lack a date; its first token is then the account.
  if (IsWholeNumber(date)) {
    account = take();
  } else {
    account = date;
    date.clear();
  }
  QString amount = take();
  if (!IsPlainAmount(amount)) {
    // The stars replace the first three characters: "12x.50" is listed as "***.50".
    amount = QStringLiteral("***") + amount.mid(3);
  }
  QString reference;
  // "123 Rent" splits into reference "123" and description "Rent", but "1234 Rent" has no blank in
  // fourth place and stays whole as description.
  if (rest.size() == 3 || (rest.size() == 4 && IsWholeNumber(rest))) {
    reference = rest;
    rest.clear();
  } else if (rest.size() > 4 && rest[3] == u' ') {
    reference = rest.left(3);
    rest = rest.mid(4);
  }
  if (IsToDateReferenceCode(reference)) return QString();
  if (account.compare(QLatin1String("aa"), Qt::CaseInsensitive) == 0) {
    account = QStringLiteral("batch");
    date.clear();
  }
  QString line = PadLine(number + date.rightJustified(6), 17) + account.toUpper().rightJustified(8);
  line = PadLine(line, 29) + amount.rightJustified(12);
  line = PadLine(line, 45) + reference;
  return PadLine(line, 50) + rest.trimmed().left(27);
}

}  // namespace

void PrintBooks(const QString& outputName) {
  QStringList lines;
  if (!LoadFromFileEx(lines, GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth))) return;
  PrintOpen(outputName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  NewPage();
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = ListedLine(i, lines[i]);
    // Lines left out still use up their number, so the numbers give the place in the file, counted
    // from 0.
    if (line.isEmpty()) continue;
    if (IsNewPage(1)) NewPage();
    (void)PrintLine(line);
  }
  PrintClose();
}
