#pragma once
// Character counts and cuts of UTF-8 texts for the page and panel texts (a character is a code
// point; the texts cut here are ASCII in practice).
#include <cstddef>
#include <string_view>

namespace tovenka {

inline std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The first `count` characters, never splitting one.
inline std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return text.substr(0, i);
}

}  // namespace tovenka
