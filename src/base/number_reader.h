#pragma once
// The one reader of a number someone typed: a command-line argument or option, a field of the
// window's register and edit panels. Strict, so that a slip never becomes a value: no empty
// text, no blanks before or after, no hexadecimal, no "inf" or "nan", no value that underflows
// to 0 or overflows, and a range per kind of number.
#include <optional>
#include <string>
#include <string_view>

namespace tovenka {

struct NumberRange {
    double low = 0, high = 0;  // both included
};

// The ranges of the program's numbers.
inline constexpr NumberRange latitudeRange{-90, 90};        // degrees north
inline constexpr NumberRange longitudeRange{-180, 180};     // degrees east
inline constexpr NumberRange elevationRange{-500, 9000};    // metres: below the Dead Sea's shore to above Everest

enum class NumberFault {
    none,
    empty,       // ""
    blanks,      // blanks or other characters up to code 32 before or after the number
    notDecimal,  // anything but [sign] digits [. digits] [exponent]: "abc", "0x10", "inf", "nan", "1,5"
    unrepresentable,  // well formed, but beyond a double: "1e999", or a non-zero "1e-999" that would read 0
    outOfRange,  // beyond the range asked for
    notWhole,    // a fraction where a whole number is asked for
};

struct NumberReading {
    double value = 0;
    NumberFault fault = NumberFault::none;
    bool ok() const { return fault == NumberFault::none; }
};

// Reads `text` as a decimal number within `range`.
NumberReading ReadNumber(std::string_view text, NumberRange range);
// The same for a whole number.
NumberReading ReadWholeNumber(std::string_view text, NumberRange range);

// Why a reading failed, for the command line: `what` "must be a number from L to H" and the
// like, with the text quoted. Empty for a reading that did not fail.
std::string NumberFaultText(const NumberReading& reading, std::string_view what, std::string_view text,
                            NumberRange range);

// The same in Japanese for the window: 緯度「abc」が数値ではありません.
std::string NumberFaultTextJa(const NumberReading& reading, std::string_view what, std::string_view text,
                              NumberRange range);

// A range's bound as text: "90", "-0.5", "1e+06".
std::string RangeBoundText(double bound);

}  // namespace tovenka
