#pragma once
// The pure decisions of the picker's side panel: whether the page's clicked texts start a
// lookup, the alignment-day labels of a picked point, and the checks of the confirming button.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/constants.h"

namespace tovenka {

// The page's texts are cut to these many characters before they are shown and sent.
inline constexpr std::size_t pickedLatitudeCharacters = 10;
inline constexpr std::size_t pickedLongitudeCharacters = 11;

enum class PickStatus {
    Empty,       // one of the inputs is empty: nothing was clicked yet
    Unchanged,   // the same texts as the last accepted click: nothing to do
    NotNumbers,  // a text does not read as a number: the click is not accepted
    LookUp,      // a new point: look up its elevation
};

struct PickDecision {
    PickStatus status = PickStatus::Empty;
    std::string latitudeText;   // the cut texts (shown, sent, and remembered once accepted)
    std::string longitudeText;
    float latitude = 0.0f;      // their values; 0 for a text that is not a number
    float longitude = 0.0f;
};

// Cuts the page's "lat" and "lng" values and compares them with the last accepted pair.
PickDecision DecidePick(std::string_view pageLatitude, std::string_view pageLongitude,
                        std::string_view lastLatitudeText, std::string_view lastLongitudeText);

inline constexpr std::string_view alignmentDaysCaption = " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日　";  // Label31
inline constexpr std::string_view notVisibleText = "ここからは見えません";

// The captions and visibility of Label30, Label31 and Label32 after a picked point's search.
// A label not shown is meant to be hidden, so no date of an earlier point stays on screen.
struct PickedPointLabels {
    std::string label30;
    std::string label32;
    bool showLabel30 = false;
    bool showLabel31 = false;
    bool showLabel32 = false;
};

// "<short date> <long time>" of one found day: its midnight date value and its time of day.
std::string AlignmentMomentText(double date, double timeOfDay);

// Slots 1 and 2 of the search's days (elements 0 and 1 of `dates` and `times`); a count of 0
// gives "ここからは見えません".
PickedPointLabels AlignmentLabels(int alignmentCount, std::span<const double> dates, std::span<const double> times);

// The point the confirming button takes from the side panel's texts.
struct ConfirmedPoint {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
    double elevation = 0.0;  // metres
};

// What an empty text stands for, per caller.
struct ConfirmFallbacks {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
    double elevation = 0.0;  // metres
};
// The picker's side panel: the summit's latitude, the summit's longitude + 1.0 and elevation 0.
inline constexpr ConfirmFallbacks pickerFallbacks{summitLatitude, summitLongitude + 1.0, 0.0};
// The main window's latitude, longitude and elevation boxes: the summit's latitude, its
// longitude + 0.5 and 50 m.
inline constexpr ConfirmFallbacks viewpointBoxFallbacks{summitLatitude, summitLongitude + 0.5, 50.0};

// Empty texts stand for the fallbacks; nullopt when a text is present but not a number.
std::optional<ConfirmedPoint> ReadConfirmedPoint(std::string_view latitudeText, std::string_view longitudeText,
                                                 std::string_view elevationText,
                                                 const ConfirmFallbacks& fallbacks = pickerFallbacks);

enum class DistanceCheck {
    Proceed,  // 10 km to 200 km: show it
    AskFar,   // over 200 km: ask with `message`; "No" keeps the picker open
    TooNear,  // under 10 km: refuse with `message`; the picker stays open
};

struct DistanceDecision {
    DistanceCheck check = DistanceCheck::Proceed;
    float distance = 0.0f;  // km from the point to the summit (target height 2600 m), float32
    std::string message;
};

// The distance check of the confirming buttons. The picker refuses a point nearer than 10 km;
// the main window's boxes only ask about a far one (`refuseNear` false).
DistanceDecision CheckConfirmedDistance(const ConfirmedPoint& point, bool refuseNear = true);

}  // namespace tovenka
