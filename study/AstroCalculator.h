#pragma once
// The historical calendar (Tools > Astro Calendar, "Calendar of historical
// events"): one moment related to its Julian day, to a date in an era and
// in the Julian or Gregorian calendar of a country, to the new and full
// moons and eclipses around it, to the year's cycles and Olympiad, and to a
// time zone. The arithmetic is study/AstroRtns.h and study/MoonRtns.h; the
// dialog keeps its state from one opening to the next in a settings line its
// opener holds (the main window keeps it with the desktop), written back on
// Exit only. GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/VBForms.h"
#include "study/AstroRtns.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TImage;
class TStaticText;

class TAstroCalculator : public TForm {
 public:
  enum TPage : int { tsAstroCalendar = 0, tsHistCalendar = 1, tsPreferences = 2 };

  // Splits "caption%hint" at the first "%" into the caption and the hint;
  // false (the text unchanged) without "%".
  static bool ExtractHint(QString& text, QString& hint);

  // `settings` is the settings line; it must outlive the dialog.
  explicit TAstroCalculator(QString& settings, QWidget* parent = nullptr);

  void FormKeyDown(int& key, int shiftState) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Exit: keeps the settings line and closes.
  void CmdExitClick();

  // The date boxes to the day number and everything after it.
  void CalcAllFromJulGreg();
  // The day number box to the date boxes, the moons and the cycles.
  void CalcFromJulianDay();
  void SpinYear(int step);
  void SpinMonth(int step);
  void SpinDay(int step);
  void SetTo12h00m();
  void CountryChange(int index);
  void Country2Change(int index);
  void IniDateChange(int index);
  void IniDate2Change(int index);
  void TimeModeClick(int mode);  // 0 Greenwich, 1 zone time, 2 local mean time
  void CityChange(int index);
  void BCClick(bool negative);
  void PickNewMoon(int row);
  void PickFullMoon(int row);
  // A cycle box changed by the reader: keeps its twin in step and lists the
  // suitable years.
  void CycleBoxChanged(QComboBox* box);
  void CalcCycleYears();
  void CalcFromCycles();
  void CalcFromOlympiade();

