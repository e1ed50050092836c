/*
 * Checks ReadNumber, which accepts only plain decimal text inside a given range and otherwise
 * reports one fault. It also checks ReadWholeNumber and the English and Japanese messages built
 * from a reading. The faults tested are empty text, surrounding blanks, forms that are not decimal
 * (such as hex, inf or nan), values a double cannot hold, and values outside the range.
 */
#include "base/number_reader.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

TEST(ReadNumber, TakesPlainDecimalsInTheirRangeOnly) {
    struct {
        const char* text;
        NumberRange range;
        NumberFault fault;
        double value;
    } const cases[] = {
        {"35.315790", latitudeRange, NumberFault::none, 35.31579},
        {"-0.5", latitudeRange, NumberFault::none, -0.5},
        {"+1e1", latitudeRange, NumberFault::none, 10},
        {".5", latitudeRange, NumberFault::none, 0.5},
        {"5.", latitudeRange, NumberFault::none, 5},
        {"-0", latitudeRange, NumberFault::none, 0},
        {"0e-999", latitudeRange, NumberFault::none, 0},  // zero, written oddly, is zero
        {"90", latitudeRange, NumberFault::none, 90},      // the ends belong to the range
        {"-500", elevationRange, NumberFault::none, -500},
        {"", latitudeRange, NumberFault::empty, 0},
        {" 5", elevationRange, NumberFault::blanks, 0},
        {"5\t", elevationRange, NumberFault::blanks, 0},
        {"0x10", latitudeRange, NumberFault::notDecimal, 0},
        {"inf", latitudeRange, NumberFault::notDecimal, 0},
        {"-nan", latitudeRange, NumberFault::notDecimal, 0},
        {"1,5", latitudeRange, NumberFault::notDecimal, 0},
        {"--1", latitudeRange, NumberFault::notDecimal, 0},
        {"1e", latitudeRange, NumberFault::notDecimal, 0},
        {".", latitudeRange, NumberFault::notDecimal, 0},
        {"abc", latitudeRange, NumberFault::notDecimal, 0},
        {"1e-999", latitudeRange, NumberFault::unrepresentable, 0},  // would read 0
        {"1e999", latitudeRange, NumberFault::unrepresentable, 0},
        {"90.0001", latitudeRange, NumberFault::outOfRange, 0},
        {"180.5", longitudeRange, NumberFault::outOfRange, 0},
        {"9001", elevationRange, NumberFault::outOfRange, 0},
        {"-501", elevationRange, NumberFault::outOfRange, 0},
    };
    for (const auto& c : cases) {
        const NumberReading r = ReadNumber(c.text, c.range);
        EXPECT_EQ(r.fault, c.fault) << '"' << c.text << '"';
        // The value is compared only when no fault was found, so the 0 in the failing rows is
        // never checked.
        if (r.ok()) EXPECT_EQ(r.value, c.value) << c.text;
    }
    // A whole number may still be written with an exponent: 1e1 reads as 10, while 2.5 is refused
    // as notWhole.
    EXPECT_EQ(ReadWholeNumber("16", {1, 3660}).fault, NumberFault::none);
    EXPECT_EQ(ReadWholeNumber("1e1", {1, 3660}).value, 10);
    EXPECT_EQ(ReadWholeNumber("2.5", {1, 3660}).fault, NumberFault::notWhole);
}

TEST(ReadNumber, SaysWhatIsWrong) {
    const NumberRange latitude = latitudeRange;
    // The English text names the field, the fault and the quoted input; for a range fault it also
    // gives both ends of the range.
    EXPECT_EQ(NumberFaultText(ReadNumber("0x23", latitude), "LAT", "0x23", latitude), "LAT is not a decimal number: \"0x23\"");
    EXPECT_EQ(NumberFaultText(ReadNumber("95", latitude), "LAT", "95", latitude), "LAT must be a number from -90 to 90: \"95\"");
    // A reading with no fault gives an empty text.
    EXPECT_EQ(NumberFaultText(ReadNumber("1", latitude), "LAT", "1", latitude), "");
    // The Japanese text carries the same facts: the field, the quoted input and, for a range
    // fault, the range ends.
    EXPECT_EQ(NumberFaultTextJa(ReadNumber("abc", latitude), "緯度", "abc", latitude), "緯度「abc」が数値ではありません");
    EXPECT_EQ(NumberFaultTextJa(ReadNumber("91", latitude), "緯度", "91", latitude), "緯度「91」は -90 から 90 までの数値にしてください");
}

}  // namespace
}  // namespace tovenka
