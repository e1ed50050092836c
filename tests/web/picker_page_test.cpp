// The picker page: head and Leaflet base, the reference lines and the guide line for each
// option state, the centre, and the bridge inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/constants.h"
#include "web/picker_page.h"

namespace tovenka {
namespace {

struct Polyline {
    std::vector<std::string> points;  // "lat,lon" as written
    std::string style;                // "{color: 'red', weight: 3, opacity: 1}"
};

// The page's polylines in page order: "L.polyline([", one "[lat,lon]" per line (a comma after
// all but the last), "],<style>).addTo(map);".
std::vector<Polyline> Polylines(const PageLines& page) {
    std::vector<Polyline> lines;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] != "L.polyline([") continue;
        Polyline line;
        for (++i; i < page.size() && page[i].rfind("],", 0) != 0; ++i) {
            const std::string& p = page[i];
            const bool comma = p.back() == ',';
            EXPECT_EQ(p.front(), '[') << p;
            EXPECT_EQ(p[p.size() - (comma ? 2 : 1)], ']') << p;
            line.points.push_back(p.substr(1, p.size() - (comma ? 3 : 2)));
        }
        EXPECT_TRUE(page[i].ends_with(").addTo(map);")) << page[i];
        line.style = page[i].substr(2, page[i].size() - 2 - std::string(").addTo(map);").size());
        lines.push_back(line);
    }
    return lines;
}

std::vector<Polyline> WithWeight(const std::vector<Polyline>& lines, int weight) {
    std::vector<Polyline> out;
    const std::string style = "{color: 'red', weight: " + std::to_string(weight) + ", opacity: 1}";
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const Polyline& l) { return l.style == style; });
    return out;
}

bool Contains(const PageLines& page, const std::string& line) {
    return std::find(page.begin(), page.end(), line) != page.end();
}

double Longitude(const std::string& point) { return std::stod(point.substr(point.find(',') + 1)); }

PickerPageOptions Options(bool shown, bool sunset, std::optional<GuidePoints> points) {
    PickerPageOptions o;
    o.guideLinesShown = shown;
    o.sunsetChosen = sunset;
    o.guidePoints = points;
    o.leafletBaseUrl = "file:///opt/tovenka/leaflet/";
    return o;
}

// The first point of each reference line, as the page has always written it.
constexpr const char* firstOfA = "35.4293060302734,138.788513183594";
constexpr const char* firstOfB = "35.3433990478516,138.828201293945";
constexpr const char* firstOfC = "35.4295921325684,138.674179077148";
constexpr const char* firstOfD = "35.3436508178711,138.634323120117";

TEST(PickerPage, OptionStatesChooseLinesAndCentre) {
    const GuidePoints sunsetPoints = ComputeGuidePoints({2025, 1, 15}, false).points;
    const GuidePoints sunrisePoints = ComputeGuidePoints({2025, 1, 15}, true).points;
    struct Case {
        const char* label;
        PickerPageOptions options;
        std::vector<std::string> referenceFirstPoints;
        bool guideEast;
        bool guideWest;
        std::string setView;  // empty: centred on the guide line's point 6
    };
    const Case cases[] = {
        {"box cleared", Options(false, true, sunsetPoints), {firstOfA, firstOfB, firstOfC, firstOfD}, false, false,
         "map.setView([35.36277,138.7308],10); "},
        // With the guide line the centre is its point 6, at zoom 11 (checked below).
        {"夕日", Options(true, true, sunsetPoints), {firstOfA, firstOfB}, true, false, ""},
        {"朝日", Options(true, false, sunrisePoints), {firstOfC, firstOfD}, false, true, ""},
        // Without points (no crossing found) the chosen side's reference lines remain.
        {"夕日 without points", Options(true, true, std::nullopt), {firstOfA, firstOfB}, false, false,
         "map.setView([35.36277,138.7308],10); "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PageLines page = WritePickerPage(c.options);
        const std::vector<Polyline> lines = Polylines(page);
        const std::vector<Polyline> reference = WithWeight(lines, 3);
        const std::vector<Polyline> guide = WithWeight(lines, 7);
        ASSERT_EQ(reference.size() + guide.size(), lines.size());
        ASSERT_EQ(reference.size(), c.referenceFirstPoints.size());
        for (std::size_t i = 0; i < reference.size(); ++i) {
            EXPECT_EQ(reference[i].points.size(), 16u);
            EXPECT_EQ(reference[i].points.front(), c.referenceFirstPoints[i]);
        }
        ASSERT_EQ(guide.size(), c.guideEast || c.guideWest ? 1u : 0u);
        if (!guide.empty()) {
            ASSERT_EQ(guide[0].points.size(), 16u);
            for (const std::string& p : guide[0].points) {
                if (c.guideEast) {
                    EXPECT_GT(Longitude(p), summitLongitude) << p;
                }
                if (c.guideWest) {
                    EXPECT_LT(Longitude(p), summitLongitude) << p;
                }
            }
        }
        const std::string setView =
            guide.empty() ? c.setView : "map.setView([" + guide[0].points[6] + "],11); ";
        EXPECT_EQ(page[page.size() - 4], setView);
    }
}

TEST(PickerPage, GuideLinesOfTheSolsticesRedrawTheReferenceLines) {
    // The reference lines are the guide lines of 2014-12-21 and 2014-06-21: recomputing them
    // checks the fixed table against the guide computation (float32 probes, the seconds of the
    // crossing, the bearing and the destination in single precision). One float32 step is
    // allowed per coordinate: the old program's sun azimuth differs in its last bit at two of
    // the 64 crossings (B 12 and B 14), and its number text rounds an exact tie in the 16th
    // digit upward (C 14, 137.4302978515625). A second off in the crossing moves a point by
    // several steps.
    struct Case {
        CivilDate date;
        bool sunset;
        std::size_t referenceIndex;  // A/C first, B/D second on each side
        const char* name;
    };
    const Case cases[] = {
        {{2014, 12, 21}, true, 0, "A"},
        {{2014, 6, 21}, true, 1, "B"},
        {{2014, 12, 21}, false, 0, "C"},
        {{2014, 6, 21}, false, 1, "D"},
    };
    const auto withinOneStep = [](const std::string& computed, const std::string& reference) {
        const auto coordinates = [](const std::string& p) {
            const std::size_t comma = p.find(',');
            return std::pair{std::stof(p.substr(0, comma)), std::stof(p.substr(comma + 1))};
        };
        const auto [lat, lon] = coordinates(computed);
        const auto [refLat, refLon] = coordinates(reference);
        const auto near = [](float a, float b) {
            return a == b || std::nextafter(a, b) == b;
        };
        return near(lat, refLat) && near(lon, refLon);
    };
    int exact = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GuideLine line = ComputeGuidePoints(c.date, !c.sunset);
        ASSERT_TRUE(line.complete);
        const std::vector<Polyline> lines = Polylines(WritePickerPage(Options(true, c.sunset, line.points)));
        const std::vector<Polyline> reference = WithWeight(lines, 3);
        const std::vector<Polyline> guide = WithWeight(lines, 7);
        ASSERT_EQ(guide.size(), 1u);
        ASSERT_EQ(guide[0].points.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i) {
            const std::string& computed = guide[0].points[i];
            const std::string& expected = reference.at(c.referenceIndex).points.at(i);
            EXPECT_TRUE(withinOneStep(computed, expected)) << i << ": " << computed << " vs " << expected;
            exact += computed == expected;
        }
    }
    EXPECT_GE(exact, 61);
}

