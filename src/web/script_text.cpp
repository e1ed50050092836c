#include "web/script_text.h"

#include <cstdio>

#include "base/utf8_text.h"

namespace tovenka {

namespace {

// \xXX below U+0100, \uXXXX otherwise (only characters of the basic plane are escaped).
void AppendEscape(std::string& out, char32_t c) {
    char buffer[16];
    if (c < 0x100) std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
    else std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
    out += buffer;
}

}  // namespace

std::string EscapeScriptString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Invalid bytes arrive here as U+FFFD, so they are escaped as that character.
    for (const char32_t c : DecodeUtf8(text)) {
        switch (c) {
        case '\'': case '"': case '\\': case '<': case '>': case '&':
        case 0x2028: case 0x2029: case 0x7F: case 0xFFFD:
            AppendEscape(out, c);
            break;
        default:
            if (c < 0x20) AppendEscape(out, c);
            else AppendUtf8(out, c);
        }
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
