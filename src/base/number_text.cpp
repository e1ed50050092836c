/*
 * Formats doubles as the program's number texts and rounds values for display. FormatNumber takes
 * an 18-digit scientific form from snprintf and rounds its digits to 15 by hand. It then drops
 * trailing zeros and lays the digits out in fixed or exponent notation.
 */
#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tovenka {

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0.0) return "0";
    // 18 significant digits first (the extended-precision conversion), then rounded to 15 with
    // halves going up, away from zero: a float32 such as 137.4302978515625 reads
    // "137.430297851563".
    char sci[48];
    // %.17e gives one digit before the point and 17 after it: 18 significant digits in all.
    std::snprintf(sci, sizeof sci, "%.17e", value);
    const char* e = std::strchr(sci, 'e');
    int exponent = std::atoi(e + 1);
    std::string mantissa(static_cast<const char*>(sci), e);  // "-d.ddddddddddddddddd"
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    mantissa.erase(1, 1);  // the decimal point: 18 digits
    std::string digits = mantissa.substr(0, 15);
    // Only the 16th digit decides, so any 5 there rounds up. The sign was already split off, so
    // rounding up moves away from zero.
    if (mantissa[15] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            // Every digit was 9, so the carry adds a leading 1 and one digit is dropped to keep
            // 15. For example, 9.999999999999999 becomes "1", exponent 1, and prints 10.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // The exponent test uses the rounded exponent, while the magnitude test uses the unrounded
    // value.
    if (exponent >= 15 || std::fabs(value) < 1e-5) {
        out.append(digits, 0, 1);
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out.append("E").append(std::to_string(exponent));
    } else if (exponent < 0) {
        // Exponent -3 writes "0." and two zeros before the digits, so digits "15" read 0.0015.
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        out.append(digits, 0, intDigits);
        // The digits can end before the point: 1500 has digits "15" and four integer places, so
        // two zeros are added.
        if (digits.size() <= intDigits) out.append(intDigits - digits.size(), '0');
        else out.append(".").append(digits, intDigits);
    }
    return out;
}

std::int32_t RoundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

}  // namespace tovenka
