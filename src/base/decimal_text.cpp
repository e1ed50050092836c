/*
 * Reads decimal numbers from library fields and from page or box texts. Each public reader trims
 * its own kind of surrounding characters and hands the rest to ParseDecimal. ParseDecimal checks
 * the first character itself and leaves the conversion to std::from_chars.
 */
#include "base/decimal_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/utf8_text.h"

namespace tovenka {
namespace {

// Only the space character is trimmed, so a tab around the text is left for ParseDecimal to
// refuse.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
    // The sign is taken off here and applied at the end, so "-0" gives negative zero and "--1"
    // fails the first-character check below.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars alone would also take "inf", "nan" and a second sign; a number starts with a digit or ".".
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) return std::nullopt;
    T value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Trailing text such as ",5" in "1,5" stops from_chars early and fails the end check. A value
    // beyond the type's range sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

template std::optional<float> ParseDecimal<float>(std::string_view);
template std::optional<double> ParseDecimal<double>(std::string_view);

std::optional<float> ParseFieldNumber(std::string_view text) { return ParseDecimal<float>(TrimControls(text)); }

double FieldDecimalValue(std::string_view text) { return ParseDecimal<double>(TrimControls(text)).value_or(0.0); }

std::optional<double> ParseFloatText(std::string_view text) { return ParseDecimal<double>(TrimBlanks(text)); }

bool IsFloatText(std::string_view text) { return ParseFloatText(text).has_value(); }

}  // namespace tovenka
