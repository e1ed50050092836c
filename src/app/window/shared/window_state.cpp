/*
 * Keeps the user's body and model choices beside AppState, saving and announcing each change, and
 * keeps the PreciseAim of the last viewpoint it was asked for so that repeated requests reuse it.
 */
#include "app/window/shared/window_state.h"

#include "alignment/track_display.h"
#include "app/window/shared/settings.h"
#include "web/leaflet_files.h"
#include "web/page_file.h"

namespace tovenka {

void WindowState::Choose(Body body) {
    // Choosing the current value again returns here: nothing is saved and no signal is sent.
    if (body == body_) return;
    body_ = body;
    SaveChoice(body);
    Q_EMIT choiceChanged(ChoiceKind::body);
}

void WindowState::Choose(Model model) {
    if (model == model_) return;
    model_ = model;
    SaveChoice(model);
    Q_EMIT choiceChanged(ChoiceKind::model);
}

// Reads the stored values and sends no signal; Sun and spec are used when nothing valid is stored.
void WindowState::RestoreChoices() {
    body_ = ReadChoice(Body::sun);
    model_ = ReadChoice(Model::spec);
}

GeoPoint WindowState::CurrentViewpoint() const {
    return {app.viewpoint.latitude, app.viewpoint.longitude, app.viewpoint.elevation};
}

std::string WindowState::LeafletBaseUrl() const {
    return FileFolderAddress(LeafletFolderPath(app.paths.resourceFolder));
}

const PreciseAim& WindowState::PreciseAimFor(const GeoPoint& v) {
    // The cache is kept only when all three coordinates are exactly equal; any difference rebuilds
    // the aim from the terrain grid.
    const bool same = preciseAim_ && preciseAim_->viewpoint().latitude == v.latitude &&
                      preciseAim_->viewpoint().longitude == v.longitude &&
                      preciseAim_->viewpoint().elevation == v.elevation;
    if (!same) preciseAim_ = std::make_shared<const PreciseAim>(app.terrain.grid, v);
    return *preciseAim_;
}

}  // namespace tovenka
