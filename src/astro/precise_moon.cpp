#include "astro/precise_moon.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "astro/apparent_place.h"
#include "base/vector_state.h"

namespace tovenka {
namespace {

// The moon's mean radius (IAU), km.
constexpr double moonRadius = 1737.4;
// Astronomical unit, km.
constexpr double auKm = ERFA_DAU / 1000.0;

// Days between the moon's samples in the searches: the interpolation through positions and
// velocities stays within a few milli-arcseconds of eraMoon98 itself.
constexpr double searchMoonStep = 2.0;
// Days between the sun's states the moon's chain uses in the searches, with the short
// nutation series: they give the Earth's velocity (aberration) and the precession-nutation,
// which change slowly; only the nutation's 14-day terms (0.3" at most) are smoothed out.
constexpr double searchSunStep = 16.0;

// The moon's mean motion in elongation, degrees per day: the first guess of the last new moon.
constexpr double synodicRate = 360.0 / 29.530589;
// The new moon is solved to this, days (about a second).
constexpr double newMoonTolerance = 1e-5;
// Bound of the iteration; the secant needs four or five steps.
constexpr int newMoonIterations = 20;

// Steps of the scan for moonrise and moonset, seconds: the moon's altitude changes one way only
// within an hour except within half an hour of its culmination, where the sea horizon is
// never met in Japan.
constexpr double horizonScanStep = 3600.0;

double Norm(const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Unit vector (east, north, up) of a horizon direction.
std::array<double, 3> HorizonVector(double azimuth, double altitude) {
    const double a = azimuth * ERFA_DD2R, h = altitude * ERFA_DD2R;
    return {std::cos(h) * std::sin(a), std::cos(h) * std::cos(a), std::sin(h)};
}

// Seen from the observer at `place`, the moon as it was when its light left it: the moon
// moved on along its geocentric path meanwhile, and the geocentre with the Earth's velocity.
std::array<double, 3> TowardMoon(const MoonState& moon, const SunState& sun, const std::array<double, 3>& observer) {
    std::array<double, 3> toMoon;
    for (int i = 0; i < 3; ++i) toMoon[i] = moon.position[i] - observer[i];
    const double lightTimeDays = Norm(toMoon) * ERFA_AULT / ERFA_DAYSEC;
    for (int i = 0; i < 3; ++i) toMoon[i] -= lightTimeDays * (moon.velocity[i] + sun.earthVelocity[i]);
    return toMoon;
}

// The moon's apparent geocentric ecliptic longitude minus the sun's (mean ecliptic and equinox
// of date), degrees in [-180, 180).
double LongitudeDifference(MoonSky& sky, const JulianDate& tt) {
    const SunState sun = sky.Sun(tt);
    const MoonState moon = sky.Moon(tt);
    eraASTROM geocentre = GeocentrePlace(sun, tt);
    const std::array<double, 3> toMoon = TowardMoon(moon, sun, {0.0, 0.0, 0.0});
    const double sunLightTime = geocentre.em * ERFA_AULT / ERFA_DAYSEC;
    std::array<double, 3> toSun;
    for (int i = 0; i < 3; ++i) toSun[i] = -geocentre.eh[i] * geocentre.em - sunLightTime * sun.sunVelocity[i];

    double ecliptic[3][3];
    eraEcm06(tt.whole, tt.fraction, ecliptic);
    const auto longitude = [&](std::array<double, 3> v) {
        double distance = 0, natural[3], aberrated[3], rotated[3];
        eraPn(v.data(), &distance, natural);
        eraAb(natural, geocentre.v, geocentre.em, geocentre.bm1, aberrated);
        eraRxp(ecliptic, aberrated, rotated);
        return std::atan2(rotated[1], rotated[0]) * ERFA_DR2D;
    };
    const double d = longitude(toMoon) - longitude(toSun);
    return d - 360.0 * std::floor((d + 180.0) / 360.0);
}

}  // namespace

MoonState ComputeMoonState(const JulianDate& tt) {
    double pv[2][3];
    eraMoon98(tt.whole, tt.fraction, pv);
    MoonState state;
    for (int i = 0; i < 3; ++i) {
        state.position[i] = pv[0][i];
        state.velocity[i] = pv[1][i];
    }
    return state;
}

MoonSamples::MoonSamples(double stepDays) : samples_(stepDays, ComputeMoonState) {}

MoonState MoonSamples::At(const JulianDate& tt) {
    const auto [s, p] = samples_.Near(tt);
    // Hermite interpolation through the samples at -1, 0, 1 and 2 steps: with L_k the cubic's
    // weights, value weights (1 - 2 L_k'(x_k) (p - x_k)) L_k^2 and derivative weights
    // (p - x_k) L_k^2 (derivatives per step).
    const std::array<double, 4> lagrange = CubicWeights(p);
    constexpr std::array<double, 4> slope = {-11.0 / 6, -0.5, 0.5, 11.0 / 6};  // L_k'(x_k)
    const double step = samples_.stepDays();
    std::array<double, 4> value{}, derivative{};
    for (int k = 0; k < 4; ++k) {
        const double offset = p - (k - 1);
        const double square = lagrange[k] * lagrange[k];
        value[k] = (1 - 2 * slope[k] * offset) * square;
        derivative[k] = offset * square * step;
    }
    MoonState out;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            out.position[i] += value[k] * s[k]->position[i] + derivative[k] * s[k]->velocity[i];
            out.velocity[i] += lagrange[k] * s[k]->velocity[i];  // only for the light time
        }
    }
    return out;
}

