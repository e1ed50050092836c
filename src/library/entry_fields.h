#pragma once
// The fields of a library line, numbered as SplitFields numbers them, and the one reader of an
// entry's position.
#include <string>

#include "base/geo_point.h"
#include "library/split_fields.h"

namespace tovenka::entry_field {

inline constexpr int name = 1;
inline constexpr int reading = 2;      // hiragana, the list's sort key
inline constexpr int description = 3;
inline constexpr int latitude = 4;     // degrees north
inline constexpr int longitude = 5;    // degrees east
inline constexpr int elevation = 6;    // metres
inline constexpr int firstDate = 7;    // "yyyy/MM/dd", "OB" or empty
inline constexpr int secondDate = 8;
// Fields name..elevation: what a refresh keeps before it writes the dates again.
inline constexpr int lastPositionField = elevation;

}  // namespace tovenka::entry_field

namespace tovenka {

// The position of an entry: latitude, longitude and elevation as float32, a missing field
// leaving its value from `missing` (for the refresh the values that fail the position test:
// latitude 0, longitude 0, elevation -1).
struct EntryPosition {
    GeoPoint viewpoint{0.0f, 0.0f, -1.0f};
    std::string error;  // a field that is not a number, for the user; the values read before it stay
    // Searched only with latitude and longitude above 0 and an elevation not below 0.
    bool usable() const {
        return error.empty() && viewpoint.latitude > 0 && viewpoint.longitude > 0 && viewpoint.elevation >= 0;
    }
};
EntryPosition ReadEntryPosition(const FieldSlots& fields, GeoPoint missing = {0.0f, 0.0f, -1.0f});

}  // namespace tovenka
