#pragma once
// WindowState: what the shell and the panels share. The plain data (AppState) with the user's
// choices beside it; a change of choice is told once, through `choiceChanged`, to whatever
// shows something that depends on it.
#include <QImage>
#include <QObject>
#include <memory>
#include <string>

#include "app/window/shared/app_state.h"
#include "base/choices.h"
#include "base/geo_point.h"
#include "library/viewpoint_lookup.h"

namespace tovenka {

class PreciseAim;

// Which of the choices changed.
enum class ChoiceKind { body, model };

// Where the days on show were searched for: nowhere (none shown), the chosen viewpoint, or the
// point on the register panel.
enum class DaysShownFor { none, viewpoint, registerPanel };

class WindowState : public QObject {
    Q_OBJECT
public:
    AppState app;
    DaysShownFor daysShownFor = DaysShownFor::none;
    // The day's track over the view while `app.sun.sunOverlayShown`: the sun's drawing is ANDed
    // with the picture (white leaves it as it is), the moon's lies over it where not transparent.
    QImage overlay;
    FoundViewpoint entry;  // the library entry the last lookup found

    Body body() const { return body_; }
    Model model() const { return model_; }
    // A new choice is remembered in the settings and told once; the same one again changes nothing.
    void Choose(Body body);
    void Choose(Model model);
    // The remembered choices, at start-up, before anything is shown: nothing is told.
    void RestoreChoices();

    GeoPoint CurrentViewpoint() const;
    // The address the map pages load Leaflet from.
    std::string LeafletBaseUrl() const;
    // The precise target of a viewpoint, kept while the viewpoint stays the same.
    const PreciseAim& PreciseAimFor(const GeoPoint& viewpoint);
    const PreciseAim& PreciseAimHere() { return PreciseAimFor(CurrentViewpoint()); }

Q_SIGNALS:
    void choiceChanged(ChoiceKind kind);

private:
    Body body_ = Body::sun;
    Model model_ = Model::spec;
    std::shared_ptr<const PreciseAim> preciseAim_;
};

}  // namespace tovenka
