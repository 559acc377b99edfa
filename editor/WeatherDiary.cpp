/*
 * Folds weather reports pasted into a diary note into single lines and adds figures worked out
 * from them. AutoFormatWeather climbs from the "\+" marker line towards the top, turns a report
 * into "*year high low precipitation", and holds the report of the first place against the nearest
 * "*Extremes" line above it. UpdateDayLines then goes over the lines above the marker and adds
 * daylight, degree days, crop heat units and the harvest home text. The lines are changed in
 * place, so indexes shift along the way; problems are reported through SignalContinue.
 */
#include "editor/WeatherDiary.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/IoLib.h"
#include "study/CalendarRtns.h"

// The order counts: the place at index 0 is the one whose report is compared with the extremes,
// and its line carries no name, while those of the others end in " (name)".
const std::array<QString, 11> kWeatherPlaces = {
    QStringLiteral("Riverbend"),       QStringLiteral("Millbrook"),    QStringLiteral("Northgate"),
    QStringLiteral("Pinecrest"),       QStringLiteral("Stonebridge"),  QString::fromUtf8("Valle Azúl"),
    QString::fromUtf8("San Críspulo"), QStringLiteral("Las Palmeras"), QStringLiteral("Playa Serena"),
    QStringLiteral("Puerto Claro"),    QStringLiteral("Punta Arena"),
};

namespace {

constexpr double kDegreeDayBase = 65.0;
const QString kMarker = QStringLiteral("\\+");
const QStringList kMonths = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
    QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

// Token n (from 1) of the text, tokens separated by blanks.
QString Word(const QString& text, int n) {
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return n >= 1 && n <= words.size() ? words[n - 1] : QString();
}

std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// "##0.": a whole number, rounded.
QString Whole(double value) {
  return QString::number(std::llround(value));
}

// A report line as it is read: upper case, ":" and "%" as blanks.
QString ReportLine(const QString& line) {
  QString text = line.toUpper();
  text.replace(QLatin1Char(':'), QLatin1Char(' ')).replace(QLatin1Char('%'), QLatin1Char(' '));
  return text;
}

int MarkerIndex(const QStringList& lines, bool trimmed, int last) {
  for (int i = 0; i <= last && i < lines.size(); ++i) {
    if ((trimmed ? lines[i].trimmed() : lines[i]) == kMarker) return i;
  }
  return -1;
}

// The extremes so far: their line and the three value/year pairs.
struct TExtremes {
  int line = -1;
  QString high, highYear, low, lowYear, precipitation, precipitationYear;
};

// The search goes upwards from the line above p, so a newer extremes line, inserted below the
// older one, is found first. With "/" read as a blank, "*Extremes 98.1/1988 -12.0/1994 3.10/1972"
// yields its values and years as tokens 2 to 7.
TExtremes FindExtremes(const QStringList& lines, int p) {
  TExtremes found;
  for (int i = std::min(p - 1, static_cast<int>(lines.size()) - 1); i >= 0; --i) {
    if (!lines[i].startsWith(QStringLiteral("*Extremes "))) continue;
    QString text = lines[i];
    text.replace(QLatin1Char('/'), QLatin1Char(' '));
    found = {i, Word(text, 2), Word(text, 3), Word(text, 4), Word(text, 5), Word(text, 6), Word(text, 7)};
    return found;
  }
  SignalContinue(QStringLiteral("Missing Extremes Line"));
  return found;
}

// Whether the line is the heading of a report, and of which place.
int ReportPlace(const QString& line, qsizetype& position) {
  // A line with "*" or " (" is passed over, which also keeps a second run from taking a line
  // already folded for a new report.
  if (line.contains(QLatin1Char('*')) || line.contains(QStringLiteral(" ("))) return -1;
  for (size_t i = 0; i < kWeatherPlaces.size(); ++i) {
    position = line.indexOf(kWeatherPlaces[i]);
    if (position >= 0) return static_cast<int>(i);
  }
  return -1;
}

// The last pass: daylight, degree days and life-span counts.
void UpdateDayLines(QStringList& lines) {
  const int marker = MarkerIndex(lines, false, static_cast<int>(lines.size()) - 1);
  if (marker < 0) {
    SignalContinue(QStringLiteral("Missing \"\\+\" Code"));
    return;
  }
  int month = -1;
  int day = -1;
  GetMonthAndDay(lines.value(0), month, day);
  (void)LoadHarvestHomeStart();
  for (int i = 0; i < marker; ++i) {
    QString& line = lines[i];
    if (line.startsWith(QStringLiteral("*Sun "))) {
      line = HoursOfDaylight(line);
    } else if (line.startsWith(QStringLiteral("*Normals ")) || line.startsWith(QStringLiteral("*20"))) {
      line = TemperatureRange(line, month, day);
      bool isYear = false;
      const int year = line.mid(1, 4).toInt(&isYear);
      if (isYear && !line.contains(QStringLiteral(" ("))) line += GetHarvestHome(year, month, day);
    }
  }
}

}  // namespace

