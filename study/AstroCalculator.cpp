/*
 * Runs a dialog that shows one moment as a Julian day number, as dates in two countries' calendars
 * and eras, and with its moons, eclipses, year cycles and Olympiad. The text of edJulianDay_ is
 * the centre: input is turned into a day number there, and CalcFromJD redraws the dates and moons
 * from it. ShowCycleAndOlympiad has to follow, since it reads the date boxes CalcFromJD has just
 * filled. switchDay_, zoneSeconds_ and style_ steer the conversions, so a handler that changes one
 * of them sets it before it redraws.
 */
#include "study/AstroCalculator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

#include "core/FormDefaults.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "study/MoonRtns.h"

namespace {

constexpr int kLastYear = 10000;  // the calendar works from 10000 BC to AD 10000

const QString kRangeMessage =
    QStringLiteral("The Calendar works now only in the range from 10000 BC to 10000 AD!");

QString Fixed(long double value, int decimals) {
  // QString::number has no long double form, so the value is narrowed to double for display only.
  return QString::number(static_cast<double>(value), 'f', decimals);
}

std::optional<int32_t> Number(const QString& text) {
  // Empty text, words and values beyond 32 bits all give nullopt, so callers can tell unreadable
  // input from a real 0.
  bool ok = false;
  const int32_t value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(value) : std::nullopt;
}

}  // namespace

TAstroCalculator::TAstroCalculator(QString& settings, QWidget* parent) : TForm(parent), settings_(settings) {
  setObjectName(QStringLiteral("AstroCalculator"));
  // RetrieveIni measures the boxes by their item counts and selects entries in them, so the
  // controls and their lists have to be in place before it runs.
  BuildControls();
  FillLists();
  ApplyTexts();
  // This is the page CurrentSettings reports when RetrieveIni finds no usable stored settings, so
  // it has to be chosen before that call.
  pages_->setCurrentIndex(tsAstroCalendar);
  style_.bcAsNegative = chBC_->isChecked();
  RetrieveIni();
  // The date boxes follow the stored day number; computing the day number
  // back from them would round it to the minute of the zone.
  CalcFromJD();
  ShowCycleAndOlympiad();
  SetFormDefaults(this);
  for (QLineEdit* box : {ed1stGreg_, ed1stGreg2_, edFirstDay_, edFirstDay2_}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::darkGreen);
    box->setPalette(palette);
  }
  for (QListWidget* list : {cbNewMoon_, cbFullMoon_}) {
    QFont font = list->font();
    font.setPointSize(9);
    list->setFont(font);
  }
}

// ---- Settings --------------------------------------------------------------------------

TAstroSettings TAstroCalculator::CurrentSettings() const {
  TAstroSettings s;
  bool ok = false;
  s.dayNumber = edJulianDay_->text().toDouble(&ok);
  if (!ok) s.dayNumber = TodayAtNoon();
  // Qt reports -1 for a box with nothing selected; it is stored as the first entry, here and for
  // the other lists.
  s.country = std::max(0, cbCountry_->currentIndex());
  s.country2 = std::max(0, cbCountry2_->currentIndex());
  s.era = std::max(0, cbIniDate_->currentIndex());
  s.era2 = std::max(0, cbIniDate2_->currentIndex());
  s.city = std::max(0, cbCities_->currentIndex());
  s.timeMode = rbTime_[2]->isChecked() ? 2 : rbTime_[1]->isChecked() ? 1 : 0;
  s.page = std::max(0, pages_->currentIndex());
  s.solar = chSolar_->isChecked();
  s.lunar = chLunar_->isChecked();
  s.indiction = chIndict_->isChecked();
  s.bcAsNegative = chBC_->isChecked();
  s.showHints = chShowHints_->isChecked();
  return s;
}

void TAstroCalculator::RetrieveIni() {
  const TAstroListSizes sizes{
      static_cast<int32_t>(cbCountry_->count()), static_cast<int32_t>(cbIniDate_->count()),
      static_cast<int32_t>(cbCities_->count()), static_cast<int32_t>(pages_->count())};
  std::optional<TAstroSettings> stored = ReadAstroSettings(settings_, sizes, TodayAtNoon());
  // Without usable settings the dialog's own present state is written out and read back, so
  // defaults take the same path as stored values. ReadAstroSettings must accept whatever
  // WriteAstroSettings produces, because the result is dereferenced next.
  if (!stored) stored = ReadAstroSettings(WriteAstroSettings(CurrentSettings()), sizes, TodayAtNoon());
  const TAstroSettings& s = *stored;
  edJulianDay_->setText(JulianDayText(s.dayNumber));
  ShowCountry(cbCountry_, ed1stGreg_, switchDay_, s.country);
  ShowCountry(cbCountry2_, ed1stGreg2_, switchDay2_, s.country2);
  ShowEra(cbIniDate_, edFirstDay_, s.era);
  ShowEra(cbIniDate2_, edFirstDay2_, s.era2);
  // The city comes before the time mode: mode 2 takes its zone from the city selected at that
  // moment.
  cbCities_->setCurrentIndex(s.city);
  SetTimeMode(s.timeMode);
  pages_->setCurrentIndex(s.page);
  chSolar_->setChecked(s.solar);
  chLunar_->setChecked(s.lunar);
  chIndict_->setChecked(s.indiction);
  chBC_->setChecked(s.bcAsNegative);
  chShowHints_->setChecked(s.showHints);
  style_.bcAsNegative = s.bcAsNegative;
  // Hints stay up for a minute while the dialog is open, and are shown only
  // when the reader wants them (eventFilter).
  for (QWidget* widget : findChildren<QWidget*>()) {
    widget->setToolTipDuration(60000);
    // Only the widgets that exist by now get the filter; one created later would show its hint
    // whatever the check box says.
    widget->installEventFilter(this);
  }
}

