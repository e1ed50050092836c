// Where to stand on a date: every place of the line fed back to the forward search gives the
// crossing on that date, at the same second, on the target; distances without a crossing are
// left out with their reason; the band's edges put the disc's limb on the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <iostream>
#include <optional>
#include <string>

#include "alignment/inverse_search.h"
#include "alignment/moon_search.h"
#include "alignment/target_crossing.h"
#include "astro/atmospheric_refraction.h"
#include "astro/precise_moon.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "terrain/horizon.h"
#include "terrain/skyline.h"
#include "terrain/terrain_sources.h"

namespace tovenka {
namespace {

constexpr double degrees = 3.14159265358979323846 / 180.0;

InverseSearchInput Input(Body body, Side side, const CivilDate& date, double fromKm = 10, double toKm = 150,
                         double stepKm = 20) {
    InverseSearchInput input;
    input.body = body;
    input.side = side;
    input.date = date;
    input.fromKm = fromKm;
    input.toKm = toKm;
    input.stepKm = stepKm;
    return input;
}

PreciseSearchInput ForwardInput(const InversePoint& p, const PreciseTarget& target, const CivilDate& date) {
    PreciseSearchInput s;
    s.viewpoint = p.place;
    s.target = target;
    s.firstDay = date;
    s.days = 1;
    return s;
}

// The forward search's crossing from a place of the line.
std::optional<PreciseEvent> Forward(Body body, const PreciseSearchInput& s, const CivilDate& date) {
    if (body == Body::moon) {
        const auto e = SolveMoonDay(s, date);
        return e ? std::optional<PreciseEvent>(*e) : std::nullopt;
    }
    return SolvePreciseDay(s, date);
}

// Every place fed back to the forward search: an event on the date, on the asked side, on the
// target and at the line's time. Asked of the line: offsets under 0.5' (the moon's 1.0') and
// times within 10 s (15 s); both searches solve the same crossing, so it holds to 0.01' and
// a fraction of a second.
void ExpectForwardAgrees(const InverseSearchInput& input, const InverseLine& line, const std::string& what) {
    const bool moon = input.body == Body::moon;
    double worstOffset = 0, worstTime = 0;
    for (const InversePoint& p : line.points) {
        const std::string at = what + " at " + std::to_string(p.distanceKm) + " km";
        Skyline skyline;
        PreciseTarget target = PointTarget(p.place, p.aim, input.k);
        if (input.target == Target::skyline) {
            skyline = ComputeSkyline(*input.grid, p.place, input.k);
            ASSERT_TRUE(skyline.ok()) << at;
            target = SkylineTarget(skyline);
        }
        const auto e = Forward(input.body, ForwardInput(p, target, input.date), input.date);
        ASSERT_TRUE(e) << at;
        EXPECT_EQ(e->date, input.date) << at;
        EXPECT_EQ(e->side, input.side) << at;
        EXPECT_LT(std::fabs(e->offset), 0.01) << at;
        EXPECT_LT(std::fabs(e->time - p.time), 0.5) << at;
        EXPECT_NEAR(e->altitude, p.altitude, 0.01) << at;
        // The place lies at its distance from the summit point, at the observer's height.
        EXPECT_NEAR(ComputePreciseDirection(input.targetPoint, p.place).groundDistance, p.distanceKm * 1000, 0.5) << at;
        EXPECT_EQ(p.illuminated.has_value(), moon) << at;
        worstOffset = std::max(worstOffset, std::fabs(e->offset));
        worstTime = std::max(worstTime, std::fabs(e->time - p.time));
    }
    std::cout << what << ": worst offset " << worstOffset << "', time " << worstTime << " s\n";
}

struct LineCase {
    const char* what;
    Body body;
    Side side;
    CivilDate date;
    double height;
};

TEST(InverseSearch, EveryPlaceMeetsTheTargetInTheForwardSearch) {
    const LineCase cases[] = {
        {"sun setting in February", Body::sun, Side::setting, {2027, 2, 4}, 0},
        {"sun rising in April", Body::sun, Side::rising, {2027, 4, 21}, 0},
        {"sun setting at midsummer, high up", Body::sun, Side::setting, {2030, 6, 21}, 1500},
        {"full moon rising", Body::moon, Side::rising, {2027, 10, 15}, 0},
        {"crescent setting", Body::moon, Side::setting, {2027, 8, 4}, 0},
        {"moon setting at dawn in winter", Body::moon, Side::setting, {2028, 1, 12}, 300},
    };
    for (const LineCase& c : cases) {
        InverseSearchInput input = Input(c.body, c.side, c.date);
        input.height = c.height;
        const InverseLine line = SearchInverseLine(input);
        ASSERT_EQ(line.status, PreciseSearchStatus::ok) << c.what;
        EXPECT_EQ(line.points.size() + line.missing.size(), 8u) << c.what;
        EXPECT_GE(line.points.size(), 6u) << c.what;
        for (const auto& m : line.missing) EXPECT_EQ(m.reason, MissingReason::noCrossing) << c.what;
        ExpectForwardAgrees(input, line, c.what);
        // The line is one piece: it bends as the summit sinks toward the horizon, but neighbouring
        // places do not jump about the summit.
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            EXPECT_LT(std::fabs(WrappedDegrees(line.points[i].bearing - line.points[i - 1].bearing)), 20.0) << c.what;
        }
    }
}

// The centre passes through the skyline's top itself: the forward search must still see the
// crossing (at 12 km the solved centre stands a hair below the top).
TEST(InverseSearch, SkylineLineMeetsTheSkylinesTop) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    for (const Body body : {Body::sun, Body::moon}) {
        InverseSearchInput input = body == Body::sun ? Input(body, Side::setting, {2027, 2, 4}, 12, 60, 24)
                                                     : Input(body, Side::rising, {2027, 10, 15}, 12, 60, 24);
        input.target = Target::skyline;
        input.grid = &grid;
        const InverseLine line = SearchInverseLine(input);
        ASSERT_EQ(line.points.size(), 3u);
        ExpectForwardAgrees(input, line, body == Body::sun ? "sun on the skyline" : "moon on the skyline");
        // The skyline's top is not the summit point.
        EXPECT_NE(line.points[0].aim.latitude, input.targetPoint.latitude);
    }
}