bool AutoFormatWeather(QStringList& lines) {
  const int marker = MarkerIndex(lines, true, static_cast<int>(lines.size()) - 4);
  if (marker < 0) {
    // Reported, not fatal: the note stays as the user wrote it.
    SignalContinue(QStringLiteral("Missing \"\\+\" marker"));
    return false;
  }
  bool converted = false;
  int p = marker;
  while (p >= 1) {
    qsizetype position = -1;
    const int place = ReportPlace(lines[p], position);
    if (place < 0) {
      --p;
      continue;
    }
    const int top = MarkerIndex(lines, true, static_cast<int>(lines.size()) - 1);
    for (int i = 0; i <= top; ++i) lines[i].replace(QStringLiteral(" oh "), QStringLiteral(" !!0 "));
    // From "Weather: March 05, 2024 Riverbend" the part before the place yields month "March", day
    // "5" and year "2024". The leading zero has to go because the day is compared as text with the
    // note's first line.
    QString date = lines[p].left(position);
    date.replace(QLatin1Char(','), QLatin1Char(' '));
    if (const qsizetype colon = date.indexOf(QLatin1Char(':')); colon >= 0) date.remove(0, colon + 1);
    const QString month = Word(date, 1);
    QString day = Word(date, 2);
    if (day.startsWith(QLatin1Char('0'))) day.remove(0, 1);
    const QString year = Word(date, 3);
    if (month != Word(lines[0], 1) || day != Word(lines[0], 2)) {
      SignalContinue(QStringLiteral("Wrong Date: <") + date + QLatin1Char('>'));
      break;
    }
    // The report is pasted above the marker: blank lines go from there
    // only, and a report cut short takes no line of the note under the
    // marker (nor the marker) as one of its own.
    for (int i = std::min(p + 12, top - 1); i >= p; --i)
      if (lines[i].trimmed().isEmpty()) lines.removeAt(i);
    // A report needs its heading and four more lines before the marker: with the heading at 10 the
    // marker must stand at 15 or later. It is looked up again because blank lines were just
    // removed.
    if (p + 4 >= MarkerIndex(lines, true, static_cast<int>(lines.size()) - 1)) {
      SignalContinue(QStringLiteral("Incomplete weather report: <") + lines[p] + QLatin1Char('>'));
      break;
    }
    const QString high = GetTemperature(ReportLine(lines[p + 1]), 3);
    const QString low = GetTemperature(ReportLine(lines[p + 2]), 3);
    const QString precipitation = Word(ReportLine(lines[p + 4]), 3);
    lines[p] = QLatin1Char('*') + year + QLatin1Char(' ') + high + QLatin1Char(' ') + low + QLatin1Char(' ') +
               precipitation +
               (place > 0 ? QStringLiteral(" (") + kWeatherPlaces[place] + QLatin1Char(')') : QString());
    for (int i = p + 4; i > p; --i) lines.removeAt(i);
    if (place > 0) {
      --p;
      continue;
    }
    const auto newHigh = Number(high);
    const auto newLow = Number(low);
    const auto newPrecipitation = Number(precipitation);
    // A missing or unreadable value arrives as "*" or with "*ERR" and fails here. The folded line
    // stays, and the extremes are left to the user.
    if (!newHigh || !newLow || !newPrecipitation) {
      SignalContinue(QStringLiteral("Check Weather extremes manually"));
      break;
    }
    const TExtremes old = FindExtremes(lines, p);
    if (old.line < 0) break;
    const auto oldHigh = Number(old.high);
    const auto oldLow = Number(old.low);
    const auto oldPrecipitation = Number(old.precipitation);
    if (!oldHigh || !oldLow || !oldPrecipitation) {
      SignalContinue(QStringLiteral("Format error in weather extremes in file: <") + lines[old.line] +
                     QLatin1Char('>'));
      break;
    }
    // A record needs a strictly higher or lower value, so a tie keeps the older year: 98.1/1988 is
    // not replaced by 98.1 in 2024.
    const auto pair = [&year](bool beaten, const QString& value, const QString& oldValue,
                              const QString& oldYear) {
      return beaten ? value + QLatin1Char('/') + year : oldValue + QLatin1Char('/') + oldYear;
    };
    const QString extremes =
        QStringLiteral("*Extremes ") + pair(*newHigh > *oldHigh, high, old.high, old.highYear) +
        QLatin1Char(' ') + pair(*newLow < *oldLow, low, old.low, old.lowYear) + QLatin1Char(' ') +
        pair(*newPrecipitation > *oldPrecipitation, precipitation, old.precipitation, old.precipitationYear);
    // The old line stays above the new one as a history of the records; a line equal to the old
    // one is not added.
    if (extremes != lines[old.line]) lines.insert(old.line + 1, extremes);
    converted = true;
    p -= 2;
  }
  UpdateDayLines(lines);
  return converted;
}