TEST(PickerPage, HeadLoadsLeafletFromTheGivenBaseOnly) {
    for (const std::string base : {"file:///opt/tovenka/leaflet/", "http://127.0.0.1:8123/lib"}) {
        PickerPageOptions o = Options(false, true, std::nullopt);
        o.leafletBaseUrl = base;
        const PageLines page = WritePickerPage(o);
        const std::string folder = base.back() == '/' ? base : base + "/";
        ASSERT_GE(page.size(), 13u);
        EXPECT_EQ(page[0], "<!DOCTYPE html>");
        EXPECT_EQ(page[3], "<meta charset=\"UTF-8\"> ");
        EXPECT_EQ(page[4], "<title>Tovenka v2.3</title> ");
        EXPECT_TRUE(Contains(page, "<link rel=\"stylesheet\" href=\"" + folder + "leaflet.css\" />"));
        EXPECT_TRUE(Contains(page, "<script src=\"" + folder + "leaflet.js\"></script>"));
        for (const std::string& line : page) {
            if (line.find("leaflet.") == std::string::npos) continue;
            EXPECT_NE(line.find(folder), std::string::npos) << line;
        }
        EXPECT_EQ(page.back(), "</html>");
    }
}

TEST(PickerPage, BridgeInputsAndLayers) {
    const PageLines page = WritePickerPage(Options(false, true, std::nullopt));
    for (const char* id : {"lat", "lng", "zoomLevel", "clat", "clon", "alt"}) {
        EXPECT_TRUE(Contains(page, std::string("<input type=\"hidden\" id=\"") + id + "\">")) << id;
    }
    EXPECT_TRUE(Contains(page, "document.getElementById(\"lat\").value = e.latlng.lat.toString();"));
    EXPECT_TRUE(Contains(page, "document.getElementById(\"lng\").value = e.latlng.lng.toString();"));
    EXPECT_TRUE(Contains(page, "map.on('click', onMapClick);"));
    EXPECT_TRUE(Contains(page, "L.control.layers(baseLayers).addTo(map);"));
    EXPECT_TRUE(Contains(page, "L.circle([35.3622222+0.001, 138.7313889+0.001], 10000+300, {"));
    // Six tile layers; only the GSI standard map is added to the map.
    const auto layers = std::count_if(page.begin(), page.end(),
                                      [](const std::string& l) { return l.find("L.tileLayer(") != std::string::npos; });
    EXPECT_EQ(layers, 6);
    const auto shown = std::count_if(page.begin(), page.end(), [](const std::string& l) {
        return l.find("L.tileLayer(") != std::string::npos && l.ends_with(".addTo(map);");
    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const std::string& l) {
        return l.starts_with("var gsi_std = L.tileLayer('https://cyberjapandata.gsi.go.jp/xyz/std/{z}/{x}/{y}.png'");
    }));
}

}  // namespace
}  // namespace tovenka
