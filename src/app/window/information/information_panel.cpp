/*
 * Shows the selected day's date, sunrise and sunset in a small framed panel and, when the moon is
 * the chosen body, a second column with moonrise and moonset. ShowSunriseSunset fills the sun's
 * lines and then calls ShowMoonriseMoonset, which lays the panel out again through
 * PlaceDayInformation before filling the moon's lines. A change of body also lays it out again,
 * and refreshes the lines when the panel is visible with the calendar in its sunrise-and-sunset
 * mode (mode 0).
 */
#include "app/window/information/information_panel.h"

#include <algorithm>

#include "alignment/track_display.h"
#include "app/window/shared/control_rows.h"
#include "app/window/shared/window_state.h"
#include "app/window_mode.h"
#include "astro/sunrise_sunset.h"
#include "base/date_value.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The sun's three lines alone, or with the moon's column beside them, the panel then reaching
// left toward the mini-map's frame.
const QRect dayInformationPlace(832, 0, 170, 46);
// sunColumn and columnWidth are the x and width the sun's labels have when they stand alone, the
// same 8 and 160 given to them when they are built.
constexpr int sunColumn = 8, columnWidth = 160;  // pixels
constexpr int columnGap = 4;                     // pixels

}  // namespace

InformationPanel::InformationPanel(QWidget* band, WindowState& state) : QObject(band), state_(state) {
    using P = InformationPanel;
    // The panel starts hidden, and Show and Hide only change its visibility.
    MakeControls(this, band, {{&P::dayInformation, "Panel6", dayInformationPlace, "", "", hidden, inactiveBorder}});
    MakeControls(this, dayInformation, {
        {&P::dateLine, "Label23", {8, 1, 160, 0}, "", "", small},
        {&P::sunriseLine, "Label24", {8, 16, 160, 0}, "", "", small},
        {&P::sunsetLine, "Label25", {8, 31, 160, 0}, "", "", small},
        {&P::moonriseLine, "MoonriseLabel", {128, 16, 120, 0}, "", "", small | hidden},
        {&P::moonsetLine, "MoonsetLabel", {128, 31, 120, 0}, "", "", small | hidden},
    });
    // Model changes are ignored here, since only the body changes the layout and the moon's lines.
    connect(&state_, &WindowState::choiceChanged, this, [this](ChoiceKind kind) {
        if (kind != ChoiceKind::body) return;
        PlaceDayInformation();
        if (IsShown() && state_.app.sun.calendarMode == 0) ShowSunriseSunset();
    });
}

void InformationPanel::Show() { dayInformation->show(); }
void InformationPanel::Hide() { dayInformation->hide(); }
bool InformationPanel::IsShown() const { return dayInformation->isVisible(); }

void InformationPanel::ShowSunriseSunset() {
    AppState& app = state_.app;
    const SunriseSunsetReport report =
        tovenka::ShowSunriseSunset(app.sun.selectedDate, state_.CurrentViewpoint(), app.sun.sunriseState);
    dateLine->setText(Q(report.dateLine));
    sunriseLine->setText(Q(report.sunriseLine));
    sunsetLine->setText(Q(report.sunsetLine));
    // riseMode is reset to 0 whenever the sun's times replace a track's read-out.
    app.sun.riseMode = 0;
    ShowMoonriseMoonset();
}

void InformationPanel::PlaceDayInformation() {
    const bool moon = state_.body() == Body::moon;
    // Each column as wide as its widest line: a two-digit hour and a three-digit azimuth.
    const auto widest = [this](const QString& text) {
        // Measured inside a 4000-pixel box, the text stays on one line, and 2 pixels are added as
        // a margin.
        return sunriseLine->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).width() + 2;
    };
    const int width = std::max(widest(QStringLiteral("日の出： 00:00:00 (000度)")), widest(QStringLiteral("日の入： 00:00:00 (000度)")));
    const int moonWidth = std::max(widest(QStringLiteral("月の出 00:00:00")), widest(QStringLiteral("月の入 00:00:00")));
    // For example, a sun column of 150 and a moon column of 90 give 4 plus 150 plus 4 plus 90 plus
    // 2, that is 250, and the panel is then placed flush with the client area's right edge at
    // normalClientWidth less 250.
    const int panelWidth = columnGap + width + columnGap + moonWidth + 2;
    dayInformation->setGeometry(moon ? QRect(normalClientWidth - panelWidth, 0, panelWidth, dayInformationPlace.height())
                                     : dayInformationPlace);
    for (QLabel* label : {dateLine, sunriseLine, sunsetLine}) {
        label->setFixedWidth(moon ? width : columnWidth);
        // With the moon, the sun's labels move to x 4 at their measured width; alone they return
        // to x 8 at a width of 160.
        label->move(moon ? columnGap : sunColumn, label->y());
    }
    for (QLabel* label : {moonriseLine, moonsetLine}) label->setFixedWidth(moonWidth);
    // The moon's column starts after two gaps and the sun's column, at 158 for a sun column of
    // 150, on the same rows as sunrise and sunset.
    moonriseLine->move(2 * columnGap + width, sunriseLine->y());
    moonsetLine->move(2 * columnGap + width, sunsetLine->y());
    moonriseLine->setVisible(moon);
    moonsetLine->setVisible(moon);
}

void InformationPanel::ShowMoonriseMoonset() {
    PlaceDayInformation();
    // For the sun the moon labels are already hidden by the layout above, and their text is left
    // unchanged.
    if (state_.body() != Body::moon) return;
    const GeoPoint v = state_.CurrentViewpoint();
    const MoonriseMoonsetLines lines =
        MoonriseMoonsetText(DecodeDate(state_.app.sun.selectedDate), {v.latitude, v.longitude, v.elevation});
    moonriseLine->setText(Q(lines.moonrise));
    moonsetLine->setText(Q(lines.moonset));
    moonriseLine->setToolTip(Q(lines.moonriseAzimuth));
    moonsetLine->setToolTip(Q(lines.moonsetAzimuth));
}

}  // namespace tovenka
