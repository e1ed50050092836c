// TForm1: the register panel. Registering the confirmed point under a name, or cancelling.
#include <QSignalBlocker>
#include <cmath>

#include "app/window/tform1.h"
#include "library/library_edits.h"
#include "library/library_refresh.h"

namespace tovenka {

void TForm1::Button31Click() {
    RegistrationFields fields;
    fields.name = Edit24->text().toStdString();
    fields.reading = Edit25->text().toStdString();
    fields.description = Edit26->text().toStdString();
    fields.latitude = Edit2->text().toStdString();
    fields.longitude = Edit3->text().toStdString();
    fields.elevation = Edit21->text().toStdString();
    auto lock = WaitForLibraryLock(state_.library.entries.libraryPath);
    const RegistrationResult registered =
        RegisterViewpoint(state_.library.entries, fields, std::floor(Today()), LibraryAlignmentSearch());
    if (!registered.check.ok()) {
        ShowMessage(QString::fromStdString(*registered.check.refusal));
        return;
    }
    lock.reset();
    Edit26->setText(QString::fromStdString(registered.check.description));
    ReportProblems(registered.refresh.report.problems);
    if (!registered.refresh.saved.ok) ReportError(registered.refresh.saved.error);

    state_.library.listMode = ListMode::ByReading;
    {
        const QSignalBlocker blocker(RadioButton5);
        RadioButton5->setChecked(true);
    }
    RebuildLists();
    {
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setEditText(QString::fromStdString(registered.check.name));
    }
    state_.sun.alignmentViewActive = false;
    ShowSelectedViewpoint();
    windowMode_ = WindowMode::startup;
    Panel7->hide();
    Panel5->hide();
}

void TForm1::Button37Click() {
    information_->Hide();
    state_.sun.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
    HideDayList();
    Panel7->hide();
    Panel5->hide();
}

}  // namespace tovenka
