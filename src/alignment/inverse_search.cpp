#include "alignment/inverse_search.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "alignment/moon_search.h"
#include "alignment/target_crossing.h"
#include "astro/body_path.h"
#include "astro/precise_moon.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "base/vector_state.h"
#include "terrain/skyline.h"

namespace tovenka {
namespace {

constexpr double secondsPerDay = 86400.0;
constexpr double degrees = 3.14159265358979323846 / 180.0;  // radians per degree

// A place is settled when the disc's centre passes within this of where it is asked to,
// degrees across its path (0.002'), far inside what the crossing's 0.01 s can tell.
constexpr double settledMiss = 0.002 / 60.0;
constexpr int settleIterations = 12;
// A crossing already found is looked for again within this of it (the place moves a little
// between two steps), seconds; the body's altitude changes one way only in that time.
constexpr double hintReach = 2 * 3600.0;
// The body's direction of motion is taken over this either side of the crossing, seconds.
constexpr double motionStep = 30.0;
// Rounds of skyline and place: the skyline's top seldom changes after the first.
constexpr int skylineRounds = 4;

// One date's body seen from many viewpoints, sharing its samples.
class DaySky {
public:
    virtual ~DaySky() = default;
    virtual std::unique_ptr<BodyPath> PathFrom(const PreciseSearchInput& input) = 0;
    // The precise search's crossing for that viewpoint and target on the date, looked for over
    // the whole day.
    virtual std::optional<double> DayCrossing(const PreciseSearchInput& input) = 0;
    // The moon's lit fraction and age at a time, for the moon.
    virtual void AddPhase(const PreciseSearchInput&, double, InversePoint&) {}
};

class SunDay : public DaySky {
public:
    explicit SunDay(const CivilDate& date) : date_(date), samples_(DailySunSamples()) {}
    std::unique_ptr<BodyPath> PathFrom(const PreciseSearchInput& input) override {
        return std::make_unique<SunPath>(samples_, input.viewpoint, input.temperature, date_);
    }
    std::optional<double> DayCrossing(const PreciseSearchInput& input) override {
        const auto e = SolvePreciseDay(input, date_);
        return e ? std::optional<double>(e->time) : std::nullopt;
    }

private:
    CivilDate date_;
    SunSamples samples_;
};

class MoonDay : public DaySky {
public:
    explicit MoonDay(const CivilDate& date) : date_(date), sky_(MoonSky::ForSearch()) {}
    std::unique_ptr<BodyPath> PathFrom(const PreciseSearchInput& input) override {
        return std::make_unique<MoonPath>(sky_, input.viewpoint, input.temperature, date_);
    }
    std::optional<double> DayCrossing(const PreciseSearchInput& input) override {
        const auto e = SolveMoonDay(input, date_);
        return e ? std::optional<double>(e->time) : std::nullopt;
    }
    void AddPhase(const PreciseSearchInput& input, double time, InversePoint& point) override {
        const PreciseMoon m = MoonPath(sky_, input.viewpoint, input.temperature, date_).Observe(time);
        point.illuminated = m.phase.illuminated;
        point.age = m.age;
    }

private:
    CivilDate date_;
    MoonSky sky_;
};

// The body's crossing with a point seen from one viewpoint.
struct Crossing {
    double time = 0.0;
    BodyNow body;
    double altitude = 0.0;     // refracted centre
    double offset = 0.0;       // the body's azimuth minus the target's, degrees
    double across = 0.0;       // the target's distance from the centre's path, degrees (sign of offset)
    double acrossRate = 0.0;   // d(across)/d(offset): cos(altitude) sin(the path's slope)
};

class LineSolver {
public:
    LineSolver(const InverseSearchInput& input, DaySky& sky) : input_(input), sky_(sky) {}

    // The viewpoint at `bearing` and `distance` (metres) from the summit point, at the observer's
    // height; `ground` tells whether the ground's height was found there.
    GeodeticPoint PlaceAt(double bearing, double distance, bool& ground) const {
        GeodeticPoint p;
        GeographicLib::Geodesic::WGS84().Direct(input_.targetPoint.latitude, input_.targetPoint.longitude, bearing,
                                                distance, p.latitude, p.longitude);
        p.height = input_.height;
        ground = true;
        if (input_.ground) {
            const std::optional<double> h = input_.ground(p.latitude, p.longitude);
            // At sea the search goes on from sea level, so that it can still reach land.
            p.height += h.value_or(0.0);
            ground = h.has_value();
        }
        return p;
    }

