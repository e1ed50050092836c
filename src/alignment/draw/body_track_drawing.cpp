#include "alignment/draw/body_track_drawing.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include "astro/time_scales.h"

namespace tovenka {
namespace {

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

// The overlay of a track: `label` writes a position's time, `lines` go at the top left, one under
// the other.
QImage DrawOverlay(const Track& track, std::int32_t viewWidth, std::int32_t viewHeight,
                   std::string (*label)(std::int32_t), const std::vector<std::string>& lines,
                   std::vector<QRect>* labelBoxes) {
    QImage overlay(viewWidth, viewHeight, QImage::Format_RGB32);
    overlay.fill(Qt::white);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));  // cosmetic: one pixel
    painter.setBrush(Qt::NoBrush);
    const bool withText = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    int ascent = 0;
    if (withText) {
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(12);
        font.setStyleStrategy(QFont::NoAntialias);  // black only: the overlay is ANDed over the picture
        painter.setFont(font);
        ascent = QFontMetrics(font).ascent();
    }
    // Texts are placed by their top-left corner.
    const auto text = [&](std::int32_t x, std::int32_t y, const std::string& s) {
        if (withText) painter.drawText(x, y + ascent, QString::fromStdString(s));
    };

    const std::int32_t r = track.radiusPixels;
    QRect lastLabel;  // the last time label drawn
    for (int i = 0; i < track.trackCount; ++i) {
        const std::int32_t x = track.trackX[i], y = track.trackY[i];
        EllipseOutline(painter, x - r, y - r, x + r, y + r);
        EllipseOutline(painter, x - 2, y - 2, x + 2, y + 2);
        if (!withText) continue;
        // Where the steps lie close together (short lenses) a label is left out rather than
        // written over the last one; every disc stays.
        const QString time = QString::fromStdString(label(track.trackSeconds[i]));
        const QRect box(x + 5, y - 5, painter.fontMetrics().horizontalAdvance(time), painter.fontMetrics().height());
        if (!lastLabel.isNull() && box.intersects(lastLabel)) continue;
        painter.drawText(box.left(), box.top() + ascent, time);
        lastLabel = box;
        if (labelBoxes) labelBoxes->push_back(box);
    }
    DrawSummitMark(painter, track, viewWidth / 2);
    for (std::size_t n = 0; n < lines.size(); ++n) text(15, 135 + 25 * static_cast<std::int32_t>(n), lines[n]);
    for (int i = 1; i <= track.lineEnd && i < track.trackCount; ++i) {
        painter.drawLine(track.trackX[i - 1], track.trackY[i - 1], track.trackX[i], track.trackY[i]);
    }
    return overlay;
}

}  // namespace

QImage DrawSunTrackOverlay(const Track& track, std::int32_t viewWidth, std::int32_t viewHeight,
                           double selectedDate, std::vector<QRect>* labelBoxes) {
    return DrawOverlay(track, viewWidth, viewHeight, TrackLabel, {TrackDateLine(selectedDate), TrackEventLine(track)},
                       labelBoxes);
}

QImage DrawPreciseSunTrackOverlay(const PreciseSunTrack& track, std::int32_t viewWidth, std::int32_t viewHeight,
                                  double selectedDate, std::vector<QRect>* labelBoxes) {
    std::vector<std::string> lines{TrackDateLine(selectedDate), TrackEventLine(track.track)};
    if (const std::string crossing = PreciseCrossingLine(track); !crossing.empty()) lines.push_back(crossing);
    return DrawOverlay(track.track, viewWidth, viewHeight, PreciseTrackLabel, lines, labelBoxes);
}

BodyTrackDrawing DrawSunTrack(const ViewFields& fields, double selectedDate, const GeoPoint& viewpoint,
                             double semidiameter, SunriseState& sunriseState) {
    BodyTrackDrawing drawing;
    const TrackRequest request{fields.Projection(), fields.viewWidth, fields.viewHeight, selectedDate, viewpoint,
                                  semidiameter};
    drawing.track = ComputeSunTrack(request, sunriseState);
    drawing.overlay = DrawSunTrackOverlay(drawing.track, fields.viewWidth, fields.viewHeight, selectedDate);
    if (drawing.track.trackInView == 0) {
        drawing.missMessageDue = true;
        drawing.missMessage = TrackOutOfViewMessage(selectedDate);
    }
    return drawing;
}

BodyTrackDrawing DrawPreciseSunTrack(const ViewFields& fields, double selectedDate, const PreciseAim& aim) {
    BodyTrackDrawing drawing;
    const PreciseSunTrack track =
        ComputePreciseSunTrack({fields.Projection(), fields.viewWidth, fields.viewHeight, selectedDate}, aim);
    drawing.track = track.track;
    drawing.overlay = DrawPreciseSunTrackOverlay(track, fields.viewWidth, fields.viewHeight, selectedDate);
    if (drawing.track.trackInView == 0) {
        drawing.missMessageDue = true;
        drawing.missMessage =
            InPreciseYears(DecodeDate(selectedDate)) ? TrackOutOfViewMessage(selectedDate) : PreciseYearsMessage();
    }
    return drawing;
}

void CombineSunOverlay(QImage& picture, const QImage& overlay) {
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(0, 0, overlay);
}

}  // namespace tovenka
