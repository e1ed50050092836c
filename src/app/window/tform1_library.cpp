// TForm1: the viewpoint shown, chosen from the library.
#include "app/window/tform1.h"
#include "base/phase_timing.h"
#include "library/library_orders.h"

namespace tovenka {

// Every viewpoint field in the state is replaced from the lookup, and window_.entry keeps the
// whole result for the panels.
void TForm1::LookUpViewpoint(const std::string& name) {
    const FoundViewpoint found = FindViewpoint(state_.library.entries, name);
    state_.viewpoint.latitude = found.latitude;
    state_.viewpoint.longitude = found.longitude;
    state_.viewpoint.elevation = found.elevation;
    state_.viewpoint.firstDate = found.firstDate;
    state_.viewpoint.complete = found.complete;
    window_.entry = found;
    // A problem with the entry is reported with its entry number and the name asked for.
    if (!found.error.empty()) ReportError(EntryProblemText({found.entry, name, found.error}));
}

// The order matters: the name and fields are set before the render, the day list goes before the
// new view is drawn, and showing days is allowed only at the end.
void TForm1::SelectViewpoint(const std::string& name) {
    state_.viewpoint.name = name;
    LookUpViewpoint(name);
    days_->HideDayList();
    RenderCurrentView();

    library_->ShowViewpointInfo();
    view_->ShowLensBox();
    // These facts are read only after RenderCurrentView has run for this viewpoint.
    const ViewFacts facts{state_.terrain.view.summitDistance, state_.terrain.view.summitAzimuth, state_.terrain.view.referenceFocalLength};
    // The viewpoint's facts, written on the picture itself so an exported picture carries them.
    const auto lines = ViewpointPictureLines(state_.viewpoint.name, window_.entry, facts);
    view_->WriteOnPicture({lines.begin(), lines.end()});
    CopyViewToWindow();
    days_->AllowShowDays();
}

void TForm1::ShowViewpointAndMiniMap() {
    SelectViewpoint(library_->ChosenName());
    library_->ShowMiniMap(false);
}

// A change in the list ends any alignment display and shows the newly chosen entry with its
// mini-map.
void TForm1::ComboBox3Change() {
    const PhaseTimer timer("viewpoint-change");
    information_->Hide();
    state_.sun.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
}

// The edited entry is shown by the name passed in, then put back in the list and given its
// mini-map.
void TForm1::EntryEdited(const std::string& name) {
    state_.sun.alignmentViewActive = false;
    SelectViewpoint(name);
    library_->ShowEntryInList(SelectionForm::AfterDeletion);
    library_->ShowMiniMap(false);
}

}  // namespace tovenka
