/*
 * Parses a library field as float32 with ParseDecimal, after TrimControls has been applied to the
 * text.
 */
#include "library/field_number.h"

#include "app/number_text.h"
#include "library/utf8_text.h"

namespace tovenka {

std::optional<float> ParseFieldNumber(std::string_view text) { return ParseDecimal<float>(TrimControls(text)); }

}  // namespace tovenka
