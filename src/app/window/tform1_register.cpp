// TForm1: the register panel. Registering the confirmed point under a name, or cancelling.
#include <QSignalBlocker>

#include "app/window/tform1.h"

namespace tovenka {

// Register gives no name when nothing was registered, and the panel then stays as it is. Otherwise
// the lists are rebuilt in reading order before the new name goes into the list text, and the
// viewpoint is then selected by the list's chosen name.
void TForm1::Button31Click() {
    const std::optional<std::string> name = register_->Register();
    if (!name) return;

    state_.library.listMode = ListMode::ByReading;
    library_->CheckByReading();
    library_->RebuildLists();
    library_->SetListText(QString::fromStdString(*name));
    state_.sun.alignmentViewActive = false;
    SelectViewpoint(library_->ChosenName());
    windowMode_ = WindowMode::startup;
    register_->Hide();
    map_->Hide();
}

// Cancelling drops the information, the day list and both panels, and shows the chosen viewpoint
// again with its mini-map.
void TForm1::Button37Click() {
    information_->Hide();
    state_.sun.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
    days_->HideDayList();
    register_->Hide();
    map_->Hide();
}

}  // namespace tovenka
