#pragma once
// The weather diary's auto-format. The diary is the note module "Diary",
// one note per calendar day: line 1 is the day's heading ("July 15 ..."),
// and above the marker line "\+" the user pastes the day's weather reports,
// five lines each: a heading holding a place name (and the date before it),
// the high, the low, a line that is dropped, and the precipitation.
// AutoFormatWeather turns each report into one summary line
// ("*2009 54.1 41.0 0.2", with " (place)" for places other than home), keeps
// the "*Extremes " line of the day's record values with their years, and
// brings the sunshine ("*Sun "), normals ("*Normals ") and yearly ("*20..")
// lines up to date: length of daylight, degree days, crop heat units and the
// life-span count of the harvest-home start date.
//
// Temperatures in reports are degrees Celsius with one decimal; in the
// diary degrees Fahrenheit with one decimal. Problems are reported without
// stopping (SignalContinue); the lines changed so far stay changed. GUI
// thread only (the reports may show boxes).

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The places a report may come from; the first is home.
extern const std::array<QString, 11> kWeatherPlaces;

// Converts the reports in the lines once; True when a report of the home
// place was converted (the caller repeats until False). Without a "\+"
// marker the lines are left alone, the missing marker is reported, and the
// result is False.
bool AutoFormatWeather(QStringList& lines);

// (F - 32) * 5 / 9.
double ConvertToCentigrade(double fahrenheit);
// Tenths of a degree Celsius ("12.3", "7") to Fahrenheit with one decimal,
// rounded to the nearest tenth ("54.1"); a year ("2009") stays as it is; a
// text that is no number gets "*ERR" appended.
QString ConvertToFahrenheit(const QString& text);
// Token n (from 1) of the text as a Fahrenheit temperature: "-" or nothing
// gives "*", a trailing "°C" is dropped.
QString GetTemperature(const QString& text, int n);
// Crop heat units of a day from its high and low (°F); never below 0.
double CalculateCropHeatUnits(double high, double low);
// "7:15" -> 435; "h:mm" -> minutes.
int ConvertTimeToMinutes(const QString& text);
// 570 -> "9:30".
QString ConvertMinutestoTime(int minutes);
// A "*Sun rise set ..." line with its length of daylight "<h:mm>" at the
// end (sunset is written in afternoon hours without the 12).
QString HoursOfDaylight(const QString& line);
// The month (1..12 by its English name, -1 when none) and day (-1 when no
// number) of the day's heading.
void GetMonthAndDay(const QString& line, int& month, int& day);
// A normals or yearly line with its degree days ("<\!8 CDD/26 CHU\!>") at
// the end; crop heat units from 1 March to 31 October. A line without two
// temperatures is reported and left as it is.
QString TemperatureRange(const QString& line, int month, int day);
// " {" + the life-span count of the date + "}", or "*Invalid Date: ...".
QString GetHarvestHome(int year, int month, int day);
