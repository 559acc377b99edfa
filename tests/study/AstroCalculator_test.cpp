// The historical calendar dialog over the program's English messages: its
// settings line, the date boxes and the day number, the moons, the cycles and
// the Olympiads.
#include "study/AstroCalculator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/VCL_FM.h"
#include "tests/study/CalendarDialogTest.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives each test a settings line that the dialog reads when it is made and writes back on Exit.
// The tests call the dialog's handlers directly, so setting a box's text and computing from it are
// two separate steps.
class AstroCalculator : public CalendarDialogTest {
 protected:
  // Sets the date boxes (Italy, the Christian era, Greenwich) and computes.
  static void SetDate(TAstroCalculator& dialog, const QString& year, int month, int day, int hour = 12,
                      int minute = 0) {
    // Only the date and time boxes are filled. Country, era and zone stay as the dialog has them,
    // so after CountryChange(4) the same call reads its date in the British calendar.
    dialog.Year()->setText(year);
    // Months count from 1 here and from 0 in the box: October, 10, is index 9.
    dialog.Month()->setCurrentIndex(month - 1);
    dialog.Day()->setText(QString::number(day));
    dialog.Hour()->setText(QString::number(hour));
    dialog.Minute()->setText(QString::number(minute));
    dialog.CalcAllFromJulGreg();
  }

  // Saves a picture of the widget into the study output folder and fails the test if it cannot be
  // written.
  static void Keep(QWidget* widget, const QString& name) {
    EXPECT_TRUE(
        widget->grab().save(TestSupport::OutputDir(QStringLiteral("study")) + QLatin1Char('/') + name));
  }

  // The dialog keeps hold of this string and Exit changes it, so it has to outlive the dialog; as
  // a member of the fixture it does.
  QString settings;
};

TEST_F(AstroCalculator, FirstOpeningShowsTodayAtNoonAndExitKeepsTheSettings) {
  TAstroCalculator dialog(settings);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Astro Calendar"));
  // A day number is whole at noon, so today at 12h 0m shows QDate's number without a fraction.
  EXPECT_EQ(dialog.JulianDayBox()->text(), QString::number(QDate::currentDate().toJulianDay()));
  EXPECT_EQ(dialog.Hour()->text(), QStringLiteral("12"));
  EXPECT_EQ(dialog.Minute()->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog.Country()->currentIndex(), 0);
  EXPECT_EQ(dialog.Era()->currentIndex(), 0);
  EXPECT_EQ(dialog.Cities()->currentIndex(), 0);
  EXPECT_TRUE(dialog.TimeMode(0)->isChecked());
  // The list of cities counts only in time mode 2, the local time of a city; in mode 0, Greenwich,
  // it is disabled.
  EXPECT_FALSE(dialog.Cities()->isEnabled());
  EXPECT_EQ(dialog.ZoneCorrection()->text(), QStringLiteral("0h 0m"));
  EXPECT_EQ(dialog.Pages()->currentIndex(), TAstroCalculator::tsAstroCalendar);
  EXPECT_EQ(dialog.NewMoons()->count(), 13);
  EXPECT_EQ(dialog.FullMoons()->count(), 13);
  EXPECT_TRUE(settings.isEmpty()) << "nothing is kept before Exit";
  dialog.CmdExitClick();
  EXPECT_TRUE(
      settings.startsWith(QStringLiteral("Version_1 ") + dialog.JulianDayBox()->text() + QLatin1Char(' ')))
      << settings.toStdString();
  // Fourteen fields, the version tag included, each followed by a space, the last one too.
  EXPECT_EQ(settings.count(QLatin1Char(' ')), 14);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AstroCalculator, ReopeningRestoresWhatExitKept) {
  {
    // The inner block ends this dialog before the second one is made, so the second can know the
    // choices only from the settings line.
    TAstroCalculator dialog(settings);
    dialog.CountryChange(4);
    dialog.Country2Change(2);
    dialog.IniDateChange(3);
    dialog.IniDate2Change(1);
    dialog.Cities()->setCurrentIndex(5);
    dialog.TimeModeClick(2);
    dialog.Pages()->setCurrentIndex(TAstroCalculator::tsHistCalendar);
    dialog.UseLunar()->setChecked(true);
    dialog.BCClick(true);
    // Set after the country and the zone, so that it is the last thing computed. It is 15 October
    // 1582, 18h at Greenwich: the whole number 2299161 is noon, and .25 is six hours more.
    dialog.JulianDayBox()->setText(QStringLiteral("2299161.25"));
    dialog.CalcFromJulianDay();
    dialog.CmdExitClick();
  }
  const QString kept = settings;
  // After the day number come the two countries (4 2), the two eras (3 1), the city (5), the time
  // mode (2) and the page (1), then the switches as 0 or 1.
  EXPECT_EQ(kept, QStringLiteral("Version_1 2299161.25 4 2 3 1 5 2 1 0 1 0 1 1 "));
  TAstroCalculator dialog(settings);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2299161.25"));
  EXPECT_EQ(dialog.Country()->currentIndex(), 4);
  EXPECT_EQ(dialog.Country2()->currentIndex(), 2);
  EXPECT_EQ(dialog.Era()->currentIndex(), 3);
  EXPECT_EQ(dialog.Era2()->currentIndex(), 1);
  EXPECT_EQ(dialog.Cities()->currentIndex(), 5);
  EXPECT_TRUE(dialog.TimeMode(2)->isChecked());
  EXPECT_TRUE(dialog.Cities()->isEnabled());
  // 8678 seconds are 2h 24m 38s.
  EXPECT_EQ(dialog.ZoneSeconds(), 8678);  // Antioch
  EXPECT_EQ(dialog.Pages()->currentIndex(), TAstroCalculator::tsHistCalendar);
  EXPECT_TRUE(dialog.UseLunar()->isChecked());
  EXPECT_FALSE(dialog.UseSolar()->isChecked());
  EXPECT_TRUE(dialog.BCAsNegative()->isChecked());
  // Exit without a change must write the same line, so opening and closing the dialog does not let
  // the settings drift.
  dialog.CmdExitClick();
  EXPECT_EQ(settings, kept);
}