bool TAstroCalculator::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the event, so Qt never gets to open the hint.
  if (event->type() == QEvent::ToolTip && !chShowHints_->isChecked()) return true;
  return TForm::eventFilter(watched, event);
}

void TAstroCalculator::CmdExitClick() {
  // The settings are written here and in no other method of the dialog, so a close that bypasses
  // this one leaves the earlier settings standing.
  settings_ = WriteAstroSettings(CurrentSettings());
  accept();
}

void TAstroCalculator::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // The page the settings brought back took the focus, where no key does
  // anything: the dialog opens on the year of its date instead.
  edYear_->setFocus();
}

void TAstroCalculator::FormKeyDown(int& key, int shiftState) {
  // Page switching has first claim on a key; setting key to 0 marks it as used for the caller.
  if (NextTabPage(pages_, key, shiftState)) {
    key = 0;
    return;
  }
  if (key == 13 && shiftState == 0) {
    QWidget* focus = focusWidget();
    // The focus often sits on an inner widget, such as the line edit of an editable combo box, so
    // a box counts as focused when it contains the focus widget too.
    const auto in = [focus](QWidget* box) {
      return focus != nullptr && (focus == box || box->isAncestorOf(focus));
    };
    bool used = true;
    if (in(edYear_) || in(edDay_) || in(edHour_) || in(edMinute_)) {
      CalcAllFromJulGreg();
    } else if (in(edJulianDay_)) {
      CalcFromJulianDay();
    } else if (in(cbNewMoon_)) {
      PickNewMoon(cbNewMoon_->currentRow());
    } else if (in(cbFullMoon_)) {
      PickFullMoon(cbFullMoon_->currentRow());
    } else if (in(cbCyclesSol1_) || in(cbCyclesSol2_) || in(cbCyclesLun1_) || in(cbCyclesLun2_) ||
               in(cbCyclesIndicts_)) {
      // Text just typed into a cycle box is carried to its twin and into the year list first.
      // CalcFromCycles then takes a year from the fresh list and not from the one of the previous
      // number.
      for (QComboBox* box : {cbCyclesSol1_, cbCyclesSol2_, cbCyclesLun1_, cbCyclesLun2_, cbCyclesIndicts_})
        if (in(box)) CycleBoxChanged(box);
      CalcFromCycles();
    } else if (in(cbCycleList_)) {
      CalcFromCycles();
    } else if (in(edOlympCycle_) || in(cbOlympYear_)) {
      CalcFromOlympiade();
    } else {
      used = false;
    }
    if (used) {
      key = 0;
      return;
    }
  }
  // Keys no group has used go on to the form's common handling, together with the Exit and Help
  // buttons.
  VBFormKeyDown(nullptr, cmdExit_, cmdHelp_, key, shiftState);
}

// ---- Dates ------------------------------------------------------------------------------

QString TAstroCalculator::Moment(long double jd, bool gregorian) const {
  return StringYMDHM(jd, gregorian, zoneSeconds_, monthNames_, style_);
}

TAstroCalculator::TBoxDate TAstroCalculator::BoxDate() const {
  TBoxDate date;
  // An unknown month name gives index -1, which becomes month 1. Day and year fall back as well,
  // to 1 and 1999, so this method never refuses; input that must be refused is checked in
  // CalcJulGreg.
  date.month = std::max(0, static_cast<int>(monthNames_.indexOf(cbMonth_->currentText()))) + 1;
  date.day = Number(edDay_->text()).value_or(1);
  const int32_t year = BC2Normal(edYear_->text(), style_).value_or(1999);
  date.yearAD = EraToAD(year, date.month, date.day, EpochText(cbIniDate_->currentIndex()));
  return date;
}

long double TAstroCalculator::DayNumber() const {
  // Falls back to today at noon when the text cannot be read. CalcFromJulianDay therefore checks
  // the text itself before it calls this.
  bool ok = false;
  const long double jd = edJulianDay_->text().toDouble(&ok);
  return ok ? jd : TodayAtNoon();
}

