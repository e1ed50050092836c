// TForm1: opening the map face, and the normal face again when a point is confirmed or the map
// is left.
#include <QWebEngineView>

#include "app/window/tform1.h"

namespace tovenka {

void TForm1::Button29Click() {
    NoteFrame();  // before hiding, while the frame is known
    hide();
    windowMode_ = WindowMode::map;
    ApplyWindowMode();
    map_->Open();
    show();
    FormResize();
}

void TForm1::ConfirmPickedPoint(const QString& latitude, const QString& longitude, const QString& elevation) {
    RememberMapBounds();
    windowMode_ = WindowMode::normal;
    ApplyWindowMode();
    register_->StartWith(latitude, longitude, elevation);
    DrawConfirmedPoint();
    map_->Hide();
    register_->Show();
}

void TForm1::DrawConfirmedPoint() {
    days_->HideDayList();
    state_.sun.alignmentViewActive = false;
    RenderCurrentView();
    register_->ShowDistanceAndAzimuth();
    library_->ShowMiniMap(true);
}

void TForm1::RememberMapBounds() {
    mapBounds_ = {frameGeometry().width(), frameGeometry().height(), x(), y()};
}

void TForm1::Button7Click() {
    RememberMapBounds();
    windowMode_ = WindowMode::normal;
    ApplyWindowMode();
    map_->Hide();
    register_->Hide();
    // Days still listed for the register panel's point are no longer on a face that searches them.
    if (window_.daysShownFor == DaysShownFor::registerPanel) window_.daysShownFor = DaysShownFor::none;
}

void TForm1::Button33Click() {
    windowMode_ = WindowMode::map;
    ApplyWindowMode();
    if (online_) map_->Show();
    FormResize();
}

void TForm1::ConnectPickerHandlers() {
    connect(map_, &MapPanel::openClicked, this, [this] { Button29Click(); });
    connect(map_, &MapPanel::confirmed, this, [this](const QString& latitude, const QString& longitude,
                                                     const QString& elevation) { ConfirmPickedPoint(latitude, longitude, elevation); });
    connect(map_, &MapPanel::cancelClicked, this, [this] { Button7Click(); });
    connect(map_, &MapPanel::helpClicked, this, [this] { ShowHelp(); });
    connect(register_, &RegisterPanel::placeAgainClicked, this, [this] { Button33Click(); });
}

}  // namespace tovenka
