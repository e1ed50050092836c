/*
 * Keeps the drawn terrain picture and the widgets laid over it: the draggable lens preview box,
 * the red ring and the yellow read-out. Render fills picture_ and writes the renderer's view
 * fields back into the shared state. Paint and PresentedPicture combine picture_ with the shared
 * overlay whenever sunOverlayShown is above zero. FrameLensPreview reads the geometry that
 * LayOutPreview stores and draws nothing while it is empty. The lens spin box reframes the preview
 * on each change, and the event filter drags the box and reports the pointer entering it.
 */
#include "app/window/view/view_panel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>

#include "app/window/shared/control_rows.h"
#include "app/window/shared/window_services.h"
#include "app/window/shared/window_state.h"
#include "app/window/view/ring_shape.h"
#include "app/window_mode.h"
#include "terrain/cloud_band.h"
#include "terrain/draw/cloud_picture.h"
#include "terrain/draw/jpeg_writer.h"
#include "terrain/draw/render_view.h"

namespace tovenka {

ViewPanel::ViewPanel(QWidget* form, QWidget* band, WindowState& state, WindowServices& services)
    : QObject(form), form_(form), state_(state), services_(services) {
    using P = ViewPanel;
    // The export button sits on the band below the picture; the lens box and its children sit on
    // the form.
    MakeControls(this, band, {{&P::exportButton, "Button13", {163, 192, 130, 20}, "画像ソフト起動",
                               "表示されている画像を画像ソフトで加工、保存"}});

    // The lens box, top right of the picture.
    MakeControls(this, form, {{&P::lensBox, "Panel8", {756, 0, 260, 201}, "", "", hidden, panelGrey}});
    // These starting positions fit a 169-pixel-high preview; LayOutPreview later moves them to the
    // computed geometry.
    MakeControls(this, lensBox, {
        {&P::lensPreview, "Image2", {3, 3, 254, 169}, "", "", exactBox},
        {&P::lensCaption, "Label14", {6, 178, 0, 0}, "（参考）レンズ焦点距離　　　　　　　　　mm", "", small},
        {&P::lensLength, "UpDown1", {128, 176, 62, 20}, "", "", small},  // in the label's gap before "mm"
    });
    lensBox->setFrameShape(QFrame::Box);
    lensBox->setLineWidth(1);
    // The preview's filter drives dragging the box; the box's own filter only watches the pointer
    // entering.
    lensPreview->installEventFilter(this);
    lensBox->installEventFilter(this);
    SetTextColour(lensCaption, Qt::white);
    // Lengths run from 30 to 1000 mm in steps of 10, starting at the lowest.
    lensLength->setRange(30, 1000);
    lensLength->setSingleStep(10);
    lensLength->setValue(30);
    // A typed length outside the range becomes the nearest one in range when the typing ends,
    // so the box never keeps a number the preview is not framed for.
    lensLength->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);

    // The ring and the yellow box over the track.
    ring = new RingShape(form);
    ring->setObjectName(QStringLiteral("Shape1"));
    ring->hide();
    MakeControls(this, form, {{&P::readOut, "Memo2", {0, 0, 129, 17}, "", "", hidden}});
    readOut->setReadOnly(true);
    readOut->setFrame(false);
    readOut->setAlignment(Qt::AlignCenter);
    readOut->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; border: none; }"));
    // The read-out lets the mouse through, so the pointer over it still reaches the picture
    // beneath.
    readOut->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Wide enough for a two-digit hour: "2027/04/03  17:48:10".
    readOut->resize(
        std::max(readOut->width(), readOut->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00  00:00:00")) + 8),
        readOut->height());

    connect(exportButton, &QPushButton::clicked, this, [this] { ExportPicture(); });
    // Every change of length reframes the preview, whether typed, stepped or set by
    // FollowReferenceLens.
    connect(lensLength, &QSpinBox::valueChanged, this, [this] { FrameLensPreview(); });
}

void ViewPanel::LoadCloudPicture() { cloudPicture_ = tovenka::LoadCloudPicture(); }

