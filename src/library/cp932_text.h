#pragma once
// The library file's text encoding, code page 932 (Shift_JIS as Windows writes it), converted
// with iconv at the file boundary. Inside the program all text is UTF-8.
//
// Nothing read is lost: a byte that code page 932 cannot decode becomes the private-use
// character U+10FF00 + byte, which encodes back to the same byte.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tovenka {

// UTF-8 text of code page 932 bytes; never fails.
std::string DecodeCp932(std::string_view bytes);

struct Cp932Encoding {
    std::string bytes;
    std::optional<char32_t> unencodable;  // the first character code page 932 cannot hold
    bool ok() const { return !unencodable; }
};

// Code page 932 bytes of a UTF-8 text. The stand-ins for undecodable bytes encode back to
// those bytes when `allowByteStandIns` is set (text read from a file); text typed by the user
// passes false, so such a character is reported as unencodable.
Cp932Encoding EncodeCp932(std::string_view text, bool allowByteStandIns = true);

// Length in code page 932 bytes, as the width of a text in the fixed-pitch list font: one
// for ASCII and half-width katakana, two for the other characters. A character code page 932
// cannot hold counts one byte per UTF-16 unit, as the '?' it would be written as.
std::size_t Cp932Length(std::string_view text);

// "U+20BB7" for a code point.
std::string CodePointName(char32_t c);

}  // namespace tovenka