double ConvertToCentigrade(double fahrenheit) {
  return (fahrenheit - 32.0) * 5.0 / 9.0;
}

QString ConvertToFahrenheit(const QString& text) {
  // Four characters that begin with 19 or 20 and hold no point are taken for a year, not a
  // temperature.
  if (text.size() == 4 && !text.contains(QLatin1Char('.')) &&
      (text.startsWith(QStringLiteral("19")) || text.startsWith(QStringLiteral("20"))))
    return text;
  // The sum runs in tenths: "21.5" becomes 215 and "21" becomes 210. For 215, (215 * 90 + 25) / 50
  // is 387.5, floored to 387, and adding 320 makes 707, which is written 70.7.
  QString tenths = text;
  if (tenths.size() >= 2 && tenths[tenths.size() - 2] == QLatin1Char('.')) {
    tenths.remove(tenths.size() - 2, 1);
  } else {
    tenths += QLatin1Char('0');
  }
  bool ok = false;
  const int celsius = tenths.toInt(&ok);
  if (!ok) return text + QStringLiteral("*ERR");
  // Rounded to the nearest tenth, below freezing as above it.
  // Wide enough for any whole number the text may hold.
  const long long fahrenheit =
      static_cast<long long>(std::floor((static_cast<double>(celsius) * 90.0 + 25.0) / 50.0)) + 320;
  QString result = QString::number(fahrenheit);
  result.insert(result.size() - 1, QLatin1Char('.'));
  if (result.startsWith(QStringLiteral("-."))) result.insert(1, QLatin1Char('0'));
  if (result.startsWith(QLatin1Char('.'))) result.prepend(QLatin1Char('0'));
  return result;
}

QString GetTemperature(const QString& text, int n) {
  QString value = Word(text, n);
  if (value.isEmpty() || value == QLatin1String("-")) return QStringLiteral("*");
  if (value.endsWith(QString::fromUtf8("°C"))) value.chop(2);
  return ConvertToFahrenheit(value);
}

// Takes Fahrenheit: 86 and 59 are 30 and 15 degrees Celsius, so maximum is 20 and minimum 10.6,
// and (66 - 33.6 + 19.08) / 2 gives 25.74. The result does not go below 0.
double CalculateCropHeatUnits(double high, double low) {
  const double maximum = std::max(ConvertToCentigrade(high) - 10.0, 0.0);
  const double minimum = std::max(ConvertToCentigrade(low) - 4.4, 0.0);
  return std::max((3.3 * maximum - 0.084 * maximum * maximum + 1.8 * minimum) / 2.0, 0.0);
}

int ConvertTimeToMinutes(const QString& text) {
  // A time of day has a few digits of hours; a longer number mistyped there
  // is held to a week of minutes, so that the daylight sums stay in range.
  constexpr int64_t kLimit = 7 * 24 * 60;
  // The hours are what stands before the last three characters: "6:45" gives 6 * 60 + 45 = 405.
  // The sum is formed in 64 bits so that it cannot overflow before it is clamped.
  const int64_t minutes =
      int64_t{text.left(std::max<qsizetype>(text.size() - 3, 0)).toInt()} * 60 + text.right(2).toInt();
  return static_cast<int>(std::clamp(minutes, -kLimit, kLimit));
}