QString TAstroCalculator::EpochText(int index) const {
  // An index outside the list, such as the -1 of an empty selection, gives an empty string and not
  // a failure.
  return epochLines_.value(index);
}

QString TAstroCalculator::SwitchDayText(long double switchDay) const {
  // The switch day is written as a Julian calendar date with no zone shift, whatever zone the
  // dialog shows.
  const TAstroMoment date = JDtoYMDHM(switchDay, false, 0);
  // JDtoYMDHM counts a year 0, the written form has none: 0 becomes -1 (1 BC) and -43 becomes -44
  // (44 BC).
  const int32_t year = date.year <= 0 ? date.year - 1 : date.year;
  return monthNames_.value(date.month - 1) + QLatin1Char(' ') + QString::number(date.day) +
         QStringLiteral(", ") + Normal2BC(year, style_);
}

void TAstroCalculator::ShowCountry(QComboBox* box, QLineEdit* firstDay, long double& switchDay, int index) {
  box->setCurrentIndex(index);
  // A copy of the line is taken because ExtractHint changes it: the hint is split off and what is
  // left is read as the day number. switchDay refers to the caller's switchDay_ or switchDay2_, so
  // the next calculation already uses the new country.
  QString line = switchLines_.value(index);
  QString hint;
  if (!ExtractHint(line, hint)) {
    firstDay->setText(QStringLiteral("Not found!"));
    switchDay = 0;
    return;
  }
  switchDay = line.trimmed().toDouble();
  box->setToolTip(FmtHint(hint));
  firstDay->setText(SwitchDayText(switchDay));
}

void TAstroCalculator::ShowEra(QComboBox* box, QLineEdit* firstDay, int index) {
  box->setCurrentIndex(index);
  const TEpoch epoch = ReadEpoch(EpochText(index));
  // A Christian era shows no first day, so both the box and the hint of the era chosen before have
  // to be emptied.
  if (epoch.christian) {
    firstDay->clear();
    box->setToolTip(QString());
    return;
  }
  firstDay->setText(monthNames_.value(epoch.month - 1) + QLatin1Char(' ') +
                    QStringLiteral("%1").arg(epoch.day, 2, 10, QLatin1Char('0')) + QStringLiteral(", ") +
                    Normal2BC(epoch.year, style_));
  box->setToolTip(FmtHint(epoch.hint));
}

void TAstroCalculator::SetCalendarType(TStaticText* label, QLineEdit* leap, bool gregorian) {
  label->setText(gregorian ? gregCaption_ : julianCaption_);
  label->setToolTip(gregorian ? gregHint_ : julianHint_);
  leap->setVisible(gregorian);
}

bool TAstroCalculator::CalcJulGreg() {
  // Everything is checked before the first box is written. On a refusal the method returns false
  // with edJulianDay_ unchanged, and callers may still redraw the old moment from it.
  const int32_t month = std::max(0, static_cast<int>(monthNames_.indexOf(cbMonth_->currentText()))) + 1;
  // A day or a year that cannot be read, and the year 0 that no calendar
  // has, are refused: the reader's text stays for a correction and nothing
  // is computed from another date in its place.
  const std::optional<int32_t> day = Number(edDay_->text());
  if (!day) {
    (void)MessageBox(QStringLiteral("Wrong day input!"), mtInformation, 0, windowTitle());
    return false;
  }
  const std::optional<int32_t> year = BC2Normal(edYear_->text(), style_);
  if (!year || *year == 0) {
    (void)MessageBox(QStringLiteral("Wrong year input!"), mtInformation, 0, windowTitle());
    return false;
  }
  // The year is converted from the reader's era before the range check, because the limit applies
  // to the AD count: 10000 passes and 10001 is refused, whatever number the era itself writes.
  const int32_t yearAD = EraToAD(*year, month, *day, EpochText(cbIniDate_->currentIndex()));
  if (std::abs(yearAD) > kLastYear) {
    (void)MessageBox(kRangeMessage, mtInformation, 0, windowTitle());
    return false;
  }
  // 31 April, or a day the country's switch to the Gregorian calendar left
  // out, would be read as a day of another month or calendar.
  if (!IsDayOfCalendar(switchDay_, yearAD, month, *day)) {
    (void)MessageBox(QStringLiteral("Wrong day input!"), mtInformation, 0, windowTitle());
    return false;
  }
  // An empty hour or minute is 0; words are refused, not taken for 0.
  const auto time = [](const QLineEdit* box) {
    return box->text().trimmed().isEmpty() ? std::optional<int32_t>(0) : Number(box->text());
  };
  const std::optional<int32_t> hour = time(edHour_);
  const std::optional<int32_t> minute = time(edMinute_);
  if (!hour || !minute) {
    (void)MessageBox(QStringLiteral("Wrong time input!"), mtInformation, 0, windowTitle());
    return false;
  }
  const TJulianDay jd = JulianDay(switchDay_, yearAD, month, *day, *hour, *minute, zoneSeconds_);
  edJulianDay_->setText(JulianDayText(jd.jd));
  edLeap_->setText(QString::number(jd.leap));
  edLeap2_->setText(QString::number(jd.leap));
  SetCalendarType(lblTypeOfCal_, edLeap_, jd.gregorian);
  return true;
}

