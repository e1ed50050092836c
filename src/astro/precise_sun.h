#pragma once
// The sun's apparent topocentric place from ERFA: Earth's position and velocity (eraEpv00),
// IAU 2006/2000A precession-nutation, the Earth rotation angle and the observer on the WGS84
// ellipsoid; light time and aberration included, no refraction, no polar motion.
//
// The expensive quantities (the ephemeris and the precession-nutation) change slowly; SunSamples
// takes them at fixed steps of TT and interpolates, the rest is computed at every instant.
#include <array>

#include "astro/body_path.h"
#include "astro/state_samples.h"
#include "astro/time_scales.h"
#include "base/date_value.h"
#include "base/geodetic_point.h"

namespace tovenka {

// The slowly changing quantities of the sun's place at one instant (BCRS axes).
struct SunState {
    std::array<double, 3> earthHeliocentric{};   // au
    std::array<double, 3> earthBarycentric{};    // au
    std::array<double, 3> earthVelocity{};       // barycentric, au per day
    std::array<double, 3> sunVelocity{};         // barycentric, au per day (for the light time)
    double cipX = 0.0, cipY = 0.0;               // celestial intermediate pole, radians
    double cioLocator = 0.0;                     // s, radians
};

// The nutation series of a state: IAU 2006/2000A, or IAU 2000B (77 terms, within 1 mas of
// 2000A and several times faster) where an arc-second does not matter.
enum class NutationSeries { full2000A, short2000B };

// The state at one instant (about 65 microseconds with the full series, 30 with the short).
SunState ComputeSunState(const JulianDate& tt, NutationSeries series = NutationSeries::full2000A);

// Sun states taken every `stepDays` of TT and interpolated with a cubic through the four
// samples around the instant. Samples are computed when first needed and kept.
class SunSamples {
public:
    explicit SunSamples(double stepDays, NutationSeries series = NutationSeries::full2000A);
    SunState At(const JulianDate& tt);
    int computedSamples() const { return samples_.computedSamples(); }
    // Every sample an instant between `from` and `to` needs, computed now.
    void Prepare(const JulianDate& from, const JulianDate& to) { samples_.Prepare(from, to); }
    // Reads the samples `shared` holds (made with the same step and series, prepared, and kept
    // alive while this is used) instead of computing them: the same values, computed once for
    // the searches of many viewpoints.
    void ShareWith(const SunSamples* shared) { samples_.ShareWith(shared ? &shared->samples_ : nullptr); }

private:
    StateSamples<SunState> samples_;
};

struct TopocentricSun {
    double azimuth = 0.0;       // apparent, degrees from north through east, [0, 360)
    double altitude = 0.0;      // apparent centre before refraction, degrees
    double distance = 0.0;      // observer to sun, au
    double semidiameter = 0.0;  // apparent radius of the disc, degrees
};

// The sun seen from `observer` at `instant`, from the state at that instant.
TopocentricSun ObserveSun(const SunState& state, const PreciseInstant& instant, const GeodeticPoint& observer);

// The whole chain at one instant: ComputeSunState, then ObserveSun.
TopocentricSun ComputePreciseSun(const PreciseInstant& instant, const GeodeticPoint& observer);

// The sun's path seen from a viewpoint, seconds counted from 0:00 JST of `origin`, from a set of
// samples (which must outlive the path).
class SunPath : public BodyPath {
public:
    SunPath(SunSamples& samples, const GeodeticPoint& viewpoint, double temperature, const CivilDate& origin);
    BodyNow At(double seconds) const override;

private:
    SunSamples& samples_;
    GeodeticPoint viewpoint_;
    CivilDate origin_;
};

// The sun's apparent geocentric ecliptic longitude, true equinox and ecliptic of date, degrees
// [0, 360): 0 at the March equinox, 180 at the September one.
double ApparentSolarLongitude(const JulianDate& tt);

}  // namespace tovenka
