#include "study/MoonRtns.h"

#include <cmath>

#include "study/AstroRtns.h"

namespace {

constexpr long double kSynodicMonth = 29.53058868L;
constexpr long double kPi = 3.141592653589793238462643383279502884L;

long double Sin(long double degrees) {
  return std::sin(degrees * kPi / 180.0L);
}
long double Cos(long double degrees) {
  return std::cos(degrees * kPi / 180.0L);
}
long double Reduce(long double degrees) {
  return std::fmod(degrees, 360.0L);
}

// The mean anomalies and the argument of latitude of lunation n.
struct TArguments {
  long double m = 0;       // the sun's mean anomaly
  long double mPrime = 0;  // the moon's mean anomaly
  long double f = 0;       // the moon's argument of latitude
};

TArguments Arguments(long double n, long double t, bool reduce) {
  const long double t2 = t * t;
  const long double t3 = t2 * t;
  TArguments a;
  a.m = 359.2242L + 29.10535608L * n - 0.0000333L * t2 - 0.00000347L * t3;
  a.mPrime = 306.0253L + 385.81691806L * n + 0.0107306L * t2 + 0.00001236L * t3;
  a.f = 21.2964L + 390.67050646L * n - 0.0016528L * t2 - 0.00000239L * t3;
  if (reduce) {
    a.m = Reduce(a.m);
    a.mPrime = Reduce(a.mPrime);
    a.f = Reduce(a.f);
  }
  return a;
}

long double MeanPhase(long double n, long double t) {
  const long double t2 = t * t;
  return 2415020.75933L + kSynodicMonth * n + 0.0001178L * t2 - 0.000000155L * t2 * t +
         0.00033L * Sin(166.56L + 132.87L * t - 0.009173L * t2);
}

long double PhaseCorrection(const TArguments& a, long double t) {
  const long double m = a.m, mp = a.mPrime, f = a.f;
  return (0.1734L - 0.000393L * t) * Sin(m) + 0.0021L * Sin(2 * m) - 0.4068L * Sin(mp) +
         0.0161L * Sin(2 * mp) - 0.0004L * Sin(3 * mp) + 0.0104L * Sin(2 * f) - 0.0051L * Sin(m + mp) -
         0.0074L * Sin(m - mp) + 0.0004L * Sin(2 * f + m) - 0.0004L * Sin(2 * f - m) -
         0.0006L * Sin(2 * f + mp) + 0.0010L * Sin(2 * f - mp) + 0.0005L * Sin(m + 2 * mp);
}

// The quantities of a possible eclipse at a new or full moon.
struct TEclipseGeometry {
  long double greatest = 0;  // JD of greatest eclipse, Universal Time
  long double gamma = 0;     // least distance of the shadow's axis from the earth's centre, in earth radii
  long double u = 0;         // radius of the umbral cone at the earth
};

TEclipseGeometry Geometry(const TArguments& a, long double jde, long double t, long double deltaT) {
  const long double m = a.m, mp = a.mPrime, f = a.f;
  TEclipseGeometry g;
  g.greatest = jde + (0.1734L - 0.000393L * t) * Sin(m) + 0.0021L * Sin(2 * m) - 0.4068L * Sin(mp) +
               0.0161L * Sin(2 * mp) - 0.0051L * Sin(m + mp) - 0.0074L * Sin(m - mp) - 0.0104L * Sin(2 * f) -
               deltaT;
  const long double s = 5.19595L - 0.0048L * Cos(m) + 0.0020L * Cos(2 * m) - 0.3283L * Cos(mp) -
                        0.0060L * Cos(m + mp) + 0.0041L * Cos(m - mp);
  const long double c = 0.2070L * Sin(m) + 0.0024L * Sin(2 * m) - 0.0390L * Sin(mp) + 0.0115L * Sin(2 * mp) -
                        0.0073L * Sin(m + mp) - 0.0067L * Sin(m - mp) + 0.0117L * Sin(2 * f);
  g.u = 0.0059L + 0.0046L * Cos(m) - 0.0182L * Cos(mp) + 0.0004L * Cos(2 * mp) - 0.0005L * Cos(m + mp);
  g.gamma = s * Sin(f) + c * Cos(f);
  return g;
}

// The zone of the earth where a solar eclipse of this gamma is seen best.
int32_t SolarZone(long double gamma) {
  const auto z = static_cast<int32_t>(std::trunc(100 * gamma));
  if (z < -200 || z > 200) return 0;
  if (z <= -75) return 5;
  if (z <= -25) return 4;
  if (z <= 24) return 3;
  if (z <= 74) return 2;
  return 1;
}

}  // namespace