// The observer on the ground: the line follows the land, and leaves out the sea.
TEST(InverseSearch, GroundHeightsBendTheLineAndTheSeaIsLeftOut) {
    InverseSearchInput input = Input(Body::sun, Side::setting, {2027, 2, 4}, 10, 150, 20);
    // Land rising to the north, sea east of 139.8 degrees.
    input.ground = [](double latitude, double longitude) -> std::optional<double> {
        if (longitude > 139.8) return std::nullopt;
        return 200.0 + 4000.0 * (latitude - 35.3);
    };
    input.height = 1.5;
    input.visibility = [](const GeodeticPoint& viewpoint, const GeodeticPoint&) -> std::optional<bool> {
        return viewpoint.longitude < 139.5;
    };
    const InverseLine line = SearchInverseLine(input);
    ASSERT_GE(line.points.size(), 4u);
    for (const InversePoint& p : line.points) {
        EXPECT_NEAR(p.place.height, 201.5 + 4000.0 * (p.place.latitude - 35.3), 1e-6);
        ASSERT_TRUE(p.targetVisible);
        EXPECT_EQ(*p.targetVisible, p.place.longitude < 139.5);
    }
    ExpectForwardAgrees(input, line, "on the ground");
    ASSERT_FALSE(line.missing.empty());
    for (const auto& m : line.missing) EXPECT_EQ(m.reason, MissingReason::atSea) << m.distanceKm;
    // The same line at a fixed height stands elsewhere.
    InverseSearchInput fixed = input;
    fixed.ground = nullptr;
    const InverseLine flat = SearchInverseLine(fixed);
    ASSERT_FALSE(flat.points.empty());
    EXPECT_GT(std::fabs(flat.points[0].bearing - line.points[0].bearing), 0.01);
}