MoonSky MoonSky::Full() { return MoonSky(); }

MoonSky MoonSky::ForSearch() { return Sampled(searchMoonStep, searchSunStep, NutationSeries::short2000B); }

MoonSky MoonSky::Sampled(double moonStepDays, double sunStepDays, NutationSeries series) {
    MoonSky sky;
    sky.moon_.emplace(moonStepDays);
    sky.sun_.emplace(sunStepDays, series);
    return sky;
}

MoonState MoonSky::Moon(const JulianDate& tt) {
    if (moon_) return moon_->At(tt);
    ++full_;
    return ComputeMoonState(tt);
}

SunState MoonSky::Sun(const JulianDate& tt) {
    if (sun_) return sun_->At(tt);
    ++full_;
    return ComputeSunState(tt);
}

int MoonSky::computedStates() const {
    return full_ + (moon_ ? moon_->computedSamples() : 0) + (sun_ ? sun_->computedSamples() : 0);
}

TopocentricMoon ObserveMoon(const MoonState& moon, const SunState& sun, const PreciseInstant& instant,
                            const GeodeticPoint& observer) {
    const eraASTROM place = ObserverPlace(sun, instant, observer);
    const std::array<double, 3> toMoon = TowardMoon(moon, sun, ObserverGeocentric(place, sun));
    const HorizonDirection d = ApparentDirection(place, toMoon);
    TopocentricMoon m;
    m.azimuth = d.azimuth;
    m.altitude = d.altitude;
    m.distance = Norm(toMoon) * auKm;
    m.semidiameter = std::asin(moonRadius / m.distance) * ERFA_DR2D;
    return m;
}

MoonPhase PhaseOf(const TopocentricMoon& moon, const TopocentricSun& sun) {
    const std::array<double, 3> m = HorizonVector(moon.azimuth, moon.altitude);
    const std::array<double, 3> s = HorizonVector(sun.azimuth, sun.altitude);
    const std::array<double, 3> cross = {m[1] * s[2] - m[2] * s[1], m[2] * s[0] - m[0] * s[2],
                                         m[0] * s[1] - m[1] * s[0]};
    const double psi = std::atan2(Norm(cross), m[0] * s[0] + m[1] * s[1] + m[2] * s[2]);
    const double sunDistance = sun.distance * auKm;
    const double i = std::atan2(sunDistance * std::sin(psi), moon.distance - sunDistance * std::cos(psi));

    const double h = moon.altitude * ERFA_DD2R, h0 = sun.altitude * ERFA_DD2R;
    const double dA = (sun.azimuth - moon.azimuth) * ERFA_DD2R;
    const double chi = std::atan2(std::cos(h0) * std::sin(dA),
                                  std::sin(h0) * std::cos(h) - std::cos(h0) * std::sin(h) * std::cos(dA));
    MoonPhase phase;
    phase.elongation = psi * ERFA_DR2D;
    phase.phaseAngle = i * ERFA_DR2D;
    phase.illuminated = (1 + std::cos(i)) / 2;
    phase.brightLimbAngle = eraAnp(chi) * ERFA_DR2D;
    return phase;
}

