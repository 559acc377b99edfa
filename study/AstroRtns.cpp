/*
 * Turns calendar dates into day numbers and back, and builds the rest of the calendar on that
 * pair. JulianDay picks the calendar itself from the switch day, while JDtoYMDHM has to be told
 * it, so IsDayOfCalendar asks IsGregorianMoment in between. Cycles, Olympiads and suitable years
 * count through ADToEra and EraToAD, which parse their epoch text on each call. The settings
 * reader and writer depend on one shared order of values. Nothing is kept between calls except the
 * two range limits in InCalendarRange.
 */
#include "study/AstroRtns.h"

#include <QDate>
#include <algorithm>
#include <cmath>

// The "%" has to stay in both texts: without it ReadEpoch returns the Christian default and the
// year counts would be plain AD years.
const QString kOlympiadEpoch = QStringLiteral("-7760701%");
const QString kCycleEpoch = QStringLiteral("-126930901%");

namespace {

constexpr long double kMeeusEpoch = 1720994.5L;
constexpr int32_t kWeekShift = 102270000;  // a multiple of 7 that keeps the weekday's value positive
constexpr long double k2800JulianYears = 28.0L * 36525.0L;
// Of the 28 century years in 2800, 7 are leap years in the Gregorian calendar and 28 in the
// Julian, hence 21 days.
constexpr int32_t kGregorianShortOf2800 = 21;  // 2800 Gregorian years are 21 days shorter

// Cuts toward zero, so a negative value moves up: -0.75 gives 0. Callers that need the next lower
// whole number use std::floor or shift the value first.
long double Int(long double x) {
  return std::trunc(x);
}

// Whether the date falls on or after the epoch's month and day.
bool OnOrAfter(int32_t month, int32_t day, const TEpoch& epoch) {
  return month > epoch.month || (month == epoch.month && day >= epoch.day);
}

// The default Christian epoch has year 0 and gives 1 here, which cancels the 1 in EraToAD and
// ADToEra. Its month and day of 0 make every date count as on or after it, so AD years pass
// through those two with only the year 0 adjustment.
int32_t AstronomicalEpochYear(const TEpoch& epoch) {
  return epoch.year <= 0 ? epoch.year + 1 : epoch.year;
}

// The remainder is 0 to b - 1 for a negative a too, as long as b is positive: Mod(-1, 28) is 27,
// where % alone gives -1.
int32_t Mod(int32_t a, int32_t b) {
  return ((a % b) + b) % b;
}

}  // namespace

TJulianDay JulianDay(long double switchDay, int32_t year, int32_t month, long double day, long double hour,
                     long double minute, int32_t zoneSeconds) {
  const int32_t zoneHours = zoneSeconds / 3600;
  const long double zoneMinutes = static_cast<long double>(zoneSeconds - zoneHours * 3600) / 60.0L;
  long double y = year;
  long double m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month < 3) {
    y -= 1;
    m += 12;
  }
  // Int cuts toward zero, so the 0.75 is what makes negative years round down: for y = -1, -365.25
  // becomes -366 instead of -365.
  const long double a = y > 0 ? Int(365.25L * y) : Int(365.25L * y - 0.75L);
  const long double b = Int(30.6001L * (m + 1));
  TJulianDay result;
  result.jd = day + a + b + (hour - zoneHours) / 24.0L + (minute - zoneMinutes) / 1440.0L + kMeeusEpoch;
  // The centuries are counted down for years before AD 1 as well, so that
  // BC dates of the Gregorian calendar come out right too.
  const long double c = std::floor(y / 100.0L);
  // Years from March 1582 on in that century give 2 - 15 + 3 = -10; 2000 gives 2 - 20 + 5 = -13
  // from March.
  result.leap = static_cast<int32_t>(2 - c + std::floor(c / 4.0L));
  if (result.jd > switchDay) {
    result.jd += result.leap;
    result.gregorian = true;
  }
  return result;
}

