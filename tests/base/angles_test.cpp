// The two wrapping rules differ only at -180; both keep +180 and leave one turn's inputs in range.
#include <gtest/gtest.h>

#include "base/angles.h"

namespace tovenka {
namespace {

TEST(WrapDegrees, BothRulesAtTheEnds) {
    struct Case {
        double in, halfOpen, closed;
    };
    const Case cases[] = {
        {180.0, 180.0, 180.0},       {-180.0, 180.0, -180.0},   {180.5, -179.5, -179.5},
        {-180.5, 179.5, 179.5},      {0.0, 0.0, 0.0},           {359.0, -1.0, -1.0},
        {-359.0, 1.0, 1.0},          {90.25, 90.25, 90.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(WrapDegreesHalfOpen(c.in), c.halfOpen);
        EXPECT_EQ(WrapDegreesClosed(c.in), c.closed);
    }
    // float32 stays float32 throughout: the relative azimuths of the grid are stored so.
    EXPECT_EQ(WrapDegreesClosed(-180.0f), -180.0f);
    EXPECT_EQ(WrapDegreesClosed(190.1f), 190.1f - 360);
}

}  // namespace
}  // namespace tovenka
