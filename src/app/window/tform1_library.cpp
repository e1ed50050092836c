// TForm1: the viewpoint list, selecting an entry, and deleting one.
#include <QApplication>
#include <QPainter>
#include <QSignalBlocker>

#include "base/number_text.h"
#include "base/phase_timing.h"
#include "app/window/tform1.h"
#include "library/library_edits.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "library/viewpoint_lookup.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TForm1::LookUpViewpoint(const std::string& name) {
    const FoundViewpoint found = FindViewpoint(state_.library.entries, name);
    state_.viewpoint.latitude = found.latitude;
    state_.viewpoint.longitude = found.longitude;
    state_.viewpoint.elevation = found.elevation;
    state_.viewpoint.firstDate = found.firstDate;
    state_.viewpoint.complete = found.complete;
    lastFound_ = found;
    if (!found.error.empty()) ReportError(EntryProblemText({found.entry, name, found.error}));
}

void TForm1::ShowSelectedViewpoint() {
    state_.viewpoint.name = ListLineName(ComboBox3->currentText().toStdString());
    LookUpViewpoint(state_.viewpoint.name);
    HideDayList();
    RenderCurrentView();

    ShowViewpointInfo();
    view_->ShowLensBox();
    const ViewFacts facts{state_.terrain.view.summitDistance, state_.terrain.view.summitAzimuth, state_.terrain.view.referenceFocalLength};

    // The viewpoint's facts, written on the picture itself so an exported picture carries them.
    const auto lines = ViewpointPictureLines(state_.viewpoint.name, lastFound_, facts);
    view_->WriteOnPicture({lines.begin(), lines.end()});
    CopyViewToWindow();
    Button10->setEnabled(true);
}

void TForm1::ShowViewpointInfo() {
    const ViewFacts facts{state_.terrain.view.summitDistance, state_.terrain.view.summitAzimuth, state_.terrain.view.referenceFocalLength};
    const auto label = ViewpointLabelLines(lastFound_, facts);
    QString text = Q(label[0]) + "\r\n" + Q(label[1]) + "\r\n" + Q(label[2]);
    if (const std::string moon = NextMoonDayText(); !moon.empty()) text += "\r\n" + Q(moon);
    Label12->setText(text);
    Label12->resize(Label12->width(), std::max(Label12->minimumHeight(), Label12->sizeHint().height()));
}

void TForm1::ShowViewpointAndMiniMap() {
    ShowSelectedViewpoint();
    ShowMiniMap(false);
}

void TForm1::FillViewpointList() {
    RadioButton6->setEnabled(state_.library.dateOrders.sunsetCount() > 0);
    RadioButton7->setEnabled(state_.library.dateOrders.sunriseCount() > 0);
    const std::vector<int>& order = state_.library.listMode == ListMode::ByReading      ? state_.library.readingOrder
                                    : state_.library.listMode == ListMode::SunsetByDate ? state_.library.dateOrders.sunsetOrder
                                                                                : state_.library.dateOrders.sunriseOrder;
    const auto lines = ListLines(state_.library.entries, state_.library.listMode, order);
    const QSignalBlocker blocker(ComboBox3);
    ComboBox3->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) items << Q(line);
    ComboBox3->addItems(items);  // in one go: a full library has 32767 lines
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEditText(QString());
    if (state_.library.listMode != ListMode::ByReading) state_.library.firstDateListLine = lines.empty() ? std::string() : lines.front();
}

void TForm1::RebuildLists() {
    state_.library.readingOrder = BuildReadingOrder(state_.library.entries);
    state_.library.dateOrders = BuildDateOrders(state_.library.entries);
    ReportProblems(state_.library.dateOrders.problems);
    FillViewpointList();
}

void TForm1::RadioButton5Click() {
    state_.library.listMode = ListMode::ByReading;
    const QString text = ComboBox3->currentText();
    FillViewpointList();
    const QSignalBlocker blocker(ComboBox3);
    ComboBox3->setEditText(text);
}

void TForm1::SelectFirstOfDateList(ListMode mode) {
    state_.library.listMode = mode;
    FillViewpointList();
    {
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setEditText(Q(state_.library.firstDateListLine));
    }
    ShowViewpointAndMiniMap();
}

void TForm1::ComboBox3Change() {
    const PhaseTimer timer("viewpoint-change");
    information_->Hide();
    state_.sun.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
}

void TForm1::Button12Click() {
    const std::string name = ListLineName(ComboBox3->currentText().toStdString());
    if (!AskYesNo(Q(DeleteQuestion(name)))) return;
    state_.library.listMode = RadioButton6->isChecked()   ? ListMode::SunsetByDate
                      : RadioButton7->isChecked() ? ListMode::SunriseByDate
                                                  : ListMode::ByReading;
    const DeletionResult deleted = [&] {
        const auto lock = WaitForLibraryLock(state_.library.entries.libraryPath);
        return DeleteViewpoint(state_.library.entries, name);
    }();
    if (!deleted.saved.ok) ReportError(deleted.saved.error);
    if (deleted.removed > 0) RebuildLists();
    // The first entry of the file becomes current, whatever the list order.
    std::string line;
    if (state_.library.entries.libraryCount() > 0) {
        const FieldSlots first = SplitFields(state_.library.entries.Line(1));
        line = SelectionLine(first[entry_field::name], first[entry_field::firstDate], SelectionForm::AfterDeletion);
    }
    {
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setEditText(Q(line));
    }
    ShowViewpointAndMiniMap();
}


}  // namespace tovenka