TEST_F(AstroCalculator, StoredIndicesBeyondTheListsAreClamped) {
  // 99, 42 and 500 lie past the ends of their lists and become the last entry, -3 becomes the
  // first; time mode 9 becomes 2, and page 8 becomes the preferences page. No box is shown about
  // it.
  settings = QStringLiteral("Version_1 2451545 99 -3 42 7 500 9 8 1 1 1 0 1 ");
  TAstroCalculator dialog(settings);
  EXPECT_EQ(dialog.Country()->currentIndex(), dialog.Country()->count() - 1);
  EXPECT_EQ(dialog.Country2()->currentIndex(), 0);
  EXPECT_EQ(dialog.Era()->currentIndex(), dialog.Era()->count() - 1);
  EXPECT_EQ(dialog.Cities()->currentIndex(), dialog.Cities()->count() - 1);
  EXPECT_TRUE(dialog.TimeMode(2)->isChecked());
  EXPECT_EQ(dialog.Pages()->currentIndex(), TAstroCalculator::tsPreferences);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AstroCalculator, DatesAndDayNumbers) {
  // Zeros choose the first entry of each list, Italy and Greenwich among them, and the first page;
  // 2451545 is noon on 1 January 2000. Several tests below start from this line.
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  SetDate(dialog, QStringLiteral("2000"), 1, 1);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545"));
  EXPECT_EQ(dialog.DayOfWeek()->currentText(), QStringLiteral("Saturday"));
  EXPECT_EQ(dialog.TypeOfCalendar()->text(), QStringLiteral("Gregorian"));
  // The Julian calendar is 13 days behind the Gregorian one in 2000.
  EXPECT_EQ(dialog.Leap()->text(), QStringLiteral("-13"));
  // The last Julian day in Italy; the next day is already 15 October.
  SetDate(dialog, QStringLiteral("1582"), 10, 4);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2299160"));
  EXPECT_EQ(dialog.TypeOfCalendar()->text(), QStringLiteral("Julian"));
  EXPECT_EQ(dialog.FirstGregorianDay()->text(), QStringLiteral("October 5, 1582"))
      << "the switch day as a Julian date";
  // The step is taken on the day number, not on the day box: 2299160 + 1 = 2299161, which reads as
  // the 15th. Adding 1 to the box would give 5 October, a day Italy's calendar does not have.
  dialog.SpinDay(1);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2299161"));
  EXPECT_EQ(dialog.Day()->text(), QStringLiteral("15"));
  EXPECT_EQ(dialog.TypeOfCalendar()->text(), QStringLiteral("Gregorian"));

  // Great Britain kept the Julian calendar to 2 September 1752.
  dialog.CountryChange(4);
  SetDate(dialog, QStringLiteral("1752"), 9, 2);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2361221"));
  // Here eleven dates are passed over, 3 to 13 September, so the 2nd is followed by the 14th.
  dialog.SpinDay(1);
  EXPECT_EQ(dialog.Day()->text(), QStringLiteral("14"));
  EXPECT_EQ(dialog.Month()->currentText(), QStringLiteral("September"));

  SetDate(dialog, QStringLiteral("2009"), 12, 15);
  // Stepping past December carries into the year, and stepping back undoes it.
  dialog.SpinMonth(1);
  EXPECT_EQ(dialog.Month()->currentText(), QStringLiteral("January"));
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("2010"));
  dialog.SpinMonth(-1);
  EXPECT_EQ(dialog.Month()->currentText(), QStringLiteral("December"));
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("2009"));

  SetDate(dialog, QStringLiteral("1"), 6, 1);
  dialog.SpinYear(-1);
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("1 BC")) << "no year 0 between AD 1 and 1 BC";
  dialog.SpinYear(1);
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("1"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AstroCalculator, BCYearsAsWordsOrNegativeNumbersAndTheRange) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  SetDate(dialog, QStringLiteral("44 BC"), 3, 15);
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("44 BC"));
  EXPECT_EQ(dialog.Year2()->text(), QStringLiteral("44 BC"));
  EXPECT_EQ(dialog.TypeOfCalendar()->text(), QStringLiteral("Julian"));
  const QString dayNumber = dialog.JulianDayBox()->text();
  // Kept to show that the way a year is written does not touch the moment.
  EXPECT_EQ(dayNumber, QStringLiteral("1705426"));
  dialog.BCClick(true);
  // The number is the BC year with a minus sign, not shifted by one for a year 0.
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("-44"));
  EXPECT_EQ(dialog.JulianDayBox()->text(), dayNumber);
  // Thirteen new moons span about 354 days (12 times 29.5), so a list that starts in March of 44
  // BC runs on into 43 BC.
  for (int row = 0; row < dialog.NewMoons()->count(); ++row)
    EXPECT_TRUE(dialog.NewMoons()->item(row)->text().contains(QStringLiteral(", -44 ")) ||
                dialog.NewMoons()->item(row)->text().contains(QStringLiteral(", -43 ")))
        << dialog.NewMoons()->item(row)->text().toStdString();
  dialog.BCClick(false);
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("44 BC"));

  // Beyond the range, so one box comes up and the day number stays. The typed year stays in its
  // box too, which is why it is still 20000 after the next refusal.
  SetDate(dialog, QStringLiteral("20000"), 1, 1);
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("10000 BC to 10000 AD")));
  EXPECT_EQ(dialog.JulianDayBox()->text(), dayNumber) << "refused, nothing changed";
  // Out of range from the other side: the box keeps the typed number, while the date boxes are not
  // recomputed.
  dialog.JulianDayBox()->setText(QStringLiteral("-5000000"));
  dialog.CalcFromJulianDay();
  EXPECT_EQ(boxes.shown.size(), 2U);
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("20000")) << "the date boxes stay";
  dialog.Year()->setText(QStringLiteral("year"));
  dialog.CalcAllFromJulGreg();
  ASSERT_EQ(boxes.shown.size(), 3U);
  EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Wrong year input!"));
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("year")) << "refused, kept as typed";
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("-5000000")) << "nothing computed";
  // An unreadable day number is refused the same way, not taken for today.
  dialog.Year()->setText(QStringLiteral("1999"));
  dialog.JulianDayBox()->setText(QStringLiteral("abc"));
  dialog.CalcFromJulianDay();
  ASSERT_EQ(boxes.shown.size(), 4U);
  EXPECT_EQ(boxes.shown[3].text, QStringLiteral("Wrong Julian day input!"));
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("abc")) << "refused, kept as typed";
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("1999")) << "nothing computed";
  // Without this, an empty caption would equal an empty title and the loop below would pass.
  ASSERT_FALSE(dialog.windowTitle().isEmpty());
  for (const Platform::BoxRequest& box : boxes.shown)
    EXPECT_EQ(box.caption.toStdString(), dialog.windowTitle().toStdString()) << "the box names its dialog";
}

