// tovenka-cli and the moon: the alignment with --body moon, the moon command against the astropy
// tables, the calendar with the moon's days, and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_run.h"

namespace tovenka::cli {
namespace {

// Expects status 0 and parses standard output as JSON; unlike the helper in the main CLI test, it
// does not require an empty standard error.
nlohmann::json Json(const std::vector<std::string>& args) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// Creates or truncates an empty file in the test temp directory and returns its path, for the
// calendar commands to read as the library.
std::string EmptyLibrary() {
    const auto path = std::filesystem::path(::testing::TempDir()) / "tovenka_moon_cli_empty.csv";
    // The temporary stream is flushed and closed at the end of the statement, so the file exists
    // before its path is used.
    std::ofstream(path, std::ios::binary).flush();
    return path.string();
}

// Lake Tanuki, the summit 15 km to the east: the moon rises behind it.
const std::vector<std::string> tanuki = {"alignment", "35.345873", "138.558366", "669", "--today", "2026/01/01",
                                         "--model", "precise", "--body", "moon", "--target", "skyline"};

TEST(MoonCli, AlignmentListsTwoYearsOfMoonDays) {
    const auto j = Json(tanuki);
    EXPECT_EQ(j["body"], "moon");
    EXPECT_EQ(j["target"]["kind"], "skyline");
    // Requiring some events keeps the fullMoon check below meaningful.
    ASSERT_FALSE(j["events"].empty());
    bool fullMoon = false;
    // Every event must be a rising within 30 arcminutes of the target and must carry the moon's
    // phase and contact fields.
    for (const auto& e : j["events"]) {
        EXPECT_EQ(e["side"], "rising");
        EXPECT_LE(std::fabs(e["offsetArcmin"].get<double>()), 30.0);
        for (const char* key : {"illuminated", "age", "brightLimbAngle", "sunAltitude", "firstContact", "lastContact"}) {
            EXPECT_TRUE(e.contains(key)) << key;
        }
        const double illuminated = e["illuminated"].get<double>();
        // illuminated is a fraction, so it must lie between 0 and 1.
        EXPECT_GE(illuminated, 0.0);
        EXPECT_LE(illuminated, 1.0);
        // The full moon of 2026/10/25 rises on the summit at dusk.
        if (e["date"] == "2026/10/25") {
            fullMoon = true;
            EXPECT_EQ(e["time"], "17:07:45");
            EXPECT_GT(illuminated, 0.98);
            EXPECT_NEAR(e["age"].get<double>(), 14.7, 0.1);
            EXPECT_LT(e["sunAltitude"].get<double>(), 0.0);
        }
    }
    // Fails if the full-moon date never appeared in the list.
    EXPECT_TRUE(fullMoon);
    // Two years unless told otherwise.
    EXPECT_GT(j["events"].back()["date"].get<std::string>(), "2027/07/01");
    std::vector<std::string> shorter = tanuki;
    // With --days 100 from 2026/01/01, every event falls before 2026/04/11.
    shorter.insert(shorter.end(), {"--days", "100"});
    const auto shorterJson = Json(shorter);  // kept alive: the loop walks one of its members
    for (const auto& e : shorterJson["events"]) EXPECT_LT(e["date"].get<std::string>(), "2026/04/11");
}

// The first rows of the astropy tables: the moon at 11:04:39 on 1990/08/19 and that
// viewpoint's moonrise and moonset on 1990/03/24 (3:54:35.5 and 15:15:51.2).
TEST(MoonCli, PositionPhaseAndHorizonAsAstropy) {
    // With no --model given, the moon command reports the precise model.
    const auto m = Json({"moon", "1990/08/19", "11:04:39", "35.345873", "138.558366", "669"});
    EXPECT_EQ(m["model"], "precise");
    // Angles must agree with the reference to within one arcsecond.
    EXPECT_NEAR(m["azimuth"].get<double>(), 201.922026005, 1.0 / 3600);
    EXPECT_NEAR(m["altitude"].get<double>(), 71.633667162, 1.0 / 3600);
    EXPECT_NEAR(m["distance"].get<double>(), 368148.2118, 0.01);
    EXPECT_NEAR(m["illuminated"].get<double>(), 0.025671, 1e-5);
    EXPECT_NEAR(m["brightLimbAngle"].get<double>(), 274.90290, 0.01);
    EXPECT_NEAR(m["sunAltitude"].get<double>(), 65.376163, 1e-5);
    EXPECT_NEAR(m["age"].get<double>(), 27.965638, 1e-4);
    // apparentAltitude must equal altitude plus refraction as doubles, not just approximately.
    EXPECT_DOUBLE_EQ(m["apparentAltitude"].get<double>(), m["altitude"].get<double>() + m["refraction"].get<double>());
    for (const char* key : {"semidiameter", "phaseAngle", "elongation", "moonriseAzimuth", "moonsetAzimuth"}) {
        EXPECT_TRUE(m.contains(key)) << key;
    }

    const auto day = Json({"moon", "1990/03/24", "12:00:00", "35.345873", "138.558366", "669"});
    // The reference times 3:54:35.5 and 15:15:51.2 show as 3:54:36 and 15:15:51, so these texts
    // are rounded to the second.
    EXPECT_EQ(day["moonrise"], "3:54:36");
    EXPECT_EQ(day["moonset"], "15:15:51");
    EXPECT_NEAR(day["moonriseAzimuth"].get<double>(), 105.950582645, 1e-3);
    // A date without a moonrise.
    const auto none = Json({"moon", "2031/03/15", "12:00:00", "35.345873", "138.558366", "669"});
    EXPECT_TRUE(none["moonrise"].is_null());
    EXPECT_TRUE(none["moonriseAzimuth"].is_null());
    EXPECT_EQ(none["moonset"], "9:42:58");
}

TEST(MoonCli, CalendarWithTheMoonsDays) {
    const std::string library = EmptyLibrary();
    // Collects the lines that begin with start; rfind from position 0 tests only the prefix.
    const auto lines = [](const std::string& text, const std::string& start) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(start, 0) == 0) found.push_back(line);
        }
        return found;
    };
    const ToolRun moon = RunTool({"library", "calendar", library, "--today", "2027/01/01", "--body", "moon"});
    ASSERT_EQ(moon.status, 0) << moon.err;
    // iCalendar lines end in CRLF, and getline drops only the LF, so each expected line keeps its
    // trailing carriage return.
    EXPECT_EQ(lines(moon.out, "X-WR-CALNAME:").front(), "X-WR-CALNAME:パール富士\r");
    const auto moonEvents = lines(moon.out, "UID:");
    EXPECT_GE(moonEvents.size(), 6u);  // the six built-in viewpoints, each a few moon days a year
    // Every event UID must contain -moon-, which tells the moon events apart.
    for (const std::string& uid : moonEvents) EXPECT_NE(uid.find("-moon-"), std::string::npos) << uid;
    EXPECT_EQ(lines(moon.out, "SUMMARY:").size(), moonEvents.size());
    for (const std::string& s : lines(moon.out, "SUMMARY:")) EXPECT_NE(s.find("パール富士"), std::string::npos);
    EXPECT_FALSE(lines(moon.out, "DESCRIPTION:月の入りのパール富士 ").empty());  // Kugenuma, east of the summit
    EXPECT_FALSE(lines(moon.out, "DESCRIPTION:月の出のパール富士 ").empty());    // Lake Tanuki, west

    const ToolRun both = RunTool({"library", "calendar", library, "--today", "2027/01/01", "--body", "both"});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(lines(both.out, "X-WR-CALNAME:").front(), "X-WR-CALNAME:ダイヤモンド富士・パール富士\r");
    // With both bodies the moon events are joined by 12 sun events, two for each of the six
    // built-in viewpoints.
    EXPECT_EQ(lines(both.out, "UID:").size(), moonEvents.size() + 12);  // and two sun days per viewpoint
}

TEST(MoonCli, BadInputIsOneLineAndStatus2) {
    const std::string library = EmptyLibrary();
    // Covered: an impossible date and time, a latitude out of range, a date in 2101, an
    // out-of-range temperature, a missing elevation, a two-year span running into 2101, and an
    // unknown body.
    const std::vector<std::vector<std::string>> cases = {
        {"moon", "2027/02/30", "12:00:00", "35", "139", "0"},
        {"moon", "2027/02/03", "25:00:00", "35", "139", "0"},
        {"moon", "2027/02/03", "12:00:00", "95", "139", "0"},
        {"moon", "2101/01/01", "12:00:00", "35", "139", "0"},
        {"moon", "2027/02/03", "12:00:00", "35", "139", "0", "--temperature", "100"},
        {"moon", "2027/02/03", "12:00:00", "35", "139"},
        {"alignment", "35.345873", "138.558366", "669", "--today", "2099/06/01", "--model", "precise", "--body",
         "moon"},  // two years run into 2101
        {"library", "calendar", library, "--body", "moon", "--today", "2100/06/01"},
        {"library", "calendar", library, "--body", "stars"},
    };
    for (const auto& args : cases) ExpectRefused(args);
}

}  // namespace
}  // namespace tovenka::cli
