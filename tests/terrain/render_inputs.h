#pragma once
// The renderer's two inputs as the program has them, loaded once per test program.
#include <QImage>

#include "terrain/draw/cloud_picture.h"
#include "terrain/height_grid.h"

namespace tovenka {

inline const HeightGrid& Grid() {
    static const HeightGrid grid = LoadEmbeddedHeightGrid();
    return grid;
}

inline const QImage& Cloud() {
    static const QImage cloud = LoadCloudPicture();
    return cloud;
}

}  // namespace tovenka
