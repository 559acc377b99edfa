// The calendar calculator dialog over the program's English messages.
#include "study/CalendarCalculator.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <QListWidget>

#include "tests/study/CalendarDialogTest.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the dialog as a user would: the tests write text into its boxes, call the click handlers
// directly and read the boxes back. The fixture loads the messages before a test builds its
// dialog, because the expected captions and names are the English ones. Message boxes land in the
// recorder `boxes`, so an empty `boxes.shown` means that nothing was reported.
class CalendarCalculator : public CalendarDialogTest {
 protected:
  static QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int row = 0; row < list->count(); ++row) lines.append(list->item(row)->text());
    return lines;
  }
};

TEST_F(CalendarCalculator, OpensOnTodayAndCalculatesEachWay) {
  TCalendarCalculator dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calendar"));
  const QDate today = QDate::currentDate();
  // A day number starts at noon, so in the morning the box shows one less than Qt's number for the
  // same date. Adding 1 for AM lets the test pass at either time of day.
  EXPECT_EQ(dialog.JulianDay()->text().toLongLong() + (dialog.Time()->text() == QStringLiteral("AM") ? 1 : 0),
            today.toJulianDay());
  EXPECT_EQ(dialog.Year()->text(), QString::number(today.year()) + QStringLiteral(" AD"));
  EXPECT_TRUE(boxes.shown.empty());

  dialog.Year()->setText(QStringLiteral("2009"));
  dialog.Month()->setText(QStringLiteral("apr"));
  dialog.Day()->setText(QStringLiteral("12"));
  dialog.Time()->setText(QStringLiteral("pm"));
  dialog.CmdCalculateFromCalendarClick();
  EXPECT_EQ(dialog.Month()->text(), QStringLiteral("April"));
  // 2009 is Julian period year 2009 + 4713 = 6722, which leaves 2 on division by 28, 15 by 19 and
  // 2 by 15: the solar, lunar and indiction numbers expected below.
  EXPECT_EQ(dialog.JulianDay()->text(), QStringLiteral("2454934"));
  EXPECT_EQ(dialog.DayOfWeek()->text(), QStringLiteral("Sunday"));
  EXPECT_EQ(dialog.Time()->text(), QStringLiteral("PM"));
  EXPECT_EQ(dialog.Solar()->text(), QStringLiteral("2"));
  EXPECT_EQ(dialog.Lunar()->text(), QStringLiteral("15"));
  EXPECT_EQ(dialog.Indiction()->text(), QStringLiteral("2"));
  EXPECT_TRUE(Lines(dialog.TimePeriods()).contains(QStringLiteral("Easter Sunday: April 12")));
  dialog.grab().save(TestSupport::OutputDir(QStringLiteral("study")) +
                     QStringLiteral("/CalendarCalculator.png"));

  dialog.JulianDay()->setText(QStringLiteral("0"));
  dialog.CmdCalculateFromJulianDayClick();
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("4713 BC"));
  EXPECT_EQ(dialog.DayOfWeek()->text(), QStringLiteral("Monday"));

  // These are the cycle numbers 2009 gave above, so they must lead back from 4713 BC to 2009.
  dialog.Lunar()->setText(QStringLiteral("15"));
  dialog.Solar()->setText(QStringLiteral("2"));
  dialog.Indiction()->setText(QStringLiteral("2"));
  dialog.CmdCalculateFromCyclesClick();
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("2009 AD"));
  EXPECT_EQ(dialog.Month()->text(), QStringLiteral("January"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CalendarCalculator, AnImpossibleDateIsReportedAndChangesNothingElse) {
  TCalendarCalculator dialog;
  dialog.Year()->setText(QStringLiteral("2009"));
  dialog.Month()->setText(QStringLiteral("1"));
  dialog.Day()->setText(QStringLiteral("1"));
  dialog.CmdCalculateFromCalendarClick();
  // A valid calculation comes first so that there are real results to compare with after the
  // refusal.
  const QStringList lines = Lines(dialog.TimePeriods());
  const QString dayNumber = dialog.JulianDay()->text();

  dialog.Year()->setText(QStringLiteral("1752"));
  dialog.Month()->setText(QStringLiteral("September"));
  dialog.Day()->setText(QStringLiteral("3"));
  dialog.CmdCalculateFromCalendarClick();
  // Stops the test here if no box was recorded, since the next line reads the first one.
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("date"), Qt::CaseInsensitive))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(dialog.JulianDay()->text(), dayNumber);
  EXPECT_EQ(Lines(dialog.TimePeriods()), lines);
  EXPECT_EQ(dialog.Year()->text(), QStringLiteral("1752"));
}

}  // namespace

namespace {

TEST_F(CalendarCalculator, EveryControlAnswersToAnAccessKeyOfItsOwn) {
  TCalendarCalculator dialog;
  // Comparing the joined list with an empty string makes a failure print the clashes themselves.
  EXPECT_EQ(TestSupport::ClashingAccessKeys(dialog).join(QLatin1Char('\n')).toStdString(), std::string());
}

}  // namespace
