#pragma once
// The date routines of the calendar calculator (Tools > Calendar) and of the
// diary's life-span count.
//
// A day number is the Julian day number: day 0 is 1 January 4713 BC of the
// Julian calendar, and day number mod 7 is the weekday, 0 Monday to 6 Sunday.
// Dates are read in the Julian calendar up to 2 September 1752 and in the
// Gregorian calendar from 14 September 1752 (day number 2361222); the days 3
// to 13 September 1752 do not exist. A civil year is signed: positive AD,
// negative BC, with no year 0 (a year 0 is read as 1 BC). The Julian-period
// year (JY) counts from 4713 BC = JY 1, so AD 1 is JY 4714.
//
// The calculator's decisions work on TCalendarFields, the texts of its boxes
// and its list, so that the dialog only copies them to and from its widgets.
// Headless; GUI thread only where the texts are read from the catalogue.

#include <QString>
#include <QStringList>
#include <cstdint>

constexpr int32_t kGregorianReformDay = 2361222;  // 14 September 1752
// The highest day number the box takes: 31 December 6100, the last day of
// the last year the year box takes, so that every date the calculator shows
// comes back from its day number.
constexpr int32_t kLastCalendarDay = 3949404;
constexpr int32_t kFirstDayAD = 1721424;  // 1 January AD 1

// ---- Dates and day numbers ---------------------------------------------------------

// JY of a civil year: + 4713 for AD, + 4714 for BC (year 0 counts as 1 BC).
int32_t CalculateJulianYear(int32_t year);
// The day number of a civil date (month 1..12); 0 when JY is below 1. A date
// that does not exist gives the day number of another date (IsValidDate).
int32_t ConvertDateToJulianDay(int32_t year, int32_t month, int32_t day);

struct TCalendarDate {
  int32_t julianYear = 0;
  int32_t year = 0;  // civil, negative BC
  int32_t month = 0;
  int32_t day = 0;
};
// The civil date of a day number of 0 or more.
TCalendarDate ConvertJulianDayToDate(int32_t dayNumber);

// A day count of the Julian calendar (a date's fields read as a Julian date)
// to the day number of those fields in the calendar in force: lowered by the
// Julian-Gregorian difference from 2361222 on (11, then 12 from 1 March 1800,
// 13 from 1 March 1900, and so on by the Gregorian rule).
int32_t AdjustJulianCalendarDay(int32_t julianCount);
// The difference to add to a day number to get the Julian-calendar count of
// its date: 0 before 14 September 1752, then 11, 12 from 1 March 1800, 13
// from 1 March 1900, and so on.
int32_t AdjustJulianDay(int32_t dayNumber);

// True when the date converts to a day number and back unchanged.
bool IsValidDate(int32_t year, int32_t month, int32_t day);

// The life-span count of the day number against a start date: days left to
// the start's 70th anniversary (inclusive), days elapsed since the start
// (inclusive) and the share elapsed in per cent with one decimal, as
// "left/elapsed/percent%"; every "-" is shown as "+" (days past the end).
QString CalculateDaysToHarvestHome(int32_t dayNumber, int32_t startYear, int32_t startMonth,
                                   int32_t startDay);

struct THarvestHomeStart {
  int32_t year = 1950;
  int32_t month = 1;
  int32_t day = 1;
};
// The start date of the life-span count shown by the calculator at developer
// level and by the diary. The program's start may change it; read on the GUI
// thread.
extern THarvestHomeStart HarvestHomeStart;
// The stored start date: the User.Ini key "HarvestHomeStart" ("yyyy/mm/dd").
// A valid stored date becomes HarvestHomeStart (True); a missing one is
// stored with the date in use, where the user finds it; an invalid one is
// left alone and the date in use stays.
bool LoadHarvestHomeStart();
// HarvestHomeStart as it is stored.
QString HarvestHomeStartText();

// Reads the first blank-separated token of the box as an integer (the default
// when it is not one), clamps it to minimum..maximum and writes the box back
// as the number, followed by a blank and the box's former second token when
// it had one.
int32_t ConvertNumber(QString& box, int32_t minimum, int32_t maximum, int32_t defaultValue);

// True for a year the calculator can take: a whole number from 1 to 6100,
// optionally followed by a quarter letter a-d; in the Olympiad era ("op")
// any text, which that era reads as cycle.year.
bool IsYearTheCalculatorTakes(const QString& number, const QString& era);

// ---- Easter ------------------------------------------------------------------------------

// The day number of Easter Sunday of an AD year by the Gregorian reckoning
// (the Western churches' since 1583).
int32_t GregorianEaster(int32_t year);
// The day number of Easter Sunday of an AD year by the Julian reckoning (the
// Eastern churches', and the West's before the reform).
int32_t JulianEaster(int32_t year);

// ---- The calculator ----------------------------------------------------------------------

// The texts the calculator shows, from the catalogue (CalendarTexts) or made
// by a test.
struct TCalendarTexts {
  QStringList weekdays;  // 7, Monday to Sunday
  QStringList months;    // 12, January to December
  QString kalends, ides, nones;
  QStringList yearLabels;    // 6: Julian period, era of the world, Olympiad, Rome, sabbatical, jubilee
  QStringList easterLabels;  // 5: Ash Wednesday, Easter, Ascension, Pentecost, Trinity Sunday
};
// Read from the calculator's message and the month and weekday lists.
TCalendarTexts CalendarTexts();

// The boxes of the calculator and its list of the year's facts.
struct TCalendarFields {
  QString month, day, year, time;  // year: a number and an era word ("1450 BC", "5 AUC", "694.1 OP", "1b AM")
  QString dayOfWeek, julianDay;
  QString indiction, lunar, solar;
  QStringList timePeriods;
};

// The cycles of a JY: lunar JY mod 19, solar JY mod 28, indiction JY mod 15,
// a remainder 0 given as the cycle's length.
struct TCycleNumbers {
  int32_t lunar = 0;
  int32_t solar = 0;
  int32_t indiction = 0;
};
TCycleNumbers CalculateCycles(int32_t julianYear);
// The JY from 1 to 7980 (the whole Julian period) with the three cycle
// numbers; 7981 for numbers outside the cycles.
int32_t JulianYearOfCycles(const TCycleNumbers& cycles);

// The Roman form of a day of a month of JY: Kalends, Nones, Ides or the count
// of days before the next of them; empty when there is none.
QString ConvertToRomanTime(int32_t julianYear, int32_t month, int32_t day, const TCalendarTexts& texts);

// Reads the calendar boxes (month by number or by the start of its name; the
// year with its era: BC, AM era of the world, AUC from the founding of Rome,
// OP Olympiads written cycle.year, and a quarter letter a-d after the year),
// normalises them and fills in the day number, the weekday, the cycles and
// the year's facts. False when the year is one the calculator cannot take
// (IsYearTheCalculatorTakes), or the day is not a number, or the month
// neither a number nor the start of a month's name: then nothing has
// changed; and False when the
// date does not exist: then only the year, month and day boxes have changed.
// The caller reports both.
[[nodiscard]] bool CalculateFromCalendar(TCalendarFields& fields, const TCalendarTexts& texts);
// The date of the day number box (clamped to 0 to kLastCalendarDay); False, and
// nothing changed, when the box does not hold a number.
[[nodiscard]] bool CalculateFromJulianDay(TCalendarFields& fields, const TCalendarTexts& texts);
// 1 January of the first year with the cycle boxes' numbers; False, and
// nothing changed, when a cycle box does not hold a number.
[[nodiscard]] bool CalculateFromCycles(TCalendarFields& fields, const TCalendarTexts& texts);