void ViewPanel::Render() {
    AppState& app = state_.app;
    RenderRequest request;
    request.viewpoint = state_.CurrentViewpoint();
    request.viewWidth = form_->width();
    // The bottom panel's height comes off the form, so the picture ends where Panel4 begins.
    request.viewHeight = form_->height() - bottomPanelHeightPixels;
    request.alignmentViewActive = app.sun.alignmentViewActive;
    // A new stretch of the cloud bank at every drawing.
    request.cloudOffset = CloudOffset(QRandomGenerator::global()->generate64(), cloudPicture_.width(), request.viewWidth);
    // The returned fields replace the whole view in the shared state, so its sizes, summit
    // position and reference lens come from this drawing.
    RenderedView rendered = RenderView(app.terrain.grid, cloudPicture_, request);
    picture_ = std::move(rendered.picture);
    app.terrain.view = rendered.fields;
}

void ViewPanel::FollowReferenceLens() {
    // An unchanged length leaves the preview as it was.
    const int lens = std::clamp(state_.app.terrain.view.referenceFocalLength, lensLength->minimum(), lensLength->maximum());
    lensLength->setValue(lens);
}

// The text is painted into picture_ itself, so it stays until the next Render. Lines are 22 pixels
// apart from 15,15: the third line's baseline is at 59 plus the ascent.
void ViewPanel::WriteOnPicture(const std::vector<std::string>& lines) {
    QPainter painter(&picture_);
    painter.setPen(Qt::black);
    painter.setFont(QApplication::font());
    const int ascent = painter.fontMetrics().ascent();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        painter.drawText(15, 15 + 22 * static_cast<int>(i) + ascent, QString::fromStdString(lines[i]));
    }
}

void ViewPanel::Paint(QPainter& painter) const {
    if (picture_.isNull()) return;  // nothing is drawn before the first view
    painter.drawImage(0, 0, picture_);
    const QImage& overlay = state_.overlay;
    if (state_.app.sun.sunOverlayShown > 0 && !overlay.isNull()) {
        // The sun's overlay is ANDed (white leaves the picture as it is; its black drawing shows);
        // the moon's, with its colours, lies over the picture where it is not transparent.
        if (!overlay.hasAlphaChannel()) painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(0, 0, overlay);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// The copy leaves picture_ unmarked; the overlay rule matches Paint, so an export looks like the
// screen.
QImage ViewPanel::PresentedPicture() const {
    QImage picture = picture_.copy();
    const QImage& overlay = state_.overlay;
    if (state_.app.sun.sunOverlayShown > 0 && !overlay.isNull()) {
        QPainter painter(&picture);
        if (!overlay.hasAlphaChannel()) painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(0, 0, overlay);
    }
    return picture;
}

// With no picture, Paint draws nothing, the preview stays white and ExportPicture returns at once.
void ViewPanel::Forget() { picture_ = QImage(); }

void ViewPanel::LayOutPreview() {
    const PreviewGeometry& g = state_.app.terrain.preview = ComputePreviewGeometry(state_.app.terrain.view.viewWidth);
    lensBox->setGeometry(g.previewLeft, g.previewTop, g.panelWidth, g.panelHeight);
    lensPreview->setGeometry(3, 3, g.previewWidth, g.previewHeight);
    // Caption and spin box follow the preview's height: at 169 they land at 178 and 176, their
    // starting places.
    lensCaption->move(lensCaption->x(), g.previewHeight + 9);
    lensLength->move(lensLength->x(), g.previewHeight + 7);
}

// The preview starts white. FrameLens picks the part of the picture the chosen lens would take and
// where it goes in the preview; an empty rectangle leaves the preview white.
void ViewPanel::FrameLensPreview() {
    const PreviewGeometry& g = state_.app.terrain.preview;
    if (g.previewWidth <= 0 || g.previewHeight <= 0) return;
    QImage preview(g.previewWidth, g.previewHeight, QImage::Format_RGB32);
    preview.fill(Qt::white);
    if (!picture_.isNull()) {
        const ViewFields& view = state_.app.terrain.view;
        LensFramingInput input;
        input.viewWidth = view.viewWidth;
        input.viewHeight = view.viewHeight;
        input.previewWidth = g.previewWidth;
        input.previewHeight = g.previewHeight;
        input.referenceFocalLength = view.referenceFocalLength;
        input.azimuthSpan = view.AzimuthSpan();
        input.summitTopY = view.summitTopY;
        input.lens = lensLength->value();
        const LensFrame frame = FrameLens(input);
        if (frame.source.width > 0 && frame.source.height > 0 && frame.destination.width > 0 &&
            frame.destination.height > 0) {
            QPainter painter(&preview);
            // Without smoothing, scaling drops or repeats whole rows and columns of pixels.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // rows and columns dropped or repeated
            painter.drawImage(QRect(frame.destination.x, frame.destination.y, frame.destination.width,
                                    frame.destination.height),
                              picture_, QRect(frame.source.x, frame.source.y, frame.source.width, frame.source.height));
        }
    }
    lensPreview->setPixmap(QPixmap::fromImage(preview));
}

void ViewPanel::ShowLensBox() { lensBox->show(); }

bool ViewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lensPreview && PreviewMouseEvent(event)) return true;
    // The pointer can jump from the track straight onto the lens box: entering it ends the
    // read-out as moving over the band does.
    if (watched == lensBox && event->type() == QEvent::Enter) Q_EMIT pointerEnteredLensBox();
    return QObject::eventFilter(watched, event);
}

