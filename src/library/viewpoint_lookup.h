#pragma once
// Looking an entry up by name, and the texts that show the selected viewpoint.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/library_orders.h"
#include "library/viewpoint_library.h"

namespace tovenka {

// The entry found for a name: what the program loads into its current viewpoint.
struct FoundViewpoint {
    bool found = false;
    int entry = 0;                   // 1-based; 0 when not found
    float latitude = 0.0f;           // degrees north
    float longitude = 0.0f;          // degrees east
    float elevation = 0.0f;          // metres
    std::string elevationText;       // the elevation field as the file holds it ("1485.3")
    std::string reading, description, firstDate, secondDate;
    bool complete = false;           // found, with all of fields 2 to 6
    std::string error;               // a number field that is not a number; the values read before it stay
};

// The first entry in file order whose field 1 equals `name` exactly. Missing fields leave
// their values at 0 or empty.
FoundViewpoint FindViewpoint(const ViewpointLibrary& library, std::string_view name);

// The first entry in file order whose lookup by its own name finds it complete (the lookup
// takes the first entry of a name): its name, or nullopt; and the lookups' errors on the way.
// One pass over the library.
struct FirstComplete {
    std::optional<std::string> name;
    std::vector<EntryProblem> problems;
};
FirstComplete FindFirstCompleteEntry(const ViewpointLibrary& library);

// The values of the view that the texts show besides the entry's own.
struct ViewFacts {
    float summitDistance = 0.0f;            // km
    float summitAzimuth = 0.0f;             // degrees
    std::int32_t referenceFocalLength = 0;  // mm
};

// Latitude as the label shows it: the float32 value's general decimal text, cut to 9 characters.
std::string LatitudeText(float latitude);
// Longitude likewise, cut to 10 characters.
std::string LongitudeText(float longitude);

// The three lines of the information label (joined with CR LF on the window).
std::array<std::string, 3> ViewpointLabelLines(const FoundViewpoint& viewpoint, const ViewFacts& facts);

// The five lines written on the picture at x = 15, y = 15 + 22·i; the elevation as the file
// holds it (the float32's own digits when there is no such text).
std::array<std::string, 5> ViewpointPictureLines(std::string_view name, const FoundViewpoint& viewpoint,
                                                 const ViewFacts& facts);

}  // namespace tovenka
