#pragma once
// The shipped region grid, read once for the tests.
#include <gtest/gtest.h>

#include "terrain/terrain_sources.h"

namespace tovenka {

inline const TerrainSources& RegionTerrain() {
    static const TerrainSources terrain = [] {
        TerrainSources t;
        std::string error;
        auto region = OpenRegionGrid(TOVENKA_REGION_GRID_FILE, error);
        EXPECT_TRUE(region) << error;
        if (region) t.Add(region);
        return t;
    }();
    return terrain;
}

}  // namespace tovenka
