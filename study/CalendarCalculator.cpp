/*
 * Builds the calendar dialog and moves text between its boxes and the calculation routines. A
 * button click gathers the boxes into one TCalendarFields, lets a calculation rewrite that copy
 * with the help of the month, weekday and label texts in texts_, and shows the copy again, with an
 * error message when the input was refused. The constructor takes the same path once for today's
 * date, so texts_ must be loaded before that.
 */
#include "study/CalendarCalculator.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"

namespace {

constexpr uint8_t kHelpCalendar = 14;

}  // namespace

TCalendarCalculator::TCalendarCalculator(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("CalendarCalculator"));
  const auto group = [this](const char* name, const QRect& geometry) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
  };
  const auto edit = [](QWidget* parent, const char* name, int left, int top, int width,
                       bool readOnly = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, width, 24);
    box->setReadOnly(readOnly);
    return box;
  };
  const auto label = [](QWidget* parent, int left, int top) {
    auto* text = new TStaticText(parent);
    // The label is 18 high and its box 24, so 3 pixels down centres them: a box at 22 gets its
    // label at 25.
    text->setGeometry(left, top + 3, 110, 18);
    return text;
  };

  QGroupBox* calendar = group("CalendarGroup", QRect(8, 6, 270, 172));
  month_ = edit(calendar, "CCMonth", 124, 22, 134);
  day_ = edit(calendar, "CCDay", 124, 52, 134);
  year_ = edit(calendar, "CCYear", 124, 82, 134);
  time_ = edit(calendar, "CCTime", 124, 112, 134);
  dayOfWeek_ = edit(calendar, "CCDayOfWeek", 124, 142, 134, true);
  QGroupBox* period = group("JulianPeriodGroup", QRect(8, 182, 270, 58));
  julianDay_ = edit(period, "ccJulianDay", 124, 24, 134);
  QGroupBox* cycles = group("CyclesGroup", QRect(8, 244, 270, 112));
  indiction_ = edit(cycles, "CCInterdiction", 124, 22, 134);
  lunar_ = edit(cycles, "CCLunar", 124, 52, 134);
  solar_ = edit(cycles, "CCSolar", 124, 82, 134);
  QGroupBox* julianTime = group("JulianTimeGroup", QRect(286, 6, 320, 262));
  timePeriods_ = new QListWidget(julianTime);
  timePeriods_->setObjectName(QStringLiteral("CCTimePeriods"));
  timePeriods_->setGeometry(10, 22, 300, 230);
  QGroupBox* calculate = group("CalculateGroup", QRect(286, 272, 320, 84));
  const auto button = [](QWidget* parent, const char* name, const QRect& geometry) {
    return DialogButton(parent, name, QString(), geometry);
  };
  fromCalendar_ = button(calculate, "CmdCalculateFromCalendar", QRect(10, 24, 96, 48));
  fromJulianDay_ = button(calculate, "CmdCalculateFromJulianDay", QRect(112, 24, 96, 48));
  fromCycles_ = button(calculate, "CmdCalculateFromCycles", QRect(214, 24, 96, 48));
  cmdExit_ = button(this, "CmdExit", QRect(412, 364, 95, 25));
  cmdHelp_ = button(this, "CmdHelp", QRect(511, 364, 95, 25));
  SetCaptionForButton(cmdExit_, QStringLiteral("Exit*"));
  SetCaptionForButton(cmdHelp_, QStringLiteral("Help*"));
  resize(614, 398);

  setWindowTitle(GetMessage(kFormCalendar));
  calendar->setTitle(GetMessage(0));
  for (QLineEdit* box : {month_, day_, year_, time_, dayOfWeek_})
    SetCaptionForLabel(label(calendar, 10, box->y()), GetMessage(0), box);
  period->setTitle(GetMessage(0));
  SetCaptionForLabel(label(period, 10, julianDay_->y()), GetMessage(0), julianDay_);
  cycles->setTitle(GetMessage(0));
  for (QLineEdit* box : {indiction_, lunar_, solar_})
    SetCaptionForLabel(label(cycles, 10, box->y()), GetMessage(0), box);
  julianTime->setTitle(GetMessage(0));
  NameControlAfterCaption(timePeriods_, julianTime->title());
  for (int line = 15; line <= 20; ++line) (void)GetMessage(0);  // the year lines' labels (CalendarTexts)
  calculate->setTitle(GetMessage(0));
  for (QPushButton* b : {fromCalendar_, fromJulianDay_, fromCycles_}) SetCaptionForButton(b, GetMessage(0));
  ClearExcessMessageLines();
  // This starts other messages and then the form's own again, so it must not run between the
  // caption reads above.
  texts_ = CalendarTexts();
  ClearExcessMessageLines();

  connect(fromCalendar_, &QPushButton::clicked, this, [this] { CmdCalculateFromCalendarClick(); });
  connect(fromJulianDay_, &QPushButton::clicked, this, [this] { CmdCalculateFromJulianDayClick(); });
  connect(fromCycles_, &QPushButton::clicked, this, [this] { CmdCalculateFromCyclesClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpCalendar); });

  // A single clock reading serves the date and the half-day, so the two cannot disagree around
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  day_->setText(QString::number(now.date().day()));
  month_->setText(QString::number(now.date().month()));
  year_->setText(QString::number(now.date().year()));
  time_->setText(now.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
  // Must come before the Harvest line: it fills the Julian day which that line reads, and showing
  // its result empties the list. The next successful calculation drops the Harvest line again.
  CmdCalculateFromCalendarClick();
  if (Userlevel(1)) {
    (void)LoadHarvestHomeStart();
    // When the stored setting is absent or unreadable, HarvestHomeStart keeps its previous value,
    // so the result of the load can be ignored.
    const THarvestHomeStart& start = HarvestHomeStart;
    timePeriods_->addItem(QStringLiteral("Harvest: ") + CalculateDaysToHarvestHome(julianDay_->text().toInt(),
                                                                                   start.year, start.month,
                                                                                   start.day));
  }
  SetFormDefaults(this);
}

