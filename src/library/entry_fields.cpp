/*
 * Reads a split library line's latitude, longitude and elevation as float32, starting from
 * `missing` so empty fields keep its values, and stops at the first non-numeric field with a
 * message naming it.
 */
#include "library/entry_fields.h"

#include <optional>

#include "base/decimal_text.h"

namespace tovenka {

EntryPosition ReadEntryPosition(const FieldSlots& fields, GeoPoint missing) {
    EntryPosition position;
    position.viewpoint = missing;
    float* const values[] = {&position.viewpoint.latitude, &position.viewpoint.longitude,
                             &position.viewpoint.elevation};
    static constexpr const char* names[] = {"緯度", "経度", "標高"};
    for (int i = 0; i < 3; ++i) {
        // Offsets 0, 1 and 2 from latitude are latitude, longitude and elevation, the same order
        // as `names`.
        const std::string& text = fields[entry_field::latitude + i];
        if (text.empty()) continue;
        const std::optional<float> value = ParseFieldNumber(text);
        if (!value) {
            position.error = std::string(names[i]) + "「" + text + "」が数値ではありません";
            return position;
        }
        *values[i] = *value;
    }
    return position;
}

}  // namespace tovenka
