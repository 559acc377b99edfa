#pragma once
// The date arithmetic of the historical calendar (Tools > Astro Calendar):
// a moment in an era, its Julian day with the fraction of the day, the
// switch from the Julian to the Gregorian calendar on a country's day, the
// time zone, the weekday, the solar and lunar cycles, the indiction and the
// Olympiad, and the dialog's settings line. The calendar arithmetic is the
// published method of Meeus (Astronomical Formulae for Calculators).
//
// Julian days (JD) are long double; a whole JD is noon Universal Time, .5 is
// midnight. Years are astronomical inside the computations (0 is 1 BC, -1 is
// 2 BC) and historical in the year boxes and in epochs (no year 0, -1 is 1
// BC). A zone correction is a whole number of seconds added to Universal
// Time to get the time shown. Headless; any thread.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// ---- Julian days ---------------------------------------------------------------------------

struct TJulianDay {
  long double jd = 0;
  bool gregorian = false;  // the date was read in the Gregorian calendar
  int32_t leap = 0;  // the Julian-Gregorian correction of the date's century (shown whatever the calendar)
};
// The JD of a date and time of the zone (year astronomical; the day may carry
// a fraction). The date is Gregorian when its Julian reading falls after
// `switchDay`.
TJulianDay JulianDay(long double switchDay, int32_t year, int32_t month, long double day, long double hour,
                     long double minute, int32_t zoneSeconds);

struct TAstroMoment {
  int32_t year = 0;  // astronomical
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;  // rounded to the nearest minute
};
// The date and time in the zone of a JD, in the Gregorian or the Julian
// calendar; a JD below 0 is moved on by whole periods of 2800 years.
TAstroMoment JDtoYMDHM(long double jd, bool gregorian, int32_t zoneSeconds);

// Whether a moment is shown in the Gregorian calendar of a country whose
// first Gregorian day has the day number `switchDay`: from the midnight that
// begins that day in the zone, as the date shown changes, not from the noon
// the day number stands for.
bool IsGregorianMoment(long double jd, long double switchDay, int32_t zoneSeconds);

// Whether a date (year astronomical) is a day of the calendar a country
// keeps on it: not 31 April, not 29 February of a common year, and not one
// of the days its switch to the Gregorian calendar left out.
bool IsDayOfCalendar(long double switchDay, int32_t year, int32_t month, int32_t day);

// Whether a JD lies in the calendar's range, 1 January 10000 BC (Julian) to
// 31 December AD 10000 (Gregorian).
bool InCalendarRange(long double jd);

// A JD as plain number text: up to six decimals, no trailing zeros.
QString JulianDayText(long double jd);

// The weekday of a JD in the zone: 0 Sunday to 6 Saturday.
int32_t DayOfWeekIndex(long double jd, int32_t zoneSeconds);

// ---- Eras ------------------------------------------------------------------------------------

// An epoch text: a signed historical year, a two-digit month and a two-digit
// day ("-7760701" is 1 July 776 BC), with "%" and a hint after it. A text
// without "%" stands for the Christian era.
extern const QString kOlympiadEpoch;  // 1 July 776 BC
extern const QString kCycleEpoch;     // 1 September 12693 BC

struct TEpoch {
  bool christian = true;  // no "%": the year is AD as it stands
  int32_t year = 0;       // historical
  int32_t month = 0;
  int32_t day = 0;
  QString hint;  // what follows "%"
};
TEpoch ReadEpoch(const QString& text);

// A year of the era (historical, no year 0) to an astronomical AD year.
int32_t EraToAD(int32_t year, int32_t month, int32_t day, const QString& epoch);
// An astronomical AD year to a year of the era (historical, no year 0).
int32_t ADToEra(int32_t year, int32_t month, int32_t day, const QString& epoch);

// ---- Year texts ------------------------------------------------------------------------------

