// TForm1: a new view of the viewpoint, and the commands that depend on what is shown.
#include "app/window/tform1.h"

namespace tovenka {

void TForm1::RenderCurrentView() {
    SetCommandStates();
    HideScrubMarker();
    state_.sun.sunOverlayShown = 0;
    days_->HideShownDays();
    information_->Hide();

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
    days_->SetCommandStates(state_.sun.alignmentViewActive);
    register_->SetDaysShown(state_.sun.alignmentViewActive);
}

}  // namespace tovenka
