#pragma once
// The pure parts of the elevation lookup: number texts, the request to the GSI elevation
// service and the reading of its reply.
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal_text.h"

namespace tovenka {

inline constexpr std::string_view defaultElevationHost = "cyberjapandata2.gsi.go.jp";
inline constexpr std::string_view elevationServicePath = "/general/dem/scripts/getelevation.php";
// The service's reply is a short line of JSON; a longer one is refused unread.
inline constexpr std::size_t maxElevationReplyBytes = 4096;
// An elevation above this (metres; Everest stands at 8849 m) is no answer for a place in Japan.
inline constexpr double maxPlausibleElevation = 9000.0;


// "<scheme>://<host>/general/dem/scripts/getelevation.php?lon=...&lat=...&outtype=JSON" with
// the two texts percent-encoded, longitude first; nullopt unless both texts are numbers.
std::optional<std::string> BuildElevationRequestUrl(std::string_view latitudeText, std::string_view longitudeText,
                                                    std::string_view host = defaultElevationHost,
                                                    std::string_view scheme = "https");

enum class ElevationReplyStatus {
    Elevation,     // the value is a number: the elevation in metres
    CountedAsZero, // the value holds a '-' (the no-data marker "-----", or a negative value): 0
    NoComma,       // the first line holds no comma
    NotANumber,    // the value is empty, quoted, or otherwise not a number
    Implausible,   // a number above maxPlausibleElevation (1e38, a 30-digit number)
};

struct ElevationReply {
    ElevationReplyStatus status = ElevationReplyStatus::NotANumber;
    std::string elevationText;  // as shown: the service's text, "0" when counted as zero
    float elevation = 0.0f;     // metres; 0 unless accepted with a value
    bool accepted() const {
        return status == ElevationReplyStatus::Elevation || status == ElevationReplyStatus::CountedAsZero;
    }
};

// The reply is read without parsing JSON: the first line, the text before its first comma, of
// that the text after its first colon (all of it without a colon), at most 20 characters.
// {"elevation":123.4,"hsrc":"5m"} gives "123.4"; a quoted value stays quoted and fails, and so
// does a value no place has.
ElevationReply InterpretElevationReply(std::string_view reply);

}  // namespace tovenka