// A date typed on a country's first Gregorian day stays that date at any
// hour and in any zone, and so do the moons of that morning.
TEST_F(AstroCalculator, TheFirstGregorianDayFromItsMidnight) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  struct Case {
    int country, city;  // city -1: Greenwich Mean Time
    int year, month, day, hour, minute;
  };
  // A civil day starts half a day before its whole day number: 0h on 15 October 1582 is 2299160.5.
  // At 1h in Jerusalem, 2h 20m 51s east, it is still 22h 39m of the day before at Greenwich, so
  // the calendar must be chosen by the local date. The other cases take the last minutes of the
  // old calendar and the first hours of the new one in countries 4 and 7.
  const Case cases[] = {
      {0, -1, 1582, 10, 15, 0, 0}, {0, -1, 1582, 10, 15, 11, 59}, {0, 1, 1582, 10, 15, 1, 0},
      {0, 17, 1582, 10, 4, 20, 0}, {4, -1, 1752, 9, 14, 6, 30},   {4, -1, 1752, 9, 2, 23, 59},
      {7, -1, 1918, 2, 14, 0, 0},
  };
  for (const Case& c : cases) {
    dialog.CountryChange(c.country);
    // City -1 leaves the list alone, as time mode 0 on the next line does not use it.
    if (c.city >= 0) dialog.Cities()->setCurrentIndex(c.city);
    dialog.TimeModeClick(c.city >= 0 ? 2 : 0);
    SetDate(dialog, QString::number(c.year), c.month, c.day, c.hour, c.minute);
    const std::string typed = std::to_string(c.year) + '-' + std::to_string(c.month) + '-' +
                              std::to_string(c.day) + ' ' + std::to_string(c.hour) + 'h';
    // The date is computed into a day number and back into the boxes, so a wrong choice of
    // calendar on either way would show as another day.
    EXPECT_EQ(dialog.Day()->text(), QString::number(c.day)) << typed;
    EXPECT_EQ(dialog.Month()->currentIndex(), c.month - 1) << typed;
    EXPECT_EQ(dialog.Hour()->text(), QString::number(c.hour)) << typed;
  }
  EXPECT_TRUE(boxes.shown.empty());

  // The day number of 15 October 1582 at 0h 00m Greenwich Mean Time.
  dialog.CountryChange(0);
  dialog.TimeModeClick(0);
  dialog.JulianDayBox()->setText(QStringLiteral("2299160.5"));
  dialog.CalcFromJulianDay();
  EXPECT_EQ(dialog.Day()->text(), QStringLiteral("15"));
  EXPECT_EQ(dialog.TypeOfCalendar()->text(), QStringLiteral("Gregorian"));
  EXPECT_EQ(dialog.DayOfWeek()->currentText(), QStringLiteral("Friday"));
}

