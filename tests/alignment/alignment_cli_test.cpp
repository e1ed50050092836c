/*
 * Runs the program's "alignment" subcommand through RunCli with captured output and error streams
 * and reads its output as JSON. The tests check the days and summit azimuth found for a known
 * viewpoint, that the refresh variant aims lower and meets the sun a minute earlier, the messages
 * for refused viewpoints, and that bad input gives badInputStatus with text on the error stream
 * only.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"

namespace tovenka::cli {
namespace {

// Prepends the subcommand name, expects status 0 (showing the error text if not) and parses the
// output; output that is not JSON throws and fails the test.
nlohmann::json Alignment(const std::vector<std::string>& args) {
    std::vector<std::string> all{"alignment"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCli(all, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

TEST(AlignmentCli, TanukiLakeIn2013) {
    const auto j = Alignment({"35.345873", "138.558366", "669", "--today", "2013/01/01"});
    EXPECT_NEAR(j["summitAzimuth"].get<double>(), 83.1008, 1e-4);
    EXPECT_TRUE(j["message"].is_null());
    const nlohmann::json days = {{{"date", "2013/04/21"}, {"time", "6:05:00"}},
                                 {{"date", "2013/08/22"}, {"time", "6:09:00"}}};
    EXPECT_EQ(j["days"], days);
    // The library's refresh aims 50 m lower on the summit: the sun meets it a minute earlier.
    const auto refresh = Alignment({"35.345873", "138.558366", "669", "--today", "2013/01/01", "--refresh"});
    EXPECT_LT(refresh["summitAltitude"].get<double>(), j["summitAltitude"].get<double>());
    EXPECT_EQ(refresh["days"][0]["time"], "6:04:00");
}

TEST(AlignmentCli, RefusalsAndTheirMessages) {
    struct Case {
        std::vector<std::string> args;
        nlohmann::json message;
    };
    const std::vector<Case> cases = {
        {{"35.3", "138.7", "669", "--today", "2013/01/01"}, "富士山までの距離が近すぎます"},
        {{"35.0", "138.5", "50", "--today", "2013/01/01"}, "この角度に太陽は来ません"},
        {{"35.0", "138.5", "50", "--today", "2013/01/01", "--refresh"}, nullptr},  // stored as OB, OB
    };
    for (const Case& c : cases) {
        const auto j = Alignment(c.args);
        EXPECT_EQ(j["message"], c.message) << c.args[0];
        // Each refused case, including the refresh with a null message, reports an empty days
        // array.
        EXPECT_EQ(j["days"], nlohmann::json::array());
    }
}

TEST(AlignmentCli, BadInputExitsWithStatus2) {
    // An impossible date, a latitude of 95 and a missing longitude and elevation; args[1] labels
    // the failing case.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"alignment", "35.3", "138.5", "50", "--today", "2013/02/30"},
          std::vector<std::string>{"alignment", "95", "138.5", "50"}, std::vector<std::string>{"alignment", "35.3"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCli(args, out, err), badInputStatus) << args[1];
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str(), "");
    }
}

}  // namespace
}  // namespace tovenka::cli
