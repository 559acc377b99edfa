#include "study/CalendarRtns.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/DLLMisc.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "modules/DictLib.h"

THarvestHomeStart HarvestHomeStart;

namespace {
const QString kHarvestHomeStartKey = QStringLiteral("HarvestHomeStart");
}  // namespace

QString HarvestHomeStartText() {
  return QStringLiteral("%1/%2/%3")
      .arg(HarvestHomeStart.year, 4, 10, QLatin1Char('0'))
      .arg(HarvestHomeStart.month, 2, 10, QLatin1Char('0'))
      .arg(HarvestHomeStart.day, 2, 10, QLatin1Char('0'));
}

bool LoadHarvestHomeStart() {
  const QString stored = IniRegistryRead(kHarvestHomeStartKey).trimmed();
  if (stored.isEmpty()) {
    WriteRegistryFlag(kHarvestHomeStartKey, HarvestHomeStartText());
    return false;
  }
  const QStringList parts = stored.split(QLatin1Char('/'));
  bool year = false;
  bool month = false;
  bool day = false;
  if (parts.size() != 3) return false;
  const THarvestHomeStart start{parts[0].toInt(&year), parts[1].toInt(&month), parts[2].toInt(&day)};
  if (!year || !month || !day || !IsValidDate(start.year, start.month, start.day)) return false;
  HarvestHomeStart = start;
  return true;
}

