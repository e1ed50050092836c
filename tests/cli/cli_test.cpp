/*
 * Runs the command-line tool in process through RunTool and checks its JSON answers for geometry,
 * the sun, sunrise and the grid. It then checks that bad input is refused. A refusal means status
 * badInputStatus, empty standard output and a single line on standard error; the later cases each
 * match a piece of that line. The last calls make sure that negative numbers, exponents and the
 * outermost accepted dates still succeed.
 */
#include "cli_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace tovenka::cli {
namespace {


// Expects status 0 and nothing on standard error; the output is parsed as JSON, which throws if it
// is not JSON.
nlohmann::json RunJson(const std::vector<std::string>& args) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return nlohmann::json::parse(r.out);
}

TEST(Cli, GeometryToTheSummit) {
    // The observer's latitude, longitude and height come first, then the same three for the
    // target, here the summit.
    const auto j = RunJson({"geometry", "35.0", "138.5", "50", "35.362766", "138.73079", "3776"});
    EXPECT_NEAR(j["azimuth"].get<double>(), 27.4071, 5e-5);
    EXPECT_NEAR(j["altitude"].get<double>(), 4.4840, 5e-5);
    EXPECT_NEAR(j["distance"].get<double>(), 45.434, 5e-4);
    EXPECT_NEAR(j["curvatureDrop"].get<double>(), 162.97, 5e-3);
    // The central angle is only checked for presence, in both forms.
    for (const char* key : {"centralAngle", "centralAngleDegrees"}) EXPECT_TRUE(j.contains(key)) << key;
}

TEST(Cli, SunAndSunrise) {
    const auto sun = RunJson({"sun", "2016/03/23", "12:00:00", "35.0", "139.0"});
    EXPECT_NEAR(sun["azimuth"].get<double>(), 184.244, 5e-4);
    EXPECT_NEAR(sun["apparentAltitude"].get<double>(), 56.095, 5e-4);
    EXPECT_NEAR(sun["semidiameter"].get<double>(), 0.26787, 5e-6);

    const auto day = RunJson({"sunrise", "2016/03/23", "35.0", "139.0", "0"});
    EXPECT_EQ(day["sunrise"], "5:43:30");
    EXPECT_EQ(day["sunset"], "17:58:08");
    EXPECT_EQ(day["sunriseAzimuth"], 88);
    EXPECT_EQ(day["sunsetAzimuth"], 272);
    // sunsetDay is the sunset as a fraction of a day; times 86400 it is 64688.6 s, which the
    // sunset text cuts to 17:58:08.
    EXPECT_NEAR(day["sunsetDay"].get<double>() * 86400, 64688.6, 0.05);

    const auto polar = RunJson({"sunrise", "2016/12/21", "80", "139.0", "0"});
    // A day without a sunrise gives JSON null rather than a guessed time.
    EXPECT_TRUE(polar["sunrise"].is_null());
}

TEST(Cli, GridFacts) {
    const auto j = RunJson({"grid"});
    EXPECT_EQ(j["rows"], 216);
    EXPECT_EQ(j["columns"], 176);
    EXPECT_EQ(j["heights"], 38015);
    // Each extreme height comes with the row and column of its grid node.
    EXPECT_EQ(j["maximum"], (nlohmann::json{{"height", 3752}, {"row", 110}, {"column", 81}}));
    EXPECT_EQ(j["minimum"], (nlohmann::json{{"height", 1117}, {"row", 216}, {"column", 1}}));
}

TEST(Cli, BadInputIsOneLineOnStandardErrorAndStatus2) {
    // One case per kind of refusal: a missing or unknown subcommand, a bad or out-of-range number,
    // an impossible date or time, and a wrong argument count.
    const std::vector<std::vector<std::string>> cases = {
        {},                                                        // no subcommand
        {"orbit"},                                                 // unknown subcommand
        {"sunrise", "2016/03/23", "abc", "139", "0"},              // not a number
        {"sunrise", "2016/03/23", "95", "139", "0"},               // latitude outside +-90
        {"sunrise", "2016/03/23", "-90.5", "139", "0"},
        {"sunrise", "2016/03/23", "nan", "139", "0"},
        {"sunrise", "2016/02/30", "35", "139", "0"},               // impossible date
        {"sunrise", "2016/03/23", "35", "139"},                    // missing argument
        {"sun", "2016/03/23", "25:00:00", "35", "139"},            // impossible time
        {"geometry", "35", "138.5", "50", "35.36", "200", "3776"}, // longitude outside +-180
        {"geometry", "35", "138.5", "50", "35.36", "138.7"},
        {"grid", "extra"},
    };
    for (const auto& args : cases) ExpectRefused(args);
}

