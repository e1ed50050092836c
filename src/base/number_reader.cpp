/*
 * Reads typed text strictly into a double. ReadNumber checks, in order, for empty text, blanks at
 * either end, the decimal shape, the conversion, underflow and the range, and stops at the first
 * fault. ReadWholeNumber adds a wholeness test on top. The two fault-text functions turn a
 * reading's fault into an English or Japanese message that quotes the text and names the range.
 */
#include "base/number_reader.h"

#include <cmath>
#include <cstdio>

#include "base/decimal_text.h"

namespace tovenka {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text has the shape of a decimal number: [sign] digits [. digits] or [sign] . digits,
// then optionally e or E, [sign] digits.
bool IsDecimalShape(std::string_view text) {
    std::size_t i = 0;
    // Moves i past a run of digits and returns how many it passed; i is shared by every step of
    // the shape check.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Mantissa digits are counted on both sides of the point, so "." and "-" alone fail while "5."
    // and ".5" pass.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent letter must be followed by digits: "1e" and "1e+" fail.
        if (digits() == 0) return false;
    }
    // Anything left over fails here, such as the ",5" of "1,5" or the "x10" of "0x10".
    return i == text.size();
}

// Whether a decimal text names a value other than zero: a digit from 1 to 9 before any exponent.
bool NamesNonZero(std::string_view text) {
    // Only mantissa digits count, so "0.000e5" names zero while "0.001" does not.
    for (const char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

}  // namespace

NumberReading ReadNumber(std::string_view text, NumberRange range) {
    NumberReading reading;
    if (text.empty()) {
        reading.fault = NumberFault::empty;
        return reading;
    }
    if (IsBlank(text.front()) || IsBlank(text.back())) {
        reading.fault = NumberFault::blanks;
        return reading;
    }
    if (!IsDecimalShape(text)) {
        reading.fault = NumberFault::notDecimal;
        return reading;
    }
    // The shape check has already refused every form ParseDecimal refuses, so a failure here comes
    // only from the value's magnitude.
    const std::optional<double> value = ParseDecimal<double>(text);
    if (!value) {
        reading.fault = NumberFault::unrepresentable;
        return reading;
    }
    if (*value == 0.0 && NamesNonZero(text)) {
        reading.fault = NumberFault::unrepresentable;  // underflowed: "1e-999" is not 0
        return reading;
    }
    reading.value = *value == 0.0 ? 0.0 : *value;  // "-0" reads 0
    // Both bounds are included: latitude 90 passes, and 90.0001 gives outOfRange.
    if (!(reading.value >= range.low && reading.value <= range.high)) reading.fault = NumberFault::outOfRange;
    return reading;
}

NumberReading ReadWholeNumber(std::string_view text, NumberRange range) {
    NumberReading reading = ReadNumber(text, range);
    // Tested only after a clean reading, so a fraction out of range reports outOfRange rather than
    // notWhole. "1e3" passes as whole.
    if (reading.ok() && reading.value != std::floor(reading.value)) reading.fault = NumberFault::notWhole;
    return reading;
}

std::string RangeBoundText(double bound) {
    char text[32];
    // %g keeps six significant digits and switches to exponent form for large bounds: 1000000
    // prints "1e+06".
    std::snprintf(text, sizeof text, "%g", bound);
    return text;
}

std::string NumberFaultText(const NumberReading& reading, std::string_view what, std::string_view text,
                            NumberRange range) {
    const std::string quoted = ": \"" + std::string(text) + "\"";
    const std::string name(what);
    switch (reading.fault) {
        case NumberFault::none: return {};
        case NumberFault::empty: return name + " is not a decimal number: it is empty";
        case NumberFault::blanks: return name + " has blanks around the number" + quoted;
        case NumberFault::notDecimal: return name + " is not a decimal number" + quoted;
        case NumberFault::unrepresentable: return name + " is not a decimal number a double can hold" + quoted;
        case NumberFault::outOfRange:
            return name + " must be a number from " + RangeBoundText(range.low) + " to " + RangeBoundText(range.high) + quoted;
        case NumberFault::notWhole:
            return name + " must be a whole number from " + RangeBoundText(range.low) + " to " +
                   RangeBoundText(range.high) + quoted;
    }
    return {};
}

std::string NumberFaultTextJa(const NumberReading& reading, std::string_view what, std::string_view text,
                              NumberRange range) {
    const std::string name(what), typed = "「" + std::string(text) + "」";
    const std::string span = RangeBoundText(range.low) + " から " + RangeBoundText(range.high);
    switch (reading.fault) {
        case NumberFault::none: return {};
        // The empty text has nothing to quote, so this message shows the range instead.
        case NumberFault::empty: return name + "が空です。" + span + " までの数値を入力してください";
        case NumberFault::blanks: return name + typed + "の前後に空白があります";
        case NumberFault::notDecimal: return name + typed + "が数値ではありません";
        case NumberFault::unrepresentable: return name + typed + "は大きすぎるか小さすぎる数値です";
        case NumberFault::outOfRange: return name + typed + "は " + span + " までの数値にしてください";
        case NumberFault::notWhole: return name + typed + "は " + span + " までの整数にしてください";
    }
    return {};
}

}  // namespace tovenka
