#include "terrain/cloud_band.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

TEST(CloudBand, MirroredRowsAndColumnsStayInsideThePicture) {
    const struct {
        std::int64_t index;
        std::int32_t size, expected;
    } cases[] = {
        {0, 217, 0}, {216, 217, 216}, {217, 217, 215}, {269, 217, 163},  // the opaque copy's last row
        {-1, 217, 1}, {432, 217, 0}, {433, 217, 1},                      // reflected again at the top
        {5, 1, 0}, {-7, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MirroredIndex(c.index, c.size), c.expected) << c.index << " of " << c.size;
    for (std::int64_t i = -5000; i < 5000; ++i) {
        const std::int32_t k = MirroredIndex(i, 3371);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3371);
    }
}

TEST(CloudBand, OffsetFromTheSeed) {
    EXPECT_EQ(CloudOffset(42, 3371, 1017), CloudOffset(42, 3371, 1017));
    EXPECT_NE(CloudOffset(1, 3371, 1017), CloudOffset(2, 3371, 1017));
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        const std::int32_t offset = CloudOffset(seed, 3371, 1017);
        ASSERT_GE(offset, 0);
        ASSERT_LT(offset, 3371 - 1017);
    }
    // A view as wide as the picture or wider has no room to move: offset 0.
    EXPECT_EQ(CloudOffset(7, 3371, 3371), 0);
    EXPECT_EQ(CloudOffset(7, 3371, 5000), 0);
}

}  // namespace
}  // namespace tovenka
