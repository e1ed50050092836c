/*
 * Hands out the JPEG bytes linked into the program through kumoData and kumoDataSize, and decodes
 * them with DecodeJpeg.
 */
#include "terrain/draw/cloud_picture.h"

#include <cstddef>

#include "terrain/draw/jpeg_writer.h"

extern const unsigned char kumoData[];
extern const std::size_t kumoDataSize;

namespace tovenka {

std::span<const std::uint8_t> EmbeddedCloudPictureBytes() { return {kumoData, kumoDataSize}; }

QImage LoadCloudPicture() { return DecodeJpeg(EmbeddedCloudPictureBytes()); }

}  // namespace tovenka
