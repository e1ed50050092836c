// TForm1: the register panel. Registering the confirmed point under a name, or cancelling.
#include <QSignalBlocker>

#include "app/window/tform1.h"

namespace tovenka {

void TForm1::Button31Click() {
    const std::optional<std::string> name = register_->Register();
    if (!name) return;

    state_.library.listMode = ListMode::ByReading;
    {
        const QSignalBlocker blocker(RadioButton5);
        RadioButton5->setChecked(true);
    }
    RebuildLists();
    {
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setEditText(QString::fromStdString(*name));
    }
    state_.sun.alignmentViewActive = false;
    ShowSelectedViewpoint();
    windowMode_ = WindowMode::startup;
    register_->Hide();
    map_->Hide();
}

void TForm1::Button37Click() {
    information_->Hide();
    state_.sun.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
    HideDayList();
    register_->Hide();
    map_->Hide();
}

}  // namespace tovenka
