// The two calendars on a real X display, worked with real keys and clicks:
// a year neither can take is refused with the dialog's own box, shown on the
// screen and answered with Enter, and the reader finds the year as typed and
// the results as they were. Any other box fails the test.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/VBForms.h"
#include "study/AstroCalculator.h"
#include "study/CalendarCalculator.h"
#include "tests/study/CalendarDialogTest.h"
#include "tests/support/X11Reader.h"
#include "tests/support/X11Session.h"

namespace {

// Each test opens one calendar dialog on the X server, types into its fields, triggers the
// calculation and compares the fields with what they held before. InDialog shows the dialog, hands
// it to the test's lambda and closes it afterwards. BoxesOf wraps an action that may raise message
// boxes: it announces the expected ones first, runs the action, waits until the dialog is in front
// again and returns the texts. The record behind this is boxes_, which boxSeam_ puts in place for
// the life of the fixture and TearDown checks at the end.
class CalendarsX11 : public CalendarDialogTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so the base fixture is not set up without a server.
    // GoogleTest still runs TearDown after a skip, so the steps there have to cope with a SetUp
    // that stopped here.
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
    CalendarDialogTest::SetUp();
  }
  void TearDown() override {
    boxes_.ExpectEveryBoxAnswered();
    CalendarDialogTest::TearDown();
  }

  // Shows the dialog and runs `work` in it once it is the active window;
  // the reader leaves it with Escape.
  static void InDialog(QWidget* dialog, const std::function<void(QWidget&)>& work) {
    WorkInDialog<QWidget>(
        "ShowForm", [dialog] { (void)ShowForm(dialog); },
        [&work](QWidget& shown) {
          // A failed ASSERT inside `work` returns from that lambda and no further, so the Escape
          // below is still sent and the dialog does not stay open after a failure.
          work(shown);
          (void)X11::Key(QStringLiteral("Escape"));
        });
  }

  // `act` inside the dialog, which is to bring `expected` boxes, each
  // answered with Enter. The texts of the boxes it brought, those nobody
  // expected too.
  QStringList BoxesOf(QWidget& dialog, int expected, const std::function<void()>& act) {
    // boxes_ collects over the whole test, so the counts before the action mark where its own
    // boxes begin. For the second year of a loop `shown` is 1, and the texts are read from index 1
    // on.
    const size_t shown = boxes_.requests.size();
    const size_t refused = boxes_.refused.size();
    for (int box = 0; box < expected; ++box) boxes_.Expect(QString());
    act();
    // Waiting for the dialog to be the active modal widget again means the box has gone before the
    // caller reads any field. With `expected` 0 the count is met at once, so callers then wait
    // themselves for the field that is to change.
    EXPECT_TRUE(X11::WaitFor([&] {
      return boxes_.requests.size() >= shown + static_cast<size_t>(expected) &&
             QApplication::activeModalWidget() == &dialog;
    }));
    QStringList texts;
    for (size_t i = shown; i < boxes_.requests.size(); ++i) texts << boxes_.requests[i].text;
    for (size_t i = refused; i < boxes_.refused.size(); ++i) texts << boxes_.refused[i].text;
    return texts;
  }

  // Declared before the seam that holds its address: members are destroyed in reverse order, so
  // the seam goes first and never points at a dead record.
  JourneyBoxes boxes_;
  Platform::ScopedBoxSeam boxSeam_{&boxes_};
};

TEST_F(CalendarsX11, TheCalculatorRefusesAYearItCannotTakeAndKeepsItAsTyped) {
  auto* calculator = new TCalendarCalculator;
  InDialog(calculator, [&](QWidget& dialog) {
    auto* calculate = dialog.findChild<QPushButton*>(QStringLiteral("CmdCalculateFromCalendar"));
    ASSERT_NE(calculate, nullptr);
    // The ASSERT leaves just this lambda. After a failed click BoxesOf goes on to wait, and the
    // missing box is reported as well.
    const auto click = [calculate] { ASSERT_TRUE(X11::Click(calculate, calculate->rect().center())); };
    for (const char* year : {"0", "99999", "0 BC", "year"}) {
      SCOPED_TRACE(year);
      // Read afresh for each year, before the typing, so the comparison at the end of the pass
      // shows that the refused year left the result alone.
      const QString dayNumber = calculator->JulianDay()->text();
      ASSERT_TRUE(Retype(calculator->Year(), QLatin1String(year)))
          << calculator->Year()->text().toStdString();
      const QStringList boxes = BoxesOf(dialog, 1, click);
      ASSERT_EQ(boxes.size(), 1) << "no box, or more than one";
      EXPECT_EQ(boxes[0], QStringLiteral("The date does not exist."));
      EXPECT_EQ(calculator->Year()->text(), QLatin1String(year)) << "the year typed was replaced";
      EXPECT_EQ(calculator->JulianDay()->text(), dayNumber);
    }
    // A year it takes still computes, without a box.
    const QString dayNumber = calculator->JulianDay()->text();
    ASSERT_TRUE(Retype(calculator->Year(), QStringLiteral("1450 BC")));
    EXPECT_TRUE(BoxesOf(dialog, 0, click).isEmpty());
    EXPECT_EQ(calculator->Year()->text(), QStringLiteral("1450 BC"));
    // The result may arrive after BoxesOf has returned, hence a wait for the day number to differ
    // from the one read before the typing.
    EXPECT_TRUE(X11::WaitFor([&] { return calculator->JulianDay()->text() != dayNumber; }, 5000));
  });
}

