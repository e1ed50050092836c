// The renderer's output for 400 pseudo-random viewpoints, bit for bit: the grid pass against the
// plain per-node summit geometry it must equal, and the whole picture against fingerprints kept
// in data/render_fingerprints.txt (see data/README.md). Any change of a single pixel or of a
// single direction's last bit fails here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/constants.h"
#include "render_inputs.h"
#include "terrain/draw/cloud_picture.h"
#include "terrain/draw/render_view.h"
#include "terrain/summit_geometry.h"
#include "terrain/summit_points.h"

namespace tovenka {
namespace {

struct Case {
    GeoPoint viewpoint;
    bool alignment = false;
    std::int32_t cloudOffset = 0;
};

// A fixed sequence (not <random>, whose distributions differ between libraries): mostly
// viewpoints 5 to 250 km from the summit in every direction, one in eight inside the grid's area
// (where the terrain surrounds the viewer), every third drawn as the flat alignment silhouette.
std::vector<Case> Cases() {
    std::uint64_t state = 0x243f6a8885a308d3u;
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    std::vector<Case> cases;
    for (int n = 0; n < 400; ++n) {
        Case c;
        if (n % 8 == 7) {
            c.viewpoint = {static_cast<float>(summitLatitude + (next() - 0.5) * 0.085),
                           static_cast<float>(summitLongitude + (next() - 0.5) * 0.105),
                           static_cast<float>(1000 + 2700 * next())};
        } else {
            const double bearing = 360 * next() * degToRad, reach = (0.05 + 2.2 * next());
            c.viewpoint = {static_cast<float>(summitLatitude + reach * std::cos(bearing)),
                           static_cast<float>(summitLongitude + reach * std::sin(bearing) * 1.22),
                           static_cast<float>(3000 * next() * next())};
        }
        c.alignment = n % 3 == 2;
        c.cloudOffset = static_cast<std::int32_t>(next() * 2300);
        cases.push_back(c);
    }
    return cases;
}

// FNV-1a over bytes.
struct Fingerprint {
    std::uint64_t value = 0xcbf29ce484222325u;
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3u;
    }
};

std::string Hex(std::uint64_t value) { return QString::number(value, 16).rightJustified(16, '0').toStdString(); }

// Every node's direction, as the grid pass stored it.
std::string DirectionsFingerprint(const ViewDirections& d) {
    Fingerprint f;
    f.Add(d.relativeAzimuth.data(), d.relativeAzimuth.size() * sizeof(float));
    f.Add(d.relativeAltitude.data(), d.relativeAltitude.size() * sizeof(float));
    return Hex(f.value);
}

// The picture down to the scale's baseline (the labels below it depend on the fonts), and the
// view's numbers.
std::string PictureFingerprint(const RenderedView& v) {
    Fingerprint f;
    const int rows = std::min(v.picture.height(), std::max(0, v.fields.baseY + 1));
    for (int y = 0; y < rows; ++y) f.Add(v.picture.constScanLine(y), static_cast<std::size_t>(v.picture.width()) * 4);
    const ViewFields& x = v.fields;
    for (const double d : {x.azimuthMinimum, x.azimuthMaximum, x.altitudeMinimum, x.altitudeMaximum, x.edgeAltitude}) {
        f.Add(&d, sizeof d);
    }
    for (const std::int32_t i : {x.summitTopY, x.edgeY, x.baseY, x.sector, x.referenceFocalLength}) f.Add(&i, sizeof i);
    return Hex(f.value);
}

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The grid pass equals the summit geometry of every node on its own, to the last bit (every
// eighth viewpoint: the fingerprints below hold every table).
TEST(RenderFixtures, GridPassEqualsTheSummitGeometryOfEachNode) {
    const HeightGrid& grid = Grid();
    const std::vector<Case> cases = Cases();
    for (std::size_t n = 0; n < cases.size(); n += 8) {
        const GeoPoint& viewpoint = cases[n].viewpoint;
        SCOPED_TRACE(n);
        const ViewDirections d = ComputeViewDirections(grid, viewpoint);
        const ReferenceDirections r = ComputeReferenceDirections(viewpoint);
        double azimuthMinimum = 200, azimuthMaximum = -200, altitudeMinimum = 90, altitudeMaximum = -20;
        double edgeAltitude = -100;
        std::vector<bool> surveyed(d.relativeAzimuth.size(), false);
        for (const SummitPoint& p : summitPoints) {
            const GridCell cell = SummitPointCell(grid, SummitPointPosition(p));
            surveyed[d.Index(cell.row, cell.column)] = true;
        }
        int mismatches = 0;
        for (int i = 1; i <= grid.rows - 2; ++i) {
            for (int j = 1; j <= grid.columns - 2; ++j) {
                const GeoPoint node{GridRowLatitude(grid.georeference, i), GridColumnLongitude(grid.georeference, j),
                                    static_cast<float>(grid.height(i, j))};
                const SummitGeometry g = ComputeSummitGeometry(viewpoint, node);
                const float a = WrapDegreesClosed(static_cast<float>(g.azimuth - r.summitAzimuth));
                const double altitude = g.altitude - r.viewCentreAltitude;
                azimuthMinimum = std::min<double>(azimuthMinimum, a);
                azimuthMaximum = std::max<double>(azimuthMaximum, a);
                altitudeMinimum = std::min(altitudeMinimum, altitude);
                altitudeMaximum = std::max(altitudeMaximum, altitude);
                if (i == 1 || j == 1 || i == grid.rows - 2 || j == grid.columns - 2) {
                    edgeAltitude = std::max(edgeAltitude, altitude);
                }
                if (surveyed[d.Index(i, j)]) continue;
                mismatches += Bits(d.azimuthAt(i, j)) != Bits(a) ||
                              Bits(d.altitudeAt(i, j)) != Bits(static_cast<float>(altitude));
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(d.azimuthMinimum, azimuthMinimum);
        EXPECT_EQ(d.azimuthMaximum, azimuthMaximum);
        EXPECT_EQ(d.altitudeMinimum, altitudeMinimum);
        EXPECT_EQ(d.altitudeMaximum, altitudeMaximum);
        EXPECT_EQ(d.edgeAltitude, edgeAltitude);
    }
}

// Every direction table and every picture as they were when the fingerprints were taken. Set TOVENKA_WRITE_REFERENCE=1
// to write them anew (only after a deliberate, checked change of the drawing).
TEST(RenderFixtures, PicturesMatchTheirFingerprints) {
    const QString path = QDir(TOVENKA_TEST_DATA).filePath(QStringLiteral("render_fingerprints.txt"));
    const std::vector<Case> cases = Cases();
    std::vector<std::string> computed;
    for (const Case& c : cases) {
        computed.push_back(DirectionsFingerprint(ComputeViewDirections(Grid(), c.viewpoint)) + ' ' +
                           PictureFingerprint(RenderView(Grid(), Cloud(), {c.viewpoint, 1017, 354, c.alignment, c.cloudOffset})));
    }
    if (std::getenv("TOVENKA_WRITE_REFERENCE")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream stream(&out);
        for (std::size_t n = 0; n < cases.size(); ++n) {
            const Case& c = cases[n];
            stream << QString::number(c.viewpoint.latitude, 'g', 9) << ' ' << QString::number(c.viewpoint.longitude, 'g', 9)
                   << ' ' << QString::number(c.viewpoint.elevation, 'g', 9) << ' ' << (c.alignment ? 1 : 0) << ' '
                   << c.cloudOffset << ' ' << QString::fromStdString(computed[n]) << '\n';
        }
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(cases.size()));
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const QStringList f = lines[static_cast<qsizetype>(n)].split(' ');
        ASSERT_EQ(f.size(), 7) << n;
        EXPECT_EQ((f[5] + ' ' + f[6]).toStdString(), computed[n]) << "viewpoint " << n << ": " << lines[static_cast<qsizetype>(n)].toStdString();
    }
}

}  // namespace
}  // namespace tovenka