bool ViewPanel::PreviewMouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Positions are taken in form coordinates, because preview coordinates move with the box while
    // it is dragged.
    const QPoint inWindow = lensBox->pos() + lensPreview->pos() + mouse->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        previewPanelStart_ = lensBox->pos();
        previewPress_ = inWindow;
        return true;
    case QEvent::MouseMove:
        if (previewPress_.x() < 1) return false;  // a press at x 0 or less starts no drag
        // The box keeps its offset from the pointer. A press at 800,50 with the box at 756,0, then
        // a move to 780,60, puts the box at 736,10.
        if (inWindow != previewPress_) lensBox->move(inWindow + previewPanelStart_ - previewPress_);
        return true;
    case QEvent::MouseButtonRelease:
        // Resetting to 0,0 lets the x test on MouseMove treat later moves as no drag.
        previewPress_ = QPoint(0, 0);
        return true;
    default:
        return false;
    }
}

void ViewPanel::ExportPicture() {
    if (picture_.isNull()) return;
    // The file name is fixed, so each export overwrites the previous one.
    const std::string path = state_.app.paths.programFolder + "tmp.jpg";
    try {
        WriteJpeg(PresentedPicture(), path);
    } catch (const JpegError&) {
        services_.ShowMessage(QStringLiteral("画像を保存できませんでした: %1").arg(QString::fromStdString(path)));
        return;
    }
    // The JPEG stays on disk even when no program opens it, and the message gives its path.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
        services_.ShowMessage(QStringLiteral("画像を開くソフトが見つかりません。画像は次の場所に保存しました: %1")
                                  .arg(QString::fromStdString(path)));
    }
}

void ViewPanel::SizeRing(int diameterPixels) { ring->resize(diameterPixels, diameterPixels); }

void ViewPanel::ShowReadOut(QPoint ringAt, QPoint labelAt, const QString& text) {
    // The first call keeps the width set at construction as the least width; longer text widens
    // the box by its advance plus 8 pixels.
    if (standardReadOutWidth_ == 0) standardReadOutWidth_ = readOut->width();
    readOut->resize(std::max(standardReadOutWidth_, readOut->fontMetrics().horizontalAdvance(text) + 8), readOut->height());
    readOut->move(labelAt);
    readOut->setText(text);
    readOut->show();
    // Both are raised above the picture and the lens box each time they are shown.
    readOut->raise();
    ring->move(ringAt);
    ring->show();
    ring->raise();
}

void ViewPanel::HideReadOut() {
    readOut->hide();
    ring->hide();
}

// Either widget still visible counts as shown.
bool ViewPanel::ReadOutShown() const { return readOut->isVisible() || ring->isVisible(); }

}  // namespace tovenka