// On the region grid's ground with the eye 1.5 m up: the line walks over the land east and west
// of the mountain, every place checked against the forward search, and the summit's sight
// marked from the same terrain.
TEST(InverseSearch, OnTheRegionGridsGround) {
    std::string error;
    const std::shared_ptr<const HeightSource> region = OpenRegionGrid(TOVENKA_REGION_GRID_FILE, error);
    ASSERT_TRUE(region) << error;
    const LineCase cases[] = {
        {"sun setting over the ground", Body::sun, Side::setting, {2027, 2, 4}, 1.5},
        {"sun rising over the ground", Body::sun, Side::rising, {2027, 4, 21}, 1.5},
        {"full moon rising over the ground", Body::moon, Side::rising, {2027, 10, 15}, 1.5},
        {"crescent setting over the ground", Body::moon, Side::setting, {2027, 8, 4}, 1.5},
    };
    for (const LineCase& c : cases) {
        InverseSearchInput input = Input(c.body, c.side, c.date, 8, 24, 2);
        input.height = c.height;
        input.ground = [&](double latitude, double longitude) { return region->HeightAt(latitude, longitude); };
        input.visibility = [&](const GeodeticPoint& viewpoint, const GeodeticPoint&) -> std::optional<bool> {
            return ComputeSummitVisibility(*region, viewpoint).visible;
        };
        const InverseLine line = SearchInverseLine(input);
        EXPECT_GE(line.points.size(), 5u) << c.what;
        for (const InversePoint& p : line.points) {
            const std::optional<double> ground = region->HeightAt(p.place.latitude, p.place.longitude);
            ASSERT_TRUE(ground) << c.what;
            EXPECT_NEAR(p.place.height, *ground + 1.5, 1e-9) << c.what;
            EXPECT_TRUE(p.targetVisible) << c.what;
        }
        for (const auto& m : line.missing) {
            // Beyond the grid's edge, about 20 km out, the ground has no height.
            EXPECT_EQ(m.reason, m.distanceKm > 16 ? MissingReason::atSea : MissingReason::noCrossing) << c.what;
        }
        ExpectForwardAgrees(input, line, c.what);
    }
}

TEST(InverseSearch, DistancesWithoutACrossingAreLeftOut) {
    // At midwinter the sun culminates 31 degrees up over the summit; from 2 to 5 km at sea level
    // the summit stands higher than that.
    const InverseLine near = SearchInverseLine(Input(Body::sun, Side::setting, {2027, 12, 22}, 2, 5, 1));
    EXPECT_TRUE(near.points.empty());
    ASSERT_EQ(near.missing.size(), 4u);
    for (const auto& m : near.missing) EXPECT_EQ(m.reason, MissingReason::noCrossing);
    // The moon crosses a level once a lunar day: some date has no setting over the summit.
    int datesWithout = 0;
    for (int d = 0; d < 31; ++d) {
        const InverseLine line = SearchInverseLine(Input(Body::moon, Side::setting, AddDays({2027, 3, 1}, d), 60, 60, 1));
        if (line.points.empty()) {
            ++datesWithout;
            ASSERT_EQ(line.missing.size(), 1u);
            EXPECT_EQ(line.missing[0].reason, MissingReason::noCrossing);
        }
    }
    EXPECT_GE(datesWithout, 1);
    // Outside the precise model's years nothing is searched.
    const InverseLine outside = SearchInverseLine(Input(Body::sun, Side::setting, {2101, 1, 1}));
    EXPECT_EQ(outside.status, PreciseSearchStatus::outsideYears);
    EXPECT_TRUE(outside.points.empty());
}

// The smallest angle between the body's refracted centre and the target seen from `place`
// around `time`, and the semidiameter then, degrees.
struct Closest {
    double separation = 1e9, semidiameter = 0;
};
Closest ClosestApproach(Body body, const GeodeticPoint& place, const GeodeticPoint& aim, const CivilDate& date,
                        double time) {
    const PreciseDirection target = ComputePreciseDirection(place, aim);
    const auto at = [&](double t) {
        const PreciseInstant instant = InstantFromJst(date, t);
        double azimuth, altitude, semidiameter;
        if (body == Body::moon) {
            const PreciseMoon m = ComputePreciseMoon(instant, place);
            azimuth = m.moon.azimuth, altitude = m.moon.altitude, semidiameter = m.moon.semidiameter;
        } else {
            const TopocentricSun s = ComputePreciseSun(instant, place);
            azimuth = s.azimuth, altitude = s.altitude, semidiameter = s.semidiameter;
        }
        const double apparent =
            altitude + AtmosphericRefraction(altitude, StandardPressure(place.height), defaultAirTemperature);
        const double dx = WrappedDegrees(azimuth - target.azimuth) * std::cos(apparent * degrees);
        return Closest{std::hypot(dx, apparent - target.apparentElevation), semidiameter};
    };
    Closest best;
    double bestTime = time;
    for (double t = time - 900; t <= time + 900; t += 10) {
        const Closest c = at(t);
        if (c.separation < best.separation) best = c, bestTime = t;
    }
    for (double t = bestTime - 10; t <= bestTime + 10; t += 0.25) {
        const Closest c = at(t);
        if (c.separation < best.separation) best = c;
    }
    return best;
}

