#pragma once
// The travel log of the chosen month ("Trvlg" yy "." Mmm): per vehicle,
// odometer readings of business and personal trips, gas purchases, the
// allowance rate and the closing reading. The log is checked first (error
// lines go into the file after the lines concerned, replaced on every
// check); a clean log prints every trip with its distance, the totals
// priced at the allowance rate (each vehicle at its own last "opt" line,
// a vehicle without one at the log's last), the gas cost and fuel
// statistics.
// Headless (QtCore only); GUI thread, needs a live BooksCtl.
//
// A line: [vehicle] date kind reading text. The vehicle is any token that
// is not a whole number (absent: the vehicle of the line before; "One"
// before the first); the date may give only its last digits; the kind is
// "bus"/"b", "per"/"p", "gas", "opt" (the reading is then the allowance in
// cents a kilometre) or "end"; gas text: price a litre in cents ("98.9"),
// cost, and an exchange rate in percent for a purchase abroad (price a US
// gallon, cost in the foreign currency).

#include <QString>

// True when the log was found and clean (it was then printed). False when
// it is missing or has errors; the dialog opens it then.
bool PrintTravelExpenseReport(const QString& outputName);
// A number of tenths with its decimal point: 452 is "45.2", 5 is ".5".
QString FormatInt(qint64 tenths);
