/*
 * Makes the picker's side-panel decisions as plain values that the caller applies. It cuts and
 * compares the clicked coordinate texts, turns a search's found days into label texts, reads the
 * confirming texts with fallbacks, and grades the confirmed point's distance from the summit.
 * DecidePick needs the last accepted pair, which the caller keeps between clicks.
 */
#include "web/picked_point.h"

#include <cmath>

#include "base/constants.h"
#include "base/number_text.h"
#include "base/date_value.h"
#include "base/utf8_text.h"
#include "terrain/summit_geometry.h"
#include "web/elevation_lookup.h"

namespace tovenka {

namespace {

constexpr float farDistance = 200.0f;  // km; farther asks first
constexpr float nearDistance = 10.0f;  // km; nearer is refused

}  // namespace

PickDecision DecidePick(std::string_view pageLatitude, std::string_view pageLongitude,
                        std::string_view lastLatitudeText, std::string_view lastLongitudeText) {
    PickDecision d;
    // Texts are cut before comparing, so "35.36222221" and "35.36222229" both become "35.3622222"
    // and the second click counts as Unchanged.
    d.latitudeText = std::string(Utf16Prefix(pageLatitude, pickedLatitudeCharacters));
    d.longitudeText = std::string(Utf16Prefix(pageLongitude, pickedLongitudeCharacters));
    if (d.latitudeText.empty() || d.longitudeText.empty()) {
        d.status = PickStatus::Empty;
        return d;
    }
    if (d.latitudeText == lastLatitudeText && d.longitudeText == lastLongitudeText) {
        d.status = PickStatus::Unchanged;
        return d;
    }
    const std::optional<double> latitude = ParseFloatText(d.latitudeText);
    const std::optional<double> longitude = ParseFloatText(d.longitudeText);
    // A text that fails to parse leaves its value 0; the NotNumbers status tells the caller not to
    // use it.
    d.latitude = latitude ? static_cast<float>(*latitude) : 0.0f;
    d.longitude = longitude ? static_cast<float>(*longitude) : 0.0f;
    d.status = latitude && longitude ? PickStatus::LookUp : PickStatus::NotNumbers;
    return d;
}

std::string AlignmentMomentText(double date, double timeOfDay) {
    return FormatShortDate(date) + " " + FormatLongTime(timeOfDay);
}

PickedPointLabels AlignmentLabels(int alignmentCount, std::span<const double> dates, std::span<const double> times) {
    PickedPointLabels labels;
    // A count of zero or below shows only Label30, with the not-visible text.
    if (alignmentCount <= 0) {
        labels.label30 = std::string(notVisibleText);
        labels.showLabel30 = true;
        return labels;
    }
    // A positive count with empty spans leaves every label hidden.
    if (dates.size() >= 1 && times.size() >= 1) {
        labels.label30 = AlignmentMomentText(dates[0], times[0]);
        labels.showLabel30 = labels.showLabel31 = true;
    }
    // A count above 2 still fills only Label32 as the second slot.
    if (alignmentCount >= 2 && dates.size() >= 2 && times.size() >= 2) {
        labels.label32 = AlignmentMomentText(dates[1], times[1]);
        labels.showLabel32 = true;
    }
    return labels;
}

std::optional<ConfirmedPoint> ReadConfirmedPoint(std::string_view latitudeText, std::string_view longitudeText,
                                                 std::string_view elevationText, const ConfirmFallbacks& fallbacks) {
    // Only an empty text takes the fallback; any other text must parse, and one that does not
    // rejects the whole point.
    const auto read = [](std::string_view text, double fallback) -> std::optional<double> {
        if (text.empty()) return fallback;
        return ParseFloatText(text);
    };
    const std::optional<double> latitude = read(latitudeText, fallbacks.latitude);
    const std::optional<double> longitude = read(longitudeText, fallbacks.longitude);
    const std::optional<double> elevation = read(elevationText, fallbacks.elevation);
    if (!latitude || !longitude || !elevation) return std::nullopt;
    return ConfirmedPoint{*latitude, *longitude, *elevation};
}

DistanceDecision CheckConfirmedDistance(const ConfirmedPoint& point, bool refuseNear) {
    const GeoPoint viewpoint{static_cast<float>(point.latitude), static_cast<float>(point.longitude),
                             static_cast<float>(point.elevation)};
    const GeoPoint target{summitLatitude, summitLongitude, viewCentreHeight};
    DistanceDecision d;
    d.distance = static_cast<float>(ComputeSummitGeometry(viewpoint, target).distance);
    // A point on the summit itself can leave the distance undefined: that is as near as it gets.
    const float shown = std::isfinite(d.distance) ? d.distance : 0.0f;
    // The tests use the unrounded distance: 200.4 km asks even though its text reads 200.
    const std::string km = std::to_string(RoundHalfEven(shown));
    if (shown > farDistance) {
        d.check = DistanceCheck::AskFar;
        d.message = "距離が" + km + "kmと遠距離です。表示しますか？";
    } else if (refuseNear && !(shown >= nearDistance)) {
        d.check = DistanceCheck::TooNear;
        d.message = "距離が" + km + "kmと富士山に近すぎます。\r\n麓から遠い地点に変更してください。";
    }
    return d;
}

}  // namespace tovenka
