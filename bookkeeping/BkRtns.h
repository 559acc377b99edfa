#pragma once
// The plain routines of the bookkeeping: the names of a client folder's
// files, the month table, book dates, amounts, account codes and a few text
// helpers. Headless (QtCore only); GUI thread, as the names of a client's
// files come from the one control object (BkFil.h).
//
// Dates are six digits "yymmdd". In book files and everything the user
// types they are external (years 79..99 are 1979..1999, 00..78 are
// 2000..2078); entries carry internal dates whose year is biased (1979 is
// 00, 2078 is 99) so that text order is date order.
//
// Amounts are exact signed 64-bit numbers of cents; kInvalidAmount marks a
// text that is no amount.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>

// ---- File names of a client folder -------------------------------------------------
// Each is the client folder (while a client is chosen) + the name. `year`
// has two or four digits (reduced to two); `month` is a number "1".."12" or
// a month name.

QString FormatYear(const QString& year);
QString FormatMonth(const QString& month);
QString GetBookName(const QString& year, const QString& month);                     // "Books09.Jun"
QString GetStatementNameForBankAccount(const QString& year, const QString& month);  // "Stmts09.Jun"
// "Stmts.." for the main bank account (a01..), else "Stm" + yy + the
// account's first three characters in upper case ("????" gives a mask).
QString GetStatementName(const QString& account, const QString& year, const QString& month);
QString GetInternetName(const QString& account, const QString& year, const QString& month);  // "Int09A02.Jun"
QString GetBudgetName(const QString& year, const QString& month);                            // "Budgt09.Jun"
QString GetTravelLogName(const QString& year, const QString& month);                         // "Trvlg09.Jun"
QString GetAnsiBookName(const QString& year, const QString& month);                          // "Expt09.Jun"
QString GetMissingChequeNumbersFile(const QString& fourDigitYear);                           // "Mis09.dat"
QString GetAccountControlFileName();                                                         // "Books.Ttl"
QString GetAutoAccountCodesControlFilename();                                                // "AutoCode.Dat"
QString GetChequeControlFile();                                                              // "Cheques.Ctl"
QString GetVendorControlFile();                                                              // "Vendor.Ctl"
QString GetExternalAccountCodes();                                                           // "Accounts.Ext"
QString GetTaxStatementControlFile();                                                        // "TaxStmts.Ttl"
// A fresh temporary file name in the system's temporary folder.
QString GetReportFileName();
// The budget of the fiscal year holding month `mm` of year `yy`: it is
// named after the year-end month that opened that year.
QString GetBudgetNameCurrent(const QString& yy, const QString& mm);
// The budget a roll-forward makes: only when `month` is the year-end month.
QString GetBudgetNameNext(const QString& year, const QString& month);

// ---- Months --------------------------------------------------------------------------

// "Jan".."Dec" for 0..11.
QString MonthName(int index);
// The index 0..11 of a month name (any case), or -1.
int MonthToNumber(const QString& name);
// 31, 29, 31, ... for 0..11 (February held as 29).
int DaysInMonth(int index);

// ---- Dates ---------------------------------------------------------------------------

// "19" or "20" + yy ("78" is 2078, "79" 1979); empty for a text no number.
QString GetFullYear(const QString& yy);
// The yymm that starts the dates of a month of the books ("0906" for 2009
// and "Jun").
QString YearMonthDigits(const QString& year, const QString& monthName);
int YearToBias(int externalYear);
int YearFromBias(int internalYear);
QString YearToInternal(const QString& date);
QString YearToExternal(const QString& date);
// Characters 1-2, 3-4, 5-6; a missing month or day reads as "01".
QString GetYear(const QString& date);
QString GetMonth(const QString& date);
QString GetDay(const QString& date);
// Replace one part; a one-character value gets a leading "0".
QString SetYear(const QString& date, const QString& year);
QString SetMonth(const QString& date, const QString& month);
QString SetDay(const QString& date, const QString& day);
// Six digits, month 1..12, day within the month (February 29 only when the
// two-digit year divides by 4).
bool IsValidDate(const QString& date);
// A number held as text, stepped and kept at its width ("99" + 1 is "00";
// "00" - 1, or a text no number, gives all "9"s; incrementing a text no
// number leaves it).
QString IncrementString(const QString& text);
QString DecrementString(const QString& text);

// ---- Amounts -------------------------------------------------------------------------

using TAmount = int64_t;
inline constexpr TAmount kInvalidAmount = std::numeric_limits<int64_t>::max();

// The plain cents text ("-12345").
QString AmountToStr(TAmount cents);
// "0.05", "-12.34": no thousands separators.
QString AmountToPrint(TAmount cents);
// A cents text: the first "." dropped, "$" read as blank, trimmed; empty is
// 0; anything but a signed 64-bit number is kInvalidAmount.
TAmount StrToAmount(const QString& text);
// An amount typed in currency units: "12" and "12." are 1200, "12.5" 1250.
TAmount StrToAmountAddCents(const QString& text);
// The sum of two cents texts as a cents text. An overflow is a fault:
// Signal.
QString AddAmounts(const QString& a, const QString& b);
// Adds to a running total; false, leaving it as it was, when the sum would
// not fit.
[[nodiscard]] bool AddToTotal(TAmount& total, TAmount amount);
// The absolute difference of two totals as printed ("?" when it would not
// fit in an amount).
QString PrintedDifference(TAmount a, TAmount b);
// The amount as printed, right-aligned in `width` characters; a longer one
// keeps one blank in front, so that it stays a token of its own.
QString AmountInField(TAmount cents, int width);

// ---- Account codes -------------------------------------------------------------------
// Four characters: type letter, two digits of account, one division digit.

QString GetAccountType(const QString& code);     // character 1 (a blank when empty)
QString GetMajorCode(const QString& code);       // characters 1-3
QString GetAccountSubType(const QString& code);  // characters 2-4
QString GetDivisionCode(const QString& code);    // character 4, a blank read as "0"
QString SetDivisionCode(const QString& code, QChar division);
// Characters 2-4 digits, a known type (a, c, d, e, l, r) and, beyond three
// characters, a digit as division.
bool IsAccountCodeFormat(const QString& code);
// "a010" for a "Stmts" file, else characters 6-8 lower-cased + "0".
QString GetAccountCodeFromFileName(const QString& name);
// "BTD", "MTD", "QTD", "YTD": opening figures exempt from date checks.
bool IsToDateReferenceCode(const QString& reference);

// ---- The fiscal year of the chosen month (needs the control object) -----------

// The fiscal month 1..12 of calendar month `mm` (the year-end month is 12).
int GetMonthOfYear(const QString& mm);
bool IsCurrentYear(const QString& internalDate);
bool IsCurrentMonth(const QString& internalDate);
bool IsCurrentQuarter(const QString& internalDate);

// ---- Text -----------------------------------------------------------------------------

QString PadLine(const QString& text, int width);
// Trimmed, every run of blanks one blank.
QString RemoveSpaces(const QString& text);
// The first token (blank-separated; a quoted token without its quotes);
// removed from `text` with the one character after it, the rest trimmed.
QString GetFirstToken(QString& text);
// Files of the client folder matching "*." + extension lose that extension
// and any dots left at their end. True when one was found.
bool RenameFiles(const QString& extension);
