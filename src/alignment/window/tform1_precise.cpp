// TForm1: the choice of model under 計算方式 and the precise model's days, in the day list and on
// the picker's side panel.
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "alignment/track_display.h"
#include "app/window_mode.h"
#include "app/window/settings.h"
#include "app/window/tform1.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Shown over a caption that names the summit point instead of the skyline.
const QString summitPointNote =
    QStringLiteral("この地点は地形データの範囲内にあるため、稜線の代わりに山頂点（標高3750m）で計算しています");

}  // namespace

void TForm1::ModelClick() {
    SavePreciseModelChosen(PreciseChosen());
    SearchShownDaysAgain();
}

void TForm1::SearchShownDaysAgain() {
    if (!ComboBox1->isVisible()) return;  // no days on show
    // The days on show are searched again with the chosen model, on the panel that shows them.
    if (Panel7->isVisible()) {
        Button9Click();
    } else if (state_.sun.alignmentViewActive) {
        state_.sun.alignmentViewActive = false;
        Button10Click();
    }
}

const PreciseAim& TForm1::PreciseAimHere() { return PreciseAimFor(CurrentViewpoint()); }

const PreciseAim& TForm1::PreciseAimFor(const GeoPoint& v) {
    const bool same = preciseAim_ && preciseAim_->viewpoint().latitude == v.latitude &&
                      preciseAim_->viewpoint().longitude == v.longitude &&
                      preciseAim_->viewpoint().elevation == v.elevation;
    if (!same) preciseAim_ = std::make_shared<const PreciseAim>(state_.terrain.grid, v);
    return *preciseAim_;
}

void TForm1::ShowDayListModel(const PreciseAim* aim, bool moon) {
    if (standardDayListWidth_ == 0) {  // the first time: the list as the layout made it
        standardDayListWidth_ = ComboBox1->width();
        standardDayListLeft_ = ComboBox1->x();
        standardDayListCaption_ = Label21->text();
    }
    Label21->setText(!aim ? standardDayListCaption_ : moon ? Q(DayListCaption(Body::moon, *aim)) : Q(DayListCaption(Body::sun, *aim)));
    Label21->setToolTip(aim && !aim->onSkyline() ? summitPointNote : QString());
    Label21->adjustSize();
    int width = standardDayListWidth_;
    if (aim) {
        // Wide enough for a date and a time with a two-digit hour beside the drop-down arrow, and
        // for the moon the longest phase word and 100%.
        QStyleOptionComboBox option;
        option.initFrom(ComboBox1);
        const QString widest = moon ? QStringLiteral("0000/00/00 00:00:00 十三夜 100%") : QStringLiteral("0000/00/00 00:00:00");
        const QSize text(ComboBox1->fontMetrics().horizontalAdvance(widest), ComboBox1->height());
        width = std::max(width, ComboBox1->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, ComboBox1).width() + 4);
    }
    // Moved left as far as it needs to stay inside the window, never over the calendar's left edge.
    const int left = std::max(MonthCalendar1->x(), std::min(standardDayListLeft_, normalClientWidth - 2 - width));
    ComboBox1->setGeometry(left, ComboBox1->y(), width, ComboBox1->height());
}

void TForm1::RunPreciseAlignmentSearch() {
    const PreciseAim& aim = PreciseAimHere();
    const ViewpointDayList found = PrepareDayList(Body::sun, aim, Today());
    if (found.status == AlignmentStatus::tooClose) {
        ShowMessage(Q(*AlignmentMessage(found.status)));
        return;
    }
    state_.terrain.view.summitAzimuth = found.direction.summitAzimuth;
    state_.terrain.view.viewCentreAltitude = found.direction.viewCentreAltitude;
    if (found.searched) {
        ShowDayListModel(&aim);
        QStringList days;
        for (const PreciseEvent& day : found.found.days) days << Q(DayText(day));
        ShowDayList(days, found.found.days.empty() ? 0.0 : PreciseDayDate(found.found.days.front()));
    }
    if (found.found.status == PreciseSearchStatus::outsideYears) {
        ShowMessage(Q(PreciseYearsMessage()));
    } else if (const auto message = AlignmentMessage(found.status)) {
        ShowMessage(Q(*message));
    }
}

PickedPointLabels TForm1::PickedPointLabelsOfTheModel(const AlignmentResults& standard) {
    if (MoonChosen()) {
        const PreciseAim& aim = PreciseAimHere();
        const DayList found = SearchDays(Body::moon, aim, Today());
        Label31->setText(Q(PickerCaption(Body::moon, aim)));
        Label31->setToolTip(aim.onSkyline() ? QString() : summitPointNote);
        Label31->adjustSize();
        // The first two moon days, or "ここからは見えません".
        PickedPointLabels labels = AlignmentLabels(static_cast<int>(found.days.size()), {}, {});
        if (!found.days.empty()) {
            labels.label30 = DayText(found.days[0]);
            labels.showLabel30 = labels.showLabel31 = true;
        }
        if (found.days.size() >= 2) {
            labels.label32 = DayText(found.days[1]);
            labels.showLabel32 = true;
        }
        if (found.status == PreciseSearchStatus::outsideYears) labels.label30 = PreciseYearsMessage();
        return labels;
    }
    if (!PreciseChosen()) {
        Label31->setText(Q(std::string(alignmentDaysCaption)));
        Label31->setToolTip(QString());
        Label31->adjustSize();
        return AlignmentLabels(standard.alignmentCount, standard.alignmentDates, standard.alignmentTimes);
    }
    const PreciseAim& aim = PreciseAimHere();
    const DayList found = SearchDays(Body::sun, aim, Today());
    Label31->setText(Q(PickerCaption(Body::sun, aim)));
    Label31->setToolTip(aim.onSkyline() ? QString() : summitPointNote);
    Label31->adjustSize();
    std::vector<double> dates, times;
    for (const PreciseEvent& day : found.days) {
        dates.push_back(PreciseDayDate(day));
        times.push_back(PreciseDayTime(day));
    }
    PickedPointLabels labels = AlignmentLabels(static_cast<int>(found.days.size()), dates, times);
    if (found.status == PreciseSearchStatus::outsideYears) labels.label30 = PreciseYearsMessage();
    return labels;
}

}  // namespace tovenka