void TAstroCalculator::CalcFromJD() {
  // The day number is only read in this method and never written back, so redrawing it repeatedly
  // cannot shift the moment.
  const long double jd = DayNumber();
  CalcAstro(jd);
  // Both dates come from the same day number, each with its own switch day and era. Month and day
  // are handed back because the first date puts its month into a combo box and the second into a
  // line edit.
  const auto show = [&](long double switchDay, int era, QLineEdit* year, int32_t& month, int32_t& day) {
    const bool gregorian = IsGregorianMoment(jd, switchDay, zoneSeconds_);
    const TAstroMoment m = JDtoYMDHM(jd, gregorian, zoneSeconds_);
    month = m.month;
    day = m.day;
    year->setText(Normal2BC(ADToEra(m.year, m.month, m.day, EpochText(era)), style_));
    return std::pair{gregorian, m};
  };
  int32_t month = 1, day = 1;
  const auto [gregorian, moment] = show(switchDay_, cbIniDate_->currentIndex(), edYear_, month, day);
  cbMonth_->setCurrentIndex(month - 1);
  edDay_->setText(QString::number(day));
  edHour_->setText(QString::number(moment.hour));
  edMinute_->setText(QString::number(moment.minute));
  SetCalendarType(lblTypeOfCal_, edLeap_, gregorian);
  const auto second = show(switchDay2_, cbIniDate2_->currentIndex(), edYear2_, month, day);
  edMonth2_->setText(monthNames_.value(month - 1));
  edDay2_->setText(QString::number(day));
  SetCalendarType(lblTypeOfCal2_, edLeap2_, second.first);
  const int32_t leap = JulianDay(switchDay_, moment.year, moment.month, moment.day, 12, 0, 0).leap;
  edLeap_->setText(QString::number(leap));
  edLeap2_->setText(QString::number(leap));
  CalcDayOfWeek(jd);
}

void TAstroCalculator::CalcDayOfWeek(long double jd) {
  cbDayOfWeek_->setCurrentIndex(DayOfWeekIndex(jd, zoneSeconds_));
}

void TAstroCalculator::CalcAllFromJulGreg() {
  // A refused input stops before the redraw, which would replace the text the reader still has to
  // correct.
  if (!CalcJulGreg()) return;
  CalcFromJD();
  ShowCycleAndOlympiad();
}

void TAstroCalculator::CalcFromJulianDay() {
  // A day number that cannot be read is refused like a year or a day: the
  // text stays for a correction, and today is not shown in its place.
  bool readable = false;
  (void)edJulianDay_->text().toDouble(&readable);
  if (!readable) {
    (void)MessageBox(QStringLiteral("Wrong Julian day input!"), mtInformation, 0, windowTitle());
    return;
  }
  if (!InCalendarRange(DayNumber())) {
    (void)MessageBox(kRangeMessage, mtInformation, 0, windowTitle());
    return;
  }
  CalcFromJD();
  ShowCycleAndOlympiad();
}

void TAstroCalculator::ShowCycleAndOlympiad() {
  // CalcCycles has to run before CalcCycleYears, which reads its solar, lunar and indiction
  // numbers from the boxes CalcCycles sets.
  CalcOlympiade();
  CalcCycles();
  CalcCycleYears();
}

void TAstroCalculator::SpinYear(int step) {
  int32_t year = BC2Normal(edYear_->text(), style_).value_or(1999) + step;
  // With steps of one, 1 BC is -1, and -1 + 1 gives 0, which becomes 1; going back, 1 - 1 gives 0,
  // which becomes -1.
  if (year == 0) year = step;  // no year 0 between 1 BC and AD 1
  // The year is written as a plain number, such as -44, in either BC style, so BC2Normal must be
  // able to read that form. CalcFromJD rewrites it in the chosen style afterwards.
  edYear_->setText(QString::number(year));
  KeepDayInMonth();
  CalcAllFromJulGreg();
}

