// The calendar calculator's dates, day numbers, cycles, year lines, Roman
// dates and Easter, checked against well-known day numbers, against Qt's own
// Julian and Gregorian calendars and against Easter algorithms written out
// here.
#include "study/CalendarRtns.h"

#include <gtest/gtest.h>

#include <QCalendar>
#include <QDate>
#include <map>
#include <optional>

#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "modules/DictLib.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the calculation routines without a dialog, both directly and through the three entry
// points that take a TCalendarFields: from the calendar boxes, from the day number and from the
// cycles. Those entry points read their input from the fields and write the results back into the
// same object, so many tests feed one result into the next calculation or check that a refusal
// left the fields alone. Each fixture test gets its texts from the loaded messages. BC years are
// negative numbers with no year 0, and the calendar changes from Julian to Gregorian between 2 and
// 14 September 1752.
class CalendarRtns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The messages must be loaded before CalendarTexts is called, since the texts are taken from
    // them. The assertion ends SetUp if loading fails.
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    texts = CalendarTexts();
  }
  // Puts the initial messages back so that the loaded ones do not reach the tests that run
  // afterwards.
  void TearDown() override { InitialMsgs(); }

  // The calculator run from its calendar boxes.
  TCalendarFields FromCalendar(const QString& year, const QString& month, const QString& day,
                               const QString& time = QStringLiteral("PM")) {
    // Only for input that should be accepted: a refusal is recorded as a failure, yet the fields
    // are still returned and the test goes on. The default time is PM because a morning would
    // lower the day number by one.
    TCalendarFields fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.time = time;
    EXPECT_TRUE(CalculateFromCalendar(fields, texts))
        << year.toStdString() << ' ' << month.toStdString() << ' ' << day.toStdString();
    return fields;
  }

  // Matches a whole line, number included. A test that a kind of line is absent therefore has to
  // loop with startsWith, or a line with another number would go unnoticed.
  static bool Lists(const TCalendarFields& fields, const QString& line) {
    return fields.timePeriods.contains(line);
  }

  TCalendarTexts texts;
};

TEST_F(CalendarRtns, TextsComeFromTheCatalogue) {
  // The sizes are asserted, not just expected, because the lines after them index into the lists.
  // The week starts with Monday, the weekday of day number 0.
  ASSERT_EQ(texts.weekdays.size(), 7);
  EXPECT_EQ(texts.weekdays.front(), QStringLiteral("Monday"));
  EXPECT_EQ(texts.weekdays.back(), QStringLiteral("Sunday"));
  ASSERT_EQ(texts.months.size(), 12);
  EXPECT_EQ(texts.months[11], QStringLiteral("December"));
  EXPECT_EQ(texts.kalends, QStringLiteral("Kalends"));
  EXPECT_EQ(texts.nones, QStringLiteral("Nones"));
  EXPECT_EQ(texts.yearLabels.size(), 6);
  EXPECT_EQ(texts.easterLabels.size(), 5);
}

TEST_F(CalendarRtns, WellKnownDayNumbers) {
  // Each row is checked in both directions. The two 1752 rows have consecutive day numbers
  // although their dates are twelve apart, and the 1582 row shows that the reform of that year
  // plays no part here.
  const struct {
    int year, month, day, dayNumber;
  } cases[] = {
      {-4713, 1, 1, 0},                                  // the start of the Julian period
      {-44, 3, 15, 1705426},                             // the Ides of March, 44 BC
      {1, 1, 1, 1721424},                                // AD 1
      {1066, 10, 14, 2110701},                           // Hastings
      {1582, 10, 4, 2299160},                            // still Julian here
      {1752, 9, 2, 2361221},                             // the last Julian day
      {1752, 9, 14, 2361222},                            // the first Gregorian day
      {1858, 11, 17, 2400001},                           // the noon after modified day 0
      {1900, 1, 1, 2415021},   {2000, 1, 1, 2451545},    // J2000
      {2099, 12, 31, 2488069},                           // the last day of the table of corrections
      {3000, 1, 1, 2816788},   {6100, 12, 31, 3949404},  // the last day of the year and day-number boxes
      {2100, 2, 28, 2488128},  {2100, 3, 1, 2488129},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertDateToJulianDay(c.year, c.month, c.day), c.dayNumber)
        << c.year << '-' << c.month << '-' << c.day;
    const TCalendarDate date = ConvertJulianDayToDate(c.dayNumber);
    EXPECT_EQ(date.year, c.year) << c.dayNumber;
    EXPECT_EQ(date.month, c.month) << c.dayNumber;
    EXPECT_EQ(date.day, c.day) << c.dayNumber;
  }
  // With no year 0, BC and AD years need different offsets: -4713 + 4714 = 1 and -1 + 4714 = 4713,
  // but 1 + 4713 = 4714.
  EXPECT_EQ(CalculateJulianYear(-4713), 1);
  EXPECT_EQ(CalculateJulianYear(-1), 4713);
  EXPECT_EQ(CalculateJulianYear(0), 4713) << "a year 0 is 1 BC";
  EXPECT_EQ(CalculateJulianYear(1), 4714);
  // The result 0 is also the number of 1 January 4713 BC, so it cannot serve as an error mark by
  // itself. IsValidDate is what tells the two apart.
  EXPECT_EQ(ConvertDateToJulianDay(-4714, 12, 31), 0) << "before the Julian period";
}