TMoonRun CalcMoons(long double jd, long double switchDay, int32_t zoneSeconds, bool& fullMoonPicked) {
  long double k = (jd - 2415021.0L) / kSynodicMonth;
  // A picked full moon is used by this run only, whether it moved the start
  // or not.
  // The fraction is taken from below, so that lunations before 1900, counted
  // in negative numbers, place the picked full moon first as well.
  if (fullMoonPicked && k - std::floor(k) >= 0.5L) k -= 1;
  fullMoonPicked = false;
  k = std::nearbyint(k);  // halves to even
  const long double t = k / 1236.85L;
  const long double deltaT = (0.41L + 1.2053L * t + 0.49992L * t * t) / 1440.0L;

  TMoonRun run;
  bool lunarSeen = false;
  for (int32_t i = 0; i < 13; ++i) {
    for (const bool full : {false, true}) {
      const long double n = k + i + (full ? 0.5L : 0.0L);
      const TArguments a = Arguments(n, t, !full);
      const long double jde = MeanPhase(n, t);
      const bool possible = std::fabs(Sin(a.f)) < 0.36L;
      TMoonPhase& phase = full ? run.fullMoons[static_cast<size_t>(i)] : run.newMoons[static_cast<size_t>(i)];
      phase.time = jde + PhaseCorrection(a, t) - deltaT;
      phase.gregorian = IsGregorianMoment(phase.time, switchDay, zoneSeconds);
      if (!possible) continue;
      const TEclipseGeometry g = Geometry(a, jde, t, deltaT);
      const long double gamma = std::fabs(g.gamma);
      if (!full) {
        if (gamma >= 1.5432L + g.u) continue;
        TSolarEclipse eclipse;
        eclipse.row = i;
        eclipse.time = g.greatest;
        eclipse.gregorian = IsGregorianMoment(g.greatest, switchDay, zoneSeconds);
        eclipse.zone = SolarZone(g.gamma);
        eclipse.central = gamma <= 0.9972L + std::fabs(g.u);
        eclipse.magnitude = eclipse.central ? 1.0L : (1.5432L + g.u - gamma) / (0.546L + 2 * g.u);
        phase.mark = eclipse.central ? TEclipseMark::SolarCentral : TEclipseMark::SolarPartial;
        run.solarEclipses.push_back(eclipse);
        continue;
      }
      const long double penumbral = (1.5572L + g.u - gamma) / 0.545L;
      if (penumbral <= 0) continue;
      // The boxes describe the first full moon that is an eclipse: one near
      // a node that misses the shadow would leave them empty while the
      // eclipses after it are marked.
      const bool first = !lunarSeen;
      lunarSeen = true;
      const long double umbral = (1.0129L - g.u - gamma) / 0.545L;
      phase.mark = umbral > 1   ? TEclipseMark::LunarTotal
                   : umbral > 0 ? TEclipseMark::LunarPartial
                                : TEclipseMark::LunarPenumbral;
      if (!first) continue;
      const long double p = 1.0129L - g.u;
      const long double q = 0.4679L - g.u;
      const long double nFactor = 0.5458L + 0.04L * Cos(a.mPrime);
      const long double partialHalf =
          60.0L / nFactor * std::sqrt(std::fabs(p * p - g.gamma * g.gamma)) / 1440.0L;
      const long double totalHalf =
          60.0L / nFactor * std::sqrt(std::fabs(q * q - g.gamma * g.gamma)) / 1440.0L;
      TLunarEclipse eclipse;
      eclipse.row = i;
      eclipse.maximum = g.greatest;
      eclipse.gregorian = IsGregorianMoment(g.greatest, switchDay, zoneSeconds);
      eclipse.penumbralMagnitude = penumbral;
      eclipse.umbralMagnitude = umbral;
      if (umbral > 0) {
        eclipse.partialStart = g.greatest - partialHalf;
        eclipse.partialEnd = g.greatest + partialHalf;
      }
      if (umbral > 1) {
        eclipse.totalStart = g.greatest - totalHalf;
        eclipse.totalEnd = g.greatest + totalHalf;
      }
      run.lunarEclipse = eclipse;
    }
  }
  return run;
}
