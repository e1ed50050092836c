#pragma once
// Numbers as the program shows them and writes them into texts and pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovenka {

// The general conversion: at most 15 significant digits (rounded from 18, halves up), trailing
// zeros dropped, '.' as the separator; fixed notation unless the exponent is 15 or more or the magnitude is below 1e-5,
// then "1.5E20" / "1E-6". A float32 passes through double first: 35.4293060302734.
std::string FormatNumber(double value);

// Whole number shown to the user: nearest integer, halves to the even neighbour (88.5 -> 88).
std::int32_t RoundHalfEven(double value);

// Decimal text with '.' as the separator, without surrounding blanks: optional sign, digits
// with an optional '.', optional exponent. nullopt for anything else ("", "1,5", "inf", "nan",
// hexadecimal, a second sign) and for a value beyond the type's range. Read straight into the
// type asked for, so a float32 field gets the float nearest to its text.
template <class T>
std::optional<T> ParseDecimal(std::string_view text);

}  // namespace tovenka
