/*
 * Decodes UTF-8 one character at a time through NextCodePoint, which every public function here
 * shares. An invalid, cut, overlong or surrogate sequence counts as one byte that yields U+FFFD,
 * and decoding carries on at the next byte. EscapeControls and DropControls go through
 * ForEachCharacter, which copies each non-control character's own bytes, so invalid bytes stay as
 * they were. DecodeUtf8 and ToUtf16 store U+FFFD for such bytes instead. Utf16Length and
 * Utf16Prefix count two units for a character above U+FFFF, and AppendUtf8 and EncodeUtf8 turn
 * code points back into bytes.
 */
#include "base/utf8_text.h"

#include <cstdio>

namespace tovenka {
namespace {

// Length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form of an
    // ASCII character.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Continuation bytes 0x80..0xBF and leads above 0xF4, which would give values beyond U+10FFFF,
    // fall through to 0.
    return 0;
}

// Decodes the character at `at`; returns its code point and advances `at`. An invalid or
// cut sequence yields U+FFFD and advances one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = SequenceLength(lead);
    if (length == 1) {
        ++at;
        return lead;
    }
    // For a sequence cut by the end of the text only the lead byte is consumed, so the bytes after
    // it are decoded again on their own.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return U'\uFFFD';
    }
    // Keeps the lead's payload bits: the mask is 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
    // Example: E2 82 AC gives 0x02, then (0x02 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        // A byte not of the form 10xxxxxx ends the sequence early; it is not consumed and starts
        // the next decode.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // smallest[length] is the lowest value that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused, and ED A0 80 decodes to the surrogate 0xD800.
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return U'\uFFFD';
    }
    at += length;
    return c;
}

}  // namespace

std::string_view TrimControls(std::string_view text) {
    // The test is on bytes: every byte of a multi-byte sequence is at least 0x80, so no UTF-8
    // character is cut, and a text of blanks alone gives an empty view.
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

// U+FFFD from an invalid byte is in none of these ranges, so invalid bytes are never treated as
// control characters.
bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

namespace {

// Calls keep(bytes) for every character or invalid byte that is no control character, and
// control(c) for every control character.
template <class Keep, class Control>
void ForEachCharacter(std::string_view text, Keep keep, Control control) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t c = NextCodePoint(text, at);
        // The kept slice runs from the character's first byte to where the decoder stopped, so an
        // invalid byte is passed on alone and unchanged.
        if (IsControlCharacter(c)) control(c);
        else keep(text.substr(from, at - from));
    }
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    ForEachCharacter(
        text, [&](std::string_view kept) { out.append(kept); },
        [&](char32_t c) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
            out.append(escaped);
        });
    return out;
}

std::string DropControls(std::string_view text) {
    std::string out;
    ForEachCharacter(text, [&](std::string_view kept) { out.append(kept); }, [](char32_t) {});
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    // An invalid byte decodes to U+FFFD, which is not above 0xFFFF, so it counts as one unit.
    for (std::size_t at = 0; at < text.size();) units += NextCodePoint(text, at) > 0xFFFF ? 2 : 1;
    return units;
}

std::string_view Utf16Prefix(std::string_view text, std::size_t units) {
    std::size_t at = 0, taken = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const std::size_t width = NextCodePoint(text, next) > 0xFFFF ? 2 : 1;
        // Stops before a character that would pass the budget: with units = 1 and a text starting
        // with U+1F600 (two units), the prefix is empty.
        if (taken + width > units) break;
        taken += width;
        at = next;
    }
    return text.substr(0, at);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // There is at most one code point per byte, so the reservation is an upper bound.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out.push_back(NextCodePoint(text, at));
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        if (c > 0xFFFF) {
            // Surrogate pair: for U+1F600, c - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D
            // = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace tovenka