TAstroMoment JDtoYMDHM(long double jd, bool gregorian, int32_t zoneSeconds) {
  int32_t periods = 0;
  if (jd < 0) {
    // One period more than the whole ones that fit, so the day number ends up above 0: -1 needs
    // one period and becomes 1022699.
    periods = static_cast<int32_t>(Int(std::fabs(jd) / k2800JulianYears)) + 1;
    jd += periods * k2800JulianYears;
  }
  // The half day makes the whole part change at midnight. The 1/2880 is half a minute, added
  // before the split so that rounding up at 23:59:30 also carries into the next date.
  const long double j = jd + 0.5L + 1.0L / 2880.0L + static_cast<long double>(zoneSeconds) / 86400.0L;
  long double zi = Int(j);
  const long double f = j - zi;
  if (gregorian && periods > 0) zi -= kGregorianShortOf2800 * periods;
  // For the Julian calendar -1 cancels the 1 in the next line, and Int(-0.25) is 0, so a is simply
  // zi. For 1 January 2000, zi is 2451545 and alpha is 15, so a is 2451545 + 1 + 15 - 3, the 13
  // days between the calendars.
  const long double alpha = gregorian ? Int((zi - 1867216.25L) / 36524.25L) : -1;
  const long double a = zi + 1 + alpha - Int(alpha / 4);
  const long double b = a + 1524;
  const long double c = Int((b - 122.1L) / 365.25L);
  const long double d = Int(365.25L * c);
  const long double e = Int((b - d) / 30.6001L);
  TAstroMoment moment;
  moment.day = static_cast<int32_t>(b - d - Int(30.6001L * e));
  // The months are counted from March here, so e = 14 and 15 are January and February. They belong
  // to the next calendar year, which is why the year line takes off 4715 for them and 4716
  // otherwise.
  moment.month = static_cast<int32_t>(e < 13.5L ? e - 1 : e - 13);
  moment.year = static_cast<int32_t>(moment.month > 2 ? c - 4716 : c - 4715) - 2800 * periods;
  const long double hours = f * 24;
  // Takes off the half minute that was added to j: an exact minute m arrives as m + 0.5 and comes
  // out as m.
  int32_t minute = static_cast<int32_t>(std::nearbyint((hours - Int(hours)) * 60 - 0.5L));
  if (minute == 60) minute = 0;
  moment.minute = minute;
  moment.hour = static_cast<int32_t>(Int(hours));
  return moment;
}

bool IsGregorianMoment(long double jd, long double switchDay, int32_t zoneSeconds) {
  // The same day as JDtoYMDHM shows, with its half minute of rounding.
  const long double day =
      std::floor(jd + 0.5L + 1.0L / 2880.0L + static_cast<long double>(zoneSeconds) / 86400.0L);
  return day >= switchDay;
}

bool IsDayOfCalendar(long double switchDay, int32_t year, int32_t month, int32_t day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  // A date that does not exist comes back as another one. With switch day 2299161, 14 October 1582
  // reads as 2299170 in the Julian calendar, is corrected to 2299160 and returns as 4 October.
  // Noon keeps the half minute of rounding away from a change of date.
  const long double jd = JulianDay(switchDay, year, month, day, 12, 0, 0).jd;
  const TAstroMoment back = JDtoYMDHM(jd, IsGregorianMoment(jd, switchDay, 0), 0);
  return back.year == year && back.month == month && back.day == day;
}

int32_t DayOfWeekIndex(long double jd, int32_t zoneSeconds) {
  const long double local = jd + static_cast<long double>(zoneSeconds) / 86400.0L;
  // The 1.5 is half a day to start at midnight and one day to make Sunday 0. JD 2451545, 1 January
  // 2000, leaves 6, a Saturday.
  return static_cast<int32_t>(static_cast<int64_t>(Int(local + kWeekShift + 1.5L)) % 7);
}

TEpoch ReadEpoch(const QString& text) {
  TEpoch epoch;
  const qsizetype percent = text.indexOf(QLatin1Char('%'));
  if (percent < 0) return epoch;
  const QString date = text.left(percent);
  epoch.hint = text.mid(percent + 1);
  epoch.christian = false;
  // Month and day are cut from the right end because the year varies in length and may carry a
  // sign: "-7760701" splits into -776, 07 and 01.
  const qsizetype length = date.size();
  epoch.year = date.left(length - 4).toInt();
  epoch.month = date.mid(length - 4, 2).toInt();
  epoch.day = date.mid(length - 2, 2).toInt();
  return epoch;
}

int32_t EraToAD(int32_t year, int32_t month, int32_t day, const QString& epochText) {
  const TEpoch epoch = ReadEpoch(epochText);
  // Closes the gap of the missing year 0, so -1 becomes 0 and the additions below run evenly. An
  // input of 0 is treated like 1.
  if (year <= 0) ++year;
  year += AstronomicalEpochYear(epoch) - 1;
  // An era year runs on into the next calendar year. Year 1 of the Olympiads is -775 for 1 July
  // but -774 for 1 January.
  if (!OnOrAfter(month, day, epoch)) ++year;
  return year;
}

int32_t ADToEra(int32_t year, int32_t month, int32_t day, const QString& epochText) {
  const TEpoch epoch = ReadEpoch(epochText);
  if (!OnOrAfter(month, day, epoch)) --year;
  year = year - AstronomicalEpochYear(epoch) + 1;
  if (year <= 0) --year;
  return year;
}

