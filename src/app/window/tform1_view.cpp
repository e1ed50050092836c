// TForm1: a new view of the viewpoint, and the commands that depend on what is shown.
#include "app/window/tform1.h"

namespace tovenka {

void TForm1::RenderCurrentView() {
    SetCommandStates();
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    ComboBox1->hide();
    window_.daysShownFor = DaysShownFor::none;
    MonthCalendar1->hide();
    information_->Hide();
    Label21->hide();

    view_->Render();

    Panel4->move(0, state_.terrain.view.viewHeight);
    information_->PlaceDayInformation();
    register_->MoveTo(Panel4->pos());
    Panel4->show();
    CopyViewToWindow();
    view_->FollowReferenceLens();
    SetCommandStates();
}

void TForm1::SetCommandStates() {
    Button10->setEnabled(!state_.sun.alignmentViewActive);
    Button11->setEnabled(state_.sun.alignmentViewActive);
    register_->SetDaysShown(state_.sun.alignmentViewActive);
}

}  // namespace tovenka