double MoonAge(MoonSky& sky, const JulianDate& tt) {
    // From the elongation in longitude at the mean rate back to the conjunction, then the secant.
    double elongation = LongitudeDifference(sky, tt);
    if (elongation < 0) elongation += 360.0;
    double t = -elongation / synodicRate;  // days from tt
    double f = LongitudeDifference(sky, {tt.whole, tt.fraction + t});
    double rate = synodicRate;
    for (int n = 0; n < newMoonIterations; ++n) {
        const double step = -f / rate;
        const double next = t + step;
        const double fNext = LongitudeDifference(sky, {tt.whole, tt.fraction + next});
        if (fNext != f) rate = (fNext - f) / step;
        t = next;
        f = fNext;
        if (std::fabs(step) < newMoonTolerance) break;
    }
    return std::max(0.0, -t);
}

PreciseMoon ObservePreciseMoon(MoonSky& sky, const PreciseInstant& instant, const GeodeticPoint& observer) {
    PreciseMoon p;
    const SunState sun = sky.Sun(instant.tt);
    p.moon = ObserveMoon(sky.Moon(instant.tt), sun, instant, observer);
    p.sun = ObserveSun(sun, instant, observer);
    p.phase = PhaseOf(p.moon, p.sun);
    p.age = MoonAge(sky, instant.tt);
    return p;
}

PreciseMoon ComputePreciseMoon(const PreciseInstant& instant, const GeodeticPoint& observer) {
    MoonSky sky = MoonSky::Full();
    return ObservePreciseMoon(sky, instant, observer);
}

MoonPath::MoonPath(MoonSky& sky, const GeodeticPoint& viewpoint, double temperature, const CivilDate& origin)
    : BodyPath(viewpoint.height, temperature), sky_(sky), viewpoint_(viewpoint), origin_(origin) {}

BodyNow MoonPath::At(double seconds) const {
    const PreciseInstant instant = InstantFromJst(origin_, seconds);
    const TopocentricMoon m = ObserveMoon(sky_.Moon(instant.tt), sky_.Sun(instant.tt), instant, viewpoint_);
    return {m.azimuth, m.altitude, m.semidiameter};
}

PreciseMoon MoonPath::Observe(double seconds) const {
    return ObservePreciseMoon(sky_, InstantFromJst(origin_, seconds), viewpoint_);
}

double HorizonDip(double height) { return -2.12 / 60.0 * std::sqrt(std::max(height, 0.0)); }

MoonriseMoonset ComputeMoonriseMoonset(const CivilDate& date, const GeodeticPoint& observer, double temperature) {
    ClearUpperVectorState();  // see vector_state.h
    MoonSky sky = MoonSky::ForSearch();
    const MoonPath path(sky, observer, temperature, date);
    const double horizon = HorizonDip(observer.height);
    const auto above = [&](double t) { return path.ApparentAltitude(path.At(t), 1) - horizon; };
    MoonriseMoonset result;
    double previous = 0.0, fPrevious = above(previous);
    for (double t = horizonScanStep; t <= 86400.0 && !(result.moonrise && result.moonset); t += horizonScanStep) {
        const double f = above(t);
        std::optional<MoonHorizonEvent>& event = fPrevious < 0 ? result.moonrise : result.moonset;
        if ((fPrevious < 0) != (f < 0) && !event) {
            const double time = Root(above, previous, t, fPrevious, f, crossingTolerance);
            event = MoonHorizonEvent{time, path.At(time).azimuth};
        }
        previous = t;
        fPrevious = f;
    }
    return result;
}

}  // namespace tovenka
