/*
 * Writes the month's entries as lines of separated fields, and reads such lines, or tab-separated
 * ones, back as new lines of the month's book file. Exporting walks the accounts in use and asks
 * EntryShare for each entry's part. Importing first turns the file into a block of book lines,
 * reporting refused lines on the way, then exchanges that block for an earlier one in a copy of
 * the book. Saving the copy is the last step, so an early return leaves the book file as it was.
 * Both directions use the Accounts.Ext codes, the import with the table reversed, and hold amounts
 * in whole cents.
 */
#include "bookkeeping/BKAnsi.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"

namespace {

// Joins the fields on export and splits them on import; the blank is part of it.
const QString kSeparator = QStringLiteral("; ");

// Accounts.Ext: this system's code -> the other system's code.
QHash<QString, QString> ExternalCodes() {
  // Stays empty when the file cannot be loaded; accounts then go out under their own codes.
  QHash<QString, QString> codes;
  QStringList lines;
  if (LoadFromFileEx(lines, GetExternalAccountCodes())) {
    for (const QString& line : lines) {
      const QString own = Token(line, 1);
      // The first line for a code wins; later duplicates are ignored.
      if (!own.isEmpty() && !codes.contains(own)) codes.insert(own, Token(line, 2));
    }
  }
  return codes;
}

QString ExportDescription(int i) {
  QString description = GetFormattedDescription(i);
  // A semicolon left in the text could be taken for a separator and shift the fields behind it
  // when the line is read back.
  return description.replace(u';', u',');
}

// One import line as account, amount (cents) and description; false when
// it has no amount field.
struct TImportLine {
  // The date stays empty for a tab line; amountText keeps the amount as written, for the message
  // that refuses it.
  QString date, account, amountText, description;
  TAmount amount = 0;
};

bool ReadImportLine(const QString& line, const QHash<QString, QString>& ownCodes, TImportLine& read) {
  // One tab anywhere decides the form. value() answers an empty string for an absent field, so a
  // tab line is never refused for its form.
  if (line.contains(u'\t')) {
    const QStringList fields = line.split(u'\t');
    read.account = fields.value(0).trimmed().toLower();
    read.amountText = fields.value(1);
    read.description = fields.value(2).trimmed();
    // A blank amount reads as zero, which the import skips without a report.
    read.amount = read.amountText.trimmed().isEmpty() ? 0 : ParseDecimalAmount(read.amountText);
    return true;
  }
  // The export's own form: its amount is in cents.
  const QStringList fields = line.split(kSeparator);
  // The description, the fifth field, is the last one needed; the titles behind it are not read.
  if (fields.size() < 5) return false;
  read.date = fields[0].trimmed();
  // A code the table does not know is taken as one of this system's own.
  read.account = ownCodes.value(fields[1].trimmed(), fields[1].trimmed()).toLower();
  read.amountText = fields[2];
  read.description = fields[4].trimmed();
  bool ok = false;
  read.amount = fields[2].trimmed().toLongLong(&ok);
  // A failed conversion leaves 0, which the import would skip in silence; kInvalidAmount gets it
  // reported. The smallest value is refused too, as it has no positive counterpart when the import
  // drops the sign.
  if (!ok || read.amount == std::numeric_limits<TAmount>::min()) read.amount = kInvalidAmount;
  return true;
}

}  // namespace

