#include "library/cp932_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "base/utf8_text.h"

namespace tovenka {
namespace {

constexpr char32_t byteStandInBase = 0x10FF00;

// One conversion descriptor per call: iconv descriptors keep shift state and are not shared
// between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of `in` as it can, appending to `out`; advances `in` past what was
    // converted. Returns false when it stopped at a sequence it cannot convert.
    bool Convert(std::string_view& in, std::string& out) {
        char buffer[1024];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            if (r == static_cast<std::size_t>(-1) && error != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
                return false;
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

// Bytes of the first UTF-8 character of `text`, at least one.
std::size_t FirstCharacterBytes(std::string_view text) {
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
    return length;
}

}  // namespace

std::string DecodeCp932(std::string_view bytes) {
    Converter converter("UTF-8", "CP932");
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    while (!converter.Convert(bytes, out)) {
        AppendUtf8(out, byteStandInBase + static_cast<unsigned char>(bytes.front()));
        bytes.remove_prefix(1);
    }
    return out;
}

Cp932Encoding EncodeCp932(std::string_view text, bool allowByteStandIns) {
    Converter converter("CP932", "UTF-8");
    Cp932Encoding result;
    result.bytes.reserve(text.size());
    while (!converter.Convert(text, result.bytes)) {
        const std::size_t length = FirstCharacterBytes(text);
        const std::u32string c = DecodeUtf8(text.substr(0, length));
        if (allowByteStandIns && c.size() == 1 && c[0] >= byteStandInBase && c[0] <= byteStandInBase + 0xFF) {
            result.bytes.push_back(static_cast<char>(c[0] - byteStandInBase));
        } else {
            if (!result.unencodable) result.unencodable = c.empty() ? U'\uFFFD' : c[0];
            result.bytes.push_back('?');
        }
        text.remove_prefix(length);
    }
    return result;
}

std::size_t Cp932Length(std::string_view text) {
    // ASCII needs no converter; the list lines are measured one blank at a time.
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    if (ascii == text.size()) return ascii;
    std::size_t length = ascii;
    Converter converter("CP932", "UTF-8");
    std::string bytes;
    text.remove_prefix(ascii);
    while (!converter.Convert(text, bytes)) {
        const std::size_t characterBytes = FirstCharacterBytes(text);
        length += Utf16Length(text.substr(0, characterBytes));
        text.remove_prefix(characterBytes);
    }
    return length + bytes.size();
}

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

}  // namespace tovenka
