// TForm1: the viewpoint list, selecting an entry, and deleting one.
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QSignalBlocker>

#include "app/number_text.h"
#include "app/tform1.h"
#include "library/library_edits.h"
#include "library/split_fields.h"
#include "library/viewpoint_lookup.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Every field of the result goes into the form state even when found.error is set, and the whole
// result stays in lastFound_ for the label and picture lines built afterwards.
void TForm1::LookUpViewpoint(const std::string& name) {
    const FoundViewpoint found = FindViewpoint(state_.library, name);
    state_.viewpointLatitude = found.latitude;
    state_.viewpointLongitude = found.longitude;
    state_.viewpointElevation = found.elevation;
    state_.currentReading = found.reading;
    state_.currentDescription = found.description;
    state_.currentFirstDate = found.firstDate;
    state_.currentSecondDate = found.secondDate;
    state_.currentComplete = found.complete;
    lastFound_ = found;
    if (!found.error.empty()) ReportError(found.error);
}

void TForm1::ShowSelectedViewpoint() {
    // The entry is found by the name read from the combo box line, whichever list order that line
    // came from.
    state_.currentName = ListLineName(ComboBox3->currentText().toStdString());
    LookUpViewpoint(state_.currentName);
    HideDayList();
    RenderCurrentView();

    // The facts are read only after RenderCurrentView has run for the newly looked-up viewpoint.
    const ViewFacts facts{state_.view.summitDistance, state_.view.summitAzimuth, state_.view.referenceFocalLength};
    const auto label = ViewpointLabelLines(lastFound_, facts);
    // The three label lines are joined with CR LF into one label text.
    Label12->setText(Q(label[0]) + "\r\n" + Q(label[1]) + "\r\n" + Q(label[2]));
    Panel8->show();

    // The viewpoint's facts, written on the picture itself so an exported picture carries them.
    const auto lines = ViewpointPictureLines(state_.currentName, lastFound_, facts);
    {
        // The painter lives only inside this block, so its drawing is finished before
        // CopyViewToWindow takes the picture.
        QPainter painter(&viewPicture_);
        painter.setPen(Qt::black);
        painter.setFont(QApplication::font());
        const int ascent = painter.fontMetrics().ascent();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // drawText takes the baseline, so the ascent is added: the lines start 15 pixels from
            // the top, 22 apart, e.g. the second line's baseline lies at 37 plus the ascent.
            painter.drawText(15, 15 + 22 * static_cast<int>(i) + ascent, Q(lines[i]));
        }
    }
    CopyViewToWindow();
    Button10->setEnabled(true);
}

void TForm1::ShowViewpointAndMiniMap() {
    ShowSelectedViewpoint();
    ShowMiniMap(false);
}

void TForm1::FillViewpointList() {
    // A date order can be chosen only when at least one entry has that kind of date.
    RadioButton6->setEnabled(state_.dateOrders.sunsetCount() > 0);
    RadioButton7->setEnabled(state_.dateOrders.sunriseCount() > 0);
    // Any mode other than ByReading and SunsetByDate lists in sunrise order.
    const std::vector<int>& order = state_.listMode == ListMode::ByReading      ? state_.readingOrder
                                    : state_.listMode == ListMode::SunsetByDate ? state_.dateOrders.sunsetOrder
                                                                                : state_.dateOrders.sunriseOrder;
    const auto lines = ListLines(state_.library, state_.listMode, order);
    // ComboBox3 emits no signals until the blocker leaves scope, so clearing and refilling the
    // list triggers no selection handling.
    const QSignalBlocker blocker(ComboBox3);
    ComboBox3->clear();
    for (const auto& line : lines) ComboBox3->addItem(Q(line));
    // After the refill no item is selected and the edit text is empty.
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEditText(QString());
    // In the date modes the list's first line is remembered for SelectFirstOfDateList; an empty
    // list leaves it empty.
    if (state_.listMode != ListMode::ByReading) state_.firstDateListLine = lines.empty() ? std::string() : lines.front();
}

void TForm1::RebuildLists() {
    state_.readingOrder = BuildReadingOrder(state_.library);
    state_.dateOrders = BuildDateOrders(state_.library);
    // Every problem found while building the date orders is reported before the list is refilled.
    for (const auto& problem : state_.dateOrders.problems) ReportError(problem.message);
    FillViewpointList();
}

void TForm1::RadioButton5Click() {
    state_.listMode = ListMode::ByReading;
    // The text is kept before FillViewpointList empties it, and put back with signals blocked so
    // the same viewpoint is not shown again.
    const QString text = ComboBox3->currentText();
    FillViewpointList();
    const QSignalBlocker blocker(ComboBox3);
    ComboBox3->setEditText(text);
}

void TForm1::SelectFirstOfDateList(ListMode mode) {
    state_.listMode = mode;
    FillViewpointList();
    {
        const QSignalBlocker blocker(ComboBox3);
        // The remembered first line of the date list becomes the edit text without a change
        // signal, and the viewpoint is then shown explicitly.
        ComboBox3->setEditText(Q(state_.firstDateListLine));
    }
    ShowViewpointAndMiniMap();
}

void TForm1::ComboBox3Change() {
    // A new choice hides Panel6 and leaves the alignment view before the viewpoint and mini map
    // are drawn.
    Panel6->hide();
    state_.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
}

void TForm1::Button12Click() {
    const std::string name = ListLineName(ComboBox3->currentText().toStdString());
    if (!AskYesNo(Q(DeleteQuestion(name)))) return;
    // The list mode is taken from the radio buttons before the deletion, so the rebuilt list keeps
    // the order the user sees.
    state_.listMode = RadioButton6->isChecked()   ? ListMode::SunsetByDate
                      : RadioButton7->isChecked() ? ListMode::SunriseByDate
                                                  : ListMode::ByReading;
    const DeletionResult deleted = DeleteViewpoint(state_.library, name);
    // A failed save is reported, yet the lists are still rebuilt whenever an entry was removed.
    if (!deleted.saved.ok) ReportError(deleted.saved.error);
    if (deleted.removed > 0) RebuildLists();
    // The first entry of the file becomes current, whatever the list order.
    std::string line;
    // With no entry left the edit text is cleared.
    if (state_.library.libraryCount() > 0) {
        // The selection line is made from fields 1 and 7 of the file's first line.
        const FieldSlots first = SplitFields(state_.library.Line(1));
        line = SelectionLine(first[1], first[7], SelectionForm::AfterDeletion);
    }
    {
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setEditText(Q(line));
    }
    ShowViewpointAndMiniMap();
}


}  // namespace tovenka
