// TForm1: the choice of model under 計算方式 and the precise model's days, in the day list and on
// the picker's side panel.
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "alignment/moon_display.h"
#include "alignment/precise_display.h"
#include "app/window_mode.h"
#include "app/window/shared/summit_point_note.h"
#include "app/window/tform1.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TForm1::SearchShownDaysAgain() {
    // The days on show are searched again with the choices, for what they were shown for.
    switch (window_.daysShownFor) {
    case DaysShownFor::none:
        return;
    case DaysShownFor::registerPanel:
        Button9Click();
        return;
    case DaysShownFor::viewpoint:
        if (!state_.sun.alignmentViewActive) return;
        state_.sun.alignmentViewActive = false;
        Button10Click();
        return;
    }
}

void TForm1::ShowDayListModel(const PreciseAim* aim, bool moon) {
    if (standardDayListWidth_ == 0) {  // the first time: the list as the layout made it
        standardDayListWidth_ = ComboBox1->width();
        standardDayListLeft_ = ComboBox1->x();
        standardDayListCaption_ = Label21->text();
    }
    Label21->setText(!aim ? standardDayListCaption_ : moon ? Q(MoonDayListCaption(*aim)) : Q(PreciseDayListCaption(*aim)));
    Label21->setToolTip(aim && !aim->onSkyline() ? SummitPointNote() : QString());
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
    const PreciseAim& aim = window_.PreciseAimHere();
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

}  // namespace tovenka