// A day its month or its country's calendar does not have is refused; a
// change of the month or the year keeps the day within the month.
TEST_F(AstroCalculator, DaysTheCalendarDoesNotHave) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  struct Case {
    int country;
    int year, month, day;
  };
  // April has 30 days; 1900 is no Gregorian leap year, being divisible by 100 but not by 400; 10
  // October 1582 and 3 September 1752 fall into the dates left out in Italy and Great Britain; and
  // there is no day 0.
  const Case cases[] = {
      {0, 2023, 4, 31}, {0, 1900, 2, 29}, {0, 1582, 10, 10}, {4, 1752, 9, 3}, {0, 2023, 6, 0},
  };
  size_t refused = 0;
  for (const Case& c : cases) {
    // Puts a good date back first, so the country change does not meet the date refused in the
    // round before, and the day number to compare with is 2451545 again.
    SetDate(dialog, QStringLiteral("2000"), 1, 1);
    dialog.CountryChange(c.country);
    SetDate(dialog, QString::number(c.year), c.month, c.day);
    // Counts up with each case, so each refusal must show exactly one box.
    ASSERT_EQ(boxes.shown.size(), ++refused) << c.year << '-' << c.month << '-' << c.day;
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Wrong day input!"));
    EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545")) << "nothing computed";
    EXPECT_EQ(dialog.Day()->text(), QString::number(c.day)) << "kept as typed";
  }

  // 31 January 2001 plus a month becomes 28 February, not a day in March; likewise 29 February
  // 2000 plus a year becomes 28 February 2001.
  SetDate(dialog, QStringLiteral("2001"), 1, 31);
  dialog.SpinMonth(1);
  EXPECT_EQ(dialog.Month()->currentText(), QStringLiteral("February"));
  EXPECT_EQ(dialog.Day()->text(), QStringLiteral("28"));
  SetDate(dialog, QStringLiteral("2000"), 2, 29);
  dialog.SpinYear(1);
  EXPECT_EQ(dialog.Day()->text(), QStringLiteral("28"));
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("2001"));
  // The spins shorten the day silently; only typed dates are refused.
  EXPECT_EQ(boxes.shown.size(), refused);
}