TEST_F(CalendarRtns, EveryDayAgreesWithQtsJulianAndGregorianCalendars) {
  const QCalendar julian(QCalendar::System::Julian);
  const QCalendar gregorian(QCalendar::System::Gregorian);
  // Qt counts BC years as we do (no year 0); the whole range of the box, and
  // four centuries beyond it.
  // Every day to four centuries past 2099, then every 97th day to the
  // box's last.
  for (int32_t dayNumber = 0; dayNumber <= kLastCalendarDay;
       dayNumber += dayNumber < 2488069 + 146097 ? 1 : 97) {
    const TCalendarDate date = ConvertJulianDayToDate(dayNumber);
    // Qt has no calendar that changes over in 1752, so the expected date comes from its Julian
    // calendar before the reform day and from its Gregorian one from that day on.
    const QCalendar::YearMonthDay expected =
        (dayNumber < kGregorianReformDay ? julian : gregorian).partsFromDate(QDate::fromJulianDay(dayNumber));
    // Asserted so that a wrong rule stops at the first bad day and does not print a failure for
    // each of the days after it.
    ASSERT_TRUE(date.year == expected.year && date.month == expected.month && date.day == expected.day)
        << dayNumber << ": " << date.year << '-' << date.month << '-' << date.day;
    ASSERT_EQ(ConvertDateToJulianDay(date.year, date.month, date.day), dayNumber) << dayNumber;
  }
}

TEST_F(CalendarRtns, CorrectionsChangeOnTheDaysOfTheReform) {
  // The number taken off the count grows from 0 to 11, 12 and 13. Where it grows, two counts meet:
  // 2378567 - 11 and 2378568 - 12 are both 2378556, which is 1 March 1800. The first count of such
  // a pair stands for 29 February, a day the Gregorian year lacks.
  const struct {
    int32_t count, dayNumber;
  } counts[] = {{2361221, 2361221}, {2361222, 2361211}, {2378567, 2378556}, {2378568, 2378556},
                {2415092, 2415080}, {2415093, 2415080}, {2488141, 2488128}};
  for (const auto& c : counts) EXPECT_EQ(AdjustJulianCalendarDay(c.count), c.dayNumber) << c.count;
  // The same steps looked up by the real day number. After the reform the difference grows on 1
  // March of 1800, 1900 and 2100, for example from 12 on 2415079 to 13 on 2415080. It does not
  // grow in 2000, which is a leap year in both calendars.
  const struct {
    int32_t dayNumber, difference;
  } days[] = {{2361221, 0},  {2361222, 11}, {2378555, 11}, {2378556, 12},
              {2415079, 12}, {2415080, 13}, {2488128, 13}, {2488129, 14}};
  for (const auto& d : days) EXPECT_EQ(AdjustJulianDay(d.dayNumber), d.difference) << d.dayNumber;
}