// Builds the cents from the matched digits without floating point: "12.5" gives whole 12 and cents
// "50", so 1250, and ".5" gives 50. A comma between thousands does not match and is refused.
TAmount ParseDecimalAmount(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^([-+]?)\\$?(\\d*)(?:\\.(\\d{0,2}))?$"));
  QString cleaned = text.trimmed();
  cleaned.remove(u' ');
  // Takes off a "$" before the sign, as in "$-5"; the pattern itself allows one after it, as in
  // "-$5".
  if (cleaned.startsWith(u'$')) cleaned = cleaned.mid(1);
  const QRegularExpressionMatch match = form.match(cleaned);
  // Each part of the pattern is optional, so an empty text, a lone sign or a lone point matches as
  // well and is turned away here.
  if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
    return kInvalidAmount;
  const QString cents = match.captured(3).leftJustified(2, u'0');
  bool ok = false;
  const qlonglong whole = match.captured(2).isEmpty() ? 0 : match.captured(2).toLongLong(&ok);
  if (!match.captured(2).isEmpty() && !ok) return kInvalidAmount;
  TAmount amount = 0;
  // A whole part that fits can still overflow once it is multiplied into cents.
  if (__builtin_mul_overflow(whole, TAmount{100}, &amount) ||
      __builtin_add_overflow(amount, cents.toLongLong(), &amount)) {
    return kInvalidAmount;
  }
  return match.captured(1) == QLatin1String("-") ? -amount : amount;
}

bool AnsiExportBooks() {
  const QHash<QString, QString> external = ExternalCodes();
  QStringList lines;
  // Goes by account first, so the lines come out grouped by account. The first two elements of the
  // list are not exported.
  for (qsizetype a = 2; a < BooksCtl->AccountCodesUsed.size(); ++a) {
    const QString& account = BooksCtl->AccountCodesUsed[a];
    for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
      TAmount amount = 0;
      if (!EntryShare(i, account, amount)) continue;
      const QStringList fields = {YearToExternal(GetFormattedDate(i)),
                                  external.value(account, account),
                                  AmountToStr(amount),
                                  GetFormattedReferenceCode(i),
                                  ExportDescription(i),
                                  BooksCtl->GetAccountTitle(account).trimmed(),
                                  BooksCtl->GetDivisionTitle(account).trimmed()};
      lines << fields.join(kSeparator) + kSeparator;
    }
  }
  return SaveToFile(lines, GetAnsiBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth));
}

namespace {

const QString kImportStart = QStringLiteral("* AnsiImportStart ");
const QString kImportEnd = QStringLiteral("* AnsiImportEnd ");

bool HasEntryLine(const QStringList& lines) {
  return std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) { return !IsCommentLine(line); });
}

}  // namespace

bool IsAnsiImportMarker(const QString& line) {
  // Looks inside the line, since "aa  0 " and perhaps a date stand before the marker text; the
  // year and month behind it are not compared.
  return line.contains(kImportStart) || line.contains(kImportEnd);
}

