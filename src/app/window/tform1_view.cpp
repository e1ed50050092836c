// TForm1: drawing the view, painting it, the lens preview and the export of the picture.
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>

#include "app/window/tform1.h"
#include "terrain/cloud_band.h"
#include "terrain/draw/jpeg_writer.h"
#include "terrain/draw/render_view.h"

namespace tovenka {

void TForm1::RenderCurrentView() {
    SetCommandStates();
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    ComboBox1->hide();
    window_.daysShownFor = DaysShownFor::none;
    MonthCalendar1->hide();
    information_->Hide();
    Label21->hide();

    RenderRequest request;
    request.viewpoint = {state_.viewpoint.latitude, state_.viewpoint.longitude, state_.viewpoint.elevation};
    request.viewWidth = width();
    request.viewHeight = height() - bottomPanelHeightPixels;
    request.alignmentViewActive = state_.sun.alignmentViewActive;
    // A new stretch of the cloud bank at every drawing.
    request.cloudOffset = CloudOffset(QRandomGenerator::global()->generate64(), cloudPicture_.width(), request.viewWidth);
    RenderedView rendered = RenderView(state_.terrain.grid, cloudPicture_, request);
    viewPicture_ = std::move(rendered.picture);
    state_.terrain.view = rendered.fields;

    Panel4->move(0, state_.terrain.view.viewHeight);
    information_->PlaceDayInformation();
    Panel7->move(Panel4->pos());
    Panel4->show();
    CopyViewToWindow();
    {
        // The lens value follows the reference focal length; a change of its text refreshes the
        // preview, an unchanged one leaves it as it was.
        const int lens = std::clamp(state_.terrain.view.referenceFocalLength, UpDown1->minimum(), UpDown1->maximum());
        UpDown1->setValue(lens);
    }
    SetCommandStates();
}

void TForm1::SetCommandStates() {
    Button10->setEnabled(!state_.sun.alignmentViewActive);
    Button9->setEnabled(!state_.sun.alignmentViewActive);
    Button11->setEnabled(state_.sun.alignmentViewActive);
    Button4->setEnabled(state_.sun.alignmentViewActive);
}

void TForm1::LayOutPreview() {
    const PreviewGeometry& g = state_.terrain.preview = ComputePreviewGeometry(state_.terrain.view.viewWidth);
    Panel8->setGeometry(g.previewLeft, g.previewTop, g.panelWidth, g.panelHeight);
    Image2->setGeometry(3, 3, g.previewWidth, g.previewHeight);
    Label14->move(Label14->x(), g.previewHeight + 9);
    UpDown1->move(UpDown1->x(), g.previewHeight + 7);
}

void TForm1::FrameLensPreview() {
    const PreviewGeometry& g = state_.terrain.preview;
    if (g.previewWidth <= 0 || g.previewHeight <= 0) return;
    QImage preview(g.previewWidth, g.previewHeight, QImage::Format_RGB32);
    preview.fill(Qt::white);
    if (!viewPicture_.isNull()) {
        LensFramingInput input;
        input.viewWidth = state_.terrain.view.viewWidth;
        input.viewHeight = state_.terrain.view.viewHeight;
        input.previewWidth = g.previewWidth;
        input.previewHeight = g.previewHeight;
        input.referenceFocalLength = state_.terrain.view.referenceFocalLength;
        input.azimuthSpan = state_.terrain.view.AzimuthSpan();
        input.summitTopY = state_.terrain.view.summitTopY;
        input.lens = UpDown1->value();
        const LensFrame frame = FrameLens(input);
        if (frame.source.width > 0 && frame.source.height > 0 && frame.destination.width > 0 &&
            frame.destination.height > 0) {
            QPainter painter(&preview);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // rows and columns dropped or repeated
            painter.drawImage(QRect(frame.destination.x, frame.destination.y, frame.destination.width,
                                    frame.destination.height),
                              viewPicture_,
                              QRect(frame.source.x, frame.source.y, frame.source.width, frame.source.height));
        }
    }
    Image2->setPixmap(QPixmap::fromImage(preview));
}

bool TForm1::PreviewMouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint inWindow = Panel8->pos() + Image2->pos() + mouse->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        previewPanelStart_ = Panel8->pos();
        previewPress_ = inWindow;
        return true;
    case QEvent::MouseMove:
        if (previewPress_.x() < 1) return false;  // a press at x 0 or less starts no drag
        if (inWindow != previewPress_) Panel8->move(inWindow + previewPanelStart_ - previewPress_);
        return true;
    case QEvent::MouseButtonRelease:
        previewPress_ = QPoint(0, 0);
        return true;
    default:
        return false;
    }
}

QImage TForm1::PresentedPicture() const {
    QImage picture = viewPicture_.copy();
    if (state_.sun.sunOverlayShown > 0 && !sunOverlay_.isNull()) {
        QPainter painter(&picture);
        if (!sunOverlay_.hasAlphaChannel()) painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(0, 0, sunOverlay_);
    }
    return picture;
}

void TForm1::Button13Click() {
    if (viewPicture_.isNull()) return;
    const std::string path = state_.paths.programFolder + "tmp.jpg";
    try {
        WriteJpeg(PresentedPicture(), path);
    } catch (const JpegError& e) {
        ShowMessage(QStringLiteral("画像を保存できませんでした: %1").arg(QString::fromStdString(path)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
        ShowMessage(QStringLiteral("画像を開くソフトが見つかりません。画像は次の場所に保存しました: %1")
                        .arg(QString::fromStdString(path)));
    }
}

}  // namespace tovenka
