/*
 * Runs the search for the days the chosen body meets the summit and shows its results: the day
 * list with its caption, the calendar with its marks, and the chosen day's track drawn into the
 * state's overlay. Both searches, the program's own sun model and the precise model used for the
 * moon and for 精密, return a FoundDays, so Search handles them alike. ShowDayList selects the first
 * day and calls DrawTrackOnView. A choice from the list or the calendar sets the state's
 * selectedDate and redraws. ScrubAt keeps the point under the mouse that PinAtScrub then draws
 * onto the overlay.
 */
#include "app/window/days/days_panel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "alignment/draw/body_track_drawing.h"
#include "alignment/track_display.h"
#include "alignment/viewpoint_alignment.h"
#include "app/window/shared/control_rows.h"
#include "app/window/shared/qt_dates.h"
#include "app/window/shared/summit_point_note.h"
#include "app/window/shared/window_services.h"
#include "app/window/shared/window_state.h"
#include "app/window_mode.h"
#include "astro/sun_position.h"
#include "base/date_value.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

double SemidiameterOn(double date, const GeoPoint& viewpoint) {
    // The semidiameter is taken at noon of the date's civil day, at the viewpoint's latitude and
    // longitude.
    const CivilDate d = DecodeDate(date);
    return SemidiameterAtNoon(d.year, d.month, d.day, viewpoint.latitude, viewpoint.longitude);
}

// What a search of the days gives the panel, whatever the body and the model.
struct FoundDays {
    std::optional<std::string> refusal;  // too close to the summit: nothing searched
    float summitAzimuth = 0, viewCentreAltitude = 0;  // degrees, the view's direction toward the summit
    bool searched = false;
    const PreciseAim* aim = nullptr;  // the precise target; nullptr: the program's own model
    QStringList lines;
    double firstDate = 0.0;
    QList<QPair<QDate, QString>> marks;  // the days marked on the calendar, with their lines
    std::optional<std::string> message;
};

// The program's own days of the sun; the state keeps them for the library.
FoundDays StandardSunDays(WindowState& state, double today) {
    AppState& app = state.app;
    // The search starts from today's whole day number and is given the pending entry dates kept in
    // the state.
    const ViewpointAlignment found = PrepareAlignmentSearch(state.CurrentViewpoint(), app.terrain.view.summitAltitude,
                                                            std::floor(today), app.sun.alignment.pendingEntryDates);
    FoundDays days;
    if (found.status == AlignmentStatus::tooClose) {
        // A refusal leaves every other field at its default, and Search then stops after showing
        // it.
        days.refusal = *AlignmentMessage(found.status);
        return days;
    }
    days.summitAzimuth = found.direction.summitAzimuth;
    days.viewCentreAltitude = found.direction.viewCentreAltitude;
    days.searched = found.searched;
    if (found.searched) {
        // The results are stored in the state before being read back, so the state keeps the dates
        // the list shows.
        app.sun.alignment = found.results;
        const AlignmentResults& r = app.sun.alignment;
        for (int i = 0; i < r.alignmentCount; ++i) days.lines << Q(FormatShortDate(r.alignmentDates[i]));
        // Only the first date is taken, as the day whose track is drawn first.
        days.firstDate = r.alignmentDates[0];
    }
    days.message = AlignmentMessage(found.status);
    return days;
}

// The precise model's days of the body; the moon's are marked on the calendar, each with its
// line (its phase and lit part).
FoundDays PreciseDays(Body body, WindowState& state, double today) {
    // The aim is held by the state, so the pointer kept in FoundDays stays valid after this
    // function returns.
    const PreciseAim& aim = state.PreciseAimHere();
    const ViewpointDayList found = PrepareDayList(body, aim, today);
    const std::optional<std::string> message =
        body == Body::moon ? DayListMessage(Body::moon, found.status) : AlignmentMessage(found.status);
    FoundDays days;
    days.aim = &aim;
    if (found.status == AlignmentStatus::tooClose) {
        days.refusal = message;
        return days;
    }
    days.summitAzimuth = found.direction.summitAzimuth;
    days.viewCentreAltitude = found.direction.viewCentreAltitude;
    days.searched = found.searched;
    // Each found day gives one list line, and for the moon the same line also becomes that
    // calendar day's hint.
    for (const PreciseEvent& day : found.found.days) {
        days.lines << Q(DayText(day));
        if (body == Body::moon) days.marks << qMakePair(QDate(day.date.year, day.date.month, day.date.day), days.lines.back());
    }
    if (!found.found.days.empty()) days.firstDate = PreciseDayDate(found.found.days.front());
    // A search outside the precise model's years replaces the status message with that range's
    // message.
    days.message = found.found.status == PreciseSearchStatus::outsideYears ? PreciseYearsMessage() : message;
    return days;
}

}  // namespace

