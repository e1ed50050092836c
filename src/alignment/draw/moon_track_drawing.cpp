/*
 * Paints the moon's track as discs that show its phase. MoonLitShape builds the lit part of one
 * disc as a closed path, and DrawMoonDisc fills a dark disc, lays that path over it and outlines
 * it. DrawMoonTrack paints straight onto a picture from raw track points, projecting each one and
 * keeping only those above the horizon that touch the picture. DrawPreciseMoonTrackOverlay paints
 * an already projected track onto a transparent overlay of the view's size. DrawPreciseMoonTrack
 * computes the precise track, draws that overlay and, when no position lies in the view, picks the
 * message to show.
 */
#include "alignment/draw/moon_track_drawing.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <cmath>

#include "alignment/draw/body_track_drawing.h"
#include "alignment/body_track.h"
#include "astro/time_scales.h"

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
    // With brightLimbAngle 0, e1 is (0, -1), straight up, and e2 is (1, 0); at 90 degrees e1
    // becomes (1, 0), so the angle turns clockwise on screen.
    const QPointF e1(std::sin(chi), -std::cos(chi)), e2(std::cos(chi), std::sin(chi));
    // Signed value. With illuminated 0.5 it is 0, a straight terminator through the centre that
    // leaves a half disc. With 1 it is radius, so the terminator runs along the far limb and the
    // whole disc is lit. With 0 it is -radius, folding the terminator onto the bright limb so
    // nothing is lit. The area is πr²/2 + πr·terminator/2 = πr²·illuminated.
    const double terminator = radius * (2 * illuminated - 1);  // the terminator's reach away from the limb
    QPainterPath path;
    for (int n = 0; n <= outlineSteps; ++n) {  // the bright limb, from one horn to the other
        // phi runs from -π/2 to π/2. At the ends the point is centre ∓ radius·e2, the horns, and
        // at phi 0 it is centre + radius·e1, the middle of the bright limb.
        const double phi = (-0.5 + static_cast<double>(n) / outlineSteps) * 3.14159265358979323846;
        const QPointF p = centre + radius * std::cos(phi) * e1 + radius * std::sin(phi) * e2;
        if (n == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    // Walks the same phi values backwards, so the terminator starts at the horn where the limb
    // ended and finishes at the first horn. Both halves share the horns.
    for (int n = outlineSteps; n >= 0; --n) {  // the terminator back
        const double phi = (-0.5 + static_cast<double>(n) / outlineSteps) * 3.14159265358979323846;
        path.lineTo(centre - terminator * std::cos(phi) * e1 + radius * std::sin(phi) * e2);
    }
    path.closeSubpath();
    return path;
}

void DrawMoonDisc(QPainter& painter, QPointF centre, double radius, double illuminated, double brightLimbAngle) {
    // Saving and restoring leaves the caller's pen and brush as they were.
    painter.save();
    const QRectF disc(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkPart);
    // The dark disc goes first so the lit path covers it. The outline goes last so no fill hides
    // it.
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
    // Fonts need a QGuiApplication; without one the discs and lines are still drawn, but no text.
    const bool withText = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (withText) {
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(12);
        painter.setFont(font);
    }
    // The steps whose disc touches the picture, each with its centre and radius in pixels.
    struct Step {
        // Points into `track`, which outlives `steps` because both are used only within this call.
        const MoonTrackPoint* point;
        QPointF centre;
        double radius;
        bool joined;  // to the step before it
    };
    std::vector<Step> steps;
    // Cleared whenever a step is skipped, so the line breaks across a gap instead of joining the
    // steps on either side of it.
    bool joined = false;
    for (const MoonTrackPoint& p : track) {
        const PixelPoint at = projection.Project(p.azimuth, p.apparentAltitude);
        // At least one pixel, so a tiny apparent size still gives a visible disc.
        const double radius = std::max(1.0, p.semidiameter * projection.pixelsPerDegree);
        const QPointF centre(at.x, at.y);
        // A step is skipped when its upper limb (centre altitude plus semidiameter) is below the
        // horizon, or when its disc's bounding square misses the picture entirely.
        if (p.apparentAltitude + p.semidiameter < horizon ||
            !QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).intersects(picture.rect())) {
            joined = false;
            continue;
        }
        steps.push_back({&p, centre, radius, joined});
        joined = true;
    }
    // The line is drawn before the discs, so each disc covers the line's ends at its centre.
    painter.setPen(QPen(Qt::black, 1));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].joined) painter.drawLine(steps[i - 1].centre, steps[i].centre);
    }
    QRect lastLabel;
    for (const Step& s : steps) {
        const MoonTrackPoint& p = *s.point;
        ++result.drawn;
        // first is set once, at the first drawn step; last is overwritten at each step and so
        // keeps the final one.
        if (!result.first) result.first = p.time;
        result.last = p.time;
        DrawMoonDisc(painter, s.centre, s.radius, p.illuminated, p.brightLimbAngle);
        if (!withText) continue;
        // Where the steps lie close together a label is left out rather than written over the last one.
        const QString label = QString::fromStdString(TrackLabel(static_cast<std::int32_t>(p.time)));
        // The label starts 3 pixels right of the disc's edge, with its top 5 pixels above the
        // centre. For example, a disc at x 100 with radius 10 puts the label's left edge at 113.
        const QRect box(static_cast<int>(s.centre.x() + s.radius) + 3, static_cast<int>(s.centre.y()) - 5,
                        painter.fontMetrics().horizontalAdvance(label), painter.fontMetrics().height());
        // Only the last drawn label is compared, so a label can still overlap an earlier one where
        // the track doubles back.
        if (!lastLabel.isNull() && box.intersects(lastLabel)) continue;
        painter.drawText(box.left(), box.top() + painter.fontMetrics().ascent(), label);
        lastLabel = box;
    }
    // The date line's top sits at row 135; adding the ascent turns that into the baseline drawText
    // expects.
    if (withText) painter.drawText(15, 135 + painter.fontMetrics().ascent(), QString::fromStdString(dateLine));
    return result;
}