void TAstroCalculator::KeepDayInMonth() {
  // A month on from 31 January is the last day of February, not 3 March.
  const std::optional<int32_t> day = Number(edDay_->text());
  const std::optional<int32_t> year = BC2Normal(edYear_->text(), style_);
  // Unreadable input is left alone here; CalcJulGreg, which the callers run next, reports it.
  if (!day || !year || *year == 0) return;
  const int32_t month = std::max(0, static_cast<int>(monthNames_.indexOf(cbMonth_->currentText()))) + 1;
  const int32_t yearAD = EraToAD(*year, month, *day, EpochText(cbIniDate_->currentIndex()));
  // Counts down to the first day the calendar has: 31 April becomes 30, and 31 February becomes 29
  // in 2024 and 28 in 2023. Days up to 28 are never changed, so CalcJulGreg may still refuse one
  // that the switch of calendar left out.
  int32_t last = *day;
  while (last > 28 && !IsDayOfCalendar(switchDay_, yearAD, month, last)) --last;
  edDay_->setText(QString::number(last));
}

void TAstroCalculator::SpinMonth(int step) {
  int month = cbMonth_->currentIndex() + step;
  // The index runs from 0 to 11. One step past December gives 12, which becomes January with the
  // year moved by the same step; one step before January gives -1 and leads to December of the
  // year before.
  if (month > 11 || month < 0) {
    month = month > 11 ? 0 : 11;
    int32_t year = BC2Normal(edYear_->text(), style_).value_or(1999) + step;
    if (year == 0) year = step;
    edYear_->setText(QString::number(year));
  }
  cbMonth_->setCurrentIndex(month);
  KeepDayInMonth();
  CalcAllFromJulGreg();
}

void TAstroCalculator::SpinDay(int step) {
  // The step is added to the day number and not to the day box, so month ends, leap days and the
  // days dropped at a calendar switch need no care, and the time of day stays.
  edJulianDay_->setText(JulianDayText(DayNumber() + step));
  CalcFromJD();
  ShowCycleAndOlympiad();
}

void TAstroCalculator::SetTo12h00m() {
  edHour_->setText(QStringLiteral("12"));
  edMinute_->setText(QStringLiteral("0"));
  CalcAllFromJulGreg();
}

void TAstroCalculator::CountryChange(int index) {
  // The date as written is kept and its day number computed anew under the new switch day. If the
  // new country's calendar lacks that day, CalcJulGreg refuses it and leaves the day number, and
  // CalcFromJD shows the earlier moment again.
  ShowCountry(cbCountry_, ed1stGreg_, switchDay_, index);
  CalcJulGreg();
  CalcFromJD();
}

void TAstroCalculator::Country2Change(int index) {
  ShowCountry(cbCountry2_, ed1stGreg2_, switchDay2_, index);
  CalcJulGreg();
  CalcFromJD();
}

void TAstroCalculator::IniDateChange(int index) {
  // The date boxes must not be read back here: the year is still written in the old era while the
  // box already names the new one. The moment stays, and CalcFromJD rewrites the year.
  ShowEra(cbIniDate_, edFirstDay_, index);
  CalcFromJD();
}

void TAstroCalculator::IniDate2Change(int index) {
  ShowEra(cbIniDate2_, edFirstDay2_, index);
  CalcFromJD();
}

// ---- Time zones ----------------------------------------------------------------------

// A new zone, a new city or a new way of writing BC years shows the same
// moment anew: the day number stays as it is, and is not read back from the
// boxes, whose minutes are rounded (a city's zone has seconds too), which
// would move the moment by up to half a minute at each change.
void TAstroCalculator::TimeModeClick(int mode) {
  SetTimeMode(mode);
  CalcFromJD();
  ShowCycleAndOlympiad();
}

void TAstroCalculator::SetTimeMode(int mode) {
  rbTime_[static_cast<size_t>(mode)]->setChecked(true);
  cbCities_->setEnabled(mode == 2);
  if (mode == 0) {
    edZoneCorrection_->setText(ZoneCorrectionText(0));
    zoneSeconds_ = 0;
  } else if (mode == 1) {
    // The zone is the system's offset at this moment, summer time included, and it is applied to
    // whatever date is shown. An offset of -12600 seconds gives -3.5 hours: whole is -3, the rest
    // makes 30 minutes, the text reads "-3h 30m" and zoneSeconds_ is -12600.
    const double hours = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
    const double whole = std::trunc(hours);
    edZoneCorrection_->setText(QString::number(static_cast<int>(whole)) + QStringLiteral("h ") +
                               QString::number(static_cast<int>(std::round(std::fabs(hours - whole) * 60))) +
                               QLatin1Char('m'));
    zoneSeconds_ = static_cast<int32_t>(std::trunc(hours * 3600));
  } else {
    CityZone(cbCities_->currentIndex());
  }
}

void TAstroCalculator::CityZone(int index) {
  cbCities_->setCurrentIndex(index);
  // The city's entry is read directly as a number of seconds. A missing or unreadable entry gives
  // 0, which means no shift.
  zoneSeconds_ = longitudes_.value(index).trimmed().toInt();
  edZoneCorrection_->setText(ZoneCorrectionText(zoneSeconds_));
}