    PreciseSearchInput SearchInput(const GeodeticPoint& viewpoint, const GeodeticPoint& aim) const {
        PreciseSearchInput s;
        s.viewpoint = viewpoint;
        s.target = PointTarget(viewpoint, aim, input_.k);
        s.temperature = input_.temperature;
        s.firstDay = input_.date;
        s.days = 1;
        return s;
    }

    std::optional<Crossing> CrossingFrom(const PreciseSearchInput& s, std::optional<double>& hint) {
        const std::unique_ptr<BodyPath> path = sky_.PathFrom(s);
        std::optional<double> time;
        if (hint) {
            const double sign = input_.side == Side::setting ? 1.0 : -1.0;
            const CrossingSpan span{*hint - sign * hintReach, *hint + sign * hintReach};
            time = SolveLevel(*path, s.target.apparentElevation, 0, span, hint, crossingTolerance);
        }
        if (!time) time = sky_.DayCrossing(s);
        if (!time || *time < 0 || *time >= secondsPerDay) return std::nullopt;
        hint = time;
        Crossing c;
        c.time = *time;
        c.body = path->At(*time);
        c.altitude = path->ApparentAltitude(c.body, 0);
        c.offset = WrappedDegrees(c.body.azimuth - s.target.azimuth);
        const BodyNow before = path->At(*time - motionStep), after = path->At(*time + motionStep);
        const double dx = WrappedDegrees(after.azimuth - before.azimuth) * std::cos(c.altitude * degrees);
        const double dy = path->ApparentAltitude(after, 0) - path->ApparentAltitude(before, 0);
        c.acrossRate = std::cos(c.altitude * degrees) * std::fabs(dy) / std::hypot(dx, dy);
        c.across = c.offset * c.acrossRate;
        return c;
    }

    struct Settled {
        double bearing = 0.0;
        GeodeticPoint place;
        bool ground = true;
        Crossing crossing;
    };

    // The bearing at `distance` from which the target lies `miss` degrees across the centre's
    // path (0: the centre meets it), from `bearing` on.
    std::optional<Settled> Settle(double distance, double bearing, const GeodeticPoint& aim, double miss,
                                  std::optional<double>& hint, MissingReason& reason) {
        double previousBearing = 0.0, previousResidual = 0.0;
        bool havePrevious = false;
        for (int n = 0; n < settleIterations; ++n) {
            Settled s;
            s.bearing = bearing;
            s.place = PlaceAt(bearing, distance, s.ground);
            const PreciseSearchInput search = SearchInput(s.place, aim);
            const std::optional<Crossing> c = CrossingFrom(search, hint);
            if (!c || SideOf(s.place, search.target) != input_.side) {
                reason = MissingReason::noCrossing;
                return std::nullopt;
            }
            s.crossing = *c;
            const double residual = c->across - miss;
            if (std::fabs(residual) < settledMiss) return s;
            // The target's azimuth grows with the bearing, the offset falls: about -acrossRate a degree.
            double slope = -c->acrossRate;
            if (havePrevious && bearing != previousBearing) {
                const double secant = (residual - previousResidual) / (bearing - previousBearing);
                if (secant < 0.3 * slope && secant > 3.0 * slope) slope = secant;
            }
            if (slope == 0.0) break;
            previousBearing = bearing;
            previousResidual = residual;
            havePrevious = true;
            bearing = std::fmod(bearing - residual / slope + 360.0, 360.0);
        }
        reason = MissingReason::notSolved;
        return std::nullopt;
    }