  QLineEdit* Year() const { return edYear_; }
  QComboBox* Month() const { return cbMonth_; }
  QLineEdit* Day() const { return edDay_; }
  QLineEdit* Hour() const { return edHour_; }
  QLineEdit* Minute() const { return edMinute_; }
  QComboBox* Country() const { return cbCountry_; }
  QComboBox* Era() const { return cbIniDate_; }
  QLineEdit* FirstGregorianDay() const { return ed1stGreg_; }
  QLineEdit* FirstDayOfEra() const { return edFirstDay_; }
  QLineEdit* Leap() const { return edLeap_; }
  TStaticText* TypeOfCalendar() const { return lblTypeOfCal_; }
  QLineEdit* JulianDayBox() const { return edJulianDay_; }
  QComboBox* DayOfWeek() const { return cbDayOfWeek_; }
  QTabWidget* Pages() const { return pages_; }
  QListWidget* NewMoons() const { return cbNewMoon_; }
  QListWidget* FullMoons() const { return cbFullMoon_; }
  TImage* SolarMarker(int row) const { return solarMarkers_[static_cast<size_t>(row)]; }
  TImage* LunarMarker(int row) const { return lunarMarkers_[static_cast<size_t>(row)]; }
  QLineEdit* SolarEclipseTime() const { return edSolarEclipseTime_; }
  QLineEdit* SolarEclipseMagnitude() const { return edMaxSolarEclipse_; }
  QLineEdit* SolarEclipseZone() const { return edSolarEclObservable_; }
  QPlainTextEdit* SolarEclipses() const { return reSolarEclipse_; }
  QLineEdit* LunarPartialStart() const { return edStartPartLun_; }
  QLineEdit* LunarTotalStart() const { return edStartTotalLun_; }
  QLineEdit* LunarMaximum() const { return edMaxLunarEclipse_; }
  QLineEdit* LunarTotalEnd() const { return edEndTotalLun_; }
  QLineEdit* LunarPartialEnd() const { return edEndPartLun_; }
  QLineEdit* LunarUmbra() const { return edLunarShadow_; }
  QLineEdit* LunarPenumbra() const { return edLunarSemiShadow_; }
  QPlainTextEdit* LunarEclipse() const { return reLunarEclipse_; }
  QComboBox* Country2() const { return cbCountry2_; }
  QComboBox* Era2() const { return cbIniDate2_; }
  QLineEdit* Year2() const { return edYear2_; }
  QLineEdit* Month2() const { return edMonth2_; }
  QLineEdit* Day2() const { return edDay2_; }
  QComboBox* Solar1() const { return cbCyclesSol1_; }
  QComboBox* Solar2() const { return cbCyclesSol2_; }
  QComboBox* Lunar1() const { return cbCyclesLun1_; }
  QComboBox* Lunar2() const { return cbCyclesLun2_; }
  QComboBox* Indiction() const { return cbCyclesIndicts_; }
  QCheckBox* UseSolar() const { return chSolar_; }
  QCheckBox* UseLunar() const { return chLunar_; }
  QCheckBox* UseIndiction() const { return chIndict_; }
  QListWidget* CycleList() const { return cbCycleList_; }
  QLineEdit* OlympiadCycle() const { return edOlympCycle_; }
  QComboBox* OlympiadYear() const { return cbOlympYear_; }
  QRadioButton* TimeMode(int mode) const { return rbTime_[static_cast<size_t>(mode)]; }
  QComboBox* Cities() const { return cbCities_; }
  QLineEdit* ZoneCorrection() const { return edZoneCorrection_; }
  QCheckBox* BCAsNegative() const { return chBC_; }
  QCheckBox* ShowHints() const { return chShowHints_; }
  int32_t ZoneSeconds() const { return zoneSeconds_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The marker pictures beside the moons: a small triangle, and the partial
  // and total eclipses of the sun and the moon.
  enum class TMarkerPicture { Triangle, SolarPartial, SolarTotal, LunarPartial, LunarTotal };
  static QPixmap MarkerPicture(TMarkerPicture picture);
  static constexpr int kMoonRowHeight = 18;

  void BuildControls();
  void ApplyTexts();
  // True when one of the form's captions leads to the control.
  bool HasLabelLeadingTo(const QWidget* control) const;
  void NameSpinButtons();
  void FillLists();
  void RetrieveIni();
  TAstroSettings CurrentSettings() const;
  // The date boxes to the day number; false (nothing changed) when the
  // date is outside the calendar's range.
  bool CalcJulGreg();
  void CalcFromJD();
  void CalcAstro(long double jd);
  void CalcDayOfWeek(long double jd);
  void CalcCycles();
  void CalcOlympiade();
  void ShowCycleAndOlympiad();
  // A day above 28 that the month of the boxes lacks in that year becomes
  // its last day (after the year or the month changed).
  void KeepDayInMonth();
  // The date of the main boxes: AD year (astronomical), month, day.
  struct TBoxDate {
    int32_t yearAD = 0;
    int32_t month = 1;
    int32_t day = 1;
  };
  TBoxDate BoxDate() const;
  long double DayNumber() const;
  QString SwitchDayText(long double switchDay) const;
  QString EpochText(int index) const;
  void ShowCountry(QComboBox* box, QLineEdit* firstDay, long double& switchDay, int index);
  void ShowEra(QComboBox* box, QLineEdit* firstDay, int index);
  void SetCalendarType(TStaticText* label, QLineEdit* leap, bool gregorian);
  void CityZone(int index);
  void SetTimeMode(int mode);
  QString Moment(long double jd, bool gregorian) const;
  int32_t CycleBoxNumber(QComboBox* box);

  QString& settings_;
  TYearStyle style_;
  long double switchDay_ = 0;
  long double switchDay2_ = 0;
  int32_t zoneSeconds_ = 0;
  bool fullMoonPicked_ = false;
  bool lunarBoxesWritten_ = false;
  std::vector<long double> newMoonData_;
  std::vector<long double> fullMoonData_;
  QStringList monthNames_;
  QStringList switchLines_, epochLines_, longitudes_, zoneNames_;
  QString gregCaption_, gregHint_, julianCaption_, julianHint_;
  QStringList lunarLabels_;  // partial begins, total begins, greatest, total ends, partial ends, magnitudes,
                             // umbra, penumbra

  QLineEdit* edYear_ = nullptr;
  QComboBox* cbMonth_ = nullptr;
  QLineEdit* edDay_ = nullptr;
  QLineEdit* edHour_ = nullptr;
  QLineEdit* edMinute_ = nullptr;
  std::array<QToolButton*, 6> spins_{};  // year, month, day: up and down
  QComboBox* cbCountry_ = nullptr;
  QLineEdit* ed1stGreg_ = nullptr;
  QLineEdit* edLeap_ = nullptr;
  QComboBox* cbIniDate_ = nullptr;
  QLineEdit* edFirstDay_ = nullptr;
  TStaticText* lblTypeOfCal_ = nullptr;
  QLineEdit* edJulianDay_ = nullptr;
  QComboBox* cbDayOfWeek_ = nullptr;
  QPushButton* btnCalcJulGreg_ = nullptr;
  QPushButton* btnSetTo12h00m_ = nullptr;
  QPushButton* btnCalcJD_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QTabWidget* pages_ = nullptr;

  QListWidget* cbNewMoon_ = nullptr;
  QListWidget* cbFullMoon_ = nullptr;
  std::array<TImage*, 13> solarMarkers_{};
  std::array<TImage*, 13> lunarMarkers_{};
  QLineEdit* edSolarEclipseTime_ = nullptr;
  QLineEdit* edMaxSolarEclipse_ = nullptr;
  QLineEdit* edSolarEclObservable_ = nullptr;
  QLineEdit* edSolarEclipseTime2_ = nullptr;
  QLineEdit* edMaxSolarEclipse2_ = nullptr;
  QLineEdit* edSolarEclObservable2_ = nullptr;
  QPlainTextEdit* reSolarEclipse_ = nullptr;
  QLineEdit* edStartPartLun_ = nullptr;
  QLineEdit* edStartTotalLun_ = nullptr;
  QLineEdit* edMaxLunarEclipse_ = nullptr;
  QLineEdit* edEndTotalLun_ = nullptr;
  QLineEdit* edEndPartLun_ = nullptr;
  QLineEdit* edLunarShadow_ = nullptr;
  QLineEdit* edLunarSemiShadow_ = nullptr;
  QPlainTextEdit* reLunarEclipse_ = nullptr;

  QComboBox* cbCountry2_ = nullptr;
  QLineEdit* ed1stGreg2_ = nullptr;
  QComboBox* cbIniDate2_ = nullptr;
  QLineEdit* edFirstDay2_ = nullptr;
  QLineEdit* edYear2_ = nullptr;
  QLineEdit* edMonth2_ = nullptr;
  QLineEdit* edDay2_ = nullptr;
  QLineEdit* edLeap2_ = nullptr;
  TStaticText* lblTypeOfCal2_ = nullptr;
  QComboBox* cbCyclesSol1_ = nullptr;
  QComboBox* cbCyclesSol2_ = nullptr;
  QComboBox* cbCyclesLun1_ = nullptr;
  QComboBox* cbCyclesLun2_ = nullptr;
  QComboBox* cbCyclesIndicts_ = nullptr;
  QCheckBox* chSolar_ = nullptr;
  QCheckBox* chLunar_ = nullptr;
  QCheckBox* chIndict_ = nullptr;
  QListWidget* cbCycleList_ = nullptr;
  QPushButton* btnCalcCycles_ = nullptr;
  QLineEdit* edOlympCycle_ = nullptr;
  QComboBox* cbOlympYear_ = nullptr;
  QPushButton* btnCalcOlympiade_ = nullptr;

  std::array<QRadioButton*, 3> rbTime_{};
  QComboBox* cbCities_ = nullptr;
  QLineEdit* edZoneCorrection_ = nullptr;
  QCheckBox* chBC_ = nullptr;
  QCheckBox* chShowHints_ = nullptr;

  // The labels in the order of the form's message.
  std::vector<TStaticText*> labels_;
};
