// tovenka-cli where: the line's JSON, one line per day, the moon's phase, and bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_run.h"

namespace tovenka::cli {
namespace {

std::vector<nlohmann::ordered_json> Lines(const std::vector<std::string>& args) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    return keys;
}

TEST(WhereCli, TheSunsLineWithItsFields) {
    const auto lines = Lines({"where", "2027/02/04", "--from-km", "20", "--to-km", "100", "--step-km", "40"});
    ASSERT_EQ(lines.size(), 1u);
    const auto& j = lines[0];
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"date", "body", "side", "target", "points", "missing"}));
    EXPECT_EQ(j["date"], "2027/02/04");
    EXPECT_EQ(j["body"], "sun");
    EXPECT_EQ(j["side"], "set");
    EXPECT_EQ(j["target"], "point");
    ASSERT_EQ(j["points"].size(), 3u);
    EXPECT_TRUE(j["missing"].empty());
    double previous = 0;
    for (const auto& p : j["points"]) {
        const auto keys = Keys(p);
        const std::vector<std::string> first(keys.begin(), keys.begin() + 7);
        EXPECT_EQ(first, (std::vector<std::string>{"lat", "lon", "elev", "distanceKm", "time", "altitude",
                                                   "summitVisible"}));
        EXPECT_GT(p["distanceKm"].get<double>(), previous);
        previous = p["distanceKm"].get<double>();
        // East of the summit, in the afternoon: the nearer, the higher the summit stands and the earlier.
        EXPECT_GT(p["lon"].get<double>(), 138.73);
        EXPECT_EQ(p["elev"], 0.0);
        EXPECT_GE(p["time"].get<std::string>(), "15:30:00");
        EXPECT_LE(p["time"].get<std::string>(), "17:20:00");
        // The region grid beside the tool reaches about 20 km east: beyond it nothing is said.
        EXPECT_EQ(p["summitVisible"].is_null(), p["distanceKm"].get<double>() > 25);
        EXPECT_LT(std::fabs(p["offsetArcmin"].get<double>()), 0.01);
        EXPECT_EQ(p["band"].size(), 2u);
        EXPECT_FALSE(p.contains("phase"));
    }
}

TEST(WhereCli, MoonDaysOneLineEach) {
    const auto lines = Lines({"where", "2027/10/14", "--body", "moon", "--side", "rise", "--target", "skyline",
                              "--from-km", "16", "--to-km", "16", "--days", "3"});
    ASSERT_EQ(lines.size(), 3u);
    const char* dates[] = {"2027/10/14", "2027/10/15", "2027/10/16"};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(lines[d]["date"], dates[d]);
        EXPECT_EQ(lines[d]["body"], "moon");
        EXPECT_EQ(lines[d]["side"], "rise");
        EXPECT_EQ(lines[d]["target"], "skyline");
        ASSERT_EQ(lines[d]["points"].size(), 1u) << dates[d];
    }
    // The full moon of 2027/10/15 rises on the skyline at dusk, seen from west of the summit.
    const auto& p = lines[1]["points"][0];
    EXPECT_LT(p["lon"].get<double>(), 138.73);
    EXPECT_EQ(p["phase"], "満月");
    EXPECT_GT(p["illuminated"].get<double>(), 0.97);
    EXPECT_GE(p["time"].get<std::string>(), "17:00:00");
    EXPECT_LE(p["time"].get<std::string>(), "18:30:00");
}

TEST(WhereCli, DistancesWithoutACrossingSayWhy) {
    const auto lines = Lines({"where", "2027/12/22", "--from-km", "3", "--to-km", "9", "--step-km", "3"});
    ASSERT_EQ(lines.size(), 1u);
    // The midwinter sun never climbs to the summit's elevation seen from 3 km.
    ASSERT_FALSE(lines[0]["missing"].empty());
    EXPECT_EQ(lines[0]["missing"][0]["distanceKm"], 3.0);
    EXPECT_FALSE(lines[0]["missing"][0]["reason"].get<std::string>().empty());
    EXPECT_EQ(lines[0]["points"].size() + lines[0]["missing"].size(), 3u);
    // Aimed at the skyline, a place on the terrain grid has none (the midsummer sun climbs high
    // enough to meet the summit from 3 km).
    const auto onGrid = Lines({"where", "2027/06/21", "--target", "skyline", "--from-km", "3", "--to-km", "3"});
    ASSERT_EQ(onGrid[0]["missing"].size(), 1u);
    EXPECT_NE(onGrid[0]["missing"][0]["reason"].get<std::string>().find("terrain grid"), std::string::npos);
}

// On the region grid beside the tool: each place stands 1.5 m above its ground, the summit's
// sight is marked, and beyond the grid's edge the places have no ground.
TEST(WhereCli, OnTheGround) {
    const auto lines = Lines({"where", "2027/02/04", "--height", "ground", "--above-ground", "1.5", "--terrain",
                              "region", "--from-km", "8", "--to-km", "24", "--step-km", "4"});
    ASSERT_EQ(lines.size(), 1u);
    const auto& j = lines[0];
    ASSERT_EQ(j["points"].size(), 4u);
    for (const auto& p : j["points"]) {
        EXPECT_GT(p["elev"].get<double>(), 900.0);  // the foot of the mountain east of it
        EXPECT_TRUE(p["summitVisible"].is_boolean());
    }
    ASSERT_EQ(j["missing"].size(), 1u);
    EXPECT_EQ(j["missing"][0]["distanceKm"], 24.0);
    EXPECT_NE(j["missing"][0]["reason"].get<std::string>().find("no ground height"), std::string::npos);
    // At a fixed height the same terrain marks the summit's sight where it holds the whole way:
    // from sea level inside the mountain's foot the ground hides it.
    const auto fixed = Lines({"where", "2027/02/04", "--terrain", "region", "--from-km", "12", "--to-km", "12"});
    EXPECT_EQ(fixed[0]["points"][0]["summitVisible"], false);
}

TEST(WhereCli, BadInputIsRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"where", "2101/01/01"},                                // outside the precise model's years
        {"where", "1959/12/31"},
        {"where", "2100/12/31", "--days", "2"},                 // the last day outside
        {"where", "2027/02/30"},                                // no such date
        {"where", "2027/02/04", "--from-km", "50", "--to-km", "10"},
        {"where", "2027/02/04", "--step-km", "0"},
        {"where", "2027/02/04", "--step-km", "-2"},
        {"where", "2027/02/04", "--step-km", "0.02"},            // 7001 places
        {"where", "2027/02/04", "--step-km", "1", "--days", "100"},  // 14100 places
        {"where", "2027/02/04", "--from-km", "-5"},
        {"where", "2027/02/04", "--to-km", "nan"},
        {"where", "2027/02/04", "--to-km", "600"},
        {"where", "2027/02/04", "--days", "0"},
        {"where", "2027/02/04", "--body", "venus"},
        {"where", "2027/02/04", "--side", "setting"},
        {"where", "2027/02/04", "--target", "summit"},
        {"where", "2027/02/04", "--height", "high"},
        {"where", "2027/02/04", "--above-ground", "2"},          // needs --height ground
        {"where", "2027/02/04", "--height", "ground", "--above-ground", "-1"},
        {"where", "2027/02/04", "--height", "ground", "--terrain", "/nonexistent/terrain"},
        {"where", "2027/02/04", "--height", "20000"},
    };
    for (const auto& args : cases) ExpectRefused(args);
}

}  // namespace
}  // namespace tovenka::cli