TEST_F(CalendarsX11, TheHistoricalCalendarRefusesAYearItCannotReadAndKeepsItAsTyped) {
  QString settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  auto* historical = new TAstroCalculator(settings);
  InDialog(historical, [&](QWidget& dialog) {
    // This dialog is made to calculate with the Return key, where the tests of the other calendar
    // click a button.
    const auto enter = [] { ASSERT_TRUE(X11::Key(QStringLiteral("Return"))); };
    for (const char* year : {"0", "year"}) {
      SCOPED_TRACE(year);
      const QString dayNumber = historical->JulianDayBox()->text();
      ASSERT_TRUE(Retype(historical->Year(), QLatin1String(year)))
          << historical->Year()->text().toStdString();
      const QStringList boxes = BoxesOf(dialog, 1, enter);
      ASSERT_EQ(boxes.size(), 1) << "no box, or more than one";
      EXPECT_EQ(boxes[0], QStringLiteral("Wrong year input!"));
      EXPECT_EQ(historical->Year()->text(), QLatin1String(year)) << "the year typed was replaced";
      EXPECT_EQ(historical->JulianDayBox()->text(), dayNumber);
    }
    ASSERT_TRUE(Retype(historical->Year(), QStringLiteral("2001")));
    EXPECT_TRUE(BoxesOf(dialog, 0, enter).isEmpty());
    EXPECT_EQ(historical->Year()->text(), QStringLiteral("2001"));
    // Only the year is typed, so month and day are those the window opened with. 2451911 lies 366
    // days after the 2451545 in the settings, the length of the leap year 2000. startsWith lets
    // the box show more after the whole number.
    EXPECT_TRUE(X11::WaitFor(
        [&] { return historical->JulianDayBox()->text().startsWith(QStringLiteral("2451911")); }, 5000))
        << "1 January 2001, noon: " << historical->JulianDayBox()->text().toStdString();
  });
}

TEST_F(CalendarsX11, TheMorningOfNewYearsDayStaysInItsYearCalculatedTwice) {
  auto* calculator = new TCalendarCalculator;
  InDialog(calculator, [&](QWidget& dialog) {
    auto* calculate = dialog.findChild<QPushButton*>(QStringLiteral("CmdCalculateFromCalendar"));
    ASSERT_NE(calculate, nullptr);
    const auto click = [calculate] { ASSERT_TRUE(X11::Click(calculate, calculate->rect().center())); };
    ASSERT_TRUE(Retype(calculator->Month(), QStringLiteral("jan")));
    ASSERT_TRUE(Retype(calculator->Day(), QStringLiteral("1")));
    ASSERT_TRUE(Retype(calculator->Year(), QStringLiteral("2010")));
    ASSERT_TRUE(Retype(calculator->Time(), QStringLiteral("am")));
    // The second pass calculates from what the first wrote back, "2010 AD" and "AM" instead of the
    // typed "2010" and "am". A date that slipped by a day on the way through the day number would
    // show here.
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(pass);
      EXPECT_TRUE(BoxesOf(dialog, 0, click).isEmpty());
      EXPECT_TRUE(X11::WaitFor([&] { return calculator->Time()->text() == QStringLiteral("AM"); }, 5000));
      EXPECT_EQ(calculator->Year()->text(), QStringLiteral("2010 AD"));
      // Julian days begin at noon. Noon of 1 January 2010 is 2455198, so the morning before it
      // still belongs to 2455197, which began at noon on 31 December 2009. Year and weekday must
      // nevertheless be those of 1 January.
      EXPECT_EQ(calculator->JulianDay()->text(), QStringLiteral("2455197"));
      EXPECT_EQ(calculator->DayOfWeek()->text(), QStringLiteral("Friday"));
    }
  });
}

TEST_F(CalendarsX11, AnOlympiadThatCannotBeReadIsRefusedAndTheDateStays) {
  QString settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 1 0 0 0 0 1 ");
  auto* historical = new TAstroCalculator(settings);
  InDialog(historical, [&](QWidget& dialog) {
    // Year and day number are read before the typing: a refused cycle must change neither, and the
    // cycle field must keep the text that was refused.
    const QString dayNumber = historical->JulianDayBox()->text();
    const QString year = historical->Year()->text();
    ASSERT_TRUE(Retype(historical->OlympiadCycle(), QStringLiteral("first")));
    const QStringList boxes = BoxesOf(dialog, 1, [] { ASSERT_TRUE(X11::Key(QStringLiteral("Return"))); });
    ASSERT_EQ(boxes.size(), 1) << "no box, or more than one";
    EXPECT_EQ(boxes[0], QStringLiteral("Wrong number of Olympic Cycle!"));
    EXPECT_EQ(historical->Year()->text(), year);
    EXPECT_EQ(historical->JulianDayBox()->text(), dayNumber);
    EXPECT_EQ(historical->OlympiadCycle()->text(), QStringLiteral("first"));
  });
}

}  // namespace