// Only the three command buttons are built here; MakeDayList adds the list and the calendar later.
DaysPanel::DaysPanel(QWidget* band, WindowState& state, WindowServices& services)
    : QObject(band), state_(state), services_(services) {
    using P = DaysPanel;
    MakeControls(this, band, {
        {&P::showDaysButton, "Button10", {23, 151, 130, 20}, "ダイヤモンド富士を表示", "この地点からのダイアモンド富士を表示します"},
        {&P::hideSunButton, "Button11", {163, 151, 130, 20}, "太陽を隠す", "太陽の表示を隠します", disabled},
        {&P::sunTimesButton, "Button39", {336, 151, 130, 20}, "日の出　日の入り計算"},
    });
}

void DaysPanel::MakeDayList(QWidget* band) {
    using P = DaysPanel;
    MakeControls(this, band, {
        {&P::dayListCaption, "Label21", {783, 6, 0, 0}, "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日", "", hidden},
        {&P::dayList, "ComboBox1", {803, 25, 90, 20}, "", "太陽が富士山頂に近い日付の状況を表示します", small | hidden},
        {&P::calendar, "MonthCalendar1", {778, 46, 218, 167}, "", "クリックした日付の太陽の位置を計算、表示します", hidden},
    });
    // The caption is drawn in the link blue.
    SetTextColour(dayListCaption, linkBlue);
    {
        // The day list: wide enough for its dates beside the drop-down arrow.
        QStyleOptionComboBox option;
        option.initFrom(dayList);
        // The size asked for is that of one date at the list's current height; the style adds the
        // arrow and frame, and 4 pixels more are added, while an existing wider list is never
        // narrowed.
        const QSize text(dayList->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")), dayList->height());
        dayList->resize(std::max(dayList->width(),
                                 dayList->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, dayList).width() + 4),
                        dayList->height());
    }
}

// Connecting after the window has started keeps signals raised while it is built away from these
// handlers.
void DaysPanel::Connect() {
    connect(showDaysButton, &QPushButton::clicked, this, &DaysPanel::showDaysClicked);
    connect(hideSunButton, &QPushButton::clicked, this, &DaysPanel::hideSunClicked);
    connect(sunTimesButton, &QPushButton::clicked, this, &DaysPanel::sunTimesClicked);
    // activated carries only the user's choices, so refilling the list does not come here.
    connect(dayList, &QComboBox::activated, this, [this] { DayChosen(); });
    connect(calendar, &QCalendarWidget::clicked, this, [this] { CalendarClicked(); });
}

void DaysPanel::Search(DaysShownFor shownFor) {
    // Kept until ShowDayList, which copies it into the state only when days were found.
    searchingFor_ = shownFor;
    // Old marks are cleared first, so the moon's marks do not outlive a search for the sun.
    ClearCalendarMarks();
    const double today = services_.Today();
    // The moon has only the precise model.
    const bool precise = state_.body() == Body::moon || state_.model() == Model::precise;
    const FoundDays found = precise ? PreciseDays(state_.body(), state_, today) : StandardSunDays(state_, today);
    // A refusal leaves the view's direction and the list as they were.
    if (found.refusal) {
        services_.ShowMessage(Q(*found.refusal));
        return;
    }
    // The view's direction is written even when no search ran, so the track is drawn toward this
    // summit.
    state_.app.terrain.view.summitAzimuth = found.summitAzimuth;
    state_.app.terrain.view.viewCentreAltitude = found.viewCentreAltitude;
    if (found.searched) {
        ShowDayListModel(found.aim);
        ShowDayList(found.lines, found.firstDate);
        // Only the moon's precise search produces marks.
        if (!found.marks.isEmpty()) MarkCalendarDays(found.marks);
    }
    if (found.message) services_.ShowMessage(Q(*found.message));
}

