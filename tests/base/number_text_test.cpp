/*
 * Checks FormatNumber at fifteen significant digits, with trailing zeros dropped and scientific
 * notation below 1e-5 or from sixteen integer digits. It also checks the half-even rounding of
 * RoundHalfEven and the exact stored values of the shared constants.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"

namespace tovenka {
namespace {

TEST(FormatNumber, GeneralConversionAtFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {-2.25, "-2.25"},
        {35.429306f, "35.4293060302734"},        // a float32 widened first
        {summitLongitude, "138.73078918457"},    // trailing zeros of the 15 digits dropped
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},                          // 16 integer digits: scientific
        {1.5e20, "1.5E20"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},                      // below 1e-5: scientific
        {-0.000123, "-0.000123"},
        {9.9999999999999999, "10"},
        {137.4302978515625, "137.430297851563"},  // a float32 exactly halfway: the half goes up
        {-137.4302978515625, "-137.430297851563"},
        {999999999999999.5, "1E15"},             // the carry adds a digit
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int rounded;
    } cases[] = {{88.5, 88}, {89.5, 90}, {88.49, 88}, {88.51, 89}, {-0.5, 0}, {-1.5, -2}, {271.6, 272}};
    // 88.5 goes to 88 and 89.5 to 90, each to the even neighbour; -0.5 gives 0 and -1.5 gives -2.
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Constants, StoredAsTheProgramStoresThem) {
    // The summit coordinates are float32, so when widened they show the float's binary value
    // rather than a short decimal.
    EXPECT_EQ(static_cast<double>(summitLatitude), 35.36276626586914);
    EXPECT_EQ(static_cast<double>(summitLongitude), 138.7307891845703125);
    // degToRad is pi/180 worked out in long double, then rounded to double.
    EXPECT_EQ(degToRad, static_cast<double>(4 * std::atan(1.0L) / 180));
    EXPECT_EQ(earthRadius, 6400000.0);
}

}  // namespace
}  // namespace tovenka
