#include "alignment/draw/body_track_drawing.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

#include "astro/time_scales.h"

namespace tovenka {
namespace {

constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;
// Points along each half of the lit part's outline.
constexpr int outlineSteps = 48;

const QColor darkPart(70, 70, 80);
const QColor litPart(255, 246, 200);

// An outline ellipse inside the box (left, top) to (right, bottom), the right and bottom edges
// excluded, one pixel wide, as the platform's Ellipse draws it.
void EllipseOutline(QPainter& painter, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (right - left < 1 || bottom - top < 1) return;
    painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace

std::optional<std::int32_t> TrackCrossing(const Track& track, std::int32_t column) {
    for (int i = 1; i < track.trackCount; ++i) {
        const std::int32_t x0 = track.trackX[i - 1], x1 = track.trackX[i];
        if (x0 == x1 || (column - x0) * static_cast<long long>(column - x1) > 0) continue;
        const double along = static_cast<double>(column - x0) / (x1 - x0);
        return static_cast<std::int32_t>(track.trackY[i - 1] + along * (track.trackY[i] - track.trackY[i - 1]));
    }
    return std::nullopt;
}

void DrawSummitMark(QPainter& painter, const Track& track, std::int32_t summitColumn) {
    const auto crossing = TrackCrossing(track, summitColumn);
    if (!crossing) return;
    const int x = summitColumn, y = *crossing, reach = track.radiusPixels + 8;
    painter.drawLine(x, y - reach, x, y + reach);
    const QPoint tip(x, y - reach - 2);
    painter.save();
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({tip, tip + QPoint(-5, -8), tip + QPoint(5, -8)}));
    painter.restore();
}

namespace {

// The font of the track's texts, or false without a QGuiApplication (no fonts).
bool SetTrackFont(QPainter& painter, bool antialiased) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    if (!antialiased) font.setStyleStrategy(QFont::NoAntialias);  // black only: the overlay is ANDed over the picture
    painter.setFont(font);
    return true;
}

// The time label of a position: to the minute in the program's own model, to the second in the
// precise one.
std::string PositionLabel(const Track& track, std::int32_t seconds) {
    return track.model == Model::precise ? PreciseTrackLabel(seconds) : TrackLabel(seconds);
}

// Black on white, to be ANDed over the picture: at every position a disc outline with a centre mark.
QImage DrawOutlineOverlay(const Track& track, std::int32_t viewWidth, std::int32_t viewHeight,
                          const std::vector<std::string>& lines, std::vector<QRect>* labelBoxes) {
    QImage overlay(viewWidth, viewHeight, QImage::Format_RGB32);
    overlay.fill(Qt::white);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));  // cosmetic: one pixel
    painter.setBrush(Qt::NoBrush);
    const bool withText = SetTrackFont(painter, false);
    const int ascent = withText ? painter.fontMetrics().ascent() : 0;

    const std::int32_t r = track.radiusPixels;
    QRect lastLabel;  // the last time label drawn
    for (int i = 0; i < track.trackCount; ++i) {
        const std::int32_t x = track.trackX[i], y = track.trackY[i];
        EllipseOutline(painter, x - r, y - r, x + r, y + r);
        EllipseOutline(painter, x - 2, y - 2, x + 2, y + 2);
        if (!withText) continue;
        // Where the steps lie close together (short lenses) a label is left out rather than
        // written over the last one; every disc stays.
        const QString time = QString::fromStdString(PositionLabel(track, track.trackSeconds[i]));
        const QRect box(x + 5, y - 5, painter.fontMetrics().horizontalAdvance(time), painter.fontMetrics().height());
        if (!lastLabel.isNull() && box.intersects(lastLabel)) continue;
        painter.drawText(box.left(), box.top() + ascent, time);
        lastLabel = box;
        if (labelBoxes) labelBoxes->push_back(box);
    }
    DrawSummitMark(painter, track, viewWidth / 2);
    // Texts are placed by their top-left corner.
    for (std::size_t n = 0; withText && n < lines.size(); ++n) {
        painter.drawText(15, 135 + 25 * static_cast<std::int32_t>(n) + ascent, QString::fromStdString(lines[n]));
    }
    for (int i = 1; i <= track.lineEnd && i < track.trackCount; ++i) {
        painter.drawLine(track.trackX[i - 1], track.trackY[i - 1], track.trackX[i], track.trackY[i]);
    }
    return overlay;
}