void DaysPanel::ShowDayListModel(const PreciseAim* aim) {
    // A width of 0 means the list's own layout has not yet been recorded; its width, place and
    // caption are saved once and restored whenever the standard model is shown again.
    if (standardDayListWidth_ == 0) {  // the first time: the list as the layout made it
        standardDayListWidth_ = dayList->width();
        standardDayListLeft_ = dayList->x();
        standardDayListCaption_ = dayListCaption->text();
    }
    const bool moon = aim && state_.body() == Body::moon;
    // The standard model keeps its saved caption, and the precise model asks for the caption of
    // the chosen body at this aim.
    dayListCaption->setText(!aim ? standardDayListCaption_ : moon ? Q(DayListCaption(Body::moon, *aim)) : Q(DayListCaption(Body::sun, *aim)));
    // The note appears only for a precise aim that is not on the skyline, and an empty tip removes
    // any earlier one.
    dayListCaption->setToolTip(aim && !aim->onSkyline() ? SummitPointNote() : QString());
    dayListCaption->adjustSize();
    int width = standardDayListWidth_;
    // The precise model can only widen the list beyond its standard width, never narrow it.
    if (aim) {
        // Wide enough for a date and a time with a two-digit hour beside the drop-down arrow, and
        // for the moon the longest phase word and 100%.
        QStyleOptionComboBox option;
        option.initFrom(dayList);
        const QString widest = moon ? QStringLiteral("0000/00/00 00:00:00 十三夜 100%") : QStringLiteral("0000/00/00 00:00:00");
        const QSize text(dayList->fontMetrics().horizontalAdvance(widest), dayList->height());
        width = std::max(width, dayList->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, dayList).width() + 4);
    }
    // Moved left as far as it needs to stay inside the window, never over the calendar's left edge.
    const int left = std::max(calendar->x(), std::min(standardDayListLeft_, normalClientWidth - 2 - width));
    dayList->setGeometry(left, dayList->y(), width, dayList->height());
}

void DaysPanel::ShowDayList(const QStringList& days, double firstDate) {
    // The list is cleared even when nothing was found, so no days from an earlier search remain.
    dayList->clear();
    if (days.isEmpty()) return;
    {
        // The list's signals are blocked while it is filled and set to its first day.
        const QSignalBlocker blocker(dayList);
        dayList->addItems(days);
        dayList->setCurrentIndex(0);
    }
    // Only a search that found days records what they were shown for.
    state_.daysShownFor = searchingFor_;
    calendar->show();
    // The tip names the body whose position a click will show.
    calendar->setToolTip(state_.body() == Body::moon ? QStringLiteral("クリックした日付の月の位置を表示します")
                                                     : QStringLiteral("クリックした日付の太陽の位置を表示します"));
    Q_EMIT dayListShown();
    dayList->show();
    dayListCaption->show();
    // The first day becomes the selected day before its track is drawn.
    state_.app.sun.selectedDate = firstDate;
    DrawTrackOnView();
    // The calendar's signals are blocked while it is moved to the drawn day.
    const QSignalBlocker blocker(calendar);
    calendar->setSelectedDate(ToQDate(state_.app.sun.selectedDate));
}

void DaysPanel::DrawTrackOnView() {
    // Listeners drop the read-out that belonged to the earlier track before a new one replaces it.
    Q_EMIT trackReplaced();  // the read-out belonged to the track drawn before
    AppState& app = state_.app;
    const double date = app.sun.selectedDate;
    // The moon has only the precise model.
    const Body body = state_.body();
    const GeoPoint viewpoint = state_.CurrentViewpoint();
    // The moon and the precise model draw the precise track, and otherwise the sun is drawn with
    // the program's own model and that day's semidiameter.
    BodyTrackDrawing drawing =
        body == Body::moon || state_.model() == Model::precise
            ? DrawPreciseTrack(body, app.terrain.view, date, state_.PreciseAimHere())
            : DrawSunTrack(app.terrain.view, date, viewpoint, SemidiameterOn(date, viewpoint), app.sun.sunriseState);
    // The overlay passes to the state, and the track and its body stay here for ScrubAt and
    // PinAtScrub.
    state_.overlay = std::move(drawing.overlay);
    track_ = std::move(drawing.track);
    trackBody_ = body;
    std::optional<std::string> miss;
    // The miss message is shown only when the drawing marks it as due.
    if (drawing.missMessageDue) miss = drawing.missMessage;
    app.sun.riseMode = track_.riseMode;
    // This flag lets CalendarClicked redraw and lets the scrub and pin act on the track.
    app.sun.sunOverlayShown = 1;
    hideSunButton->setEnabled(true);
    Q_EMIT trackDrawn(track_.diameterPixels);
    Q_EMIT overlayChanged();
    // On a miss the alignment view is marked inactive, and the show button is enabled again so the
    // user can search anew.
    if (miss) {
        services_.ShowMessage(Q(*miss));
        app.sun.alignmentViewActive = false;
        showDaysButton->setEnabled(true);
    }
}

void DaysPanel::DayChosen() {
    // A precise line carries a time and a phase after its date, so only the text before the first
    // space is parsed; for example "2024/01/05 06:12:30 十三夜 80%" gives "2024/01/05".
    const auto date = ParseShortDate(dayList->currentText().section(QLatin1Char(' '), 0, 0).toStdString());
    // A line that does not parse changes nothing.
    if (!date) return;
    state_.app.sun.selectedDate = EncodeDate(date->year, date->month, date->day);
    {
        const QSignalBlocker blocker(calendar);
        // Blocked so that moving the calendar to the listed day fires nothing.
        calendar->setSelectedDate(ToQDate(state_.app.sun.selectedDate));
    }
    DrawTrackOnView();
}