    void Solve(double distanceKm, InverseLine& line) {
        const double distance = distanceKm * 1000.0;
        MissingReason reason = MissingReason::noCrossing;
        const bool skyline = input_.target == Target::skyline;
        // The skyline's top seen from the last place is the likeliest top from this one.
        GeodeticPoint aim = skyline && top_ ? *top_ : input_.targetPoint;
        std::optional<double> hint = hint_;
        double bearing = bearing_.value_or(input_.side == Side::setting ? 90.0 : 270.0);
        std::optional<Settled> s = Settle(distance, bearing, aim, 0.0, hint, reason);
        if (s && skyline) {
            // The centre meets the skyline at its top when it meets the top's grid node, the
            // point seen highest: settle on that node until it stays the same.
            bool same = false;
            for (int round = 0; s && round < skylineRounds && !same; ++round) {
                const Skyline sky = ComputeSkyline(*input_.grid, s->place, input_.k);
                if (!sky.ok()) {
                    s.reset();
                    reason = MissingReason::onGrid;
                    break;
                }
                same = sky.highestPoint.latitude == aim.latitude && sky.highestPoint.longitude == aim.longitude;
                if (same) break;
                aim = sky.highestPoint;
                s = Settle(distance, s->bearing, aim, 0.0, hint, reason);
            }
            if (s && !same) {
                s.reset();
                reason = MissingReason::notSolved;
            }
        }
        if (s && !s->ground) {
            s.reset();
            reason = MissingReason::atSea;
        }
        if (!s) {
            line.missing.push_back({distanceKm, reason});
            return;
        }
        bearing_ = s->bearing;
        hint_ = hint;
        if (skyline) top_ = aim;

        InversePoint p;
        p.distanceKm = distanceKm;
        p.bearing = s->bearing;
        p.place = s->place;
        p.aim = aim;
        p.time = s->crossing.time;
        p.azimuth = s->crossing.body.azimuth;
        p.altitude = s->crossing.altitude;
        p.offset = s->crossing.offset * 60.0;
        p.semidiameter = s->crossing.body.semidiameter;
        const PreciseSearchInput search = SearchInput(s->place, aim);
        sky_.AddPhase(search, p.time, p);
        // The edges: the target on the disc's limb, either side of the centre's path.
        for (const double side : {-1.0, 1.0}) {
            const double miss = side * p.semidiameter;
            const double guess = s->bearing - miss / std::max(s->crossing.acrossRate, 0.1);
            std::optional<double> edgeHint = hint;
            MissingReason ignored;
            if (const auto edge = Settle(distance, guess, aim, miss, edgeHint, ignored)) {
                const bool first = WrappedDegrees(edge->bearing - s->bearing) < 0;
                p.band[first ? 0 : 1] = edge->place;
            }
        }
        if (input_.visibility) p.targetVisible = input_.visibility(p.place, aim);
        line.points.push_back(p);
    }

private:
    const InverseSearchInput& input_;
    DaySky& sky_;
    // The last place's bearing and time: the next distance starts from them.
    std::optional<double> bearing_, hint_;
    std::optional<GeodeticPoint> top_;  // the skyline's top met from the last place
};

std::unique_ptr<DaySky> SkyOf(const InverseSearchInput& input) {
    if (input.body == Body::moon) return std::make_unique<MoonDay>(input.date);
    return std::make_unique<SunDay>(input.date);
}

}  // namespace

double LineDistanceCount(double fromKm, double toKm, double stepKm) {
    if (!(stepKm > 0) || !(fromKm <= toKm)) return 0;
    return std::floor((toKm - fromKm) / stepKm + 1e-6) + 1;
}

std::vector<double> LineDistances(double fromKm, double toKm, double stepKm) {
    std::vector<double> distances;
    const double count = LineDistanceCount(fromKm, toKm, stepKm);
    for (int n = 0; n < count; ++n) distances.push_back(fromKm + n * stepKm);
    return distances;
}

std::optional<TargetPass> PassOverTarget(const InverseSearchInput& input, const GeodeticPoint& viewpoint) {
    ClearUpperVectorState();  // see vector_state.h
    if (!InPreciseYears(input.date)) return std::nullopt;
    const std::unique_ptr<DaySky> sky = SkyOf(input);
    LineSolver solver(input, *sky);
    PreciseSearchInput search = solver.SearchInput(viewpoint, input.targetPoint);
    GeodeticPoint aim = input.targetPoint;
    Skyline skyline;
    if (input.target == Target::skyline) skyline = ComputeSkyline(*input.grid, viewpoint, input.k);
    if (skyline.ok()) {
        search.target = SkylineTarget(skyline);
        aim = skyline.highestPoint;
    }
    if (SideOf(viewpoint, search.target) != input.side) return std::nullopt;
    std::optional<PreciseEvent> e;
    if (input.body == Body::moon) {
        if (const auto m = SolveMoonDay(search, input.date)) e = *m;
    } else {
        e = SolvePreciseDay(search, input.date);
    }
    if (!e) return std::nullopt;
    std::optional<double> hint = e->time;
    const std::optional<Crossing> c = solver.CrossingFrom(solver.SearchInput(viewpoint, aim), hint);
    if (!c) return std::nullopt;
    return TargetPass{e->time, e->offset, c->across, c->body.semidiameter};
}

InverseLine SearchInverseLine(const InverseSearchInput& input) {
    ClearUpperVectorState();  // see vector_state.h
    InverseLine line;
    if (!InPreciseYears(input.date)) {
        line.status = PreciseSearchStatus::outsideYears;
        return line;
    }
    const std::unique_ptr<DaySky> sky = SkyOf(input);
    LineSolver solver(input, *sky);
    for (const double d : LineDistances(input.fromKm, input.toKm, input.stepKm)) solver.Solve(d, line);
    return line;
}

}  // namespace tovenka
