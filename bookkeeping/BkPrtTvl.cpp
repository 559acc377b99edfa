/*
 * Checks the month's travel log line by line and prints it once no line is in error.
 * PrintTravelExpenseReport passes each line to Extract with one TLogState, which carries vehicle,
 * date, reading and kind forward, and collects trips, vehicles and first odometer readings. The
 * lines, with any error texts, are saved before the result is decided. TTravelReport::Print then
 * sorts the trips, works out distances from later readings and ends with totals, statistics and a
 * table of fills. It relies on the check having passed: it looks up vehicles and divides by gas
 * prices without testing again.
 */
#include "bookkeeping/BkPrtTvl.h"

#include <algorithm>
#include <map>
#include <vector>

#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLst.h"

namespace {

enum TTravelKind : int { tkInvalid = 0, tkBusiness, tkPersonal, tkGas, tkRate, tkEnd };

const QString kNotDefined = QStringLiteral("n/a");

// Accepts ASCII digits alone: a sign, a point or an empty text fails. Extract relies on it to tell
// a vehicle name ("Car2") from a date part ("15") at the start of a line.
bool IsWholeNumber(const QString& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int ReferenceCodeType(const QString& token) {
  const QString kind = token.toLower();
  if (kind == QLatin1String("bus") || kind == QLatin1String("b")) return tkBusiness;
  if (kind == QLatin1String("per") || kind == QLatin1String("p")) return tkPersonal;
  if (kind == QLatin1String("gas")) return tkGas;
  if (kind == QLatin1String("opt")) return tkRate;
  if (kind == QLatin1String("end")) return tkEnd;
  return tkInvalid;
}

// One valid line of the log.
struct TTrip {
  QString sortKey;  // internal date + reading, then the rest
  QString vehicle, date;
  qint64 reading = 0;
  int kind = tkInvalid;
  QString text;
};

// Fuel use is measured between the first and the last fill, so litres and costAfterFirst leave out
// the first purchase. firstReading is -1 before any purchase, lastReading until there is a second.
struct TVehicle {
  QString name;
  qint64 litres = 0;      // tenths, after the first purchase
  qint64 kilometres = 0;  // trips
  qint64 firstReading = -1, lastReading = -1;
  qint64 costAfterFirst = 0, totalCost = 0;  // cents
  qint64 personal = 0, business = 0;         // trip kilometres
  qint64 rate = -1;                          // its own allowance, cents a km; -1 none
};

struct TPurchase {
  QString vehicle, date;
  qint64 reading = 0, litres = 0;
};

// What the check carries from line to line.
struct TLogState {
  QString vehicle = QStringLiteral("One");
  QString date;  // external, the last full date
  qint64 reading = 0;
  int kind = tkEnd;
};

// A gas text's price (tenths of a cent a unit), cost (cents) and exchange
// rate (percent, 0 for none).
struct TGas {
  qint64 price = 0, cost = 0, rate = 0;
};

bool ReadGas(const QString& text, TGas& gas) {
  const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
  const TAmount price = StrToAmountAddCents(words.value(0));
  const TAmount cost = StrToAmountAddCents(words.value(1));
  // The "0" in front makes a signed rate fail: "-5" becomes "0-5", which is no number. A missing
  // third word reads as 0, no exchange.
  const TAmount rate = StrToAmountAddCents(QLatin1Char('0') + words.value(2));
  if (words.size() < 2 || price == kInvalidAmount || cost == kInvalidAmount || rate == kInvalidAmount)
    return false;
  // The parser counts two decimals, so "98.9" arrives as 9890 and becomes 989 tenths of a cent,
  // while a rate of "125" arrives as 12500 and becomes 125.
  gas = {price / 10, cost, rate / 100};
  return true;
}

// Checks one line; the error text, or empty with `trip` filled.
QString Extract(const QString& line, TLogState& state, TTrip& trip) {
  QStringList words = RemoveSpaces(line).split(u' ');
  QString token = words.takeFirst();
  if (!IsWholeNumber(token)) {
    // The state moves to the new vehicle before the error is returned, so the lines after it are
    // checked against the right one. Clearing date and reading means that a new vehicle must open
    // with a full date and may start at a lower reading.
    if (token != state.vehicle) {
      const QString previous = state.vehicle;
      const bool ended = state.kind == tkEnd;
      state.vehicle = token;
      state.date.clear();
      state.reading = 0;
      if (!ended) return QStringLiteral("*** Error Missing End Code for ") + previous;
    }
    token = words.isEmpty() ? QString() : words.takeFirst();
  }
  // A short date replaces the tail of the last one: "20" after "090615" gives "090620", "0702"
  // gives "090702". With no date yet, anything short of six digits fails IsValidDate.
  const QString date = IsWholeNumber(token) && token.size() <= 6
                           ? state.date.left(std::max<qsizetype>(state.date.size() - token.size(), 0)) + token
                           : QString();
  if (!IsValidDate(date)) return QStringLiteral("*** Error Invalid Data Format.");
  // Compared in internal form, where 991231 (year 20) comes before 000101 (year 21); equal dates
  // pass.
  if (!state.date.isEmpty() && YearToInternal(date) < YearToInternal(state.date)) {
    return QStringLiteral("*** Error Date Sequence Error.");
  }
  state.date = date;
  const QString kindToken = words.isEmpty() ? QString() : words.takeFirst();
  const int kind = ReferenceCodeType(kindToken);
  state.kind = kind;
  if (kind == tkInvalid) return QStringLiteral("*** Error Invalid Reference Code - ") + kindToken;
  const QString readingToken = words.isEmpty() ? QString() : words.takeFirst();
  if (!IsWholeNumber(readingToken) || readingToken.size() > 9)
    return QStringLiteral("*** Error Milage not numeric.");
  const qint64 reading = readingToken.toLongLong();
  // The reading may repeat but not fall. An "opt" line passes its rate through the same test, so
  // it belongs before the vehicle's odometer readings: 45 after 12000 is refused.
  if (reading < state.reading) return QStringLiteral("*** Error Milage Sequence Error.");
  state.reading = reading;
  const QString text = words.join(u' ').trimmed();
  if (kind == tkGas) {
    TGas gas;
    if (!ReadGas(text, gas)) return QStringLiteral("*** Error Invalid Gas Format - ") + text;
    // A purchase of no price or cost cannot give litres.
    if (gas.price <= 0 || gas.cost <= 0) return QStringLiteral("*** Error Zero Gas Price or Cost - ") + text;
    if (gas.price > 1500 && gas.rate == 0) {
      return QStringLiteral("*** Error Missing Exchange on US Gas - ") + text + QLatin1Char(' ') +
             QString::number(gas.price);
    }
  }
  QString quoted = text;
  quoted.replace(u'"', QChar(0x2019));
  // The key sorts as text: the internal year puts 1999 before 2000, and blanks in front put
  // reading 950 before 1200, up to seven digits. Date "090615" at 1200 for vehicle One gives
  // "300615   1200~One".
  trip = {
      YearToInternal(date) + QString::number(reading).rightJustified(7) + QLatin1Char('~') + state.vehicle,
      state.vehicle,
      date,
      reading,
      kind,
      quoted};
  return QString();
}

// The reading of the vehicle's next record that is not a gas purchase.
qint64 NextMilage(const QString& vehicle, const std::vector<TTrip>& trips, size_t start) {
  // A trip runs until the vehicle's next entry other than gas, so a fill on the way does not cut
  // it short: "bus" at 1000, "gas" at 1020 and "per" at 1050 give 50 business kilometres. The
  // closing "end" line supplies the last reading.
  for (size_t i = start; i < trips.size(); ++i) {
    if (trips[i].vehicle == vehicle && trips[i].kind != tkGas) return trips[i].reading;
  }
  return 0;
}

// Miles a gallon (tenths) over `distance` kilometres with `litres` tenths,
// or empty when a divisor would be zero.
QString MilesPerGallon(qint64 distance, qint64 litres) {
  // 500 km on 45.5 litres (455) give 310 miles and 100 tenths of a gallon, so 31000 / 100 = 310,
  // printed "31.0". Below 5 tenths of a litre the gallons come out as 0.
  const qint64 miles = distance * 100 / 161;
  const qint64 gallons = litres * 100 / 454;
  return gallons <= 0 ? kNotDefined : FormatInt(miles * 100 / gallons);
}

QString LitresPer100(qint64 distance, qint64 litres) {
  if (distance <= 0 || litres <= 0) return kNotDefined;
  // Kilometres a litre in hundredths: 500 km on 455 gives 1098, and 100000 / 1098 = 91, printed
  // "9.1". A short distance on much fuel can still come out as 0, hence the second test.
  const qint64 economy = distance * 1000 / litres;
  return economy <= 0 ? kNotDefined : FormatInt(100000 / economy);
}

class TTravelReport {
 public:
  void Print(const QString& outputName, std::vector<TTrip> trips, std::vector<TVehicle> vehicles,
             const std::vector<TPurchase>& starts);

 private:
  void NewPage() {
    PrintNewPage(QStringLiteral("Travel Report"), BooksCtl->GetAccountingDate());
    (void)PrintLine(QString());
    QString heading = PadLine(QStringLiteral(" Date"), 8) + QStringLiteral("Vehicle");
    heading = PadLine(heading, 17) + QStringLiteral("Description");
    heading = PadLine(heading, 61) + QStringLiteral("Personal");
    heading = PadLine(heading, 71) + QStringLiteral("Business");
    (void)PrintLine(heading);
    (void)PrintLine(QString());
  }
  // Keeps the value's right edge at column 30. A label of 21 characters needs width 21, because
  // PadLine does not cut and the line would otherwise be 31 wide.
  static QString Label(const char* label, const QString& value, int width = 20) {
    return PadLine(QLatin1String(label), width) + value.rightJustified(30 - width);
  }
};

void TTravelReport::Print(const QString& outputName, std::vector<TTrip> trips, std::vector<TVehicle> vehicles,
                          const std::vector<TPurchase>& starts) {
  // Entries with equal keys keep their order in the log, so a "bus" and a "per" at one reading
  // stay as written.
  std::stable_sort(trips.begin(), trips.end(),
                   [](const TTrip& a, const TTrip& b) { return a.sortKey < b.sortKey; });
  PrintOpen(outputName, BooksCtl->RtfFileOutput);
  PrintTitle(BooksCtl->Title);
  NewPage();
  qint64 rate = 0, personal = 0, business = 0, gasCost = 0;
  std::vector<TPurchase> purchases;
  for (size_t i = 0; i < trips.size(); ++i) {
    const TTrip& trip = trips[i];
    if (IsNewPage(1)) NewPage();
    // Not tested for end(): the check lists a vehicle before it stores any trip of it.
    TVehicle& vehicle = *std::find_if(vehicles.begin(), vehicles.end(),
                                      [&trip](const TVehicle& v) { return v.name == trip.vehicle; });
    if (trip.kind == tkBusiness || trip.kind == tkPersonal) {
      const qint64 distance = NextMilage(trip.vehicle, trips, i + 1) - trip.reading;
      vehicle.kilometres += distance;
      (trip.kind == tkPersonal ? personal : business) += distance;
      (trip.kind == tkPersonal ? vehicle.personal : vehicle.business) += distance;
      const QString line =
          PadLine(PadLine(PadLine(FormatDate(trip.date), 8) + trip.vehicle, 17) + trip.text.left(40),
                  trip.kind == tkPersonal ? 59 : 69) +
          QString::number(distance).rightJustified(10);
      (void)PrintLine(line);
    } else if (trip.kind == tkGas) {
      // The text passed ReadGas during the check, which also refused a price of 0, so the result
      // is ignored and the division below has a divisor.
      TGas gas;
      (void)ReadGas(trip.text, gas);
      // 4500 cents at 989 tenths of a cent: 450000 / 989 = 455, or 45.5 litres.
      qint64 litres = gas.cost * 100 / gas.price;
      qint64 cost = gas.cost;
      if (gas.rate > 0) {
        // With an exchange rate the quotient is in gallons: 3000 cents at 2999 gives 100 tenths,
        // which become 374 tenths of a litre, and at 125 percent the cost becomes 3750.
        litres = litres * 374 / 100;
        cost = cost * gas.rate / 100;
      }
      gasCost += cost;
      vehicle.totalCost += cost;
      if (vehicle.firstReading < 0) {
        vehicle.firstReading = trip.reading;
      } else {
        vehicle.costAfterFirst += cost;
        vehicle.litres += litres;
        vehicle.lastReading = trip.reading;
      }
      purchases.push_back({trip.vehicle, FormatDate(trip.date), trip.reading, litres});
    } else if (trip.kind == tkRate) {
      rate = trip.reading;
      vehicle.rate = trip.reading;
    }
  }
  // Each vehicle's kilometres at its own allowance (its last "opt" line);
  // a vehicle without one at the log's last rate.
  qint64 personalCost = 0, businessCost = 0;
  for (const TVehicle& vehicle : vehicles) {
    // Kilometres times cents a kilometre are cents: 100 km at 45 cost 4500. A vehicle's own rate
    // of 0 counts, as the mark for none is -1.
    const qint64 vehicleRate = vehicle.rate >= 0 ? vehicle.rate : rate;
    personalCost += vehicle.personal * vehicleRate;
    businessCost += vehicle.business * vehicleRate;
  }

  if (IsNewPage(3)) NewPage();
  (void)PrintLine(QStringLiteral("Total:").rightJustified(59) + QString::number(personal).rightJustified(10) +
                  QString::number(business).rightJustified(10));
  (void)PrintLine(QStringLiteral("Travel Cost:").rightJustified(59) +
                  (QLatin1Char('$') + AmountToPrint(personalCost)).rightJustified(10) +
                  (QLatin1Char('$') + AmountToPrint(businessCost)).rightJustified(10));
  (void)PrintLine(QStringLiteral("Cost of Gas:").rightJustified(59) +
                  (QLatin1Char('$') + AmountToPrint(gasCost)).rightJustified(10));

  for (const TVehicle& vehicle : vehicles) {
    if (IsNewPage(6)) NewPage();
    (void)PrintLine(QString());
    (void)PrintLine(QStringLiteral("Statistics for ") + vehicle.name);
    if (vehicle.totalCost > 0)
      (void)PrintLine(Label("   Cost Of Gas:", QLatin1Char('$') + AmountToPrint(vehicle.totalCost)));
    (void)PrintLine(Label("   Total Kilometers:", QString::number(vehicle.kilometres)));
    (void)PrintLine(Label("   Total Litres:", FormatInt(vehicle.litres)));
    // Fewer than two fills leave no distance to measure, so the averages are left out.
    if (vehicle.lastReading < 0) continue;
    const qint64 distance = vehicle.lastReading - vehicle.firstReading;
    (void)PrintLine(Label("   Cost Per Km:", distance > 0
                                                 ? FormatInt((vehicle.costAfterFirst * 10 + 5) / distance)
                                                 : kNotDefined));
    (void)PrintLine(Label("   Miles Per Gallon:", MilesPerGallon(distance, vehicle.litres)));
    (void)PrintLine(Label("   Litres Per 100 Km:", LitresPer100(distance, vehicle.litres), 21));
  }

  if (IsNewPage(6)) NewPage();
  (void)PrintLine(QString());
  (void)PrintLine(QStringLiteral("Detailed Gas Statistics"));
  (void)PrintLine(QString());
  (void)PrintLine(QStringLiteral("Date    Miles/Gallon Kilomtres    Litres"));
  // Each fill is measured from the same vehicle's fill before it, its
  // first from the vehicle's first odometer reading.
  std::map<QString, qint64> previous;
  for (const TPurchase& start : starts) previous.emplace(start.vehicle, start.reading);
  for (const TPurchase& purchase : purchases) {
    if (IsNewPage(1)) NewPage();
    const auto before = previous.find(purchase.vehicle);
    // With a first reading of 1000 and fills at 1200 and 1700, the distances are 200 and 500.
    const qint64 distance = purchase.reading - (before == previous.end() ? purchase.reading : before->second);
    previous[purchase.vehicle] = purchase.reading;
    (void)PrintLine(
        PadLine(purchase.date, 10) + MilesPerGallon(distance, purchase.litres).rightJustified(10) +
        QString::number(distance).rightJustified(10) + FormatInt(purchase.litres).rightJustified(10));
  }
  PrintClose();
}

}  // namespace

QString FormatInt(qint64 tenths) {
  const QString digits = QString::number(tenths < 0 ? -tenths : tenths);
  return (tenths < 0 ? QStringLiteral("-") : QString()) + digits.left(digits.size() - 1) + QLatin1Char('.') +
         digits.right(1);
}

bool PrintTravelExpenseReport(const QString& outputName) {
  const QString file = GetTravelLogName(BooksCtl->SelectedYear, BooksCtl->SelectedMonth);
  QStringList lines;
  if (!LoadFromFileEx(lines, file)) return false;
  (void)DeleteErrorCodes(lines);

  TLogState state;
  std::vector<TTrip> trips;
  std::vector<TVehicle> vehicles;
  std::vector<TPurchase> starts;  // each vehicle's first odometer reading
  bool failed = false;
  bool first = true;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (IsCommentLine(lines[i])) continue;
    TTrip trip;
    const QString error = Extract(lines[i], state, trip);
    if (std::none_of(vehicles.begin(), vehicles.end(),
                     [&state](const TVehicle& v) { return v.name == state.vehicle; })) {
      vehicles.push_back({state.vehicle});
    }
    // A vehicle's first fill is measured from its first odometer reading;
    // an allowance rate line, which opens its vehicle's lines, holds a rate.
    if (state.kind != tkRate && std::none_of(starts.begin(), starts.end(), [&state](const TPurchase& s) {
          return s.vehicle == state.vehicle;
        })) {
      starts.push_back({state.vehicle, FormatDate(state.date), state.reading, 0});
    }
    first = false;
    if (!error.isEmpty()) {
      // The step past the inserted text keeps the loop from checking it as a log line.
      lines.insert(++i, error);
      failed = true;
    } else {
      trips.push_back(trip);
    }
  }
  // A change of vehicle reveals an unended one inside the log; the last vehicle has no line after
  // it and is tested here.
  if (!first && state.kind != tkEnd) {
    lines << QStringLiteral("*** Error Missing End Code for ") + state.vehicle;
    failed = true;
  }
  (void)SaveToFile(lines, file);
  if (failed) return false;
  // A log without entries counts as clean but prints nothing.
  if (!trips.empty()) TTravelReport().Print(outputName, trips, vehicles, starts);
  return true;
}
