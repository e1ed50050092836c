// TForm1: the choice of body under 天体 and the moon's days (パール富士): the day list and the
// calendar's marks, the moon's track, the day information's moonrise and moonset, and the
// viewpoint's next moon day.
#include <QDate>
#include <algorithm>

#include "alignment/draw/moon_track_drawing.h"
#include "alignment/moon_display.h"
#include "app/window_mode.h"
#include "app/window/shared/japanese_look.h"
#include "app/window/shared/qt_dates.h"
#include "app/window/tform1.h"
#include "base/date_value.h"

namespace tovenka {
namespace {

// A short local helper for turning library text into Qt strings.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TForm1::ChoiceChanged(ChoiceKind kind) {
    (void)kind;  // the panels that show a choice follow it themselves
    SearchShownDaysAgain();
}

void TForm1::RunMoonAlignmentSearch() {
    const PreciseAim& aim = window_.PreciseAimHere();
    const MoonViewpointAlignment found = PrepareMoonAlignmentSearch(aim, Today());
    // A viewpoint too close stops with its message and leaves the view's direction untouched.
    if (found.status == AlignmentStatus::tooClose) {
        ShowMessage(Q(*MoonAlignmentMessage(found.status)));
        return;
    }
    // The direction is stored even when no search ran, so the view still points at the summit.
    state_.terrain.view.summitAzimuth = found.direction.summitAzimuth;
    state_.terrain.view.viewCentreAltitude = found.direction.viewCentreAltitude;
    if (found.searched) {
        ShowDayListModel(&aim, true);
        QStringList days;
        QList<QPair<QDate, QString>> marks;
        for (const MoonEvent& day : found.found.days) {
            days << Q(MoonDayText(day));
            // Each day's text serves both as its line in the day list and as its calendar mark.
            marks << qMakePair(QDate(day.date.year, day.date.month, day.date.day), days.back());
        }
        // The list starts at the first day found, or at 0.0 when none was found.
        ShowDayList(days, found.found.days.empty() ? 0.0 : PreciseDayDate(found.found.days.front()));
        MarkCalendarDays(marks);
    }
    // A search outside the covered years takes precedence over the status message, so only one
    // message is shown.
    if (found.found.status == PreciseSearchStatus::outsideYears) {
        ShowMessage(Q(PreciseYearsMessage()));
    } else if (const auto message = MoonAlignmentMessage(found.status)) {
        ShowMessage(Q(*message));
    }
}

std::optional<std::string> TForm1::DrawMoonTrackOnView() {
    MoonTrackDrawing drawing = DrawPreciseMoonTrack(state_.terrain.view, state_.sun.selectedDate, window_.PreciseAimHere());
    // The overlay is replaced whole; track_ keeps the plain track and moonTrack_ the moon's track
    // for the read-outs.
    window_.overlay = std::move(drawing.overlay);
    track_ = drawing.track.track;
    moonTrack_ = std::make_shared<const PreciseMoonTrack>(std::move(drawing.track));
    // A miss message is returned only when the drawing says it is due.
    if (!drawing.missMessageDue) return std::nullopt;
    return drawing.missMessage;
}

QString TForm1::MoonReadOut(std::int32_t seconds) const {
    // Before any moon track is drawn there is nothing to read out, so the text is empty.
    return moonTrack_ ? Q(MoonScrubText(*moonTrack_, state_.sun.selectedDate, seconds)) : QString();
}


void TForm1::MarkCalendarDays(const QList<QPair<QDate, QString>>& days) {
    // The previous marks are removed first, so the calendar shows only the new days; the handles
    // kept allow the next removal.
    ClearCalendarMarks();
    calendarMarks_ = tovenka::MarkCalendarDays(MonthCalendar1, days);
}

void TForm1::ClearCalendarMarks() {
    UnmarkCalendarDays(MonthCalendar1, calendarMarks_);
    calendarMarks_.clear();
}

}  // namespace tovenka
