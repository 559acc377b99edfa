#pragma once
// Cheques of the month printed on pre-printed forms, and the vendor list.
// A cheque is an entry crediting the main bank account a010 whose
// reference begins with a digit (the cheque number). Its payee is the
// description after "//" (the whole description without one); a payee
// beginning "#" is a key of the vendor file Vendor.Ctl, whose groups are a
// key line ("#HYDRO"), the payee's name and address lines. Headless
// (QtCore only); GUI thread, needs a live BooksCtl whose entries passed the
// check. The cheques go through the line-report writer, one print job
// each.

#include <QList>
#include <QString>
#include <QStringList>

// The layout of the cheques: the CPA layout (eight-digit dates, century
// first) or the standard one. Kept for the program's run.
extern bool CpaChequeFormat;

// One cheque of the month as the dialog lists it.
struct TChequeItem {
  int entry = 0;         // index in BooksCtl->Entries
  QString number;        // the cheque number
  QString text;          // date, number and payee
  bool checked = false;  // its number waits on the cheque list (Cheques.Ctl)
};
QList<TChequeItem> ChequeItems();
// Prints the cheque of entry `entry`. Nothing is printed when its payee's
// address is not in the vendor file; nothing reached paper when no
// printer took it. Only a printed cheque's number leaves the cheque list
// (saved by the dialog's Exit).
enum class TChequePrint { printed, noVendor, notPrinted };
TChequePrint PrintCheque(int entry);

// The index of the line after the first line equal to `text`, or -1.
int FindVendor(const QString& text, const QStringList& vendors);
// The payee lines of a pay-to text: itself, or the vendor's name and
// address lines for a "#" key. False when the key or the file is missing.
bool LookUpVendorAddress(const QString& payTo, QStringList& lines);
// "20090307" in the CPA layout, else "Mar 07, 2009"; from "090307".
QString FormatDateForCheque(const QString& date);
// "$1250.05": "One Thousand Two Hundred Fifty Dollars and 5 Cents.";
// empty from 100000 dollars on.
QString ConvertAmountToWords(const QString& amountText);
QString ConvertDollarsToWords(qint64 dollars);
// The vendor list of the file, sorted by name and address.
void PrintVendors(const QString& vendorFile);
