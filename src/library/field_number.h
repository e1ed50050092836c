#pragma once
// Numbers in library fields: decimal text with "." as the separator.
#include <optional>
#include <string_view>

namespace tovenka {

// A field's number as float32: optional sign, digits with an optional ".", optional
// exponent, blanks around it allowed. nullopt for anything else (empty text, "OB", "1,5",
// "inf", "nan", hexadecimal) and for a value beyond the float32 range.
std::optional<float> ParseFieldNumber(std::string_view text);

}  // namespace tovenka
