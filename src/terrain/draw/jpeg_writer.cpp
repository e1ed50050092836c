/*
 * Wraps libjpeg-turbo's TurboJPEG calls to encode a QImage into JPEG bytes, write those bytes to a
 * file, and decode bytes back into a Format_RGB32 QImage. Each call opens its own handle, held in
 * a unique_ptr that calls tjDestroy however the function leaves. Every failure becomes a JpegError
 * carrying the library's message. WriteJpeg builds on EncodeJpeg. The pixel format given to the
 * library follows the machine's byte order, so that RGB32's 0xffRRGGBB words are read and written
 * correctly.
 */
#include "terrain/draw/jpeg_writer.h"

#include <turbojpeg.h>

#include <cstdio>
#include <memory>

namespace tovenka {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Turns a null handle from tjInitCompress or tjInitDecompress into a JpegError, asking the library
// for its error text without a handle.
Handle Open(tjhandle handle) {
    if (!handle) throw JpegError(std::string("libjpeg-turbo: ") + tjGetErrorStr2(nullptr));
    return Handle(handle);
}

[[noreturn]] void Fail(void* handle, const char* what) {
    throw JpegError(std::string(what) + ": " + tjGetErrorStr2(handle));
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const QImage& picture, int quality) {
    if (picture.isNull()) throw JpegError("cannot encode an empty picture");
    // A grey picture is passed as it is; any other is converted so that its rows are 32-bit words
    // the encoder reads as BGRX or XRGB.
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // Format_RGB32 is 0xffRRGGBB in native order: blue, green, red, unused on little-endian.
    const int pixelFormat = grey ? TJPF_GRAY : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB);
    const Handle handle = Open(tjInitCompress());
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(handle.get(), source.constBits(), source.width(), static_cast<int>(source.bytesPerLine()),
                    source.height(), pixelFormat, &out, &size, grey ? TJSAMP_GRAY : TJSAMP_420, quality,
                    TJFLAG_ACCURATEDCT) != 0) {
        // The output buffer is freed before throwing, so it does not outlive a failed call.
        tjFree(out);
        Fail(handle.get(), "cannot encode the picture as JPEG");
    }
    // The bytes are copied into the vector before the library's buffer is freed.
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    return bytes;
}

void WriteJpeg(const QImage& picture, const std::string& path, int quality) {
    const std::vector<std::uint8_t> bytes = EncodeJpeg(picture, quality);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw JpegError("cannot write " + path);
    // fclose is called through release, so a failing close is reported as an error. Release also
    // stops the unique_ptr from closing the file a second time.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fclose(file.release()) != 0) {
        throw JpegError("cannot write " + path);
    }
}

QImage DecodeJpeg(std::span<const std::uint8_t> bytes) {
    const Handle handle = Open(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colourspace) != 0) {
        Fail(handle.get(), "not a JPEG picture");
    }
    // The size comes from the header; a null QImage here means a picture of that size could not be
    // allocated.
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) throw JpegError("JPEG picture too large");
    const int pixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
    // Decoding writes straight into the picture's rows, with its bytesPerLine as the pitch.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), picture.bits(), width,
                      static_cast<int>(picture.bytesPerLine()), height, pixelFormat, TJFLAG_ACCURATEDCT) != 0) {
        Fail(handle.get(), "cannot decode the JPEG picture");
    }
    // The unused byte must read as opaque for Format_RGB32.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] |= 0xff000000u;
    }
    return picture;
}

}  // namespace tovenka
