// The historical calendar's arithmetic: Julian days with the country's
// switch to the Gregorian calendar, against Qt's calendars; eras, BC years,
// cycles, Olympiads and the settings line.
#include "study/AstroRtns.h"

#include <gtest/gtest.h>

#include <QCalendar>
#include <QDate>
#include <cmath>

namespace {

// The value is the day number at noon of the first Gregorian day, so in universal time that day
// itself starts half a unit earlier, at 2299160.5.
constexpr long double kSwitch1582 = 2299161;  // 15 October 1582
// Lies far past every date tested, so as a switch day it keeps JulianDay in the Julian calendar
// for all of them. Negated, it puts the switch before them all and makes each date Gregorian.
constexpr long double kNeverGregorian = 1e12L;
// Full names go in, and StringYMDHM shortens them to three letters, as the expected "Jan" and
// "Mar" below show.
const QStringList kMonths = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

TEST(AstroRtns, JulianDayOfKnownMoments) {
  const TJulianDay j2000 = JulianDay(kSwitch1582, 2000, 1, 1, 12, 0, 0);
  EXPECT_EQ(j2000.jd, 2451545.0L);
  EXPECT_TRUE(j2000.gregorian);
  // The Gregorian correction in days: a date in 2000 has a day number 13 lower than the same date
  // read in the Julian calendar.
  EXPECT_EQ(j2000.leap, -13);
  // Weekdays count from Sunday as 0: (2451545 + 1) mod 7 is 6, Saturday.
  EXPECT_EQ(DayOfWeekIndex(j2000.jd, 0), 6) << "Saturday";

  // The date jumps from the 4th to the 15th, but the day numbers are neighbours and the week runs
  // on from Thursday to Friday. JulianDay has to choose the calendar from the date to get this
  // right.
  const TJulianDay lastJulian = JulianDay(kSwitch1582, 1582, 10, 4, 12, 0, 0);
  const TJulianDay firstGregorian = JulianDay(kSwitch1582, 1582, 10, 15, 12, 0, 0);
  EXPECT_FALSE(lastJulian.gregorian);
  EXPECT_TRUE(firstGregorian.gregorian);
  EXPECT_EQ(lastJulian.jd, 2299160.0L);
  EXPECT_EQ(firstGregorian.jd, 2299161.0L);
  EXPECT_EQ(DayOfWeekIndex(lastJulian.jd, 0), 4) << "Thursday";
  EXPECT_EQ(DayOfWeekIndex(firstGregorian.jd, 0), 5) << "Friday";

  // Years are astronomical here, with a year 0, so -4712 is 4713 BC.
  EXPECT_EQ(JulianDay(kSwitch1582, -4712, 1, 1, 12, 0, 0).jd, 0.0L) << "the start of the Julian period";
  EXPECT_EQ(JulianDay(kSwitch1582, 2000, 1, 1, 0, 0, 0).jd, 2451544.5L) << "midnight";
  // The last argument is the zone in seconds east. It is subtracted from the local time, so 13h at
  // 3600 is noon in Greenwich.
  EXPECT_EQ(JulianDay(kSwitch1582, 2000, 1, 1, 13, 0, 3600).jd, 2451545.0L) << "one hour east of Greenwich";
  EXPECT_EQ(JulianDay(kSwitch1582, 2000, 1, 1, 12, 30, 0).jd, 2451545.0L + 30.0L / 1440.0L);
}

TEST(AstroRtns, DatesAgreeWithQtsCalendarsBothWays) {
  const QCalendar julian(QCalendar::System::Julian);
  const QCalendar gregorian(QCalendar::System::Gregorian);
  // From 12000 BC to AD 3000: every 97th day at noon, in both calendars.
  for (qint64 day = -2660000; day <= 2817000; day += 97) {
    // Both calendars are tried for each day whatever any country used then. As 97 shares no factor
    // with 365, the samples drift through the months instead of returning to the same dates.
    for (const bool isGregorian : {false, true}) {
      // A whole Julian day is noon, hence the hour 12 expected below, while QDate counts the same
      // number for the whole civil day.
      const TAstroMoment moment = JDtoYMDHM(static_cast<long double>(day), isGregorian, 0);
      const QCalendar::YearMonthDay qt =
          (isGregorian ? gregorian : julian).partsFromDate(QDate::fromJulianDay(day));
      // Qt has no year 0 and calls 1 BC -1, so negative years move up by one: -1 becomes 0 and -44
      // becomes -43.
      const int qtYear = qt.year < 0 ? qt.year + 1 : qt.year;  // to astronomical
      // ASSERT leaves the test at the first mismatch. EXPECT could print a failure for each of
      // tens of thousands of days.
      ASSERT_TRUE(moment.year == qtYear && moment.month == qt.month && moment.day == qt.day)
          << day << (isGregorian ? " Gregorian " : " Julian ") << moment.year << '-' << moment.month << '-'
          << moment.day << " Qt " << qtYear << '-' << qt.month << '-' << qt.day;
      ASSERT_EQ(moment.hour, 12);
      ASSERT_EQ(moment.minute, 0);
      // The way back has no calendar flag, only a switch day, so the calendar is forced by putting
      // the switch before or after every date.
      const TJulianDay back = JulianDay(isGregorian ? -kNeverGregorian : kNeverGregorian, moment.year,
                                        moment.month, moment.day, 12, 0, 0);
      ASSERT_EQ(back.jd, static_cast<long double>(day)) << day;
    }
  }
}

// Which days each country's calendar has, from the dates of its switch:
// Italy left out 5 to 14 October 1582, Great Britain 3 to 13 September 1752,
// the Protestant German states 19 to 29 February 1700 and Russia 1 to 13
// February 1918.
TEST(AstroRtns, DaysOfEachCountrysCalendar) {
  // Each is the day number of the first Gregorian day: 14 September 1752, 1 March 1700 and 14
  // February 1918.
  constexpr long double kBritain = 2361222, kProtestantGermany = 2342032, kRussia = 2421639;
  struct Case {
    long double switchDay;
    int32_t year, month, day;  // astronomical year
    bool exists;
  };
  // Each switch is tested on both edges of its gap: the last Julian day, the first and last days
  // left out, and the first Gregorian day. 29 February 1700 depends on the country: Britain, still
  // Julian, has it, while Italy does not, as 1700 is no Gregorian leap year.
  const Case cases[] = {
      {kSwitch1582, 1582, 10, 4, true},
      {kSwitch1582, 1582, 10, 5, false},
      {kSwitch1582, 1582, 10, 14, false},
      {kSwitch1582, 1582, 10, 15, true},
      {kSwitch1582, 1700, 2, 29, false},
      {kSwitch1582, 1900, 2, 29, false},
      {kSwitch1582, 2000, 2, 29, true},
      {kSwitch1582, 2023, 4, 31, false},
      {kSwitch1582, 2023, 4, 30, true},
      {kSwitch1582, 2023, 12, 0, false},
      {kSwitch1582, 2023, 13, 1, false},
      {kBritain, 1700, 2, 29, true},
      {kBritain, 1752, 9, 2, true},
      {kBritain, 1752, 9, 3, false},
      {kBritain, 1752, 9, 13, false},
      {kBritain, 1752, 9, 14, true},
      {kProtestantGermany, 1700, 2, 18, true},
      {kProtestantGermany, 1700, 2, 19, false},
      {kProtestantGermany, 1700, 2, 29, false},
      {kProtestantGermany, 1700, 3, 1, true},
      {kRussia, 1918, 1, 31, true},
      {kRussia, 1918, 2, 1, false},
      {kRussia, 1918, 2, 13, false},
      {kRussia, 1918, 2, 14, true},
      {kSwitch1582, 0, 2, 29, true},  // 1 BC, a leap year of the Julian calendar
      {kSwitch1582, -1, 2, 29, false},
      {kSwitch1582, -43, 3, 15, true},
      {kSwitch1582, -4712, 1, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDayOfCalendar(c.switchDay, c.year, c.month, c.day), c.exists)
        << static_cast<double>(c.switchDay) << ' ' << c.year << '-' << c.month << '-' << c.day;
}

// The first Gregorian day begins at its midnight in the zone, though its day
// number stands for its noon.
TEST(AstroRtns, TheFirstGregorianDayBeginsAtMidnight) {
  // Seconds east of Greenwich, 2h 20m 51s, or about 0.0978 of a day.
  constexpr int32_t kJerusalem = 8451;
  // The limit is half a day below the switch number. Comparing with 2299161 itself would leave the
  // morning of the 15th in the Julian calendar.
  EXPECT_TRUE(IsGregorianMoment(2299160.5L, kSwitch1582, 0)) << "15 October 1582 0h 00m";
  EXPECT_FALSE(IsGregorianMoment(2299160.49L, kSwitch1582, 0)) << "4 October 1582 23h 46m";
  // Local time decides: 2299160.41 + 0.0978 is 2299160.5078, about 11 minutes past the midnight
  // that starts the 15th.
  EXPECT_TRUE(IsGregorianMoment(2299160.41L, kSwitch1582, kJerusalem)) << "0h 11m in Jerusalem";
  EXPECT_FALSE(IsGregorianMoment(2299160.52L, kSwitch1582, -18000)) << "still 4 October at UTC-5";
  // The calendar has to be settled before the moment is split up. Read as Julian, the same moment
  // would be 5 October, a day this calendar lacks.
  const TAstroMoment shown = JDtoYMDHM(2299160.5L, IsGregorianMoment(2299160.5L, kSwitch1582, 0), 0);
  EXPECT_EQ(shown.day, 15);
  EXPECT_EQ(shown.month, 10);
}

TEST(AstroRtns, TimesOfDayAndZones) {
  // Minutes are rounded to the nearest, and the carry has to reach the day: 0.49999 of a day after
  // noon is 23:59:59, shown as 0h 0m on the 2nd, while 0.4993 stays at 23h 59m on the 1st.
  const struct {
    long double jd;
    int32_t zone, hour, minute, day;
  } cases[] = {
      {2451545.0L, 0, 12, 0, 1},
      {2451545.0L, 3600, 13, 0, 1},
      {2451545.0L, -5 * 3600, 7, 0, 1},
      {2451544.5L, 0, 0, 0, 1},
      {2451545.0L + 0.49999L, 0, 0, 0, 2},
      {2451545.0L + 12.25L / 1440.0L, 0, 12, 12, 1},
      {2451545.0L + 12.75L / 1440.0L, 0, 12, 13, 1},
      {2451545.0L + 0.4993L, 0, 23, 59, 1},
      {2451545.0L, 13 * 3600, 1, 0, 2},
  };
  for (const auto& c : cases) {
    const TAstroMoment m = JDtoYMDHM(c.jd, true, c.zone);
    EXPECT_EQ(m.hour, c.hour) << static_cast<double>(c.jd) << ' ' << c.zone;
    EXPECT_EQ(m.minute, c.minute) << static_cast<double>(c.jd) << ' ' << c.zone;
    EXPECT_EQ(m.day, c.day) << static_cast<double>(c.jd) << ' ' << c.zone;
  }
  EXPECT_EQ(StringYMDHM(2451545.0L, true, 3600, kMonths, {}), QStringLiteral("Jan 1, 2000   13h 00m"));
  // Astronomical year -43 is printed as 44 BC. Five minutes is no exact fraction of a day, so the
  // text relies on the rounding to whole minutes.
  EXPECT_EQ(StringYMDHM(JulianDay(kSwitch1582, -43, 3, 15, 11, 5, 0).jd, false, 0, kMonths, {}),
            QStringLiteral("Mar 15, 44 BC   11h 05m"));
  // Odd seconds are dropped, not rounded: 8451 is 2h 20m 51s and gives 20m. The minus sign stands
  // once, before the hours, and vanishes when less than a minute is left, as for -31.
  EXPECT_EQ(ZoneCorrectionText(8451), QStringLiteral("2h 20m"));
  EXPECT_EQ(ZoneCorrectionText(-31), QStringLiteral("0h 0m"));
  EXPECT_EQ(ZoneCorrectionText(-18489), QStringLiteral("-5h 8m"));
}

TEST(AstroRtns, NegativeJulianDaysGoBackInStepsOf2800Years) {
  const TAstroMoment m = JDtoYMDHM(-1000000.0L, false, 0);
  // A million days is about 2738 Julian years, which puts the date near -7450. In 2800 years the
  // leap years of both calendars repeat exactly, in 1022700 Julian or 1022679 Gregorian days.
  EXPECT_LT(m.year, -4712 - 2700);
  EXPECT_EQ(JulianDay(kNeverGregorian, m.year, m.month, m.day, m.hour, m.minute, 0).jd, -1000000.0L);
  const TAstroMoment g = JDtoYMDHM(-1000000.0L, true, 0);
  EXPECT_EQ(JulianDay(-kNeverGregorian, g.year, g.month, g.day, g.hour, g.minute, 0).jd, -1000000.0L);
}

TEST(AstroRtns, YearsWithTheBCWordOrAsNegativeNumbers) {
  // The first field chooses negative numbers over the word. Years in this test are historical, so
  // -44 is 44 BC, not the astronomical -44 that JulianDay would take.
  const TYearStyle words{false, QStringLiteral("BC")};
  const TYearStyle negative{true, QStringLiteral("BC")};
  EXPECT_EQ(Normal2BC(-44, words), QStringLiteral("44 BC"));
  EXPECT_EQ(Normal2BC(-44, negative), QStringLiteral("-44"));
  EXPECT_EQ(Normal2BC(2009, words), QStringLiteral("2009"));
  EXPECT_EQ(BC2Normal(QStringLiteral("44 BC"), words), -44);
  // Letter case and extra spaces do not matter, and a minus sign is understood even in the style
  // that writes the word.
  EXPECT_EQ(BC2Normal(QStringLiteral("44  bc "), words), -44);
  EXPECT_EQ(BC2Normal(QStringLiteral("-44"), words), -44);
  EXPECT_EQ(BC2Normal(QStringLiteral("2009"), negative), 2009);
  EXPECT_EQ(BC2Normal(QStringLiteral("44 AD"), words), std::nullopt);
  EXPECT_EQ(BC2Normal(QStringLiteral("year"), words), std::nullopt);
  EXPECT_EQ(BC2Normal(QString(), words), std::nullopt);
  // Nine digits is the limit. 2147483647 would still fit in 32 bits but is refused for its length.
  EXPECT_EQ(BC2Normal(QStringLiteral("999999999"), words), 999999999);
  EXPECT_EQ(BC2Normal(QStringLiteral("2147483647"), words), std::nullopt) << "ten digits are no year";
  EXPECT_EQ(BC2Normal(QStringLiteral("1000000000 BC"), words), std::nullopt);
}

TEST(AstroRtns, ErasAndEpochs) {
  // An epoch is text whose last four digits are month and day, with the year before them and an
  // optional hint after a percent sign: -55090901 is year -5509, month 9, day 1.
  const TEpoch olympiad = ReadEpoch(kOlympiadEpoch);
  EXPECT_FALSE(olympiad.christian);
  EXPECT_EQ(olympiad.year, -776);
  EXPECT_EQ(olympiad.month, 7);
  EXPECT_EQ(olympiad.day, 1);
  const TEpoch cycle = ReadEpoch(kCycleEpoch);
  EXPECT_EQ(cycle.year, -12693);
  EXPECT_EQ(cycle.month, 9);
  const TEpoch byzantine = ReadEpoch(QStringLiteral("-55090901%Byzantine era"));
  EXPECT_EQ(byzantine.hint, QStringLiteral("Byzantine era"));
  EXPECT_TRUE(ReadEpoch(QStringLiteral("00101")).christian);

  const QString christian = QStringLiteral("00101");
  // Era years skip 0, while the AD side is astronomical and has it, so era year -1 pairs with 0.
  EXPECT_EQ(EraToAD(2009, 1, 1, christian), 2009);
  EXPECT_EQ(EraToAD(-1, 1, 1, christian), 0) << "1 BC is astronomical 0";
  EXPECT_EQ(ADToEra(0, 1, 1, christian), -1);
  // The epoch's -776 is historical, hence astronomical -775. The era year turns on 1 July: the day
  // before the epoch is already year -1, and 30 June of era year 1 falls in the following civil
  // year, -774.
  EXPECT_EQ(ADToEra(-775, 7, 1, kOlympiadEpoch), 1);
  EXPECT_EQ(ADToEra(-775, 6, 30, kOlympiadEpoch), -1);
  EXPECT_EQ(EraToAD(1, 7, 1, kOlympiadEpoch), -775);
  EXPECT_EQ(EraToAD(1, 6, 30, kOlympiadEpoch), -774);
  // The Byzantine year 7518 began on 1 September 2009.
  const QString byzantineEra = QStringLiteral("-55090901%");
  // 5509 BC is astronomical -5508, and 2009 + 5508 + 1 is 7518.
  EXPECT_EQ(ADToEra(2009, 9, 1, byzantineEra), 7518);
  EXPECT_EQ(ADToEra(2009, 8, 31, byzantineEra), 7517);
  // The years lie on both sides of the missing 0 and the days on both sides of 1 September, where
  // an error of one year would show.
  for (int year : {-5000, -1, 1, 7517, 7518})
    for (const auto& [month, day] : {std::pair{1, 1}, {8, 31}, {9, 1}, {12, 31}})
      EXPECT_EQ(ADToEra(EraToAD(year, month, day, byzantineEra), month, day, byzantineEra), year);
}

TEST(AstroRtns, CyclesOfTheYear) {
  // The cycles come back counted from 0, so 1 is added for the customary numbers.
  TYearCycles c = CyclesOfYear(2009, 1, 1);
  EXPECT_EQ(c.solar + 1, 2);
  // The Byzantine numbers are the remainders of the Byzantine year: 1 January 2009 is in 7517,
  // which leaves 13 when divided by 28 and 12 when divided by 19.
  EXPECT_EQ(ByzantineSolar(c.solar + 1), 13);
  EXPECT_EQ(c.lunar + 1, 15);
  EXPECT_EQ(ByzantineLunar(c.lunar + 1), 12);
  EXPECT_EQ(c.indiction + 1, 2);
  c = CyclesOfYear(2009, 10, 1);  // the cycle year changes on 1 September
  EXPECT_EQ(c.solar + 1, 3);
  EXPECT_EQ(c.lunar + 1, 16);
  EXPECT_EQ(c.indiction + 1, 3);
  // The solar cycle is (year + 9) mod 28, the golden number year mod 19 + 1
  // and the indiction (year + 3) mod 15, counted from January.
  for (int year = -3000; year <= 3000; year += 7) {
    const TYearCycles y = CyclesOfYear(year, 1, 1);
    // The remainder is taken twice because in C++ it keeps the sign of a negative year: -3000 % 19
    // is -17, and adding 19 gives the 2 wanted.
    EXPECT_EQ(y.solar, ((year + 8) % 28 + 28) % 28) << year;
    EXPECT_EQ(y.lunar, ((year % 19) + 19) % 19) << year;
    EXPECT_EQ(y.indiction, ((year + 2) % 15 + 15) % 15) << year;
  }
  for (int s = 1; s <= 28; ++s) EXPECT_EQ(WesternSolar(ByzantineSolar(s)), s);
  for (int l = 1; l <= 19; ++l) EXPECT_EQ(WesternLunar(ByzantineLunar(l)), l);
  // The two ends of the wrap: 18 + 11 is 29, back to 1, and 3 - 3 is 0, which is written 19.
  EXPECT_EQ(ByzantineSolar(18), 1);
  EXPECT_EQ(ByzantineLunar(3), 19);
}

TEST(AstroRtns, SuitableYears) {
  TCycleChoice none;
  // The year nearest the request stands in the middle, at index 2. With no cycle chosen the step
  // is one year.
  EXPECT_EQ(SuitableYears(2009, 1, 1, none), (std::array<int32_t, 5>{2007, 2008, 2009, 2010, 2011}));
  TCycleChoice solarLunar{true, true, false, 2, 15, 2};
  // Solar and lunar numbers together recur after 28 × 19 = 532 years, and with the indiction after
  // 532 × 15 = 7980.
  EXPECT_EQ(SuitableYears(2009, 1, 1, solarLunar), (std::array<int32_t, 5>{945, 1477, 2009, 2541, 3073}));
  TCycleChoice all{true, true, true, 2, 15, 2};
  EXPECT_EQ(SuitableYears(2009, 1, 1, all)[2], 2009);
  EXPECT_EQ(SuitableYears(2009, 1, 1, all)[3], 2009 + 7980);
  // Every year offered has the numbers chosen.
  const TCycleChoice choices[] = {{true, false, false, 5, 1, 1},  {false, true, false, 1, 7, 1},
                                  {false, false, true, 1, 1, 11}, {true, false, true, 20, 1, 4},
                                  {false, true, true, 1, 3, 9},   {true, true, true, 28, 19, 15}};
  for (const TCycleChoice& choice : choices) {
    for (const int32_t year : SuitableYears(1500, 3, 1, choice)) {
      // The years offered are historical and CyclesOfYear takes astronomical ones. The 7980-year
      // steps reach far into BC, where leaving this out would shift every cycle by one.
      const int32_t astronomical = year < 0 ? year + 1 : year;
      const TYearCycles c = CyclesOfYear(astronomical, 3, 1);
      if (choice.useSolar) {
        EXPECT_EQ(c.solar + 1, choice.solar) << year;
      }
      if (choice.useLunar) {
        EXPECT_EQ(c.lunar + 1, choice.lunar) << year;
      }
      if (choice.useIndiction) {
        EXPECT_EQ(c.indiction + 1, choice.indiction) << year;
      }
    }
  }
  // Two years before AD 1 is astronomical -1, which is offered as 2 BC.
  EXPECT_EQ(SuitableYears(1, 1, 1, none)[0], -2) << "BC years are historical";
}

TEST(AstroRtns, Olympiads) {
  const TOlympiad first = OlympiadOf(-775, 7, 1);
  EXPECT_EQ(first.cycle, 1);
  EXPECT_EQ(first.year, 1);
  // Cycles have no 0 either: the day before the first Olympiad is in the fourth and last year of
  // cycle -1.
  const TOlympiad before = OlympiadOf(-775, 6, 30);
  EXPECT_EQ(before.cycle, -1);
  EXPECT_EQ(before.year, 4);
  const TOlympiad of1997 = OlympiadOf(1997, 7, 1);
  // 1997 + 775 is 2772 years, exactly 693 full Olympiads, so the first year of the 694th begins.
  EXPECT_EQ(of1997.cycle, 694);
  EXPECT_EQ(of1997.year, 1);
  EXPECT_EQ(YearOfOlympiad(694, 1, 7, 1), 1997);
  EXPECT_EQ(YearOfOlympiad(694, 1, 6, 30), 1998);
  EXPECT_EQ(YearOfOlympiad(1, 1, 7, 1), -775);
}

TEST(AstroRtns, SettingsLineRoundTripsAndIsClamped) {
  // These are list lengths, so the largest index kept is one less: 10 for countries, 6 for eras,
  // 18 for cities.
  const TAstroListSizes sizes{11, 7, 19, 3};
  // An empty line or another version word gives no settings at all, unlike a damaged field, which
  // is repaired on its own.
  EXPECT_FALSE(ReadAstroSettings(QString(), sizes, 1).has_value());
  EXPECT_FALSE(ReadAstroSettings(QStringLiteral("Version_2 1 2"), sizes, 1).has_value());
  TAstroSettings s;
  s.dayNumber = 2451545.25L;
  s.country = 4;
  s.country2 = 10;
  s.era = 6;
  s.era2 = 1;
  s.city = 18;
  s.timeMode = 2;
  s.page = 1;
  s.lunar = true;
  s.bcAsNegative = true;
  const QString line = WriteAstroSettings(s);
  // The order is the file format: day, two countries, two eras, city, time mode, page, then solar,
  // lunar, indiction, negative BC years and hints as 0 or 1. Moving a field would misread lines
  // already saved.
  EXPECT_EQ(line, QStringLiteral("Version_1 2451545.25 4 10 6 1 18 2 1 0 1 0 1 0 "));
  const auto back = ReadAstroSettings(line, sizes, 1);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(WriteAstroSettings(*back), line);

  const auto clamped =
      ReadAstroSettings(QStringLiteral("Version_1 day 99 -4 7 3 19 5 9 1 1 1 0 1 "), sizes, 2451545);
  ASSERT_TRUE(clamped.has_value());
  // "day" is no number, so the last argument of ReadAstroSettings takes its place.
  EXPECT_EQ(clamped->dayNumber, 2451545.0L);
  EXPECT_EQ(clamped->country, 10);
  EXPECT_EQ(clamped->country2, 0);
  EXPECT_EQ(clamped->era, 6);
  EXPECT_EQ(clamped->city, 18);
  EXPECT_EQ(clamped->timeMode, 2);
  EXPECT_EQ(clamped->page, 2);
  EXPECT_TRUE(clamped->solar && clamped->lunar && clamped->indiction && clamped->showHints);
  EXPECT_FALSE(clamped->bcAsNegative);
  // A day out of range is replaced by the fallback, not clamped to the nearest limit as the
  // indexes are.
  EXPECT_EQ(ReadAstroSettings(QStringLiteral("Version_1 9e9 "), sizes, 7)->dayNumber, 7.0L)
      << "beyond AD 10000";
  EXPECT_EQ(ReadAstroSettings(QStringLiteral("Version_1 -2000000 "), sizes, 7)->dayNumber, 7.0L)
      << "before 10000 BC";
  // This is the midnight that begins 1 January 10000 BC in the Julian calendar, and the limit
  // itself is still allowed.
  EXPECT_TRUE(InCalendarRange(-1931076.5L));
  EXPECT_FALSE(InCalendarRange(-1931077.0L));
  // Fields missing from the end become 0 or false, and the line is still accepted.
  const auto shortLine = ReadAstroSettings(QStringLiteral("Version_1 2451545"), sizes, 1);
  ASSERT_TRUE(shortLine.has_value());
  EXPECT_EQ(shortLine->country, 0);
  EXPECT_FALSE(shortLine->showHints);
}

}  // namespace
