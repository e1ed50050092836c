// TForm1: the choice of model under 計算方式 and the precise model's days, in the day list and on
// the picker's side panel.
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "alignment/precise_display.h"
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
    if (!ComboBox1->isVisible()) return;  // no days on show
    // The days on show are searched again with the chosen model, on the panel that shows them.
    if (Panel7->isVisible()) {
        Button9Click();
    } else if (state_.sun.alignmentViewActive) {
        state_.sun.alignmentViewActive = false;
        Button10Click();
    }
}

const PreciseAim& TForm1::PreciseAimHere() {
    const GeoPoint v = CurrentViewpoint();
    const bool same = preciseAim_ && preciseAim_->viewpoint().latitude == v.latitude &&
                      preciseAim_->viewpoint().longitude == v.longitude &&
                      preciseAim_->viewpoint().elevation == v.elevation;
    if (!same) preciseAim_ = std::make_shared<const PreciseAim>(state_.terrain.grid, v);
    return *preciseAim_;
}

void TForm1::ShowDayListModel(const PreciseAim* aim) {
    if (standardDayListWidth_ == 0) {  // the first time: the list as the layout made it
        standardDayListWidth_ = ComboBox1->width();
        standardDayListCaption_ = Label21->text();
    }
    Label21->setText(aim ? Q(PreciseDayListCaption(*aim)) : standardDayListCaption_);
    Label21->setToolTip(aim && !aim->onSkyline() ? summitPointNote : QString());
    Label21->adjustSize();
    int width = standardDayListWidth_;
    if (aim) {
        // Wide enough for a date and a time with a two-digit hour beside the drop-down arrow.
        QStyleOptionComboBox option;
        option.initFrom(ComboBox1);
        const QSize text(ComboBox1->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")),
                         ComboBox1->height());
        width = std::max(width, ComboBox1->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, ComboBox1).width() + 4);
    }
    ComboBox1->resize(width, ComboBox1->height());
}

void TForm1::RunPreciseAlignmentSearch() {
    const PreciseAim& aim = PreciseAimHere();
    const PreciseViewpointAlignment found = PreparePreciseAlignmentSearch(aim, Today());
    if (found.status == AlignmentStatus::tooClose) {
        ShowMessage(Q(*AlignmentMessage(found.status)));
        return;
    }
    state_.terrain.view.summitAzimuth = found.direction.summitAzimuth;
    state_.terrain.view.viewCentreAltitude = found.direction.viewCentreAltitude;
    if (found.searched) {
        ShowDayListModel(&aim);
        QStringList days;
        for (const PreciseEvent& day : found.found.days) days << Q(PreciseDayText(day));
        ShowDayList(days, found.found.days.empty() ? 0.0 : PreciseDayDate(found.found.days.front()));
    }
    if (found.found.status == PreciseSearchStatus::outsideYears) {
        ShowMessage(Q(PreciseYearsMessage()));
    } else if (const auto message = AlignmentMessage(found.status)) {
        ShowMessage(Q(*message));
    }
}

PickedPointLabels TForm1::PickedPointLabelsOfTheModel(const AlignmentResults& standard) {
    if (!PreciseChosen()) {
        Label31->setText(Q(std::string(alignmentDaysCaption)));
        Label31->setToolTip(QString());
        Label31->adjustSize();
        return AlignmentLabels(standard.alignmentCount, standard.alignmentDates, standard.alignmentTimes);
    }
    const PreciseAim& aim = PreciseAimHere();
    const PreciseDays found = SearchPreciseDays(aim, Today());
    Label31->setText(Q(PrecisePickerCaption(aim)));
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
