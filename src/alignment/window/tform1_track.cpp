// TForm1: the alignment display. Searching the days, drawing a day's sun track over the view,
// and reading the time off the track with the mouse.
#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QSignalBlocker>
#include <cmath>

#include "alignment/draw/body_track_drawing.h"
#include "alignment/time_scrub.h"
#include "alignment/viewpoint_alignment.h"
#include "base/number_text.h"
#include "app/window/ring_shape.h"
#include "app/window/qt_dates.h"
#include "app/window/tform1.h"
#include "base/date_value.h"
#include "base/phase_timing.h"
#include "library/library_edits.h"
#include "web/elevation_lookup.h"

namespace tovenka {
namespace {

// Returns the sun's semidiameter at noon on the day that the date value encodes, seen from the
// viewpoint. DecodeDate splits the date value into year, month and day for SemidiameterAtNoon.
double SemidiameterOn(double date, const GeoPoint& viewpoint) {
    const CivilDate d = DecodeDate(date);
    return SemidiameterAtNoon(d.year, d.month, d.day, viewpoint.latitude, viewpoint.longitude);
}

}  // namespace

// Packs latitude, longitude and elevation from state_.viewpoint, in that order, into the GeoPoint
// that the track drawing and the alignment search take.
GeoPoint TForm1::CurrentViewpoint() const {
    return {state_.viewpoint.latitude, state_.viewpoint.longitude, state_.viewpoint.elevation};
}

// Redraws the overlay for state_.sun.selectedDate. With the moon chosen, DrawMoonTrackOnView does
// the drawing and returns any miss message. Otherwise the precise or the sunrise-model track
// replaces sunOverlay_ and track_. After either branch, riseMode and the ring size come from
// track_ and the view is copied to the window. A miss message ends the alignment view and
// re-enables Button10, so the search can be started again.
void TForm1::DrawSunTrackOnView() {
    HideScrubMarker();  // it belonged to the track drawn before
    // Stays empty unless a drawing reports a miss, and only its presence decides the tail handling
    // below.
    std::optional<std::string> miss;
    if (MoonChosen()) {
        miss = DrawMoonTrackOnView();
    } else {
        const GeoPoint viewpoint = CurrentViewpoint();
        BodyTrackDrawing drawing =
            PreciseChosen() ? DrawPreciseTrack(Body::sun, state_.terrain.view, state_.sun.selectedDate, PreciseAimHere())
                            : DrawSunTrack(state_.terrain.view, state_.sun.selectedDate, viewpoint,
                                           SemidiameterOn(state_.sun.selectedDate, viewpoint), state_.sun.sunriseState);
        // The picture is moved out of the local drawing. track_ keeps the geometry that
        // FormMouseMove and FormMouseDown read afterwards.
        sunOverlay_ = std::move(drawing.overlay);
        track_ = drawing.track;
        // With no moon track, FormMouseMove shows the scrub point's own text instead of
        // MoonReadOut.
        moonTrack_.reset();
        if (drawing.missMessageDue) miss = drawing.missMessage;
    }
    state_.sun.riseMode = track_.riseMode;
    state_.sun.sunOverlayShown = 1;
    Button11->setEnabled(true);
    // The scrub ring takes the track's diameter in pixels, so it matches the disc drawn along the
    // track.
    Shape1->resize(track_.diameterPixels, track_.diameterPixels);
    CopyViewToWindow();
    if (miss) {
        ShowMessage(QString::fromStdString(*miss));
        state_.sun.alignmentViewActive = false;
        Button10->setEnabled(true);
    }
}

void TForm1::ShowSearchResults() {
    // ShowDayList receives alignmentDates[0] as the day to draw. ShowDayList never reads it when
    // the list is empty, because it returns before using it.
    ShowDayListModel(nullptr);
    const AlignmentResults& r = state_.sun.alignment;
    QStringList days;
    for (int i = 0; i < r.alignmentCount; ++i) days << QString::fromStdString(FormatShortDate(r.alignmentDates[i]));
    ShowDayList(days, r.alignmentDates[0]);
}

// Fills the day list, shows the calendar, Panel6 and the caption, then draws firstDate. An empty
// list leaves the combo box cleared and everything else as it was, so nothing is drawn. The
// blockers stop the combo box and the calendar from emitting signals while they are set from code.
void TForm1::ShowDayList(const QStringList& days, double firstDate) {
    ComboBox1->clear();
    if (days.isEmpty()) return;
    {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->addItems(days);
        ComboBox1->setCurrentIndex(0);
    }
    MonthCalendar1->show();
    // The tooltip follows the chosen body: the moon text when MoonChosen, the sun text otherwise.
    MonthCalendar1->setToolTip(MoonChosen() ? QStringLiteral("クリックした日付の月の位置を表示します")
                                            : QStringLiteral("クリックした日付の太陽の位置を表示します"));
    Panel6->show();
    ComboBox1->show();
    Label21->show();
    // Must be set before DrawSunTrackOnView, which draws this day. The calendar is moved to the
    // same day only after the drawing.
    state_.sun.selectedDate = firstDate;
    DrawSunTrackOnView();
    const QSignalBlocker blocker(MonthCalendar1);
    MonthCalendar1->setSelectedDate(ToQDate(state_.sun.selectedDate));
}

// Clears the calendar marks and hands off to the moon or precise search when one is chosen.
// Otherwise it runs the sun search for the current viewpoint. A tooClose status shows its message
// and returns before the view is touched. In all other cases the summit azimuth and view-centre
// altitude are stored. The results replace state_.sun.alignment only when a search ran, and the
// message for the status, if any, is shown last.
void TForm1::RunAlignmentSearch() {
    ClearCalendarMarks();
    if (MoonChosen()) return RunMoonAlignmentSearch();
    if (PreciseChosen()) return RunPreciseAlignmentSearch();
    const ViewpointAlignment found = PrepareAlignmentSearch(CurrentViewpoint(), state_.terrain.view.summitAltitude,
                                                            std::floor(Today()), state_.sun.alignment.pendingEntryDates);
    if (found.status == AlignmentStatus::tooClose) {
        ShowMessage(QString::fromStdString(*AlignmentMessage(found.status)));
        return;
    }
    state_.terrain.view.summitAzimuth = found.direction.summitAzimuth;
    state_.terrain.view.viewCentreAltitude = found.direction.viewCentreAltitude;
    if (found.searched) {
        state_.sun.alignment = found.results;
        ShowSearchResults();
    }
    if (const auto message = AlignmentMessage(found.status)) ShowMessage(QString::fromStdString(*message));
}

// While the alignment display is active, a click only hides Panel6. Otherwise the handler takes
// the viewpoint name from ComboBox3's line, looks the viewpoint up and runs the search.
// trackInView is zeroed first, so a value above zero afterwards means the search drew a track into
// the view. A sun track from the sunrise model has its first days written to the library entry.
// With no track, the display is ended.
void TForm1::Button10Click() {
    const PhaseTimer timer("alignment-display");
    state_.sun.calendarMode = 1;
    if (state_.sun.alignmentViewActive) {
        Panel6->hide();
        return;
    }
    track_.trackInView = 0;
    const std::string name = ListLineName(ComboBox3->currentText().toStdString());
    // Set before the search, so a miss inside DrawSunTrackOnView can turn it off again.
    state_.sun.alignmentViewActive = true;
    MonthCalendar1->hide();
    Panel6->hide();
    ShowSelectedViewpoint();
    state_.viewpoint.name = name;
    LookUpViewpoint(name);
    RunAlignmentSearch();
    if (track_.trackInView > 0) {
        if (!PreciseChosen() && !MoonChosen()) {  // the library keeps the program's own days of the sun
            std::vector<double> days;
            // At most two days are stored. std::min keeps the loop within the days found, so a
            // search with one result stores one day.
            for (int i = 0; i < std::min(state_.sun.alignment.alignmentCount, 2); ++i) days.push_back(state_.sun.alignment.alignmentDates[i]);
            // The lock object exists only inside the lambda. It is destroyed when the update
            // returns, before any error below is reported.
            const DatesUpdate updated = [&] {
                const auto lock = WaitForLibraryLock(state_.library.entries.libraryPath);
                return UpdateCurrentEntryDates(state_.library.entries, state_.viewpoint.name, days);
            }();
            ReportError(updated.problem);
            // The save error is reported only when the save failed. The update's own problem is
            // always passed to ReportError.
            if (!updated.saved.ok) ReportError(updated.saved.error);
        }
    } else {
        // No track reached the view, so the display is ended and its calendar and panel are
        // hidden.
        EndAlignmentDisplay();
        MonthCalendar1->hide();
        Panel6->hide();
    }
    FrameLensPreview();
    Panel6->hide();
}

// Runs the search from the register panel. Button9 disables itself and Button4 is enabled before
// the search runs.
void TForm1::Button9Click() {
    state_.sun.calendarMode = 1;
    Button9->setEnabled(false);
    Button4->setEnabled(true);
    RunAlignmentSearch();
    Button4->setEnabled(true);
    Panel6->hide();
}

// Parses the text before the first space of the chosen line with ParseShortDate. An unparsable
// line leaves the selected day and the drawing as they were. The calendar is moved to the day with
// its signals blocked, then the day's track is drawn.
void TForm1::ComboBox1Click() {
    const auto date = ParseShortDate(ComboBox1->currentText().section(QLatin1Char(' '), 0, 0).toStdString());
    if (!date) return;
    state_.sun.selectedDate = EncodeDate(date->year, date->month, date->day);
    {
        const QSignalBlocker blocker(MonthCalendar1);
        MonthCalendar1->setSelectedDate(ToQDate(state_.sun.selectedDate));
    }
    DrawSunTrackOnView();
}

// Reads the three trimmed edits through ReadConfirmedPoint, with viewpointBoxFallbacks, and shows
// only a message when they fail. A good point becomes confirmed_ and the viewpoint, narrowed to
// float. Panel5 is hidden and Panel7 shown in both cases.
void TForm1::Button41Click() {
    const auto text = [](QLineEdit* edit) { return edit->text().trimmed().toStdString(); };
    const std::optional<ConfirmedPoint> point =
        ReadConfirmedPoint(text(Edit2), text(Edit3), text(Edit21), viewpointBoxFallbacks);
    if (!point) {
        ShowMessage(QStringLiteral("緯度、経度、または標高のデータが不正です"));
    } else {
        confirmed_ = *point;
        state_.viewpoint.latitude = static_cast<float>(point->latitude);
        state_.viewpoint.longitude = static_cast<float>(point->longitude);
        state_.viewpoint.elevation = static_cast<float>(point->elevation);
        const DistanceDecision distance = CheckConfirmedDistance(*point, /*refuseNear=*/false);
        // The user is asked only for AskFar. Every other distance result draws at once, and a "no"
        // answer skips the drawing.
        const bool draw = distance.check != DistanceCheck::AskFar || AskYesNo(QString::fromStdString(distance.message));
        if (draw) DrawConfirmedPoint();
    }
    Panel5->hide();
    Panel7->show();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    // The base handler runs first. The position is then rounded to an integer QPoint for
    // FormMouseMove.
    QWidget::mouseMoveEvent(event);
    FormMouseMove(event->position().toPoint());
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    FormMouseDown(event->button());
}

// ScrubTrack returns nothing when no overlay is shown or the cursor is off the track, and the
// marker is then hidden. Otherwise the read-out is sized to its text and placed at the label
// position, the ring is placed at the ring position, and both are raised above the other widgets.
// The point is kept in scrub_ for FormMouseDown.
void TForm1::FormMouseMove(QPoint at) {
    const PhaseTimer timer("mouse-move");
    auto point = ScrubTrack(track_, state_.sun.sunOverlayShown > 0, state_.terrain.view.viewHeight, state_.sun.selectedDate,
                                  at.x(), at.y());
    if (!point) {
        HideScrubMarker();
        return;
    }
    // The read-out's laid-out width is captured on first use and becomes the least width it ever
    // gets.
    if (standardReadOutWidth_ == 0) standardReadOutWidth_ = Memo2->width();
    const QString text = moonTrack_ ? MoonReadOut(point->seconds) : QString::fromStdString(point->text);
    if (moonTrack_) point->text = text.toStdString();  // as a pinned moon shows it
    // The width is the text advance plus 8 pixels, never below the standard width. A 150-pixel
    // text with a 129-pixel standard gives 158.
    Memo2->resize(std::max(standardReadOutWidth_, Memo2->fontMetrics().horizontalAdvance(text) + 8), Memo2->height());
    Memo2->move(point->labelLeft, point->labelTop);
    Memo2->setText(text);
    Memo2->show();
    Memo2->raise();
    Shape1->move(point->ringLeft, point->ringTop);
    Shape1->show();
    Shape1->raise();
    scrub_ = *point;
}

void TForm1::HideScrubMarker() {
    Memo2->hide();
    Shape1->hide();
    scrub_ = {};
}

// Leaving the window hides the marker, so no stale time stays on screen.
void TForm1::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    HideScrubMarker();
}

