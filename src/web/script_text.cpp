#include "web/script_text.h"

#include <cstdint>
#include <cstdio>

namespace tovenka {

namespace {

// Length of the valid UTF-8 sequence at the start of `text` and its code point; 0 when the
// bytes there are not a valid sequence (overlong forms and surrogates included).
std::size_t DecodeOne(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

void AppendEscape(std::string& out, char32_t c) {
    char buffer[8];
    if (c < 0x100) std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
    else std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
    out += buffer;
}

}  // namespace

std::string EscapeScriptString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        std::size_t length = DecodeOne(text, c);
        if (length == 0) {
            AppendEscape(out, 0xFFFD);
            text.remove_prefix(1);
            continue;
        }
        switch (c) {
        case '\'': case '"': case '\\': case '<': case '>': case '&':
        case 0x2028: case 0x2029: case 0x7F:
            AppendEscape(out, c);
            break;
        default:
            if (c < 0x20) AppendEscape(out, c);
            else out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string EscapeHtmlAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace tovenka
