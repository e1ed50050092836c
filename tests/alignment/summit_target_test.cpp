// The summit's top as the precise search's target: every touch of the top listed with the part
// hit, the disc's contacts with the top against the full chain, near misses left out, and the
// runs made of the days whose centre crosses the top.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "alignment/moon_search.h"
#include "alignment/precise_search.h"
#include "astro/atmospheric_refraction.h"
#include "astro/precise_moon.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "base/angles.h"
#include "base/constants.h"
#include "terrain/summit_top.h"

namespace tovenka {
namespace {

const GeodeticPoint tanuki{35.345873, 138.558366, 669};        // 田貫湖, 15 km west
const GeodeticPoint gotemba{35.3086, 138.9346, 455};           // 御殿場市役所, 19 km south-east
const GeodeticPoint kugenuma{35.315790, 139.465682, 4};        // 鵠沼海岸, 67 km east

// A viewpoint's top and the search input aimed at its middle (the target points into it).
struct SummitAim {
    Skyline sky;
    SummitTop top;
    PreciseSearchInput input;
};
std::unique_ptr<SummitAim> Aim(const GeodeticPoint& viewpoint, const CivilDate& first, int days) {
    auto aim = std::make_unique<SummitAim>();
    SkylineTop seen = ComputeSkylineTop(LoadEmbeddedHeightGrid(), viewpoint);
    aim->sky = std::move(seen.skyline);
    aim->top = seen.top;
    aim->input.viewpoint = viewpoint;
    aim->input.target = SummitTarget(aim->sky, aim->top);
    aim->input.firstDay = first;
    aim->input.days = days;
    return aim;
}

// The body at `seconds` after 0:00 JST of `date`, from the full chain: azimuth, centre before
// refraction and semidiameter, degrees.
struct Sky {
    double azimuth, altitude, semidiameter;
};
using Forward = std::function<Sky(const CivilDate&, double)>;
Sky SunAt(const GeodeticPoint& viewpoint, const CivilDate& date, double seconds) {
    const TopocentricSun s = ComputePreciseSun(InstantFromJst(date, seconds), viewpoint);
    return {s.azimuth, s.altitude, s.semidiameter};
}
Sky MoonAt(const GeodeticPoint& viewpoint, const CivilDate& date, double seconds) {
    const TopocentricMoon m = ComputePreciseMoon(InstantFromJst(date, seconds), viewpoint).moon;
    return {m.azimuth, m.altitude, m.semidiameter};
}

// Whether some sample of the top lies inside the refracted disc: half-ellipses through the
// refracted limbs above and below the centre, as wide as the semidiameter.
bool DiscMeetsTop(const SummitAim& aim, const Sky& body) {
    const double pressure = StandardPressure(aim.input.viewpoint.height);
    const auto refracted = [&](double h) { return h + AtmosphericRefraction(h, pressure, defaultAirTemperature); };
    const double centre = refracted(body.altitude);
    const double up = refracted(body.altitude + body.semidiameter) - centre;
    const double down = centre - refracted(body.altitude - body.semidiameter);
    std::vector<double> azimuths;
    for (double a = 0; a < 2 * aim.top.halfWidth; a += skylineStep) azimuths.push_back(aim.top.left + a);
    azimuths.push_back(aim.top.right);
    for (const double azimuth : azimuths) {
        const double dx = WrapDegreesAnyTurns(azimuth - body.azimuth) * std::cos(centre * degToRad) / body.semidiameter;
        const double dy = *aim.sky.ElevationAt(azimuth) - centre;
        const double scaled = dy / (dy >= 0 ? up : down);
        if (dx * dx + scaled * scaled <= 1) return true;
    }
    return false;
}

// The listed contacts bound the disc's meeting with the top: it meets the top just inside them
// and not just outside.
void ExpectContacts(const SummitAim& aim, const PreciseEvent& e, const Forward& at) {
    ASSERT_TRUE(e.firstContact && e.lastContact) << FormatShortDate(e.date);
    constexpr double margin = 0.2;  // seconds: the disc moves 3" in that time
    EXPECT_FALSE(DiscMeetsTop(aim, at(e.date, *e.firstContact - margin))) << FormatShortDate(e.date);
    EXPECT_TRUE(DiscMeetsTop(aim, at(e.date, *e.firstContact + margin))) << FormatShortDate(e.date);
    EXPECT_TRUE(DiscMeetsTop(aim, at(e.date, *e.lastContact - margin))) << FormatShortDate(e.date);
    EXPECT_FALSE(DiscMeetsTop(aim, at(e.date, *e.lastContact + margin))) << FormatShortDate(e.date);
}

const PreciseEvent* Find(const std::vector<PreciseEvent>& events, const CivilDate& date) {
    for (const PreciseEvent& e : events) {
        if (e.date == date) return &e;
    }
    return nullptr;
}

// The days at the ends of the top: a centre just inside a shoulder, a disc that meets the top
// only with its limb (listed, but no day of a run), and the day before or after that misses it.
TEST(SummitTarget, EventsAtTheEdgesOfTheTop) {
    const struct {
        const char* where;
        GeodeticPoint viewpoint;
        CivilDate date;
        std::string_view part;
        bool touches, centreWithin;
    } cases[] = {
        {"田貫湖", tanuki, {2027, 4, 17}, "剣ヶ峰", false, false},
        {"田貫湖", tanuki, {2027, 4, 18}, "剣ヶ峰", true, true},
        {"田貫湖", tanuki, {2027, 4, 22}, "中央", true, true},
        {"田貫湖", tanuki, {2027, 4, 26}, "左肩", true, false},
        {"田貫湖", tanuki, {2027, 4, 27}, "左肩", false, false},
        {"御殿場", gotemba, {2027, 7, 15}, "右肩", false, false},
        {"御殿場", gotemba, {2027, 7, 16}, "右肩", true, false},
        {"御殿場", gotemba, {2027, 5, 14}, "左肩", true, false},
        {"鵠沼", kugenuma, {2027, 4, 2}, "剣ヶ峰", true, false},
        {"鵠沼", kugenuma, {2027, 4, 3}, "中央", true, true},
        {"鵠沼", kugenuma, {2027, 4, 4}, "白山岳", true, true},
        {"鵠沼", kugenuma, {2027, 4, 5}, "白山岳", false, false},
    };
    for (const auto& c : cases) {
        const auto aim = Aim(c.viewpoint, {2027, 1, 1}, 365);
        ASSERT_TRUE(aim->top.ok());
        const PreciseSearchResult year = SearchPreciseAlignments(aim->input);
        const std::optional<PreciseEvent> day = SolvePreciseDay(aim->input, c.date);
        const std::string what = std::string(c.where) + " " + FormatShortDate(c.date);
        ASSERT_TRUE(day && day->top) << what;
        EXPECT_EQ(TopPartWord(aim->top, day->top->part), c.part) << what;
        EXPECT_EQ(day->top->touches, c.touches) << what;
        EXPECT_EQ(day->top->centreWithin, c.centreWithin) << what;
        EXPECT_EQ(std::fabs(day->offset) <= aim->top.halfWidth * 60, c.centreWithin) << what;
        const PreciseEvent* listed = Find(year.events, c.date);
        EXPECT_EQ(listed != nullptr, c.touches) << what;
        const Forward sun = [&](const CivilDate& d, double t) { return SunAt(c.viewpoint, d, t); };
        if (c.touches) {
            ExpectContacts(*aim, *day, sun);
        } else {
            // A near miss: the disc passes beside the top without meeting it, second by second.
            EXPECT_FALSE(day->firstContact || day->lastContact) << what;
            for (double t = day->time - 600; t <= day->time + 600; t += 1) {
                ASSERT_FALSE(DiscMeetsTop(*aim, sun(c.date, t))) << what << " " << t;
            }
        }
    }
}

// A year's events: every one meets the top; the runs are the days whose centre crosses between
// the shoulders, each with one best day, the one nearest the middle.
TEST(SummitTarget, RunsAreTheDaysOnTheTop) {
    const auto aim = Aim(gotemba, {2027, 1, 1}, 365);
    const PreciseSearchResult year = SearchPreciseAlignments(aim->input);
    ASSERT_GE(year.events.size(), 20u);
    const PreciseSearchResult everyDay = SearchPreciseAlignments(aim->input, DaySelection::everyDay);
    ASSERT_EQ(everyDay.events.size(), year.events.size());  // the quick rejection keeps every touch
    int best = 0;
    for (std::size_t i = 0; i < year.events.size(); ++i) {
        const PreciseEvent& e = year.events[i];
        ASSERT_TRUE(e.top && e.top->touches);
        if (!e.best) continue;
        ++best;
        EXPECT_TRUE(e.top->centreWithin);
        // Its neighbours on the top lie farther from the middle.
        for (const std::size_t j : {i - 1, i + 1}) {
            if (j >= year.events.size() || !year.events[j].top->centreWithin) continue;
            if (std::abs(DaysBetween(e.date, year.events[j].date)) != 1) continue;
            EXPECT_LT(std::fabs(e.offset), std::fabs(year.events[j].offset)) << FormatShortDate(e.date);
        }
    }
    EXPECT_EQ(best, 2);  // May and July
}

// The full moon setting on the top's left shoulder from 御殿場 at dawn (observers saw it touch at
// 6:55 and go by 6:58), its contacts against the full chain; moon days in daylight flagged.
TEST(SummitTarget, TheMoonOnTheTop) {
    const auto aim = Aim(gotemba, {2017, 11, 20}, 30);
    const MoonSearchResult month = SearchMoonAlignments(aim->input);
    const PreciseEvent* fullMoon = nullptr;
    for (const PreciseEvent& e : month.events) {
        ASSERT_TRUE(e.top && e.top->touches && e.phase);
        EXPECT_EQ(InDaylight(*e.phase), e.phase->sunAltitude > -6.0);
        if (e.date == CivilDate{2017, 12, 5}) fullMoon = &e;
    }
    ASSERT_NE(fullMoon, nullptr);
    EXPECT_EQ(fullMoon->side, Side::setting);
    EXPECT_EQ(FormatLongTime(std::round(*fullMoon->firstContact) / 86400), "6:55:33");
    EXPECT_EQ(FormatLongTime(std::round(*fullMoon->lastContact) / 86400), "6:58:13");
    EXPECT_EQ(TopPartWord(aim->top, fullMoon->top->part), "左肩");
    EXPECT_GT(fullMoon->phase->illuminated, 0.97);
    EXPECT_TRUE(InDaylight(*fullMoon->phase));  // the sun 2.6 degrees up
    ExpectContacts(*aim, *fullMoon, [&](const CivilDate& d, double t) { return MoonAt(gotemba, d, t); });
}

// Metres per day: the top's distance times the day's change of offset, in radians.
TEST(SummitTarget, MetresPerDay) {
    const auto aim = Aim(tanuki, {2027, 4, 1}, 60);
    const PreciseSearchResult spring = SearchPreciseAlignments(aim->input);
    const PreciseEvent* best = Find(spring.events, {2027, 4, 22});
    ASSERT_TRUE(best && best->best);
    const auto solve = [&](const CivilDate& d) { return SolvePreciseDay(aim->input, d); };
    const std::optional<double> change = OffsetChangePerDay(*best, solve);
    ASSERT_TRUE(change);
    const double before = Find(spring.events, {2027, 4, 21})->offset, after = Find(spring.events, {2027, 4, 23})->offset;
    EXPECT_DOUBLE_EQ(*change, (after - before) / 2);
    // About 26' a day at 15.4 km: 117 m.
    EXPECT_NEAR(MetresPerDay(aim->top.distance, *change), 117, 1);
    EXPECT_DOUBLE_EQ(MetresPerDay(1000, -60), 1000 * degToRad);
}

}  // namespace
}  // namespace tovenka
