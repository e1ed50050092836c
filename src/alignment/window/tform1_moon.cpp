// TForm1: the choice of body under 天体 and the moon's days (パール富士): the day list and the
// calendar's marks, the moon's track, the day information's moonrise and moonset, and the
// viewpoint's next moon day.
#include <QDate>
#include <algorithm>

#include "alignment/draw/body_track_drawing.h"
#include "alignment/track_display.h"
#include "app/window_mode.h"
#include "app/window/japanese_look.h"
#include "app/window/qt_dates.h"
#include "app/window/settings.h"
#include "app/window/tform1.h"
#include "base/date_value.h"

namespace tovenka {
namespace {

// fromStdString reads the text as UTF-8, which the Japanese strings from the track display rely
// on.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The day information panel: the sun's three lines alone, or with the moon's column beside them,
// the panel then reaching left toward the mini-map's frame.
const QRect dayInformationPlace(832, 0, 170, 46);
// sunColumn and columnWidth are the sun labels' x and width when the moon column is hidden.
constexpr int sunColumn = 8, columnWidth = 160;  // pixels
constexpr int columnGap = 4;                     // pixels

}  // namespace

// The choice is saved first. The panel is then placed for the new body. The sunrise text is
// refreshed only while the panel shows and calendarMode is 0. Last, the days on show are searched
// again for the chosen body.
void TForm1::BodyClick() {
    SaveMoonChosen(MoonChosen());
    ShowViewpointInfo();
    PlaceDayInformation();
    if (Panel6->isVisible() && state_.sun.calendarMode == 0) ShowSunriseSunset();
    SearchShownDaysAgain();
}

void TForm1::PlaceDayInformation() {
    const bool moon = MoonChosen();
    // Each column as wide as its widest line: a two-digit hour and a three-digit azimuth.
    const auto widest = [this](const QString& text) {
        // The box is measured inside a 4000-pixel square, so the text never wraps, and 2 pixels
        // are added as a margin.
        return Label24->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).width() + 2;
    };
    const int width = std::max(widest(QStringLiteral("日の出： 00:00:00 (000度)")), widest(QStringLiteral("日の入： 00:00:00 (000度)")));
    const int moonWidth = std::max(widest(QStringLiteral("月の出 00:00:00")), widest(QStringLiteral("月の入 00:00:00")));
    // Worked example: for width 150 and moonWidth 90, the panel is 4 + 150 + 4 + 90 + 2 = 250
    // pixels wide and starts at normalClientWidth - 250.
    const int panelWidth = columnGap + width + columnGap + moonWidth + 2;
    Panel6->setGeometry(moon ? QRect(normalClientWidth - panelWidth, 0, panelWidth, dayInformationPlace.height())
                             : dayInformationPlace);
    for (QLabel* label : {Label23, Label24, Label25}) {
        label->setFixedWidth(moon ? width : columnWidth);
        label->move(moon ? columnGap : sunColumn, label->y());
    }
    for (QLabel* label : {MoonriseLabel, MoonsetLabel}) label->setFixedWidth(moonWidth);
    // The moonrise and moonset labels sit on the rows of the second and third sun lines.
    MoonriseLabel->move(2 * columnGap + width, Label24->y());
    MoonsetLabel->move(2 * columnGap + width, Label25->y());
    MoonriseLabel->setVisible(moon);
    MoonsetLabel->setVisible(moon);
}

void TForm1::ShowMoonriseMoonset() {
    // The panel is placed before the early return, so choosing the sun still hides the moon
    // column.
    PlaceDayInformation();
    if (!MoonChosen()) return;
    const GeoPoint v = CurrentViewpoint();
    const MoonriseMoonsetLines lines =
        MoonriseMoonsetText(DecodeDate(state_.sun.selectedDate), {v.latitude, v.longitude, v.elevation});
    MoonriseLabel->setText(Q(lines.moonrise));
    MoonsetLabel->setText(Q(lines.moonset));
    // The azimuth is not shown in the column; it appears only as the tooltip.
    MoonriseLabel->setToolTip(Q(lines.moonriseAzimuth));
    MoonsetLabel->setToolTip(Q(lines.moonsetAzimuth));
}

void TForm1::RunMoonAlignmentSearch() {
    const PreciseAim& aim = PreciseAimHere();
    const ViewpointDayList found = PrepareDayList(Body::moon, aim, Today());
    // tooClose returns before the view is turned. outOfDirection still turns the view toward the
    // summit, then shows its message below.
    if (found.status == AlignmentStatus::tooClose) {
        ShowMessage(Q(*DayListMessage(Body::moon, found.status)));
        return;
    }
    state_.terrain.view.summitAzimuth = found.direction.summitAzimuth;
    state_.terrain.view.viewCentreAltitude = found.direction.viewCentreAltitude;
    if (found.searched) {
        ShowDayListModel(&aim, true);
        QStringList days;
        QList<QPair<QDate, QString>> marks;
        for (const PreciseEvent& day : found.found.days) {
            days << Q(DayText(day));
            // Each calendar mark carries the same text as its day-list line.
            marks << qMakePair(QDate(day.date.year, day.date.month, day.date.day), days.back());
        }
        ShowDayList(days, found.found.days.empty() ? 0.0 : PreciseDayDate(found.found.days.front()));
        MarkCalendarDays(marks);
    }
    // The years message replaces the status message, so only one of them shows.
    if (found.found.status == PreciseSearchStatus::outsideYears) {
        ShowMessage(Q(PreciseYearsMessage()));
    } else if (const auto message = DayListMessage(Body::moon, found.status)) {
        ShowMessage(Q(*message));
    }
}

std::optional<std::string> TForm1::DrawMoonTrackOnView() {
    BodyTrackDrawing drawing = DrawPreciseTrack(Body::moon, state_.terrain.view, state_.sun.selectedDate, PreciseAimHere());
    sunOverlay_ = std::move(drawing.overlay);
    // track_ takes a copy before the move below empties drawing.track.
    track_ = drawing.track;
    moonTrack_ = std::make_shared<const Track>(std::move(drawing.track));
    // A miss message is returned only when the drawing marks it as due.
    if (!drawing.missMessageDue) return std::nullopt;
    return drawing.missMessage;
}

QString TForm1::MoonReadOut(std::int32_t seconds) const {
    // Until a moon track has been drawn, the read-out is empty.
    return moonTrack_ ? Q(MoonScrubText(*moonTrack_, state_.sun.selectedDate, seconds)) : QString();
}

std::string TForm1::NextMoonDayText() {
    // The day list is searched again on every call, for the last found viewpoint rather than the
    // current one.
    if (!MoonChosen() || !lastFound_.complete) return {};
    const PreciseAim& aim = PreciseAimFor({lastFound_.latitude, lastFound_.longitude, lastFound_.elevation});
    return NextMoonDayLine(PrepareDayList(Body::moon, aim, Today()), Today());
}

void TForm1::MarkCalendarDays(const QList<QPair<QDate, QString>>& days) {
    // The old marks go first, so days from an earlier list stay unmarked.
    ClearCalendarMarks();
    calendarMarks_ = tovenka::MarkCalendarDays(MonthCalendar1, days);
}

void TForm1::ClearCalendarMarks() {
    UnmarkCalendarDays(MonthCalendar1, calendarMarks_);
    calendarMarks_.clear();
}

}  // namespace tovenka