// Words in the hour or the minute box are refused rather than read as 0; an
// empty box is 0.
TEST_F(AstroCalculator, AnUnreadableTimeIsRefused) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  dialog.Hour()->setText(QStringLiteral("noon"));
  dialog.CalcAllFromJulGreg();
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Wrong time input!"));
  EXPECT_EQ(dialog.Hour()->text(), QStringLiteral("noon")) << "kept as typed";
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545")) << "nothing computed";
  dialog.Hour()->setText(QStringLiteral("6"));
  // Starts with a digit but ends in a letter: the whole text must be a number, not just its
  // beginning.
  dialog.Minute()->setText(QStringLiteral("3o"));
  dialog.CalcAllFromJulGreg();
  EXPECT_EQ(boxes.shown.size(), 2U);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545"));
  // The empty box counts as 0 and is filled with it. 6h is a quarter of a day before noon, so
  // 2451545 becomes 2451544.75.
  dialog.Minute()->clear();
  dialog.CalcAllFromJulGreg();
  EXPECT_EQ(boxes.shown.size(), 2U);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451544.75")) << "1 January 2000, 6h 00m";
  EXPECT_EQ(dialog.Minute()->text(), QStringLiteral("0"));
}

// The dialog opens with the year box ready for typing, whatever page it
// comes back on, so that the digits a reader types land in a date box.
TEST_F(AstroCalculator, OpensWithTheYearReadyForTyping) {
  // The 1 in the page's place opens the dialog on its second page.
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 1 0 0 0 0 1 ");
  auto* dialog = new TAstroCalculator(settings);
  QString focused;
  // Must be arranged before ShowForm, which does not return until the dialog is closed; the
  // function runs while the dialog is up.
  TestSupport::WhenModal([&focused](QWidget* modal) {
    // Lets the events queued by the opening run, so that the focus has settled before it is read.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // The name is copied out here, so nothing is asked of the dialog after it has closed.
    focused = modal->focusWidget() != nullptr ? modal->focusWidget()->objectName() : QString();
    static_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(dialog);
  EXPECT_EQ(focused.toStdString(), "edYear");
}

// Ctrl+Tab turns to the next page with the focus on its first control,
// where the keys work, not on the page itself.
TEST_F(AstroCalculator, ATurnedPageTakesTheFocusOnItsFirstControl) {
  auto* dialog = new TAstroCalculator(settings);
  // Stays like this when no widget has the focus, so the failure message tells that apart from a
  // focus on the wrong one.
  std::string focused = "nothing";
  bool onAControlOfThePage = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto* form = static_cast<TAstroCalculator*>(modal);
    TestSupport::PressKey(modal, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    const QWidget* page = form->Pages()->currentWidget();
    if (const QWidget* widget = form->focusWidget()) {
      focused = widget->objectName().toStdString();
      // The page itself is ruled out: focus on the bare page is just what must not happen. Any
      // control inside the page satisfies the check.
      onAControlOfThePage = widget != page && page->isAncestorOf(widget);
    }
    // Closes the dialog, else ShowForm would never return and the test would hang.
    form->reject();
  });
  (void)ShowForm(dialog);
  EXPECT_TRUE(onAControlOfThePage) << "the focus is on " << focused;
}

TEST_F(AstroCalculator, ZonesShowTheSameMomentInLocalTime) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  dialog.Cities()->setCurrentIndex(1);  // Jerusalem, 2h 20m 51s east
  dialog.TimeModeClick(2);
  // The correction drops the 51 seconds, while the time boxes round to the nearest minute, hence
  // 20m here and 21 in the minute box.
  EXPECT_EQ(dialog.ZoneCorrection()->text(), QStringLiteral("2h 20m"));
  // The moment stays: the boxes show it to the minute, 14h 20m 51s.
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545"));
  EXPECT_EQ(dialog.Hour()->text(), QStringLiteral("14"));
  EXPECT_EQ(dialog.Minute()->text(), QStringLiteral("21"));
  dialog.CityChange(2);  // Bethlehem
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545"));
  // Rewriting the years must not compute the moment again from the rounded boxes: 14h 21m is 9
  // seconds late, and the day number would no longer be the whole 2451545.
  dialog.BCClick(true);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545"));
  dialog.BCClick(false);
  // A step of a day is also taken from the exact moment, so it adds exactly 1 even in a zone with
  // odd seconds.
  dialog.SpinDay(1);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451546"));
  dialog.SpinDay(-1);
  dialog.TimeModeClick(0);
  EXPECT_EQ(dialog.JulianDayBox()->text(), QStringLiteral("2451545"));
  EXPECT_EQ(dialog.Hour()->text(), QStringLiteral("12"));
  // Late on Saturday at Greenwich is Sunday in Jerusalem.
  dialog.JulianDayBox()->setText(QStringLiteral("2451545.45"));
  dialog.CalcFromJulianDay();
  EXPECT_EQ(dialog.DayOfWeek()->currentText(), QStringLiteral("Saturday"));
  dialog.TimeModeClick(2);
  EXPECT_EQ(dialog.DayOfWeek()->currentText(), QStringLiteral("Sunday"));
  EXPECT_EQ(dialog.Day()->text(), QStringLiteral("2"));
}

