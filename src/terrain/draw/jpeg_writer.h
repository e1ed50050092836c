#pragma once
// JPEG files from pictures, with libjpeg-turbo.
#include <QImage>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tovenka {

struct JpegError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The encoder's usual defaults: quality 75, 4:2:0 chroma. A Format_Grayscale8 picture gives a
// one-channel JPEG; any other format is converted to RGB32 first. Throws JpegError.
inline constexpr int defaultJpegQuality = 75;
std::vector<std::uint8_t> EncodeJpeg(const QImage& picture, int quality = defaultJpegQuality);
// Writes the encoded picture to the path, replacing any file there. Throws JpegError.
void WriteJpeg(const QImage& picture, const std::string& path, int quality = defaultJpegQuality);

// Decodes a JPEG into a Format_RGB32 picture of its size. Throws JpegError.
QImage DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace tovenka
