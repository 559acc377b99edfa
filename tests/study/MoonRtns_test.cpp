// New and full moons and eclipses of the historical calendar, against the
// full lunar-phase algorithm of Meeus, Astronomical Algorithms (2nd edition,
// chapter 49, with the planetary terms), written out here, and against
// well-known eclipses.
#include "study/MoonRtns.h"

#include <gtest/gtest.h>

#include <QDate>
#include <cmath>

namespace {

constexpr long double kSwitch1582 = 2299161;
constexpr long double kMinute = 1.0L / 1440.0L;

double Rad(double degrees) {
  return degrees * M_PI / 180.0;
}

// The JDE (Dynamical Time) of new moon (half = false) or full moon of
// lunation k counted from the new moon of 6 January 2000.
double MeeusPhase(double k, bool full) {
  const double t = k / 1236.85, t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double jde =
      2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = Rad(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
  const double mp = Rad(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
  const double f = Rad(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
  const double om = Rad(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);
  double c = full ? -0.40614 * sin(mp) + 0.17302 * e * sin(m) + 0.01614 * sin(2 * mp) + 0.01043 * sin(2 * f) +
                        0.00734 * e * sin(mp - m) - 0.00515 * e * sin(mp + m) + 0.00209 * e * e * sin(2 * m)
                  : -0.40720 * sin(mp) + 0.17241 * e * sin(m) + 0.01608 * sin(2 * mp) + 0.01039 * sin(2 * f) +
                        0.00739 * e * sin(mp - m) - 0.00514 * e * sin(mp + m) + 0.00208 * e * e * sin(2 * m);
  c += -0.00111 * sin(mp - 2 * f) - 0.00057 * sin(mp + 2 * f) + 0.00056 * e * sin(2 * mp + m) -
       0.00042 * sin(3 * mp) + 0.00042 * e * sin(m + 2 * f) + 0.00038 * e * sin(m - 2 * f) -
       0.00024 * e * sin(2 * mp - m) - 0.00017 * sin(om) - 0.00007 * sin(mp + 2 * m) +
       0.00004 * sin(2 * mp - 2 * f) + 0.00004 * sin(3 * m) + 0.00003 * sin(mp + m - 2 * f) +
       0.00003 * sin(2 * mp + 2 * f) - 0.00003 * sin(mp + m + 2 * f) + 0.00003 * sin(mp - m + 2 * f) -
       0.00002 * sin(mp - m - 2 * f) - 0.00002 * sin(3 * mp + m) + 0.00002 * sin(4 * mp);
  const double a[14] = {299.77 + 0.107408 * k - 0.009173 * t2,
                        251.88 + 0.016321 * k,
                        251.83 + 26.651886 * k,
                        349.42 + 36.412478 * k,
                        84.66 + 18.206239 * k,
                        141.74 + 53.303771 * k,
                        207.14 + 2.453732 * k,
                        154.84 + 7.306860 * k,
                        34.52 + 27.261239 * k,
                        207.19 + 0.121824 * k,
                        291.34 + 1.844379 * k,
                        161.72 + 24.198154 * k,
                        239.56 + 25.513099 * k,
                        331.55 + 3.592518 * k};
  const double w[14] = {0.000325, 0.000165, 0.000164, 0.000126, 0.000110, 0.000062, 0.000060,
                        0.000056, 0.000047, 0.000042, 0.000040, 0.000037, 0.000035, 0.000023};
  for (int i = 0; i < 14; ++i) c += w[i] * sin(Rad(a[i]));
  return jde + c;
}

// Delta T of the years around 2000 (Espenak and Meeus), in days.
double DeltaT(double jd) {
  const double y = 2000 + (jd - 2451545.0) / 365.25 - 2000;
  return (62.92 + 0.32217 * y + 0.005589 * y * y) / 86400.0;
}

TEST(MoonRtns, TheReferenceIsWrittenRight) {
  // Meeus's example 49.a: the new moon of February 1977, JDE 2443192.65118.
  EXPECT_NEAR(MeeusPhase(-283, false), 2443192.65118, 0.00001);
}

TEST(MoonRtns, MoonsOf2000To2030AgreeWithTheFullAlgorithm) {
  const long double from = QDate(2000, 1, 1).toJulianDay();
  const long double to = QDate(2031, 1, 1).toJulianDay();
  long double worst = 0;
  int compared = 0;
  for (long double jd = from; jd < to; jd += 365) {
    bool picked = false;
    const TMoonRun run = CalcMoons(jd, kSwitch1582, 0, picked);
    for (int i = 0; i < 13; ++i) {
      for (const bool full : {false, true}) {
        const TMoonPhase& phase =
            full ? run.fullMoons[static_cast<size_t>(i)] : run.newMoons[static_cast<size_t>(i)];
        EXPECT_TRUE(phase.gregorian);
        // The lunation of the phase in the reference's count.
        const double k = std::round((static_cast<double>(phase.time) - 2451550.09766) / 29.530588861 -
                                    (full ? 0.5 : 0.0)) +
                         (full ? 0.5 : 0.0);
        const double reference = MeeusPhase(k, full);
        const long double difference = std::fabs(phase.time - (reference - DeltaT(reference)));
        worst = std::max(worst, difference);
        ++compared;
        EXPECT_LT(difference, 5 * kMinute) << (full ? "full" : "new") << " moon at JD " << reference;
      }
    }
  }
  EXPECT_EQ(compared, 32 * 26);
  std::cout << "largest difference from the full algorithm: " << static_cast<double>(worst / kMinute)
            << " minutes\n";
}

TEST(MoonRtns, TheRunStartsAtTheNearestNewMoon) {
  bool picked = false;
  const long double jd = QDate(2000, 1, 1).toJulianDay();
  const TMoonRun run = CalcMoons(jd, kSwitch1582, 0, picked);
  // New moon 6 January 2000 18:14 UT, full moon 21 January 2000 4:40 UT.
  EXPECT_NEAR(static_cast<double>(run.newMoons[0].time), QDate(2000, 1, 6).toJulianDay() - 0.5 + 18.23 / 24,
              0.005);
  EXPECT_NEAR(static_cast<double>(run.fullMoons[0].time), QDate(2000, 1, 21).toJulianDay() - 0.5 + 4.68 / 24,
              0.005);
  for (int i = 1; i < 13; ++i) {
    EXPECT_GT(run.newMoons[static_cast<size_t>(i)].time, run.fullMoons[static_cast<size_t>(i - 1)].time);
    EXPECT_GT(run.fullMoons[static_cast<size_t>(i)].time, run.newMoons[static_cast<size_t>(i)].time);
  }
  // From a day just before the sixth new moon the run starts there.
  const TMoonRun later = CalcMoons(run.newMoons[5].time - 3, kSwitch1582, 0, picked);
  EXPECT_NEAR(static_cast<double>(later.newMoons[0].time), static_cast<double>(run.newMoons[5].time),
              kMinute);
}

TEST(MoonRtns, APickedFullMoonComesFirst) {
  // In 2000, and before 1900, where the lunations are counted back from
  // the new moon of January 1900 in negative numbers.
  for (const long double start : {2451545.0L, 1733204.0L, 2299161.0L, 2414990.0L}) {
    bool picked = false;
    const TMoonRun run = CalcMoons(start, kSwitch1582, 0, picked);
    for (int row = 0; row < 13; ++row) {
      bool pick = true;
      const long double fullMoon = run.fullMoons[static_cast<size_t>(row)].time;
      const TMoonRun next = CalcMoons(fullMoon, kSwitch1582, 0, pick);
      EXPECT_NEAR(static_cast<double>(next.fullMoons[0].time), static_cast<double>(fullMoon), kMinute)
          << static_cast<double>(start) << " row " << row;
      EXPECT_FALSE(pick);
    }
  }
}

TEST(MoonRtns, EclipsesOf2000) {
  bool picked = false;
  const TMoonRun run = CalcMoons(QDate(2000, 1, 1).toJulianDay(), kSwitch1582, 0, picked);
  // Four partial solar eclipses: 5 February and 1 July seen near the south
  // pole, 31 July and 25 December near the north pole.
  ASSERT_EQ(run.solarEclipses.size(), 4U);
  const int rows[4] = {1, 6, 7, 12};
  const int zones[4] = {5, 5, 1, 1};
  const double magnitudes[4] = {0.58, 0.48, 0.60, 0.72};
  for (size_t i = 0; i < 4; ++i) {
    const TSolarEclipse& e = run.solarEclipses[i];
    EXPECT_EQ(e.row, rows[i]);
    EXPECT_EQ(e.zone, zones[i]) << i;
    EXPECT_FALSE(e.central);
    EXPECT_NEAR(static_cast<double>(e.magnitude), magnitudes[i], 0.1) << i;
    EXPECT_EQ(run.newMoons[static_cast<size_t>(rows[i])].mark, TEclipseMark::SolarPartial);
  }
  // Total lunar eclipses on 21 January (greatest 4:44 UT, umbral magnitude
  // 1.33), 16 July (13:56 UT, 1.77) and 9 January 2001; the first is
  // described.
  EXPECT_EQ(run.fullMoons[0].mark, TEclipseMark::LunarTotal);
  EXPECT_EQ(run.fullMoons[6].mark, TEclipseMark::LunarTotal);
  EXPECT_EQ(run.fullMoons[12].mark, TEclipseMark::LunarTotal);
  int marked = 0;
  for (const TMoonPhase& p : run.fullMoons) marked += p.mark != TEclipseMark::None ? 1 : 0;
  EXPECT_EQ(marked, 3);
  ASSERT_TRUE(run.lunarEclipse.has_value());
  const TLunarEclipse& lunar = *run.lunarEclipse;
  EXPECT_EQ(lunar.row, 0);
  EXPECT_NEAR(static_cast<double>(lunar.maximum), QDate(2000, 1, 21).toJulianDay() - 0.5 + 4.73 / 24,
              5 * kMinute);
  EXPECT_NEAR(static_cast<double>(lunar.umbralMagnitude), 1.33, 0.05);
  ASSERT_TRUE(lunar.partialStart && lunar.partialEnd && lunar.totalStart && lunar.totalEnd);
  // Partial phase 3:01 to 6:26 UT, totality 4:05 to 5:22 UT.
  EXPECT_NEAR(static_cast<double>(*lunar.partialEnd - *lunar.partialStart) * 24 * 60, 204, 10);
  EXPECT_NEAR(static_cast<double>(*lunar.totalEnd - *lunar.totalStart) * 24 * 60, 77, 10);
}

TEST(MoonRtns, CentralSolarAndPenumbralLunarEclipses) {
  bool picked = false;
  // 2017: the penumbral lunar eclipse of 11 February, the annular solar
  // eclipse of 26 February, the partial lunar eclipse of 7 August and the
  // total solar eclipse of 21 August over North America.
  const TMoonRun run = CalcMoons(QDate(2017, 1, 28).toJulianDay(), kSwitch1582, 0, picked);
  EXPECT_EQ(run.fullMoons[0].mark, TEclipseMark::LunarPenumbral);
  ASSERT_TRUE(run.lunarEclipse.has_value());
  EXPECT_FALSE(run.lunarEclipse->partialStart.has_value());
  EXPECT_FALSE(run.lunarEclipse->totalStart.has_value());
  EXPECT_LE(run.lunarEclipse->umbralMagnitude, 0);
  EXPECT_GT(run.lunarEclipse->penumbralMagnitude, 0.9);
  EXPECT_EQ(run.newMoons[1].mark, TEclipseMark::SolarCentral);
  EXPECT_EQ(run.fullMoons[6].mark, TEclipseMark::LunarPartial);
  ASSERT_EQ(run.solarEclipses.size(), 2U);
  const TSolarEclipse& america = run.solarEclipses[1];
  EXPECT_EQ(america.row, 7);
  EXPECT_TRUE(america.central);
  EXPECT_EQ(america.magnitude, 1.0L);
  EXPECT_EQ(america.zone, 2);
  // Greatest eclipse 18:25 UT.
  EXPECT_NEAR(static_cast<double>(america.time), QDate(2017, 8, 21).toJulianDay() - 0.5 + 18.42 / 24,
              5 * kMinute);
}

TEST(MoonRtns, TheFirstLunarEclipseOfTheRunIsDescribed) {
  // From 18 December 2026 the full moon of 22 January 2027 is near a node
  // but misses the shadow; the penumbral eclipse of 20 February (greatest
  // 23:13 UT, penumbral magnitude 0.93) is the one the boxes describe.
  bool picked = false;
  const TMoonRun run = CalcMoons(QDate(2026, 12, 18).toJulianDay(), kSwitch1582, 0, picked);
  EXPECT_EQ(run.fullMoons[2].mark, TEclipseMark::LunarPenumbral);
  ASSERT_TRUE(run.lunarEclipse.has_value());
  EXPECT_EQ(run.lunarEclipse->row, 2);
  EXPECT_NEAR(static_cast<double>(run.lunarEclipse->maximum),
              QDate(2027, 2, 20).toJulianDay() - 0.5 + 23.22 / 24, 10 * kMinute);
  EXPECT_NEAR(static_cast<double>(run.lunarEclipse->penumbralMagnitude), 0.93, 0.05);
  EXPECT_FALSE(run.lunarEclipse->partialStart.has_value());
}

TEST(MoonRtns, EclipsesFarFromNow) {
  // Day numbers (noon) of eclipses that dated events: the sun of 28 May
  // 585 BC that ended the battle of the Halys, the moon of 13 March 4 BC
  // before Herod's death, and the moon risen over Jerusalem on 3 April
  // AD 33 (Julian dates); and the long total eclipse of the sun of 16 July
  // 2186.
  const struct {
    long double noon;
    bool solar;
    TEclipseMark mark;
  } cases[] = {
      {1507900, true, TEclipseMark::SolarCentral},
      {1720034, false, TEclipseMark::LunarPartial},
      {1733204, false, TEclipseMark::LunarPartial},
      {2519677, true, TEclipseMark::SolarCentral},
  };
  for (const auto& c : cases) {
    bool picked = false;
    const TMoonRun run = CalcMoons(c.noon - (c.solar ? 0 : 14), kSwitch1582, 0, picked);
    const TMoonPhase& phase = c.solar ? run.newMoons[0] : run.fullMoons[0];
    EXPECT_NEAR(static_cast<double>(phase.time), static_cast<double>(c.noon), 1.0)
        << static_cast<double>(c.noon);
    EXPECT_EQ(phase.gregorian, c.noon >= kSwitch1582);
    EXPECT_EQ(phase.mark, c.mark) << static_cast<double>(c.noon);
  }
}

TEST(MoonRtns, ARunWithoutEclipsesMarksNothing) {
  bool picked = false;
  // Every 13 lunations cross two eclipse seasons; the moons of March to May
  // 2000 lie between them.
  const TMoonRun run = CalcMoons(QDate(2000, 3, 6).toJulianDay(), kSwitch1582, 0, picked);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run.newMoons[static_cast<size_t>(i)].mark, TEclipseMark::None) << i;
    EXPECT_EQ(run.fullMoons[static_cast<size_t>(i)].mark, TEclipseMark::None) << i;
  }
}

TEST(MoonRtns, TheSwitchDayChoosesTheCalendarOfEachTime) {
  bool picked = false;
  const TMoonRun run = CalcMoons(kSwitch1582 - 30, kSwitch1582, 0, picked);
  EXPECT_FALSE(run.newMoons[0].gregorian);
  EXPECT_TRUE(run.newMoons[12].gregorian);

  // A moon is Gregorian when the switch day is the day it is shown on, in
  // its small hours too, and Julian when the switch is a day later.
  for (const int32_t zone : {0, 8451, -17761}) {
    for (const TMoonPhase& moon : run.newMoons) {
      const long double shownDay = std::floor(moon.time + 0.5L + static_cast<long double>(zone) / 86400.0L);
      bool pick = false;
      const TMoonRun onSwitchDay = CalcMoons(kSwitch1582 - 30, shownDay, zone, pick);
      const TMoonRun dayBefore = CalcMoons(kSwitch1582 - 30, shownDay + 1, zone, pick);
      const size_t row = static_cast<size_t>(&moon - run.newMoons.data());
      EXPECT_TRUE(onSwitchDay.newMoons[row].gregorian) << row << " zone " << zone;
      EXPECT_FALSE(dayBefore.newMoons[row].gregorian) << row << " zone " << zone;
    }
  }
}

}  // namespace
