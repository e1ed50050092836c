/*
 * Tests JPEG encoding and decoding and the embedded cloud picture. A colour ramp is written to a
 * temporary file and read back; it must keep its size, RGB32 format and full alpha, and its
 * colours must stay within a small error. An unwritable path, an empty picture, garbage bytes and
 * a truncated encoding must each throw JpegError. The cloud picture must have its fixed size, be
 * grey, and be light on average.
 */
#include "terrain/draw/jpeg_writer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "terrain/draw/cloud_picture.h"

namespace tovenka {
namespace {

TEST(Jpeg, RoundTripKeepsThePicture) {
    QImage picture(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y) {
        // Every channel stays within 0 to 255 at the far corner (x 119, y 79): red 238, green 179,
        // blue 136.
        for (int x = 0; x < 120; ++x) picture.setPixel(x, y, qRgb(x * 2, 100 + y, 255 - x));
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("tmp.jpg").toStdString();
    WriteJpeg(picture, path);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage back = DecodeJpeg({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())});
    ASSERT_EQ(back.size(), picture.size());
    ASSERT_EQ(back.format(), QImage::Format_RGB32);
    long total = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb a = picture.pixel(x, y), b = back.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            ASSERT_LE(d, 16) << x << "," << y;  // quality 75 on a smooth ramp
            total += d;
            ASSERT_EQ(qAlpha(b), 255);
        }
    }
    // The mean of each pixel's worst channel error over all 9600 pixels must be under 3, far
    // tighter than the 16 allowed at any one pixel.
    EXPECT_LT(total / (120.0 * 80), 3.0);
}

TEST(Jpeg, Failures) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_THROW(WriteJpeg(picture, "/nonexistent-folder/tmp.jpg"), JpegError);
    EXPECT_THROW(EncodeJpeg(QImage()), JpegError);
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_THROW(DecodeJpeg(garbage), JpegError);
    const std::vector<std::uint8_t> good = EncodeJpeg(picture);
    EXPECT_THROW(DecodeJpeg(std::span(good).first(good.size() / 3)), JpegError);  // cut short
}

TEST(CloudPicture, GreyPanorama) {
    const QImage cloud = LoadCloudPicture();
    ASSERT_EQ(cloud.width(), 3371);
    ASSERT_EQ(cloud.height(), 217);
    long sum = 0;
    for (int y = 0; y < cloud.height(); ++y) {
        for (int x = 0; x < cloud.width(); ++x) {
            const QRgb p = cloud.pixel(x, y);
            // Red, green and blue must be equal at every pixel, so summing red alone gives the
            // mean brightness.
            ASSERT_EQ(qRed(p), qGreen(p));
            ASSERT_EQ(qGreen(p), qBlue(p));
            sum += qRed(p);
        }
    }
    // A light cloud bank, not a blank or dark picture.
    const double mean = static_cast<double>(sum) / (3371.0 * 217);
    EXPECT_GT(mean, 170);
    EXPECT_LT(mean, 250);
}

}  // namespace
}  // namespace tovenka