TEST_F(CalendarRtns, DatesThatDoNotExistAreInvalid) {
  // The rows sit on both sides of each limit: the eleven dropped days of 3 to 13 September 1752,
  // century years before and after the reform, and the first day of the Julian period. 1700 has a
  // 29 February because the Julian rule makes each fourth year a leap year, while 1800, 1900 and
  // 2100 lack one under the Gregorian rule.
  const struct {
    int year, month, day;
    bool valid;
  } cases[] = {
      {1752, 9, 2, true},     {1752, 9, 3, false},  {1752, 9, 13, false}, {1752, 9, 14, true},
      {1800, 2, 29, false},   {1900, 2, 29, false}, {2000, 2, 29, true},  {1700, 2, 29, true},  // Julian then
      {2009, 4, 31, false},   {2009, 2, 28, true},  {2100, 2, 29, false}, {-4713, 1, 1, true},
      {-4714, 12, 31, false}, {2009, 13, 1, false}, {2009, 1, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid) << c.year << '-' << c.month << '-' << c.day;
}

TEST_F(CalendarRtns, DayNumberZeroIsMondayTheFirstOfTheJulianPeriod) {
  TCalendarFields fields;
  fields.julianDay = QStringLiteral("0");
  ASSERT_TRUE(CalculateFromJulianDay(fields, texts));
  EXPECT_EQ(fields.year, QStringLiteral("4713 BC"));
  EXPECT_EQ(fields.month, QStringLiteral("January"));
  EXPECT_EQ(fields.day, QStringLiteral("1"));
  EXPECT_EQ(fields.dayOfWeek, QStringLiteral("Monday"));
  EXPECT_EQ(fields.lunar, QStringLiteral("1"));
  EXPECT_EQ(fields.solar, QStringLiteral("1"));
  EXPECT_EQ(fields.indiction, QStringLiteral("1"));
  EXPECT_TRUE(Lists(fields, QStringLiteral("Julian period year - 1 JP")));

  fields.julianDay = QStringLiteral("2451545");
  ASSERT_TRUE(CalculateFromJulianDay(fields, texts));
  EXPECT_EQ(fields.year, QStringLiteral("2000 AD"));
  EXPECT_EQ(fields.dayOfWeek, QStringLiteral("Saturday"));

  // A number beyond the range is not refused: it is brought down to the last day, and the box is
  // rewritten to show the number that was used.
  fields.julianDay = QStringLiteral("99999999");
  ASSERT_TRUE(CalculateFromJulianDay(fields, texts));
  EXPECT_EQ(fields.julianDay, QStringLiteral("3949404")) << "clamped to the box's range";
  EXPECT_EQ(fields.year, QStringLiteral("6100 AD"));
  // A day number the calendar boxes gave comes back to their date.
  TCalendarFields late = FromCalendar(QStringLiteral("3000"), QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_EQ(late.julianDay, QStringLiteral("2816788"));
  // With the year emptied, the 3000 AD below can only come from the day number and not from the
  // earlier calculation.
  late.year.clear();
  ASSERT_TRUE(CalculateFromJulianDay(late, texts));
  EXPECT_EQ(late.year, QStringLiteral("3000 AD"));
  EXPECT_EQ(late.month, QStringLiteral("January"));
  EXPECT_EQ(late.day, QStringLiteral("1"));
  // Words in the box are refused and kept for the reader to mend.
  fields.julianDay = QStringLiteral("noon");
  EXPECT_FALSE(CalculateFromJulianDay(fields, texts));
  EXPECT_EQ(fields.julianDay, QStringLiteral("noon"));
  EXPECT_EQ(fields.year, QStringLiteral("6100 AD"));
}

TEST_F(CalendarRtns, CalendarBoxesGiveTheDayNumberAndTheReform) {
  TCalendarFields fields = FromCalendar(QStringLiteral("1752"), QStringLiteral("sep"), QStringLiteral("14"));
  EXPECT_EQ(fields.julianDay, QStringLiteral("2361222"));
  EXPECT_EQ(fields.month, QStringLiteral("September")) << "the month by the start of its name";
  EXPECT_EQ(fields.year, QStringLiteral("1752 AD"));
  fields = FromCalendar(QStringLiteral("1752"), QStringLiteral("9"), QStringLiteral("2"));
  EXPECT_EQ(fields.julianDay, QStringLiteral("2361221"));
  fields =
      FromCalendar(QStringLiteral("1752"), QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("am"));
  // Noon starts a new day number, so 2 September 1752 has 2361221 in the afternoon and 2361220 in
  // the morning.
  EXPECT_EQ(fields.julianDay, QStringLiteral("2361220")) << "the morning belongs to the day number before";
  EXPECT_EQ(fields.time, QStringLiteral("AM"));
  fields = FromCalendar(QStringLiteral("1450 BC"), QStringLiteral("3"), QStringLiteral("40"));
  // A day above 31 is clamped before the date is checked, and March has a 31st. 31 April in the
  // table below is within the clamp's range, so it stays as typed and is refused.
  EXPECT_EQ(fields.day, QStringLiteral("31")) << "clamped";
  EXPECT_EQ(fields.year, QStringLiteral("1450 BC"));

  // Three kinds of refusal: dates missing from the calendar, words that are no number or month
  // name, and an empty day beside a plain year.
  const struct {
    const char *year, *month, *day;
  } invalid[] = {{"1752", "9", "3"},     {"1800", "2", "29"}, {"1900", "February", "29"}, {"2009", "4", "31"},
                 {"2009", "4", "first"}, {"2009", "4", ""},   {"2009", "Nisan", "1"}};
  for (const auto& c : invalid) {
    // FromCalendar is not used here because it expects success. The day number and the list start
    // with marker values, so a refusal that cleared or recalculated them would show.
    TCalendarFields before;
    before.year = QString::fromLatin1(c.year);
    before.month = QString::fromLatin1(c.month);
    before.day = QString::fromLatin1(c.day);
    before.julianDay = QStringLiteral("123");
    before.timePeriods = {QStringLiteral("kept")};
    EXPECT_FALSE(CalculateFromCalendar(before, texts)) << c.year << ' ' << c.month << ' ' << c.day;
    EXPECT_EQ(before.julianDay, QStringLiteral("123"));
    EXPECT_EQ(before.timePeriods, QStringList{QStringLiteral("kept")});
  }
  // Words where a day or month belongs are kept as typed, not read as 1 or January.
  TCalendarFields words;
  words.year = QStringLiteral("2009");
  words.month = QStringLiteral("Nisan");
  words.day = QStringLiteral("first");
  EXPECT_FALSE(CalculateFromCalendar(words, texts));
  EXPECT_EQ(words.month, QStringLiteral("Nisan"));
  EXPECT_EQ(words.day, QStringLiteral("first"));
  EXPECT_TRUE(FromCalendar(QStringLiteral("2000"), QStringLiteral("2"), QStringLiteral("29")).julianDay ==
              QStringLiteral("2451604"));
}

TEST_F(CalendarRtns, EraOfTheWorldQuartersAndTheFoundingOfRome) {
  // The years of this era start in October, so year 1 runs from October 4004 BC into 4003 BC. The
  // letter picks the part: "1a" gives 1 October 4004 BC and "1b" gives 1 January 4003 BC. It also
  // fills in the empty month and day, which a plain year does not do.
  TCalendarFields fields = FromCalendar(QStringLiteral("1b am"), QString(), QString());
  EXPECT_EQ(fields.year, QStringLiteral("4003 BC"));
  EXPECT_EQ(fields.month, QStringLiteral("January"));
  EXPECT_EQ(fields.day, QStringLiteral("1"));
  EXPECT_TRUE(Lists(fields, QStringLiteral("Era of the world - 1 AM")));
  fields = FromCalendar(QStringLiteral("1a am"), QString(), QString());
  EXPECT_EQ(fields.year, QStringLiteral("4004 BC"));
  EXPECT_EQ(fields.month, QStringLiteral("October"));
  EXPECT_TRUE(Lists(fields, QStringLiteral("Era of the world - 1 AM")));
  // The months before that October are before the era: no year 0 or below.
  for (const char* year : {"4004 BC", "4713 BC"}) {
    for (const QString& line :
         FromCalendar(QLatin1String(year), QStringLiteral("9"), QStringLiteral("30")).timePeriods)
      EXPECT_FALSE(line.startsWith(QStringLiteral("Era of the world"))) << year << ": " << line.toStdString();
  }

  EXPECT_FALSE(Lists(FromCalendar(QStringLiteral("753 BC"), QStringLiteral("4"), QStringLiteral("21")),
                     QStringLiteral("Founding of Rome - 1")));
  // Looks for the label with whatever number, because the exact match above would miss a line for
  // year 0. The count starts on 22 April, the day tested next.
  for (const auto& line :
       FromCalendar(QStringLiteral("753 BC"), QStringLiteral("4"), QStringLiteral("21")).timePeriods)
    EXPECT_FALSE(line.startsWith(QStringLiteral("Founding of Rome"))) << line.toStdString();
  EXPECT_TRUE(Lists(FromCalendar(QStringLiteral("753 BC"), QStringLiteral("4"), QStringLiteral("22")),
                    QStringLiteral("Founding of Rome - 1")));

  fields = FromCalendar(QStringLiteral("776 BC"), QStringLiteral("7"), QStringLiteral("1"));
  EXPECT_TRUE(Lists(fields, QStringLiteral("Olympiad - 1.1")));
  // An Olympiad is four years, so 694.1 lies 693 * 4 = 2772 years after 1.1. From 776 BC, which is
  // Julian period year 3938, that leads to year 6710, or AD 1997.
  fields = FromCalendar(QStringLiteral("694.1 op"), QStringLiteral("7"), QStringLiteral("1"));
  EXPECT_EQ(fields.year, QStringLiteral("1997 AD"));
  EXPECT_TRUE(Lists(fields, QStringLiteral("Olympiad - 694.1")));
  // A day the month lacks is refused with the Olympiad kept as typed.
  fields.year = QStringLiteral("694.1 op");
  fields.month = QStringLiteral("2");
  fields.day = QStringLiteral("30");
  EXPECT_FALSE(CalculateFromCalendar(fields, texts));
  EXPECT_EQ(fields.year, QStringLiteral("694.1 op"));
  // Olympiads before the Julian period or after AD 6100 are refused.
  for (const char* olympiad : {"o999999999 op", "999999999.1 op", "-2000.1 op", "1720.1 op"}) {
    fields.year = QString::fromLatin1(olympiad);
    fields.month = QStringLiteral("7");
    fields.day = QStringLiteral("1");
    EXPECT_FALSE(CalculateFromCalendar(fields, texts)) << olympiad;
    EXPECT_EQ(fields.year, QString::fromLatin1(olympiad));
  }
  EXPECT_TRUE(FromCalendar(QStringLiteral("1719.1 op"), QStringLiteral("7"), QStringLiteral("1"))
                  .timePeriods.contains(QStringLiteral("Olympiad - 1719.1")));
}

TEST_F(CalendarRtns, AnEraYearTypedIsTheYearListed) {
  // A year typed in the era of the world or from the founding of Rome comes
  // back as the same year in the list, on every day of its year.
  const struct {
    // The suffix typed after the year, and the line in which that year has to come back.
    const char* era;
    const char* label;
  } eras[] = {{"am", "Era of the world - %1 AM"}, {"auc", "Founding of Rome - %1"}};
  for (const auto& e : eras) {
    // One era year lies in two calendar years, so the month and day decide which is meant. Year
    // 2762 from the founding of Rome is AD 2009 on 22 April but AD 2010 on 1 January.
    for (const int year : {5, 1000, 2762}) {
      // The days stand in pairs on both sides of a new year: 21 and 22 April for the founding of
      // Rome, 30 September and 1 October for the era of the world, 31 December and 1 January for
      // the calendar.
      for (const auto& [month, day] : {std::pair{1, 1}, {4, 21}, {4, 22}, {9, 30}, {10, 1}, {12, 31}}) {
        const TCalendarFields fields =
            FromCalendar(QString::number(year) + QLatin1Char(' ') + QLatin1String(e.era),
                         QString::number(month), QString::number(day));
        EXPECT_TRUE(Lists(fields, QString::fromLatin1(e.label).arg(year)))
            << e.era << ' ' << year << ' ' << month << '/' << day << ": "
            << fields.timePeriods.join(" | ").toStdString();
      }
    }
  }
}

TEST_F(CalendarRtns, RomanDates) {
  // Days are counted down to the next named day with both ends included. 2 January is IV Nones
  // because 5 - 2 + 1 = 4, and 14 January is XIX Kalends February because 31 - 14 + 2 = 19. After
  // the Ides the name is that of the following month, so the end of December counts towards
  // January. The early rows show that month lengths depend on the year: January ends on the 29th
  // in 100 BC, and February has 30 days in 42 BC.
  const struct {
    int32_t year, month, day;
    const char* roman;
  } cases[] = {
      {2009, 1, 1, "Kalends January"},       {2009, 1, 2, "IV Nones January"},
      {2009, 1, 5, "Nones January"},         {2009, 1, 6, "VIII Ides January"},
      {2009, 3, 15, "Ides March"},           {2009, 1, 14, "XIX Kalends February"},
      {2009, 11, 30, "II Kalends December"}, {2009, 12, 31, "II Kalends January"},
      {2009, 2, 28, "II Kalends March"},     {2008, 2, 29, "II Kalends March"},
      {1900, 2, 28, "II Kalends March"},     {-42, 2, 30, "II Kalends March"},  // a pontiffs' leap year
      {-45, 2, 29, "II Kalends March"},      {-100, 2, 27, "III Kalends March"},
      {-100, 1, 29, "II Kalends February"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertToRomanTime(CalculateJulianYear(c.year), c.month, c.day, texts),
              QString::fromLatin1(c.roman))
        << c.year << '-' << c.month << '-' << c.day;
  // January of 100 BC ends on the 29th, as the last row above shows, so the 31st has no Roman date
  // and gives an empty text.
  EXPECT_EQ(ConvertToRomanTime(CalculateJulianYear(-100), 1, 31, texts), QString())
      << "past the month's last day";
}

// The Easter of the Gregorian reckoning by the anonymous algorithm of 1876
// (Meeus, Astronomical Algorithms, chapter 8), as a Gregorian date.
QDate AnonymousGregorianEaster(int year) {
  // For 2009: a = 14, b = 20, c = 9, d = 5, e = 0 and f = 1. The next lines give g = 6, h = 20, i
  // = 2, k = 1, l = 1 and m = 0.
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
  const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  // The 32 keeps the dividend of l from going negative: h is at most 29 and k at most 3. C++ would
  // otherwise return a negative remainder and the wrong Sunday.
  const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  // 114 is 3 * 31 + 21, so a sum of zero before it means 22 March. For 2009 the total is 20 + 1 +
  // 114 = 135, which gives month 4 and day 11 + 1 = 12, that is 12 April.
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return QDate(year, month, day);
}

// The Easter of the Julian reckoning (Meeus, same chapter), as a Julian date.
QDate MeeusJulianEaster(int year) {
  // For 2009: a = 1, b = 0, c = 14, d = 281 % 30 = 11 and e = 25 % 7 = 4. The 34 keeps the
  // dividend of e positive, as d can reach 29.
  const int a = year % 4, b = year % 7, c = year % 19, d = (19 * c + 15) % 30,
            e = (2 * a + 4 * b - d + 34) % 7;
  // For 2009 the total is 11 + 4 + 114 = 129, which gives 6 April in the Julian calendar, the same
  // day as 19 April in the Gregorian.
  const int month = (d + e + 114) / 31, day = (d + e + 114) % 31 + 1;
  // Built with the Julian calendar so that toJulianDay returns the true day number, which can be
  // compared with JulianEaster directly.
  return QDate(year, month, day, QCalendar(QCalendar::System::Julian));
}

TEST_F(CalendarRtns, EasterAgreesWithTheClassicAlgorithms) {
  for (int year = 1900; year <= 2100; ++year) {
    EXPECT_EQ(GregorianEaster(year), AnonymousGregorianEaster(year).toJulianDay()) << year;
    EXPECT_EQ(JulianEaster(year), MeeusJulianEaster(year).toJulianDay()) << year;
  }
  // Covers the years from the first with Easter lines up to the last the year box takes. Asserted,
  // so that a fault in the rule is reported once and not for thousands of years.
  for (int year = 1753; year <= 6100; ++year)
    ASSERT_EQ(GregorianEaster(year), AnonymousGregorianEaster(year).toJulianDay()) << year;
  // Fixed dates that do not rest on the algorithm above: 22 March is the earliest possible Easter
  // and 25 April the latest.
  EXPECT_EQ(QDate::fromJulianDay(GregorianEaster(1818)), QDate(1818, 3, 22));
  EXPECT_EQ(QDate::fromJulianDay(GregorianEaster(1943)), QDate(1943, 4, 25));
  EXPECT_EQ(QDate::fromJulianDay(GregorianEaster(2285)), QDate(2285, 3, 22));
}

TEST_F(CalendarRtns, EasterFollowsTheNineteenPaschalFullMoonsOfTheTwentiethCenturies) {
  // The Paschal full moons of 1900-2199 by (year + 1) mod 19: Easter is the
  // first Sunday after.
  const std::pair<int, int> fullMoons[19] = {{3, 27}, {4, 14}, {4, 3},  {3, 23}, {4, 11}, {3, 31}, {4, 18},
                                             {4, 8},  {3, 28}, {4, 16}, {4, 5},  {3, 25}, {4, 13}, {4, 2},
                                             {3, 22}, {4, 10}, {3, 30}, {4, 17}, {4, 7}};
  for (int year = 1900; year <= 2199; ++year) {
    const auto [month, day] = fullMoons[(year + 1) % 19];
    // Starts on the day after the full moon, because a full moon that is itself a Sunday moves
    // Easter on by a week. In 2001 it fell on Sunday 8 April and Easter was 15 April.
    QDate sunday = QDate(year, month, day).addDays(1);
    while (sunday.dayOfWeek() != Qt::Sunday) sunday = sunday.addDays(1);
    EXPECT_EQ(GregorianEaster(year), sunday.toJulianDay()) << year;
  }
}

TEST_F(CalendarRtns, EasterLinesOfTheYear) {
  TCalendarFields fields = FromCalendar(QStringLiteral("2009"), QStringLiteral("1"), QStringLiteral("1"));
  // The other four days lie at fixed distances from Easter: 46 days before it, then 39, 49 and 56
  // days after it. In 2009 that gives 25 February, 21 May, 31 May and 7 June.
  const QStringList expected = {QStringLiteral("Ash Wednesday: February 25"),
                                QStringLiteral("Easter Sunday: April 12"),
                                QStringLiteral("Ascension: May 21"), QStringLiteral("Pentecost: May 31"),
                                QStringLiteral("Trinity Sunday: June 7")};
  // Compares the tail of the list, so the order of the five lines and their place at the end are
  // checked too.
  EXPECT_EQ(fields.timePeriods.mid(fields.timePeriods.size() - 5), expected);
  fields = FromCalendar(QStringLiteral("2011"), QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_TRUE(Lists(fields, QStringLiteral("Easter Sunday: April 24")));
  fields = FromCalendar(QStringLiteral("1752"), QStringLiteral("1"), QStringLiteral("1"));
  for (const QString& line : fields.timePeriods)
    EXPECT_FALSE(line.startsWith(QStringLiteral("Easter"))) << "no Easter before 1753";
}

TEST_F(CalendarRtns, YearLinesSabbaticalAndJubilee) {
  // 1 AD: JY 4714. Jubilees every 49 years from JY 3318, sabbatical years
  // every 7 from JY 3269 (moved on when they meet a jubilee).
  const TCalendarFields fields = FromCalendar(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_EQ(fields.timePeriods.value(0), QStringLiteral("Julian period year - 4714 JP"));
  // Olympiad years change in July, so 1 January AD 1 still belongs to the year begun in 1 BC. That
  // is 775 years after 776 BC, and 775 = 193 * 4 + 3 gives 194.4.
  EXPECT_TRUE(Lists(fields, QStringLiteral("Olympiad - 194.4")));
  // The year from the founding of Rome that began on 22 April 1 BC is still running in January,
  // hence 753 and not 754.
  EXPECT_TRUE(Lists(fields, QStringLiteral("Founding of Rome - 753")));
  // The line names the next such year, not the current one. Taking 4713 off the Julian period
  // years worked out here gives AD 26 and AD 5.
  EXPECT_TRUE(Lists(fields, QStringLiteral("Jubilee year - 26a AD")));    // 3318 + 29 * 49 = 4739
  EXPECT_TRUE(Lists(fields, QStringLiteral("Sabbatical year - 5a AD")));  // 3269 + 207 * 7 = 4718
  const TCalendarFields late = FromCalendar(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("1"));
  for (const QString& line : late.timePeriods) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("Jubilee"))) << "none after AD 70";
    EXPECT_FALSE(line.startsWith(QStringLiteral("Sabbatical")));
  }
  const TCalendarFields early =
      FromCalendar(QStringLiteral("2000 BC"), QStringLiteral("1"), QStringLiteral("1"));
  // 2000 BC is Julian period year 2714, before the first jubilee, so the line names that first
  // one: 4714 - 3318 = 1396 BC.
  EXPECT_TRUE(Lists(early, QStringLiteral("Jubilee year - 1396a BC")));  // JY 3318
}

TEST_F(CalendarRtns, CyclesGiveTheirFirstYear) {
  EXPECT_EQ(JulianYearOfCycles({1, 1, 1}), 1);
  // A round trip: year 6722 has the cycle numbers 15, 2 and 2, and together they must lead back to
  // it.
  EXPECT_EQ(JulianYearOfCycles(CalculateCycles(6722)), 6722);  // AD 2009
  TCalendarFields fields;
  fields.lunar = QStringLiteral("1");
  fields.solar = QStringLiteral("1");
  fields.indiction = QStringLiteral("1");
  ASSERT_TRUE(CalculateFromCycles(fields, texts));
  EXPECT_EQ(fields.year, QStringLiteral("4713 BC"));
  EXPECT_EQ(fields.julianDay, QStringLiteral("0"));
  // Numbers outside a cycle are clamped to its nearest end and written back to the box: 99 becomes
  // 19 and 0 becomes 1.
  fields.lunar = QStringLiteral("99");  // clamped to 19
  fields.solar = QStringLiteral("2");
  fields.indiction = QStringLiteral("0");
  ASSERT_TRUE(CalculateFromCycles(fields, texts));
  EXPECT_EQ(fields.lunar, QStringLiteral("19"));
  EXPECT_EQ(fields.solar, QStringLiteral("2"));
  EXPECT_EQ(fields.indiction, QStringLiteral("1"));
  // Words in a cycle box are refused and kept for the reader to mend.
  const TCalendarFields before = fields;
  fields.solar = QStringLiteral("x");
  EXPECT_FALSE(CalculateFromCycles(fields, texts));
  EXPECT_EQ(fields.solar, QStringLiteral("x"));
  EXPECT_EQ(fields.year, before.year);
  EXPECT_EQ(fields.julianDay, before.julianDay);
  // Every triple of cycle numbers belongs to one year of the 7980-year
  // period; the late ones (AD 2099 to 3267) are found as well as the early.
  const struct {
    TCycleNumbers cycles;
    int32_t julianYear;
  } late[] = {{{19, 28, 15}, 7980}, {{10, 8, 2}, 6812}, {{1, 1, 1}, 1}, {{8, 28, 10}, 7000}};
  for (const auto& c : late) {
    EXPECT_EQ(JulianYearOfCycles(c.cycles), c.julianYear) << c.julianYear;
    const TCycleNumbers back = CalculateCycles(c.julianYear);
    EXPECT_TRUE(back.lunar == c.cycles.lunar && back.solar == c.cycles.solar &&
                back.indiction == c.cycles.indiction)
        << c.julianYear;
  }
  fields.lunar = QStringLiteral("19");
  fields.solar = QStringLiteral("28");
  fields.indiction = QStringLiteral("15");
  ASSERT_TRUE(CalculateFromCycles(fields, texts));
  // The last year of the period, 7980 - 4713 = 3267, and so the latest date that cycle numbers can
  // lead to.
  EXPECT_EQ(fields.year, QStringLiteral("3267 AD"));
  EXPECT_EQ(fields.lunar, QStringLiteral("19"));
  EXPECT_EQ(fields.solar, QStringLiteral("28"));
  EXPECT_EQ(fields.indiction, QStringLiteral("15"));
}

TEST_F(CalendarRtns, AMorningKeepsTheYearOfItsDate) {
  // The morning belongs to the day number before, but the date stays the
  // date typed: the morning of 1 January is not thrown back a year, and
  // calculating again gives the same result.
  const struct {
    const char *year, *month, *day;
    const char *yearShown, *dayNumber, *firstLine, *easter;
  } cases[] = {
      {"2010", "1", "1", "2010 AD", "2455197", "Julian period year - 6723 JP", "Easter Sunday: April 4"},
      {"2009", "6", "1", "2009 AD", "2454983", "Julian period year - 6722 JP", "Easter Sunday: April 12"},
      {"4713 BC", "1", "2", "4713 BC", "0", "Julian period year - 1 JP", nullptr},
      {"4713 BC", "1", "1", "4713 BC", "-1", "Julian period year - 1 JP", nullptr},  // before day 0
  };
  for (const auto& c : cases) {
    TCalendarFields fields = FromCalendar(QString::fromLatin1(c.year), QString::fromLatin1(c.month),
                                          QString::fromLatin1(c.day), QStringLiteral("am"));
    // The second pass checks the result of feeding the shown values back in, with the year now
    // spelled out as in "2010 AD". A day taken off again on each calculation would show here.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(fields.year, QString::fromLatin1(c.yearShown)) << c.year << " pass " << pass;
      EXPECT_EQ(fields.julianDay, QString::fromLatin1(c.dayNumber)) << c.year;
      EXPECT_EQ(fields.timePeriods.value(0), QString::fromLatin1(c.firstLine)) << c.year;
      if (c.easter) {
        EXPECT_TRUE(Lists(fields, QString::fromLatin1(c.easter))) << c.year;
      }
      ASSERT_TRUE(CalculateFromCalendar(fields, texts));
    }
  }
}

TEST_F(CalendarRtns, ConvertNumberClampsAndKeepsTheSecondToken) {
  // The arguments after the box are the lowest value, the highest value and the default. A number
  // out of range goes to the nearer limit, so -3 becomes 1, while text that is no number gives the
  // default 7. The box is rewritten to match, but a word after the number stays: "9999 ad" becomes
  // "6100 ad".
  const struct {
    const char* box;
    int32_t value;
    const char* after;
  } cases[] = {{"1450 BC", 1450, "1450 BC"},
               {"9999 ad", 6100, "6100 ad"},
               {"x", 7, "7"},
               {"", 7, "7"},
               {"-3", 1, "1"}};
  for (const auto& c : cases) {
    QString box = QString::fromLatin1(c.box);
    EXPECT_EQ(ConvertNumber(box, 1, 6100, 7), c.value) << c.box;
    EXPECT_EQ(box, QString::fromLatin1(c.after)) << c.box;
  }
}

TEST_F(CalendarRtns, HarvestHomeCountsDaysLeftAndPassed) {
  // The span runs for seventy years from the start date, here to 1 January 2060, which is 25567
  // days.
  const int32_t start = ConvertDateToJulianDay(1990, 1, 1);
  const int32_t end = ConvertDateToJulianDay(2060, 1, 1);
  // The parts are days left, days passed and percentage. The current day counts in both numbers,
  // so the first day reads 25568 left and 1 passed at 0.0%.
  EXPECT_EQ(CalculateDaysToHarvestHome(start, 1990, 1, 1),
            QString::number(end - start + 1) + QStringLiteral("/1/0.0%"));
  // 25567 is odd, so the half is rounded down to 12783 days. That is 49.998%, which still shows as
  // 50.0%.
  const int32_t half = start + (end - start) / 2;
  const QString middle = CalculateDaysToHarvestHome(half, 1990, 1, 1);
  EXPECT_TRUE(middle.endsWith(QStringLiteral("/50.0%"))) << middle.toStdString();
  // Nine days after the end the count of days left is -9 + 1 = -8. It is shown as "+8", and no
  // minus sign may appear elsewhere in the text.
  const QString past = CalculateDaysToHarvestHome(end + 9, 1990, 1, 1);
  EXPECT_TRUE(past.startsWith(QStringLiteral("+8/"))) << past.toStdString();
  EXPECT_FALSE(past.contains(QLatin1Char('-')));
}

}  // namespace

