#pragma once
// The cloud picture compiled into the program: a 3371 x 217 grey panorama of a cloud bank that
// the renderer lays over the ragged foot of the terrain.
#include <QImage>
#include <cstdint>
#include <span>

namespace tovenka {

std::span<const std::uint8_t> EmbeddedCloudPictureBytes();  // the JPEG file's bytes

// Decodes the embedded JPEG into a Format_RGB32 picture; done once, the picture never changes.
QImage LoadCloudPicture();

}  // namespace tovenka