// Transparent where nothing is drawn: at every position the disc with its lit part.
QImage DrawLitOverlay(const Track& track, const TrackPhases& phases, std::int32_t viewWidth, std::int32_t viewHeight,
                      const std::vector<std::string>& lines, std::vector<QRect>* labelBoxes) {
    QImage overlay(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int count = std::min(track.trackCount, static_cast<std::int32_t>(phases.discs.size()));
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 1; i <= track.lineEnd && i < count; ++i) {
        painter.drawLine(QPointF(track.trackX[i - 1], track.trackY[i - 1]), QPointF(track.trackX[i], track.trackY[i]));
    }
    for (int i = 0; i < count; ++i) {
        const LitDisc& d = phases.discs[i];
        DrawMoonDisc(painter, QPointF(track.trackX[i], track.trackY[i]), d.radius, d.illuminated, d.brightLimbAngle);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    DrawSummitMark(painter, track, viewWidth / 2);
    if (!SetTrackFont(painter, true)) return overlay;
    const int ascent = painter.fontMetrics().ascent();
    QRect lastLabel;  // where the steps lie close together a label is left out rather than written over the last
    for (int i = 0; i < count; ++i) {
        const QString label = QString::fromStdString(PositionLabel(track, track.trackSeconds[i]));
        const int x = track.trackX[i] + static_cast<int>(phases.discs[i].radius) + 3, y = track.trackY[i] - 5;
        const QRect box(x, y, painter.fontMetrics().horizontalAdvance(label), painter.fontMetrics().height());
        if (!lastLabel.isNull() && box.intersects(lastLabel)) continue;
        painter.drawText(box.left(), box.top() + ascent, label);
        lastLabel = box;
        if (labelBoxes) labelBoxes->push_back(box);
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        painter.drawText(15, 135 + 25 * static_cast<int>(n) + ascent, QString::fromStdString(lines[n]));
    }
    return overlay;
}

// The drawing of a computed track, with the message when it misses the view.
BodyTrackDrawing Drawing(Track track, const ViewFields& fields, double selectedDate) {
    BodyTrackDrawing drawing;
    drawing.track = std::move(track);
    drawing.overlay = DrawTrackOverlay(drawing.track, fields.viewWidth, fields.viewHeight, selectedDate);
    if (drawing.track.trackInView == 0) {
        drawing.missMessageDue = true;
        drawing.missMessage = drawing.track.model == Model::precise && !InPreciseYears(DecodeDate(selectedDate))
                                  ? PreciseYearsMessage()
                                  : TrackOutOfViewMessage(drawing.track.body, selectedDate);
    }
    return drawing;
}

}  // namespace

QImage DrawTrackOverlay(const Track& track, std::int32_t viewWidth, std::int32_t viewHeight, double selectedDate,
                        std::vector<QRect>* labelBoxes) {
    const std::vector<std::string> lines = TrackLines(track, selectedDate);
    return track.phases ? DrawLitOverlay(track, *track.phases, viewWidth, viewHeight, lines, labelBoxes)
                        : DrawOutlineOverlay(track, viewWidth, viewHeight, lines, labelBoxes);
}

BodyTrackDrawing DrawSunTrack(const ViewFields& fields, double selectedDate, const GeoPoint& viewpoint,
                              double semidiameter, SunriseState& sunriseState) {
    const TrackRequest request{fields.Projection(), fields.viewWidth, fields.viewHeight, selectedDate};
    return Drawing(ComputeSunTrack(request, viewpoint, semidiameter, sunriseState), fields, selectedDate);
}

BodyTrackDrawing DrawPreciseTrack(Body body, const ViewFields& fields, double selectedDate, const PreciseAim& aim) {
    const TrackRequest request{fields.Projection(), fields.viewWidth, fields.viewHeight, selectedDate};
    return Drawing(ComputePreciseTrack(body, request, aim), fields, selectedDate);
}

void CombineSunOverlay(QImage& picture, const QImage& overlay) {
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(0, 0, overlay);
}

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

void DrawMoonDisc(QPainter& painter, QPointF centre, double radius, double illuminated, double brightLimbAngle) {
    painter.save();
    const QRectF disc(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkPart);
    painter.drawEllipse(disc);
    painter.setBrush(litPart);
    painter.drawPath(MoonLitShape(centre, radius, illuminated, brightLimbAngle));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(disc);
    painter.restore();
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
        DrawMoonDisc(painter, s.centre, s.radius, p.illuminated, p.brightLimbAngle);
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
