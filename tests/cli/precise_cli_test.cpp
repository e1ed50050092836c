// tovenka-cli with --model precise, and the default model printing exactly what it always has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_run.h"

namespace tovenka::cli {
namespace {

// Reads a recorded output file from the TOVENKA_TEST_DATA directory as raw bytes; a missing file
// gives an empty string, which the callers assert against.
std::string Recorded(const std::string& name) {
    std::ifstream in(std::string(TOVENKA_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    // Streaming the whole rdbuf copies the file byte for byte, so the CRLF endings of a recorded
    // calendar are kept.
    bytes << in.rdbuf();
    return bytes.str();
}

// An empty library file: the calendar then uses the six built-in rows.
std::string EmptyLibrary() {
    // The file name differs from the moon tests' file, so the two tests never share a library
    // file.
    const auto path = std::filesystem::path(::testing::TempDir()) / "tovenka_precise_cli_empty.csv";
    std::ofstream(path, std::ios::binary).flush();
    return path.string();
}

nlohmann::json Json(const std::vector<std::string>& args) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(PreciseCli, DefaultModelPrintsAsRecorded) {
    const std::string library = EmptyLibrary();
    struct Case {
        std::vector<std::string> args;
        const char* recorded;
    };
    // Each case's output, both without --model and with --model spec, must equal the recorded
    // bytes.
    const std::vector<Case> cases = {
        {{"alignment", "35.345873", "138.558366", "669", "--today", "2013/01/01"}, "alignment_tanuki_2013.json"},
        {{"alignment", "35.710018", "139.810716", "456", "--today", "2027/01/01", "--refresh"},
         "alignment_skytree_2027_refresh.json"},
        {{"sun", "2016/03/23", "17:58:08", "35.0", "139.0"}, "sun_2016_03_23.json"},
        {{"geometry", "35.0", "138.5", "50", "35.362766", "138.73079", "3776"}, "geometry_to_summit.json"},
        {{"library", "calendar", library, "--today", "2027/01/01"}, "calendar_builtin_2027.ics"},
    };
    for (const Case& c : cases) {
        const std::string expected = Recorded(c.recorded);
        ASSERT_FALSE(expected.empty()) << c.recorded;
        // Whole outputs are compared byte for byte, so any change in number text or key order
        // shows here.
        EXPECT_EQ(RunTool(c.args).out, expected) << c.recorded;
        std::vector<std::string> withDefaultModel = c.args;
        // Appending --model spec must change nothing, which shows that spec is the default model.
        withDefaultModel.insert(withDefaultModel.end(), {"--model", "spec"});
        EXPECT_EQ(RunTool(withDefaultModel).out, expected) << c.recorded;
    }
}

TEST(PreciseCli, AlignmentWithThePointAndTheSkyline) {
    const auto point = Json({"alignment", "35.345873", "138.558366", "669", "--today", "2013/01/01", "--model",
                             "precise", "--target", "point"});
    EXPECT_EQ(point["model"], "precise");
    EXPECT_EQ(point["body"], "sun");
    EXPECT_EQ(point["target"]["kind"], "point");
    EXPECT_NEAR(point["target"]["latitude"].get<double>(), 35.362766, 1e-6);
    // With --target point and no --target-point, the target is the summit point at 3750 m, with k
    // 0.13 and temperature 10.
    EXPECT_EQ(point["target"]["height"], 3750.0);
    EXPECT_NEAR(point["target"]["distance"].get<double>(), 15.784, 0.001);
    EXPECT_EQ(point["target"]["k"], 0.13);
    EXPECT_EQ(point["target"]["temperature"], 10.0);
    std::vector<std::string> best;
    for (const auto& e : point["events"]) {
        EXPECT_EQ(e["side"], "rising");
        EXPECT_LE(std::fabs(e["offsetArcmin"].get<double>()), 30.0);
        // These H:MM:SS texts order correctly as strings only because both fall in the same hour.
        EXPECT_LT(e["firstContact"].get<std::string>(), e["time"].get<std::string>());  // same hour
        if (e["best"] == true) best.push_back(e["date"].get<std::string>() + " " + e["time"].get<std::string>());
    }
    // Exactly these two events carry the best mark, in this order.
    EXPECT_EQ(best, (std::vector<std::string>{"2013/04/21 6:04:56", "2013/08/22 6:09:02"}));

    // The skyline has its top on the grid's highest node, 3752 m.
    const auto skyline = Json({"alignment", "35.345873", "138.558366", "669", "--today", "2013/01/01", "--model",
                               "precise", "--target", "skyline", "--temperature", "0", "--days", "200"});
    EXPECT_EQ(skyline["target"]["kind"], "skyline");
    EXPECT_EQ(skyline["target"]["height"], 3752.0);
    EXPECT_EQ(skyline["target"]["temperature"], 0.0);
    ASSERT_FALSE(skyline["events"].empty());
    // The last event must fall before 2013/07/20, which is 200 days from New Year 2013.
    EXPECT_LT(skyline["events"].back()["date"].get<std::string>(), "2013/07/20");  // 200 days from New Year

    // Another point, given by position.
    const auto other = Json({"alignment", "35.345873", "138.558366", "669", "--today", "2013/01/01", "--model",
                             "precise", "--target", "point", "--target-point", "35.3606,138.7274,3776", "--k", "0"});
    EXPECT_EQ(other["target"]["height"], 3776.0);
    // With k = 0 the apparent elevation must equal the geometric one exactly.
    EXPECT_EQ(other["target"]["elevation"], other["target"]["apparentElevation"]);  // k = 0
}

// The summit's top, the default: its middle and shoulders, every touch with the part hit, the
// best days' metres per day; a viewpoint on the grid falls back to the summit point and says so.
TEST(PreciseCli, SummitTopIsTheDefault) {
    const std::vector<std::string> tanuki = {"alignment", "35.345873", "138.558366", "669", "--today", "2027/01/01",
                                             "--model", "precise"};
    const auto j = Json(tanuki);
    std::vector<std::string> named = tanuki;
    named.insert(named.end(), {"--target", "summit"});
    // Naming --target summit must print the same bytes as leaving it out, so summit is the default
    // target.
    EXPECT_EQ(RunTool(named).out, RunTool(tanuki).out);
    const auto& target = j["target"];
    EXPECT_EQ(target["kind"], "summit");
    EXPECT_NEAR(target["halfWidthArcmin"].get<double>(), 102.2, 0.1);
    // The target azimuth must lie midway between the two shoulders.
    EXPECT_NEAR((target["leftShoulder"].get<double>() + target["rightShoulder"].get<double>()) / 2,
                target["azimuth"].get<double>(), 1e-5);
    std::vector<std::string> best;
    double smallest = 1e9;
    for (const auto& e : j["events"]) {
        // Each event repeats the target's half width.
        EXPECT_EQ(e["halfWidthArcmin"], target["halfWidthArcmin"]);
        const std::string part = e["part"];
        // Each event's part must be one of three fixed texts.
        EXPECT_TRUE(part == "左肩" || part == "中央" || part == "剣ヶ峰") << part;
        // metresPerDay must appear on exactly the events marked best.
        EXPECT_EQ(e.contains("metresPerDay"), e["best"].get<bool>());
        if (e["best"] == true) {
            best.push_back(e["date"].get<std::string>() + " " + e["time"].get<std::string>());
            smallest = std::min(smallest, e["metresPerDay"].get<double>());
        }
    }
    EXPECT_EQ(best, (std::vector<std::string>{"2027/04/22 6:05:00", "2027/08/22 6:09:33"}));
    // The top-level metresPerDay is the smallest of the best events' values.
    EXPECT_EQ(j["metresPerDay"], smallest);

    // The moon's days say whether the sky is still light.
    std::vector<std::string> moon = tanuki;
    moon.insert(moon.end(), {"--body", "moon", "--days", "200"});
    const auto m = Json(moon);
    ASSERT_FALSE(m["events"].empty());
    // daylight must be true exactly when the sun's altitude is above -6 degrees.
    for (const auto& e : m["events"]) EXPECT_EQ(e["daylight"], e["sunAltitude"].get<double>() > -6.0);

    // A viewpoint on the grid gets the summit point at 3750 m in place of the top, with a note
    // saying so and no metresPerDay.
    const auto onGrid = Json({"alignment", "35.36", "138.74", "2500", "--today", "2027/01/01", "--model", "precise"});
    EXPECT_EQ(onGrid["target"]["kind"], "point");
    EXPECT_EQ(onGrid["target"]["height"], 3750.0);
    EXPECT_NE(onGrid["target"]["note"].get<std::string>().find("the summit point stands in"), std::string::npos);
    EXPECT_FALSE(onGrid.contains("metresPerDay"));
}

// The precise model's point and skyline targets print what they printed before the summit's top
// became the default.
TEST(PreciseCli, PointAndSkylinePrintAsRecorded) {
    const std::vector<std::string> tanuki = {"alignment", "35.345873", "138.558366", "669", "--today", "2027/01/01",
                                             "--model", "precise", "--target", "skyline"};
    const struct {
        std::vector<std::string> args;
        const char* recorded;
    } cases[] = {
        {tanuki, "precise_tanuki_skyline_2027.json"},
        {{"alignment", "35.315790", "139.465682", "4", "--today", "2027/01/01", "--model", "precise", "--target", "point"},
         "precise_kugenuma_point_2027.json"},
    };
    for (const auto& c : cases) {
        const std::string expected = Recorded(c.recorded);
        ASSERT_FALSE(expected.empty()) << c.recorded;
        EXPECT_EQ(RunTool(c.args).out, expected) << c.recorded;
    }
    std::vector<std::string> moon = tanuki;
    moon.insert(moon.end(), {"--body", "moon"});
    // The moon run with the skyline target must also match its own recording.
    EXPECT_EQ(RunTool(moon).out, Recorded("precise_tanuki_moon_skyline_2027.json"));
}

// The sun and the geometry against the first rows of the astropy tables.
TEST(PreciseCli, SunAndGeometryAsAstropy) {
    // --elevation is accepted only with the precise model, as a refused case further down shows.
    const auto sun = Json({"sun", "1990/09/08", "6:28:02", "35.345873", "138.558366", "--model", "precise",
                           "--elevation", "669"});
    EXPECT_NEAR(sun["azimuth"].get<double>(), 91.558220800, 1.0 / 3600);
    EXPECT_NEAR(sun["altitude"].get<double>(), 12.442405873, 1.0 / 3600);
    EXPECT_NEAR(sun["distance"].get<double>(), 1.007543958399, 1e-9);
    EXPECT_DOUBLE_EQ(sun["apparentAltitude"].get<double>(),
                     sun["altitude"].get<double>() + sun["refraction"].get<double>());
    // Higher up the air is thinner and bends the light less.
    const auto summit = Json({"sun", "1990/09/08", "6:28:02", "35.345873", "138.558366", "--model", "precise",
                              "--elevation", "3776"});
    // At 3776 m the refraction must fall below 70 percent of the value at 669 m.
    EXPECT_LT(summit["refraction"].get<double>(), 0.7 * sun["refraction"].get<double>());

    // The target is the summit's float32 coordinates written out in full, as the constants test
    // shows them.
    const auto g = Json({"geometry", "35.345873", "138.558366", "669", "35.362766265869141", "138.730789184570312",
                         "3750", "--model", "precise", "--k", "0.13"});
    EXPECT_NEAR(g["azimuth"].get<double>(), 83.130349307, 1e-6);
    EXPECT_NEAR(g["elevation"].get<double>(), 10.970759591, 1e-6);
    EXPECT_NEAR(g["apparentElevation"].get<double>(), 10.979986107, 1e-6);
    EXPECT_NEAR(g["distance"].get<double>(), 15.7837193, 1e-6);  // km
}

TEST(PreciseCli, CalendarAtTheSecond) {
    const ToolRun r = RunTool({"library", "calendar", EmptyLibrary(), "--today", "2027/01/01", "--model", "precise"});
    ASSERT_EQ(r.status, 0) << r.err;
    int events = 0, offTheMinute = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // Only event start lines are counted; rfind from position 0 tests the prefix.
        if (line.rfind("DTSTART;TZID=Asia/Tokyo:", 0) != 0) continue;
        ++events;
        // The line ends in the two seconds digits and then CR, so size-3 picks out the seconds; 00
        // means the time falls on the minute.
        if (line.substr(line.size() - 3, 2) != "00") ++offTheMinute;  // before the CR
    }
    EXPECT_EQ(events, 12);  // two days a year for each built-in viewpoint
    // At least 10 of the 12 start times must fall off the whole minute, showing that precise times
    // keep their seconds.
    EXPECT_GE(offTheMinute, 10);
    EXPECT_NE(r.out.find("夕日のダイヤモンド富士 17:47:23"), std::string::npos);  // Kugenuma, 2027/04/03
}

TEST(PreciseCli, BadInputIsOneLineAndStatus2) {
    const std::string library = EmptyLibrary();
    const std::vector<std::string> tanuki = {"alignment", "35.345873", "138.558366", "669", "--today", "2013/01/01"};
    // Builds the Tanuki arguments with the extra options appended.
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = tanuki;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Each case breaks one rule: an unknown model, body or target, a precise option without
    // --model precise, a malformed or out-of-range --target-point, a bad --k or --days, --refresh
    // or --today 1959/12/31 under the precise model, a skyline from a viewpoint on the grid, or
    // options given to commands that refuse them.
    const std::vector<std::vector<std::string>> cases = {
        with({"--model", "exact"}),
        with({"--target", "point"}),  // a precise option without the precise model
        with({"--model", "precise", "--target-point", "35.36,138.73,3776"}),  // needs --target point
        with({"--model", "precise", "--target", "point", "--target-point", "35.36,138.73"}),
        with({"--model", "precise", "--target", "point", "--target-point", "35.36,138.73,high"}),
        with({"--model", "precise", "--target", "point", "--target-point", "95,138.73,3776"}),
        with({"--model", "precise", "--k", "nan"}),
        with({"--model", "precise", "--days", "0"}),
        with({"--model", "precise", "--body", "mars"}),
        with({"--model", "precise", "--target", "middle"}),
        with({"--body", "moon"}),  // the moon needs the precise model
        with({"--model", "precise", "--refresh"}),
        with({"--model", "precise", "--today", "1959/12/31"}),
        {"alignment", "35.36", "138.74", "2500", "--model", "precise", "--target", "skyline"},  // on the grid: no skyline
        {"sun", "2016/03/23", "12:00:00", "35", "139", "--elevation", "100"},
        {"sun", "2016/03/23", "12:00:00", "35", "139", "--model", "precise", "--temperature", "100"},
        {"geometry", "35", "138.5", "50", "35.36", "138.73", "3776", "--k", "0.1"},
        {"library", "calendar", library, "--model", "precise", "--today", "2101/01/01"},
    };
    for (const auto& args : cases) ExpectRefused(args);
}

}  // namespace
}  // namespace tovenka::cli
