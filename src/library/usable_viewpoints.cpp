/*
 * Splits every library entry, skips those whose position is not usable, computes each remaining
 * entry's pass over the input's target from its own position, and keeps the passes that lie inside
 * the band, ordered by their time.
 */
#include "library/usable_viewpoints.h"

#include <algorithm>

#include "base/decimal_text.h"
#include "library/entry_fields.h"

namespace tovenka {

std::vector<UsableViewpoint> ViewpointsUsableOn(const ViewpointLibrary& library, const InverseSearchInput& input) {
    std::vector<UsableViewpoint> usable;
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        const FieldSlots fields = SplitFields(library.Line(entry));
        const EntryPosition position = ReadEntryPosition(fields);
        if (!position.usable()) continue;
        // The position in full precision, as the precise searches take it.
        const GeodeticPoint viewpoint{FieldDecimalValue(fields[entry_field::latitude]),
                                      FieldDecimalValue(fields[entry_field::longitude]),
                                      static_cast<double>(position.viewpoint.elevation)};
        // An entry for which no pass is found is left out, as is one whose pass lies outside the
        // band.
        const std::optional<TargetPass> pass = PassOverTarget(input, viewpoint);
        if (pass && pass->InBand()) usable.push_back({entry, fields[entry_field::name], *pass});
    }
    // stable_sort keeps equal times in file order.
    std::stable_sort(usable.begin(), usable.end(),
                     [](const UsableViewpoint& a, const UsableViewpoint& b) { return a.pass.time < b.pass.time; });
    return usable;
}

}  // namespace tovenka