namespace {

constexpr std::array<int32_t, 4> kYearStart = {0, 366, 731,
                                               1096};  // in a group of 1461 days, leap year first
constexpr std::array<int32_t, 12> kDaysBeforeLeap = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
constexpr std::array<int32_t, 12> kDaysBeforeCommon = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int32_t, 12> kNones = {5, 5, 7, 5, 7, 5, 7, 5, 5, 7, 5, 5};
constexpr std::array<int32_t, 12> kIdes = {13, 13, 15, 13, 15, 13, 15, 13, 13, 15, 13, 13};
// The Roman month lengths: the republican calendar before 46 BC, the
// reformed calendar as the pontiffs kept it with a leap year every third year
// up to 8 BC, and the Julian calendar from 7 BC.
constexpr std::array<int32_t, 12> kMonthsRepublic = {29, 28, 31, 29, 31, 29, 31, 29, 29, 31, 29, 29};
constexpr std::array<int32_t, 12> kMonthsPontiffs = {31, 29, 31, 30, 31, 30, 31, 30, 30, 31, 30, 31};
constexpr std::array<int32_t, 12> kMonthsJulian = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int32_t, 12> kPontiffsLeapYearsBC = {42, 39, 36, 33, 30, 27, 24, 21, 18, 15, 12, 9};
constexpr std::array<const char*, 19> kRomanNumerals = {"I",    "II",  "III",  "IV",    "V",   "VI",   "VII",
                                                        "VIII", "IX",  "X",    "XI",    "XII", "XIII", "XIV",
                                                        "XV",   "XVI", "XVII", "XVIII", "XIX"};

constexpr int32_t kDaysIn4Years = 1461;
constexpr int32_t kFirstJulianYearAD = 4714;  // JY of AD 1
constexpr int32_t kLastYear = 6100;
// The three cycles (19, 28 and 15 years) come round together after 7980
// years, the whole Julian period: every triple of cycle numbers has one year
// in it.
constexpr int32_t kJulianYearsOfCycles = 19 * 28 * 15;

int32_t FloorDiv(int32_t a, int32_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The day count of a date read in the Julian calendar (day 0 = 1 January
// 4713 BC); the civil year gives its JY.
int32_t JulianCalendarCount(int32_t julianYear, int32_t month, int32_t day) {
  const int32_t position = (julianYear - 1) % 4;
  const auto& before = position == 0 ? kDaysBeforeLeap : kDaysBeforeCommon;
  return kDaysIn4Years * ((julianYear - 1) / 4) + kYearStart[static_cast<size_t>(position)] +
         before[static_cast<size_t>(month - 1)] + day - 1;
}

// The date of a Julian-calendar day count of 0 or more.
TCalendarDate JulianCalendarDate(int32_t count) {
  const int32_t rest = count % kDaysIn4Years;
  int32_t position = 3;
  while (kYearStart[static_cast<size_t>(position)] > rest) --position;
  const int32_t dayOfYear = rest - kYearStart[static_cast<size_t>(position)];
  TCalendarDate date;
  date.julianYear = 4 * (count / kDaysIn4Years) + position + 1;
  date.year = date.julianYear >= kFirstJulianYearAD ? date.julianYear - 4713
                                                    : -(kFirstJulianYearAD - date.julianYear);
  const auto& before = position == 0 ? kDaysBeforeLeap : kDaysBeforeCommon;
  int32_t month = 12;
  while (before[static_cast<size_t>(month - 1)] > dayOfYear) --month;
  date.month = month;
  date.day = dayOfYear - before[static_cast<size_t>(month - 1)] + 1;
  return date;
}

// Days between the Julian and the Gregorian calendar for a date of year and
// month: it grows on 1 March of each century year not divisible by 400.
int32_t CenturyDifference(int32_t year, int32_t month) {
  const int32_t y = month < 3 ? year - 1 : year;
  return FloorDiv(y, 100) - FloorDiv(y, 400) - 2;
}

// The Gregorian year and month of a day number (Fliegel and Van Flandern).
void GregorianYearMonth(int32_t dayNumber, int32_t& year, int32_t& month) {
  int64_t l = static_cast<int64_t>(dayNumber) + 68569;
  const int64_t n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int64_t j = 80 * l / 2447;
  l = j / 11;
  month = static_cast<int32_t>(j + 2 - 12 * l);
  year = static_cast<int32_t>(100 * (n - 49) + i + l);
}

QString YearText(int32_t julianYear) {
  return julianYear >= kFirstJulianYearAD
             ? QString::number(julianYear - 4713) + QStringLiteral(" AD")
             : QString::number(kFirstJulianYearAD - julianYear) + QStringLiteral(" BC");
}

// The next year of a cycle of `length` years from `first` (JY) that is not
// before JY.
int32_t NextCycleYear(int32_t julianYear, int32_t first, int32_t length) {
  if (julianYear < first) return first;
  const int32_t rest = (julianYear - first) % length;
  return rest == 0 ? julianYear : julianYear + length - rest;
}

// A sabbatical or jubilee year: autumn years ("a") up to AD 70, none after.
QString CycleYearText(int32_t year) {
  if (year < kFirstJulianYearAD) return QString::number(kFirstJulianYearAD - year) + QStringLiteral("a BC");
  if (year - 4713 <= 70) return QString::number(year - 4713) + QStringLiteral("a AD");
  return {};
}

int32_t MonthLength(int32_t julianYear, int32_t month) {
  const size_t m = static_cast<size_t>(month - 1);
  if (julianYear < 4668) return kMonthsRepublic[m];
  if (julianYear <= 4706) {
    int32_t length = kMonthsPontiffs[m];
    if (month == 2) {
      for (int32_t bc : kPontiffsLeapYearsBC)
        if (kFirstJulianYearAD - julianYear == bc) ++length;
    }
    return length;
  }
  int32_t length = kMonthsJulian[m];
  const int32_t year = julianYear - 4713;
  if (month == 2 && year >= 5 && julianYear % 4 == 1) {
    // From 1752 on the Gregorian calendar drops the century years not
    // divisible by 400.
    if (!(year > 1752 && year % 100 == 0 && year % 400 != 0)) ++length;
  }
  return length;
}

// The Easter lines after the Paschal full moon's day number: the first
// Sunday after it, and the feasts that hang on it.
QStringList EasterLines(int32_t easter, const TCalendarTexts& texts) {
  static constexpr std::array<int32_t, 5> kOffsets = {-46, 0, 39, 49, 56};
  QStringList lines;
  for (size_t i = 0; i < kOffsets.size(); ++i) {
    const TCalendarDate date = ConvertJulianDayToDate(easter + kOffsets[i]);
    lines.append(texts.easterLabels.value(static_cast<qsizetype>(i)) + QLatin1Char(' ') +
                 texts.months.value(date.month - 1) + QLatin1Char(' ') + QString::number(date.day));
  }
  return lines;
}

int32_t SundayAfter(int32_t dayNumber) {
  int32_t day = dayNumber + 1;
  while (day % 7 != 6) ++day;
  return day;
}

// The year lines of the list and the year box (JY written as AD or BC).
void CalculateYear(TCalendarFields& fields, int32_t julianYear, int32_t month, int32_t day,
                   const TCalendarTexts& texts) {
  const auto line = [&](int index, const QString& value) {
    fields.timePeriods.append(texts.yearLabels.value(index) + QStringLiteral(" - ") + value);
  };
  fields.timePeriods.clear();
  line(0, QString::number(julianYear) + QStringLiteral(" JP"));
  fields.year = YearText(julianYear);
  // Like the Olympiads and the years of Rome, the era of the world is
  // counted from its first year on: before it there is no year 0 or -5 AM.
  const int32_t world = julianYear - (month >= 10 ? 709 : 710);
  if (world > 0) line(1, QString::number(world) + QStringLiteral(" AM"));
  const int32_t olympiad = julianYear - 3937 - (month < 7 ? 1 : 0);
  if (olympiad > 0)
    line(2, QString::number((olympiad - 1) / 4 + 1) + QLatin1Char('.') +
                QString::number((olympiad - 1) % 4 + 1));
  const bool beforeParilia = month < 4 || (month == 4 && day <= 21);
  const int32_t rome = julianYear - 3960 - (beforeParilia ? 1 : 0);
  if (rome > 0) line(3, QString::number(rome));
  const int32_t jubilee = NextCycleYear(julianYear, 3318, 49);
  int32_t sabbatical = NextCycleYear(julianYear, 3269, 7);
  if (sabbatical == jubilee) sabbatical += 7;
  if (const QString text = CycleYearText(sabbatical); !text.isEmpty()) line(4, text);
  if (const QString text = CycleYearText(jubilee); !text.isEmpty()) line(5, text);
  fields.timePeriods.append(ConvertToRomanTime(julianYear, month, day, texts));
  if (julianYear > kFirstJulianYearAD + 1751)
    fields.timePeriods.append(EasterLines(GregorianEaster(julianYear - 4713), texts));
}

void ShowCycles(TCalendarFields& fields, int32_t julianYear) {
  const TCycleNumbers cycles = CalculateCycles(julianYear);
  fields.lunar = QString::number(cycles.lunar);
  fields.solar = QString::number(cycles.solar);
  fields.indiction = QString::number(cycles.indiction);
}

void ShowDayOfWeek(TCalendarFields& fields, int32_t dayNumber, const TCalendarTexts& texts) {
  fields.dayOfWeek = texts.weekdays.value(dayNumber % 7);
}

int32_t ReadMonth(QString& box, const TCalendarTexts& texts) {
  const QString typed = box.trimmed().toLower();
  int32_t month = ConvertNumber(box, 0, 12, 0);
  if (month == 0) {
    month = 1;
    for (int32_t m = 1; m <= 12; ++m) {
      if (texts.months.value(m - 1).left(typed.size()).toLower() == typed) {
        month = m;
        break;
      }
    }
  }
  box = texts.months.value(month - 1);
  return month;
}

// A number of the text, or `fallback` when the text is not one.
int32_t NumberOr(const QString& text, int32_t fallback) {
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? value : fallback;
}

// True when the box's first word is a whole number: a box the reader typed
// words into is refused rather than read as a default.
bool HoldsNumber(const QString& box) {
  bool ok = false;
  (void)Token(box, 1).toInt(&ok);
  return ok;
}

// A month box the reader typed a number or the start of a month's name into.
bool HoldsMonth(const QString& box, const TCalendarTexts& texts) {
  if (HoldsNumber(box)) return true;
  const QString typed = box.trimmed().toLower();
  for (const QString& name : texts.months)
    if (name.left(typed.size()).toLower() == typed) return true;
  return false;
}

}  // namespace

int32_t CalculateJulianYear(int32_t year) {
  if (year == 0) year = -1;
  return year > 0 ? year + 4713 : year + kFirstJulianYearAD;
}

int32_t ConvertDateToJulianDay(int32_t year, int32_t month, int32_t day) {
  const int32_t julianYear = CalculateJulianYear(year);
  if (julianYear < 1) return 0;
  return AdjustJulianCalendarDay(JulianCalendarCount(julianYear, month, day));
}

TCalendarDate ConvertJulianDayToDate(int32_t dayNumber) {
  return JulianCalendarDate(dayNumber + AdjustJulianDay(dayNumber));
}

int32_t AdjustJulianCalendarDay(int32_t julianCount) {
  if (julianCount < kGregorianReformDay) return julianCount;
  const TCalendarDate fields = JulianCalendarDate(julianCount);
  return julianCount - CenturyDifference(fields.year, fields.month);
}

int32_t AdjustJulianDay(int32_t dayNumber) {
  if (dayNumber < kGregorianReformDay) return 0;
  int32_t year = 0;
  int32_t month = 0;
  GregorianYearMonth(dayNumber, year, month);
  return CenturyDifference(year, month);
}

bool IsValidDate(int32_t year, int32_t month, int32_t day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  const int32_t dayNumber = ConvertDateToJulianDay(year, month, day);
  if (dayNumber == 0 && CalculateJulianYear(year) < 1) return false;
  const TCalendarDate date = ConvertJulianDayToDate(dayNumber);
  return date.year == (year == 0 ? -1 : year) && date.month == month && date.day == day;
}

QString CalculateDaysToHarvestHome(int32_t dayNumber, int32_t startYear, int32_t startMonth,
                                   int32_t startDay) {
  const int32_t start = ConvertDateToJulianDay(startYear, startMonth, startDay);
  const int32_t end = ConvertDateToJulianDay(startYear + 70, startMonth, startDay);
  const int32_t left = end - dayNumber + 1;
  const int32_t total = end - start + 1;
  const int32_t elapsed = dayNumber - start + 1;
  const int32_t perMille = ((total / 2000) + elapsed) * 1000 / total;
  const QString percent = (perMille < 0 ? QStringLiteral("-") : QString()) +
                          QString::number(std::abs(perMille) / 10) + QLatin1Char('.') +
                          QString::number(std::abs(perMille) % 10);
  QString text = QString::number(left) + QLatin1Char('/') + QString::number(elapsed) + QLatin1Char('/') +
                 percent + QLatin1Char('%');
  text.replace(QLatin1Char('-'), QLatin1Char('+'));
  return text;
}

bool IsYearTheCalculatorTakes(const QString& number, const QString& era) {
  // Olympiads are written cycle.year and read on their own terms.
  if (era.compare(QLatin1String("op"), Qt::CaseInsensitive) == 0) return true;
  QString digits = number;
  if (!digits.isEmpty() && QStringLiteral("abcdABCD").contains(digits.back())) digits.chop(1);
  bool ok = false;
  const int32_t year = digits.toInt(&ok);
  return ok && year >= 1 && year <= kLastYear;
}

int32_t ConvertNumber(QString& box, int32_t minimum, int32_t maximum, int32_t defaultValue) {
  const QString second = Token(box, 2);
  int32_t value = NumberOr(Token(box, 1), defaultValue);
  value = std::clamp(value, minimum, maximum);
  box = QString::number(value);
  if (!second.isEmpty()) box += QLatin1Char(' ') + second;
  return value;
}

int32_t GregorianEaster(int32_t year) {
  // The Paschal full moon by the Gregorian epact (Lilius and Clavius), with
  // the century corrections of the sun and the moon; the 19 dates of the
  // 1900-2199 table are one case of it.
  const int32_t golden = year % 19 + 1;
  const int32_t century = year / 100 + 1;
  const int32_t solar = 3 * century / 4 - 12;
  const int32_t lunar = (8 * century + 5) / 25 - 5;
  int32_t epact = (11 * golden + 20 + lunar - solar) % 30;
  if (epact < 0) epact += 30;
  if ((epact == 25 && golden > 11) || epact == 24) ++epact;
  int32_t fullMoonOfMarch = 44 - epact;
  if (fullMoonOfMarch < 21) fullMoonOfMarch += 30;
  const int32_t march1 = JulianCalendarCount(CalculateJulianYear(year), 3, 1) - CenturyDifference(year, 3);
  return SundayAfter(march1 + fullMoonOfMarch - 1);
}

int32_t JulianEaster(int32_t year) {
  // The Paschal full moon of the 19-year cycle of the Julian calendar: 21
  // March plus the age of the moon.
  const int32_t fullMoonOfMarch = 21 + (19 * (year % 19) + 15) % 30;
  const int32_t march1 = JulianCalendarCount(CalculateJulianYear(year), 3, 1);
  return SundayAfter(march1 + fullMoonOfMarch - 1);
}

TCalendarTexts CalendarTexts() {
  TCalendarTexts texts;
  (void)GetMessage(kControlDaysOfWeek);
  const QString sunday = GetMessage(0);
  for (int i = 0; i < 6; ++i) texts.weekdays.append(GetMessage(0));
  texts.weekdays.append(sunday);
  (void)GetMessage(kControlMonthsOfYear);
  for (int i = 0; i < 12; ++i) texts.months.append(GetMessage(0));
  (void)GetMessage(kFormCalendar);
  for (int line = 2; line <= 32; ++line) {
    const QString text = GetMessage(0);
    if (line >= 15 && line <= 20) texts.yearLabels.append(text);
    if (line == 25) texts.kalends = text;
    if (line == 26) texts.ides = text;
    if (line == 27) texts.nones = text;
    if (line >= 28) texts.easterLabels.append(text);
  }
  return texts;
}

TCycleNumbers CalculateCycles(int32_t julianYear) {
  const auto cycle = [julianYear](int32_t length) {
    const int32_t rest = julianYear % length;
    return rest == 0 ? length : rest;
  };
  return {cycle(19), cycle(28), cycle(15)};
}

int32_t JulianYearOfCycles(const TCycleNumbers& cycles) {
  for (int32_t julianYear = 1; julianYear <= kJulianYearsOfCycles; ++julianYear) {
    const TCycleNumbers c = CalculateCycles(julianYear);
    if (c.lunar == cycles.lunar && c.solar == cycles.solar && c.indiction == cycles.indiction)
      return julianYear;
  }
  return kJulianYearsOfCycles + 1;
}

QString ConvertToRomanTime(int32_t julianYear, int32_t month, int32_t day, const TCalendarTexts& texts) {
  const QString name = texts.months.value(month - 1);
  const size_t m = static_cast<size_t>(month - 1);
  const auto numeral = [](int32_t n) {
    return QString::fromLatin1(kRomanNumerals[static_cast<size_t>(n - 1)]);
  };
  if (day == 1) return texts.kalends + QLatin1Char(' ') + name;
  if (day < kNones[m]) return numeral(kNones[m] - day + 1) + QStringLiteral(" Nones ") + name;
  if (day == kNones[m]) return texts.nones + QLatin1Char(' ') + name;
  if (day < kIdes[m]) return numeral(kIdes[m] - day + 1) + QStringLiteral(" Ides ") + name;
  if (day == kIdes[m]) return texts.ides + QLatin1Char(' ') + name;
  const int32_t before = MonthLength(julianYear, month) + 2 - day;
  if (before < 2 || before > 19) return {};
  return numeral(before) + QLatin1Char(' ') + texts.kalends + QLatin1Char(' ') +
         texts.months.value(month % 12);
}

bool CalculateFromCalendar(TCalendarFields& fields, const TCalendarTexts& texts) {
  QString era = Token(fields.year, 2).toLower();
  QString number = Token(fields.year, 1).toLower();
  if (!IsYearTheCalculatorTakes(number, era)) return false;
  int32_t addOne = 1;  // the era's year begins before the date's month and day
  static const QString kQuarters = QStringLiteral("abcd");
  if (!number.isEmpty() && kQuarters.contains(number.back())) {
    // A quarter of the year: a begins in October (the civil year of the era
    // of the world), b in January, c in April, d in July.
    static constexpr std::array<int32_t, 4> kQuarterMonth = {10, 1, 4, 7};
    const qsizetype quarter = kQuarters.indexOf(number.back());
    fields.day = QStringLiteral("1");
    fields.time = QStringLiteral("PM");
    fields.month = texts.months.value(kQuarterMonth[static_cast<size_t>(quarter)] - 1);
    number.chop(1);
    fields.year = number + QLatin1Char(' ') + Token(fields.year, 2);
  }
  if (!HoldsNumber(fields.day) || !HoldsMonth(fields.month, texts)) return false;
  // An Olympiad is read from its cycle.year below; the box keeps it as
  // typed (read as a plain number it would become "1").
  const bool olympiad = era == QLatin1String("op");
  int32_t year = olympiad ? 1 : ConvertNumber(fields.year, 1, kLastYear, 1);
  const int32_t month = ReadMonth(fields.month, texts);
  const int32_t day = ConvertNumber(fields.day, 1, 31, 1);

  if (era == QLatin1String("am")) {
    // The year of the era of the world begins in October.
    addOne = month >= 10 ? 0 : 1;
  } else if (era == QLatin1String("auc")) {
    // Rome's years begin with the Parilia, 21 April, as the year line counts
    // them: AUC 1 is the year from 21 April 753 BC.
    addOne = (month < 4 || (month == 4 && day <= 21)) ? 1 : 0;
    year += 3251;
    era = QStringLiteral("am");
  }
  if (era == QLatin1String("op")) {
    addOne = month < 7 ? 1 : 0;
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const int64_t olympiadYear = point >= 0 ? (int64_t{NumberOr(number.left(point), 1)} - 1) * 4 +
                                                  NumberOr(number.mid(point + 1, 1), 1)
                                            : int64_t{NumberOr(number.mid(1), 1)};
    // An Olympiad outside the Julian period up to AD 6100 is a date the
    // calculator does not have.
    const int64_t julianYear = olympiadYear + 3937 + addOne;
    if (julianYear < 1 || julianYear > CalculateJulianYear(kLastYear)) return false;
    year = static_cast<int32_t>(olympiadYear) + 3228;
    era = QStringLiteral("am");
  }
  if (era == QLatin1String("am")) {
    year = year + addOne + 709 - 4714;
    if (year >= 0) ++year;
  } else if (era == QLatin1String("bc")) {
    year = -year;
  }

  const int32_t dayNumber = ConvertDateToJulianDay(year, month, day);
  if (!IsValidDate(year, month, day)) return false;
  // The morning belongs to the day number before, which began at the
  // noon before; the year stays the date's own, or the morning of 1 January
  // would show (and the next calculation read) the year before.
  const int32_t julianYear = ConvertJulianDayToDate(dayNumber).julianYear;
  if (fields.time.trimmed().toLower() == QLatin1String("am")) {
    fields.time = QStringLiteral("AM");
    fields.julianDay = QString::number(dayNumber - 1);
  } else {
    fields.time = QStringLiteral("PM");
    fields.julianDay = QString::number(dayNumber);
  }
  CalculateYear(fields, julianYear, month, day, texts);
  ShowCycles(fields, julianYear);
  ShowDayOfWeek(fields, dayNumber, texts);
  return true;
}

bool CalculateFromJulianDay(TCalendarFields& fields, const TCalendarTexts& texts) {
  if (!HoldsNumber(fields.julianDay)) return false;
  fields.day.clear();
  fields.year.clear();
  fields.month.clear();
  fields.dayOfWeek.clear();
  const int32_t dayNumber = ConvertNumber(fields.julianDay, 0, kLastCalendarDay, kFirstDayAD);
  const TCalendarDate date = ConvertJulianDayToDate(dayNumber);
  CalculateYear(fields, date.julianYear, date.month, date.day, texts);
  ShowCycles(fields, date.julianYear);
  ShowDayOfWeek(fields, dayNumber, texts);
  fields.month = texts.months.value(date.month - 1);
  fields.day = QString::number(date.day);
  fields.time = QStringLiteral("PM");
  return true;
}

bool CalculateFromCycles(TCalendarFields& fields, const TCalendarTexts& texts) {
  if (!HoldsNumber(fields.lunar) || !HoldsNumber(fields.solar) || !HoldsNumber(fields.indiction))
    return false;
  TCycleNumbers cycles;
  cycles.lunar = ConvertNumber(fields.lunar, 1, 19, 1);
  cycles.solar = ConvertNumber(fields.solar, 1, 28, 1);
  cycles.indiction = ConvertNumber(fields.indiction, 1, 15, 1);
  fields.year = YearText(JulianYearOfCycles(cycles));
  fields.month = texts.months.value(0);
  fields.day = QStringLiteral("1");
  fields.time = QStringLiteral("PM");
  return CalculateFromCalendar(fields, texts);
}
