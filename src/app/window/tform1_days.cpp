// TForm1: the days and their track as the shell arranges them with the other panels: showing
// and hiding them, the day's sunrise and sunset, searching again on a change of choice, and the
// read-out under the mouse.
#include <QMouseEvent>
#include <algorithm>

#include "app/window/tform1.h"
#include "base/phase_timing.h"
#include "library/library_edits.h"

namespace tovenka {

// Connect() wires the day panel's own controls first; the signals below then bring its clicks and
// changes back to the shell, which alone reaches the information panel, the view and the register
// panel. A change of model or body in WindowState goes to SearchShownDaysAgain, so the days on
// show follow the new choice.
void TForm1::ConnectAlignmentHandlers() {
    days_->Connect();
    connect(days_, &DaysPanel::showDaysClicked, this, [this] { Button10Click(); });
    connect(days_, &DaysPanel::hideSunClicked, this, [this] { Button11Click(); });
    connect(days_, &DaysPanel::sunTimesClicked, this, [this] { Button39Click(); });
    connect(days_, &DaysPanel::sunTimesDayChosen, this, [this] { information_->ShowSunriseSunset(); });
    connect(days_, &DaysPanel::dayListShown, this, [this] { information_->Show(); });
    connect(days_, &DaysPanel::trackReplaced, this, [this] { HideScrubMarker(); });
    connect(days_, &DaysPanel::overlayChanged, this, [this] { CopyViewToWindow(); });
    connect(days_, &DaysPanel::trackDrawn, this, [this](int diameter) { view_->SizeRing(diameter); });
    connect(&window_, &WindowState::choiceChanged, this, [this] { SearchShownDaysAgain(); });
}

void TForm1::SearchShownDaysAgain() {
    // The days on show are searched again with the choices, for what they were shown for.
    switch (window_.daysShownFor) {
    case DaysShownFor::none:
        return;
    case DaysShownFor::registerPanel:
        Button9Click();
        return;
    case DaysShownFor::viewpoint:
        // The flag is cleared first because Button10Click, finding it set, only hides the day
        // information; clearing it makes that call search the viewpoint's days again.
        if (!state_.sun.alignmentViewActive) return;
        state_.sun.alignmentViewActive = false;
        Button10Click();
        return;
    }
}

void TForm1::Button10Click() {
    const PhaseTimer timer("alignment-display");
    state_.sun.calendarMode = 1;
    // A second click while the days are already shown only hides the day information and keeps the
    // track and day list as they are.
    if (state_.sun.alignmentViewActive) {
        information_->Hide();
        return;
    }
    // The old track is dropped before SelectViewpoint redraws the view, and the flag is set before
    // it, so the redraw belongs to the new alignment display.
    days_->ForgetTrack();
    const std::string name = library_->ChosenName();
    state_.sun.alignmentViewActive = true;
    days_->HideCalendar();
    information_->Hide();
    SelectViewpoint(name);
    days_->Search(DaysShownFor::viewpoint);
    // A track with no point in the view ends the display at once; otherwise the days found may be
    // written back to the entry.
    if (days_->track().trackInView > 0) {
        if (window_.model() == Model::spec && window_.body() == Body::sun) {  // the library keeps the program's own days of the sun
            std::vector<double> days;
            // At most the first two days are kept: with an alignmentCount of 3 the vector holds
            // two dates, with 0 it stays empty.
            for (int i = 0; i < std::min(state_.sun.alignment.alignmentCount, 2); ++i) days.push_back(state_.sun.alignment.alignmentDates[i]);
            const DatesUpdate updated = [&] {
                // The lock lives only inside this lambda, so it is released before ReportError can
                // show anything to the user.
                const auto lock = WaitForLibraryLock(state_.library.entries.libraryPath);
                return UpdateCurrentEntryDates(state_.library.entries, state_.viewpoint.name, days);
            }();
            ReportError(updated.problem);
            if (!updated.saved.ok) ReportError(updated.saved.error);
        }
    } else {
        EndAlignmentDisplay();
        days_->HideCalendar();
        information_->Hide();
    }
    view_->FrameLensPreview();
    information_->Hide();
}

// The register panel's typed point gets its days searched with calendarMode 1, the same mode the
// viewpoint's days use.
void TForm1::Button9Click() {
    state_.sun.calendarMode = 1;
    register_->SetDaysShown(true);
    days_->Search(DaysShownFor::registerPanel);
    register_->SetDaysShown(true);
    information_->Hide();
}

void TForm1::Button39Click() {
    // Mode 0 is the sun-times calendar; today is chosen before ShowSunriseSunset so the first
    // times shown are today's.
    state_.sun.calendarMode = 0;
    information_->Show();
    days_->ChooseToday();
    information_->ShowSunriseSunset();
    // Only a running alignment display is ended and reframed; otherwise the view is left as it is.
    if (state_.sun.alignmentViewActive) {
        EndAlignmentDisplay();
        view_->FrameLensPreview();
    }
    information_->Show();
    days_->ShowSunTimesCalendar();
}

void TForm1::Button40Click() {
    // Unlike Button39Click, this also drops the day's overlay, the day list and the register
    // panel's days, without ending an alignment display.
    state_.sun.calendarMode = 0;
    information_->Show();
    days_->ChooseToday();
    days_->ShowSunTimesCalendar();
    information_->ShowSunriseSunset();
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    CopyViewToWindow();
    days_->HideDayList();
    register_->SetDaysShown(false);
}

void TForm1::Button11Click() {
    information_->Hide();
    EndAlignmentDisplay();
    days_->HideCalendar();
    view_->FrameLensPreview();
}

void TForm1::EndAlignmentDisplay() {
    // The ring and read-out go first, since the sun they point at disappears with the overlay.
    HideScrubMarker();
    // Cleared before SelectViewpoint so that the redraw and the panels see the plain view of the
    // entry.
    state_.sun.alignmentViewActive = false;
    SelectViewpoint(library_->ChosenName());
    state_.sun.sunOverlayShown = 0;
    days_->HideDayList();
    days_->SetCommandStates(false);
}

void TForm1::Button4Click() {
    // The overlay and lists are dropped but alignmentViewActive and the drawn view stay as they
    // are.
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    CopyViewToWindow();
    days_->HideDayList();
    days_->HideCalendar();
    register_->SetDaysShown(false);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    // The base handler runs first; the read-out follows the pointer in the widget's own
    // coordinates.
    QWidget::mouseMoveEvent(event);
    FormMouseMove(event->position().toPoint());
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    FormMouseDown(event->button());
}

void TForm1::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    HideScrubMarker();
}