void DaysPanel::CalendarClicked() {
    DayState& sun = state_.app.sun;
    // Calendar mode 0 is its sunrise-and-sunset use, where a click hands the day to the sun-times
    // handler; in the other mode a click redraws the track only when an overlay is shown.
    if (sun.calendarMode == 0) {
        sun.selectedDate = FromQDate(calendar->selectedDate());
        Q_EMIT sunTimesDayChosen();
    } else if (sun.sunOverlayShown > 0) {
        sun.selectedDate = FromQDate(calendar->selectedDate());
        DrawTrackOnView();
    }
}

void DaysPanel::HideDayList() {
    // Unlike HideShownDays, this clears the list and its marks and leaves the calendar showing.
    ClearCalendarMarks();
    dayList->clear();
    dayList->hide();
    state_.daysShownFor = DaysShownFor::none;
    dayListCaption->hide();
}

void DaysPanel::HideShownDays() {
    // Unlike HideDayList, this hides the calendar and keeps the list's items and the calendar's
    // marks.
    dayList->hide();
    state_.daysShownFor = DaysShownFor::none;
    calendar->hide();
    dayListCaption->hide();
}

void DaysPanel::ChooseToday() {
    {
        const QSignalBlocker blocker(calendar);
        calendar->setSelectedDate(ToQDate(services_.Today()));
    }
    // The date is read back from the calendar, so the state holds the day the calendar actually
    // shows.
    state_.app.sun.selectedDate = FromQDate(calendar->selectedDate());
}

void DaysPanel::ShowSunTimesCalendar() {
    calendar->show();
    calendar->setToolTip(QStringLiteral("クリックした日付の日の出　日の入時刻を表示します"));
}

void DaysPanel::HideCalendar() { calendar->hide(); }

void DaysPanel::AllowShowDays() { showDaysButton->setEnabled(true); }

void DaysPanel::SetCommandStates(bool alignmentShown) {
    // The two commands are always opposite: showing days is possible only while none are shown,
    // and hiding only while they are.
    showDaysButton->setEnabled(!alignmentShown);
    hideSunButton->setEnabled(alignmentShown);
}

std::optional<ScrubPoint> DaysPanel::ScrubAt(QPoint at) {
    const AppState& app = state_.app;
    // ScrubTrack is told whether the overlay is shown and is given the view's height and the
    // selected day to find the point nearest the mouse.
    auto point = ScrubTrack(track_, app.sun.sunOverlayShown > 0, app.terrain.view.viewHeight, app.sun.selectedDate, at.x(), at.y());
    if (!point) return std::nullopt;
    // The moon's read-out adds its lit part, as a pinned moon shows it.
    if (trackBody_ == Body::moon) point->text = MoonScrubText(track_, app.sun.selectedDate, point->seconds);
    // The point is kept for PinAtScrub, where an x of 0 means there is none.
    scrub_ = *point;
    return point;
}

bool DaysPanel::PinAtScrub(Qt::MouseButton button) {
    QImage& overlay = state_.overlay;
    // Nothing is pinned without a shown overlay, a point under the mouse and an overlay image.
    if (state_.app.sun.sunOverlayShown <= 0 || scrub_.x <= 0 || overlay.isNull()) return false;
    QPainter painter(&overlay);
    // A left click starts afresh: white under the sun's ANDed overlay, clear under the moon's.
    if (button == Qt::LeftButton) overlay.fill(overlay.hasAlphaChannel() ? Qt::transparent : Qt::white);
    // The pinned body: a red ring of its size with its time beside it.
    const int r = track_.radiusPixels;
    // For example, with r 10 at (200, 150), the ring's box is (190, 140, 20, 20) and the text
    // starts at x 215 with its baseline at 145 plus the ascent.
    const int x0 = scrub_.x - r, y0 = scrub_.y - r;
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(x0, y0, 2 * r, 2 * r));
    painter.setPen(Qt::black);  // the time in black, as the track's own labels
    painter.setFont(QApplication::font());
    painter.drawText(x0 + 2 * r + 5, y0 + r - 5 + painter.fontMetrics().ascent(), QString::fromStdString(scrub_.text));
    return true;
}

void DaysPanel::MarkCalendarDays(const QList<QPair<QDate, QString>>& days) {
    // Earlier marks are cleared first, which restores those days' own formats.
    ClearCalendarMarks();
    // The returned days and their prior formats are kept so that ClearCalendarMarks can undo
    // exactly these marks.
    calendarMarks_ = tovenka::MarkCalendarDays(calendar, days);
}

void DaysPanel::ClearCalendarMarks() {
    UnmarkCalendarDays(calendar, calendarMarks_);
    calendarMarks_.clear();
}

}  // namespace tovenka
