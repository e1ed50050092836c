#pragma once
// Reading decimal numbers out of texts: library fields, page and box texts. '.' is the separator.
#include <optional>
#include <string_view>

namespace tovenka {

// Decimal text without surrounding blanks: optional sign, digits with an optional '.',
// optional exponent. nullopt for anything else ("", "1,5", "inf", "nan", hexadecimal, a second
// sign) and for a value beyond the type's range. Read straight into the type asked for, so a
// float32 field gets the float nearest to its text.
template <class T>
std::optional<T> ParseDecimal(std::string_view text);

// A library field's number as float32, its outer characters up to code 32 ignored. nullopt for
// anything ParseDecimal refuses (empty text, "OB", "1,5", "inf", "nan", hexadecimal) and for a
// value beyond the float32 range.
std::optional<float> ParseFieldNumber(std::string_view text);

// The double value of a library field that ParseFieldNumber accepts; 0 for any other text.
double FieldDecimalValue(std::string_view text);

// A page's or a box's number: optional blanks (' ') around what ParseDecimal reads, as double.
std::optional<double> ParseFloatText(std::string_view text);
bool IsFloatText(std::string_view text);

}  // namespace tovenka