// The harvest-home start date lives in User.Ini: a valid stored date is
// taken, an invalid one leaves the date in use, a missing one is stored.
TEST(HarvestHomeSetting, StoredDateIsTakenAndAMissingOneIsWritten) {
  // The start date is a global, so it is saved here and put back at the end for the tests that
  // follow.
  const THarvestHomeStart saved = HarvestHomeStart;
  QString stored;
  std::map<QString, QString> written;
  // The reader holds a reference to `stored`, so assigning to it changes the setting for the next
  // load. An empty text stands for a missing entry.
  SetIniRegistryReader([&stored](const QString& key) -> std::optional<QString> {
    if (key == QLatin1String("HarvestHomeStart") && !stored.isEmpty()) return stored;
    return std::nullopt;
  });
  SetRegistryFlagWriter([&written](const QString& key, const QString& value) { written[key] = value; });

  stored = QStringLiteral("1960/05/04");
  EXPECT_TRUE(LoadHarvestHomeStart());
  EXPECT_EQ(HarvestHomeStartText(), QStringLiteral("1960/05/04"));
  stored = QStringLiteral("1961/02/30");
  // 30 February does not exist. The result is false as for a missing entry, but nothing is
  // written, so the bad text in the settings is not overwritten.
  EXPECT_FALSE(LoadHarvestHomeStart());
  EXPECT_EQ(HarvestHomeStartText(), QStringLiteral("1960/05/04"));
  EXPECT_TRUE(written.empty());
  stored.clear();
  EXPECT_FALSE(LoadHarvestHomeStart());
  // What gets written is the date in use, here the one taken by the first load. The false result
  // only says that no stored date was taken.
  EXPECT_EQ(written[QStringLiteral("HarvestHomeStart")], QStringLiteral("1960/05/04"));

  // Both hooks refer to local variables of this test, so they must be removed before it returns.
  // The checks above are expectations, not assertions, so a failed one still lets these lines run.
  SetRegistryFlagWriter({});
  SetIniRegistryReader(nullptr);
  HarvestHomeStart = saved;
}
