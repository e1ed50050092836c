#pragma once
// The field splitter every reader of a library line uses: ten text slots, numbered 1 to 10.
// An empty slot means the text has no such field; a field that is present but empty or blank
// reads "0".
#include <array>
#include <string>
#include <string_view>

namespace tovenka {

inline constexpr int fieldSlotCount = 10;

struct FieldSlots {
    std::array<std::string, fieldSlotCount> slots;
    int fieldCount = 0;  // fields the text holds, also those beyond the tenth slot

    // Field n, 1-based as the fields of a line are numbered.
    const std::string& operator[](int n) const { return slots[static_cast<std::size_t>(n - 1)]; }
    std::string& operator[](int n) { return slots[static_cast<std::size_t>(n - 1)]; }
};

// Splits at every occurrence of `separator` (never empty). Every piece loses its outer
// characters up to code 32; an empty piece after the first reads "0", and so does the first
// when the text begins with the separator. A text without a separator goes into slot 1 as it
// stands. Fields beyond the tenth are counted but not kept.
FieldSlots SplitFields(std::string_view text, std::string_view separator = ",");

// SplitFields without the cut: every field whole, however long the text. Splitting the bytes
// of a code page 932 line this way gives the fields of its decoded text, byte for byte.
FieldSlots SplitWholeFields(std::string_view text, std::string_view separator = ",");

// Whether SplitFields gives fields 1..count as the text holds them: false when the cut of a
// long text (after the first field, 5000 characters are read) shortens or drops one of them.
bool FieldsSurviveTheCut(std::string_view text, int count);

// Fields 1..count joined by ",". A missing field joins as an empty text.
std::string JoinFields(const FieldSlots& fields, int count);

}  // namespace tovenka