TEST_F(AstroCalculator, MoonsEclipsesAndPickingAFullMoon) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  EXPECT_EQ(dialog.NewMoons()->item(0)->text(), QStringLiteral("Jan 6, 2000   18h 13m"));
  // The markers go by row: the first full moon has a lunar eclipse and the second new moon a solar
  // one. isVisibleTo is used because the dialog is never shown, so isVisible would be false for
  // all of them.
  EXPECT_TRUE(dialog.LunarMarker(0)->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.SolarMarker(1)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.SolarMarker(0)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.LunarMarker(1)->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.SolarEclipseTime()->text().startsWith(QStringLiteral("Feb 5, 2000   ")));
  EXPECT_EQ(dialog.SolarEclipseZone()->text(), QStringLiteral("South polar region"));
  // Only the first digits are compared, which leaves room for small differences in the
  // computation.
  EXPECT_EQ(dialog.SolarEclipseMagnitude()->text().left(3), QStringLiteral("0.5"));
  EXPECT_EQ(dialog.SolarEclipses()->toPlainText().count(QLatin1Char('\n')), 3);
  EXPECT_TRUE(dialog.SolarEclipses()->toPlainText().startsWith(QStringLiteral("1. Feb 5, 2000   ")))
      << dialog.SolarEclipses()->toPlainText().toStdString();
  EXPECT_TRUE(dialog.LunarMaximum()->text().startsWith(QStringLiteral("Jan 21, 2000   4h ")));
  EXPECT_FALSE(dialog.LunarTotalStart()->text().isEmpty());
  // A magnitude above 1 means the Moon is wholly inside the umbra, in keeping with the total phase
  // that has a start time.
  EXPECT_EQ(dialog.LunarUmbra()->text().left(3), QStringLiteral("1.3"));
  EXPECT_TRUE(
      dialog.LunarEclipse()->toPlainText().startsWith(QStringLiteral("Partial phase begins: Jan 21, 2000")))
      << dialog.LunarEclipse()->toPlainText().toStdString();
  Keep(&dialog, QStringLiteral("AstroCalculator-Moons.png"));

  // Copied before the pick, because picking fills the lists anew from the chosen moon and row 3
  // then holds another one.
  const QString fourth = dialog.FullMoons()->item(3)->text();
  dialog.PickFullMoon(3);
  EXPECT_EQ(dialog.FullMoons()->item(0)->text(), fourth);
  EXPECT_EQ(dialog.FullMoons()->count(), 13);
  // Read only now, since the full moon picked above has moved the date and with it the new moons.
  const QString second = dialog.NewMoons()->item(1)->text();
  dialog.PickNewMoon(1);
  EXPECT_EQ(dialog.NewMoons()->item(0)->text(), second);
}