std::optional<int32_t> BC2Normal(const QString& text, const TYearStyle& style) {
  QString number = text.trimmed();
  const qsizetype blank = number.indexOf(QLatin1Char(' '));
  // Text after the blank that is not the BC word stays in the number, so toInt fails and the whole
  // entry is refused. "-44 BC" becomes "--44" and is refused too.
  if (blank >= 0 && number.mid(blank + 1, 100).trimmed().toUpper() == style.bcWord.trimmed().toUpper())
    number = QLatin1Char('-') + number.left(blank);
  bool ok = false;
  const int32_t year = number.trimmed().toInt(&ok);
  // A number of ten digits is no year: refused like words, before an era's
  // start added to it could run past what the arithmetic holds.
  constexpr int32_t kLongestYear = 999999999;
  if (!ok || year > kLongestYear || year < -kLongestYear) return std::nullopt;
  return year;
}

QString Normal2BC(int32_t year, const TYearStyle& style) {
  if (year >= 0 || style.bcAsNegative) return QString::number(year);
  // Widened before the sign change, since the lowest int32_t has no positive counterpart.
  return QString::number(-static_cast<int64_t>(year)) + QLatin1Char(' ') + style.bcWord;
}

QString StringYMDHM(long double jd, bool gregorian, int32_t zoneSeconds, const QStringList& monthNames,
                    const TYearStyle& style) {
  const TAstroMoment moment = JDtoYMDHM(jd, gregorian, zoneSeconds);
  const int32_t year = moment.year <= 0 ? moment.year - 1 : moment.year;
  return monthNames.value(moment.month - 1).left(3) + QLatin1Char(' ') + QString::number(moment.day) +
         QStringLiteral(", ") + Normal2BC(year, style) + QStringLiteral("   ") +
         QString::number(moment.hour) + QStringLiteral("h ") +
         QStringLiteral("%1").arg(moment.minute, 2, 10, QLatin1Char('0')) + QLatin1Char('m');
}

TYearCycles CyclesOfYear(int32_t yearAD, int32_t month, int32_t day) {
  const int32_t cycleYear = ADToEra(yearAD, month, day, kCycleEpoch);
  return {Mod(cycleYear, 28), Mod(cycleYear, 19), Mod(cycleYear, 15)};
}

int32_t ByzantineSolar(int32_t western) {
  // Expects 1 to 28 and wraps once: 17 gives 28 and 18 gives 1. WesternSolar undoes it, and the
  // lunar pair works the same way with 16 and 19.
  return western + 11 > 28 ? western + 11 - 28 : western + 11;
}
int32_t WesternSolar(int32_t byzantine) {
  return byzantine - 11 < 1 ? byzantine - 11 + 28 : byzantine - 11;
}
int32_t ByzantineLunar(int32_t western) {
  return western + 16 > 19 ? western + 16 - 19 : western + 16;
}
int32_t WesternLunar(int32_t byzantine) {
  return byzantine - 16 < 1 ? byzantine - 16 + 19 : byzantine - 16;
}

std::array<int32_t, 5> SuitableYears(int32_t yearAD, int32_t month, int32_t day, const TCycleChoice& choice) {
  const int32_t repeat =
      (choice.useSolar ? 28 : 1) * (choice.useLunar ? 19 : 1) * (choice.useIndiction ? 15 : 1);
  const int32_t cycleYear = ADToEra(yearAD, month, day, kCycleEpoch);
  const int32_t base = cycleYear / repeat * repeat;
  const int32_t chosen =
      (choice.useSolar ? 1 : 0) + (choice.useLunar ? 1 : 0) + (choice.useIndiction ? 1 : 0);
  int32_t first = 1;
  int32_t offset = 0;
  if (chosen == 1) {
    first = choice.useSolar ? choice.solar : choice.useLunar ? choice.lunar : choice.indiction;
  } else if (chosen > 1) {
    // The first year of the repeat whose place in each chosen cycle is the
    // chosen one (the Chinese remainder theorem, by walking).
    const auto walk = [](int32_t start, int32_t step, int32_t target, int32_t length) {
      int32_t t = start;
      // Each step keeps the place in the cycles already matched and shifts the one in the next.
      // The lengths 28, 19 and 15 share no factor, so a match comes within 19 steps, well inside
      // the limit. Solar 21, lunar 6 and indiction 8 reach 329, then 6713.
      for (int32_t k = 0; k <= 100 && (t - target) % length != 0; ++k) t = start + step * (k + 1);
      return t;
    };
    int32_t t = 0;
    if (choice.useSolar && choice.useLunar) {
      t = walk(choice.solar, 28, choice.lunar, 19);
      if (choice.useIndiction) t = walk(t, 532, choice.indiction, 15);
    } else if (choice.useSolar) {
      t = walk(choice.solar, 28, choice.indiction, 15);
    } else {
      t = walk(choice.lunar, 19, choice.indiction, 15);
    }
    offset = t - 1;
  }
  // The numbers count from 1 and the places from 0, hence the - 1. For January 2000 with those
  // three numbers it is 7980 + 6713 - 1 = 14692, which is AD 2000 again.
  const int32_t middle = base + first + offset - 1;
  std::array<int32_t, 5> years{};
  for (int32_t n = -2; n <= 2; ++n) {
    int32_t year = EraToAD(middle + repeat * n, month, day, kCycleEpoch);
    if (year < 1) --year;
    years[static_cast<size_t>(n + 2)] = year;
  }
  return years;
}

