#pragma once
// Small helpers for the UTF-8 texts the library holds: character counts as the window's
// text controls count them (UTF-16 code units), trimming and comparison in UTF-16 order.
#include <cstddef>
#include <string>
#include <string_view>

namespace tovenka {

// Removes characters with codes up to 32 (blank, tab, control characters) at both ends;
// the full-width blank U+3000 stays.
std::string_view TrimControls(std::string_view text);

// Length in UTF-16 code units: one per character, two for a character beyond U+FFFF.
// Bytes that are not valid UTF-8 count one unit each, so any byte string has a length.
std::size_t Utf16Length(std::string_view text);

// The longest prefix of at most `units` UTF-16 code units that does not split a character.
std::string_view Utf16Prefix(std::string_view text, std::size_t units);

// Control characters (C0 U+0000..U+001F, DEL and C1 U+0080..U+009F), which would steer a
// terminal (retitle, recolour, ring) instead of being shown: escaped as "\x1b" (C0, DEL) or
// "\u009b" (C1). Everything else stays, invalid bytes included.
bool IsControlCharacter(char32_t c);
std::string EscapeControls(std::string_view text);
// The text without its control characters.
std::string DropControls(std::string_view text);

// Code points of a UTF-8 text; an invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

// UTF-16 code units of a UTF-8 text, for comparisons in the order of the platform's
// text comparison (code unit by code unit; a prefix is smaller).
std::u16string ToUtf16(std::string_view text);

}  // namespace tovenka