// Arguments that used to pass with a wrong answer and status 0: each is refused, its one-line
// message naming what is wrong.
TEST(Cli, RefusesWhatItCannotAnswerTruly) {
    // Each case names only a piece of the expected message, so the wording around it can change
    // without breaking the test.
    struct {
        std::vector<std::string> args;
        const char* says;  // a piece of the message
    } const cases[] = {
        {{"geometry", "", "138.5", "50", "35.36", "138.73", "3776"}, "OBS_LAT is not a decimal number"},
        {{"alignment", "35.3", "139.4", ""}, "ELEV is not a decimal number"},
        {{"sunrise", "2016/03/23", "0x23", "139", "0"}, "LAT is not a decimal number: \"0x23\""},
        {{"sun", "2016/03/23", "12:00:00", "35", "1e-400"}, "LON is not a decimal number"},
        {{"render", "35.3", "139.4", "1e999", "--out", "x.png"}, "ELEV is not a decimal number"},
        {{"geometry", "35", "138.5", "50", "35.36", "138.73", "-inf"}, "neither a number nor an option: \"-inf\""},
        {{"alignment", "-nan", "139.4", "10"}, "neither a number nor an option"},
        {{"render", "35.3", "139.4", "10", "--out", "x.png", "--seed", "-1"}, "--seed must be a whole number"},
        {{"render", "35.3", "139.4", "10", "--out", "x.png", "--seed", "18446744073709551616"}, "--seed"},
        {{"render", "35.3", "139.4", "10", "--out", "x.png", "--seed", "1e3"}, "--seed"},
        // Beyond a quarter of the globe the arc's tangent folds back: the antipode read 0.00033 km.
        {{"geometry", "35", "139", "0", "-35", "-41", "0"}, "quarter of the globe"},
        {{"geometry", "0", "0", "0", "0", "135", "0"}, "quarter of the globe"},
        // Days past 9999/12/31 would be written with five-digit years.
        {{"alignment", "35.3", "139.4", "10", "--today", "9999/12/31"}, "four-digit year"},
        {{"alignment", "35.3", "139.4", "10", "--today", "9998/12/25"}, "to 9998/12/24"},
        {{"alignment", "35.3", "139.4", "10", "--today", "0001/01/07"}, "from 0001/01/08"},
        {{"library", "refresh", "never-written.csv", "--today", "9999/06/01"}, "four-digit year"},
        {{"library", "calendar", "never-read.csv", "--today", "9999/06/01"}, "four-digit year"},
        // Every number, options and positionals alike, through the one strict reader.
        {{"moon", "2027/10/15", "17:40:41", "", "138.558366", "669"}, "LAT: the value is not a decimal number"},
        {{"moon", "2027/10/15", "17:40:41", "95", "138.558366", "669"}, "LAT: the value must be a number from -90 to 90"},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--k", ""}, "--k: the value is not a decimal number"},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--k", "1e-999"}, "a double can hold: \"1e-999\""},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--temperature", "0x10"}, "not a decimal number: \"0x10\""},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--days", "0x10"}, "--days: the value is not a decimal"},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--days", "2.5"}, "must be a whole number from 1 to 3660"},
        {{"sun", "2027/01/01", "12:00:00", "35", "139", "--model", "precise", "--elevation", " 5"}, "blanks around"},
        {{"sun", "2027/01/01", "12:00:00", "35", "139", "--model", "precise", "--elevation", "9001"}, "from -500 to 9000"},
        {{"alignment", "35.3", "138.5", "9001"}, "ELEV must be a number from -500 to 9000"},
        {{"alignment", "1e-50", "138.5", "10"}, "LAT is too small to be told from 0"},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--target", "point", "--target-point", "35,138.7,0x10"},
         "--target-point height is not a decimal number"},
        // The precise model's limits: a target beyond sight of the mountain, or at the viewpoint.
        {{"alignment", "35.345873", "180", "669", "--model", "precise"}, "farther than the mountain can be seen (400 km)"},
        {{"alignment", "35.3", "138.5", "669", "--model", "precise", "--target", "point", "--target-point", "35.3,138.5,3000"},
         "at the viewpoint itself"},
    };
    for (const auto& c : cases) {
        const ToolRun r = RunTool(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += "'" + a + "' ";
        // r.out is appended so that a wrongly accepted case shows what it printed.
        EXPECT_EQ(r.status, badInputStatus) << joined << r.out;
        EXPECT_EQ(r.out, "") << joined;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << joined << r.err;
        // Counting newlines rather than checking the end also fails a message that spans two
        // lines.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << joined << r.err;
    }
    // Still taken: negative numbers, exponents, the last days the search can hold.
    RunJson({"geometry", "-0.5", "-0", "1e1", "0", "89.4", "-5"});
    RunJson({"alignment", "35.3", "139.4", "10", "--today", "9998/12/24"});
    RunJson({"alignment", "35.3", "139.4", "10", "--today", "0001/01/08"});
}

}  // namespace
}  // namespace tovenka::cli