QString ConvertMinutestoTime(int minutes) {
  const int m = minutes % 60;
  return QString::number(minutes / 60) + (m < 10 ? QStringLiteral(":0") : QStringLiteral(":")) +
         QString::number(m);
}

// Sunset is read on a 12-hour clock, hence the 720: 6:45 and 7:30 give 450 - 405 + 720 = 765,
// written <12:45>. An earlier "<" part is cut off first, so a repeated pass does not pile them up.
QString HoursOfDaylight(const QString& line) {
  const int sunrise = ConvertTimeToMinutes(Word(line, 2));
  const int sunset = ConvertTimeToMinutes(Word(line, 3));
  const qsizetype open = line.indexOf(QLatin1Char('<'));
  return (open >= 0 ? line.left(open) : line).trimmed() + QStringLiteral(" <") +
         ConvertMinutestoTime(sunset - sunrise + 720) + QLatin1Char('>');
}

// The month must be a full English name in the spelling of kMonths. Either value is -1 when it
// cannot be read, and TemperatureRange then leaves out the crop heat units.
void GetMonthAndDay(const QString& line, int& month, int& day) {
  const qsizetype index = kMonths.indexOf(Word(line, 1));
  month = index >= 0 ? static_cast<int>(index) + 1 : -1;
  bool ok = false;
  day = Word(line, 2).toInt(&ok);
  if (!ok) day = -1;
}

QString TemperatureRange(const QString& line, int month, int day) {
  QString text = line;
  text.replace(QStringLiteral(" oh "), QStringLiteral(" !!0 "));
  // What an earlier pass added is cut away: the harvest home text from "{" here, the summary from
  // "<" further down. The place name is set aside and put back behind the new summary.
  if (const qsizetype brace = text.indexOf(QLatin1Char('{')); brace >= 0) text.truncate(brace);
  QString aside;
  if (const qsizetype place = text.indexOf(QStringLiteral(" (")); place >= 0) {
    aside = text.mid(place);
    text.truncate(place);
  }
  const auto high = Number(Word(text, 2));
  const auto low = Number(Word(text, 3));
  if (!high || !low) {
    SignalContinue(QStringLiteral("Invalid Temperature(s) ") + line);
    return line;
  }
  const double mean = (*high + *low) / 2.0;
  // 68 and 41 have a mean of 54.5, which is 10.5 below the base and rounds to "11 HDD"; 80 and 60
  // give "5 CDD". A mean of exactly 65 counts as "0 CDD".
  QString summary = mean < kDegreeDayBase ? Whole(kDegreeDayBase - mean) + QStringLiteral(" HDD")
                                          : Whole(mean - kDegreeDayBase) + QStringLiteral(" CDD");
  if (month >= 3 && month <= 10 && day >= 1) {
    const double units = CalculateCropHeatUnits(*high, *low);
    if (units > 0) summary += QLatin1Char('/') + Whole(units) + QStringLiteral(" CHU");
  }
  const qsizetype open = text.indexOf(QLatin1Char('<'));
  QString result = (open >= 0 ? text.left(open) : text).trimmed() + QStringLiteral(" <\\!") + summary +
                   QStringLiteral("\\!>") + aside;
  result.replace(QStringLiteral(" 0 <"), QStringLiteral(" !!0 <"))
      .replace(QStringLiteral(" O <"), QStringLiteral(" !!0 <"));
  return result;
}

// A bad date comes back as text and is not signalled, so the caller appends it to the line.
// HarvestHomeStart has to be loaded before this runs, as UpdateDayLines does. The braces let
// TemperatureRange find and cut the text at the next pass.
QString GetHarvestHome(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) {
    return QStringLiteral("*Invalid Date: Year(") + QString::number(year) + QStringLiteral(") Month (") +
           QString::number(month) + QStringLiteral(") Day (") + QString::number(day) + QLatin1Char(')');
  }
  const THarvestHomeStart& start = HarvestHomeStart;
  return QStringLiteral(" {") +
         CalculateDaysToHarvestHome(ConvertDateToJulianDay(year, month, day), start.year, start.month,
                                    start.day) +
         QLatin1Char('}');
}