TEST_F(AstroCalculator, CyclesAndOlympiads) {
  settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 1 0 0 0 0 1 ");
  TAstroCalculator dialog(settings);
  SetDate(dialog, QStringLiteral("2009"), 1, 1);
  // These can be reckoned by hand: (2009 + 9) mod 28 = 2 and 2009 mod 19 + 1 = 15. The second
  // boxes count Byzantine years, 2009 + 5508 = 7517, which leaves 13 by 28 and 12 by 19. The
  // indiction is (2009 + 3) mod 15 = 2.
  EXPECT_EQ(dialog.Solar1()->currentText(), QStringLiteral("2"));
  EXPECT_EQ(dialog.Solar2()->currentText(), QStringLiteral("13"));
  EXPECT_EQ(dialog.Lunar1()->currentText(), QStringLiteral("15"));
  EXPECT_EQ(dialog.Lunar2()->currentText(), QStringLiteral("12"));
  EXPECT_EQ(dialog.Indiction()->currentText(), QStringLiteral("2"));
  // The Olympic year begins in July, so 1 January 2009 still belongs to the one begun in 2008, the
  // fourth of Olympiad 696.
  EXPECT_EQ(dialog.OlympiadCycle()->text(), QStringLiteral("696"));
  EXPECT_EQ(dialog.OlympiadYear()->currentText(), QStringLiteral("4"));
  // By October the three numbers checked here have each gone up by one, though the year is the
  // same: they do not all change on 1 January.
  SetDate(dialog, QStringLiteral("2009"), 10, 1);
  EXPECT_EQ(dialog.Solar1()->currentText(), QStringLiteral("3"));
  EXPECT_EQ(dialog.Lunar2()->currentText(), QStringLiteral("13"));
  EXPECT_EQ(dialog.Indiction()->currentText(), QStringLiteral("3"));

  const auto years = [&dialog] {
    QStringList lines;
    for (int row = 0; row < dialog.CycleList()->count(); ++row)
      lines.append(dialog.CycleList()->item(row)->text());
    return lines;
  };
  SetDate(dialog, QStringLiteral("2009"), 1, 1);
  // With no cycle chosen each year fits, so the list is the year and two on either side.
  EXPECT_EQ(years(), (QStringList{"2007", "2008", "2009", "2010", "2011"}));
  dialog.UseSolar()->setChecked(true);
  dialog.UseLunar()->setChecked(true);
  dialog.CalcCycleYears();
  // The solar cycle of 28 years and the lunar one of 19 meet again after 28 x 19 = 532 years: 2009
  // - 532 = 1477 and 2009 + 532 = 2541.
  EXPECT_EQ(years(), (QStringList{"945", "1477", "2009", "2541", "3073"}));
  // The western solar 20 is the Byzantine 3; the list moves to it.
  dialog.Solar2()->setCurrentText(QStringLiteral("3"));
  dialog.CycleBoxChanged(dialog.Solar2());
  EXPECT_EQ(dialog.Solar1()->currentText(), QStringLiteral("20"));
  // The middle one of the five rows.
  dialog.CycleList()->setCurrentRow(2);
  dialog.CalcFromCycles();
  EXPECT_EQ(dialog.Solar1()->currentText(), QStringLiteral("20"));
  EXPECT_EQ(dialog.Lunar1()->currentText(), QStringLiteral("15"));
  // A cycle number that cannot be read becomes 1, without a message, unlike the dates and the
  // Olympiads.
  dialog.Solar1()->setCurrentText(QStringLiteral("x"));
  dialog.CycleBoxChanged(dialog.Solar1());
  EXPECT_EQ(dialog.Solar1()->currentText(), QStringLiteral("1"));

  // Year 1 of Olympiad 694 runs from July 1997 to June 1998. The day and month are kept, so 1 July
  // falls in 1997 and 30 June, below, in 1998.
  SetDate(dialog, QStringLiteral("2000"), 7, 1);
  dialog.OlympiadCycle()->setText(QStringLiteral("694"));
  dialog.OlympiadYear()->setCurrentText(QStringLiteral("1"));
  dialog.CalcFromOlympiade();
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("1997"));
  SetDate(dialog, QStringLiteral("2000"), 6, 30);
  dialog.OlympiadCycle()->setText(QStringLiteral("694"));
  dialog.OlympiadYear()->setCurrentText(QStringLiteral("1"));
  dialog.CalcFromOlympiade();
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("1998"));
  // The day before the first Olympic year begins: there is no Olympiad 0, so it is the fourth year
  // of Olympiad -1.
  SetDate(dialog, QStringLiteral("776 BC"), 6, 30);
  EXPECT_EQ(dialog.OlympiadCycle()->text(), QStringLiteral("-1"));
  EXPECT_EQ(dialog.OlympiadYear()->currentText(), QStringLiteral("4"));
  dialog.CalcFromOlympiade();
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("776 BC")) << "the same year back";
  EXPECT_TRUE(boxes.shown.empty());
  Keep(&dialog, QStringLiteral("AstroCalculator-Cycles.png"));
  dialog.Pages()->setCurrentIndex(TAstroCalculator::tsPreferences);
  Keep(&dialog, QStringLiteral("AstroCalculator-Preferences.png"));

  // An Olympiad or a year of it that cannot be read is refused: the date
  // the reader had stays, and so does what was typed.
  const QString dayNumber = dialog.JulianDayBox()->text();
  dialog.OlympiadCycle()->setText(QStringLiteral("many"));
  dialog.CalcFromOlympiade();
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Wrong number of Olympic Cycle!"));
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("776 BC"));
  EXPECT_EQ(dialog.JulianDayBox()->text(), dayNumber);
  EXPECT_EQ(dialog.OlympiadCycle()->text(), QStringLiteral("many"));
  // A readable Olympiad, so that this time only the year can be the cause of the refusal.
  dialog.OlympiadCycle()->setText(QStringLiteral("5"));
  dialog.OlympiadYear()->setCurrentText(QStringLiteral("x"));
  dialog.CalcFromOlympiade();
  ASSERT_EQ(boxes.shown.size(), 2U);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Wrong number of Olympic year!"));
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("776 BC"));
  EXPECT_EQ(dialog.JulianDayBox()->text(), dayNumber);
  // An Olympiad far past the calendar's range is refused with the range's
  // message, however many digits it has.
  dialog.OlympiadYear()->setCurrentText(QStringLiteral("1"));
  // Four years to an Olympiad take these numbers out of 32 bits, so the range must be judged
  // without a product that wraps round into it.
  for (const char* cycle : {"2147483647", "-2147483647"}) {
    dialog.OlympiadCycle()->setText(QString::fromLatin1(cycle));
    dialog.CalcFromOlympiade();
    EXPECT_TRUE(boxes.shown.back().text.contains(QStringLiteral("10000 BC to 10000 AD"))) << cycle;
    EXPECT_EQ(dialog.Year()->text(), QStringLiteral("776 BC"));
  }
  // Keeps only the first box, so the one expected at the end is again the second, at index 1.
  boxes.shown.erase(boxes.shown.begin() + 1, boxes.shown.end());
  SetDate(dialog, QStringLiteral("2009"), 1, 1);
  dialog.UseSolar()->setChecked(false);
  dialog.UseLunar()->setChecked(false);
  dialog.UseIndiction()->setChecked(true);
  dialog.Indiction()->setCurrentText(QStringLiteral("2"));
  dialog.CycleBoxChanged(dialog.Indiction());
  dialog.Era()->setCurrentIndex(0);
  dialog.CycleList()->clear();
  // Put into the list by hand, as a year past 10000 is needed to show that a choice from the
  // cycles is held to the same range.
  dialog.CycleList()->addItem(QStringLiteral("12000"));
  dialog.CycleList()->setCurrentRow(0);
  dialog.CalcFromCycles();
  ASSERT_EQ(boxes.shown.size(), 2U);
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("10000 BC to 10000 AD")));
}

}  // namespace

namespace {

// Checked page by page, as only one page shows at a time; the date boxes and
// buttons above the pages show with every page.
TEST_F(AstroCalculator, EveryShownControlAnswersToAnAccessKeyOfItsOwn) {
  TAstroCalculator dialog(settings);
  auto* pages = dialog.findChild<QTabWidget*>();
  ASSERT_NE(pages, nullptr);
  // An access key may be used again on another page but not twice on the one showing. The clashes
  // are joined into one text, so a failure names the controls along with the page.
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    EXPECT_EQ(TestSupport::ClashingAccessKeys(dialog).join(QLatin1Char('\n')).toStdString(), std::string())
        << pages->tabText(page).toStdString();
  }
}

}  // namespace
