// Fuzz target: the elevation service's reply and the request built from the page's texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/utf8_text.h"
#include "web/elevation_lookup.h"

namespace {

// Aborts rather than returning or throwing, so the fuzzer records any broken rule as a crash.
void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckReply(std::string_view reply) {
    const tovenka::ElevationReply r = tovenka::InterpretElevationReply(reply);
    // Cuts the reply at its first CR or LF; with neither, npos makes this the whole reply, since
    // only the first line is read.
    const std::string_view firstLine = reply.substr(0, reply.find_first_of("\r\n"));
    using S = tovenka::ElevationReplyStatus;
    switch (r.status) {
    case S::NoComma:
        Require(firstLine.find(',') == std::string_view::npos);
        break;
    case S::CountedAsZero:
        Require(r.elevationText == "0" && r.elevation == 0.0f);
        break;
    case S::Elevation:
        Require(tovenka::IsFloatText(r.elevationText));
        // A negative reading is reported as CountedAsZero, so an accepted text holds no minus
        // sign, comma or line break.
        Require(r.elevationText.find_first_of("-,\r\n") == std::string::npos);
        Require(tovenka::Utf16Length(r.elevationText) <= 20);
        // The accepted text must be a piece of the first line.
        Require(firstLine.find(r.elevationText) != std::string_view::npos);
        Require(r.elevation <= tovenka::maxPlausibleElevation);
        break;
    case S::Implausible:
    case S::NotANumber:
        Require(r.elevationText.empty() && r.elevation == 0.0f);
        break;
    }
    Require(r.accepted() == (r.status == S::Elevation || r.status == S::CountedAsZero));
}

void CheckRequest(std::string_view latitude, std::string_view longitude) {
    const auto url = tovenka::BuildElevationRequestUrl(latitude, longitude);
    // A URL is built exactly when both texts pass IsFloatText.
    Require(url.has_value() == (tovenka::IsFloatText(latitude) && tovenka::IsFloatText(longitude)));
    if (!url) return;
    // Only the fixed text and percent-encoded numbers: nothing can add a query key or a fragment.
    const std::string prefix = "https://cyberjapandata2.gsi.go.jp/general/dem/scripts/getelevation.php?lon=";
    Require(url->rfind(prefix, 0) == 0);
    Require(url->ends_with("&outtype=JSON"));
    // 13 is the length of "&outtype=JSON", so this view holds e.g. "138.2&lat=35.1".
    const std::string_view values(url->data() + prefix.size(), url->size() - prefix.size() - 13);
    for (const char c : values) {
        // Digits, uppercase hex for escapes such as %2B and %20, the number characters and the
        // letters of "&lat=".
        Require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'e' || c == '.' || c == '-' ||
                c == '%' || c == '&' || c == '=' || c == 'l' || c == 'a' || c == 't');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckReply(input);
    const std::size_t split = input.find('|');
    // Splits at the first '|': before it is the latitude, after it the longitude.
    if (split != std::string_view::npos) CheckRequest(input.substr(0, split), input.substr(split + 1));
    return 0;
}
