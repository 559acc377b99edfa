#pragma once
// The calendar calculator (Tools > Calendar): the reader enters a calendar
// date (month, day, a year with its era, morning or afternoon), a Julian day
// number or the three cycle numbers of the Julian period, and the dialog
// fills in the others, the weekday and the facts of the year (Julian-period
// year, era of the world, Olympiad, founding of Rome, sabbatical and jubilee
// years, the Roman date, Easter). The arithmetic is study/CalendarRtns.h;
// nothing is kept when the dialog closes. GUI thread only.

#include <QString>

#include "core/VBForms.h"
#include "study/CalendarRtns.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TCalendarCalculator : public TForm {
 public:
  // Reads the texts, shows today (the morning or afternoon by the clock) and
  // computes from it.
  explicit TCalendarCalculator(QWidget* parent = nullptr);

  void FormKeyDown(int& key, int shiftState) override;
  // From the calendar boxes; an impossible date is reported (message 81) and
  // leaves the results as they were.
  void CmdCalculateFromCalendarClick();
  void CmdCalculateFromJulianDayClick();
  void CmdCalculateFromCyclesClick();

  QLineEdit* Month() const { return month_; }
  QLineEdit* Day() const { return day_; }
  QLineEdit* Year() const { return year_; }
  QLineEdit* Time() const { return time_; }
  QLineEdit* DayOfWeek() const { return dayOfWeek_; }
  QLineEdit* JulianDay() const { return julianDay_; }
  QLineEdit* Indiction() const { return indiction_; }
  QLineEdit* Lunar() const { return lunar_; }
  QLineEdit* Solar() const { return solar_; }
  QListWidget* TimePeriods() const { return timePeriods_; }

 private:
  TCalendarFields Fields() const;
  void Show(const TCalendarFields& fields);

  TCalendarTexts texts_;
  QLineEdit* month_ = nullptr;
  QLineEdit* day_ = nullptr;
  QLineEdit* year_ = nullptr;
  QLineEdit* time_ = nullptr;
  QLineEdit* dayOfWeek_ = nullptr;
  QLineEdit* julianDay_ = nullptr;
  QLineEdit* indiction_ = nullptr;
  QLineEdit* lunar_ = nullptr;
  QLineEdit* solar_ = nullptr;
  QListWidget* timePeriods_ = nullptr;
  QPushButton* fromCalendar_ = nullptr;
  QPushButton* fromJulianDay_ = nullptr;
  QPushButton* fromCycles_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};
