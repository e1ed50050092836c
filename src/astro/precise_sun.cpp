/*
 * Computes the sun's apparent topocentric azimuth, altitude, distance and disc size with ERFA.
 * ComputeSunState gathers the slowly varying quantities (the Earth's ephemeris, the CIP
 * coordinates and the CIO locator) at one TT instant, and SunSamples caches them at fixed TT steps
 * and blends four neighbouring samples with cubic weights. ObserveSun builds the observer's
 * astrometry context through ObserverPlace, moves the sun back along its velocity for light time,
 * then ApparentDirection applies aberration, the precession-nutation rotation and eraAtioq.
 * SunPath drives this chain from seconds after 0:00 JST of an origin date, and
 * ApparentSolarLongitude is a separate geocentric computation.
 */
#include "astro/precise_sun.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "astro/apparent_place.h"

namespace tovenka {
namespace {

// The sun's semidiameter at 1 au, the almanac's 15'59.63", radians.
constexpr double semidiameterAtOneAu = 959.63 * ERFA_DAS2R;

}  // namespace

SunState ComputeSunState(const JulianDate& tt, NutationSeries series) {
    SunState state;
    // TDB taken as TT: they differ by under 2 ms.
    double heliocentric[2][3], barycentric[2][3];
    // Positions come back in au and velocities in au per day, with row 0 holding position and row
    // 1 holding velocity.
    eraEpv00(tt.whole, tt.fraction, heliocentric, barycentric);
    for (int i = 0; i < 3; ++i) {
        state.earthHeliocentric[i] = heliocentric[0][i];
        state.earthBarycentric[i] = barycentric[0][i];
        state.earthVelocity[i] = barycentric[1][i];
        // The Earth's heliocentric velocity is its barycentric velocity minus the sun's, so this
        // difference is the sun's barycentric velocity.
        state.sunVelocity[i] = barycentric[1][i] - heliocentric[1][i];
    }
    double bpn[3][3];
    if (series == NutationSeries::full2000A) {
        eraPnm06a(tt.whole, tt.fraction, bpn);
    } else {
        eraPnm00b(tt.whole, tt.fraction, bpn);
    }
    // The CIP X and Y are read from the matrix of whichever series was chosen, and the CIO locator
    // is then derived from them.
    eraBpn2xy(bpn, &state.cipX, &state.cipY);
    state.cioLocator = eraS06(tt.whole, tt.fraction, state.cipX, state.cipY);
    return state;
}

SunSamples::SunSamples(double stepDays, NutationSeries series)
    : samples_(stepDays, [series](const JulianDate& tt) { return ComputeSunState(tt, series); }) {}

SunState SunSamples::At(const JulianDate& tt) {
    // Near returns the samples at -1, 0, 1 and 2 steps and the fraction p. At p = 0 the weights
    // are (0, 1, 0, 0), which reproduces the middle sample exactly. At p = 0.5 they are (-0.0625,
    // 0.5625, 0.5625, -0.0625), and these sum to 1.
    const auto [s, p] = samples_.Near(tt);
    const std::array<double, 4> w = CubicWeights(p);
    // Each component is interpolated on its own, using an accessor that picks one scalar out of a
    // sample.
    const auto mix = [&](auto member) {
        double value = 0;
        for (int k = 0; k < 4; ++k) value += w[k] * member(*s[k]);
        return value;
    };
    SunState out;
    for (int i = 0; i < 3; ++i) {
        out.earthHeliocentric[i] = mix([i](const SunState& x) { return x.earthHeliocentric[i]; });
        out.earthBarycentric[i] = mix([i](const SunState& x) { return x.earthBarycentric[i]; });
        out.earthVelocity[i] = mix([i](const SunState& x) { return x.earthVelocity[i]; });
        out.sunVelocity[i] = mix([i](const SunState& x) { return x.sunVelocity[i]; });
    }
    out.cipX = mix([](const SunState& x) { return x.cipX; });
    out.cipY = mix([](const SunState& x) { return x.cipY; });
    out.cioLocator = mix([](const SunState& x) { return x.cioLocator; });
    return out;
}

namespace {

// The Earth's barycentric position and velocity and its heliocentric position, as ERFA takes them.
struct EarthArrays {
    double barycentric[2][3];
    double heliocentric[3];
};

// Repacks the state into ERFA's layout, with the barycentric velocity in row 1 beside the
// position.
EarthArrays ArraysOf(const SunState& state) {
    EarthArrays e;
    for (int i = 0; i < 3; ++i) {
        e.barycentric[0][i] = state.earthBarycentric[i];
        e.barycentric[1][i] = state.earthVelocity[i];
        e.heliocentric[i] = state.earthHeliocentric[i];
    }
    return e;
}

}  // namespace

eraASTROM ObserverPlace(const SunState& state, const PreciseInstant& instant, const GeodeticPoint& observer) {
    // The Earth rotation angle takes UT1, while the TIO locator and everything else take TT.
    const double era = eraEra00(instant.ut1.whole, instant.ut1.fraction);
    const double tioLocator = eraSp00(instant.tt.whole, instant.tt.fraction);
    EarthArrays earth = ArraysOf(state);
    eraASTROM astrom;
    // The two zeros after the height are polar motion xp and yp, and the two at the end are the
    // refraction constants. So the context carries neither polar motion nor refraction. Geodetic
    // degrees become radians, and the height stays in metres.
    eraApco(instant.tt.whole, instant.tt.fraction, earth.barycentric, earth.heliocentric, state.cipX, state.cipY,
            state.cioLocator, era, observer.longitude * ERFA_DD2R, observer.latitude * ERFA_DD2R, observer.height, 0.0,
            0.0, tioLocator, 0.0, 0.0, &astrom);
    return astrom;
}

eraASTROM GeocentrePlace(const SunState& state, const JulianDate& tt) {
    EarthArrays earth = ArraysOf(state);
    eraASTROM astrom;
    eraApcg(tt.whole, tt.fraction, earth.barycentric, earth.heliocentric, &astrom);
    return astrom;
}

std::array<double, 3> ObserverGeocentric(const eraASTROM& place, const SunState& state) {
    // Both vectors are barycentric in au, so their difference is the observer's offset from the
    // geocentre.
    return {place.eb[0] - state.earthBarycentric[0], place.eb[1] - state.earthBarycentric[1],
            place.eb[2] - state.earthBarycentric[2]};
}

HorizonDirection ApparentDirection(eraASTROM place, std::array<double, 3> toBody) {
    double distance = 0, natural[3];
    // Splits the vector into its length and a unit direction, because eraAb works on the direction
    // only.
    eraPn(toBody.data(), &distance, natural);
    double aberrated[3], intermediate[3];
    eraAb(natural, place.v, place.em, place.bm1, aberrated);
    // Rotates the aberrated direction by the context's bias-precession-nutation matrix before the
    // CIRS right ascension and declination are taken.
    eraRxp(place.bpn, aberrated, intermediate);
    double rightAscension = 0, declination = 0;
    eraC2s(intermediate, &rightAscension, &declination);
    double azimuth = 0, zenithDistance = 0, hourAngle = 0, observedDec = 0, observedRa = 0;
    eraAtioq(eraAnp(rightAscension), declination, &place, &azimuth, &zenithDistance, &hourAngle, &observedDec,
             &observedRa);
    // eraAtioq gives a zenith distance, so the altitude is 90 minus it in degrees. The azimuth is
    // normalised to [0, 360).
    return {eraAnp(azimuth) * ERFA_DR2D, 90.0 - zenithDistance * ERFA_DR2D};
}

TopocentricSun ObserveSun(const SunState& state, const PreciseInstant& instant, const GeodeticPoint& observer) {
    const eraASTROM astrom = ObserverPlace(state, instant, observer);
    // The sun as it was when the light left it: astrom.eh points from the sun to the observer.
    const double lightTimeDays = astrom.em * ERFA_AULT / ERFA_DAYSEC;
    std::array<double, 3> toSun;
    // The first term is the sun's geometric position relative to the observer. Subtracting
    // velocity times light time gives where the sun was when the light left it.
    for (int i = 0; i < 3; ++i) toSun[i] = -astrom.eh[i] * astrom.em - lightTimeDays * state.sunVelocity[i];
    const HorizonDirection d = ApparentDirection(astrom, toSun);

    TopocentricSun sun;
    sun.azimuth = d.azimuth;
    sun.altitude = d.altitude;
    sun.distance = std::sqrt(toSun[0] * toSun[0] + toSun[1] * toSun[1] + toSun[2] * toSun[2]);
    // At 1 au this gives back the 959.63" of the constant, which is 0.2666°.
    sun.semidiameter = std::asin(std::sin(semidiameterAtOneAu) / sun.distance) * ERFA_DR2D;
    return sun;
}
TopocentricSun ComputePreciseSun(const PreciseInstant& instant, const GeodeticPoint& observer) {
    // Uses the full 2000A series with no sampling, so each call pays for the whole ephemeris and
    // nutation.
    return ObserveSun(ComputeSunState(instant.tt), instant, observer);
}

double ApparentSolarLongitude(const JulianDate& tt) {
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(tt.whole, tt.fraction, heliocentric, barycentric);
    // From the earth's centre to the sun, then the annual aberration of the earth's velocity
    // (in units of the speed of light). The sun's own light time moves it by 0.01" at most.
    double toSun[3], velocity[3];
    for (int i = 0; i < 3; ++i) {
        // Negating the Earth's heliocentric position gives the sun seen from the geocentre.
        // Multiplying au per day by seconds per au and dividing by seconds per day gives the
        // velocity in units of c.
        toSun[i] = -heliocentric[0][i];
        velocity[i] = barycentric[1][i] * ERFA_AULT / ERFA_DAYSEC;
    }
    double distance = 0, natural[3], aberrated[3];
    eraPn(toSun, &distance, natural);
    const double speed = std::sqrt(eraPdp(velocity, velocity));
    // The last-but-one argument is the reciprocal Lorentz factor, sqrt(1 - v²).
    eraAb(natural, velocity, distance, std::sqrt(1.0 - speed * speed), aberrated);
    double rightAscension = 0, declination = 0, longitude = 0, latitude = 0;
    eraC2s(aberrated, &rightAscension, &declination);
    // Mean ecliptic and equinox of date, then the nutation in longitude for the true equinox.
    eraEqec06(tt.whole, tt.fraction, rightAscension, declination, &longitude, &latitude);
    double nutationLongitude = 0, nutationObliquity = 0;
    eraNut06a(tt.whole, tt.fraction, &nutationLongitude, &nutationObliquity);
    // Adding the nutation in longitude moves the result from the mean to the true equinox. It is
    // then wrapped to [0, 2π) and converted to degrees.
    return eraAnp(longitude + nutationLongitude) * ERFA_DR2D;
}

// The samples are held by reference, so they must outlive the path.
SunPath::SunPath(SunSamples& samples, const GeodeticPoint& viewpoint, double temperature, const CivilDate& origin)
    : BodyPath(viewpoint.height, temperature), samples_(samples), viewpoint_(viewpoint), origin_(origin) {}

BodyNow SunPath::At(double seconds) const {
    const PreciseInstant instant = InstantFromJst(origin_, seconds);
    // The state is interpolated at the instant's TT, while the Earth rotation inside ObserveSun
    // uses the same instant's UT1.
    const TopocentricSun sun = ObserveSun(samples_.At(instant.tt), instant, viewpoint_);
    return {sun.azimuth, sun.altitude, sun.semidiameter};
}

}  // namespace tovenka
