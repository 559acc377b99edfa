/*
 * Works out the lines of the tax statement from account balances and prints them. Print first sums
 * the balances, then evaluates the control lines from top to bottom, and last checks how often
 * each balance was used. The order of the control lines matters, because a variable holds only
 * what earlier lines have added to it.
 */
#include "bookkeeping/BkFedTax.h"

#include <array>
#include <vector>

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLst.h"

namespace {

struct TTaxRecord {
  int used = 0;
  QString code;
  TAmount balance = 0;
};

// A letter's position here picks its slot in variables_: A gives index 1 and slot 0, C gives 6 and
// slot 5. A further letter needs a larger array.
const QString kVariables = QStringLiteral("ALQREC");

// 1..6 for a variable's letter, else 0.
int ComputeVariableIndex(const QString& token) {
  return token.size() == 1 ? static_cast<int>(kVariables.indexOf(token[0])) + 1 : 0;
}

TAmount ComputeAccountTotal(const QString& code) {
  TAmount total = 0;
  for (int i = 0; i < BooksCtl->Entries.size(); ++i) {
    TAmount share = 0;
    if (EntryShare(i, code, share)) (void)AddToTotal(total, share);
  }
  return total;
}

class TTaxStatement {
 public:
  bool Print(const QString& outputName);

 private:
  // Variables are tried first, so a single letter of kVariables is never looked up as an account.
  // An account term counts one use on every record it begins: with r101 and r102 on record, r10
  // takes both. A valid code without a record gives zero and no error line.
  TAmount ComputeAmount(const QString& term, const QString& taxCode) {
    if (const int v = ComputeVariableIndex(term); v > 0) return variables_[static_cast<size_t>(v - 1)];
    if (!BooksCtl->IsValidAccountCode(term)) {
      UndefinedCode(taxCode, term);
      return 0;
    }
    TAmount sum = 0;
    for (TTaxRecord& record : records_) {
      if (!record.code.startsWith(term, Qt::CaseInsensitive)) continue;
      ++record.used;
      (void)AddToTotal(sum, record.balance);
    }
    return sum;
  }
  void UndefinedCode(const QString& taxCode, const QString& token) {
    (void)PrintLine(QStringLiteral("*** Error  TaxCode: ") + taxCode +
                    QStringLiteral(" Undefined account code ") + token);
  }

  std::array<TAmount, 6> variables_{};
  std::vector<TTaxRecord> records_;
};

bool TTaxStatement::Print(const QString& outputName) {
  for (qsizetype a = 2; a < BooksCtl->AccountCodesUsed.size(); ++a) {
    const QString& code = BooksCtl->AccountCodesUsed[a];
    const TAmount balance = ComputeAccountTotal(code);
    if (balance != 0) records_.push_back({0, code, balance});
  }
  QStringList lines;
  if (!LoadFromFileEx(lines, GetTaxStatementControlFile())) return true;

  bool result = true;
  PrintOpen(outputName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  QString taxCode;
  for (QString rest : lines) {
    rest = rest.trimmed();
    if (rest.isEmpty()) continue;
    taxCode = GetFirstToken(rest);
    const QString description = GetFirstToken(rest);
    TAmount amount = 0;
    // The mode holds until the next operator, so "r10 - e40 e41" subtracts both e codes. After "="
    // the amount so far is added to the variable, not put in its place, so several lines can build
    // one total.
    enum { kAdd, kSubtract, kAssign } mode = kAdd;
    while (!rest.isEmpty()) {
      const QString token = GetFirstToken(rest);
      if (token == QLatin1String("+")) {
        mode = kAdd;
      } else if (token == QLatin1String("-")) {
        mode = kSubtract;
      } else if (token == QLatin1String("=")) {
        mode = kAssign;
      } else if (mode == kAssign) {
        const int v = ComputeVariableIndex(token);
        if (v == 0) {
          UndefinedCode(taxCode, token);
          result = false;
        } else {
          (void)AddToTotal(variables_[static_cast<size_t>(v - 1)], amount);
        }
      } else if (!token.isEmpty()) {
        const TAmount term = ComputeAmount(token, taxCode);
        (void)AddToTotal(amount, mode == kAdd ? term : -term);
      }
    }
    // Tested only after the terms were worked out, so an unprinted line has still fed its
    // variables and counted its accounts as used.
    if (SkipPrintLine(taxCode, amount)) continue;
    if (taxCode == QLatin1String("0000")) {
      (void)PrintLine(description);
    } else if (taxCode == QLatin1String("0001")) {
      PrintNewPage(QString(), BooksCtl->GetAccountingDate());
      (void)PrintLine(description);
    } else {
      (void)PrintLine(PadLine(description.left(60), 60) + PadLine(taxCode.left(6), 6) +
                      FormatPrintAmount(amount).rightJustified(13));
    }
  }
  for (const TTaxRecord& record : records_) {
    // Accounts with a zero balance never entered records_, so they are not reported as unused.
    if (record.used == 0) {
      (void)PrintLine(QStringLiteral("*** Error  Account code not used  ") + record.code + QLatin1Char(' ') +
                      AmountToPrint(record.balance));
      result = false;
    } else if (record.used > 1 &&
               GetMajorCode(record.code).compare(QLatin1String("l64"), Qt::CaseInsensitive) != 0) {
      (void)PrintLine(QStringLiteral("*** Error  TaxCode: ") + taxCode +
                      QStringLiteral(" Account code used ") + record.code + QStringLiteral("  Times: ") +
                      QString::number(record.used));
    }
  }
  PrintClose();
  return result;
}

}  // namespace

bool PrintTaxStatement(const QString& outputName) {
  return TTaxStatement().Print(outputName);
}

// Adding 50 before the integer division does the rounding: 250 gives "3 ", and -250 gives "(3)"
// from 249 + 51 = 300. Only an exact zero is empty; 49 prints as "0 ".
QString FormatPrintAmount(TAmount cents) {
  if (cents > 0) return QString::number((cents + 50) / 100) + QLatin1Char(' ');
  if (cents < 0) return QLatin1Char('(') + QString::number((-(cents + 1) + 51) / 100) + QLatin1Char(')');
  return QString();
}

// Codes are compared as text, which agrees with number order while they have four digits. The
// title codes 0000 and 0001 sort below the ranges, so their zero amount does not suppress them.
bool SkipPrintLine(const QString& taxCode, TAmount amount) {
  if (amount != 0) return false;
  const auto in = [&taxCode](const char* low, const char* high) {
    return taxCode >= QLatin1String(low) && taxCode < QLatin1String(high);
  };
  return in("1000", "2599") || in("2600", "3499") || in("8000", "8299") || in("8520", "9367");
}
