/*
 * Runs the command-line tool through RunTool and checks the JSON it prints for the visibility,
 * horizon and alignment commands. The terrain comes from the grid beside the tool, from a local
 * tile server, or from tiles cached by an earlier run, and a set of bad argument lists must each
 * be refused. RunJson wraps a run that must succeed with an empty error stream. The online test
 * points XDG_CACHE_HOME at a per-process temporary folder, so the tiles fetched by the first run
 * can be checked on disk and then used by a later run without the server.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "../terrain/region_terrain.h"
#include "../terrain/tile_fixtures.h"
#include "cli_run.h"

namespace tovenka::cli {
namespace {

namespace fs = std::filesystem;

// Fails the current test, without stopping it, on a nonzero status or any error text, then parses
// standard output as one JSON value; empty output gives a null value instead of a parse of empty
// text.
nlohmann::json RunJson(const std::vector<std::string>& args) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out.empty() ? nlohmann::json() : nlohmann::json::parse(r.out);
}

// The region grid beside the tool answers by default: 精進湖 sees the summit over 大室山, with
// the fields in their order.
TEST(TerrainCli, VisibilityFromTheRegionGrid) {
    // With no ELEV and no --terrain, the height comes from the ground plus 1.5 m, and the default
    // terrain must report itself as a region source.
    const ToolRun r = RunTool({"visibility", "35.4850", "138.6090", "--above-ground", "1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // ordered_json keeps the keys in the order the tool printed them, so the list below checks the
    // field order; plain json would sort them.
    const auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"terrain", "summitVisible", "summitAzimuth", "summitAltitude",
                                              "foregroundAltitude", "clearanceArcmin", "blockedBy"}));
    EXPECT_EQ(j["terrain"].get<std::string>().substr(0, 6), "region");
    EXPECT_TRUE(j["summitVisible"].get<bool>());
    EXPECT_GT(j["clearanceArcmin"].get<double>(), 0);
    EXPECT_TRUE(j["blockedBy"].is_null());
    EXPECT_NEAR(j["summitAzimuth"].get<double>(), 140.77, 0.01);
    EXPECT_NEAR(j["clearanceArcmin"].get<double>(), 41.6, 0.1);

    // A blocked line of sight gives negative clearance and a blockedBy object that locates the
    // blocking point.
    const auto hidden = RunJson({"visibility", "35.4600", "138.4990", "--above-ground", "1.5", "--terrain", "region"});
    EXPECT_FALSE(hidden["summitVisible"].get<bool>());
    EXPECT_LT(hidden["clearanceArcmin"].get<double>(), 0);
    for (const char* key : {"lat", "lon", "height", "distanceKm"}) EXPECT_TRUE(hidden["blockedBy"].contains(key)) << key;
}

TEST(TerrainCli, HorizonOverARangeAndAtOneAzimuth) {
    // The range crosses north: a step of 0.25 gives 359.5, 359.75, 0.0, 0.25 and 0.5, five points,
    // so the azimuth wraps instead of the range going the long way round or coming out empty.
    const auto range = RunJson({"horizon", "35.4850", "138.6090", "900", "--from", "359.5", "--to", "0.5", "--step", "0.25"});
    ASSERT_EQ(range["points"].size(), 5u);
    EXPECT_EQ(range["points"][0]["azimuth"], 359.5);
    EXPECT_EQ(range["points"][2]["azimuth"], 0.0);
    for (const char* key : {"azimuth", "altitude", "distanceKm", "lat", "lon", "height"}) {
        EXPECT_TRUE(range["points"][0].contains(key)) << key;
    }
    // Equal --from and --to give exactly one point.
    const auto one = RunJson({"horizon", "35.4850", "138.6090", "900", "--from", "125.5", "--to", "125.5", "--k", "0"});
    ASSERT_EQ(one["points"].size(), 1u);
    EXPECT_GT(one["points"][0]["altitude"].get<double>(), 0);
}

// The precise model's events say whether the summit is hidden when the region grid holds the
// whole line of sight, and say nothing from farther away.
TEST(TerrainCli, PreciseEventsCarrySummitVisible) {
    // An empty visible means each event must lack the summitVisible field entirely, not carry
    // false or null.
    struct Case {
        std::vector<std::string> viewpoint;
        std::optional<bool> visible;
    };
    const Case cases[] = {
        {{"35.3550", "138.5671", "660"}, true},    // 田貫湖
        {{"35.4600", "138.4990", "392"}, false},   // the valley behind the 天子山地
        {{"35.710018", "139.810716", "456"}, std::nullopt},  // Tokyo, beyond the region grid
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"alignment"};
        args.insert(args.end(), c.viewpoint.begin(), c.viewpoint.end());
        // Every viewpoint uses the same date, model and target, so only the place changes between
        // cases.
        args.insert(args.end(), {"--today", "2027/01/01", "--model", "precise", "--target", "point"});
        const auto j = RunJson(args);
        ASSERT_FALSE(j["events"].empty()) << c.viewpoint[0];
        for (const auto& e : j["events"]) {
            // Checked per event: the field's presence must match whether the case expects a value
            // at all.
            ASSERT_EQ(e.contains("summitVisible"), c.visible.has_value()) << c.viewpoint[0];
            if (c.visible) {
                EXPECT_EQ(e["summitVisible"].get<bool>(), *c.visible) << c.viewpoint[0];
            }
        }
    }
}

TEST(TerrainCli, BadInputIsRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"visibility", "95", "138.6", "900"},
        {"visibility", "35.4", "181", "900"},
        {"visibility", "35.4", "138.6", "-501"},
        {"visibility", "35.4", "138.6", "9001"},
        {"visibility", "35.4", "138.6"},                                  // neither ELEV nor --above-ground
        {"visibility", "35.4", "138.6", "900", "--above-ground", "2"},    // both
        {"visibility", "35.0", "140.0", "--above-ground", "2"},           // no ground there
        {"visibility", "35.4", "138.6", "900", "--k", "3"},
        {"visibility", "35.4", "138.6", "900", "--terrain", "/nonexistent/folder"},
        {"horizon", "35.4", "138.6", "900", "--from", "10", "--to", "20", "--step", "0"},
        {"horizon", "35.4", "138.6", "900", "--from", "10"},
    };
    // Each argument list is checked on its own, so one accepted case cannot hide behind another.
    for (const auto& args : cases) ExpectRefused(args);
}

// The online tiles from a local server: fetched once, cached, then used without the server.
TEST(TerrainCli, OnlineTilesFromALocalServer) {
    // The process id in the folder name keeps concurrent test processes from sharing one cache.
    const fs::path cache = fs::temp_directory_path() / ("tovenka_cli_cache_" + std::to_string(::getpid()));
    fs::remove_all(cache);
    ASSERT_EQ(::setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
    const std::vector<std::string> args = {"visibility", "35.4850", "138.6090", "900", "--terrain", "online"};
    double clearance = 0;
    {
        // The server holds DEM tiles along the line from the viewpoint to the second coordinate
        // pair; the block's end shuts it down before the cached run below.
        TileServer server(DemTilesAlong(RegionTerrain(), 35.4850, 138.6090, 35.362766, 138.73079));
        std::vector<std::string> online = args;
        online.insert(online.end(), {"--tile-url", server.UrlTemplate()});
        const auto j = RunJson(online);
        EXPECT_EQ(j["terrain"], "online");
        EXPECT_TRUE(j["summitVisible"].get<bool>());
        clearance = j["clearanceArcmin"].get<double>();
        // At least one request shows the answer came from the server and not from a cache left
        // over from earlier.
        EXPECT_GT(server.requests(), 0);
    }
    // The tile folder must still exist after the server is gone, so the next run can only have
    // read tiles from disk.
    EXPECT_TRUE(fs::exists(cache / "tovenka" / "dem_png" / "14"));
    // The server is gone: the cached tiles answer alike, with the region grid by default.
    const auto again = RunJson({"visibility", "35.4850", "138.6090", "900"});
    // Without --terrain the default combines the region grid with the cache, and its clearance
    // must agree with the online answer to within 0.5 arcmin.
    EXPECT_EQ(again["terrain"], "region+cache");
    EXPECT_NEAR(again["clearanceArcmin"].get<double>(), clearance, 0.5);

    // A server that answers with something other than a PNG: refused, nothing cached.
    fs::remove_all(cache);
    {
        auto files = DemTilesAlong(RegionTerrain(), 35.4850, 138.6090, 35.362766, 138.73079);
        // The tile paths stay the same but every body becomes HTML, so each request is answered
        // with something that is not a PNG.
        for (auto& [path, bytes] : files) bytes = "<html>busy</html>";
        TileServer junk(files);
        std::vector<std::string> online = args;
        online.insert(online.end(), {"--tile-url", junk.UrlTemplate()});
        ExpectRefused(online);
    }
    // The cache was cleared before the refused run, so any tile folder here could only have come
    // from the junk answers.
    EXPECT_FALSE(fs::exists(cache / "tovenka" / "dem_png" / "14"));
    ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(cache);
}

}  // namespace
}  // namespace tovenka::cli
