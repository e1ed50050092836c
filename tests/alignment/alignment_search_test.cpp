#include "alignment/alignment_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "alignment/day_crossing.h"
#include "alignment/fast_day_crossing.h"
#include "alignment/viewpoint_alignment.h"
#include "astro/date_value.h"
#include "random_viewpoints.h"

namespace tovenka {
namespace {

using alignment_detail::DayMiss;
using alignment_detail::MinimaCollector;

double Date(int y, int m, int d) { return EncodeDate(y, m, d); }

std::vector<std::string> DayTexts(const AlignmentResults& r) {
    std::vector<std::string> out;
    for (int i = 0; i < r.alignmentCount; ++i) out.push_back(FormatShortDate(r.alignmentDates[i]));
    return out;
}

// The built-in library rows and the 2013 days they hold, searched as the window does (the
// renderer's summit altitude at 3750 m) with today 2013/01/01.
struct BuiltIn {
    const char* name;
    float latitude, longitude, elevation;
    std::vector<std::string> days2013;
};

TEST(AlignmentSearch, BuiltInViewpointsFindTheirDays) {
    const std::vector<BuiltIn> rows = {
        {"鵠沼海岸", 35.315790f, 139.465682f, 4, {"2013/04/03", "2013/09/09"}},
        {"田貫湖キャンプ場", 35.345873f, 138.558366f, 669, {"2013/04/21", "2013/08/22"}},
        {"スカイツリー第1展望台", 35.710018f, 139.810716f, 356, {"2013/02/03"}},
    };
    for (const BuiltIn& row : rows) {
        const GeoPoint viewpoint{row.latitude, row.longitude, row.elevation};
        const float summitAltitude = ComputeSummitDirection(viewpoint, interactiveTargetHeight).summitAltitude;
        const ViewpointAlignment a = PrepareAlignmentSearch(viewpoint, summitAltitude, Date(2013, 1, 1));
        ASSERT_EQ(a.status, AlignmentStatus::found) << row.name;
        const std::vector<std::string> found = DayTexts(a.results);
        for (const std::string& day : row.days2013) {
            EXPECT_NE(std::find(found.begin(), found.end(), day), found.end()) << row.name << " " << day;
        }
        EXPECT_EQ(a.results, SearchAlignmentDatesMinuteScan(
                                 {viewpoint, a.direction.summitAzimuth, a.direction.summitAltitude}, Date(2013, 1, 1)))
            << row.name;
    }
}

}  // namespace
}  // namespace tovenka
