// The elevation request and the reading of the service's reply.
#include <gtest/gtest.h>

#include "web/elevation_lookup.h"

namespace tovenka {
namespace {

TEST(IsFloatText, AcceptsDecimalNumbersOnly) {
    for (const char* good : {"35.3627", "-122.5", "+3", ".5", "5.", "1e3", "2.5E-7", " 12 ", "0"}) {
        EXPECT_TRUE(IsFloatText(good)) << good;
    }
    for (const char* bad : {"", " ", "-", "1,5", "1e", "inf", "-nan", "0x1F", "--1", "1 2", "１２", "1e999", "12a"}) {
        EXPECT_FALSE(IsFloatText(bad)) << bad;
    }
}

TEST(BuildElevationRequestUrl, LongitudeFirstOnTheGivenHost) {
    EXPECT_EQ(BuildElevationRequestUrl("35.3606422", "138.7272167"),
              "https://cyberjapandata2.gsi.go.jp/general/dem/scripts/getelevation.php"
              "?lon=138.7272167&lat=35.3606422&outtype=JSON");
    EXPECT_EQ(BuildElevationRequestUrl("35.1", "138.2", "127.0.0.1:8080", "http"),
              "http://127.0.0.1:8080/general/dem/scripts/getelevation.php?lon=138.2&lat=35.1&outtype=JSON");
    // Signs and blanks are percent-encoded, so the query keeps the number as written.
    EXPECT_EQ(BuildElevationRequestUrl("+1e-3", " -12.5"),
              "https://cyberjapandata2.gsi.go.jp/general/dem/scripts/getelevation.php"
              "?lon=%20-12.5&lat=%2B1e-3&outtype=JSON");
}

TEST(BuildElevationRequestUrl, RefusesTextsThatAreNotNumbers) {
    for (const char* bad : {"", "35.1&outtype=XML", "35.1#", "../x", "35.1 OR 1", "javascript:1"}) {
        EXPECT_FALSE(BuildElevationRequestUrl(bad, "138.2").has_value()) << bad;
        EXPECT_FALSE(BuildElevationRequestUrl("35.1", bad).has_value()) << bad;
    }
}

TEST(InterpretElevationReply, Table) {
    using S = ElevationReplyStatus;
    struct Case {
        std::string reply;
        S status;
        std::string text;
        float elevation;
    };
    const Case cases[] = {
        {"{\"elevation\":3775.6,\"hsrc\":\"5m（レーザ）\"}", S::Elevation, "3775.6", 3775.6f},
        {"{\"elevation\":12,\"hsrc\":\"10m\"}\r\n", S::Elevation, "12", 12.0f},
        {"{\"elevation\":\"-----\",\"hsrc\":\"-----\"}", S::CountedAsZero, "0", 0.0f},
        {"{\"elevation\":-2.5,\"hsrc\":\"5m\"}", S::CountedAsZero, "0", 0.0f},
        {"{\"elevation\":\"123\",\"hsrc\":\"5m\"}", S::NotANumber, "", 0.0f},  // quoted stays quoted
        {"{\"elevation\":3775.6}", S::NoComma, "", 0.0f},
        {"{\"elevation\":3775.6\n,\"hsrc\":\"5m\"}", S::NoComma, "", 0.0f},  // only the first line counts
        {"", S::NoComma, "", 0.0f},
        {"{\"elevation\":,\"hsrc\":\"5m\"}", S::NotANumber, "", 0.0f},
        {"<html>error, try later</html>", S::NotANumber, "", 0.0f},
        {"42,", S::Elevation, "42", 42.0f},  // no colon: the whole piece before the comma
        // At most 20 characters: the 21st digit is cut off, and the 20 left are no elevation.
        {"{\"elevation\":123456789012345678901,\"x\":1}", S::Implausible, "", 0.0f},
        {"{\"elevation\":1e39,\"x\":1}", S::NotANumber, "", 0.0f},  // beyond float32
        // No place stands higher than 9000 m: such a value is a failed lookup, never stored.
        {"{\"elevation\":1e38,\"x\":1}", S::Implausible, "", 0.0f},
        {"{\"elevation\":1e20,\"x\":1}", S::Implausible, "", 0.0f},
        {"{\"elevation\":123456789012345678901234567890,\"x\":1}", S::Implausible, "", 0.0f},
        {"{\"elevation\":9000.01,\"x\":1}", S::Implausible, "", 0.0f},
        {"{\"elevation\":9000,\"x\":1}", S::Elevation, "9000", 9000.0f},
    };
    for (const Case& c : cases) {
        const ElevationReply r = InterpretElevationReply(c.reply);
        EXPECT_EQ(r.status, c.status) << c.reply;
        EXPECT_EQ(r.elevationText, c.text) << c.reply;
        EXPECT_EQ(r.elevation, c.elevation) << c.reply;
        EXPECT_EQ(r.accepted(), c.status == S::Elevation || c.status == S::CountedAsZero) << c.reply;
    }
}

}  // namespace
}  // namespace tovenka