void TAstroCalculator::CityChange(int index) {
  CityZone(index);
  CalcFromJD();
  ShowCycleAndOlympiad();
}

void TAstroCalculator::BCClick(bool negative) {
  chBC_->setChecked(negative);
  // The style comes first, as all the texts below are written with it. Until CalcFromJD has
  // rewritten the year box it still holds the old form, so nothing that calls BoxDate may run
  // before that.
  style_.bcAsNegative = negative;
  ShowCountry(cbCountry_, ed1stGreg_, switchDay_, cbCountry_->currentIndex());
  ShowCountry(cbCountry2_, ed1stGreg2_, switchDay2_, cbCountry2_->currentIndex());
  ShowEra(cbIniDate_, edFirstDay_, cbIniDate_->currentIndex());
  ShowEra(cbIniDate2_, edFirstDay2_, cbIniDate2_->currentIndex());
  CalcFromJD();
  ShowCycleAndOlympiad();
}

// ---- Moons and eclipses -----------------------------------------------------------------

void TAstroCalculator::CalcAstro(long double jd) {
  for (size_t row = 0; row < 13; ++row) {
    // Markers and eclipse boxes of the previous run are emptied first, because the code below
    // fills only those for which this run has an eclipse.
    solarMarkers_[row]->hide();
    lunarMarkers_[row]->hide();
  }
  for (QLineEdit* box : {edStartPartLun_, edStartTotalLun_, edMaxLunarEclipse_, edEndTotalLun_, edEndPartLun_,
                         edSolarEclipseTime2_, edMaxSolarEclipse2_, edSolarEclObservable2_})
    box->clear();
  const TMoonRun run = CalcMoons(jd, switchDay_, zoneSeconds_, fullMoonPicked_);

  const auto fill = [this](QListWidget* list, std::vector<long double>& data,
                           const std::array<TMoonPhase, 13>& moons) {
    // Clearing the list loses its selection, so the row number is kept and selected again after
    // the refill; -1 selects nothing again.
    const int selected = list->currentRow();
    list->clear();
    data.clear();
    for (const TMoonPhase& moon : moons) {
      list->addItem(Moment(moon.time, moon.gregorian));
      list->item(list->count() - 1)->setSizeHint(QSize(0, kMoonRowHeight));
      // The data runs parallel to the list rows and keeps the full time, where the row shows only
      // the formatted text. PickNewMoon and PickFullMoon index it by row.
      data.push_back(moon.time);
    }
    list->setCurrentRow(selected);
  };
  fill(cbNewMoon_, newMoonData_, run.newMoons);
  fill(cbFullMoon_, fullMoonData_, run.fullMoons);

  QStringList solarLines;
  for (const TSolarEclipse& eclipse : run.solarEclipses) {
    // The eclipse's row is that of its new moon in the list, so it must lie between 0 and 12, the
    // range of the markers.
    TImage* marker = solarMarkers_[static_cast<size_t>(eclipse.row)];
    marker->setPixmap(
        MarkerPicture(eclipse.central ? TMarkerPicture::SolarTotal : TMarkerPicture::SolarPartial));
    marker->show();
    // The boxes describe the first and the second eclipse of the run; the
    // memo lists them all.
    if (solarLines.size() < 2) {
      const bool first = solarLines.isEmpty();
      (first ? edSolarEclipseTime_ : edSolarEclipseTime2_)->setText(Moment(eclipse.time, eclipse.gregorian));
      (first ? edMaxSolarEclipse_ : edMaxSolarEclipse2_)->setText(Fixed(eclipse.magnitude, 2));
      // Zones are counted from 1: zone 3 takes entry 2 of zoneNames_.
      if (eclipse.zone > 0)
        (first ? edSolarEclObservable_ : edSolarEclObservable2_)->setText(zoneNames_.value(eclipse.zone - 1));
    }
    solarLines.append(QString::number(solarLines.size() + 1) + QStringLiteral(". ") +
                      Moment(eclipse.time, eclipse.gregorian) + QStringLiteral(", ") +
                      zoneNames_.value(eclipse.zone - 1) + QStringLiteral(", ") +
                      Fixed(eclipse.magnitude, 2));
  }
  reSolarEclipse_->setPlainText(solarLines.join(QLatin1Char('\n')));

  for (size_t row = 0; row < 13; ++row) {
    const TEclipseMark mark = run.fullMoons[row].mark;
    if (mark == TEclipseMark::None) continue;
    if (mark == TEclipseMark::LunarPartial)
      lunarMarkers_[row]->setPixmap(MarkerPicture(TMarkerPicture::LunarPartial));
    if (mark == TEclipseMark::LunarTotal)
      lunarMarkers_[row]->setPixmap(MarkerPicture(TMarkerPicture::LunarTotal));
    lunarMarkers_[row]->show();
  }
  if (run.lunarEclipse) {
    const TLunarEclipse& e = *run.lunarEclipse;
    // A phase the eclipse does not have, such as the total one of a partial eclipse, comes without
    // a time and leaves its box empty.
    const auto at = [&](const std::optional<long double>& time) {
      return time ? Moment(*time, e.gregorian) : QString();
    };
    edStartPartLun_->setText(at(e.partialStart));
    edEndPartLun_->setText(at(e.partialEnd));
    edStartTotalLun_->setText(at(e.totalStart));
    edEndTotalLun_->setText(at(e.totalEnd));
    edMaxLunarEclipse_->setText(Moment(e.maximum, e.gregorian));
    // The umbra is the shadow proper, the penumbra the half shadow.
    edLunarShadow_->setText(Fixed(e.umbralMagnitude, 6));
    edLunarSemiShadow_->setText(Fixed(e.penumbralMagnitude, 6));
    const QStringList& l = lunarLabels_;
    // The memo is put together from the boxes' texts, so it has to come after they are filled.
    // Label 5 stands on a line of its own, without a value.
    reLunarEclipse_->setPlainText(
        QStringList{l.value(0) + QStringLiteral(": ") + edStartPartLun_->text(),
                    l.value(1) + QStringLiteral(": ") + edStartTotalLun_->text(),
                    l.value(2) + QStringLiteral(": ") + edMaxLunarEclipse_->text(),
                    l.value(3) + QStringLiteral(": ") + edEndTotalLun_->text(),
                    l.value(4) + QStringLiteral(": ") + edEndPartLun_->text(), l.value(5),
                    l.value(6) + QStringLiteral(": ") + edLunarShadow_->text() + QStringLiteral(", ") +
                        l.value(7) + QStringLiteral(": ") + edLunarSemiShadow_->text()}
            .join(QLatin1Char('\n')));
  }
}

