#include "astro/precise_sun.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace tovenka {
namespace {

// The sun's semidiameter at 1 au, the almanac's 15'59.63", radians.
constexpr double semidiameterAtOneAu = 959.63 * ERFA_DAS2R;

// Steps of the sampled states are counted from J2000.0 TT.
double DaysFromJ2000(const JulianDate& jd) { return (jd.whole - ERFA_DJ00) + jd.fraction; }

}  // namespace

SunState ComputeSunState(const JulianDate& tt, NutationSeries series) {
    SunState state;
    // TDB taken as TT: they differ by under 2 ms.
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(tt.whole, tt.fraction, heliocentric, barycentric);
    for (int i = 0; i < 3; ++i) {
        state.earthHeliocentric[i] = heliocentric[0][i];
        state.earthBarycentric[i] = barycentric[0][i];
        state.earthVelocity[i] = barycentric[1][i];
        state.sunVelocity[i] = barycentric[1][i] - heliocentric[1][i];
    }
    double bpn[3][3];
    if (series == NutationSeries::full2000A) {
        eraPnm06a(tt.whole, tt.fraction, bpn);
    } else {
        eraPnm00b(tt.whole, tt.fraction, bpn);
    }
    eraBpn2xy(bpn, &state.cipX, &state.cipY);
    state.cioLocator = eraS06(tt.whole, tt.fraction, state.cipX, state.cipY);
    return state;
}

SunSamples::SunSamples(double stepDays, NutationSeries series) : stepDays_(stepDays), series_(series) {}

const SunState& SunSamples::Sample(long long index) {
    const auto found = samples_.find(index);
    if (found != samples_.end()) return found->second;
    ++computed_;
    return samples_.emplace(index, ComputeSunState({ERFA_DJ00, static_cast<double>(index) * stepDays_}, series_)).first->second;
}

SunState SunSamples::At(const JulianDate& tt) {
    const double steps = DaysFromJ2000(tt) / stepDays_;
    const double base = std::floor(steps);
    const double p = steps - base;
    const auto index = static_cast<long long>(base);
    // Lagrange weights of the samples at -1, 0, 1 and 2 steps.
    const std::array<double, 4> w = {-p * (p - 1) * (p - 2) / 6, (p + 1) * (p - 1) * (p - 2) / 2,
                                     -(p + 1) * p * (p - 2) / 2, (p + 1) * p * (p - 1) / 6};
    if (last_[0] == nullptr || index != lastIndex_) {
        // References into the map stay valid as it grows.
        last_ = {&Sample(index - 1), &Sample(index), &Sample(index + 1), &Sample(index + 2)};
        lastIndex_ = index;
    }
    const std::array<const SunState*, 4>& s = last_;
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

TopocentricSun ObserveSun(const SunState& state, const PreciseInstant& instant, const GeodeticPoint& observer) {
    const double era = eraEra00(instant.ut1.whole, instant.ut1.fraction);
    const double tioLocator = eraSp00(instant.tt.whole, instant.tt.fraction);
    double earth[2][3], heliocentric[3];
    for (int i = 0; i < 3; ++i) {
        earth[0][i] = state.earthBarycentric[i];
        earth[1][i] = state.earthVelocity[i];
        heliocentric[i] = state.earthHeliocentric[i];
    }
    // The observer's place, velocity (diurnal aberration included) and the CIO-based
    // bias-precession-nutation; polar motion and refraction left out.
    eraASTROM astrom;
    eraApco(instant.tt.whole, instant.tt.fraction, earth, heliocentric, state.cipX, state.cipY, state.cioLocator, era,
            observer.longitude * ERFA_DD2R, observer.latitude * ERFA_DD2R, observer.height, 0.0, 0.0, tioLocator,
            0.0, 0.0, &astrom);

    // The sun as it was when the light left it: astrom.eh points from the sun to the observer.
    const double lightTimeDays = astrom.em * ERFA_AULT / ERFA_DAYSEC;
    double toSun[3];
    for (int i = 0; i < 3; ++i) toSun[i] = -astrom.eh[i] * astrom.em - lightTimeDays * state.sunVelocity[i];
    double distance = 0, natural[3];
    eraPn(toSun, &distance, natural);

    double aberrated[3], intermediate[3];
    eraAb(natural, astrom.v, astrom.em, astrom.bm1, aberrated);
    eraRxp(astrom.bpn, aberrated, intermediate);
    double rightAscension = 0, declination = 0;
    eraC2s(intermediate, &rightAscension, &declination);
    double azimuth = 0, zenithDistance = 0, hourAngle = 0, observedDec = 0, observedRa = 0;
    eraAtioq(eraAnp(rightAscension), declination, &astrom, &azimuth, &zenithDistance, &hourAngle, &observedDec,
             &observedRa);

    TopocentricSun sun;
    sun.azimuth = eraAnp(azimuth) * ERFA_DR2D;
    sun.altitude = 90.0 - zenithDistance * ERFA_DR2D;
    sun.distance = distance;
    sun.semidiameter = std::asin(std::sin(semidiameterAtOneAu) / distance) * ERFA_DR2D;
    return sun;
}

TopocentricSun ComputePreciseSun(const PreciseInstant& instant, const GeodeticPoint& observer) {
    return ObserveSun(ComputeSunState(instant.tt), instant, observer);
}

double ApparentSolarLongitude(const JulianDate& tt) {
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(tt.whole, tt.fraction, heliocentric, barycentric);
    // From the earth's centre to the sun, then the annual aberration of the earth's velocity
    // (in units of the speed of light). The sun's own light time moves it by 0.01" at most.
    double toSun[3], velocity[3];
    for (int i = 0; i < 3; ++i) {
        toSun[i] = -heliocentric[0][i];
        velocity[i] = barycentric[1][i] * ERFA_AULT / ERFA_DAYSEC;
    }
    double distance = 0, natural[3], aberrated[3];
    eraPn(toSun, &distance, natural);
    const double speed = std::sqrt(eraPdp(velocity, velocity));
    eraAb(natural, velocity, distance, std::sqrt(1.0 - speed * speed), aberrated);
    double rightAscension = 0, declination = 0, longitude = 0, latitude = 0;
    eraC2s(aberrated, &rightAscension, &declination);
    // Mean ecliptic and equinox of date, then the nutation in longitude for the true equinox.
    eraEqec06(tt.whole, tt.fraction, rightAscension, declination, &longitude, &latitude);
    double nutationLongitude = 0, nutationObliquity = 0;
    eraNut06a(tt.whole, tt.fraction, &nutationLongitude, &nutationObliquity);
    return eraAnp(longitude + nutationLongitude) * ERFA_DR2D;
}

}  // namespace tovenka
