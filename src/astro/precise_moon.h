#pragma once
// The moon's apparent topocentric place in the precise model: its geocentric position from
// ERFA's eraMoon98 (GCRS), the observer's own GCRS position subtracted (the parallax, 53' to 62'
// here: leaving it out would move a moonrise by minutes), light time and aberration, then the
// same CIRS and horizon as the sun's; no refraction, no polar motion. With it the disc's
// apparent size, its lit part (from the sun's and the moon's topocentric directions), the
// moon's age, and moonrise and moonset.
//
// The moon's position comes from samples two days apart interpolated with their velocities,
// the Earth's motion and the precession-nutation from the sun's samples (MoonSky).
#include <array>
#include <optional>
#include <vector>

#include "astro/atmospheric_refraction.h"
#include "astro/body_path.h"
#include "astro/precise_sun.h"
#include "astro/state_samples.h"
#include "astro/time_scales.h"
#include "base/date_value.h"
#include "base/geodetic_point.h"

namespace tovenka {

// The moon's geocentric position and velocity at one instant (GCRS), au and au per day.
struct MoonState {
    std::array<double, 3> position{};
    std::array<double, 3> velocity{};
};

// eraMoon98 at one instant (about 15 microseconds).
MoonState ComputeMoonState(const JulianDate& tt);

// Moon states every `stepDays` of TT, interpolated through the positions and velocities of the
// four samples around the instant (a polynomial of degree seven).
class MoonSamples {
public:
    explicit MoonSamples(double stepDays);
    MoonState At(const JulianDate& tt);
    int computedSamples() const { return samples_.computedSamples(); }

private:
    StateSamples<MoonState> samples_;
};

// Where the moon's chain takes its states from: computed in full at every instant, or sampled
// (the searches').
class MoonSky {
public:
    static MoonSky Full();
    // The searches' samples: the moon every two days, the sun's states every 16 days with the
    // short nutation series (the sampled chain against the full one is measured in the tests).
    static MoonSky ForSearch();
    // The moon every `moonStepDays`, the Earth and the precession-nutation every `sunStepDays`
    // with the given nutation series.
    static MoonSky Sampled(double moonStepDays, double sunStepDays, NutationSeries series);

    MoonState Moon(const JulianDate& tt);
    SunState Sun(const JulianDate& tt);
    // Full computations of either state so far.
    int computedStates() const;

private:
    std::optional<MoonSamples> moon_;
    std::optional<SunSamples> sun_;
    int full_ = 0;
};

struct TopocentricMoon {
    double azimuth = 0.0;       // apparent, degrees from north through east, [0, 360)
    double altitude = 0.0;      // apparent centre before refraction, degrees
    double distance = 0.0;      // observer to moon, km
    double semidiameter = 0.0;  // apparent radius of the disc, degrees
};

// The moon seen from `observer` at `instant`, from the moon's and the sun's states then.
TopocentricMoon ObserveMoon(const MoonState& moon, const SunState& sun, const PreciseInstant& instant,
                            const GeodeticPoint& observer);

struct MoonPhase {
    double elongation = 0.0;   // angle between the moon's and the sun's centres, degrees
    double phaseAngle = 0.0;   // sun - moon - observer, degrees (0 full, 180 new)
    double illuminated = 0.0;  // lit fraction of the disc's area (and of its diameter), 0 to 1
    // Direction of the bright limb's midpoint from the disc's centre: degrees from the direction
    // to the zenith toward increasing azimuth, [0, 360). On a picture with azimuth increasing to
    // the right and altitude up, clockwise from straight up.
    double brightLimbAngle = 0.0;
};

// The phase as the observer sees it, from the moon's and the sun's topocentric places.
MoonPhase PhaseOf(const TopocentricMoon& moon, const TopocentricSun& sun);

// The moon's age at `tt`: days since the last new moon (the moon's apparent geocentric ecliptic
// longitude equal to the sun's), 0 to about 29.9.
double MoonAge(MoonSky& sky, const JulianDate& tt);

struct PreciseMoon {
    TopocentricMoon moon;
    TopocentricSun sun;
    MoonPhase phase;
    double age = 0.0;  // days
};

// Everything about the moon at one instant from one sky.
PreciseMoon ObservePreciseMoon(MoonSky& sky, const PreciseInstant& instant, const GeodeticPoint& observer);

// The whole chain at one instant, every state computed in full.
PreciseMoon ComputePreciseMoon(const PreciseInstant& instant, const GeodeticPoint& observer);

// The moon's path seen from a viewpoint, seconds counted from 0:00 JST of `origin` (any
// number of days on).
class MoonPath : public BodyPath {
public:
    MoonPath(MoonSky& sky, const GeodeticPoint& viewpoint, double temperature, const CivilDate& origin);
    BodyNow At(double seconds) const override;
    PreciseMoon Observe(double seconds) const;
    const CivilDate& origin() const { return origin_; }

private:
    MoonSky& sky_;
    GeodeticPoint viewpoint_;
    CivilDate origin_;
};

// The moon's upper limb on the sea horizon: rising or setting of the refracted upper limb
// through the horizon's dip below the observer (2.12' times the square root of the height in
// metres; none at or below sea level).
struct MoonHorizonEvent {
    double time = 0.0;     // seconds after 0:00 JST of the date
    double azimuth = 0.0;  // the moon's azimuth then, degrees
};

struct MoonriseMoonset {
    std::optional<MoonHorizonEvent> moonrise, moonset;  // none on a date without one
};

// The apparent altitude of the sea horizon seen from `height` metres, degrees (the dip, negative).
double HorizonDip(double height);

// Moonrise and moonset on a JST date, each to 0.01 s.
MoonriseMoonset ComputeMoonriseMoonset(const CivilDate& date, const GeodeticPoint& observer,
                                       double temperature = defaultAirTemperature);

}  // namespace tovenka