// Does nothing without a shown overlay, a scrub point with x above zero, or an overlay picture. A
// left click clears the overlay, so only the new pin remains, while other buttons add the pin
// beside earlier ones. Example with r = 6 at scrub point (100, 50): the ring's rect runs from
// 94,44 to 106,56, and the text starts at x 111. Its baseline is set by the font ascent, so the
// text's top lies 5 pixels above the ring's centre.
void TForm1::FormMouseDown(Qt::MouseButton button) {
    if (state_.sun.sunOverlayShown <= 0 || scrub_.x <= 0 || sunOverlay_.isNull()) return;
    QPainter painter(&sunOverlay_);
    // A left click starts afresh: white under the sun's ANDed overlay, clear under the moon's.
    if (button == Qt::LeftButton) sunOverlay_.fill(sunOverlay_.hasAlphaChannel() ? Qt::transparent : Qt::white);
    // The pinned sun: a red ring of the sun's size with its time beside it.
    const int r = track_.radiusPixels;
    const int x0 = scrub_.x - r, y0 = scrub_.y - r;
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(x0, y0, 2 * r, 2 * r));
    painter.setPen(Qt::black);  // the time in black, as the track's own labels
    painter.setFont(QApplication::font());
    painter.drawText(x0 + 2 * r + 5, y0 + r - 5 + painter.fontMetrics().ascent(), QString::fromStdString(scrub_.text));
    // The pin is drawn into sunOverlay_ only. Copying the view to the window makes it visible.
    CopyViewToWindow();
}

// QComboBox::activated fires only on a user choice, so the setCurrentIndex in ShowDayList does not
// call ComboBox1Click.
void TForm1::ConnectAlignmentHandlers() {
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Click(); });
    connect(ModelPrecise, &QRadioButton::toggled, this, [this] { ModelClick(); });
    connect(BodyMoon, &QRadioButton::toggled, this, [this] { BodyClick(); });
}

}  // namespace tovenka
