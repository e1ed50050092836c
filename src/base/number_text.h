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

}  // namespace tovenka
