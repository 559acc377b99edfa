// The two calendars on a real X display, worked with real keys and clicks:
// a year neither can take is refused with the dialog's own box, and the
// reader finds the year as typed and the results as they were.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

#include "core/VBForms.h"
#include "study/AstroCalculator.h"
#include "study/CalendarCalculator.h"
#include "tests/study/CalendarDialogTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShownBoxes.h"
#include "tests/support/X11Session.h"

namespace {

class CalendarsX11 : public CalendarDialogTest {
 protected:
  void SetUp() override {
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
    CalendarDialogTest::SetUp();
    shownSeam_.emplace(&shown_);
  }

  // Shows the dialog and runs `work` in it once it is the active window;
  // closes it afterwards.
  static void InDialog(QWidget* dialog, const std::function<void(QWidget&)>& work) {
    bool active = false;
    TestSupport::WhenModal(
        [&](QWidget* modal) {
          active = X11::WaitFor([modal] { return X11::ActiveWindow() == modal->winId(); });
          if (active) work(*modal);
          modal->close();
        },
        nullptr, 1500);
    (void)ShowForm(dialog);
    EXPECT_TRUE(active) << "the dialog never became the active window";
  }

  // Replaces the box's text by typing, as a reader does.
  static void Retype(QLineEdit* box, const QString& text) {
    ASSERT_TRUE(X11::Click(box, QPoint(box->width() / 2, box->height() / 2)));
    ASSERT_TRUE(X11::WaitFor([box] { return box->hasFocus(); }));
    ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(X11::TypeText(text));
    ASSERT_TRUE(X11::WaitFor([&] { return box->text() == text; })) << box->text().toStdString();
  }

  // `act` inside the dialog; a box it shows is answered with Enter. The
  // texts of the boxes shown.
  QStringList BoxesOf(QWidget& dialog, const std::function<void()>& act) {
    const size_t before = shown_.shown.size();
    TestSupport::WhenModal(
        [](QWidget* box) {
          if (X11::WaitFor([box] { return X11::ActiveWindow() == box->winId(); }))
            (void)X11::Key(QStringLiteral("Return"));
        },
        &dialog, 1500);
    act();
    X11::WaitFor([&] { return QApplication::activeModalWidget() == &dialog && shown_.shown.size() > before; },
                 3000);
    EXPECT_TRUE(X11::WaitFor([&] { return QApplication::activeModalWidget() == &dialog; }));
    QStringList texts;
    for (size_t i = before; i < shown_.shown.size(); ++i) texts << shown_.shown[i].text;
    return texts;
  }

  TestSupport::ShownBoxes shown_;
  std::optional<Platform::ScopedBoxSeam> shownSeam_;
};

TEST_F(CalendarsX11, TheCalculatorRefusesAYearItCannotTakeAndKeepsItAsTyped) {
  auto* calculator = new TCalendarCalculator;
  InDialog(calculator, [&](QWidget& dialog) {
    auto* calculate = dialog.findChild<QPushButton*>(QStringLiteral("CmdCalculateFromCalendar"));
    ASSERT_NE(calculate, nullptr);
    const auto click = [calculate] { ASSERT_TRUE(X11::Click(calculate, calculate->rect().center())); };
    for (const char* year : {"0", "99999", "0 BC", "year"}) {
      SCOPED_TRACE(year);
      const QString dayNumber = calculator->JulianDay()->text();
      Retype(calculator->Year(), QLatin1String(year));
      const QStringList boxes = BoxesOf(dialog, click);
      ASSERT_EQ(boxes.size(), 1) << "no box, or more than one";
      EXPECT_EQ(boxes[0], QStringLiteral("The date does not exist."));
      EXPECT_EQ(calculator->Year()->text(), QLatin1String(year)) << "the year typed was replaced";
      EXPECT_EQ(calculator->JulianDay()->text(), dayNumber);
    }
    // A year it takes still computes, without a box.
    const QString dayNumber = calculator->JulianDay()->text();
    Retype(calculator->Year(), QStringLiteral("1450 BC"));
    EXPECT_TRUE(BoxesOf(dialog, click).isEmpty());
    EXPECT_EQ(calculator->Year()->text(), QStringLiteral("1450 BC"));
    EXPECT_NE(calculator->JulianDay()->text(), dayNumber);
  });
}

TEST_F(CalendarsX11, TheHistoricalCalendarRefusesAYearItCannotReadAndKeepsItAsTyped) {
  QString settings = QStringLiteral("Version_1 2451545 0 0 0 0 0 0 0 0 0 0 0 1 ");
  auto* historical = new TAstroCalculator(settings);
  InDialog(historical, [&](QWidget& dialog) {
    const auto enter = [] { ASSERT_TRUE(X11::Key(QStringLiteral("Return"))); };
    for (const char* year : {"0", "year"}) {
      SCOPED_TRACE(year);
      const QString dayNumber = historical->JulianDayBox()->text();
      Retype(historical->Year(), QLatin1String(year));
      const QStringList boxes = BoxesOf(dialog, enter);
      ASSERT_EQ(boxes.size(), 1) << "no box, or more than one";
      EXPECT_EQ(boxes[0], QStringLiteral("Wrong year input!"));
      EXPECT_EQ(historical->Year()->text(), QLatin1String(year)) << "the year typed was replaced";
      EXPECT_EQ(historical->JulianDayBox()->text(), dayNumber);
    }
    Retype(historical->Year(), QStringLiteral("2001"));
    EXPECT_TRUE(BoxesOf(dialog, enter).isEmpty());
    EXPECT_EQ(historical->Year()->text(), QStringLiteral("2001"));
    EXPECT_TRUE(historical->JulianDayBox()->text().startsWith(QStringLiteral("2451911")))
        << "1 January 2001, noon";
  });
}

}  // namespace