bool AnsiImportBooks() {
  QStringList imported;
  const QString importFile = GetAnsiBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth);
  const QString shownName = QFileInfo(importFile).fileName();
  (void)LoadFromFileEx(imported, importFile);
  const QString bookFile = GetBookName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth);
  QStringList book;
  (void)LoadFromFileEx(book, bookFile);

  QHash<QString, QString> ownCodes;
  const QHash<QString, QString> external = ExternalCodes();
  // Reversed for the way back. Two own codes sharing one external code would leave just one of
  // them here, so the codes need to differ on the other side too.
  for (auto it = external.cbegin(); it != external.cend(); ++it) ownCodes.insert(it.value(), it.key());

  // Every refused line is reported before the run gives up, so that one
  // correction of the file can fix them all.
  bool failed = false;
  const auto refuse = [&failed](const QString& what, const QString& line) {
    SignalContinue(QStringLiteral("Invalid Import Entry ") + what + QStringLiteral(" <") + line +
                   QLatin1Char('>'));
    failed = true;
  };
  TAmount total = 0;
  bool exportForm = false;
  QStringList block;
  for (const QString& line : imported) {
    if (line.trimmed().isEmpty()) continue;
    TImportLine read;
    if (!ReadImportLine(line, ownCodes, read)) {
      refuse(QStringLiteral("Form="), line);
      continue;
    }
    // A single line of this form is enough to bring up the question about the month's own export
    // below.
    if (!line.contains(u'\t')) exportForm = true;
    if (read.amount == kInvalidAmount) {
      refuse(QStringLiteral("Amount=") + read.amountText, line);
      continue;
    }
    // Skipped before the account is looked at, so a zero line with an unknown account is not
    // reported.
    if (read.amount == 0) continue;
    // The account as the check will read the generated line.
    QString debit, credit;
    if (FormatAccountCodes(QLatin1Char('d') + read.account, debit, credit) != beNone) {
      refuse(QStringLiteral("Account=") + read.account, line);
      continue;
    }
    const TAmount size = read.amount < 0 ? -read.amount : read.amount;
    // Debits and credits both add their size: 12.50 and -5.00 make a total of 17.50, which the
    // closing batch line carries.
    if (!AddToTotal(total, size)) {
      refuse(QStringLiteral("Total too large at Amount=") + read.amountText, line);
      continue;
    }
    QString entry = (read.amount > 0 ? u'd' : u'c') + read.account + QLatin1Char(' ') + AmountToPrint(size) +
                    QStringLiteral("/0 AJE ") + read.description;
    if (!read.date.isEmpty()) entry.prepend(read.date + QLatin1Char(' '));
    block << entry.trimmed();
  }
  // These two lines are added even when no entry was, so it is total, not block, that tells an
  // empty import.
  block << QStringLiteral("ll 0/0 AJE Force Batch Balance")
        << QStringLiteral("aa ") + AmountToPrint(total) + QStringLiteral(" ckp 1/1");
  if (failed) return false;
  if (total <= 0) {
    SignalContinue(QStringLiteral("Nothing to import: ") + shownName +
                       QStringLiteral(" holds no entry with an amount; the books are unchanged."),
                   mtWarning);
    return false;
  }

  // The import stands between marker lines (zero batch lines, as the bank
  // download's), so that importing the month again replaces it instead of
  // adding every entry a second time.
  const QString key = BooksCtl->SelectedYear + QLatin1Char(' ') + BooksCtl->SelectedMonth;
  const QString start = kImportStart + key;
  const QString end = kImportEnd + key;
  // The old block has to be copied before the next call removes it; the copy is compared with the
  // new block further down.
  const QStringList earlier = MarkedBlock(book, start, end);
  // With the earlier import gone, HasEntryLine below sees just the month's other entries, so
  // repeating an import into otherwise empty books does not raise the double-count question.
  DeleteMarkedBlocks(book, start, end);
  const QString caption = QStringLiteral("Ansi Import");
  const QString shownMonth = BooksCtl->SelectedMonth + QLatin1Char(' ') + BooksCtl->SelectedYear;
  // The export's own form read into books that already hold entries is
  // most likely the month's own export: every entry would count twice.
  if (exportForm && HasEntryLine(book) &&
      !MessageBox(shownName + QStringLiteral(" is in the form Ansi Export writes, and the books of ") +
                      shownMonth +
                      QStringLiteral(" already hold entries: if it is this month's own export, importing it "
                                     "counts every entry twice. Import it anyway?"),
                  mtConfirmation, 0, caption)) {
    return false;
  }
  if (!earlier.isEmpty() && earlier != block &&
      !MessageBox(QStringLiteral("The books of ") + shownMonth +
                      QStringLiteral(" already hold an earlier Ansi Import, which this import of ") +
                      shownName + QStringLiteral(" replaces. Go on?"),
                  mtConfirmation, 0, caption)) {
    return false;
  }
  // Dated with the month's first day: in a book that is still empty an
  // undated first line would fall on the earliest date the books know.
  const QString marker = QStringLiteral("aa  0 ") + start;
  book << (HasEntryLine(book) ? marker
                              : YearMonthDigits(BooksCtl->SelectedYear, BooksCtl->SelectedMonth) +
                                    QStringLiteral("01 ") + marker)
       << block << QStringLiteral("aa  0 ") + end;
  return SaveToFile(book, bookFile);
}
