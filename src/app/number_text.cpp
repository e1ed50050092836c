/*
 * Turns doubles into the program's number text and rounds values for display. FormatNumber takes
 * the rounded digits and the decimal exponent from printf's scientific form, strips trailing
 * zeros, then rebuilds the text in E form or in fixed form.
 */
#include "app/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tovenka {

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0.0) return "0";
    // Scientific form with 15 digits gives the rounded digits and the decimal exponent.
    char sci[40];
    // %.14e gives one digit, a point and 14 more digits, which makes 15 significant digits,
    // followed by a signed exponent such as e+03. atoi reads that sign.
    std::snprintf(sci, sizeof sci, "%.14e", value);
    const char* e = std::strchr(sci, 'e');
    const int exponent = std::atoi(e + 1);
    std::string mantissa(static_cast<const char*>(sci), e);  // "-d.dddddddddddddd"
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits = mantissa;
    digits.erase(1, 1);  // the decimal point
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // 1e20 gives "1E20" and 0.000001 gives "1E-6". 0.00001 is not below 1e-5, so it stays fixed as
    // "0.00001".
    if (exponent >= 15 || std::fabs(value) < 1e-5) {
        out.append(digits, 0, 1);
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out.append("E").append(std::to_string(exponent));
    } else if (exponent < 0) {
        // Example 0.00123: the exponent is -3 and the digits are "123", so the result is "0."
        // followed by two zeros and "123", which gives "0.00123".
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else {
        // Example 1234.5: the digits are "12345" with 4 integer digits, giving "1234.5". Example
        // 1200: the digits are "12", padded with two zeros, giving "1200".
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        out.append(digits, 0, intDigits);
        if (digits.size() <= intDigits) out.append(intDigits - digits.size(), '0');
        else out.append(".").append(digits, intDigits);
    }
    return out;
}

std::int32_t RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, so the halves-to-even result holds only while
    // the default mode is in force.
    return static_cast<std::int32_t>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

}  // namespace tovenka