QImage DrawPreciseMoonTrackOverlay(const PreciseMoonTrack& track, std::int32_t viewWidth, std::int32_t viewHeight,
                                   double selectedDate, std::vector<QRect>* labelBoxes) {
    QImage overlay(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Track& t = track.track;
    // Only steps that have both a position and a disc are drawn; extra entries in either list are
    // ignored.
    const int count = std::min(t.trackCount, static_cast<std::int32_t>(track.discs.size()));
    painter.setPen(QPen(Qt::black, 1));
    // The connecting line stops at lineEnd, so positions past it get discs but no line.
    for (int i = 1; i <= t.lineEnd && i < count; ++i) {
        painter.drawLine(QPointF(t.trackX[i - 1], t.trackY[i - 1]), QPointF(t.trackX[i], t.trackY[i]));
    }
    for (int i = 0; i < count; ++i) {
        const MoonDisc& d = track.discs[i];
        DrawMoonDisc(painter, QPointF(t.trackX[i], t.trackY[i]), d.radius, d.illuminated, d.brightLimbAngle);
    }
    // The summit mark is drawn without antialiasing and with a cosmetic one-pixel pen, so its
    // stroke and triangle stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    DrawSummitMark(painter, t, viewWidth / 2);
    // The line, discs and summit mark are already drawn at this point, so only the labels and
    // texts are left out.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return overlay;  // no fonts
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    painter.setFont(font);
    const int ascent = painter.fontMetrics().ascent();
    QRect lastLabel;  // where the steps lie close together a label is left out rather than written over the last
    for (int i = 0; i < count; ++i) {
        const QString label = QString::fromStdString(MoonTrackLabel(t.trackSeconds[i]));
        const int x = t.trackX[i] + static_cast<int>(track.discs[i].radius) + 3, y = t.trackY[i] - 5;
        const QRect box(x, y, painter.fontMetrics().horizontalAdvance(label), painter.fontMetrics().height());
        if (!lastLabel.isNull() && box.intersects(lastLabel)) continue;
        painter.drawText(box.left(), box.top() + ascent, label);
        lastLabel = box;
        if (labelBoxes) labelBoxes->push_back(box);
    }
    // Each text line sits 25 pixels below the one before, the first with its top at row 135.
    const std::vector<std::string> lines = MoonTrackLines(track, selectedDate);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        painter.drawText(15, 135 + 25 * static_cast<int>(n) + ascent, QString::fromStdString(lines[n]));
    }
    return overlay;
}

MoonTrackDrawing DrawPreciseMoonTrack(const ViewFields& fields, double selectedDate, const PreciseAim& aim) {
    MoonTrackDrawing drawing;
    drawing.track =
        ComputePreciseMoonTrack({fields.Projection(), fields.viewWidth, fields.viewHeight, selectedDate}, aim);
    drawing.overlay = DrawPreciseMoonTrackOverlay(drawing.track, fields.viewWidth, fields.viewHeight, selectedDate);
    // When no position falls in the view, a date outside the precise model's years gets
    // PreciseYearsMessage; otherwise the moon is reported as out of view.
    if (drawing.track.track.trackInView == 0) {
        drawing.missMessageDue = true;
        drawing.missMessage =
            InPreciseYears(DecodeDate(selectedDate)) ? MoonOutOfViewMessage(selectedDate) : PreciseYearsMessage();
    }
    return drawing;
}

}  // namespace tovenka
