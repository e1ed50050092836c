// Draws the cloud picture the renderer lays over the foot of the mountain: a sea of clouds
// seen from afar, 3371 x 217 grey. Billows are painted far (top) to near (bottom), growing
// with nearness; each is a soft-edged dome lit from above, so tops are light and the hollows
// where a nearer billow covers a farther one are dark. Far billows fade into the haze. A fixed
// seed makes the picture the same on every run.
//
//   tovenka_cloud_generator OUT.jpg [SEED]
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "terrain/draw/jpeg_writer.h"

namespace {

constexpr int width = 3371;   // pixels
constexpr int height = 217;   // pixels
constexpr double haze = 0.80; // brightness of the far distance, 0 black .. 1 white

struct Random {
    std::uint64_t state;
    double Next() {  // splitmix64, uniform in [0, 1)
        std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
    }
    double Range(double low, double high) { return low + (high - low) * Next(); }
};

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Canvas {
    std::vector<double> value = std::vector<double>(static_cast<std::size_t>(width) * height, haze);
    double& at(int x, int y) { return value[static_cast<std::size_t>(y) * width + x]; }
};

// One billow: an ellipsoid cap centred at (cx, cy) with half-axes rx, ry. nearness runs from
// 0 (the far edge of the cloud sea) to 1 (the bottom of the picture); rise from -1 (a hollow)
// to 1 (a heaped mass); shadow scales the darkening of its underside.
void DrawBillow(Canvas& canvas, double cx, double cy, double rx, double ry, double nearness, double rise,
                double shadow) {
    // Light from above, a little from the left and from the viewer's side.
    const double lx = -0.30, ly = -0.85, lz = 0.43;
    const double contrast = 0.30 + 0.70 * nearness;
    const double softness = 0.50 - 0.20 * nearness;  // wider soft rim far away
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx))),
              x1 = std::min(width - 1, static_cast<int>(std::ceil(cx + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry))),
              y1 = std::min(height - 1, static_cast<int>(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y) {
        const double ny = (y + 0.5 - cy) / ry;
        for (int x = x0; x <= x1; ++x) {
            const double nx = (x + 0.5 - cx) / rx;
            const double rho2 = nx * nx + ny * ny;
            if (rho2 >= 1) continue;
            const double nz = std::sqrt(1 - rho2);
            const double lambert = std::max(0.0, nx * lx + ny * ly + nz * lz);
            // The underside sinks into the shadow of the billows around it.
            const double hollow = 1 - shadow * (0.32 - 0.14 * rise) * SmoothStep(0.0, 0.95, ny);
            const double lit = (0.66 + 0.34 * lambert + 0.05 * rise) * hollow;
            const double shade = haze + (lit - haze) * contrast;
            const double alpha = SmoothStep(1.0, 1.0 - softness, std::sqrt(rho2));
            double& v = canvas.at(x, y);
            v = v * (1 - alpha) + shade * alpha;
        }
    }
}

// Two passes of a three-tap box blur each way: a soft, texture-free finish.
void Soften(Canvas& canvas) {
    std::vector<double> line;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < height; ++y) {
            line.assign(canvas.value.begin() + static_cast<std::ptrdiff_t>(y) * width,
                        canvas.value.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
            for (int x = 0; x < width; ++x) {
                canvas.at(x, y) = (line[std::max(0, x - 1)] + line[x] + line[std::min(width - 1, x + 1)]) / 3;
            }
        }
        for (int x = 0; x < width; ++x) {
            line.resize(height);
            for (int y = 0; y < height; ++y) line[y] = canvas.at(x, y);
            for (int y = 0; y < height; ++y) {
                canvas.at(x, y) = (line[std::max(0, y - 1)] + line[y] + line[std::min(height - 1, y + 1)]) / 3;
            }
        }
    }
}

// Large, slow undulations of the cloud layer: where they are high the billows heap up into
// masses, where they are low the layer sinks into hollows. Coordinates are in units of the
// local billow size, so the undulations shrink with distance like everything else.
struct Swell {
    double fx[6], fz[6], phase[6];
    explicit Swell(Random& random) {
        for (int k = 0; k < 6; ++k) {
            fx[k] = random.Range(0.08, 0.35) * (random.Next() < 0.5 ? -1 : 1);
            fz[k] = random.Range(0.03, 0.12);
            phase[k] = random.Range(0, 6.283185307179586);
        }
    }
    double at(double x, double z) const {  // about -1 .. 1
        double sum = 0;
        for (int k = 0; k < 6; ++k) sum += std::sin(fx[k] * x + fz[k] * z + phase[k]);
        return sum / 3;
    }
};

QImage DrawCloudSea(std::uint64_t seed) {
    Canvas canvas;
    Random random{seed};
    const Swell swell(random);
    // Rows of billows from beyond the top edge to below the bottom edge; a billow's size
    // grows linearly with its row, as the perspective of a level cloud layer would have it.
    double depth = 0;  // rows of billows laid so far, a distance measure for the swell
    for (double base = -10; base < height + 70;) {
        const double size = 7 + 0.30 * (base + 10);  // typical half width, pixels
        const double nearness = std::clamp(base / height, 0.0, 1.0);
        for (double x = random.Range(-size, 0); x < width + size;) {
            const double rise = swell.at((x - width / 2.0) / size, depth);
            const double rx = size * random.Range(0.6, 1.5) * (1 + 0.25 * rise);
            const double ry = rx * random.Range(0.30, 0.45);
            const double cy = base - rise * size * 0.35 + ry * random.Range(-0.2, 0.2);
            DrawBillow(canvas, x, cy, rx, ry, nearness, rise, 1.0);
            // Smaller puffs on the billow's upper side give it a heaped, cauliflower top.
            const int puffs = static_cast<int>(random.Range(0, 3));
            for (int p = 0; p < puffs; ++p) {
                const double pr = rx * random.Range(0.30, 0.50);
                DrawBillow(canvas, x + rx * random.Range(-0.5, 0.5), cy - ry * random.Range(0.3, 0.6), pr,
                           pr * random.Range(0.40, 0.55), nearness, rise, 0.35);
            }
            x += rx * random.Range(0.45, 0.95);
        }
        base += size * random.Range(0.12, 0.20);
        depth += 1;
    }
    Soften(canvas);
    QImage picture(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[x] = static_cast<uchar>(std::clamp(static_cast<int>(std::lround(canvas.at(x, y) * 255)), 0, 255));
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tovenka_cloud_generator OUT.jpg [SEED]\n");
        return 2;
    }
    const std::uint64_t seed = argc == 3 ? std::stoull(argv[2]) : 20130403;
    try {
        tovenka::WriteJpeg(DrawCloudSea(seed), argv[1], 92);
    } catch (const tovenka::JpegError& e) {
        std::fprintf(stderr, "tovenka_cloud_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
