/*
 * Builds the request URL for the elevation service and reads its one-line reply into an
 * ElevationReply. BuildElevationRequestUrl refuses texts that IsFloatText rejects, then
 * percent-encodes both. InterpretElevationReply cuts the value text with ElevationTextOfReply and
 * tests it in a fixed order: any '-', then not a finite number, then above maxPlausibleElevation,
 * else accepted.
 */
#include "web/elevation_lookup.h"

#include <cmath>
#include <cstdio>

#include "base/number_text.h"
#include "base/utf8_text.h"


namespace tovenka {

namespace {

// The elevation text keeps at most this many characters of the reply.
constexpr std::size_t elevationTextCharacters = 20;

// Every byte outside digits, ASCII letters and "-._~" becomes '%' and two uppercase hex digits, so
// "35.36" passes unchanged and "+" gives "%2B"; going through unsigned char keeps a high byte to
// two digits.
std::string PercentEncode(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool unreserved = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buffer;
        }
    }
    return out;
}

// The elevation text as the reply is cut: the first line, before its first comma, after the
// first colon of that piece; nullopt when the line holds no comma.
std::optional<std::string> ElevationTextOfReply(std::string_view reply) {
    // With no line break, npos makes the whole reply the first line.
    const std::string_view firstLine = reply.substr(0, reply.find_first_of("\r\n"));
    const std::size_t comma = firstLine.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view piece = firstLine.substr(0, comma);
    // Without a colon the whole piece is kept.
    if (const std::size_t colon = piece.find(':'); colon != std::string_view::npos) piece.remove_prefix(colon + 1);
    return std::string(Utf16Prefix(piece, elevationTextCharacters));
}

}  // namespace

std::optional<std::string> BuildElevationRequestUrl(std::string_view latitudeText, std::string_view longitudeText,
                                                    std::string_view host, std::string_view scheme) {
    if (!IsFloatText(latitudeText) || !IsFloatText(longitudeText)) return std::nullopt;
    return std::string(scheme) + "://" + std::string(host) + std::string(elevationServicePath) +
           "?lon=" + PercentEncode(longitudeText) + "&lat=" + PercentEncode(latitudeText) + "&outtype=JSON";
}

ElevationReply InterpretElevationReply(std::string_view reply) {
    ElevationReply result;
    const std::optional<std::string> cut = ElevationTextOfReply(reply);
    if (!cut) {
        result.status = ElevationReplyStatus::NoComma;
        return result;
    }
    const std::string& text = *cut;
    // Tested before parsing, so the no-data marker and any negative number both end as text "0"
    // with elevation left at 0.
    if (text.find('-') != std::string::npos) {
        result.status = ElevationReplyStatus::CountedAsZero;
        result.elevationText.assign(1, '0');
        return result;
    }
    const std::optional<double> value = ParseFloatText(text);
    // Tested on the float32 value, since that is what is stored; NaN and infinity count as not a
    // number.
    if (!value || !std::isfinite(static_cast<float>(*value))) {
        result.status = ElevationReplyStatus::NotANumber;
        return result;
    }
    // Exactly 9000 still passes.
    if (*value > maxPlausibleElevation) {
        result.status = ElevationReplyStatus::Implausible;
        return result;
    }
    result.status = ElevationReplyStatus::Elevation;
    result.elevationText = text;
    result.elevation = static_cast<float>(*value);
    return result;
}

}  // namespace tovenka
