// The weather diary's auto-format: temperatures, daylight, degree days, and
// whole diary notes with reports from home and elsewhere.
#include "editor/WeatherDiary.h"

#include <gtest/gtest.h>

#include "study/CalendarRtns.h"
#include "tests/core/ErrorCapture.h"

namespace {

// The result is rounded to one decimal: 12.3 gives 54.14 and so 54.1, and -0.4 gives 31.28 and so
// 31.3. At -17.8 the exact value is -0.04, which must read "0.0" without a minus sign. The two
// longest inputs, counted in tenths, are the limits of a 32-bit integer, and the conversion must
// not overflow on them. "2009" comes back unchanged, and text that is no number is returned with
// "*ERR" added.
TEST(WeatherDiary, TemperaturesConvertRoundedBelowFreezingAsAbove) {
  const struct {
    const char* celsius;
    const char* fahrenheit;
  } cases[] = {
      {"12.3", "54.1"},
      {"7", "44.6"},
      {"0.0", "32.0"},
      {"-0.4", "31.3"},
      {"-0.1", "31.8"},
      {"-40", "-40.0"},
      {"-17.8", "0.0"},
      {"-18.0", "-0.4"},
      {"2009", "2009"},
      {"1.5x", "1.5x*ERR"},
      {"214748364.7", "386547088.5"},
      {"-214748364.8", "-386547024.6"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertToFahrenheit(QString::fromLatin1(c.celsius)), QString::fromLatin1(c.fahrenheit))
        << c.celsius;
  // The number picks the word, counted from one. A dash and a missing third word both become "*",
  // the mark for no reading; a real reading loses its unit and is converted.
  EXPECT_EQ(GetTemperature(QStringLiteral("LOW TEMP -"), 3), QStringLiteral("*"));
  EXPECT_EQ(GetTemperature(QStringLiteral("LOW TEMP"), 3), QStringLiteral("*"));
  EXPECT_EQ(GetTemperature(QString::fromUtf8("HIGH TEMP 12.3°C"), 3), QStringLiteral("54.1"));
}

TEST(WeatherDiary, DaylightAndDegreeDays) {
  ErrorCapture capture;
  EXPECT_EQ(ConvertTimeToMinutes(QStringLiteral("7:15")), 435);
  // A long number mistyped as the hours is held to a week of minutes.
  EXPECT_EQ(ConvertTimeToMinutes(QStringLiteral("99999999:00")), 7 * 24 * 60);
  EXPECT_EQ(ConvertTimeToMinutes(QStringLiteral("-99999999:00")), -7 * 24 * 60);
  EXPECT_EQ(ConvertMinutestoTime(570), QStringLiteral("9:30"));
  EXPECT_EQ(ConvertMinutestoTime(545), QStringLiteral("9:05"));
  // Sunset is written on a twelve-hour clock, so 4:45 means 16:45, and 16:45 less 7:15 is 9:30.
  // The old value in angle brackets is replaced, not added to, which is why a second pass changes
  // nothing.
  const QString sun = HoursOfDaylight(QStringLiteral("*Sun 7:15 4:45 clear <1:00>"));
  EXPECT_EQ(sun, QStringLiteral("*Sun 7:15 4:45 clear <9:30>"));
  EXPECT_EQ(HoursOfDaylight(sun), sun);

  // 15 July: degree days and crop heat units; 15 November: degree days only.
  EXPECT_EQ(TemperatureRange(QStringLiteral("*2009 86 59"), 7, 15),
            QStringLiteral("*2009 86 59 <\\!8 CDD/26 CHU\\!>"));
  // The mean of 86 and 59 is 72.5, which is 7.5 above the base of 65 and rounds to 8. Earlier
  // results in "<\\!" and in braces are taken out first, so repeated runs do not pile up.
  EXPECT_EQ(TemperatureRange(QStringLiteral("*2009 86 59 <\\!old\\!> {1/2/3%}"), 11, 15),
            QStringLiteral("*2009 86 59 <\\!8 CDD\\!>"));
  // The mean of 35 lies 30 below 65, hence heating days. The result goes before the place name,
  // which stays last.
  EXPECT_EQ(TemperatureRange(QStringLiteral("*Normals 40 30 (Millbrook)"), 1, 5),
            QStringLiteral("*Normals 40 30 <\\!30 HDD\\!> (Millbrook)"));
  // Without a high there is nothing to compute: the line stays as it is and one message is shown,
  // the only one in this test.
  EXPECT_EQ(TemperatureRange(QStringLiteral("*2009 * 59"), 7, 15), QStringLiteral("*2009 * 59"));
  EXPECT_EQ(capture.BoxTexts().size(), 1);

  int month = 0;
  int day = 0;
  GetMonthAndDay(QStringLiteral("July 15 weather"), month, day);
  EXPECT_EQ(month, 7);
  EXPECT_EQ(day, 15);
  // A failed parse overwrites both values with -1, so the 7 and 15 from the call before cannot be
  // mistaken for a result.
  GetMonthAndDay(QStringLiteral("Juli x"), month, day);
  EXPECT_EQ(month, -1);
  EXPECT_EQ(day, -1);
  // A date that does not exist gives an error text instead of a harvest note, so callers must look
  // at how the string begins.
  EXPECT_TRUE(
      GetHarvestHome(2009, 2, 30).startsWith(QStringLiteral("*Invalid Date: Year(2009) Month (2) Day (30)")));
}

// A note as it looks before formatting: the day, the starred record lines, two pasted reports with
// a blank line between them, the "\\+" marker, and the reader's own text. Riverbend is home, so
// its summary carries no place name, while Millbrook's does. The date of the home report is a
// parameter so that a test can make it disagree with the heading.
QStringList DiaryNote(const QString& homeDate) {
  return {QStringLiteral("July 15"),
          QStringLiteral("*Extremes 90.0/1999 50.0/1988 1.0/2001"),
          QStringLiteral("*Sun 5:30 8:45 clear"),
          QStringLiteral("*Normals 80.0 60.0"),
          QStringLiteral("*2008 85.0 62.0 0.0"),
          QStringLiteral("Observed: ") + homeDate + QStringLiteral(" Riverbend"),
          QString::fromUtf8("High temp: 33.5°C"),
          QString::fromUtf8("Low temp: 15.0°C"),
          QStringLiteral("Humidity: 40%"),
          QStringLiteral("Total precip: 0.2"),
          QString(),
          QStringLiteral("Observed: July 15, 2009 Millbrook"),
          QString::fromUtf8("High temp: 30.0°C"),
          QStringLiteral("Low temp: -"),
          QStringLiteral("Humidity: 50%"),
          QStringLiteral("Total precip: 0.0"),
          QStringLiteral("\\+"),
          QStringLiteral(" A hot day."),
          QStringLiteral(" Storms in the evening."),
          QStringLiteral(" End.")};
}

TEST(WeatherDiary, ReportsBecomeSummariesAndANewHighMakesANewExtremesLine) {
  ErrorCapture capture;
  QStringList lines = DiaryNote(QStringLiteral("July 15, 2009"));
  EXPECT_TRUE(AutoFormatWeather(lines));
  // The lines are compared after this second pass, so the expected text also shows that formatting
  // a finished note leaves it alone.
  EXPECT_FALSE(AutoFormatWeather(lines));
  const QString harvest2008 = GetHarvestHome(2008, 7, 15);
  const QString harvest2009 = GetHarvestHome(2009, 7, 15);
  // Guards the comparison below: an error text from GetHarvestHome would otherwise appear on both
  // sides and match.
  ASSERT_TRUE(harvest2008.startsWith(QStringLiteral(" {")));
  // The home high of 33.5°C is 92.3°F and beats the 90.0 of 1999, so a second extremes line is
  // added under the old one, with the low and the rain record carried over. Daylight runs from
  // 5:30 to 20:45, which is 15:15. Millbrook has no low, so its line shows "*" and gets no degree
  // days.
  EXPECT_EQ(lines, (QStringList{
                       QStringLiteral("July 15"),
                       QStringLiteral("*Extremes 90.0/1999 50.0/1988 1.0/2001"),
                       QStringLiteral("*Extremes 92.3/2009 50.0/1988 1.0/2001"),
                       QStringLiteral("*Sun 5:30 8:45 clear <15:15>"),
                       QStringLiteral("*Normals 80.0 60.0 <\\!5 CDD/26 CHU\\!>"),
                       QStringLiteral("*2008 85.0 62.0 0.0 <\\!9 CDD/27 CHU\\!>") + harvest2008,
                       QStringLiteral("*2009 92.3 59.0 0.2 <\\!11 CDD/25 CHU\\!>") + harvest2009,
                       QStringLiteral("*2009 86.0 * 0.0 (Millbrook)"),
                       QStringLiteral("\\+"),
                       QStringLiteral(" A hot day."),
                       QStringLiteral(" Storms in the evening."),
                       QStringLiteral(" End."),
                   }));
  // The Millbrook line has no low to take degree days from: reported each pass.
  for (const QString& text : capture.BoxTexts())
    EXPECT_TRUE(text.contains(QStringLiteral("Invalid Temperature(s)")));
}

TEST(WeatherDiary, AWrongDateOrAMissingMarkerIsReportedAndNothingStops) {
  ErrorCapture capture;
  // The heading says July 15, so this home report belongs to another day and must not become a
  // summary.
  QStringList lines = DiaryNote(QStringLiteral("July 16, 2009"));
  EXPECT_FALSE(AutoFormatWeather(lines));
  // The report from elsewhere below it was converted; the home report was not.
  EXPECT_TRUE(lines.contains(QStringLiteral("*2009 86.0 * 0.0 (Millbrook)")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Observed: July 16, 2009 Riverbend")));
  EXPECT_TRUE(capture.BoxTexts().join('|').contains(QStringLiteral("Wrong Date: < July 16  2009 >")));

  // Forgets the messages of the first half, so that the count below covers the unmarked note
  // alone.
  capture.boxes.shown.clear();
  QStringList unmarked = DiaryNote(QStringLiteral("July 15, 2009"));
  // Without the marker nothing tells the reports from the reader's text, so the whole note has to
  // come back untouched.
  unmarked.removeAll(QStringLiteral("\\+"));
  const QStringList before = unmarked;
  EXPECT_FALSE(AutoFormatWeather(unmarked));
  EXPECT_EQ(unmarked, before);
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts()[0].contains(QStringLiteral("Missing \"\\+\" marker")));
}

TEST(WeatherDiary, AReportCutShortAboveTheMarkerLeavesTheNoteBelowItAlone) {
  // Only the heading and the high were pasted: the lines the report lacks
  // are not taken from the marker and the text under it.
  for (const int pasted : {1, 2, 4}) {
    // A fresh capture for each length, so a message from one round cannot satisfy the check in the
    // next.
    ErrorCapture capture;
    QStringList lines = DiaryNote(QStringLiteral("July 15, 2009"));
    const qsizetype heading = lines.indexOf(QStringLiteral("Observed: July 15, 2009 Millbrook"));
    ASSERT_GE(heading, 0);
    // The full report has five lines, heading included. The first "pasted" of them stay and the
    // rest up to the marker go, so with 4 just the precipitation is missing.
    lines.erase(lines.begin() + heading + pasted, lines.begin() + lines.indexOf(QStringLiteral("\\+")));
    EXPECT_FALSE(AutoFormatWeather(lines)) << pasted << " lines pasted";
    ASSERT_TRUE(lines.contains(QStringLiteral("\\+"))) << pasted;
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("\\+"))),
              (QStringList{QStringLiteral("\\+"), QStringLiteral(" A hot day."),
                           QStringLiteral(" Storms in the evening."), QStringLiteral(" End.")}))
        << pasted;
    EXPECT_TRUE(lines.contains(QStringLiteral("Observed: July 15, 2009 Millbrook"))) << "left for the reader";
    EXPECT_TRUE(capture.BoxTexts().join('|').contains(QStringLiteral("Incomplete weather report")))
        << capture.BoxTexts().join('|').toStdString();
  }
}

TEST(WeatherDiary, BlankLinesOfTheNoteBelowTheMarkerStay) {
  // Blank lines go from the pasted reports, not from the reader's own text
  // under the marker, however close it is to the last report.
  ErrorCapture capture;
  QStringList lines = DiaryNote(QStringLiteral("July 15, 2009"));
  const qsizetype marker = lines.indexOf(QStringLiteral("\\+"));
  // The later position is filled first; the other way round, the first insertion would shift the
  // place meant for the second.
  lines.insert(marker + 2, QString());
  lines.insert(marker + 1, QString());
  EXPECT_TRUE(AutoFormatWeather(lines));
  EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("\\+"))),
            (QStringList{QStringLiteral("\\+"), QString(), QStringLiteral(" A hot day."), QString(),
                         QStringLiteral(" Storms in the evening."), QStringLiteral(" End.")}));
  // The reports must still be converted although a blank line separates them, so blanks above the
  // marker are handled differently from those below it.
  EXPECT_TRUE(lines.contains(QStringLiteral("*2009 86.0 * 0.0 (Millbrook)")));
}

}  // namespace