TEST(InverseSearch, TheBandsEdgesPutTheLimbOnTheTarget) {
    const LineCase cases[] = {
        {"sun setting", Body::sun, Side::setting, {2027, 2, 4}, 0},
        {"full moon rising", Body::moon, Side::rising, {2027, 10, 15}, 0},
    };
    for (const LineCase& c : cases) {
        const InverseLine line = SearchInverseLine(Input(c.body, c.side, c.date, 30, 110, 80));
        ASSERT_EQ(line.points.size(), 2u) << c.what;
        for (const InversePoint& p : line.points) {
            const std::string at = std::string(c.what) + " at " + std::to_string(p.distanceKm) + " km";
            // From the line's place the centre passes through the target.
            EXPECT_LT(ClosestApproach(c.body, p.place, p.aim, c.date, p.time).separation, 0.2 / 60) << at;
            double bearings[2];
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(p.band[i]) << at;
                const Closest edge = ClosestApproach(c.body, *p.band[i], p.aim, c.date, p.time);
                EXPECT_NEAR(edge.separation, edge.semidiameter, 0.2 / 60) << at << " edge " << i;
                bearings[i] = ComputePreciseDirection(p.aim, *p.band[i]).azimuth;
            }
            // Either side of the line, the smaller bearing first, some hundreds of metres apart.
            EXPECT_LT(WrappedDegrees(bearings[0] - p.bearing), 0) << at;
            EXPECT_GT(WrappedDegrees(bearings[1] - p.bearing), 0) << at;
            const double width = ComputePreciseDirection(*p.band[0], *p.band[1]).groundDistance;
            EXPECT_GT(width, p.distanceKm * 1000 * 0.5 * p.semidiameter * degrees) << at;
            EXPECT_LT(width, p.distanceKm * 1000 * 4 * p.semidiameter * degrees) << at;
        }
    }
}

// A viewpoint's own pass lies inside the band exactly when the line's band edges at its distance
// enclose it: Kugenuma around its day of April 2027, the sun aimed at the summit point.
TEST(InverseSearch, AViewpointIsInsideTheBandWhenTheLinesEdgesEncloseIt) {
    const GeodeticPoint kugenuma{35.315790, 139.465682, 4};
    const PreciseDirection fromSummit = ComputePreciseDirection(preciseSummitPoint, kugenuma);
    const double distanceKm = fromSummit.groundDistance / 1000.0;
    int inside = 0;
    for (int d = 0; d < 5; ++d) {
        InverseSearchInput input = Input(Body::sun, Side::setting, AddDays({2027, 4, 1}, d), distanceKm, distanceKm);
        input.height = kugenuma.height;
        const InverseLine line = SearchInverseLine(input);
        ASSERT_EQ(line.points.size(), 1u);
        const InversePoint& p = line.points[0];
        ASSERT_TRUE(p.band[0] && p.band[1]);
        const double from = ComputePreciseDirection(preciseSummitPoint, *p.band[0]).azimuth;
        const double to = ComputePreciseDirection(preciseSummitPoint, *p.band[1]).azimuth;
        const bool enclosed = WrappedDegrees(fromSummit.azimuth - from) > 0 && WrappedDegrees(to - fromSummit.azimuth) > 0;
        const auto pass = PassOverTarget(input, kugenuma);
        ASSERT_TRUE(pass);
        EXPECT_EQ(pass->InBand(), enclosed) << d;
        inside += enclosed;
    }
    EXPECT_GE(inside, 1);
    EXPECT_LE(inside, 3);
}

TEST(InverseSearch, LineDistances) {
    EXPECT_EQ(LineDistances(10, 150, 2).size(), 71u);
    EXPECT_EQ(LineDistances(10, 10, 2), std::vector<double>{10});
    EXPECT_EQ(LineDistances(0.1, 0.3, 0.1).size(), 3u);  // 0.3 is reached despite the rounding
    EXPECT_TRUE(LineDistances(20, 10, 1).empty());
    EXPECT_TRUE(LineDistances(10, 20, 0).empty());
    EXPECT_TRUE(LineDistances(10, 20, -1).empty());
    EXPECT_EQ(LineDistanceCount(0, 500, 0.0001), 5000001);
}

}  // namespace
}  // namespace tovenka
