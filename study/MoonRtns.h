#pragma once
// New and full moons and eclipses for the historical calendar: the 13 new
// and 13 full moons from the new moon nearest a Julian day, which of them
// are solar or lunar eclipses, and what the eclipses look like. The lunar
// phase and eclipse method is that of Meeus (Astronomical Formulae for
// Calculators): mean phases with the periodic terms of the sun's and the
// moon's anomaly and the moon's argument of latitude, and an estimate of
// Delta T, so the times are Universal Time to within a few minutes for
// recent centuries. Headless; any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the row of a moon shows beside it.
enum class TEclipseMark {
  None,  // no eclipse
  SolarPartial,
  SolarCentral,    // total or annular
  LunarPenumbral,  // the marker keeps the picture it has
  LunarPartial,
  LunarTotal,
};

struct TMoonPhase {
  long double time = 0;    // JD, Universal Time
  bool gregorian = false;  // on or after the switch day in the zone
  TEclipseMark mark = TEclipseMark::None;
};

struct TSolarEclipse {
  int32_t row = 0;       // of the new moons
  long double time = 0;  // of greatest eclipse
  bool gregorian = false;
  int32_t zone =
      0;  // 1 north polar, 2 north middle latitudes, 3 tropics, 4 south middle, 5 south polar; 0 none
  long double magnitude = 0;  // 1 for a central eclipse
  bool central = false;
};

// The first lunar eclipse of a run (penumbral ones too).
struct TLunarEclipse {
  int32_t row = 0;
  long double maximum = 0;
  bool gregorian = false;
  std::optional<long double> partialStart, partialEnd;  // when the umbral magnitude is above 0
  std::optional<long double> totalStart, totalEnd;      // when it is above 1
  long double penumbralMagnitude = 0;
  long double umbralMagnitude = 0;
};

struct TMoonRun {
  std::array<TMoonPhase, 13> newMoons;
  std::array<TMoonPhase, 13> fullMoons;
  std::vector<TSolarEclipse> solarEclipses;
  std::optional<TLunarEclipse> lunarEclipse;
};

// The run from the new moon nearest `jd`. With `fullMoonPicked` set (the
// reader picked a full moon whose time is `jd`) the run starts so that the
// picked full moon comes first; the flag is cleared. A time is Gregorian
// from the start of the switch day in the zone the times are shown in.
TMoonRun CalcMoons(long double jd, long double switchDay, int32_t zoneSeconds, bool& fullMoonPicked);