void TAstroCalculator::PickNewMoon(int row) {
  // The row is -1 when nothing is selected.
  if (row < 0 || row >= static_cast<int>(newMoonData_.size())) return;
  // The time is copied into the box before the recalculation, which refills newMoonData_. Going
  // through CalcFromJulianDay also applies the range check to a moon that lies just past the
  // calendar's end.
  edJulianDay_->setText(JulianDayText(newMoonData_[static_cast<size_t>(row)]));
  CalcFromJulianDay();
}

void TAstroCalculator::PickFullMoon(int row) {
  if (row < 0 || row >= static_cast<int>(fullMoonData_.size())) return;
  // Set before the recalculation, because CalcAstro passes the flag on to CalcMoons.
  fullMoonPicked_ = true;
  edJulianDay_->setText(JulianDayText(fullMoonData_[static_cast<size_t>(row)]));
  CalcFromJulianDay();
}

// ---- Cycles and Olympiads -----------------------------------------------------------------

void TAstroCalculator::CalcCycles() {
  const TBoxDate date = BoxDate();
  const TYearCycles cycles = CyclesOfYear(date.yearAD, date.month, date.day);
  // The boxes are set one after another, and blocking their signals keeps any change handler from
  // calculating with a half-updated set of cycles.
  const QSignalBlocker a(cbCyclesIndicts_), b(cbCyclesSol1_), c(cbCyclesSol2_), d(cbCyclesLun1_),
      e(cbCyclesLun2_);
  cbCyclesIndicts_->setCurrentIndex(cycles.indiction);
  // Both boxes of a pair take the same index, so their lists must be ordered to have matching
  // Western and Byzantine numbers in the same row.
  cbCyclesSol1_->setCurrentIndex(cycles.solar);
  cbCyclesSol2_->setCurrentIndex(cycles.solar);
  cbCyclesLun1_->setCurrentIndex(cycles.lunar);
  cbCyclesLun2_->setCurrentIndex(cycles.lunar);
}

int32_t TAstroCalculator::CycleBoxNumber(QComboBox* box) {
  std::optional<int32_t> number = Number(box->currentText());
  if (!number) {
    box->setCurrentText(QStringLiteral("1"));
    number = 1;
  }
  return *number;
}

void TAstroCalculator::CycleBoxChanged(QComboBox* box) {
  const auto show = [](QComboBox* twin, int32_t number) { twin->setCurrentText(QString::number(number)); };
  const int32_t number = CycleBoxNumber(box);
  // The edited box sets its twin through the conversion for its direction. Numbers outside the
  // cycle are limited first: 35 counts as 28 in a solar box and as 19 in a lunar one.
  if (box == cbCyclesSol1_) show(cbCyclesSol2_, ByzantineSolar(std::clamp(number, 1, 28)));
  if (box == cbCyclesSol2_) show(cbCyclesSol1_, WesternSolar(std::clamp(number, 1, 28)));
  if (box == cbCyclesLun1_) show(cbCyclesLun2_, ByzantineLunar(std::clamp(number, 1, 19)));
  if (box == cbCyclesLun2_) show(cbCyclesLun1_, WesternLunar(std::clamp(number, 1, 19)));
  CalcCycleYears();
}