void TForm1::FormMouseMove(QPoint at) {
    const PhaseTimer timer("mouse-move");
    // No scrub point under the pointer (off the track, or no track) hides the marker instead of
    // leaving a stale one.
    const std::optional<ScrubPoint> point = days_->ScrubAt(at);
    if (!point) {
        HideScrubMarker();
        return;
    }
    view_->ShowReadOut({point->ringLeft, point->ringTop}, {point->labelLeft, point->labelTop},
                       QString::fromStdString(point->text));
}

void TForm1::FormMouseDown(Qt::MouseButton button) {
    // The window is repainted only when PinAtScrub reports a change, so ordinary clicks cost no
    // repaint.
    if (days_->PinAtScrub(button)) CopyViewToWindow();
}

void TForm1::HideScrubMarker() {
    view_->HideReadOut();
    days_->ForgetScrub();
}

void TForm1::Button41Click() {
    // An empty result leaves the viewpoint untouched; the map face still closes and the register
    // panel comes back.
    const std::optional<ConfirmedPoint> point = register_->TypedPoint();
    if (point) {
        state_.viewpoint.latitude = static_cast<float>(point->latitude);
        state_.viewpoint.longitude = static_cast<float>(point->longitude);
        state_.viewpoint.elevation = static_cast<float>(point->elevation);
        // Near points are not refused here; only a far point asks the user, and a No leaves the
        // typed coordinates in state without drawing them.
        const DistanceDecision distance = CheckConfirmedDistance(*point, /*refuseNear=*/false);
        const bool draw = distance.check != DistanceCheck::AskFar || AskYesNo(QString::fromStdString(distance.message));
        if (draw) DrawConfirmedPoint();
    }
    map_->Hide();
    register_->Show();
}

}  // namespace tovenka
