// TForm1: sunrise and sunset for a chosen day, the calendar, and hiding the sun again.
#include <QDate>
#include <QSignalBlocker>

#include "app/window/shared/qt_dates.h"
#include "app/window/tform1.h"
#include "base/date_value.h"

namespace tovenka {
namespace {

// Tooltip for the calendar while it is in mode 0, where each click shows that day's sunrise and
// sunset.
const QString sunTimesHint = QStringLiteral("クリックした日付の日の出　日の入時刻を表示します");

}  // namespace

void TForm1::Button39Click() {
    state_.sun.calendarMode = 0;
    information_->Show();
    {
        // Signals are blocked so that setting today does not run MonthCalendar1Click. The sun
        // times are then shown once, below.
        const QSignalBlocker blocker(MonthCalendar1);
        MonthCalendar1->setSelectedDate(ToQDate(Today()));
    }
    state_.sun.selectedDate = FromQDate(MonthCalendar1->selectedDate());
    information_->ShowSunriseSunset();
    // An alignment display still on is ended, which redraws the chosen viewpoint, and the lens
    // preview is framed again on the new picture.
    if (state_.sun.alignmentViewActive) {
        EndAlignmentDisplay();
        view_->FrameLensPreview();
    }
    information_->Show();
    MonthCalendar1->show();
    MonthCalendar1->setToolTip(sunTimesHint);
}

// Like Button39Click, but it also takes the sun overlay and the day list off the picture and tells
// the register panel that no days are shown.
void TForm1::Button40Click() {
    state_.sun.calendarMode = 0;
    information_->Show();
    {
        const QSignalBlocker blocker(MonthCalendar1);
        MonthCalendar1->setSelectedDate(ToQDate(Today()));
    }
    MonthCalendar1->show();
    MonthCalendar1->setToolTip(sunTimesHint);
    state_.sun.selectedDate = FromQDate(MonthCalendar1->selectedDate());
    information_->ShowSunriseSunset();
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    CopyViewToWindow();
    HideDayList();
    register_->SetDaysShown(false);
}

// In mode 0 a click shows sun times. In any other mode it only redraws the track, and only while
// an overlay is up. With none up, the selected date is left unchanged.
void TForm1::MonthCalendar1Click() {
    if (state_.sun.calendarMode == 0) {
        state_.sun.selectedDate = FromQDate(MonthCalendar1->selectedDate());
        information_->ShowSunriseSunset();
    } else if (state_.sun.sunOverlayShown > 0) {
        state_.sun.selectedDate = FromQDate(MonthCalendar1->selectedDate());
        DrawSunTrackOnView();
    }
}

void TForm1::Button11Click() {
    information_->Hide();
    EndAlignmentDisplay();
    MonthCalendar1->hide();
    view_->FrameLensPreview();
}

// Selecting the chosen viewpoint again redraws it without the alignment. The two buttons then
// swap, so only Button10 can start a new display.
void TForm1::EndAlignmentDisplay() {
    HideScrubMarker();
    state_.sun.alignmentViewActive = false;
    SelectViewpoint(library_->ChosenName());
    state_.sun.sunOverlayShown = 0;
    HideDayList();
    Button11->setEnabled(false);
    Button10->setEnabled(true);
}

void TForm1::HideDayList() {
    ClearCalendarMarks();
    ComboBox1->clear();
    ComboBox1->hide();
    // Resetting this makes SearchShownDaysAgain do nothing until days are listed again.
    window_.daysShownFor = DaysShownFor::none;
    Label21->hide();
}

void TForm1::Button4Click() {
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    CopyViewToWindow();
    HideDayList();
    MonthCalendar1->hide();
    register_->SetDaysShown(false);
}

}  // namespace tovenka