// How BC years are written: "-44" or "44 BC" with the word of the dialog.
struct TYearStyle {
  bool bcAsNegative = false;
  QString bcWord = QStringLiteral("BC");
};
// The historical year of a year box: a number, or a number, a blank and the
// BC word; nothing when it is not one.
std::optional<int32_t> BC2Normal(const QString& text, const TYearStyle& style);
// The text of a historical year.
QString Normal2BC(int32_t year, const TYearStyle& style);

// "Mon d, year   hh mm" of a JD in the zone: the month's first three letters,
// the historical year, the hour and the two-digit minute ("Jan 1, 2000
// 12h 00m" with three blanks before the hour).
QString StringYMDHM(long double jd, bool gregorian, int32_t zoneSeconds, const QStringList& monthNames,
                    const TYearStyle& style);

// ---- Cycles and Olympiads --------------------------------------------------------------------

// The place of a date's year in the three cycles, counted from 0 (the
// western solar number is solar + 1, and so on). The cycle year changes on
// 1 September.
struct TYearCycles {
  int32_t solar = 0;      // 0..27
  int32_t lunar = 0;      // 0..18
  int32_t indiction = 0;  // 0..14
};
TYearCycles CyclesOfYear(int32_t yearAD, int32_t month, int32_t day);

// The Byzantine numbers of the western ones and back (1-based).
int32_t ByzantineSolar(int32_t western);
int32_t WesternSolar(int32_t byzantine);
int32_t ByzantineLunar(int32_t western);
int32_t WesternLunar(int32_t byzantine);

// Which cycles a search for suitable years keeps, and their western numbers.
struct TCycleChoice {
  bool useSolar = false;
  bool useLunar = false;
  bool useIndiction = false;
  int32_t solar = 1;
  int32_t lunar = 1;
  int32_t indiction = 1;
};
// Five historical AD years with the chosen cycle numbers, a whole repeat of
// the chosen cycles apart, around the date's year (the middle one in the
// repeat the date's year is in).
std::array<int32_t, 5> SuitableYears(int32_t yearAD, int32_t month, int32_t day, const TCycleChoice& choice);

struct TOlympiad {
  int32_t cycle = 0;  // negative before 1 July 776 BC
  int32_t year = 0;   // 1..4
};
TOlympiad OlympiadOf(int32_t yearAD, int32_t month, int32_t day);
// The astronomical AD year of year `year` of an Olympiad, for a date of the
// month and day.
int32_t YearOfOlympiad(int32_t cycle, int32_t year, int32_t month, int32_t day);

// ---- Time zones ----------------------------------------------------------------------------

// A zone correction as "h" "m" text: "2h 21m", "-0h 31m" style as the dialog
// shows it (hours truncated, minutes without sign).
QString ZoneCorrectionText(int32_t seconds);

// ---- The settings line ---------------------------------------------------------------------

// What the dialog keeps from one opening to the next: "Version_1" and 13
// values, each followed by a blank.
struct TAstroSettings {
  long double dayNumber = 0;
  int32_t country = 0;
  int32_t country2 = 0;
  int32_t era = 0;
  int32_t era2 = 0;
  int32_t city = 0;
  int32_t timeMode = 0;  // 0 Greenwich Mean Time, 1 zone time, 2 local mean time
  int32_t page = 0;
  bool solar = false;
  bool lunar = false;
  bool indiction = false;
  bool bcAsNegative = false;
  bool showHints = false;
};
// The lengths of the lists the indices point into.
struct TAstroListSizes {
  int32_t countries = 1;
  int32_t eras = 1;
  int32_t cities = 1;
  int32_t pages = 3;
};
// The settings of a line; nothing when the line does not start with
// "Version_1". Indices outside the lists, an unknown time mode and an
// unreadable day number or one outside the calendar's range are brought
// back into range (an index to the nearest end, the day number to
// `fallbackDay`).
std::optional<TAstroSettings> ReadAstroSettings(const QString& line, const TAstroListSizes& sizes,
                                                long double fallbackDay);
QString WriteAstroSettings(const TAstroSettings& settings);

// The JD of noon today (Gregorian, Universal Time).
long double TodayAtNoon();