void TCalendarCalculator::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(nullptr, cmdExit_, cmdHelp_, key, shiftState);
}

// Results are copied along with the input, so a refused calculation can put them back unchanged.
TCalendarFields TCalendarCalculator::Fields() const {
  TCalendarFields fields;
  fields.month = month_->text();
  fields.day = day_->text();
  fields.year = year_->text();
  fields.time = time_->text();
  fields.dayOfWeek = dayOfWeek_->text();
  fields.julianDay = julianDay_->text();
  fields.indiction = indiction_->text();
  fields.lunar = lunar_->text();
  fields.solar = solar_->text();
  for (int row = 0; row < timePeriods_->count(); ++row)
    fields.timePeriods.append(timePeriods_->item(row)->text());
  return fields;
}

void TCalendarCalculator::Show(const TCalendarFields& fields) {
  month_->setText(fields.month);
  day_->setText(fields.day);
  year_->setText(fields.year);
  time_->setText(fields.time);
  dayOfWeek_->setText(fields.dayOfWeek);
  julianDay_->setText(fields.julianDay);
  indiction_->setText(fields.indiction);
  lunar_->setText(fields.lunar);
  solar_->setText(fields.solar);
  timePeriods_->clear();
  timePeriods_->addItems(fields.timePeriods);
}

// Show runs even after a refusal, so tidied input stays visible: month 2 with day 31 is refused,
// but the month box now holds the month's name.
void TCalendarCalculator::CmdCalculateFromCalendarClick() {
  TCalendarFields fields = Fields();
  const bool valid = CalculateFromCalendar(fields, texts_);
  Show(fields);
  if (!valid) (void)ErrMsgRtn(kErrorInvalidDate);
}

// Out-of-range numbers are clamped, so a refusal means the box does not begin with a whole number.
// The result is an afternoon: the number computed for a morning comes back as the day before, PM.
void TCalendarCalculator::CmdCalculateFromJulianDayClick() {
  TCalendarFields fields = Fields();
  const bool valid = CalculateFromJulianDay(fields, texts_);
  Show(fields);
  if (!valid) (void)ErrMsgRtn(kErrorInvalidDate);
}

// The cycles give a year, which is then calculated as 1 January, PM. Cycle numbers 1, 1 and 1 give
// Julian-period year 1, shown as 4713 BC.
void TCalendarCalculator::CmdCalculateFromCyclesClick() {
  TCalendarFields fields = Fields();
  const bool valid = CalculateFromCycles(fields, texts_);
  Show(fields);
  if (!valid) (void)ErrMsgRtn(kErrorInvalidDate);
}