void TAstroCalculator::CalcCycleYears() {
  const TBoxDate date = BoxDate();
  TCycleChoice choice;
  choice.useSolar = chSolar_->isChecked();
  choice.useLunar = chLunar_->isChecked();
  choice.useIndiction = chIndict_->isChecked();
  // Only the first box of each pair is read, so a change in the second has to reach the first
  // before this runs, as CycleBoxChanged sees to.
  choice.solar = std::clamp(CycleBoxNumber(cbCyclesSol1_), 1, 28);
  choice.lunar = std::clamp(CycleBoxNumber(cbCyclesLun1_), 1, 19);
  choice.indiction = std::clamp(CycleBoxNumber(cbCyclesIndicts_), 1, 15);
  cbCycleList_->clear();
  for (const int32_t year : SuitableYears(date.yearAD, date.month, date.day, choice))
    cbCycleList_->addItem(Normal2BC(year, style_));
  // With fewer than three years in the list there is no row 2 and nothing is selected;
  // CalcFromCycles then takes the first row.
  cbCycleList_->setCurrentRow(2);
}

void TAstroCalculator::CalcFromCycles() {
  const int row = std::max(0, cbCycleList_->currentRow());
  if (cbCycleList_->count() == 0) return;
  int32_t year = BC2Normal(cbCycleList_->item(row)->text(), style_).value_or(1999);
  // The list's text has no year 0, but ADToEra expects a count that has one: 44 BC is read as -44
  // and passed on as -43.
  if (year < 1) ++year;
  const TBoxDate date = BoxDate();
  year = ADToEra(year, date.month, date.day, EpochText(cbIniDate_->currentIndex()));
  if (std::abs(year) > kLastYear) {
    (void)MessageBox(kRangeMessage, mtInformation, 0, windowTitle());
    return;
  }
  edYear_->setText(QString::number(year));
  // The day is fitted to the new year before the calculation: 29 February becomes 28 when the
  // chosen year is no leap year, where CalcJulGreg would refuse it.
  KeepDayInMonth();
  CalcAllFromJulGreg();
}

void TAstroCalculator::CalcOlympiade() {
  const TBoxDate date = BoxDate();
  const TOlympiad olympiad = OlympiadOf(date.yearAD, date.month, date.day);
  edOlympCycle_->setText(QString::number(olympiad.cycle));
  // Olympiad years run from 1 to 4, the box's rows from 0 to 3.
  cbOlympYear_->setCurrentIndex(olympiad.year - 1);
}

void TAstroCalculator::CalcFromOlympiade() {
  // A number that cannot be read is refused: taking a stand-in would throw
  // the reader's date away for one of another Olympiad.
  const std::optional<int32_t> cycle = Number(edOlympCycle_->text());
  if (!cycle || *cycle == 0) {
    (void)MessageBox(QStringLiteral("Wrong number of Olympic Cycle!"), mtInformation, 0, windowTitle());
    return;
  }
  const std::optional<int32_t> year = Number(cbOlympYear_->currentText());
  if (!year || *year < 1 || *year > 4) {
    (void)MessageBox(QStringLiteral("Wrong number of Olympic year!"), mtInformation, 0, windowTitle());
    return;
  }
  // Only the year is replaced; month and day stay those of the present date. Year 3 of cycle 2
  // gives (2 - 1) * 4 + 3 = 7, year 4 of cycle -1 gives -4 + 4 - 1 = -1, and year 1 of that cycle
  // gives -4. Cycle 0 does not exist and has been refused above.
  const TBoxDate date = BoxDate();
  // Olympiad years before the first count down from -1 (year 4 of cycle -1
  // is the year before year 1 of cycle 1).
  const int64_t olympiadYear =
      *cycle > 0 ? (int64_t{*cycle} - 1) * 4 + *year : int64_t{*cycle} * 4 + *year - 1;
  // Four years to an Olympiad: past the calendar's range long before the
  // year arithmetic would overflow.
  if (std::abs(olympiadYear) > 4 * int64_t{kLastYear}) {
    (void)MessageBox(kRangeMessage, mtInformation, 0, windowTitle());
    return;
  }
  // The year passes through two conversions: from the Olympiad count to AD, then from AD to the
  // era chosen for the first date, which is how the year box is read.
  const int32_t yearAD = EraToAD(static_cast<int32_t>(olympiadYear), date.month, date.day, kOlympiadEpoch);
  const int32_t result = ADToEra(yearAD, date.month, date.day, EpochText(cbIniDate_->currentIndex()));
  if (std::abs(result) > kLastYear) {
    (void)MessageBox(kRangeMessage, mtInformation, 0, windowTitle());
    return;
  }
  edYear_->setText(QString::number(result));
  KeepDayInMonth();
  CalcAllFromJulGreg();
}
