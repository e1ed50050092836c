#pragma once
// The part of the precise chain the sun and the moon share: the observer's place and velocity
// in the BCRS (ERFA's eraApco, from a sampled sun state), and the apparent topocentric azimuth
// and altitude of a body seen along a direction from there.
#include <erfam.h>

#include <array>

#include "astro/precise_sun.h"

namespace tovenka {

// The observer at `instant`: its barycentric position and velocity (diurnal aberration
// included), the CIO-based bias-precession-nutation and the Earth rotation angle; polar motion
// and refraction left out.
eraASTROM ObserverPlace(const SunState& state, const PreciseInstant& instant, const GeodeticPoint& observer);

// The same for an observer at the geocentre (no rotation of the Earth, no CIRS: bpn is the
// identity), at `tt`.
eraASTROM GeocentrePlace(const SunState& state, const JulianDate& tt);

// The observer's geocentric position (GCRS axes), au.
std::array<double, 3> ObserverGeocentric(const eraASTROM& place, const SunState& state);

struct HorizonDirection {
    double azimuth = 0.0;   // degrees from north through east, [0, 360)
    double altitude = 0.0;  // degrees, no refraction
};

// The body at the far end of `toBody` (from the observer, BCRS axes, any length; the body
// where it was when the light left it) as the observer sees it: aberration, then the CIRS and
// the horizon. (ERFA takes its arguments as not const: copies.)
HorizonDirection ApparentDirection(eraASTROM place, std::array<double, 3> toBody);

}  // namespace tovenka
