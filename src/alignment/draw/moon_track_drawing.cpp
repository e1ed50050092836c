#include "alignment/draw/moon_track_drawing.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <cmath>

#include "alignment/sun_track.h"

namespace tovenka {
namespace {

constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;
// Points along each half of the lit part's outline.
constexpr int outlineSteps = 48;

const QColor darkPart(70, 70, 80);
const QColor litPart(255, 246, 200);

}  // namespace

QPainterPath MoonLitShape(QPointF centre, double radius, double illuminated, double brightLimbAngle) {
    // Toward the bright limb (e1) and across (e2), in picture coordinates (y down).
    const double chi = brightLimbAngle * radiansPerDegree;
    const QPointF e1(std::sin(chi), -std::cos(chi)), e2(std::cos(chi), std::sin(chi));
    const double terminator = radius * (2 * illuminated - 1);  // the terminator's reach away from the limb
    QPainterPath path;
    for (int n = 0; n <= outlineSteps; ++n) {  // the bright limb, from one horn to the other
        const double phi = (-0.5 + static_cast<double>(n) / outlineSteps) * 3.14159265358979323846;
        const QPointF p = centre + radius * std::cos(phi) * e1 + radius * std::sin(phi) * e2;
        if (n == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    for (int n = outlineSteps; n >= 0; --n) {  // the terminator back
        const double phi = (-0.5 + static_cast<double>(n) / outlineSteps) * 3.14159265358979323846;
        path.lineTo(centre - terminator * std::cos(phi) * e1 + radius * std::sin(phi) * e2);
    }
    path.closeSubpath();
    return path;
}

MoonTrackPicture DrawMoonTrack(QImage& picture, const std::vector<MoonTrackPoint>& track,
                               const ViewProjection& projection, double horizon, const std::string& dateLine) {
    MoonTrackPicture result;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool withText = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (withText) {
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(12);
        painter.setFont(font);
    }
    // The steps whose disc touches the picture, each with its centre and radius in pixels.
    struct Step {
        const MoonTrackPoint* point;
        QPointF centre;
        double radius;
        bool joined;  // to the step before it
    };
    std::vector<Step> steps;
    bool joined = false;
    for (const MoonTrackPoint& p : track) {
        const PixelPoint at = projection.Project(p.azimuth, p.apparentAltitude);
        const double radius = std::max(1.0, p.semidiameter * projection.pixelsPerDegree);
        const QPointF centre(at.x, at.y);
        if (p.apparentAltitude + p.semidiameter < horizon ||
            !QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).intersects(picture.rect())) {
            joined = false;
            continue;
        }
        steps.push_back({&p, centre, radius, joined});
        joined = true;
    }
    painter.setPen(QPen(Qt::black, 1));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].joined) painter.drawLine(steps[i - 1].centre, steps[i].centre);
    }
    QRect lastLabel;
    for (const Step& s : steps) {
        const MoonTrackPoint& p = *s.point;
        ++result.drawn;
        if (!result.first) result.first = p.time;
        result.last = p.time;
        const QRectF disc(s.centre - QPointF(s.radius, s.radius), QSizeF(2 * s.radius, 2 * s.radius));
        painter.setPen(Qt::NoPen);
        painter.setBrush(darkPart);
        painter.drawEllipse(disc);
        painter.setBrush(litPart);
        painter.drawPath(MoonLitShape(s.centre, s.radius, p.illuminated, p.brightLimbAngle));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(disc);
        if (!withText) continue;
        // Where the steps lie close together a label is left out rather than written over the last one.
        const QString label = QString::fromStdString(TrackLabel(static_cast<std::int32_t>(p.time)));
        const QRect box(static_cast<int>(s.centre.x() + s.radius) + 3, static_cast<int>(s.centre.y()) - 5,
                        painter.fontMetrics().horizontalAdvance(label), painter.fontMetrics().height());
        if (!lastLabel.isNull() && box.intersects(lastLabel)) continue;
        painter.drawText(box.left(), box.top() + painter.fontMetrics().ascent(), label);
        lastLabel = box;
    }
    if (withText) painter.drawText(15, 135 + painter.fontMetrics().ascent(), QString::fromStdString(dateLine));
    return result;
}

}  // namespace tovenka
