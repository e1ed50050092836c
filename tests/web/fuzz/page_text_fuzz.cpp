// Fuzz target: library texts put into the registered-points page. Whatever the fields hold,
// a marker statement keeps its shape and its title stays inside the string literal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "web/registered_points_page.h"
#include "web/script_text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// No character that ends the literal, the line or the script element appears raw.
void RequireInert(std::string_view literal) {
    Require(literal.find_first_of("'\"<>&\r\n") == std::string_view::npos);
    Require(literal.find("\xE2\x80\xA8") == std::string_view::npos);
    Require(literal.find("\xE2\x80\xA9") == std::string_view::npos);
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\') Require(i + 1 < literal.size() && (literal[i + 1] == 'x' || literal[i + 1] == 'u'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    RequireInert(tovenka::EscapeScriptString(input));

    // Five fields separated by '|': name, latitude, longitude, first date, second date.
    std::string fields[5];
    std::size_t n = 0;
    for (const char c : input) {
        if (c == '|' && n < 4) ++n;
        else fields[n] += c;
    }
    const auto marker = tovenka::RegisteredPointMarker({fields[0], fields[1], fields[2], fields[3], fields[4]});
    if (!marker) return 0;
    const std::string_view m = *marker;
    const std::string_view head = "L.marker([";
    const std::string_view tail = "'}).addTo(map);";
    Require(m.substr(0, head.size()) == head);
    Require(m.ends_with(tail));
    const std::size_t titleStart = m.find("],{title:'");
    Require(titleStart != std::string_view::npos);
    for (const char c : m.substr(head.size(), titleStart - head.size())) {
        Require((c >= '0' && c <= '9') || c == '.' || c == '-' || c == ',' || c == 'E');
    }
    const std::size_t literalStart = titleStart + 10;
    RequireInert(m.substr(literalStart, m.size() - tail.size() - literalStart));
    return 0;
}