TOlympiad OlympiadOf(int32_t yearAD, int32_t month, int32_t day) {
  const int32_t olympiadYear = ADToEra(yearAD, month, day, kOlympiadEpoch);
  if (olympiadYear > 0) return {(olympiadYear - 1) / 4 + 1, (olympiadYear - 1) % 4 + 1};
  // Adding 40000, a multiple of 4, keeps the division on positive numbers down to year -40000.
  // Year -1 becomes 39999 and gives year 4 of Olympiad -1; year -4 gives its year 1.
  const int32_t shifted = olympiadYear + 40000;
  return {shifted / 4 - 10000, shifted % 4 + 1};
}

int32_t YearOfOlympiad(int32_t cycle, int32_t year, int32_t month, int32_t day) {
  return EraToAD((cycle - 1) * 4 + year, month, day, kOlympiadEpoch);
}

QString ZoneCorrectionText(int32_t seconds) {
  const int32_t hours = seconds / 3600;
  const int32_t minutes = std::abs((seconds - hours * 3600) / 60);
  return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + QLatin1Char('m');
}

std::optional<TAstroSettings> ReadAstroSettings(const QString& line, const TAstroListSizes& sizes,
                                                long double fallbackDay) {
  const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (tokens.value(0) != QLatin1String("Version_1")) return std::nullopt;
  const auto index = [&](int token, int32_t count) {
    // A list length of 0 is treated as 1, because std::clamp needs an upper limit not below the
    // lower. A missing or unreadable value reads as 0, so a short line still gives settings.
    return std::clamp(tokens.value(token).toInt(), 0, std::max(count, 1) - 1);
  };
  const auto flag = [&](int token) { return tokens.value(token).startsWith(QLatin1Char('1')); };
  TAstroSettings settings;
  bool ok = false;
  settings.dayNumber = tokens.value(1).toDouble(&ok);
  if (!ok || !std::isfinite(static_cast<double>(settings.dayNumber)) || !InCalendarRange(settings.dayNumber))
    settings.dayNumber = fallbackDay;
  // The token numbers follow the order in which WriteAstroSettings lists the values; a change to
  // one has to be made in the other.
  settings.country = index(2, sizes.countries);
  settings.country2 = index(3, sizes.countries);
  settings.era = index(4, sizes.eras);
  settings.era2 = index(5, sizes.eras);
  settings.city = index(6, sizes.cities);
  settings.timeMode = index(7, 3);
  settings.page = index(8, sizes.pages);
  settings.solar = flag(9);
  settings.lunar = flag(10);
  settings.indiction = flag(11);
  settings.bcAsNegative = flag(12);
  settings.showHints = flag(13);
  return settings;
}

bool InCalendarRange(long double jd) {
  // The extreme switch days force the calendar: 1e12 is never passed, so the first limit is
  // Julian, and -1e12 is always passed, so the last is Gregorian. Hour 24 is the midnight ending
  // the last day, which the < leaves out.
  static const long double first = JulianDay(1e12L, -9999, 1, 1, 0, 0, 0).jd;
  static const long double last = JulianDay(-1e12L, 10000, 12, 31, 24, 0, 0).jd;
  return jd >= first && jd < last;
}

QString JulianDayText(long double jd) {
  QString text = QString::number(static_cast<double>(jd), 'f', 6);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  // The point goes only after the zeros, as it stops the loop from eating zeros of the whole
  // number: 2451550.000000 ends as 2451550.
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

QString WriteAstroSettings(const TAstroSettings& s) {
  const QString day = JulianDayText(s.dayNumber);
  const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  const QStringList values = {QStringLiteral("Version_1"),
                              day,
                              QString::number(s.country),
                              QString::number(s.country2),
                              QString::number(s.era),
                              QString::number(s.era2),
                              QString::number(s.city),
                              QString::number(s.timeMode),
                              QString::number(s.page),
                              flag(s.solar),
                              flag(s.lunar),
                              flag(s.indiction),
                              flag(s.bcAsNegative),
                              flag(s.showHints)};
  QString line;
  for (const QString& value : values) line += value + QLatin1Char(' ');
  return line;
}

long double TodayAtNoon() {
  const QDate today = QDate::currentDate();
  // QDate's day number is whole and equals the JD at noon of that date, so no fraction is added.
  // The date itself is the one on the system's local clock.
  return static_cast<long double>(today.toJulianDay());
}
